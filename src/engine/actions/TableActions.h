// The favourites and table actions. They act on the focused quote table of the current
// screen and on the current user's favourites: reordering ("moveup", "movedown"), deleting
// one code ("delmystock", "delmystocklist") or several ("delmystockall"), submitting the
// favourites form ("stocksumbit"), sending the focused row's values ("gettablerow"),
// copying a cell into a field ("gettablevaluetoid"), reloading a table or chart ("ctrlrefresh") and
// switching a candlestick chart's indicator ("zhibiao").
#pragma once

#include "engine/ActionTable.h"
#include "engine/RequestTables.h"
#include "engine/actions/BatchDeleteListener.h"
#include "engine/actions/PageAccess.h"
#include "platform/Str.h"

class CommandListener;
class EngineHost;
class FavouriteGroups;
class FavouriteStore;
class FixTableItem;

class TableActions {
  public:
    // What these actions need of the engine.
    class Host : public virtual PageAccess, public BatchDeleteListener::Host {
      public:
        // Shows a page (the history takes it).
        virtual void showPage(std::unique_ptr<PageRecord> page, int screenId, int mode,
                              const CancelCell& cancelCell) = 0;
        // The engine as the command listener of the pages it makes.
        virtual CommandListener* pageCommandListener() = 0;
    };

    // Questions are the shell's message boxes.
    TableActions(Host& engine, EngineHost& shell) : engine(engine), shell(shell) {}
    void registerIn(ActionHandlers& table);

    void doGetTableRow(const plat::WString& call);
    void doGetTableValueToId(const plat::WString& call);
    void doDelMyStockAll(const plat::WString& call);
    void doDelMyStockList(const plat::WString& call);
    void doDelMyStock(const plat::WString& call);
    void doMoveUp(const plat::WString& call);
    void doMoveDown(const plat::WString& call);
    void doStockSumbit(const plat::WString& call);
    void doZhibiao(const plat::WString& call);
    void doCtrlRefresh(const plat::WString& call);

    // The address "gettablerow" sends for the table's focus row; empty when the row has
    // no keyed cell with a value.
    static plat::WString rowAddress(const plat::WString& address, FixTableItem& table);

  private:
    // The focused item of the current screen when it is a quote table.
    FixTableItem* focusedTable() const;
    FavouriteGroups* currentGroup() const;
    void move(const plat::WString& call, ActionId id, bool up);
    void repaint() const;

    Host& engine;
    EngineHost& shell;
};

// The first column whose key is `key` (letter case aside); -1 when none.
int columnOfKey(const FixTableItem& table, plat::WStringView key);
