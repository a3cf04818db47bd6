// The rows a list handler builds from one packet: empty for a fresh page, or a copy of the
// model's rows (each with a flag row of zeros) for an update. Records are merged by their
// code: a record whose code (letter case aside) stands in a row replaces that row and flags
// the cells whose text changed; another is appended.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "quotes/TableModel.h"

class RowMerge {
  public:
    explicit RowMerge(int codeColumn) : codeColumn_(codeColumn) {}

    // Starts from the model's rows and colours; every row gets `flagColumns` zero flags.
    // Rows without a colour row get one of -1.
    void startFrom(const TableModel& model, int flagColumns);
    // Whether appended rows are found by later records too (a page that names a code twice
    // keeps one row of it); else only the rows the merge started from are.
    void findAppended(bool on) { findAppended_ = on; }

    // The row holding the code; -1 when none.
    int find(const plat::WString& code) const;
    // Replaces row `row`, flagging every column below `flagColumns` whose text differs
    // from the old text (letter case aside).
    void replace(int row, TableRow cells, std::vector<int32_t> colours, int flagColumns);
    // Appends a row, with a flag row of `flagColumns` zeros when that is not negative.
    void append(TableRow cells, std::vector<int32_t> colours, int flagColumns = -1);
    // Replaces the row of the same code, else appends it.
    void merge(TableRow cells, std::vector<int32_t> colours, int flagColumns);

    std::size_t size() const { return rows.size(); }
    // The matrices for the model.
    void into(TableUpdate& update);

    TextMatrix rows;
    ColourMatrix colours;
    FlagMatrix flags;

  private:
    void index(std::size_t row);

    int codeColumn_;
    bool findAppended_ = true;
    std::unordered_map<plat::WString, std::size_t> rowOfCode_;  // lower-case code -> row
};
