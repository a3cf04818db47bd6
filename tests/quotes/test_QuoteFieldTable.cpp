// The quote field dictionary and its formatters, for every class of security.
#include <gtest/gtest.h>

#include "QuotePackets.h"
#include "quotes/QuoteFieldTable.h"
#include "quotes/QuoteValues.h"

namespace {

using quotetest::Bytes;
using quotetest::InitRecord;
using quotetest::QuoteBody;

// Security type codes of each class, and their price decimals.
constexpr int kIndex = 0x1100;         // class 0, 2 decimals
// Prices travel as integers in thousandths, and the decimals only decide how they are printed:
// 10500 shows as 10.50 with two decimals, 2345 as 2.345 with three, and 68500000 as 68500 with
// none.
constexpr int kStock = 0x1101;         // class 0x1000, 2 decimals
constexpr int kFund = 0x1102;          // class 0x1000, 3 decimals
constexpr int kWarrant = 0x110A;       // class 0x1000, 3 decimals, prices per 100 shares
constexpr int kBond = 0x1104;          // class 0x2000, 3 decimals
constexpr int kFutures = 0x4205;       // class 0x4000, 2 decimals
constexpr int kWholeFutures = 0x4201;  // class 0x4000, no decimals
constexpr int kOther = 0x2101;         // class 0x8000, 2 decimals

// Builds a table with an empty header, the given packet columns and one init record, which goes
// through its 56-byte wire form as a received one would. Rows find their reference price through
// this record, by security code.
ColumnTable tableWith(const InitRecord& init, std::vector<ExtraColumnInfo> extras = {}) {
    ColumnTable t;
    t.assign(ColumnTableHeader{}, std::move(extras), {}, {});
    WireRecord<56> raw;
    std::vector<uint8_t> b = init.bytes();
    raw.assign(b.data(), b.size());
    t.addInitInfo(QuoteInitInfo(raw));
    return t;
}

// Splits the bytes of a quote into the 32-byte head and a body whose length depends on the
// security class, the top four bits of the 16-bit market type. There must be at least 32 bytes,
// because the subtraction below is unsigned.
QuoteRecord recordOf(const QuoteBody& q) {
    std::vector<uint8_t> b = q.bytes();
    QuoteRecord r;
    r.head.assign(b.data(), 32);
    // The body is cut to the length of its class, and the minimum keeps the copy inside the buffer
    // when the class length is greater than the bytes that follow the head.
    std::size_t n =
        std::min(QuoteRecord::bodyLength(marketTypeOf(q.typeCode) & 0xF000), b.size() - 32);
    r.body.assign(b.data() + 32, n);
    return r;
}

// What a formatted field looks like on screen, with the text in UTF-8 so that it compares with the
// literals of the cases.
struct Cell {
    std::string text;
    int32_t colour;
};

// Formats one field of one record. The row is given pointers to the table and to the local record,
// so both have to live until the formatter returns. The colour starts without a value, so the
// formatter must set it for every id passed here, also when the text is "--".
Cell cellOf(const ColumnTable& t, const QuoteBody& q, int id,
            std::vector<ExtraColumnValue> values = {}) {
    QuoteRecord r = recordOf(q);
    QuoteRow row(&t, &r, std::move(values));
    plat::WString text;
    int32_t colour;
    formatQuoteField(row, id, text, colour);
    return {plat::toUtf8(text), colour};
}

// The casts give the colours the type of the cell's colour. Red and green mean above and below the
// value compared with, white is a price without a direction, and kNone is the colour of texts that
// have no direction at all. Yellow appears where the order ratio is exactly zero.
constexpr int32_t kRed = int32_t(kRiseColour), kGreen = int32_t(kFallColour),
                  kWhite = int32_t(kLevelColour), kNone = kHighlightTextColour,
                  kYellow = int32_t(kFloatZeroColour);

TEST(QuoteFieldTable, FieldsHaveTheirTitlesKeysAndAlignments) {
    ASSERT_EQ(quoteFieldTable().size(), 44u);
    ColumnTable none;
    struct Case {
        int id;
        const char *label, *key;
        int flag;
    } cases[] = {{1, "名称", "name", 4},
                 {2, "代码", "code", 8},
                 {7, "总手", "totalhand", 8},
                 {18, "委比", "weibi", 8},
                 {44, "全价", "qj", 8}};
    for (const Case& c : cases) {
        plat::WString label, key;
        // The flag starts at 4, so an expected 8 shows that the lookup has written it.
        int flag = 4;
        lookupQuoteField(c.id, none, label, key, flag);
        EXPECT_EQ(plat::toUtf8(label), c.label);
        EXPECT_EQ(plat::toUtf8(key), c.key);
        EXPECT_EQ(flag, c.flag);
    }
    // A column of the packet: its title, "reserved<id>" and its flag byte; an unknown id
    // leaves the presets.
    Bytes extra;
    // The wire order of a packet column is its id, its flag byte, its printf format and its title.
    // The lookup has to return the flag byte 1 in place of the preset 4.
    extra.i16(101).u8(1).text("%.2f", 9).text("换手", 12);
    ExtraColumnInfo info;
    info.assign(extra.data.data(), extra.data.size());
    ColumnTable withExtra;
    withExtra.assign(ColumnTableHeader{}, {info}, {}, {});
    plat::WString label, key;
    int flag = 4;
    lookupQuoteField(101, withExtra, label, key, flag);
    EXPECT_EQ(plat::toUtf8(label) + " " + plat::toUtf8(key) + " " + std::to_string(flag),
              "换手 reserved101 1");
    // The outputs are cleared first, since the results for column 101 would otherwise still be
    // there and look like an answer for 102.
    label = key = u"";
    flag = 4;
    lookupQuoteField(102, withExtra, label, key, flag);
    EXPECT_TRUE(label.empty() && key.empty());
    EXPECT_EQ(flag, 4);
}

// One cell of one record: the class's fields, units and colours.
struct FormatCase {
    // Names the case in the failure message, as the loop below checks all cases in one test.
    const char* what;
    QuoteBody record;
    int field;
    std::string text;
    int32_t colour;
};

// Cases set fields by byte offset, and the class decides what an offset means. Offset 24 is the
// bid price of a stock, but for an index it packs the rising count in the low 16 bits and the
// falling count in the high ones; flat is then 800 - 500 - 200 = 100. Offset 40 is a future's
// previous settlement, so a price of 10300 is green against 10400 although it lies above the init
// reference of 10000. A future's day increase is 251000 - 1000 = 250000, shown as 25.00万.
TEST(QuoteFieldTable, FormattersByClassAndUnit) {
    // A stock's price of 10500 is 500 above the reference, which gives the change 0.50 and 500 /
    // 10000 = 5.00%. Amplitude is the range of the day over the same reference: (10800 - 9900) /
    // 10000 = 9.00%.
    InitRecord init;  // reference 10.000
    init.averageVolume = 24000;
    // Turnover divides the volume by this figure times 10000: 50000 / 10000000 is 0.50%. The
    // circulating value multiplies the same product by the price as it is on the wire: 50 *
    // 10000000 is 5e8, shown as 5.00亿, and 10500 gives 1.05e11, shown as 1.05千亿.
    init.circulating = 1000.0f;
    // The total value works like the circulating one: 10000 * 2000 * 10000 is 2e11, shown as
    // 2.00千亿.
    init.total = 2000.0f;
    // A price of 10.00 over earnings of 0.5 gives the ratio 20.00.
    init.earnings = 0.5f;
    // A negative divisor gives "--" instead of a negative ratio.
    init.netAssets = -1.0f;
    // The limits are floats in thousandths. The odd 0.9 of a thousandth must not show in the text,
    // which is 11.00.
    init.upper = 11000.9f;
    init.lower = 9000.0f;
    const ColumnTable table = tableWith(init);
    // A volume is divided by the lot size at offset 104, so 250000 in lots of 100 shows 2500; with
    // no lot size it stays 250000 and shows as 25.00万. The 亿 unit is already used for 50000000,
    // which shows as 0.50亿. The order ratio is (bids - asks) / (bids + asks) over the summed
    // volumes: bids of 200 and 100 against an ask of 100 give 200 / 400 = 50.00%. The average
    // price is amount over volume, 10250 / 1000 = 10.25.
    const FormatCase cases[] = {
        // stock: prices, changes and the reference
        {"price up", QuoteBody(kStock, "600000").at(12, 10500), 3, "10.50", kRed},
        {"change up", QuoteBody(kStock, "600000").at(12, 10500), 4, "0.50", kRed},
        {"percent up", QuoteBody(kStock, "600000").at(12, 10500), 5, "5.00%", kRed},
        {"price down", QuoteBody(kStock, "600000").at(12, 9500), 4, "-0.50", kGreen},
        {"no trade", QuoteBody(kStock, "600000"), 3, "--", kWhite},
        {"no trade change", QuoteBody(kStock, "600000"), 4, "--", kWhite},
        {"no trade percent", QuoteBody(kStock, "600000"), 5, "--", kWhite},
        {"previous close", QuoteBody(kStock, "600000"), 9, "10.00", kWhite},
        {"name", QuoteBody(kStock, "600000"), 1, "浦发银行", kNone},
        {"code", QuoteBody(kStock, "600000"), 2, "600000", kNone},
        {"open", QuoteBody(kStock, "600000").at(0, 10200), 10, "10.20", kRed},
        {"high", QuoteBody(kStock, "600000").at(4, 10800), 11, "10.80", kRed},
        {"low", QuoteBody(kStock, "600000").at(8, 9900), 12, "9.90", kGreen},
        {"no open", QuoteBody(kStock, "600000"), 10, "--", kWhite},
        {"amplitude", QuoteBody(kStock, "600000").at(4, 10800).at(8, 9900), 6, "9.00%", kNone},
        {"bid", QuoteBody(kStock, "600000").at(24, 9990), 13, "9.99", kGreen},
        {"ask", QuoteBody(kStock, "600000").at(64, 10010), 14, "10.01", kRed},
        {"limits cut", QuoteBody(kStock, "600000"), 34, "11.00", kRed},
        {"lower limit", QuoteBody(kStock, "600000"), 35, "9.00", kGreen},
        // stock volumes in hands, and in 万, 亿 and 千亿
        {"hands", QuoteBody(kStock, "600000").at(16, 250000).at(104, 100), 7, "2500", kNone},
        {"no lot size", QuoteBody(kStock, "600000").at(16, 250000), 7, "25.00万", kNone},
        {"亿", QuoteBody(kStock, "600000").at(16, 50000000), 7, "0.50亿", kNone},
        {"current hands", QuoteBody(kStock, "600000").heads(0, 1200, 0, 0).at(104, 100), 8, "12",
         kNone},
        {"amount 千亿", QuoteBody(kStock, "600000").real(20, 2e11f), 15, "2.00千亿", kNone},
        {"bid volume whole", QuoteBody(kStock, "600000").at(28, 700), 25, "700", kNone},
        {"ask volume whole", QuoteBody(kStock, "600000").at(68, 900), 26, "900", kNone},
        {"ask volume hands", QuoteBody(kStock, "600000").at(68, 900).at(104, 100), 26, "9", kNone},
        // 外盘 is the head's first side volume, 内盘 the second, as on the quote panels
        {"outside in hands", QuoteBody(kStock, "600000").heads(0, 0, 250000, 0).at(104, 100), 21,
         "2500", kRed},
        {"inside in hands", QuoteBody(kStock, "600000").heads(0, 0, 0, 180000).at(104, 100), 22,
         "1800", kGreen},
        // the order book
        {"order ratio", QuoteBody(kStock, "600000").at(28, 200).at(36, 100).at(68, 100), 18,
         "50.00%", kRed},
        {"order ratio even", QuoteBody(kStock, "600000").at(28, 100).at(68, 100), 18, "--",
         kYellow},
        {"order difference", QuoteBody(kStock, "600000").at(28, 300).at(68, 500), 19, "-200",
         kGreen},
        // per share and ratios
        {"price/earnings", QuoteBody(kStock, "600000").at(12, 10000), 23, "20.00", kNone},
        {"negative net assets", QuoteBody(kStock, "600000").at(12, 10000), 24, "--", kNone},
        {"turnover", QuoteBody(kStock, "600000").at(16, 50000), 17, "0.50%", kNone},
        {"volume ratio", QuoteBody(kStock, "600000").heads(10, 0, 0, 0).at(16, 200000), 16, "2.00",
         kNone},
        {"total value", QuoteBody(kStock, "600000").at(12, 10000), 27, "2.00千亿", kNone},
        {"circulating value", QuoteBody(kStock, "600000").at(12, 10500), 28, "1.05千亿", kNone},
        {"circulating value 亿", QuoteBody(kStock, "600000").at(12, 50), 28, "5.00亿", kNone},
        // 1e11 as a float is 99999997952, below the threshold of 千亿
        {"1e11 in single precision", QuoteBody(kStock, "600000").at(12, 10000), 28, "1000.00亿",
         kNone},
        {"average price", QuoteBody(kStock, "600000").at(16, 1000).real(20, 10250.0f), 20, "10.25",
         kRed},
        {"interest", QuoteBody(kBond, "110001").at(108, 325), 43, "3.25%", kNone},
        {"unused field", QuoteBody(kStock, "600000").at(12, 10500), 31, "--", kNone},
        {"contribution", QuoteBody(kStock, "600000").at(12, 10500), 29, "--", kNone},
        {"average ratio", QuoteBody(kStock, "600000").at(12, 10500), 30, "--", kNone},
        {"trade count", QuoteBody(kStock, "600000").at(16, 5000), 32, "--", kNone},
        {"per trade", QuoteBody(kStock, "600000").at(16, 5000), 33, "--", kNone},
        {"full price of a stock", QuoteBody(kStock, "600000").at(12, 10500), 44, "10.50", kNone},
        {"no falling count", QuoteBody(kStock, "600000").at(24, 200 << 16), 38, "--", kNone},
        {"no settlement", QuoteBody(kStock, "600000").at(44, 251000), 42, "--", kNone},
        // funds and warrants: three decimals; a warrant's volume is not divided
        {"fund price", QuoteBody(kFund, "510050").at(12, 2345), 3, "2.345", kGreen},
        {"warrant hands", QuoteBody(kWarrant, "580001").at(16, 5000).at(104, 100), 7, "5000",
         kNone},
        {"warrant average", QuoteBody(kWarrant, "580001").at(16, 100).real(20, 10000.0f), 20,
         "1.000", kGreen},
        // indexes: the market's counts, amounts in hundreds
        {"rising", QuoteBody(kIndex, "1A0001").at(24, 0x01F4).at(58, 0x0320), 36, "500", kNone},
        {"flat", QuoteBody(kIndex, "1A0001").at(24, 500 | (200 << 16)).at(56, 800 << 16), 37, "100",
         kNone},
        {"index amount", QuoteBody(kIndex, "1A0001").real(20, 2.5e7f), 15, "25.00亿", kNone},
        {"falling", QuoteBody(kIndex, "1A0001").at(24, 500 | (200 << 16)), 38, "200", kNone},
        {"index bid", QuoteBody(kIndex, "1A0001").at(24, 9000), 13, "--", kWhite},
        // futures: the previous settlement is the reference
        {"futures price", QuoteBody(kFutures, "IF2403").at(12, 10300).at(40, 10400), 3, "10.30",
         kGreen},
        {"futures amplitude", QuoteBody(kFutures, "IF2403").at(4, 10800).at(8, 9900), 6, "--",
         kNone},
        {"whole futures", QuoteBody(kWholeFutures, "CU2405").at(12, 68500000).at(40, 68000000), 3,
         "68500", kRed},
        {"day increase", QuoteBody(kFutures, "IF2403").at(40, 1000).at(44, 251000), 39, "25.00万",
         kRed},
        {"open interest", QuoteBody(kFutures, "IF2403").at(20, 120000), 40, "12.00万", kNone},
        {"previous settlement", QuoteBody(kFutures, "IF2403").at(40, 3600000), 41, "360.00万",
         kNone},
        {"settlement", QuoteBody(kFutures, "IF2403").at(44, 251000), 42, "25.10万", kNone},
        {"full price", QuoteBody(kFutures, "IF2403").at(12, 10300).at(44, 1000), 44, "20.30",
         kNone},
        {"futures open", QuoteBody(kFutures, "IF2403").at(0, 10300).at(40, 10400), 10, "10.30",
         kGreen},
        {"futures ask", QuoteBody(kFutures, "IF2403").at(32, 10500).at(40, 10400), 14, "10.50",
         kRed},
        {"futures sides", QuoteBody(kFutures, "IF2403").heads(0, 0, 600, 0).at(68, 3), 21, "200",
         kRed},
        {"futures order ratio", QuoteBody(kFutures, "IF2403").at(28, 300).at(36, 100), 18, "50.00%",
         kRed},
        // the other class: five volumes per side
        {"other order ratio", QuoteBody(kOther, "00700").at(40, 100).at(44, 100).at(60, 100), 18,
         "33.33%", kRed},
        {"other ask volume", QuoteBody(kOther, "00700").at(68, 400), 26, "400", kNone},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.what);
        QuoteBody q = c.record;
        // The shared table has an init record for 600000 alone. A record of another code would
        // find no reference price there, so it gets a table of its own with the same figures under
        // its code.
        if (q.code != "600000") {
            InitRecord other = init;
            other.code = q.code;
            Cell cell = cellOf(tableWith(other), q, c.field);
            EXPECT_EQ(cell.text, c.text);
            EXPECT_EQ(cell.colour, c.colour);
            continue;
        }
        Cell cell = cellOf(table, q, c.field);
        EXPECT_EQ(cell.text, c.text);
        EXPECT_EQ(cell.colour, c.colour);
    }
}

