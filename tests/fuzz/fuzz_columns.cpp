// The configurable table's handler on arbitrary packets: configurations and updates into
// one table, with the quote field dictionary's formatters behind every cell (and the
// packet's own number formats). After every packet the model must be a whole table.
#include <memory>

#include "QuoteFuzz.h"
#include "quotes/ColumnTableHandler.h"
#include "quotes/LargeCapIndex.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LargeCapIndex table(u"", std::make_unique<TableModel>(), 2, nullptr, 1);
    table.dataUrl = u"/q?begin=1";
    TableModel* m = table.getModel();
    auto handler = std::make_shared<ColumnTableHandler>(m, &table);
    m->setDataHandler(handler);
    quotefuzz::eachPacket(data, size, 0, *handler, [&] { quotefuzz::checkModel(*m); });
    return 0;
}
