/*
 * Checks that a cursor over packet bytes reads little-endian fields in sequence and does not go
 * past the end. The tests build small buffers and compare the values read, the bytes left and the
 * ok flag, which stays false once a read has failed. The size checks take 64-bit counts, so an
 * oversized count is refused instead of wrapping to a small one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "quotes/PacketReader.h"

namespace {

TEST(PacketReader, ReadsLittleEndianFieldsAtAnyAlignment) {
    const uint8_t bytes[] = {0x7F, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xC0, 0x3F};
    PacketReader in(bytes, sizeof bytes);
    EXPECT_EQ(in.u8(), 0x7F);
    EXPECT_EQ(in.u16(), 0x1234);
    EXPECT_EQ(in.i32(), -2);  // unaligned at offset 3
    EXPECT_EQ(in.f32(), 1.5f);
    EXPECT_TRUE(in.ok());
    EXPECT_EQ(in.remaining(), 0u);
}

TEST(PacketReader, AReadPastTheEndFailsForGoodAndGivesZero) {
    const uint8_t bytes[] = {1, 2, 3};
    PacketReader in(bytes, sizeof bytes);
    EXPECT_EQ(in.i16(), 0x0201);
    EXPECT_EQ(in.i32(), 0);  // one byte left
    EXPECT_FALSE(in.ok());
    EXPECT_EQ(in.u8(), 0);  // the byte that is there is not read any more
    EXPECT_FALSE(in.seek(1));

    PacketReader none(nullptr, 100);  // no bytes: nothing to read whatever the length says
    EXPECT_EQ(none.size(), 0u);
    EXPECT_EQ(none.u8(), 0);
    EXPECT_FALSE(none.ok());
}

TEST(PacketReader, CountsAreNeverNegativeAndSizesDoNotWrap) {
    const uint8_t negative[] = {0xFF, 0xFF, 0xFF, 0xFF};
    PacketReader in(negative, sizeof negative);
    // The four bytes read as -1, which becomes 0 with the reader marked failed, so a loop over the
    // count does not run.
    EXPECT_EQ(in.count(), 0);
    EXPECT_FALSE(in.ok());

    std::vector<uint8_t> body(100);
    PacketReader r(body.data(), body.size());
    EXPECT_TRUE(r.fits(10, 10));
    EXPECT_FALSE(r.fits(11, 10));
    EXPECT_FALSE(r.fits(-1, 10));
    EXPECT_FALSE(r.fits(0x7FFFFFFF, 0x7FFFFFFF));  // would wrap 32 bits many times over
    EXPECT_FALSE(r.fits(int64_t(1) << 40, 1));

    struct Length {
        std::size_t length;
        int64_t head, count, record;
        bool exact;
    };
    // 0x10000001 records of 16 bytes take 0x100000010 bytes. Cut to 32 bits that is 16, which
    // would match the length 6 + 16.
    const Length cases[] = {
        {6 + 36 * 3, 6, 3, 36, true}, {6 + 36 * 3 + 1, 6, 3, 36, false},
        {6, 6, 0, 36, true},          {6, 6, -1, 36, false},
        {5, 6, 0, 16, false},         {6 + 16, 6, 0x10000001, 16, false},  // 32-bit wrap
    };
    for (const Length& c : cases)
        EXPECT_EQ(isExactLength(c.length, c.head, c.count, c.record), c.exact)
            << c.length << " " << c.count;
}

TEST(PacketReader, FixedWidthTextsStopAtZeroOrTheWidth) {
    uint8_t bytes[16 + 6];
    std::memcpy(bytes, "\xC9\xCF\xD6\xA4\xD6\xB8\xCA\xFD\0\0\0\0\0\0\0\0", 16);  // 上证指数 in GBK
    std::memcpy(bytes + 16, "600000", 6);                                        // unterminated
    PacketReader in(bytes, sizeof bytes);
    EXPECT_EQ(plat::toUtf8(in.fixedWide(16)), "上证指数");
    EXPECT_EQ(plat::toUtf8(in.fixedWide(6)), "600000");
    EXPECT_TRUE(in.ok());
    // Both texts used up all 22 bytes, so even one more byte fails.
    EXPECT_EQ(in.fixedText(1), "");
    EXPECT_FALSE(in.ok());
}

}  // namespace
