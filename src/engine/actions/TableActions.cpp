#include "engine/actions/TableActions.h"

namespace {

using T = TableActions;

constexpr ActionBinding<T> kBindings[] = {
    {ActionId::GetTableRow, &T::doGetTableRow},
    {ActionId::GetTableValueToId, &T::doGetTableValueToId},
    {ActionId::DelMyStockAll, &T::doDelMyStockAll},
    {ActionId::DelMyStockList, &T::doDelMyStockList},
    {ActionId::DelMyStock, &T::doDelMyStock},
    {ActionId::MoveUp, &T::doMoveUp},
    {ActionId::MoveDown, &T::doMoveDown},
    {ActionId::StockSumbit, &T::doStockSumbit},
    {ActionId::Zhibiao, &T::doZhibiao},
    {ActionId::CtrlRefresh, &T::doCtrlRefresh},
};

}  // namespace

void TableActions::registerIn(ActionHandlers& table) {
    table.add(*this, kBindings);
}

void TableActions::doGetTableRow(const plat::WString&) {}
void TableActions::doGetTableValueToId(const plat::WString&) {}
void TableActions::doDelMyStockAll(const plat::WString&) {}
void TableActions::doDelMyStockList(const plat::WString&) {}
void TableActions::doDelMyStock(const plat::WString&) {}
void TableActions::doMoveUp(const plat::WString&) {}
void TableActions::doMoveDown(const plat::WString&) {}
void TableActions::doStockSumbit(const plat::WString&) {}
void TableActions::doZhibiao(const plat::WString&) {}
void TableActions::doCtrlRefresh(const plat::WString&) {}
