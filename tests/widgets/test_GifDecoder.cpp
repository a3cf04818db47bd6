// The GIF decoder on files written in memory: composition of frames, palettes, delays,
// interlacing, and the refusals and bounds of malformed input.
#include <gtest/gtest.h>

#include "support/GifWriter.h"
#include "widgets/GifDecoder.h"

using giftest::File;
using giftest::Frame;
using giftest::solidFrame;

namespace {

const std::vector<uint32_t> kPalette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};

std::unique_ptr<GifAnimation> decode(const File& f, std::string* why = nullptr) {
    std::string bytes = giftest::encode(f);
    return decodeGif(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), why);
}

std::unique_ptr<GifAnimation> decodeBytes(const std::string& bytes, std::string* why = nullptr) {
    return decodeGif(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), why);
}

uint8_t at(const GifAnimation& g, size_t frame, int x, int y) {
    return g.frames[frame].pixels[size_t(y) * size_t(g.stride) + size_t(x)];
}

TEST(GifDecoder, TwoFramesWithDelaysAndAGlobalPalette) {
    File f{.width = 6, .height = 3, .globalPalette = kPalette};
    f.frames = {solidFrame(6, 3, 1, 10), solidFrame(6, 3, 2, 20)};
    auto gif = decode(f);
    ASSERT_TRUE(gif);
    EXPECT_EQ(gif->width, 6);
    EXPECT_EQ(gif->height, 3);
    EXPECT_EQ(gif->stride, 8);  // rows padded to 4 bytes
    ASSERT_EQ(gif->frames.size(), 2u);
    EXPECT_EQ(gif->frames[0].number, 1u);
    EXPECT_EQ(gif->frames[0].delayMs, 100u);
    EXPECT_EQ(gif->frames[1].number, 2u);
    EXPECT_EQ(gif->frames[1].delayMs, 200u);
    EXPECT_EQ(gif->frames[0].pixels.size(), 8u * 3u);
    EXPECT_EQ(at(*gif, 0, 5, 2), 1);
    EXPECT_EQ(at(*gif, 1, 0, 0), 2);
    ASSERT_TRUE(gif->hasGlobalPalette);
    const plat::PaletteEntry* p = gif->paletteOf(gif->frames[0]);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[1].red, 0xFF);
    EXPECT_EQ(p[1].green, 0);
    EXPECT_EQ(p[3].blue, 0xFF);
    EXPECT_EQ(p[200].red, 0);  // entries beyond the table stay 0
}

TEST(GifDecoder, SmallFrameIsComposedOverThePreviousAndKeepsItUnderTransparentPixels) {
    File f{.width = 20, .height = 20, .globalPalette = kPalette};
    Frame patch = solidFrame(10, 10, 2);
    patch.left = patch.top = 5;
    patch.transparent = true;
    patch.transparentIndex = 3;
    patch.pixels[0] = 3;  // (5, 5) is transparent
    f.frames = {solidFrame(20, 20, 1), patch};
    auto gif = decode(f);
    ASSERT_TRUE(gif);
    ASSERT_EQ(gif->frames.size(), 2u);
    EXPECT_EQ(at(*gif, 1, 0, 0), 1);    // outside the patch: the first frame
    EXPECT_EQ(at(*gif, 1, 5, 5), 1);    // transparent: the first frame shows through
    EXPECT_EQ(at(*gif, 1, 6, 5), 2);    // the patch
    EXPECT_EQ(at(*gif, 1, 14, 14), 2);  // its last pixel
    EXPECT_EQ(at(*gif, 1, 15, 15), 1);
}

TEST(GifDecoder, FullSizeTransparentFrameLeavesIndexZeroAndTheFirstFrameTakesAllPixels) {
    File f{.width = 4, .height = 1, .globalPalette = kPalette};
    Frame first = solidFrame(4, 1, 3);
    first.transparent = true;
    first.transparentIndex = 3;  // ignored on the first frame
    Frame second = solidFrame(4, 1, 3);
    second.transparent = true;
    second.transparentIndex = 3;
    f.frames = {first, second};
    auto gif = decode(f);
    ASSERT_TRUE(gif);
    EXPECT_EQ(at(*gif, 0, 0, 0), 3);
    EXPECT_EQ(at(*gif, 1, 0, 0), 0);
}

