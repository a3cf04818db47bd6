/*
 * Stores a quote table's head, cell matrices and column data, and records what each write changed.
 * The whole-matrix setters build a TableUpdate and send it through apply, which checks every
 * matrix before install moves any of them in; patchRows instead edits cells in place. Both note
 * the changed columns of each row, and changes that rows alone cannot describe set shapeChanged_.
 * Taking the write lock clears these notes, so they can still be read after unlocking, until the
 * next write. The locks are plain counters that refuse instead of waiting.
 */
#include "quotes/TableModel.h"

#include <algorithm>
#include <utility>

#include "quotes/QuoteDiagnostics.h"
#include "quotes/TableDataHandler.h"

namespace {

// getValueAt returns a reference, so its empty answer needs a string that outlives the call.
const plat::WString kEmpty;

// Gives an empty string when the matrix fits, else the text of the problem. A matrix without rows
// fits any head, and a head length of 0 accepts any width as long as all rows share it. With a
// head of 6 and extra 1 each row needs 7 cells.
template <class Matrix>
plat::WString checkCells(const Matrix& rows, int headLength, int extra, plat::WStringView headText,
                         plat::WStringView lengthText) {
    if (rows.empty()) return {};
    std::size_t first = rows.front().size();
    if (headLength != 0 && first != std::size_t(headLength + extra)) return plat::WString(headText);
    for (const auto& row : rows)
        if (row.size() != first) return plat::WString(lengthText);
    return {};
}

// Colours, flags and actions may hold fewer rows than the data, or none, so a row beyond their end
// is passed over.
template <class Matrix>
void eraseRow(Matrix& m, std::size_t row) {
    if (row < m.size()) m.erase(m.begin() + std::ptrdiff_t(row));
}

template <class Matrix>
void swapRowsOf(Matrix& m, std::size_t a, std::size_t b) {
    if (a < m.size() && b < m.size()) std::swap(m[a], m[b]);
}

template <class Matrix, class Value>
Value cellOf(const Matrix& m, int column, int row, Value none) {
    if (row < 0 || column < 0 || std::size_t(row) >= m.size()) return none;
    const auto& r = m[std::size_t(row)];
    return std::size_t(column) < r.size() ? Value(r[std::size_t(column)]) : none;
}

}  // namespace

plat::WString checkTableData(const TextMatrix& rows, int headLength) {
    return checkCells(rows, headLength, 0, u"Head and data cannot contain different row lengths ",
                      u"Data cannot contain different row lengths ");
}

plat::WString checkTableColours(const ColourMatrix& rows, int headLength) {
    return checkCells(rows, headLength, 0, u"Head and color cannot contain different row lengths ",
                      u"Data cannot contain different row lengths");
}

plat::WString checkTableFlags(const FlagMatrix& rows, int headLength) {
    return checkCells(rows, headLength, 0, u"Head and data cannot contain different row lengths ",
                      u"Data cannot contain different row lengths ");
}

// Action rows are one cell longer than the head.
plat::WString checkTableActions(const TextMatrix& rows, int headLength) {
    return checkCells(rows, headLength, 1, u"Head and data cannot contain different row lengths ",
                      u"Data cannot contain different row lengths ");
}

TableModel::TableModel() = default;

// The head goes in first because the matrices after it are checked against its length. The default
// flags come last because they need the column count that the head and data settle. A part that
// fails its check is reported and left out, and the rest still goes in.
TableModel::TableModel(TextMatrix rows, ColourMatrix colours, std::optional<TableRow> titles,
                       std::vector<int32_t> flags, TextMatrix actions) {
    setHead(std::move(titles), false);
    setData(std::move(rows), false);
    setCellActions(std::move(actions));
    setColors(std::move(colours), false);
    if (flags.empty()) flags.assign(std::size_t(columnCount), 4);
    columnFlags = std::move(flags);
}

void TableModel::addTableModelListener(TableModelListener* listener) {
    if (listener) listeners.push_back(listener);
}

