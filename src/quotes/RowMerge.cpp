/*
 * Keeps three matrices in step, so that row r of the text, colours and flags is the same record,
 * with an index from code to row beside them. Starting from a model fills all of them; each merged
 * record then looks its code up and either overwrites its row or adds one. Handing the matrices to
 * an update moves them out, which ends the use of the object.
 */
#include "quotes/RowMerge.h"

#include <utility>

#include "quotes/QuoteValues.h"

void RowMerge::startFrom(const TableModel& model, int flagColumns) {
    rows = model.rows();
    colours = model.colourRows();
    for (std::size_t r = colours.size(); r < rows.size(); ++r)
        colours.emplace_back(rows[r].size(), kHighlightTextColour);
    // Cuts surplus colour rows, so a later append lands at the same row number in both matrices.
    colours.resize(rows.size());
    flags.assign(rows.size(), std::vector<int16_t>(std::size_t(std::max(flagColumns, 0)), 0));
    rowOfCode_.clear();
    for (std::size_t r = 0; r < rows.size(); ++r) index(r);
}

void RowMerge::index(std::size_t row) {
    if (codeColumn_ < 0 || std::size_t(codeColumn_) >= rows[row].size()) return;
    // emplace keeps an existing entry, so when two rows carry the same code the first one is
    // found.
    rowOfCode_.emplace(plat::toLowerAscii(rows[row][std::size_t(codeColumn_)]), row);
}

int RowMerge::find(const plat::WString& code) const {
    auto it = rowOfCode_.find(plat::toLowerAscii(code));
    return it == rowOfCode_.end() ? -1 : int(it->second);
}

void RowMerge::replace(int row, TableRow cells, std::vector<int32_t> cellColours, int flagColumns) {
    std::size_t r = std::size_t(row);
    if (r >= flags.size()) flags.resize(r + 1);
    std::vector<int16_t>& f = flags[r];
    if (f.size() < std::size_t(std::max(flagColumns, 0))) f.resize(std::size_t(flagColumns), 0);
    for (std::size_t c = 0; c < std::size_t(std::max(flagColumns, 0)); ++c) {
        // A cell missing on either side counts as changed. Flags are set here but not cleared, so
        // a second record of the same code keeps the marks of the first.
        bool same =
            c < rows[r].size() && c < cells.size() && plat::equalsNoCase(rows[r][c], cells[c]);
        if (!same) f[c] = 1;
    }
    rows[r] = std::move(cells);
    colours[r] = std::move(cellColours);
}

void RowMerge::append(TableRow cells, std::vector<int32_t> cellColours, int flagColumns) {
    rows.push_back(std::move(cells));
    colours.push_back(std::move(cellColours));
    if (flagColumns >= 0) flags.emplace_back(std::size_t(flagColumns), int16_t(0));
    if (findAppended_) index(rows.size() - 1);
}

void RowMerge::merge(TableRow cells, std::vector<int32_t> cellColours, int flagColumns) {
    int row = codeColumn_ >= 0 && std::size_t(codeColumn_) < cells.size()
                  ? find(cells[std::size_t(codeColumn_)])
                  : -1;
    if (row >= 0)
        replace(row, std::move(cells), std::move(cellColours), flagColumns);
    else
        append(std::move(cells), std::move(cellColours), flagColumns);
}

void RowMerge::into(TableUpdate& update) {
    update.data = std::move(rows);
    update.colours = std::move(colours);
    update.flags = std::move(flags);
}
