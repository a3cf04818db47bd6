/*
 * Matches a page by cache id and finds its forms by name, ignoring case in both.
 */
#include "engine/PageRecord.h"

#include "page/FormDescriptor.h"
#include "ui/Screen.h"

PageRecord::PageRecord() = default;

// Defined here, where Screen is complete: unique_ptr cannot delete a type that is only
// forward-declared.
PageRecord::~PageRecord() = default;

bool PageRecord::matchesKey(const PageRecord* other) const {
    return other && !other->cacheId.empty() && plat::equalsNoCase(cacheId, other->cacheId);
}

Screen* PageRecord::pageScreen() {
    return screen.get();
}

FormDescriptor* PageRecord::findForm(plat::WStringView name) const {
    if (name.empty()) return nullptr;
    for (const auto& form : forms)
        if (form && plat::equalsNoCase(form->name, name)) return form.get();
    return nullptr;
}
