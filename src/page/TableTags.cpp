// The static table tags: "simpletable"/"sta" (a TableItem of texts) and "table"/"ta" (a
// FixTableItem over a TableModel, with column keys, cell colours from the page's class
// rules, cell and row scripts, locked columns and paging scripts). Both read the first "th"
// child as the header cells and every later "tr" child as a row; a "command"/"cmd" child
// is the table's command menu.
#include "page/TableTags.h"

#include <algorithm>

#include "page/BuildContext.h"
#include "page/CommandMenus.h"
#include "page/PageContext.h"
#include "page/PageStyles.h"
#include "page/XmlDocument.h"
#include "quotes/FixTableItem.h"
#include "ui/DefaultStyles.h"
#include "ui/Style.h"
#include "util/TextUtils.h"
#include "widgets/TableItem.h"

namespace {

constexpr TagBinding<TableTags> kBindings[] = {
    {TagId::Simpletable, &TableTags::simpletableTag},
    {TagId::Table, &TableTags::tableTag},
};

struct CellSpec {
    plat::WString text, cellClass, name, onclick, columnClass;
};
using CellRow = std::vector<CellSpec>;

struct TableCells {
    CellRow head;
    std::vector<CellRow> rows;
    std::vector<plat::WString> rowActions;  // "onclick" of every child after the head
    std::unique_ptr<MenuNode> menu;
};

// The cells of the current element's children: a child's own text, else one cell per
// non-empty "text"/"tx" child, else one empty cell.
CellRow readCells(XmlDocument& doc, bool header) {
    CellRow cells;
    if (!doc.intoElement()) return cells;
    cells.reserve(4);
    while (doc.findElement()) {
        // Built in its place; a cell of "text" children becomes one cell per piece.
        const std::size_t at = cells.size();
        CellSpec& entry = cells.emplace_back();
        entry.cellClass = getAttr(doc, u"class", u"cl");
        if (header) {
            entry.name = getAttr(doc, u"name", u"n");
            entry.columnClass = getAttr(doc, u"classcolum", u"clm");
        } else {
            entry.onclick = getAttr(doc, u"onclick", u"oc");
        }
        entry.text = plat::trimView(doc.getData());
        if (!entry.text.empty() || !doc.intoElement()) continue;
        bool first = true;
        while (doc.findElement()) {
            if (!isTag(doc.getTagNameView(), u"text", u"tx")) continue;
            const plat::WString data = doc.getData();
            const plat::WStringView text = plat::trimView(data);
            if (text.empty()) continue;
            if (!first) {
                CellSpec piece = cells[at];
                cells.push_back(std::move(piece));
            }
            cells.back().text = text;
            first = false;
        }
        doc.outOfElement();
    }
    doc.outOfElement();
    return cells;
}

TableCells readTable(CommandMenus& menus, XmlDocument& doc) {
    TableCells t;
    if (!doc.intoElement()) return t;
    // Children before the first "th" are not read.
    if (doc.findElement(u"th")) t.head = readCells(doc, true);
    while (doc.findElement()) {
        const plat::WStringView tag = doc.getTagNameView();
        t.rowActions.push_back(getAttr(doc, u"onclick", u"oc"));
        if (isTag(tag, u"tr"))
            t.rows.push_back(readCells(doc, false));
        else if (isTag(tag, u"command", u"cmd"))
            t.menu = menus.buildCommandMenu(doc);
    }
    doc.outOfElement();
    return t;
}

}  // namespace

void TableTags::registerIn(TagHandlers& table) {
    table.add(*this, kBindings);
}

Item* TableTags::simpletableTag(XmlDocument& doc, bool nested) {
    const plat::WString id = getAttr(doc, u"id");
    const plat::WString styleClass = getAttr(doc, u"class", u"cl");
    const plat::WString focus = getAttr(doc, u"focus", u"f");
    TableCells cells = readTable(menus, doc);
    const StyleRef style = createSimpleTableStyle();
    StyleSheet::applyRule(style.get(), u"simpletable");
    styles.applyStyleClass(style.get(), styleClass);
    auto* table = new TableItem(nullptr, style.get());
    menus.attachItemCommands(table, cells.menu.get(), nullptr);
    table->id = id;
    if (plat::equalsNoCase(focus, u"false")) table->focusable = false;
    WStringList heads;
    for (const CellSpec& h : cells.head) {
        if (!h.text.empty()) heads.push_back(h.text);
        table->columnAlign.push_back(styles.cellAlign(h.cellClass));
    }
    table->setHeaderRow(std::move(heads));
    int columns = int(cells.head.size());
    if (columns == 0 && !cells.rows.empty()) columns = int(cells.rows.front().size());
    int rows = int(cells.rows.size());
    table->setData(std::make_unique<SimpleTableData>(columns, rows));
    for (int r = 0; r < rows; ++r)
        for (std::size_t c = 0; c < cells.rows[std::size_t(r)].size(); ++c)
            table->setCellText(int(c), r, cells.rows[std::size_t(r)][c].text);
    table->setSelectionMode(0);
    if (columns == 2) table->setColumnWidths({36, 62}, true);
    if (!nested) context.attachItemListener(table);
    return table;
}

