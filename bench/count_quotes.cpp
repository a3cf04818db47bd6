// Quote updates counted by scripts/bench: an index list of 50 rows shown on a 240x320
// display takes update packets of all 50 rows (every value moved) as they come from the
// server; each is decoded into the model and the changed rows that are in view repainted.
//   count_quotes [ROWS_CHANGED]
// ROWS_CHANGED (default 50) is how many of the 50 rows each update moves. The table is
// shown and updated once before the counted updates, so fonts hold their glyphs.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "QuoteTableBench.h"
#include "platform/CodePage.h"
#include "quotes/IndexListHandler.h"

namespace {

constexpr int kRows = 50;
constexpr int kUpdates = 10;

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

int32_t price(int row, int step) {
    return 10000 + 1370 * row + 10 * ((row + step) % 7);  // whole hundredths
}

// The list with names (type 1040), or an update of the first `changed` rows.
std::vector<uint8_t> packet(int step, int changed, bool list) {
    std::vector<uint8_t> out;
    int16_t type = list ? 1040 : 1041;
    int n = list ? kRows : changed;
    out.push_back(uint8_t(type));
    out.push_back(uint8_t(type >> 8));
    put32(out, uint32_t(n));
    if (list) {
        for (int i = 0; i < n; ++i) {
            std::string name =
                plat::wideToMultiByte(plat::CP_GBK, u"股票" + plat::fromUtf8(bench::stockCode(i)));
            name.resize(16, '\0');
            out.insert(out.end(), name.begin(), name.end());
            put32(out, uint32_t(price(i, 0) - 50));
        }
    }
    for (int i = 0; i < n; ++i) {
        out.push_back(0);
        out.push_back(0);
        std::string c = bench::stockCode(i);
        out.insert(out.end(), c.begin(), c.end());
        put32(out, uint32_t(price(i, step)));
        float amount = 1e8f + float(step) * 1e6f + float(i);
        uint32_t bits;
        std::memcpy(&bits, &amount, 4);
        put32(out, bits);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    int changed = argc > 1 ? std::atoi(argv[1]) : kRows;
    if (changed < 1 || changed > kRows) {
        std::fprintf(stderr, "usage: count_quotes [ROWS_CHANGED 1..%d]\n", kRows);
        return 2;
    }
    bench::QuoteTableBench shown;
    auto model = std::make_unique<TableModel>(
        TextMatrix{}, ColourMatrix{},
        TableRow{u"大盘指数", u"现价", u"涨幅", u"涨跌", u"总金额", u"代码"},
        std::vector<int32_t>{4, 8, 8, 8, 8, 8});
    auto* table = new LargeCapIndex(u"", std::move(model), 2, createQuoteTableStyle().get());
    TableModel* m = table->getModel();
    m->setDataHandler(std::make_shared<IndexListHandler>(m, table));
    shown.show(table, u"指数");

    shown.deliver(packet(0, kRows, true));
    shown.deliver(packet(1, changed, false));
    std::vector<bench::Packet> updates;
    for (int step = 2; step < 2 + kUpdates; ++step) updates.push_back(packet(step, changed, false));
    shown.count(updates);
    return 0;
}
