// The quote panels of one security: the short panel (channel 9) and the full panel (channel
// 51), each with its order book.
#include <gtest/gtest.h>

#include "QuoteFixture.h"
#include "QuotePackets.h"
#include "quotes/QuoteDepthHandler.h"
#include "quotes/QuoteDetailHandler.h"
#include "quotes/QuoteValues.h"

namespace {

using quotetest::Bytes;
using quotetest::HandlerTable;
using quotetest::InitRecord;
using quotetest::QuoteBody;

// The full types 1060 and 1120 put a 16-byte GBK name and a reference price ahead of the quote
// block; other types, such as 1061, leave both arguments unused, so an update lives on what an
// earlier full packet brought.
std::vector<uint8_t> depthPacket(int type, const QuoteBody& q, const char* name = "浦发银行",
                                 int32_t reference = 10000) {
    Bytes b;
    b.i16(type);
    if (type == 1060 || type == 1120) b.gbk(name, 16).i32(reference);
    b.append(q.bytes());
    return b.data;
}

// Only type 1150 carries an init block: a 16-bit length, then that many bytes, the record being
// padded with zeros or cut to fit. The quote block follows with a 32-bit length of its own, which
// depthPacket does not write.
std::vector<uint8_t> detailPacket(int type, const QuoteBody& q, const InitRecord& init = {},
                                  int initLength = 56) {
    Bytes b;
    b.i16(type);
    if (type == 1150) {
        std::vector<uint8_t> r = init.bytes();
        r.resize(std::size_t(initLength));
        b.i16(initLength).append(r);
    }
    b.i32(int(q.bytes().size())).append(q.bytes());
    return b.data;
}

// A stock with five levels on each side.
QuoteBody stockQuote(int typeCode = 0x1101) {
    QuoteBody q(typeCode, "600000");
    // Prices are in thousandths, so 10500 at offset 12 shows as 10.50. Volumes are shown in
    // hundreds: 250000 at offset 16 becomes 总手 2500. The average is amount over volume, 2600000 /
    // 250000 = 10.40.
    q.heads(10, 1200, 0, 0).at(0, 10100).at(4, 10600).at(8, 9900).at(12, 10500).at(16, 250000);
    q.real(20, 2.6e6f).at(104, 100);
    // Bids start at offset 24 and asks at 64, eight bytes a level. Bid volumes add up to 62725 and
    // asks to 1500, so 委比 is 61225 / 64225 = 95.33%. Summing the printed hundreds, 625 against 15,
    // would give 95.31%.
    for (int k = 0; k < 5; ++k) {
        q.at(24 + 8 * std::size_t(k), 10490 - 10 * k).at(28 + 8 * std::size_t(k), 12345 + k * 100);
        q.at(64 + 8 * std::size_t(k), 10510 + 10 * k).at(68 + 8 * std::size_t(k), 300);
    }
    return q;
}

// The price is 6.789 points above 3450000, which the panels print differently: the short one cuts
// it to 6, the full one rounds it to 7.
QuoteBody futuresQuote() {
    QuoteBody q(0x4201, "IF2403");
    q.bodySize = 96;
    q.heads(0, 7, 600, 400).at(0, 3450000).at(4, 3460000).at(8, 3440000).at(12, 3456789);
    q.at(16, 1200).at(20, 5000).at(24, 3456000).at(28, 30).at(32, 3457000).at(36, 10);
    q.at(40, 3450000).at(44, 3452000).at(72, 4990).at(88, 3453000).at(68, 2);
    return q;
}

// One handler serves both models, so a packet delivered to the panel also fills the book. It is
// given pointers to the tables held here and must not be used after the Panel is gone.
struct Panel {
    Panel() : panel(std::nullopt), book(std::nullopt) {}
    template <class Handler>
    void use() {
        auto h = std::make_shared<Handler>(panel.model, &panel.table, book.model, &book.table);
        panel.model->setDataHandler(h);
        book.model->setDataHandler(h);
    }
    void deliver(const std::vector<uint8_t>& p) { panel.deliver(p); }
    HandlerTable panel, book;
};

TEST(QuoteDepth, AStockQuoteWithItsOrderBook) {
    Panel p;
    p.use<QuoteDepthHandler>();
    p.deliver(depthPacket(1060, stockQuote()));
    ASSERT_EQ(p.panel.model->getRowCount(), 7);
    EXPECT_EQ(p.panel.row(0), "名称 | 浦发银行 | 代码 | 600000");
    EXPECT_EQ(p.panel.row(1), "现价 | 10.50 | 涨跌 | 0.50");
    EXPECT_EQ(p.panel.row(2), "昨收 | 10.00 | 今开 | 10.10");
    EXPECT_EQ(p.panel.row(3), "最高 | 10.60 | 最低 | 9.90");
    EXPECT_EQ(p.panel.row(4), "总手 | 2500 | 现手 | 12");
    EXPECT_EQ(p.panel.row(5), "金额 | 260.00万 | 幅度 | 5.00%");
    EXPECT_EQ(p.panel.row(6), "委比 | 95.33% | 均价 | 10.40");
    // Cells are addressed column first. The price of 10.50 and the low of 9.90 are coloured
    // against the previous close of 10.00; column 0 holds a label, which stays level.
    EXPECT_EQ(p.panel.model->getCellColor(1, 1), int32_t(kRiseColour));
    EXPECT_EQ(p.panel.model->getCellColor(3, 3), int32_t(kFallColour));
    EXPECT_EQ(p.panel.model->getCellColor(0, 1), int32_t(kLevelColour));
    ASSERT_EQ(p.book.model->getRowCount(), 5);
    EXPECT_EQ(p.book.row(0), "买一 | 10.49 | 123 | 卖一 | 10.51 | 3");
    EXPECT_EQ(p.book.row(4), "买五 | 10.45 | 127 | 卖五 | 10.55 | 3");
    // Updates of the same security keep the seven rows; another security's are dropped.
    QuoteBody moved = stockQuote();
    // A price of zero means no price yet, so the change and percentage derived from it are dashed
    // too; the amount has its own field and stays.
    moved.at(12, 0);
    p.deliver(depthPacket(1061, moved));
    EXPECT_EQ(p.panel.row(1), "现价 | -- | 涨跌 | --");
    EXPECT_EQ(p.panel.model->getCellColor(1, 1), int32_t(kLevelColour));
    EXPECT_EQ(p.panel.row(5), "金额 | 260.00万 | 幅度 | --");
    QuoteBody other = stockQuote();
    // This packet still has the price 10500, so the dashes would turn into 10.50 if it were taken.
    other.code = "600036";
    p.deliver(depthPacket(1061, other));
    EXPECT_EQ(p.panel.row(1), "现价 | -- | 涨跌 | --");
    // An 80-byte block has no book: the book and the seventh row stay.
    QuoteBody noBook(0x1100, "600000");
    noBook.bodySize = 80;
    noBook.at(12, 10200).at(76, 0);
    p.deliver(depthPacket(1061, noBook));
    EXPECT_EQ(p.panel.row(1), "现价 | 10.20 | 涨跌 | 0.20");
    EXPECT_EQ(p.panel.row(6), "委比 | 95.33% | 均价 | 10.40");
    EXPECT_EQ(p.book.row(0), "买一 | 10.49 | 123 | 卖一 | 10.51 | 3");
}

TEST(QuoteDepth, FuturesAndRejectedPackets) {
    Panel p;
    p.use<QuoteDepthHandler>();
    p.deliver(depthPacket(1061, stockQuote()));  // no full packet yet
    EXPECT_EQ(p.panel.model->getRowCount(), 0);
    p.deliver(depthPacket(1060, stockQuote()));
    p.deliver(depthPacket(1120, futuresQuote(), "沪深300", 3450000));
    ASSERT_EQ(p.panel.model->getRowCount(), 11);
    EXPECT_EQ(p.panel.row(1), "涨跌 | 6 | 涨幅 | 0.20%");
    EXPECT_EQ(p.panel.row(2), "最新 | 3456 | 总持 | 5000");
    EXPECT_EQ(p.panel.row(3), "最低 | 3440 | 日增 | 10");
    // 委比 and 委差 are bid against ask, as on the full panel.
    EXPECT_EQ(p.panel.row(6), "总手 | 1200 | 委比 | 50.00%");
    EXPECT_EQ(p.panel.row(7), "现手 | 7 | 委差 | 20");
    EXPECT_EQ(p.panel.row(10), "外盘 | 600 | 内盘 | 400");
    // The stock packet had filled five levels; the futures packet has to empty them, or another
    // security's book would stand beside the panel.
    EXPECT_EQ(p.book.model->getRowCount(), 0);
    // A panel reshaped meanwhile takes no futures update.
    p.panel.model->setData({{u"a", u"b", u"c", u"d"}}, false);
    p.deliver(depthPacket(1121, futuresQuote()));
    EXPECT_EQ(p.panel.model->getRowCount(), 1);
    // A stock packet after futures builds the stock layout again.
    p.deliver(depthPacket(1060, stockQuote()));
    EXPECT_EQ(p.panel.model->getRowCount(), 7);
}

InitRecord detailInit() {
    InitRecord init;
    init.reference = 10000;
    init.averageVolume = 24000;
    init.circulating = 1000.0f;
    init.earnings = 0.5f;
    init.netAssets = 2.0f;
    init.upper = 11000.0f;
    init.lower = 9000.0f;
    return init;
}

TEST(QuoteDetail, AStockPanelOfTenRowsAndItsTenLevelBook) {
    Panel p;
    p.use<QuoteDetailHandler>();
    p.deliver(detailPacket(1150, stockQuote(), detailInit()));
    ASSERT_EQ(p.panel.model->getRowCount(), 10);
    EXPECT_EQ(p.panel.row(0), "名称 | 浦发银行 | 代码 | 600000");
    EXPECT_EQ(p.panel.row(4), "总手 | 2500 | 现手 | 12");
    EXPECT_EQ(p.panel.row(6), "委比 | 95.33% | 均价 | 10.40");
    EXPECT_EQ(p.panel.row(7), "涨停 | 11.00 | 跌停 | 9.00");
    EXPECT_EQ(p.panel.row(8), "市盈率 | 21.00 | 市净率 | 5.25");
    EXPECT_EQ(p.panel.row(9), "量比 | 2.50 | 换手率 | 2.50%");
    EXPECT_EQ(p.panel.model->getCellColor(1, 7), int32_t(kRiseColour));
    ASSERT_EQ(p.book.model->getRowCount(), 10);
    EXPECT_EQ(p.book.row(0), "卖五 | 10.55 | 3");
    EXPECT_EQ(p.book.row(4), "卖一 | 10.51 | 3");
    EXPECT_EQ(p.book.row(5), "买一 | 10.49 | 123");
    EXPECT_EQ(p.book.row(9), "买五 | 10.45 | 127");
    // The next packet keeps the rows and replaces the values.
    QuoteBody zero = stockQuote();
    zero.at(12, 0);
    p.deliver(detailPacket(1151, zero));
    ASSERT_EQ(p.panel.model->getRowCount(), 10);
    EXPECT_EQ(p.panel.row(1), "现价 | -- | 涨跌 | --");
    EXPECT_EQ(p.panel.row(5), "金额 | 260.00万 | 幅度 | --");
}

TEST(QuoteDetail, MarketIndexesShowTheirCounts) {
    struct Case {
        const char* code;
        int rows;
        const char *row6, *row7;
    } cases[] = {{"1A0001", 8, "涨家 | 500 | 跌家 | 300", "平家 | 200 |  | "},
                 {"2a01", 8, "涨家 | 500 | 跌家 | 300", "平家 | 200 |  | "},
                 {"1A0002", 6, "", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Panel p;
        p.use<QuoteDetailHandler>();
        QuoteBody index(0x1100, c.code);
        index.bodySize = 80;
        // Offset 24 packs two 16-bit counts, 500 risers in the low half and 300 fallers in the
        // high half; the high half of offset 56 is the total. The unchanged count is what is left:
        // 1000 - 500 - 300 = 200.
        index.at(12, 3050000).at(24, 500 | (300 << 16)).at(56, 1000 << 16);
        InitRecord init = detailInit();
        init.code = c.code;
        p.deliver(detailPacket(1150, index, init));
        ASSERT_EQ(p.panel.model->getRowCount(), c.rows);
        if (c.rows == 8) {
            EXPECT_EQ(p.panel.row(6), c.row6);
            EXPECT_EQ(p.panel.row(7), c.row7);
        }
        EXPECT_EQ(p.book.model->getRowCount(), 0);  // an index has no book
    }
}

TEST(QuoteDetail, FuturesAndRejectedPackets) {
    Panel p;
    p.use<QuoteDetailHandler>();
    // Without an init record the name is empty and every price rises against 0.
    p.deliver(detailPacket(1151, stockQuote()));
    EXPECT_EQ(p.panel.row(0), "名称 |  | 代码 | 600000");
    EXPECT_EQ(p.panel.model->getCellColor(3, 2), int32_t(kRiseColour));
    p.deliver(detailPacket(1150, futuresQuote(), detailInit()));
    ASSERT_EQ(p.panel.model->getRowCount(), 11);
    // The init record's reference is 10000, yet the rise is 0.20%, so a futures panel takes its
    // reference of 3450000 from the quote block.
    EXPECT_EQ(p.panel.row(1), "涨跌 | 7 | 涨幅 | 0.20%");
    EXPECT_EQ(p.panel.row(5), "昨结 | 3450 | 均价 | 3453");
    EXPECT_EQ(p.panel.row(6), "总手 | 1200 | 委比 | 50.00%");
    EXPECT_EQ(p.panel.row(10), "外盘 | 300 | 内盘 | 200");
    EXPECT_EQ(p.book.model->getRowCount(), 0);
    p.panel.model->setData({{u"a", u"b", u"c", u"d"}}, false);
    p.deliver(detailPacket(1151, futuresQuote()));
    EXPECT_EQ(p.panel.model->getRowCount(), 1);
    // An init block longer than the packet stores nothing.
    Panel fresh;
    fresh.use<QuoteDetailHandler>();
    std::vector<uint8_t> longInit = detailPacket(1150, stockQuote(), detailInit());
    // Bytes 2 and 3 are the little-endian init length, now 0x70FF = 28927. That is positive as a
    // 16-bit number, so it takes a comparison with the packet's size to catch it.
    longInit[2] = 0xFF;
    longInit[3] = 0x70;
    fresh.deliver(longInit);
    EXPECT_EQ(fresh.panel.model->getRowCount(), 0);
    fresh.deliver(detailPacket(1151, stockQuote()));
    // The update carries no name, so an empty one here shows that nothing of the refused init
    // record was kept.
    EXPECT_EQ(fresh.panel.row(0), "名称 |  | 代码 | 600000");
}

}  // namespace
