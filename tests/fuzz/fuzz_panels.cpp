// The quote panel handlers on arbitrary packets: the first input byte picks the short or
// the full panel (with or without its order book) or the order-entry quote; the rest is a
// series of packets for it. After every packet both models must be whole tables.
#include <memory>

#include "QuoteFuzz.h"
#include "quotes/LargeCapIndex.h"
#include "quotes/QuoteDepthHandler.h"
#include "quotes/QuoteDetailHandler.h"
#include "quotes/TrustQuoteHandler.h"

namespace {

std::unique_ptr<LargeCapIndex> tableOf(int rows, int columns) {
    TextMatrix cells(static_cast<std::size_t>(rows), TableRow(static_cast<std::size_t>(columns)));
    ColourMatrix colours(std::size_t(rows), std::vector<int32_t>(std::size_t(columns), -1));
    auto model = std::make_unique<TableModel>(std::move(cells), std::move(colours), std::nullopt,
                                              std::vector<int32_t>{});
    return std::make_unique<LargeCapIndex>(u"", std::move(model), 0, nullptr, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    int kind = data[0] % 5;
    auto panel = tableOf(kind == 4 ? 5 : 6, 4);
    auto book = tableOf(0, 0);
    TableModel* bookModel = kind == 2 ? nullptr : book->getModel();
    LargeCapIndex* bookTable = kind == 2 ? nullptr : book.get();
    TableModel* m = panel->getModel();
    std::shared_ptr<TableDataHandler> handler;
    if (kind == 4)
        handler = std::make_shared<TrustQuoteHandler>(m, panel.get());
    else if (kind % 2 == 1)
        handler = std::make_shared<QuoteDetailHandler>(m, panel.get(), bookModel, bookTable);
    else
        handler = std::make_shared<QuoteDepthHandler>(m, panel.get(), bookModel, bookTable);
    m->setDataHandler(handler);
    if (bookModel) bookModel->setDataHandler(handler);
    quotefuzz::eachPacket(data, size, 1, *handler, [&] {
        quotefuzz::checkModel(*m);
        quotefuzz::checkModel(*book->getModel());
    });
    return 0;
}
