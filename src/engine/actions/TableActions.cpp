/*
 * Carries out page actions on quote tables, charts and the current favourites. The reordering and
 * deleting handlers split the call's argument into pieces and give up silently when a separator is
 * missing. Favourites are changed through currentGroup and the shown rows separately through the
 * table, so a handler that changes both must keep them in step. Actions that need another page go
 * out through the engine, either as an address to navigate to or as a page record to show.
 */
#include "engine/actions/TableActions.h"

#include <algorithm>

#include "charts/KLine.h"
#include "engine/EngineHost.h"
#include "engine/PageRecord.h"
#include "page/FormDescriptor.h"
#include "platform/MessageBox.h"
#include "quotes/FixTableItem.h"
#include "quotes/LargeCapIndex.h"
#include "ui/Event.h"
#include "ui/Screen.h"
#include "util/CaughtError.h"
#include "util/FavouriteStore.h"
#include "util/QDException.h"
#include "util/TextUtils.h"
#include "util/UrlUtils.h"
#include "widgets/ChoiceGroup.h"
#include "widgets/FilteredChoiceGroup.h"
#include "widgets/TextField.h"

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

// The two pieces of "a,b" split at the first ","; false without one.
bool splitPair(const plat::WString& text, plat::WString& first, plat::WString& second) {
    // "1,600000" gives "1" and "600000"; with more commas the rest stays in the second piece.
    // Without a comma the outputs are left untouched. `first` is written before `text` is read
    // again, so the two must not be the same string.
    size_t comma = text.find(u',');
    if (comma == plat::WString::npos) return false;
    first = text.substr(0, comma);
    second = text.substr(comma + 1);
    return true;
}

// The fields a cell is copied into: text fields, choice groups and filtered choice groups.
Inputable* cellTargetOf(Item* item) {
    // Each cast gives null for a null item or another type, so an id that finds nothing ends as a
    // null target.
    if (auto* field = dynamic_cast<TextField*>(item)) return field;
    if (auto* group = dynamic_cast<ChoiceGroup*>(item)) return group;
    return dynamic_cast<FilteredChoiceGroup*>(item);
}

// Reads the table's cells under its model's read lock (an update being installed holds
// the write lock; everything runs on this thread, so a lock held is never waited for).
class ReadLock {
  public:
    // Never waits: with no model or a refused lock the object tests false, and the destructor then
    // releases nothing. Test it before reading any cell.
    explicit ReadLock(TableModel* model) : model_(model), held_(model && model->tryLockRead()) {}
    ~ReadLock() {
        if (held_) model_->unlockRead();
    }
    explicit operator bool() const { return held_; }

  private:
    TableModel* model_;
    bool held_;
};

}  // namespace

int columnOfKey(const FixTableItem& table, plat::WStringView key) {
    const TableModel* model = table.getModel();
    // A table without a model gives -1 too, so a result of 0 or more also tells the caller that
    // the model exists.
    if (!model) return -1;
    for (int c = 0; c < model->getColumnCount(); ++c)
        if (plat::equalsNoCase(model->getColumnKey(c), key)) return c;
    return -1;
}

void TableActions::registerIn(ActionHandlers& table) {
    table.add(*this, kBindings);
}

FixTableItem* TableActions::focusedTable() const {
    Screen* s = engine.currentScreen();
    // Null without a screen, without a focused item, or when the focused item is of another type;
    // callers test for it.
    return s ? dynamic_cast<FixTableItem*>(s->getFocusedItem()) : nullptr;
}

FavouriteGroups* TableActions::currentGroup() const {
    return engine.favouriteStore().currentGroup();
}

void TableActions::repaint() const {
    if (Screen* s = engine.currentScreen()) s->repaint();
}

// --- reordering and deleting favourites ---

void TableActions::move(const plat::WString& call, ActionId id, bool up) {
    // Shared by both directions: moves the focused row's code in the favourites, then either swaps
    // the two shown rows or, at the table's edge, runs the script that asks for the neighbouring
    // page.
    plat::WString kind, key;
    if (!splitPair(namedArgument(call, id), kind, key)) return;
    FixTableItem* table = focusedTable();
    if (!table || !table->getModel()) return;
    TableModel* model = table->getModel();
    // Clears what an earlier edge move left behind; only the edge branch below sets a direction
    // again.
    table->pagingDirection = 0;
    model->pageLoaded = 0;
    int column = columnOfKey(*table, key);
    if (column < 0) return;
    // Read before the rows are swapped, while focusRow still points at the code to be moved.
    plat::WString code = model->getValueAt(column, table->focusRow);
    // The favourites move first, also at the table's edges.
    if (FavouriteGroups* group = currentGroup())
        group->move(FavouriteGroups::kindFromName(kind), code, up);
    int row = table->focusRow;
    // With 10 rows, moving down from row 8 swaps rows 8 and 9, while row 9 has no lower neighbour
    // and goes on to the page script. Moving up from row 0 does the same.
    bool inside = up ? row > 0 : row < table->rowCount - 1;
    if (inside) {
        table->swapRows(row, up ? row - 1 : row + 1);
        repaint();
        return;
    }
    const plat::WString& script = up ? table->upPageScript : table->downPageScript;
    if (script.empty()) return;
    // 1 stands for the page above and 2 for the page below. It is set before the event is sent, so
    // that the handler can already see it.
    table->pagingDirection = up ? 1 : 2;
    if (table->eventListener) {
        // The event lives on the stack, so it is valid only during the handleEvent call.
        Event e(script, table);
        table->eventListener->handleEvent(&e);
    }
}

