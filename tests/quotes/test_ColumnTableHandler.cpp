// The configurable quote table (data channel 50): configuration pages and updates.
#include <gtest/gtest.h>

#include "QuoteFixture.h"
#include "QuotePackets.h"
#include "quotes/ColumnTableHandler.h"
#include "quotes/LargeCapIndex.h"
#include "quotes/QuoteValues.h"
#include "ui/DefaultStyles.h"

namespace {

using quotetest::Bytes;
using quotetest::deliverTo;
using quotetest::InitRecord;
using quotetest::QuoteBody;
using quotetest::rowText;

struct Config {
    int page = 1, last = 3;
    std::vector<int> columns = {1, 2, 3, 5};
    std::vector<int> keys = {1, 2, 3};
    std::vector<std::vector<uint8_t>> extras;  // 24-byte descriptions
    std::vector<InitRecord> inits;
    std::vector<QuoteBody> records;
    int initSize = 56;
    int recordSizeAdjust = 0;  // added to the size the records have
};

constexpr int kRecordSize = 32 + 112;

std::vector<uint8_t> configPacket(const Config& c) {
    Bytes b;
    b.i16(2000);
    int extraSize = 24;
    b.i16(c.page).i16(c.last).i16(int(c.columns.size())).i16(extraSize).i16(c.initSize);
    b.i16(int(c.extras.size())).i16(10).zeros(8);
    b.i32(int(c.inits.size())).i32(kRecordSize + c.recordSizeAdjust).i16(int(c.keys.size()));
    for (int k : c.keys) b.i16(k);
    for (const auto& e : c.extras) b.append(e);
    for (int id : c.columns) b.i16(id);
    for (const InitRecord& i : c.inits) {
        std::vector<uint8_t> r = i.bytes();
        r.resize(std::size_t(c.initSize));
        b.append(r);
    }
    for (const QuoteBody& q : c.records) b.append(q.bytes());
    return b.data;
}

std::vector<uint8_t> updatePacket(const std::vector<QuoteBody>& records) {
    Bytes b;
    b.i16(2001).i16(0).i16(10).zeros(8).i32(int(records.size())).i32(kRecordSize);
    for (const QuoteBody& q : records) b.append(q.bytes());
    return b.data;
}

InitRecord init(const char* code, const char* name, int32_t reference) {
    InitRecord r;
    r.code = code;
    r.name = name;
    r.reference = reference;
    return r;
}

QuoteBody stock(const char* code, int32_t price) {
    return QuoteBody(0x1101, code).at(12, price);
}

class ColumnTable_ : public ::testing::Test {
  protected:
    ColumnTable_()
        : table(u"", std::make_unique<TableModel>(), 2, createQuoteTableStyle().get(),
                INTERACTIVE) {
        model = table.getModel();
        model->setDataHandler(std::make_shared<ColumnTableHandler>(model, &table));
        table.dataUrl = u"/quote/cfg?begin=1";
    }
    void deliver(const std::vector<uint8_t>& packet) { deliverTo(*model, packet); }
    std::string row(int r) const { return rowText(*model, r); }
    std::string head() const {
        std::string out;
        for (int c = 0; c < model->getColumnCount(); ++c)
            out += (c ? "," : "") + plat::toUtf8(model->getColumnName(c)) + ":" +
                   plat::toUtf8(model->getColumnKey(c)) + ":" +
                   std::to_string(model->getColumnFlag(c));
        return out;
    }
    Config sample() const {
        Config c;
        c.inits = {init("600000", "浦发银行", 7150), init("600036", "招商银行", 32000),
                   init("000002", "万科A", 0)};
        c.records = {stock("600000", 7230), stock("600036", 31500), stock("000002", 9870)};
        return c;
    }