TEST(GifDecoder, InterlacedRowsArePutInPlace) {
    EXPECT_EQ(gifInterlacedRows(9), (std::vector<int>{0, 8, 4, 2, 6, 1, 3, 5, 7}));
    File f{.width = 1, .height = 9, .globalPalette = {0, 1, 2, 3, 4, 5, 6, 7, 8}};
    Frame rows = solidFrame(1, 9, 0);
    for (int r = 0; r < 9; ++r) rows.pixels[size_t(r)] = uint8_t(r);
    rows.interlaced = true;
    f.frames = {rows};
    auto gif = decode(f);
    ASSERT_TRUE(gif);
    for (int r = 0; r < 9; ++r) EXPECT_EQ(at(*gif, 0, 0, r), r) << "row " << r;
}

TEST(GifDecoder, LocalPaletteBelongsToItsFrame) {
    File f{.width = 2, .height = 1};
    Frame own = solidFrame(2, 1, 1);
    own.localPalette = {0x000000, 0x123456};
    f.frames = {own};
    auto gif = decode(f);
    ASSERT_TRUE(gif);
    EXPECT_FALSE(gif->hasGlobalPalette);
    ASSERT_TRUE(gif->frames[0].ownPalette);
    const plat::PaletteEntry* p = gif->paletteOf(gif->frames[0]);
    EXPECT_EQ(p[1].red, 0x12);
    EXPECT_EQ(p[1].green, 0x34);
    EXPECT_EQ(p[1].blue, 0x56);
}

TEST(GifDecoder, FrameReachingPastTheLogicalScreenIsClipped) {
    File f{.width = 4, .height = 4, .globalPalette = kPalette};
    Frame wide = solidFrame(10, 10, 2);
    wide.left = wide.top = 2;
    f.frames = {solidFrame(4, 4, 1), wide};
    auto gif = decode(f);
    ASSERT_TRUE(gif);
    EXPECT_EQ(at(*gif, 1, 1, 1), 1);
    EXPECT_EQ(at(*gif, 1, 3, 3), 2);
    EXPECT_EQ(gif->frames[1].pixels.size(), size_t(gif->stride) * 4u);
    Frame far = solidFrame(2, 2, 2);
    far.left = 60000;
    far.top = 60000;
    f.frames = {far};  // wholly outside: nothing of it lands
    auto outside = decode(f);
    ASSERT_TRUE(outside);
    EXPECT_EQ(at(*outside, 0, 0, 0), 0);
}

