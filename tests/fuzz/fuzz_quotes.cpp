// The list handlers on arbitrary packets: the first input byte picks the handler and the
// shape of its model (index list, favourites, recently viewed, ranking, futures list; some
// on a model of other columns), the rest is a series of packets for it. After every packet
// the model must be a whole table.
#include <memory>

#include "QuoteFuzz.h"
#include "quotes/FavouritesListHandler.h"
#include "quotes/FuturesListHandler.h"
#include "quotes/IndexListHandler.h"
#include "quotes/LargeCapIndex.h"
#include "quotes/RankingListHandler.h"
#include "quotes/RecentListHandler.h"

namespace {

struct Kind {
    int columns;
    std::shared_ptr<TableDataHandler> (*make)(TableModel*, LargeCapIndex*);
};

template <class H>
std::shared_ptr<TableDataHandler> make(TableModel* m, LargeCapIndex* t) {
    return std::make_shared<H>(m, t);
}

std::shared_ptr<TableDataHandler> favourites(TableModel* m, LargeCapIndex* t) {
    return std::make_shared<FavouritesListHandler>(m, t, nullptr);
}

// 0 and 1 are the index list on a wrong and a right model, as the first seeds have them.
constexpr Kind kKinds[] = {
    {4, make<IndexListHandler>},
    {6, make<IndexListHandler>},
    {9, favourites},
    {13, make<RecentListHandler>},
    {6, make<RankingListHandler>},
    {13, make<FuturesListHandler>},
    {6, favourites},
    {4, make<RankingListHandler>},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const Kind& kind = kKinds[data[0] % 8];
    auto model = std::make_unique<TableModel>(TextMatrix{}, ColourMatrix{},
                                              TableRow(std::size_t(kind.columns), u"t"),
                                              std::vector<int32_t>{});
    LargeCapIndex table(u"", std::move(model), 2, nullptr);
    table.dataUrl = u"/q?curPage=1&cp=1&begin=1";
    TableModel* m = table.getModel();
    auto handler = kind.make(m, &table);
    m->setDataHandler(handler);
    quotefuzz::eachPacket(data, size, 1, *handler, [&] {
        quotefuzz::checkModel(*m);
        if (table.rowCount != m->getRowCount()) __builtin_trap();
    });
    return 0;
}
