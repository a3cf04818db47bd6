// The tick detail handler on arbitrary packets: a series of full and pushed packets into
// one table. After every packet the model must be a whole table.
#include <memory>

#include "QuoteFuzz.h"
#include "quotes/LargeCapIndex.h"
#include "quotes/TickDetailHandler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto model = std::make_unique<TableModel>(TextMatrix{}, ColourMatrix{}, TableRow(4, u"t"),
                                              std::vector<int32_t>{});
    LargeCapIndex table(u"", std::move(model), 0, nullptr);
    TableModel* m = table.getModel();
    auto handler = std::make_shared<TickDetailHandler>(m, &table);
    m->setDataHandler(handler);
    quotefuzz::eachPacket(data, size, 0, *handler, [&] { quotefuzz::checkModel(*m); });
    return 0;
}
