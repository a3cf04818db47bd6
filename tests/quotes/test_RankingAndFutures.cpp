// The ranking list (channel 12) and the futures list (channel 20): pages, sort columns,
// paging scripts and pushed records.
#include <gtest/gtest.h>

#include "QuoteFixture.h"
#include "QuotePackets.h"
#include "quotes/FuturesListHandler.h"
#include "quotes/QuoteValues.h"
#include "quotes/RankingListHandler.h"

namespace {

using quotetest::Bytes;
using quotetest::HandlerTable;

// The value is what the list is sorted by, in hundredths: 112 shows as 1.12% or 1.12 depending on
// the sort. The strings are borrowed pointers and must outlive the packet's making.
struct Ranked {
    const char *name, *code;
    int32_t price;
    float amount;
    int32_t volume, value;
};

// A record is 44 bytes: 17 of name, 5 of zeros, 6 of code and four 4-byte numbers. The header
// gives the last page before the sort and the current page after it, in another order than this
// function's parameters.
std::vector<uint8_t> rankingPacket(int sort, int page, int last, const std::vector<Ranked>& rows) {
    Bytes b;
    b.i16(0).i16(0x1101).i16(last).i16(sort).i16(page).i32(int(rows.size()));
    for (const Ranked& r : rows)
        b.gbk(r.name, 17)
            .zeros(5)
            .text(r.code, 6)
            .i32(r.price)
            .f32(r.amount)
            .i32(r.volume)
            .i32(r.value);
    return b.data;
}

// The third name fills its field exactly, 3 letters and 7 characters of 2 GBK bytes making 17. The
// second stock has no price, so its value of -250 must not show.
const std::vector<Ranked> kRanked = {
    {"浦发银行", "600000", 7230, 3.5e8f, 2500000, 112},
    {"万科A", "000002", 0, 0, 0, -250},
    {"XST中国石油天然气", "601857", 8000, 5e6f, 99999, -57},
};

// The URL starts with marketType=1, while the packets carry 0x1101; the links therefore show 4353
// once a page has been taken, which tells the packet's market from the old one.
struct Ranking : ::testing::Test {
    Ranking() : t(rankingHead(10057)) {
        t.use<RankingListHandler>();
        t.table.sortType = 10057;
        t.table.dataUrl = u"/quote/top?marketType=1&sortType=10057&begin=1";
    }
    HandlerTable t;
};

TEST_F(Ranking, RowsByTheSortOfThePacket) {
    t.deliver(rankingPacket(10057, 1, 5, kRanked));
    EXPECT_EQ(t.head(), "名称,涨幅,现价,总金额,总手,代码");
    ASSERT_EQ(t.model->getRowCount(), 3);
    EXPECT_EQ(t.row(0), "浦发银行 | 1.12% | 7.23 | 3.50亿 | 250.00万 | 600000");
    EXPECT_EQ(t.row(1), "万科A | -- | -- | -- | -- | 000002");
    // A name of 17 bytes has no terminator.
    EXPECT_EQ(t.row(2), "XST中国石油天然气 | -0.57% | 8.00 | 500.00万 | 99999 | 601857");
    EXPECT_EQ(t.model->getCellColor(1, 0), int32_t(kRiseColour));
    // The record holds no previous close, so the colour of the price follows the sign of the
    // value: -57 makes 8.00 a fall. Without a price the cell is level, even with -250.
    EXPECT_EQ(t.model->getCellColor(2, 2), int32_t(kFallColour));
    EXPECT_EQ(t.model->getCellColor(1, 1), int32_t(kLevelColour));
    EXPECT_EQ(t.model->getCellColor(3, 0), int32_t(kAmountColour));

    struct Case {
        int sort;
        const char *head, *first;
    } cases[] = {
        {-10057, "名称,跌幅,现价,总金额,总手,代码",
         "浦发银行 | 1.12% | 7.23 | 3.50亿 | 250.00万 | 600000"},
        {10060, "名称,量比,现价,总金额,总手,代码",
         "浦发银行 | 1.12 | 7.23 | 3.50亿 | 250.00万 | 600000"},
        {10067, "名称,总金额,现价,总手,涨幅,代码",
         "浦发银行 | 3.50亿 | 7.23 | 250.00万 | 1.12% | 600000"},
        {10057, "名称,涨幅,现价,总金额,总手,代码",
         "浦发银行 | 1.12% | 7.23 | 3.50亿 | 250.00万 | 600000"},
    };
    // The same records arrive under each sort, so only the header and the order and format of the
    // cells may differ. The last case returns to 10057 after 10067 had moved 总金额 forward, which
    // shows that the columns move back.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sort);
        t.deliver(rankingPacket(c.sort, 1, 5, kRanked));
        EXPECT_EQ(t.head(), c.head);
        EXPECT_EQ(t.row(0), c.first);
    }
    // Volume ratio and amplitude dash a zero value; the others a missing price.
    std::vector<Ranked> zero = {{"浦发银行", "600000", 7230, 0, 0, 0}};
    t.deliver(rankingPacket(10060, 1, 1, zero));
    EXPECT_EQ(t.row(0), "浦发银行 | -- | 7.23 | -- | -- | 600000");
    t.deliver(rankingPacket(10057, 1, 1, zero));
    EXPECT_EQ(t.row(0), "浦发银行 | 0.00% | 7.23 | -- | -- | 600000");
}