    LargeCapIndex table;
    TableModel* model;
};

TEST_F(ColumnTable_, AConfigurationSetsTheColumnsAndAPageOfRows) {
    deliver(configPacket(sample()));
    EXPECT_EQ(head(), "名称:name:4,代码:code:8,现价:price:8,涨幅::8");
    // 万科A has no reference price: no row.
    ASSERT_EQ(model->getRowCount(), 2);
    EXPECT_EQ(row(0), "浦发银行 | 600000 | 7.23 | 1.12%");
    EXPECT_EQ(row(1), "招商银行 | 600036 | 31.50 | -1.56%");
    EXPECT_EQ(model->getCellColor(2, 0), int32_t(kRiseColour));
    EXPECT_EQ(model->getCellColor(3, 1), int32_t(kFallColour));
    EXPECT_EQ(plat::toUtf8(table.upPageScript), "");
    EXPECT_EQ(plat::toUtf8(table.downPageScript), "forward(/quote/cfg?begin=2)");
    EXPECT_EQ(plat::toUtf8(table.dataUrl), "/quote/cfg?begin=1");
}

TEST_F(ColumnTable_, PagingFollowsThePageNumbers) {
    struct Case {
        int page, last;
        const char *up, *down;
    } cases[] = {{1, 3, "", "forward(/quote/cfg?begin=2)"},
                 {2, 3, "forward(/quote/cfg?begin=1)", "forward(/quote/cfg?begin=3)"},
                 {3, 3, "forward(/quote/cfg?begin=2)", ""}};
    for (const Case& c : cases) {
        Config config = sample();
        config.page = c.page;
        config.last = c.last;
        deliver(configPacket(config));
        EXPECT_EQ(plat::toUtf8(table.upPageScript), c.up);
        EXPECT_EQ(plat::toUtf8(table.downPageScript), c.down);
        EXPECT_EQ(plat::toUtf8(table.dataUrl), "/quote/cfg?begin=" + std::to_string(c.page));
    }
}

TEST_F(ColumnTable_, AnUpdateReplacesItsRowsAndFlagsTheChangedCells) {
    deliver(configPacket(sample()));
    deliver(updatePacket({stock("600036", 32100), stock("601398", 5000)}));
    ASSERT_EQ(model->getRowCount(), 2);  // 601398 has no init record
    EXPECT_EQ(row(0), "浦发银行 | 600000 | 7.23 | 1.12%");
    EXPECT_EQ(row(1), "招商银行 | 600036 | 32.10! | 0.31%!");
    // A code the page does not show is appended, unflagged.
    Config more = sample();
    more.inits.push_back(init("601398", "工商银行", 5100));
    more.records.pop_back();
    deliver(configPacket(more));
    deliver(updatePacket({stock("601398", 5000)}));
    ASSERT_EQ(model->getRowCount(), 3);
    EXPECT_EQ(row(2), "工商银行 | 601398 | 5.00 | -1.96%");
}

// The code of n, six digits.
std::string codeOf(int n) {
    return plat::toUtf8(plat::format(u"%06d", n));
}

// A page of the codes first .. first + count - 1, each with its init record (reference
// 1.000, name "S") and its record at 1.100.
std::vector<uint8_t> codesPage(int first, int count) {
    Config c;
    for (int n = first; n < first + count; ++n) {
        c.inits.push_back(init(codeOf(n).c_str(), "S", 1000));
        c.records.push_back(stock(codeOf(n).c_str(), 1100));
    }
    return configPacket(c);
}

std::vector<uint8_t> codesUpdate(int first, int count, int32_t price = 1100) {
    std::vector<QuoteBody> records;
    for (int n = first; n < first + count; ++n) records.push_back(stock(codeOf(n).c_str(), price));
    return updatePacket(records);
}

// Updates that keep bringing codes the page does not show (their init records known from
// earlier pages) add rows only up to the table's bound; the rows there go on updating.
TEST_F(ColumnTable_, UpdatesThatKeepAddingCodesStopAtTheBound) {
    for (int p = 0; p < 15; ++p) deliver(codesPage(100 * p, 100));
    ASSERT_EQ(model->getRowCount(), 100);
    EXPECT_EQ(row(0), "S | 001400 | 1.10 | 10.00%");
    for (int k = 0; k < 14; ++k) deliver(codesUpdate(100 * k, 100));
    ASSERT_EQ(model->getRowCount(), int(TableDataHandler::kMaxRows));
    EXPECT_EQ(row(999), "S | 000899 | 1.10 | 10.00%");
    deliver(codesUpdate(1400, 1, 1200));
    ASSERT_EQ(model->getRowCount(), int(TableDataHandler::kMaxRows));
    EXPECT_EQ(row(0), "S | 001400 | 1.20! | 20.00%!");
}

// The init records gather over pages up to their bound; a page that would pass it makes
// the table forget those of earlier pages, so its own codes are always known.
TEST_F(ColumnTable_, InitRecordsOfManyPagesAreBounded) {
    const ColumnTable& columns =
        static_cast<const ColumnTableHandler&>(*model->getDataHandler()).columns();
    for (int p = 0; p < 5; ++p) deliver(codesPage(800 * p, 800));
    EXPECT_EQ(columns.initInfoCount(), 4000u);
    deliver(codesUpdate(1, 1));  // a code of the first page
    EXPECT_EQ(model->getRowCount(), 801);
    deliver(codesPage(4000, 800));  // 4800 would pass the bound
    EXPECT_EQ(columns.initInfoCount(), 800u);
    EXPECT_LE(columns.initInfoCount(), ColumnTable::kMaxInitRecords);
    deliver(codesUpdate(1, 1));
    ASSERT_EQ(model->getRowCount(), 800);  // the first page's code is no longer known
    EXPECT_EQ(row(799), "S | 004799 | 1.10 | 10.00%");
}

TEST_F(ColumnTable_, MalformedPacketsLeaveTheRows) {
    deliver(configPacket(sample()));
    Config noRecords = sample();
    noRecords.inits.clear();
    noRecords.records.clear();
    Config noColumns = sample();
    noColumns.columns.clear();
    std::vector<uint8_t> cut = configPacket(sample());
    cut.pop_back();
    std::vector<uint8_t> negative = configPacket(sample());
    negative[2 + 22 + 3] = 0x80;  // record count below zero
    std::vector<uint8_t> shortUpdate = updatePacket({stock("600000", 1)});
    shortUpdate.resize(21);
    Config tooShort = sample();
    tooShort.recordSizeAdjust = -113;  // a record smaller than its head
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"no records", configPacket(noRecords)},
        {"no columns", configPacket(noColumns)},
        {"records one byte short", cut},
        {"negative count", negative},
        {"short update head", shortUpdate},
        {"records shorter than a head", configPacket(tooShort)},
        {"another type", {0xD2, 0x07, 0, 0}},
        {"one byte", {0xD0}},
    };
    for (const auto& [name, packet] : cases) {
        SCOPED_TRACE(name);
        deliver(packet);
        ASSERT_EQ(model->getRowCount(), 2);
        EXPECT_EQ(row(0), "浦发银行 | 600000 | 7.23 | 1.12%");
    }
}

TEST_F(ColumnTable_, PacketColumnsAndAShortRecordBody) {
    Config c = sample();
    Bytes extra;
    extra.i16(101).u8(8).text("%.1f", 9).text("市值", 12);
    c.extras = {extra.data};
    c.columns = {1, 101, 7};
    // Each record ends with its one 10-byte value; the body before it is cut to 102.
    c.recordSizeAdjust = 0;
    std::vector<uint8_t> packet = configPacket(c);
    // The header's record size holds the values: patch the extra value into the body's end.
    for (std::size_t r = 0; r < 3; ++r) {
        std::size_t end = packet.size() - (2 - r) * std::size_t(kRecordSize);
        Bytes v;
        v.i16(101).i32(0x123456).f32(2.25f);
        std::copy(v.data.begin(), v.data.end(), packet.begin() + std::ptrdiff_t(end - 10));
    }
    deliver(packet);
    EXPECT_EQ(head(), "名称:name:4,市值::8,总手::8");
    ASSERT_EQ(model->getRowCount(), 2);
    EXPECT_EQ(row(0), "浦发银行 | 2.2 | --");
    EXPECT_EQ(model->getCellColor(1, 0), 0x123456);
}

}  // namespace