void TableModel::removeTableModelListener(TableModelListener* listener) {
    // Removes every entry of the listener, also when it was added more than once.
    std::erase(listeners, listener);
}

plat::WString TableModel::getColumnName(int column) const {
    if (!head || column < 0 || std::size_t(column) >= head->size()) return {};
    return (*head)[std::size_t(column)];
}

const plat::WString& TableModel::getValueAt(int column, int row) const {
    if (row < 0 || column < 0 || std::size_t(row) >= data.size()) return kEmpty;
    const TableRow& r = data[std::size_t(row)];
    return std::size_t(column) < r.size() ? r[std::size_t(column)] : kEmpty;
}

int32_t TableModel::getCellColor(int column, int row) const {
    return cellOf(cellColors, column, row, int32_t(0));
}

int TableModel::getCellFlag(int column, int row) const {
    return cellOf(cellFlags, column, row, 0);
}

const TextMatrix* TableModel::getCellActions() const {
    return cellActions.empty() ? nullptr : &cellActions;
}

const std::vector<int32_t>* TableModel::getColumnFlags() const {
    return columnFlags.empty() ? nullptr : &columnFlags;
}

// Columns without a flag give 4, the value the constructor fills in.
int TableModel::getColumnFlag(int column) const {
    if (column < 0 || std::size_t(column) >= columnFlags.size()) return 4;
    return columnFlags[std::size_t(column)];
}

plat::WString TableModel::getColumnKey(int column) const {
    if (column < 0 || std::size_t(column) >= columnKeys.size()) return {};
    return columnKeys[std::size_t(column)];
}

// Takes the row out of every matrix, so the rows below stay aligned as they move up by one.
// Listeners are not told; that is left to the caller.
bool TableModel::removeRow(int row) {
    if (row < 0 || row >= rowCount) return false;
    eraseRow(data, std::size_t(row));
    eraseRow(cellColors, std::size_t(row));
    eraseRow(cellFlags, std::size_t(row));
    eraseRow(cellActions, std::size_t(row));
    --rowCount;
    shapeChanged_ = true;
    return true;
}

bool TableModel::swapRows(int rowA, int rowB) {
    if (rowA < 0 || rowB < 0 || rowA >= rowCount || rowB >= rowCount) return false;
    swapRowsOf(data, std::size_t(rowA), std::size_t(rowB));
    swapRowsOf(cellColors, std::size_t(rowA), std::size_t(rowB));
    swapRowsOf(cellFlags, std::size_t(rowA), std::size_t(rowB));
    swapRowsOf(cellActions, std::size_t(rowA), std::size_t(rowB));
    shapeChanged_ = true;
    return true;
}

// Each value removes at most one row, the first whose cell in the key's column matches it, letter
// case aside. To remove two rows with the same code the value must be listed twice.
bool TableModel::removeRowsByKey(const std::vector<plat::WString>& values, plat::WStringView key) {
    if (values.empty() || key.empty()) return false;
    int column = -1;
    for (int c = 0; c < columnCount && column < 0; ++c)
        if (plat::equalsNoCase(getColumnKey(c), key)) column = c;
    if (column < 0) return false;
    bool removed = false;
    for (const plat::WString& value : values) {
        for (int r = 0; r < rowCount; ++r) {
            if (plat::equalsNoCase(getValueAt(column, r), value)) {
                removeRow(r);
                removed = true;
                // The rows below have moved up and rowCount has shrunk, so the search ends here
                // and the next value starts again from row 0.
                break;
            }
        }
    }
    return removed;
}

// Refuses while any reader or writer holds the model. On success the change notes start afresh,
// one entry for each current row; install and patchRows enlarge the list when they need more.
bool TableModel::tryLockWrite() {
    if (readers > 0 || writers > 0) return false;
    writers = 1;
    shapeChanged_ = false;
    rowChanges_.assign(std::size_t(rowCount), ChangedCells{});
    return true;
}

void TableModel::unlockWrite() {
    if (writers > 0) --writers;
}

