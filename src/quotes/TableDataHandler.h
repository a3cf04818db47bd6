// The base of the handlers that decode one data channel's packets into the model of a
// quote table. The table owns its model and the model its handler; the data channel map
// only shares it while the table is shown. Each packet: markUpdated() first (used or not,
// so the table's timer may ask again), decode with a PacketReader into new matrices,
// then install() them. Everything runs on the user-interface thread.
#pragma once

#include <utility>

#include "quotes/TableModel.h"
#include "ui/DataHandler.h"

class LargeCapIndex;

class TableDataHandler : public DataHandler {
  public:
    // The rows a quote table holds at most: many times what any page shows (a page is a
    // screen of rows), so that no server grows a table without end, by a page or by updates
    // that keep adding codes. Rows past it are dropped: the last ones of an update (the
    // codes it added), or the oldest ones of a list whose newest rows come last.
    static constexpr std::size_t kMaxRows = 1000;

    TableDataHandler(TableModel* model, LargeCapIndex* table) : target(model), item(table) {}

    // The table and its model are going: later packets reach nothing.
    virtual void detach() {
        target = nullptr;
        item = nullptr;
    }

    TableModel* target;   // the model filled; null once detached
    LargeCapIndex* item;  // the table that shows it; may be null

  protected:
    void markUpdated();
    // Installs a decoded page under the model's write lock, then tells its listeners. A
    // page that fails the model's checks, or arrives while the model is locked, is dropped
    // (and reported); false then.
    bool install(TableUpdate update) { return installInto(target, std::move(update)); }
    static bool installInto(TableModel* model, TableUpdate update);
    // Cuts the update's rows to kMaxRows, keeping the first ones or (keepLast) the last ones.
    static void limitRows(TableUpdate& update, bool keepLast);
    // The same for an update of rows in place (TableModel::patchRows); false, and nothing
    // changed or told, when the model refuses it.
    bool patch(const std::vector<TableModel::RowPatch>& patches);
    // The time the last packet was decoded, for the timing overlay.
    static void stampParseEnd();
};
