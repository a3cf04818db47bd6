#include "quotes/TableDataHandler.h"

#include <utility>

#include "quotes/LargeCapIndex.h"
#include "quotes/QuoteDiagnostics.h"

void TableDataHandler::markUpdated() {
    if (item) item->markUpdated();
}

bool TableDataHandler::install(TableUpdate update) {
    if (!target) return false;
    // Everything runs on the user-interface thread, so the lock is only held by a paint
    // or an update further up this thread's stack: waiting for it would never end.
    if (!target->tryLockWrite()) {
        reportTableProblem(u"the table is busy; the update is dropped");
        return false;
    }
    bool ok = target->apply(std::move(update));
    target->unlockWrite();
    if (ok) target->fireTableChanged();
    return ok;
}
