/*
 * Pins down how raw quote numbers become cell text and colours: rise and fall colours, price
 * formats by type code, Chinese units, dashes for absent values and fixed-point printing. The
 * tests are independent and mostly walk a local array of cases, tracing the input so that a
 * failure names its row. The helpers are called directly, with no table or packet involved. The
 * last test differs: it holds the fast float printer against the general one over many generated
 * values, so the general one has to be right first.
 */
#include <gtest/gtest.h>

#include <cfloat>

#include "quotes/QuoteCells.h"
#include "quotes/QuoteValues.h"

namespace {

// Turns UTF-16 text into UTF-8 so that results compare with plain literals.
std::string u8(const plat::WString& s) {
    return plat::toUtf8(s);
}

TEST(QuoteValues, RiseAndFallColoursCompareSignedAndTreatZeroAsMissing) {
    struct Case {
        int32_t value, reference;
        plat::COLORREF colour;
    };
    // The last pair is the widest possible: INT32_MAX - INT32_MIN does not fit in 32 bits, so the
    // order has to come from a comparison and not from the sign of a difference.
    const Case cases[] = {
        {0, 1000, kLevelColour},  // no value yet, although below the reference
        {1001, 1000, kRiseColour}, {1000, 1000, kLevelColour}, {999, 1000, kFallColour},
        {-5, -3, kFallColour},     {-3, -5, kRiseColour},      {INT32_MAX, INT32_MIN, kRiseColour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " vs " << c.reference);
        EXPECT_EQ(riseFallColourOf(c.value, c.reference), c.colour);
        EXPECT_EQ(riseFallThemeColourOf(c.value, c.reference),
                  c.colour == kLevelColour ? 0xFFFFFFu : c.colour);  // no theme: white
    }
}

TEST(QuoteValues, FloatColoursHaveAYellowZero) {
    struct Case {
        float value, reference;
        plat::COLORREF colour;
    };
    // Zero is tested before the reference, so 0 against 3.5 is yellow and not a fall. FLT_MIN / 2
    // is not zero but counts as zero.
    const Case cases[] = {
        {0.0f, 3.5f, kFloatZeroColour},
        {-0.0f, 3.5f, kFloatZeroColour},
        {FLT_MIN / 2, 0.0f, kFloatZeroColour},  // below the tolerance
        {3.5f, 3.5f, kLevelColour},
        {3.6f, 3.5f, kRiseColour},
        {3.4f, 3.5f, kFallColour},
        {-1.0f, 0.01f, kFallColour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " vs " << c.reference);
        EXPECT_EQ(riseFallColourOfFloat(c.value, c.reference), c.colour);
    }
}

TEST(QuoteValues, MarketTypeAndPriceFormatOfTypeCodes) {
    struct Case {
        int code, market;
        const char* format;
    };
    // In each row the last hex digit of the market equals the decimals of the format, as in 0x4001
    // with %.1f, so the two columns must change together. Codes such as 0x8000 and 0x0001 end up
    // as 0x1002.
    const Case cases[] = {
        {0x4205, 0x4002, "%.2f"}, {0x4500, 0x4001, "%.1f"}, {0x4100, 0x4000, "%.0f"},
        {0x1101, 0x1002, "%.2f"}, {0x1102, 0x1003, "%.3f"}, {0x110A, 0x1003, "%.3f"},
        {0x110F, 0x1003, "%.3f"}, {0x1203, 0x1003, "%.3f"}, {0x1104, 0x2003, "%.3f"},
        {0x1108, 0x2003, "%.3f"}, {0x1109, 0x2003, "%.3f"}, {0x1100, 0x0002, "%.2f"},
        {0x1105, 0x1002, "%.2f"}, {0x2101, 0x8002, "%.2f"}, {0x8000, 0x1002, "%.2f"},
        {0x0001, 0x1002, "%.2f"}, {0xA001, 0x8002, "%.2f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.code);
        EXPECT_EQ(marketTypeOf(c.code), c.market);
        EXPECT_EQ(u8(priceFormatOf(c.code)), c.format);
    }
}

TEST(QuoteValues, LargeNumbersInChineseUnits) {
    struct Case {
        float value;
        const char* text;
        plat::COLORREF colour;
    };
    // The unit changes at the bounds: 100000 / 10000 gives 10.00万, while 99999 stays plain. Text
    // and colour are decided separately, so 0.004 is dashed and still coloured as a fall.
    const Case cases[] = {
        {100000.0f, "10.00万", kRiseColour},
        {99999.0f, "99999", kRiseColour},
        {5000.0f, "5000", kRiseColour},
        {12345678.0f, "0.12亿", kRiseColour},  // from 1e7 on, fractions of 亿
        {5e7f, "0.50亿", kRiseColour},
        {2.5e9f, "25.00亿", kRiseColour},
        {2e11f, "2.00千亿", kRiseColour},
        {0.004f, "--", kFallColour},  // below the 0.01 it is compared with
        {0.0f, "--", kFloatZeroColour},
        {-250000.0f, "-250000", kFallColour},  // negative values are not scaled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        plat::WString text;
        plat::COLORREF colour = 0;
        formatLargeNumber(c.value, text, colour);
        EXPECT_EQ(u8(text), c.text);
        EXPECT_EQ(colour, c.colour);
    }
}

TEST(QuoteValues, DashesForMissingValues) {
    plat::WString text = u"12.30";
    dashIfEmpty(text, 12300);
    EXPECT_EQ(u8(text), "12.30");
    // The number decides, not the text: 12.30 is replaced although it is not empty.
    dashIfEmpty(text, 0);
    EXPECT_EQ(u8(text), "--");

    struct Near {
        float value, threshold;
        bool dashed;
    };
    // The size without its sign must be strictly below the threshold, so exactly 0.01 keeps its
    // text.
    const Near cases[] = {{0.005f, 0.01f, true},
                          {-0.005f, 0.01f, true},
                          {0.01f, 0.01f, false},
                          {-0.02f, 0.01f, false}};
    for (const Near& c : cases) {
        plat::WString t = u"x";
        dashIfNearZero(t, c.value, c.threshold);
        EXPECT_EQ(t == u"--", c.dashed) << c.value;
    }

    EXPECT_EQ(u8(formatNonZero(u"%d", 0)), "\xEF\xBC\x8D");  // "－"
    EXPECT_EQ(u8(formatNonZero(u"%d", 7)), "7");
    EXPECT_EQ(u8(formatNonZero(u"%5d手", -12)), "  -12手");
}

TEST(QuoteValues, FixedPointPrintingAsPrintfDoes) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // 0.125, 0.375 and 2.5 are exact in binary, so they are true ties and go to the even digit:
    // 0.12, 0.38 and 2. A negative value keeps its sign even when it rounds to zero, and 1e20 is
    // beyond any 64-bit integer.
    const Case cases[] = {
        {3050.12, 2, "3050.12"},
        {0.125, 2, "0.12"},
        {0.375, 2, "0.38"},
        {-0.001, 2, "-0.00"},
        {1e20, 0, "100000000000000000000"},
        {2.5, 0, "2"},
        {7.0, 3, "7.000"},
    };
    for (const Case& c : cases) EXPECT_EQ(u8(formatFixed(c.value, c.decimals)), c.text);
    EXPECT_EQ(u8(formatFixed(1.5, 2, u"%")), "1.50%");
    EXPECT_EQ(u8(priceOrDash(0, 2)), "--");
    EXPECT_EQ(u8(priceOrDash(3050120, 2)), "3050.12");
    EXPECT_EQ(u8(priceOrDash(-7230, 3)), "-7.230");
}

TEST(QuoteValues, FastFloatPrintingAgreesWithTheGeneralOne) {
    // Halves of the last digit, values near the scaling limits, signs and random floats.
    std::vector<float> values = {0.0f,   -0.0f,   0.125f,   0.375f,     2.5f,   -2.5f,
                                 0.005f, -0.005f, 3050.12f, 1e-7f,      -1e-7f, 999999.94f,
                                 1e8f,   9.99e8f, 2.5e9f,   0.0049999f, 1.5f,   7.0f};
    uint32_t seed = 12345;
    for (int i = 0; i < 3000; ++i) {
        // Unsigned arithmetic wraps, and the seed is constant, so each run tries the same 3000
        // floats. The top bit gives the sign.
        seed = seed * 1664525u + 1013904223u;
        float magnitude = float(seed % 2000000) / float(1 + seed % 997);
        values.push_back((seed & 0x80000000u) ? -magnitude : magnitude);
    }
    for (float v : values)
        for (int decimals = 0; decimals <= 3; ++decimals)
            for (int shift = 0; shift <= 2; ++shift) {
                // A shift of n multiplies by 10 to the n. The expected value is scaled in double,
                // so the fast path must not lose digits by scaling in float: 3050.12f at shift 2
                // has to print as its exact widened value times 100 would.
                const double scale[] = {1, 10, 100};
                ASSERT_EQ(u8(formatFloat(v, decimals, u"", shift)),
                          u8(formatFixed(double(v) * scale[shift], decimals)))
                    << v << " " << decimals << " " << shift;
            }
    EXPECT_EQ(u8(formatFloat(0.5f, 2, u"万")), "0.50万");
}

}  // namespace
