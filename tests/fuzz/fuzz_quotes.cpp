// The table decoders on arbitrary packets: the first input byte picks the shape of the
// model (bit 0: the six columns of the index list, else four), the rest is a series of
// packets, each a 2-byte little-endian length and its bytes, handed to the same handler in
// turn so that updates meet the lists before them. After every packet the model must be a
// whole table: as many rows as it says, each as wide as its columns.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "quotes/IndexListHandler.h"
#include "quotes/LargeCapIndex.h"

namespace {

void checkModel(const TableModel& m) {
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    int columns = (data[0] & 1) ? 6 : 4;
    auto model = std::make_unique<TableModel>(
        TextMatrix{}, ColourMatrix{}, TableRow(std::size_t(columns), u"t"), std::vector<int32_t>{});
    LargeCapIndex table(u"", std::move(model), 2, nullptr);
    TableModel* m = table.getModel();
    auto handler = std::make_shared<IndexListHandler>(m, &table);
    m->setDataHandler(handler);
    size_t pos = 1;
    while (pos + 2 <= size) {
        size_t length = data[pos] | (size_t(data[pos + 1]) << 8);
        pos += 2;
        if (length > size - pos) length = size - pos;
        auto copy = std::make_unique<uint8_t[]>(length + 1);
        if (length) std::memcpy(copy.get(), data + pos, length);
        copy[length] = 0;
        handler->handle(std::move(copy), length);
        pos += length;
        checkModel(*m);
        if (table.rowCount != m->getRowCount()) __builtin_trap();
    }
    return 0;
}