void TableActions::doMoveUp(const plat::WString& call) {
    move(call, ActionId::MoveUp, true);
}

void TableActions::doMoveDown(const plat::WString& call) {
    move(call, ActionId::MoveDown, false);
}

void TableActions::doDelMyStock(const plat::WString& call) {
    plat::WString kind, code;
    // Here the code comes straight from the call, so no table is needed and no shown row is
    // removed. An empty code ends the action before the question is asked.
    if (!splitPair(bracketedArgument(call), kind, code) || code.empty()) return;
    if (shell.messageBox(u"确认删除？", u"", plat::MB_YESNO) != plat::IDYES) return;
    if (FavouriteGroups* group = currentGroup())
        group->remove(FavouriteGroups::kindFromName(kind), code);
}

void TableActions::doDelMyStockList(const plat::WString& call) {
    plat::WString kind, key;
    if (!splitPair(namedArgument(call, ActionId::DelMyStockList), kind, key)) return;
    FixTableItem* table = focusedTable();
    int column = table ? columnOfKey(*table, key) : -1;
    if (column < 0) return;
    // Not null here: columnOfKey finds a column only in a table that has a model.
    TableModel* model = table->getModel();
    int row = table->focusRow;
    // Code and name are copied before the row is removed. The name shown in the question is taken
    // from column 0, whatever that column's key is.
    plat::WString code = model->getValueAt(column, row);
    plat::WString name = model->getValueAt(0, row);
    if (shell.messageBox(u"删除自选股：" + name + u"(" + code + u")", u"确认信息",
                         plat::MB_YESNO) != plat::IDYES)
        return;
    if (FavouriteGroups* group = currentGroup())
        group->remove(FavouriteGroups::kindFromName(kind), code);
    // Only the shown row goes here; the favourites entry was removed above, and both happen only
    // after a Yes.
    table->removeRow(row);
    repaint();
}

void TableActions::doDelMyStockAll(const plat::WString& call) {
    // Kind, name column and key column: split at the first two "," only.
    plat::WString kind, columns, nameColumn, keyColumn;
    // "a,b,c,d" gives kind "a", name column "b" and key column "c,d". With fewer than two commas
    // nothing is shown.
    if (!splitPair(bracketedArgument(call), kind, columns) ||
        !splitPair(columns, nameColumn, keyColumn))
        return;
    // The focused item must be a quote table, else there is no list to delete from.
    FixTableItem* table = focusedTable();
    if (!table || !table->getModel()) return;
    PageRecord* current = engine.getCurrentPage();
    std::unique_ptr<Form> screen =
        makeBatchDeleteScreen(engine, shell, *table, plat::trim(kind), plat::trim(nameColumn),
                              plat::trim(keyColumn), current);
    if (!screen) return;
    // Set while `screen` still owns the form; it is moved into the record below and is null from
    // then on.
    screen->menu.setCommandListener(engine.pageCommandListener());
    auto record = std::make_unique<PageRecord>();
    record->cacheFlag = 0;
    record->updateFlag = 0;
    record->screen = std::move(screen);
    engine.showPage(std::move(record), -1, 0, nullptr);
}

void TableActions::doStockSumbit(const plat::WString& call) {
    plat::WString ignored, fieldId;
    if (!splitPair(bracketedArgument(call), ignored, fieldId)) return;
    PageRecord* page = engine.getCurrentPage();
    if (!page || page->forms.empty()) return;
    FormDescriptor& form = *page->forms.front();
    // Must be set before submit(), which builds the address from this form. Only the page's first
    // form is used, and it keeps the field id afterwards.
    form.groupFieldId = fieldId;
    plat::WString address;
    try {
        // Building the address makes the user named in the field the current one.
        address = form.submit();
    } catch (const QDException&) {
        // A form that cannot give its address is logged and the current page stays as it is.
        logCaughtError("stocksumbit: the form's address could not be made");
        return;
    }
    if (!address.empty()) engine.navigate(address, engine.currentScreenId(), 0, true, 1, 0);
}

// --- the focused row's values ---