// Readers may overlap, and each successful call needs its own unlockRead, since a writer gets in
// only when the count is back at 0.
bool TableModel::tryLockRead() {
    if (writers > 0) return false;
    ++readers;
    return true;
}

void TableModel::unlockRead() {
    if (readers > 0) --readers;
}

// Notes for each row one span from the first to the last differing cell. Going from a, b, c, d to
// a, x, c, y notes columns 1 to 3, including the equal cell between. A row that exists on one side
// only is noted over its full width.
template <class Matrix>
void TableModel::noteRowChanges(const Matrix& before, const Matrix& after) {
    std::size_t n = std::max(before.size(), after.size());
    if (rowChanges_.size() < n) rowChanges_.resize(n);
    for (std::size_t r = 0; r < n; ++r) {
        std::size_t a = r < before.size() ? before[r].size() : 0;
        std::size_t b = r < after.size() ? after[r].size() : 0;
        std::size_t common = std::min(a, b), c = 0;
        while (c < common && before[r][c] == after[r][c]) ++c;
        if (c == common && a == b) continue;
        // Equal rows, two empty ones among them, have been skipped above, so the longer row has at
        // least one cell and the subtraction cannot wrap.
        std::size_t last = std::max(a, b) - 1;
        if (a == b)
            while (last > c && before[r][last] == after[r][last]) --last;
        rowChanges_[r].add(int(c), int(last));
    }
}

plat::WString TableModel::check(const TableUpdate& u) const {
    // New matrices are measured against the head this update brings, if it brings one, since that
    // head will stand over them. An update that removes the head gives length 0, which lifts the
    // width check.
    int h = u.head ? (*u.head ? int((*u.head)->size()) : 0) : headLength();
    plat::WString why;
    if (u.data) why = checkTableData(*u.data, h);
    if (why.empty() && u.colours) why = checkTableColours(*u.colours, h);
    if (why.empty() && u.flags) why = checkTableFlags(*u.flags, h);
    return why;
}

// Moves in the parts the update carries and leaves the others alone. The head goes before the data
// because an empty table takes its column count from the head.
void TableModel::install(TableUpdate& u) {
    if (u.head) {
        if (*u.head != head) shapeChanged_ = true;
        head = std::move(*u.head);
        // While there are rows, they and not a new head decide the column count.
        if (!u.data) columnCount = data.empty() ? headLength() : columnCount;
    }
    if (u.data) {
        // The comparison needs the old rows, so it must come before the move; the same holds for
        // colours and flags.
        noteRowChanges(data, *u.data);
        data = std::move(*u.data);
        int before = rowCount, beforeColumns = columnCount;
        rowCount = int(data.size());
        columnCount = data.empty() ? headLength() : int(data.front().size());
        if (before != rowCount || beforeColumns != columnCount) shapeChanged_ = true;
    }
    if (u.colours) {
        noteRowChanges(cellColors, *u.colours);
        cellColors = std::move(*u.colours);
    }
    if (u.flags) {
        noteRowChanges(cellFlags, *u.flags);
        cellFlags = std::move(*u.flags);
    }
    if (u.columnFlags) {
        if (*u.columnFlags != columnFlags) shapeChanged_ = true;
        columnFlags = std::move(*u.columnFlags);
    }
    if (u.columnKeys) columnKeys = std::move(*u.columnKeys);
}

// The check covers the whole update before anything is moved, so a refused update changes nothing.
bool TableModel::apply(TableUpdate update) {
    plat::WString why = check(update);
    if (!why.empty()) {
        reportTableProblem(why);
        return false;
    }
    install(update);
    return true;
}