// A page longer than the table's bound shows its first rows up to the bound.
TEST_F(Ranking, APageOverTheBoundShowsItsFirstRows) {
    // All codes are made before any row points at them: a growing vector may move its strings and
    // leave earlier c_str() pointers dangling.
    std::vector<std::string> codes;
    for (int i = 0; i < int(TableDataHandler::kMaxRows) + 5; ++i)
        codes.push_back(plat::toUtf8(plat::format(u"%06d", i)));
    std::vector<Ranked> rows;
    for (const std::string& code : codes) rows.push_back({"甲", code.c_str(), 1000, 0, 0, 0});
    t.deliver(rankingPacket(10057, 1, 1, rows));
    ASSERT_EQ(t.model->getRowCount(), int(TableDataHandler::kMaxRows));
    EXPECT_EQ(plat::toUtf8(t.model->getValueAt(5, 0)), "000000");
    EXPECT_EQ(plat::toUtf8(t.model->getValueAt(5, 999)), "000999");
}

// Pages count from 1, so page 1 has no way up and page 5 of 5 none down. A taken page also
// rewrites the table's own URL, on which the next links are built.
TEST_F(Ranking, PagingAndMalformedPackets) {
    struct Case {
        int page, last;
        const char *up, *down;
    } cases[] = {
        {1, 5, "", "forward(/quote/top?marketType=4353&sortType=10057&begin=2)"},
        {2, 5, "forward(/quote/top?marketType=4353&sortType=10057&begin=1)",
         "forward(/quote/top?marketType=4353&sortType=10057&begin=3)"},
        {5, 5, "forward(/quote/top?marketType=4353&sortType=10057&begin=4)", ""},
    };
    for (const Case& c : cases) {
        t.deliver(rankingPacket(10057, c.page, c.last, kRanked));
        EXPECT_EQ(t.up(), c.up);
        EXPECT_EQ(t.down(), c.down);
        EXPECT_EQ(plat::toUtf8(t.table.dataUrl),
                  "/quote/top?marketType=4353&sortType=10057&begin=" + std::to_string(c.page));
    }
    // Records have a set size, so one spare byte refuses the packet. It claims page 1 of 1 and
    // would have cleared the link up; the link left from page 5 shows that it changed nothing.
    std::vector<uint8_t> longer = rankingPacket(10057, 1, 1, kRanked);
    longer.push_back(0);
    t.deliver(longer);
    EXPECT_EQ(t.model->getRowCount(), 3);
    EXPECT_EQ(t.up(), cases[2].up);
    t.deliver(rankingPacket(10057, 1, 1, {}));  // n = 0: an empty page
    EXPECT_EQ(t.model->getRowCount(), 0);
}

struct Contract {
    const char *code, *name;
    int32_t reference, price, total, interest, bid, bidVolume, ask, askVolume, high, low;
};

