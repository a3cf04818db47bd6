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
    // The time the last packet was decoded, for the timing overlay.
    static void stampParseEnd();
};
