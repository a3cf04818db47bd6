// What the quote fuzz targets share: an input read as a series of packets (each a 2-byte
// little-endian length and its bytes) handed to one handler in turn, so that updates meet
// the pages before them, and the check that a model is a whole table after each packet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "quotes/TableModel.h"
#include "ui/DataHandler.h"

namespace quotefuzz {

inline void checkModel(const TableModel& m) {
    if (m.getRowCount() != int(m.rows().size())) __builtin_trap();
    for (const TableRow& row : m.rows())
        if (int(row.size()) != m.getColumnCount()) __builtin_trap();
    for (int r = 0; r < m.getRowCount(); ++r)
        for (int c = 0; c < m.getColumnCount(); ++c) {
            (void)m.getValueAt(c, r);
            (void)m.getCellColor(c, r);
            (void)m.getCellFlag(c, r);
        }
}

// Hands every packet of the input from `pos` on to the handler, calling `after` after each.
template <class After>
void eachPacket(const uint8_t* data, size_t size, size_t pos, DataHandler& handler, After after) {
    while (pos + 2 <= size) {
        size_t length = data[pos] | (size_t(data[pos + 1]) << 8);
        pos += 2;
        if (length > size - pos) length = size - pos;
        auto copy = std::make_unique<uint8_t[]>(length + 1);
        if (length) std::memcpy(copy.get(), data + pos, length);
        copy[length] = 0;
        handler.handle(std::move(copy), length);
        pos += length;
        after();
    }
}

}  // namespace quotefuzz
