#include "engine/PageRecord.h"

#include "ui/Screen.h"

PageRecord::PageRecord() = default;

PageRecord::~PageRecord() = default;

bool PageRecord::matchesKey(const PageRecord* other) const {
    return other && !other->cacheId.empty() && plat::equalsNoCase(cacheId, other->cacheId);
}

Screen* PageRecord::pageScreen() {
    return screen.get();
}
