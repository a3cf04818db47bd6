// The handler of the market index table ("padindex", data channel 7): a packet of type 1040
// lists the indexes with their names and reference prices and replaces the table; any
// other type carries new values for known indexes and updates their rows in place,
// flagging the cells whose text changed.
//
// Packet (little-endian): i16 type, i32 count n, then for type 1040 n name entries of 20
// bytes (16-byte zero-padded name in the device's code page, i32 reference price in
// thousandths), then n records of 16 bytes (2 unused, 6-byte ASCII code, i32 value in
// thousandths, f32 amount). The length must be exactly 6 + 36 n (type 1040) or 6 + 16 n.
#pragma once

#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "quotes/TableDataHandler.h"

class IndexListHandler : public TableDataHandler {
  public:
    static constexpr int kChannel = 7;
    static constexpr int16_t kListType = 1040;

    IndexListHandler(TableModel* model, LargeCapIndex* table);
    void handle(std::unique_ptr<uint8_t[]> data, std::size_t length) override;

    struct Entry {
        plat::WString name;
        int32_t reference = 0;
    };
    const std::map<plat::WString, Entry>& entries() const { return indexEntries; }

  private:
    bool decode(const uint8_t* data, std::size_t length, TableUpdate& update);
    // An update of known indexes: their rows take the new values in place. False (nothing
    // changed) for anything else, which goes the way of a whole table.
    bool patchKnownRows(const uint8_t* data, std::size_t length);
    // The row of a code in the model (the first, letter case aside); -1 when none.
    int rowOf(const plat::WString& code);

    std::map<plat::WString, Entry> indexEntries;               // code -> name and reference price
    std::unordered_map<plat::WString, std::size_t> rowOfCode;  // lower-case code -> row
    // The cells and colours of the last update's rows, kept for their room.
    std::vector<TableRow> patchCells;
    std::vector<std::vector<int32_t>> patchColours;
    std::vector<TableModel::RowPatch> patches;
};

// The six cells of an index row and their colours: name, price, change in percent, change,
// amount, code.
void indexRow(const plat::WString& name, const plat::WString& code, int32_t value,
              int32_t reference, float amount, TableRow& cells, std::vector<int32_t>& colours);