TEST(GifDecoder, RefusesWhatIsNotAnAcceptableGif) {
    File good{.width = 2, .height = 2, .globalPalette = kPalette};
    good.frames = {solidFrame(2, 2, 1)};
    struct Case {
        const char* name;
        std::string bytes;
    };
    File later = good;
    later.version = "90a";
    File noPalette{.width = 2, .height = 2};
    noPalette.frames = {solidFrame(2, 2, 1)};
    File unknownLabel = good;
    unknownLabel.extra = "\x21\x77\x00";
    File noFrames{.width = 2, .height = 2, .globalPalette = kPalette};
    File zeroScreen = good;
    zeroScreen.width = 0;
    File hugeScreen = good;
    hugeScreen.width = 5000;
    std::string strayByte = giftest::encode(good);
    strayByte.insert(strayByte.size() - 1, "\x55");
    std::vector<Case> cases = {
        {"empty", ""},
        {"not GIF", "PNG89a" + std::string(20, '\0')},
        {"version after 89a", giftest::encode(later)},
        {"frame without any palette", giftest::encode(noPalette)},
        {"unknown extension label", giftest::encode(unknownLabel)},
        {"no frame", giftest::encode(noFrames)},
        {"zero-sized screen", giftest::encode(zeroScreen)},
        {"screen too large", giftest::encode(hugeScreen)},
        {"unknown block", strayByte},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(decodeBytes(c.bytes, &why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
    }
    File older = good;
    older.version = "87a";
    EXPECT_TRUE(decode(older));
    EXPECT_TRUE(decode(good));
}

// Raw LZW streams on a 4-pixel frame with minimum code size 2 (clear 4, end 5, width 3).
std::unique_ptr<GifAnimation> decodeCodes(const std::vector<std::pair<int, int>>& codes,
                                          int width = 4) {
    File f{.width = width, .height = 1, .globalPalette = kPalette};
    Frame frame = solidFrame(width, 1, 0);
    frame.minCodeSize = 2;
    frame.rawData = giftest::subBlocks(giftest::packCodes(codes));
    f.frames = {frame};
    return decode(f);
}

TEST(GifDecoder, LzwStreamsAreDecodedWithinTheirBounds) {
    // 1, then "1 1" through the entry made from the previous code (code 6 = next).
    auto kwkwk = decodeCodes({{4, 3}, {1, 3}, {6, 3}, {5, 3}}, 3);
    ASSERT_TRUE(kwkwk);
    EXPECT_EQ(at(*kwkwk, 0, 0, 0), 1);
    EXPECT_EQ(at(*kwkwk, 0, 2, 0), 1);
    // A code past the next free entry ends the frame: what came before stays.
    auto early = decodeCodes({{4, 3}, {2, 3}, {7, 3}, {3, 3}});
    ASSERT_TRUE(early);
    EXPECT_EQ(at(*early, 0, 0, 0), 2);
    EXPECT_EQ(at(*early, 0, 1, 0), 0);
    // Running out of data ends the frame too.
    auto cut = decodeCodes({{4, 3}, {3, 3}});
    ASSERT_TRUE(cut);
    EXPECT_EQ(at(*cut, 0, 0, 0), 3);
    // A first code at or past the end code fails the frame, and with it the file.
    EXPECT_FALSE(decodeCodes({{4, 3}, {6, 3}}));
    // More output than the frame holds fails.
    EXPECT_FALSE(decodeCodes({{4, 3}, {1, 3}, {2, 3}, {3, 3}, {1, 4}, {2, 4}}));
    // A minimum code size beyond 8 is refused.
    File f{.width = 1, .height = 1, .globalPalette = kPalette};
    Frame big = solidFrame(1, 1, 0);
    big.minCodeSize = 12;
    big.rawData = giftest::subBlocks("\x01");
    f.frames = {big};
    EXPECT_FALSE(decode(f));
}

TEST(GifDecoder, TableThatOverflowsWithoutAClearCodeIsRefused) {
    // Codes of a growing width that fill all 4096 entries and then go on.
    std::vector<std::pair<int, int>> codes{{4, 3}, {0, 3}};
    int next = 6, width = 3;
    while (next <= 4096) {
        codes.emplace_back(0, width);
        if (++next == (1 << width) && width < 12) ++width;
    }
    std::vector<uint8_t> out(1 << 16);
    size_t written = 0;
    std::string bytes = giftest::packCodes(codes);
    EXPECT_FALSE(decodeGifLzw(2, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                              out.data(), out.size(), written));
    codes.pop_back();  // the stream that just fills the table is fine
    bytes = giftest::packCodes(codes);
    EXPECT_TRUE(decodeGifLzw(2, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                             out.data(), out.size(), written));
}

TEST(GifDecoder, FileCutShortKeepsItsWholeFrames) {
    File f{.width = 3, .height = 2, .globalPalette = kPalette};
    f.frames = {solidFrame(3, 2, 1, 5), solidFrame(3, 2, 2, 5)};
    std::string bytes = giftest::encode(f);
    std::string withoutTrailer = bytes.substr(0, bytes.size() - 1);
    auto gif = decodeBytes(withoutTrailer);
    ASSERT_TRUE(gif);
    EXPECT_EQ(gif->frames.size(), 2u);
    // Cut inside the second frame's data: the first frame stays.
    auto cut = decodeBytes(bytes.substr(0, bytes.size() - 4));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->frames.size(), 1u);
    // Cut inside the first frame: nothing to show.
    EXPECT_FALSE(decodeBytes(bytes.substr(0, 40)));
}

TEST(GifDecoder, TotalSizeOfTheFramesIsBounded) {
    File f{.width = 4096, .height = 4096, .globalPalette = kPalette};
    Frame dot = solidFrame(1, 1, 1);
    f.frames = {dot, dot, dot};  // three screens of 16 MB exceed the bound
    std::string why;
    EXPECT_FALSE(decode(f, &why));
    EXPECT_NE(why.find("too large"), std::string::npos);
    f.frames = {dot};
    EXPECT_TRUE(decode(f));
}

}  // namespace

namespace {

// Found by fuzz_gif: an interlaced frame of width 0 indexed into its empty raster while
// moving rows into place.
TEST(GifDecoder, InterlacedFrameOfWidthZeroIsHarmless) {
    File f{.width = 2, .height = 2, .globalPalette = kPalette};
    Frame empty;
    empty.height = 512;
    empty.interlaced = true;
    empty.rawData = giftest::subBlocks("\x4C");
    f.frames = {solidFrame(2, 2, 1), empty};
    auto gif = decode(f);
    ASSERT_TRUE(gif);
    ASSERT_EQ(gif->frames.size(), 2u);
    EXPECT_EQ(at(*gif, 1, 1, 1), 1);  // nothing of it lands; the first frame stays
}

}  // namespace