namespace {

// The text colour of a cell: its class rule's "font-color", else (without a class of its
// own) that of its column's class, else the table's text colour.
int32_t cellColourOf(const PageStyles& styles, const CellSpec& cell, const CellRow& head,
                     std::size_t column) {
    plat::WStringView cls = cell.cellClass;
    if (cls.empty() && column < head.size()) cls = head[column].columnClass;
    plat::COLORREF colour = plat::CLR_INVALID;
    if (!cls.empty() && styles.cellFontColor(colour, cls) && colour != plat::CLR_INVALID)
        return int32_t(colour);
    return -2;
}

int lockedColumnsOf(const plat::WString& text) {
    return text.size() <= 4 && isDigits(text) ? plat::toInt(text) : 0;
}

}  // namespace

Item* TableTags::tableTag(XmlDocument& doc, bool nested) {
    const plat::WString collock = getAttr(doc, u"collock", u"ck");
    const plat::WString border = getAttr(doc, u"border", u"bd");
    const plat::WString id = getAttr(doc, u"id");
    const plat::WString styleClass = getAttr(doc, u"class", u"cl");
    const plat::WString focus = getAttr(doc, u"focus", u"f");
    const plat::WString onfocus = getAttr(doc, u"onfocus", u"of");
    const plat::WString onlosefocus = getAttr(doc, u"onlosefocus", u"lf");
    const plat::WString uppage = getAttr(doc, u"uppage", u"up");
    const plat::WString downpage = getAttr(doc, u"downpage", u"dw");
    const plat::WString headlock = getAttr(doc, u"headlock", u"hk");
    TableCells cells = readTable(menus, doc);

    std::optional<TableRow> head;
    TableRow keys;
    std::vector<int32_t> align;
    // Names and texts move out of the head; its column classes stay for the cell colours.
    keys.reserve(cells.head.size());
    align.reserve(cells.head.size());
    for (CellSpec& h : cells.head) {
        keys.push_back(std::move(h.name));
        align.push_back(styles.cellAlign(h.columnClass));
    }
    if (std::any_of(cells.head.begin(), cells.head.end(),
                    [](const CellSpec& h) { return !h.text.empty(); })) {
        head.emplace();
        head->reserve(cells.head.size());
        for (CellSpec& h : cells.head) head->push_back(std::move(h.text));
    }
    // Without a head, rows as wide as the widest, so that the model takes them all.
    std::size_t width = head ? head->size() : 0;
    if (!head)
        for (const CellRow& row : cells.rows) width = std::max(width, row.size());
    TextMatrix data;
    ColourMatrix colours;
    TextMatrix actions;
    data.reserve(cells.rows.size());
    colours.reserve(cells.rows.size());
    actions.reserve(cells.rows.size());
    for (std::size_t r = 0; r < cells.rows.size(); ++r) {
        CellRow& row = cells.rows[r];
        data.emplace_back(width);
        colours.emplace_back(width, -2);
        actions.emplace_back(width + 1);
        for (std::size_t c = 0; c < row.size() && c < width; ++c) {
            actions[r][c] = std::move(row[c].onclick);
            data[r][c] = std::move(row[c].text);
            colours[r][c] = cellColourOf(styles, row[c], cells.head, c);
        }
        // The row's script follows its last cell (in a short row of a table with a head,
        // that is the slot of its first missing cell).
        std::size_t slot = head ? std::min(row.size(), width) : width;
        if (r < cells.rowActions.size()) actions[r][slot] = cells.rowActions[r];
    }

    const StyleRef style = createFixTableStyle();
    context.applyPageFont(style.get());
    auto model = std::make_unique<TableModel>(std::move(data), std::move(colours), std::move(head),
                                              std::move(align), std::move(actions));
    model->setColumnKeys(std::move(keys));
    auto* table = new FixTableItem(u"", std::move(model), lockedColumnsOf(collock), style.get());
    if (plat::equalsNoCase(focus, u"false")) table->appearanceMode = PLAIN;
    StyleSheet::applyRule(style.get(), u"table");
    styles.applyStyleClass(style.get(), styleClass);
    table->setStyle(style.get());
    table->id = id;
    table->onLoseFocusAction = onlosefocus;
    table->onFocusAction = onfocus;
    table->upPageScript = uppage;
    table->downPageScript = downpage;
    table->headLocked = plat::equalsNoCase(headlock, u"true");
    if (plat::equalsNoCase(border, u"false")) table->gridLines = false;
    if (PageContext* browser = context.engine()) table->eventListener = browser->eventListener();
    menus.attachItemCommands(table, cells.menu.get(), nullptr);
    if (!nested) context.attachItemListener(table);
    return table;
}