const std::vector<Contract> kContracts = {
    {"IF2403", "沪深300指数2403", 3600000, 3621000, 12000, 50000, 3620000, 300, 3622000, 100,
     3650000, 3590000},
    {"IC2403", "", 5400000, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

// The fields take 2 + 6 + 9 * 4 = 44 bytes, and larger sizes are padded with zeros. For a smaller
// size the record stays at 44 bytes; without the max, a negative difference would become a huge
// unsigned count.
std::vector<uint8_t> contractRecord(const Contract& c, int size) {
    Bytes b;
    b.zeros(2).text(c.code, 6).i32(c.price).i32(c.total).i32(c.interest).i32(c.bid);
    b.i32(c.bidVolume).i32(c.ask).i32(c.askVolume).i32(c.high).i32(c.low);
    b.zeros(std::size_t(std::max(size - 44, 0)));
    return b.data;
}

std::vector<uint8_t> futuresPage(const std::vector<Contract>& cs, int sort = 10057, int page = 1,
                                 int pages = 3, int size = 48) {
    // Names and references come as one block ahead of all records, matched to them by position.
    // Zeros fill the last four header bytes.
    Bytes b;
    b.i16(1140).i16(0x4205).i16(sort).i16(page).i16(pages).i32(int(cs.size())).i32(size).zeros(4);
    for (const Contract& c : cs) b.gbk(c.name, 16).i32(c.reference);
    for (const Contract& c : cs) b.append(contractRecord(c, size));
    return b.data;
}

// A push has no names, references, sort or page, so it can only change rows that an earlier page
// has listed.
std::vector<uint8_t> futuresPush(const std::vector<Contract>& cs, int size = 44) {
    Bytes b;
    b.i16(1141).i32(int(cs.size())).i32(size).zeros(4);
    for (const Contract& c : cs) b.append(contractRecord(c, size));
    return b.data;
}

const TableRow kFuturesHead = {u"名称", u"最新", u"涨幅", u"涨跌", u"总手", u"总仓", u"买价",
                               u"卖价", u"买量", u"卖量", u"委比", u"振幅", u"代码"};

struct Futures : ::testing::Test {
    Futures() : t(kFuturesHead) {
        t.use<FuturesListHandler>();
        t.table.dataUrl = u"/quote/futures?cp=1";
    }
    HandlerTable t;
};

TEST_F(Futures, APageInTheLayoutOfItsSort) {
    t.deliver(futuresPage(kContracts));
    ASSERT_EQ(t.model->getRowCount(), 2);
    // 涨幅 is 21000 / 3600000 = 0.58%. 委比 and 振幅 are plain ratios here: (300 - 100) / (300 + 100) =
    // 0.50 and (3650000 - 3590000) / 3600000 = 0.017, shown as 0.02.
    EXPECT_EQ(t.row(0),
              "沪深300指数2403 | 3621.00 | 0.58% | 21.00 | 12000 | 50000 | 3620.00 | 3622.00 | 300 "
              "| 100 | 0.50 | 0.02 | IF2403");
    // A contract without a name shows its code instead. Zero volumes of bid and ask get the
    // full-width dash, the other cells the double one.
    EXPECT_EQ(t.row(1), "IC2403 | -- | -- | -- | -- | -- | -- | -- | － | － | -- | -- | IC2403");
    EXPECT_EQ(t.model->getCellColor(10, 0), int32_t(kRiseColour));
    EXPECT_EQ(t.model->getCellColor(6, 1), int32_t(kLevelColour));
    EXPECT_EQ(t.up(), "");
    EXPECT_EQ(t.down(), "forward(/quote/futures?cp=2)");

    // The sorted column moves to third place and the others keep their order behind it; 10071
    // brings 委比 forward and 10070 brings 振幅.
    t.deliver(futuresPage(kContracts, 10071, 2));
    EXPECT_EQ(t.head(), "名称,最新,委比,涨幅,涨跌,总手,总仓,买价,卖价,买量,卖量,振幅,代码");
    EXPECT_EQ(t.row(0),
              "沪深300指数2403 | 3621.00 | 0.50 | 0.58% | 21.00 | 12000 | 50000 | 3620.00 | "
              "3622.00 | 300 | 100 | 0.02 | IF2403");
    EXPECT_EQ(t.up(), "forward(/quote/futures?cp=1)");
    EXPECT_EQ(t.down(), "forward(/quote/futures?cp=3)");
    t.deliver(futuresPage(kContracts, 10070, 3));
    EXPECT_EQ(t.head(), "名称,最新,振幅,涨幅,涨跌,总手,总仓,买价,卖价,买量,卖量,委比,代码");
    EXPECT_EQ(t.down(), "");
    t.deliver(futuresPage(kContracts, 10057));
    EXPECT_EQ(t.head(), "名称,最新,涨幅,涨跌,总手,总仓,买价,卖价,买量,卖量,委比,振幅,代码");
}

TEST_F(Futures, PushedRecordsFlagWhatChanged) {
    t.deliver(futuresPage(kContracts));
    Contract moved = kContracts[0];
    // Only the ask price differs, and no other cell is computed from it, so one cell alone gets
    // the mark.
    moved.ask = 3623000;
    t.deliver(futuresPush({moved}));
    EXPECT_EQ(t.row(0),
              "沪深300指数2403 | 3621.00 | 0.58% | 21.00 | 12000 | 50000 | 3620.00 | 3623.00! | "
              "300 | 100 | 0.50 | 0.02 | IF2403");
    // A contract of another page drops the whole push; a record size of 43 too.
    Contract other = kContracts[0];
    other.code = "IH2403";
    // The known contract comes first with a new price, so the old 3621.00 shows that the codes are
    // checked before any row is changed.
    moved.price = 1;
    t.deliver(futuresPush({moved, other}));
    EXPECT_EQ(plat::toUtf8(t.model->getValueAt(1, 0)), "3621.00");
    std::vector<uint8_t> small = futuresPush({moved}, 44);
    // Byte 6 is the low byte of the record size, after a 2-byte type and a 4-byte count; 44
    // becomes 43 while the data stays the same.
    small[6] = 43;
    t.deliver(small);
    EXPECT_EQ(plat::toUtf8(t.model->getValueAt(1, 0)), "3621.00");
    t.deliver(futuresPage(kContracts, 10057, 1, 3, 43));
    EXPECT_EQ(t.model->getRowCount(), 2);
}

}  // namespace