plat::WString TableActions::rowAddress(const plat::WString& given, FixTableItem& table) {
    // Builds the address in parts: the given address up to "#system" with a "row" parameter, then
    // "#system" and what follows it, then the given "$" tail, then the row's own variable block.
    // For row 2 with code 600000, "p#system$a=1" has its row parameter made from
    // "code:600000;num:2;" and ends in "#system$a=1$$code=600000&num=2&$".
    plat::WString address = given, tail;
    if (size_t dollar = address.find(u'$'); dollar != plat::WString::npos) {
        tail = address.substr(dollar + 1);
        address.resize(dollar);
    }
    size_t system = address.find(u"#system");
    // Without "#system" the position is npos, and substr then takes the whole address.
    plat::WString base = address.substr(0, system);
    TableModel* model = table.getModel();
    ReadLock lock(model);
    if (!lock) return {};
    int row = table.focusRow;
    plat::WString keyed, variables = u"$";
    bool filled = false;
    // A focus row outside the model leaves `filled` false, so the result is empty, as for a row
    // without values.
    if (row >= 0 && row < model->getRowCount()) {
        for (int c = 0; c < model->getColumnCount(); ++c) {
            plat::WString key = model->getColumnKey(c);
            // Columns without a key are left out, since their value could not be named in the
            // address.
            if (key.empty()) continue;
            const plat::WString& value = model->getValueAt(c, row);
            keyed += key + u":" + value + u";";
            variables += key + u"=" + value + u"&";
            // Empty values are still written into both lists, but at least one keyed value must be
            // non-empty for an address to be made.
            filled |= !value.empty();
        }
    }
    if (!filled) return {};
    keyed = plat::format(u"%snum:%d;", keyed, row);
    variables += plat::format(u"num=%d&", row);
    // The parameter goes in before "#system" is put back, so that it stays in front of that
    // marker.
    base = addUrlParam(base, u"row", urlEncode(keyed));
    if (system != plat::WString::npos) base += address.substr(system);
    if (!tail.empty()) {
        base += u"$" + tail;
        // Navigation reads the variable blocks from the first "$" on: a tail that leaves its
        // last block open is closed here, so that its pairs and the row's both arrive.
        if (std::count(tail.begin(), tail.end(), u'$') % 2 == 0) base += u"$";
    }
    return base + variables + u"$";
}

void TableActions::doGetTableRow(const plat::WString& call) {
    FixTableItem* table = focusedTable();
    if (!table || !table->getModel()) return;
    plat::WString address = rowAddress(bracketedArgument(call), *table);
    if (!address.empty()) engine.navigate(address, engine.currentScreenId(), 0, true, 1, 0);
}

void TableActions::doGetTableValueToId(const plat::WString& call) {
    // Splits into a column number and a field id; any other number of pieces is ignored.
    WStringList pieces = splitTopLevel(u',', bracketedArgument(call));
    if (pieces.size() != 2) return;
    FixTableItem* table = focusedTable();
    if (!table || !table->getModel() || pieces[0].empty()) return;
    // Text that does not start with a number selects column 0.
    int column = leadingInt(pieces[0]).value_or(0);
    plat::WString value;
    {
        // The block limits the lock to the read: the value is copied out and the lock released
        // before the field is changed.
        ReadLock lock(table->getModel());
        if (!lock) return;
        value = table->getModel()->getValueAt(column, table->focusRow);
    }
    if (Inputable* field = cellTargetOf(engine.findItemById(pieces[1]))) field->setValue(value);
}

// --- tables and charts ---

void TableActions::doCtrlRefresh(const plat::WString& call) {
    Item* item = engine.findItemById(plat::trim(bracketedArgument(call)));
    if (!item) return;
    plat::WString address;
    if (auto* table = dynamic_cast<LargeCapIndex*>(item))
        address = table->dataUrl;
    else if (auto* chart = dynamic_cast<Chart*>(item))
        address = chart->dataUrl;
    engine.navigate(address, engine.currentScreenId(), 0, true, 1, 0);
}

// The indicator pane of the focused candlestick chart by name ("BOLL", 5, shows MACD).
void TableActions::doZhibiao(const plat::WString& call) {
    Screen* s = engine.currentScreen();
    auto* chart = s ? dynamic_cast<KLine*>(s->getFocusedItem()) : nullptr;
    if (!chart) return;
    plat::WString name = plat::trim(namedArgument(call, ActionId::Zhibiao));
    if (name.empty()) name = u"MACD";
    // The position in this list is the number given to setIndicator, so the order matters. "wr"
    // gives 2, as letter case is ignored; an unknown name leaves the chart unchanged.
    static const char16_t* const kNames[] = {u"MACD", u"RSI", u"WR", u"KDJ", u"PSY", u"BOLL"};
    for (int i = 0; i < 6; ++i)
        if (plat::equalsNoCase(name, kNames[i])) return chart->setIndicator(i);
}