// A row counts as resolved when the table has an init record for its code and that record's
// reference is not zero. The three tables cover a usable price, a zero price and no record at all.
TEST(QuoteFieldTable, ARowIsFormattedOnlyWithAReferencePrice) {
    InitRecord init;
    QuoteRecord r = recordOf(QuoteBody(kStock, "600000").at(12, 10500));
    ColumnTable known = tableWith(init);
    EXPECT_TRUE(QuoteRow(&known, &r).resolved);
    init.reference = 0;
    ColumnTable unpriced = tableWith(init);
    EXPECT_FALSE(QuoteRow(&unpriced, &r).resolved);
    ColumnTable none;
    EXPECT_FALSE(QuoteRow(&none, &r).resolved);
    // The first init record of a code stays.
    InitRecord second;
    // Same code as the record already in the table, but another price. The lookup at the end must
    // still give 10000, so a repeated init record does not move the reference under rows already
    // shown.
    second.reference = 20000;
    WireRecord<56> raw;
    std::vector<uint8_t> b = second.bytes();
    raw.assign(b.data(), b.size());
    known.addInitInfo(QuoteInitInfo(raw));
    EXPECT_EQ(known.findInitInfo(u"600000")->reference(), 10000);
}

// The format comes from the packet and is applied to one floating-point value, so it may hold
// plain text, %% and exactly one float conversion. With %d or %s the argument would have the wrong
// type, a second conversion or a * would read an argument that was not passed, %n would write
// through a pointer, and %999f asks for a very wide text. A refused format gives "--" and also
// drops the packet's colour.
TEST(QuoteFieldTable, PacketColumnsApplyOnlyAFloatFormat) {
    auto extra = [](const char* format) {
        Bytes b;
        b.i16(101).u8(8).text(format, 9).text("换手", 12);
        ExtraColumnInfo info;
        info.assign(b.data.data(), b.data.size());
        return info;
    };
    // One value of a record: the id of its column, its colour and the number. The id ties it to
    // the column description built above.
    auto value = [](int id, int32_t colour, float v) {
        Bytes b;
        b.i16(id).i32(colour).f32(v);
        ExtraColumnValue out;
        out.assign(b.data.data(), b.data.size());
        return out;
    };
    QuoteBody q(kStock, "600000");
    struct Case {
        const char* format;
        std::string text;
        int32_t colour;
    } cases[] = {
        {"%.2f", "2.50", 0x123456},
        {"%6.1f%%", "   2.5%", 0x123456},
        {"x%e", "x2.500000e+00", 0x123456},
        {"%d", "--", kNone},
        {"%s", "--", kNone},
        {"%.2f%.2f", "--", kNone},
        {"%n", "--", kNone},
        {"%999f", "--", kNone},
        {"plain", "--", kNone},
        {"%*f", "--", kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        ColumnTable t = tableWith(InitRecord{}, {extra(c.format)});
        // 2.5 is exact in binary, so the expected digits involve no rounding. In "%6.1f%%" the
        // width of 6 puts three spaces before 2.5, and %% prints one percent sign.
        Cell cell = cellOf(t, q, 101, {value(101, 0x123456, 2.5f)});
        EXPECT_EQ(cell.text, c.text);
        EXPECT_EQ(cell.colour, c.colour);
    }
    // A value missing from the record.
    ColumnTable t = tableWith(InitRecord{}, {extra("%.2f")});
    // The column is 101 but the only value carries id 102. Values are matched by id and not by
    // position, so the cell stays "--" and does not take the colour of the other value.
    Cell missing = cellOf(t, q, 101, {value(102, 0x123456, 2.5f)});
    EXPECT_EQ(missing.text, "--");
    EXPECT_EQ(missing.colour, kNone);
}

}  // namespace
