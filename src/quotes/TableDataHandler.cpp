/*
 * Carries a decoded update into a model in a fixed order: trim the rows, take the write lock,
 * apply, release, and only then tell the listeners. Releasing first matters because a listener
 * that wants the read lock is refused while the writer holds it. Both entry points return false
 * without telling anyone when the lock or the model refuses.
 */
#include "quotes/TableDataHandler.h"

#include <cstddef>
#include <optional>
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

namespace {

template <typename Matrix>
void limit(std::optional<Matrix>& rows, bool keepLast) {
    if (!rows || rows->size() <= TableDataHandler::kMaxRows) return;
    // With 1200 rows the extra is 200: keepLast erases rows 0 to 199, otherwise rows 1000 to 1199
    // go.
    const std::size_t extra = rows->size() - TableDataHandler::kMaxRows;
    if (keepLast)
        rows->erase(rows->begin(), rows->begin() + std::ptrdiff_t(extra));
    else
        rows->resize(TableDataHandler::kMaxRows);
}

}  // namespace

// The matrices are cut at the same end, so rows that matched before still match.
void TableDataHandler::limitRows(TableUpdate& update, bool keepLast) {
    limit(update.data, keepLast);
    limit(update.colours, keepLast);
    limit(update.flags, keepLast);
}

bool TableDataHandler::patch(const std::vector<TableModel::RowPatch>& patches) {
    if (!target || !target->tryLockWrite()) return false;
    bool ok = target->patchRows(patches);
    target->unlockWrite();
    stampParseEnd();
    if (ok) target->fireTableChanged();
    return ok;
}

bool TableDataHandler::installInto(TableModel* model, TableUpdate update) {
    stampParseEnd();
    if (!model) return false;
    limitRows(update, false);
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