// Writes new texts and colours into existing rows without rebuilding the matrices. All sizes are
// checked before the first write, so false means that the model is unchanged. The flags must
// already be a full grid of rows by columns.
bool TableModel::patchRows(const std::vector<RowPatch>& patches) {
    const std::size_t columns = std::size_t(columnCount), n = data.size();
    if (cellColors.size() != n || cellFlags.size() != n) return false;
    for (const std::vector<int16_t>& flags : cellFlags)
        if (flags.size() != columns) return false;
    for (const RowPatch& p : patches)
        if (p.row >= n || data[p.row].size() != columns || p.cells->size() != columns ||
            cellColors[p.row].size() != p.colours->size())
            return false;
    if (rowChanges_.size() < n) rowChanges_.resize(n);
    // Marks start at 0 for the whole table. Two patches of one row add up: a cell that either of
    // them changes ends with flag 1.
    patchMarks_.assign(n * columns, 0);
    for (const RowPatch& p : patches) {
        TableRow& row = data[p.row];
        ChangedCells& noted = rowChanges_[p.row];
        for (std::size_t c = 0; c < columns; ++c) {
            const plat::WString& cell = (*p.cells)[c];
            // The flag ignores letter case, the stored text does not: "ab" becoming "AB" is
            // written and noted as a change, but not flagged.
            if (!plat::equalsNoCase(row[c], cell)) patchMarks_[p.row * columns + c] = 1;
            if (row[c] == cell) continue;
            row[c] = cell;
            noted.add(int(c), int(c));
        }
        std::vector<int32_t>& colours = cellColors[p.row];
        for (std::size_t c = 0; c < colours.size(); ++c) {
            if (colours[c] == (*p.colours)[c]) continue;
            colours[c] = (*p.colours)[c];
            noted.add(int(c), int(c));
        }
    }
    // Runs over all rows, not just the patched ones, so flags left by an earlier update fall back
    // to 0. Cells whose flag turns either way are noted too.
    for (std::size_t r = 0; r < n; ++r)
        for (std::size_t c = 0; c < columns; ++c) {
            const int16_t flag = patchMarks_[r * columns + c];
            if (cellFlags[r][c] == flag) continue;
            cellFlags[r][c] = flag;
            rowChanges_[r].add(int(c), int(c));
        }
    return true;
}

// Listeners hear only of an update that was accepted. No lock is taken here, so the setters built
// on this do not keep readers out by themselves.
bool TableModel::applyAndTell(TableUpdate update, bool notify) {
    bool ok = apply(std::move(update));
    if (ok && notify) fireTableChanged();
    return ok;
}

bool TableModel::setHead(std::optional<TableRow> titles, bool notify) {
    TableUpdate u;
    // Assigning an empty optional still fills the outer one, so passing no titles removes the head
    // instead of leaving it as it was.
    u.head = std::move(titles);
    return applyAndTell(std::move(u), notify);
}

bool TableModel::setData(TextMatrix rows, bool notify) {
    TableUpdate u;
    u.data = std::move(rows);
    return applyAndTell(std::move(u), notify);
}

bool TableModel::setColors(ColourMatrix matrix, bool notify) {
    TableUpdate u;
    u.colours = std::move(matrix);
    return applyAndTell(std::move(u), notify);
}

bool TableModel::setCellFlags(FlagMatrix matrix, bool notify) {
    TableUpdate u;
    u.flags = std::move(matrix);
    return applyAndTell(std::move(u), notify);
}

// Actions do not travel in a TableUpdate, so they are checked and stored here directly, without a
// change note or a call to the listeners.
bool TableModel::setCellActions(TextMatrix matrix) {
    plat::WString why = checkTableActions(matrix, headLength());
    if (!why.empty()) {
        reportTableProblem(why);
        return false;
    }
    cellActions = std::move(matrix);
    return true;
}

void TableModel::setColumnFlags(std::vector<int32_t> flags, bool notify) {
    TableUpdate u;
    u.columnFlags = std::move(flags);
    applyAndTell(std::move(u), notify);
}

void TableModel::setColumnKeys(TableRow keys) {
    columnKeys = std::move(keys);
}

// Drops the model's share of the previous handler, which is destroyed here if nothing else holds
// it.
void TableModel::setDataHandler(std::shared_ptr<TableDataHandler> handler) {
    dataHandler = std::move(handler);
}

void TableModel::fireTableChanged() {
    // A listener may remove itself while being told.
    std::vector<TableModelListener*> copy = listeners;
    for (TableModelListener* l : copy) l->tableChanged(this);
}
