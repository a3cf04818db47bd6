// The "slh!" LZSS decoder: literals, matches from the zero ring, overlapping matches, the
// end of the input inside a group, and the capacity.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/LzssDecoder.h"
#include "support/FrameBuilder.h"

using testsupport::Bytes;

namespace {

Bytes slh(std::initializer_list<uint8_t> stream) {
    Bytes b = {'s', 'l', 'h', '!'};
    b.insert(b.end(), stream);
    return b;
}

// The decoded bytes, or "<fail>" when unpackLzss answers 0.
std::string unpack(const Bytes& block, size_t capacity = 4096) {
    Bytes out(capacity + 1, 0xEE);
    size_t n = unpackLzss(block.data(), block.size(), out.data(), capacity);
    EXPECT_EQ(out[capacity], 0xEE) << "wrote past the capacity";
    return n ? std::string(out.begin(), out.begin() + long(n)) : "<fail>";
}

TEST(LzssDecoder, Streams) {
    struct Case {
        const char* name;
        Bytes block;
        std::string expected;
    };
    const Case cases[] = {
        {"eight literals", slh({0xFF, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}), "abcdefgh"},
        {"a match at the start copies three ring zeros", slh({0x00, 0x00, 0x00}),
         std::string(3, '\0')},
        // The literal sits at 4078 (0xFEE); the match (0xEE, 0xF2) starts there with length
        // 5 and copies the bytes it is producing.
        {"overlapping match", slh({0x01, 'A', 0xEE, 0xF2}), "AAAAAA"},
        {"longest match is 18", slh({0x00, 0x00, 0x0F}), std::string(18, '\0')},
        {"next group after eight items",
         slh({0xFF, '1', '2', '3', '4', '5', '6', '7', '8', 0x01, '9'}), "123456789"},
        {"input ends before a literal", slh({0x03, 'x'}), "x"},
        {"input ends inside a match", slh({0x02, 0x00, 0x00, 'y', 0xEE}),
         std::string(3, '\0') + "y"},
        {"input ends after a flag byte", slh({0xFF, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0xFF}),
         "abcdefgh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(unpack(c.block), c.expected);
    }
}

TEST(LzssDecoder, RefusesMissingMagicAndOverflow) {
    Bytes noMagic = {'s', 'l', 'h', '?', 0xFF, 'a'};
    EXPECT_EQ(unpack(noMagic), "<fail>");
    EXPECT_EQ(unpackLzss(nullptr, 10, nullptr, 10), 0u);
    Bytes onlyMagic = slh({});
    EXPECT_EQ(unpack(onlyMagic), "<fail>");  // nothing decoded

    Bytes eight = slh({0xFF, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'});
    EXPECT_EQ(unpack(eight, 8), "abcdefgh");
    EXPECT_EQ(unpack(eight, 7), "<fail>");  // a literal past the capacity
    Bytes run = slh({0x00, 0x00, 0x0F});
    EXPECT_EQ(unpack(run, 17), "<fail>");  // a match past the capacity
}

TEST(LzssDecoder, RingWrapsAfter4096Bytes) {
    // 5000 bytes of a counting pattern: matches reach back across the ring's wrap.
    Bytes input(5000);
    for (size_t i = 0; i < input.size(); ++i) input[i] = uint8_t((i * 7) % 251);
    Bytes block = testsupport::lzssEncode(input);
    ASSERT_LT(block.size(), input.size());
    Bytes out(input.size());
    ASSERT_EQ(unpackLzss(block.data(), block.size(), out.data(), out.size()), input.size());
    EXPECT_EQ(out, input);
}

}  // namespace

namespace {

std::string readData(const std::string& name) {
    const char* root = std::getenv("QD_TEST_DATA");
    std::ifstream in(std::string(root ? root : "tests/data") + "/engine/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A block made by the simulated server's encoder, written independently of this decoder.
TEST(LzssDecoder, DecodesTheServersBlocks) {
    std::string block = readData("slh_text.bin"), text = readData("slh_text.txt");
    ASSERT_FALSE(block.empty());
    ASSERT_FALSE(text.empty());
    std::string out(text.size(), '\0');
    size_t n = unpackLzss(reinterpret_cast<const uint8_t*>(block.data()), block.size(),
                          reinterpret_cast<uint8_t*>(out.data()), out.size());
    EXPECT_EQ(n, text.size());
    EXPECT_EQ(out, text);
}

}  // namespace
