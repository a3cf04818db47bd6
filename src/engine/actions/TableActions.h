// The favourites and table actions: the focused quote-table row ("gettablerow",
// "gettablevaluetoid"), the favourites lists ("delmystockall", "delmystocklist",
// "delmystock", "moveup", "movedown", "stocksumbit") and the charts ("zhibiao",
// "ctrlrefresh"). They wait for the favourites groups, quote tables and charts and accept
// their calls without acting yet.
#pragma once

#include "engine/ActionTable.h"
#include "engine/actions/PageAccess.h"
#include "platform/Str.h"

class TableActions {
  public:
    // What these actions need of the engine: the page alone, so far.
    using Host = PageAccess;

    explicit TableActions(Host& engine) : engine(engine) {}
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

  private:
    [[maybe_unused]] Host& engine;
};
