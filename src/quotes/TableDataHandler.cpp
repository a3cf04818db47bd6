#include "quotes/TableDataHandler.h"

#include <utility>

#include "net/PageTimings.h"
#include "platform/Time.h"
#include "quotes/LargeCapIndex.h"
#include "quotes/QuoteDiagnostics.h"

void TableDataHandler::markUpdated() {
    if (item) item->markUpdated();
}

void TableDataHandler::stampParseEnd() {
    pageTimings().parseEndTick.store(plat::tickCount());
}

bool TableDataHandler::installInto(TableModel* model, TableUpdate update) {
    stampParseEnd();
    if (!model) return false;
    // Everything runs on the user-interface thread, so the lock is only held by a paint
    // or an update further up this thread's stack: waiting for it would never end.
    if (!model->tryLockWrite()) {
        reportTableProblem(u"the table is busy; the update is dropped");
        return false;
    }
    bool ok = model->apply(std::move(update));
    model->unlockWrite();
    stampParseEnd();
    if (ok) model->fireTableChanged();
    return ok;
}
