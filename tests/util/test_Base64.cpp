#include "util/Base64.h"

#include <gtest/gtest.h>

using plat::WString;

namespace {

std::vector<uint8_t> bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

TEST(Base64, EncodesWithPadding) {
    const std::pair<std::string_view, const char16_t*> cases[] = {
        {"", u""},
        {"f", u"Zg=="},
        {"fo", u"Zm8="},
        {"foo", u"Zm9v"},
        {"foobar", u"Zm9vYmFy"},
        {std::string_view("\0\xff\xfe", 3), u"AP/+"},
        {"\xC9\xCF\xD6\xA4", u"yc/WpA=="},  // GBK "上证"
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(base64Encode(in), out);
}

TEST(Base64, DecodesByTheLengthRule) {
    const std::pair<const char16_t*, std::vector<uint8_t>> cases[] = {
        {u"", {}},
        {u"Zg==", bytes("f")},   // "==" at the end: one byte in the last group
        {u"Zm8=", bytes("fo")},  // a single "=": two bytes
        {u"Zm9vYmFy", bytes("foobar")},
        {u"AP/+", {0x00, 0xff, 0xfe}},
        {u"yc/WpA==", bytes("\xC9\xCF\xD6\xA4")},
        // A length that is no multiple of 4: the extra characters are ignored.
        {u"Zm9vYg", bytes("foo")},
        {u"Zm9", {}},
        // Characters outside the alphabet are skipped while a group is gathered.
        {u"Zm 9v\nYm Fy", bytes("foobar")},
        {u"Zm\u4E2D9v", bytes("foo")},
        // Padding inside the text is skipped as well ("ZgZg" is one group); bytes the
        // text does not hold stay 0.
        {u"Zg==Zg==", {0x66, 0x06, 0x60, 0}},
        {u"====", {0}},
        {u"==", {}},
        {u"=", {}},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(base64Decode(in), out) << plat::toUtf8(in);
}

TEST(Base64, RoundTripsEveryLength) {
    std::string data;
    for (int n = 0; n < 40; ++n) {
        EXPECT_EQ(base64Decode(base64Encode(data)), bytes(data)) << n;
        data.push_back(char(n * 37 + 11));
    }
}

}  // namespace
