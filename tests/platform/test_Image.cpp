// Picture decoding from buffers and files, refusal of bad input, drawing with alpha and
// the PNG writer.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/Image.h"
#include "platform/ImageSamples.h"
#include "support/PixelArt.h"
#include "support/TempDir.h"

using plat::Bitmap;
using plat::Image;
using samples::Bytes;

namespace {

// Gives null when the data is refused; the reason then goes to why, which may be null if the
// caller does not want it.
std::unique_ptr<Image> decode(const Bytes& b, std::string* why = nullptr) {
    return Image::createFromBuffer(b.data(), b.size(), why);
}

// The name is appended without a separator, so this relies on TempDir() ending in one.
std::string tempPath(const char* name) {
    return std::string(::testing::TempDir()) + name;
}

// Compares the four bytes of each pixel separately, from blue in byte 0 to alpha in byte 3. The
// tolerance applies to each byte: with 4, 0xfb still matches 0xff. The size checks come first
// because the loops read both pictures within a's bounds. A failed ASSERT leaves only this helper,
// not the calling test.
void expectSamePixels(const Bitmap& a, const Bitmap& b, int tolerance = 0) {
    ASSERT_EQ(a.width(), b.width());
    ASSERT_EQ(a.height(), b.height());
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            for (int shift : {0, 8, 16, 24})
                EXPECT_NEAR(int((a.pixel(x, y) >> shift) & 0xff),
                            int((b.pixel(x, y) >> shift) & 0xff), tolerance)
                    << x << "," << y << " byte " << shift / 8;
}

TEST(Image, DecodesPngWithAndWithoutAlpha) {
    const auto opaque = decode(samples::pngOf(samples::picture(), false));
    ASSERT_TRUE(opaque);
    EXPECT_EQ(opaque->size(), (plat::Size{3, 2}));
    EXPECT_FALSE(opaque->hasAlpha());
    expectSamePixels(opaque->bitmap(), samples::picture());

    Bitmap translucent = samples::picture();
    translucent.setPixel(1, 0, 0x00000000);
    // Half transparent red must come back with its red still at 0xff. Colours multiplied by alpha
    // would give about 0x80 there and fail the exact comparison.
    translucent.setPixel(2, 1, 0x80ff0000);
    const auto alpha = decode(samples::pngOf(translucent, true));
    ASSERT_TRUE(alpha);
    EXPECT_TRUE(alpha->hasAlpha());
    expectSamePixels(alpha->bitmap(), translucent);
}

// JPEG loses detail, so the pictures have a single colour and each byte may be off by a few steps.
TEST(Image, DecodesJpegInColourAndGrey) {
    Bitmap red(16, 16, 0xffff0000);
    const auto colour = decode(samples::jpegOf(red, false));
    ASSERT_TRUE(colour);
    EXPECT_FALSE(colour->hasAlpha());
    expectSamePixels(colour->bitmap(), red, 4);
    Bitmap grey(8, 8, 0xff606060);
    const auto gray = decode(samples::jpegOf(grey, true));
    ASSERT_TRUE(gray);
    expectSamePixels(gray->bitmap(), grey, 3);
}

TEST(Image, DecodesTheFirstGifFrameOnItsScreen) {
    // The palette holds COLORREF values with red in the low byte, while pixels have blue there.
    // Entry 0, 0x0000ff, is therefore red and is expected as 0xffff0000.
    const std::vector<plat::COLORREF> palette = {0x0000ff, 0x00ff00, 0xff0000, 0xffffff};
    // A 2 x 2 frame at (1, 0) on a 4 x 3 screen; index 3 is transparent.
    const auto img = decode(samples::gifOf(4, 3, 1, 0, 2, 2, {0, 1, 2, 3}, palette, 3, false));
    ASSERT_TRUE(img);
    EXPECT_EQ(img->size(), (plat::Size{4, 3}));
    EXPECT_TRUE(img->hasAlpha());
    const Bitmap& b = img->bitmap();
    // The frame starts at screen x 1, so its indexes 0 and 1 land at (1, 0) and (2, 0), and 2 and
    // 3 at (1, 1) and (2, 1).
    EXPECT_EQ(b.pixel(1, 0), 0xffff0000u);
    EXPECT_EQ(b.pixel(2, 0), 0xff00ff00u);
    EXPECT_EQ(b.pixel(1, 1), 0xff0000ffu);
    EXPECT_EQ(b.pixel(2, 1) >> 24, 0u);  // transparent
    EXPECT_EQ(b.pixel(0, 0) >> 24, 0u);  // outside the frame
    EXPECT_EQ(b.pixel(3, 2) >> 24, 0u);

    // Interlaced rows come back in picture order.
    std::vector<uint8_t> rows = {0, 1, 2, 3, 0, 1, 2, 3, 0};
    // Interlaced GIF stores rows 0 and 8 first, then 4, then 2 and 6, then the odd ones, so nine
    // rows use all four passes. With -1 no index is transparent, and index 3 must show its palette
    // colour.
    const auto tall = decode(samples::gifOf(1, 9, 0, 0, 1, 9, rows, palette, -1, true));
    ASSERT_TRUE(tall);
    for (int y = 0; y < 9; ++y)
        EXPECT_EQ(plat::Bitmap::fromPixel(tall->bitmap().pixel(0, y)), palette[rows[size_t(y)]])
            << y;
}

TEST(Image, DecodesUncompressedBmpOfEveryDepth) {
    // One bit a pixel leaves room for two colours only, so that depth is compared with a reduced
    // picture: all black except (0, 1), which keeps its colour. The other depths must match the
    // sample exactly.
    Bitmap mono = samples::picture();
    for (int x = 0; x < 3; ++x) mono.setPixel(x, 0, 0xff000000);
    mono.setPixel(1, 1, 0xff000000), mono.setPixel(2, 1, 0xff000000);
    for (int bpp : {1, 4, 8, 24, 32})
        for (bool topDown : {false, true}) {
            // Failures are reported from inside expectSamePixels, so the trace is what tells which
            // depth and row order was being decoded.
            SCOPED_TRACE(testing::Message() << bpp << " bits, top-down " << topDown);
            const auto img = decode(samples::bmpOf(bpp, topDown));
            ASSERT_TRUE(img);
            expectSamePixels(img->bitmap(), bpp == 1 ? mono : samples::picture());
        }
}

// Each format cut short, and unknown or empty data, is refused with a reason.
TEST(Image, RefusesTruncatedAndUnknownData) {
    const Bytes good[] = {
        samples::pngOf(samples::picture(), false),
        samples::jpegOf(Bitmap(16, 16, 0xff123456), false),
        samples::gifOf(4, 4, 0, 0, 4, 4, std::vector<uint8_t>(16, 1), {0, 0xffffff}, -1, false),
        samples::bmpOf(24, false),
    };
    for (const Bytes& b : good) {
        // The whole sample must decode first; otherwise a refusal below would prove nothing about
        // the cut.
        ASSERT_TRUE(decode(b));
        // The cuts fall in the middle, just before the end and inside the headers: ten bytes keep
        // a PNG's 8-byte signature whole but not a BMP's 14-byte file header.
        for (size_t cut : {b.size() / 2, b.size() - 2, size_t(10)}) {
            std::string why;
            EXPECT_FALSE(decode(Bytes(b.begin(), b.begin() + std::ptrdiff_t(cut)), &why)) << cut;
            EXPECT_FALSE(why.empty());
        }
    }
    std::string why;
    EXPECT_FALSE(decode(Bytes{'n', 'o', 'p', 'e'}, &why));
    EXPECT_EQ(why, "unknown picture format");
    EXPECT_FALSE(Image::createFromBuffer(nullptr, 0, &why));
}

// Headers that claim huge pictures are refused before pixel memory is allocated.
TEST(Image, RefusesHugePictures) {
    std::string why;
    Bytes bmp = samples::bmpOf(24, false);
    // The width is stored low byte first from offset 18, so 0x00, 0x50 reads as 0x5000. The pixel
    // data stays small, so the "too large" reason has to come from the header and not from missing
    // rows.
    bmp[18] = 0x00, bmp[19] = 0x50;  // width 20480
    EXPECT_FALSE(decode(bmp, &why));
    EXPECT_NE(why.find("too large"), std::string::npos) << why;

    Bytes gif = samples::gifOf(2, 2, 0, 0, 2, 2, {0, 1, 1, 0}, {0, 0xffffff}, -1, false);
    gif[6] = 0xff, gif[7] = 0xff, gif[8] = 0xff, gif[9] = 0xff;  // screen 65535 x 65535
    EXPECT_FALSE(decode(gif, &why));
    EXPECT_NE(why.find("too large"), std::string::npos) << why;

    Bytes jpeg = samples::jpegOf(Bitmap(8, 8, 0xff000000), false);
    // The search starts after the two-byte start marker and stops while i + 8 is still inside the
    // buffer, as the bytes up to there are overwritten. Two length bytes and the precision lie
    // between the marker and the height. Both sides become 0x7fff, 32767. If no marker were found,
    // the picture would stay valid and the check below would fail.
    for (size_t i = 2; i + 8 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {  // start of frame: height, width
            jpeg[i + 5] = 0x7f, jpeg[i + 6] = 0xff, jpeg[i + 7] = 0x7f, jpeg[i + 8] = 0xff;
            break;
        }
    EXPECT_FALSE(decode(jpeg, &why));
    EXPECT_NE(why.find("too large"), std::string::npos) << why;

    // The limit is inclusive: a side of kMaxSide decodes and one pixel more is refused.
    Bitmap wide(Image::kMaxSide + 1, 1);
    EXPECT_FALSE(decode(samples::pngOf(wide, false), &why));
    EXPECT_FALSE(why.empty());
    EXPECT_TRUE(decode(samples::pngOf(Bitmap(Image::kMaxSide, 1), false)));
}

// A 2 x 1 picture drawn into 4 x 2 makes each pixel a 2 x 2 block. The left block is blue, the
// right one leaves the canvas as it was, and the fifth column lies outside the target.
TEST(Image, DrawStretchesAndBlends) {
    Bitmap pic(2, 1);
    pic.setPixel(0, 0, 0xff0000ff);  // blue
    // The colour under zero alpha is not black, so it would show on the canvas if the alpha were
    // ignored.
    pic.setPixel(1, 0, 0x00ff0000);  // transparent red
    const auto img = decode(samples::pngOf(pic, true));
    ASSERT_TRUE(img);
    Bitmap screen = pixelart::canvas(5, 2);
    plat::Dc dc(&screen);
    img->draw(dc, plat::Rect{0, 0, 4, 2});
    EXPECT_EQ(pixelart::render(screen), pixelart::join({"BB...", "BB..."}));
}

// Writes and reads back the sample without any loss, then checks that a missing file, a missing
// folder and a bitmap without pixels each fail.
TEST(Image, PngWriterRoundTripsThroughAFile) {
    const std::string path = tempPath("qd_image_roundtrip.png");
    std::string why;
    ASSERT_TRUE(plat::writePng(samples::picture(), path, &why)) << why;
    const auto img = Image::createFromFile(path, &why);
    ASSERT_TRUE(img) << why;
    expectSamePixels(img->bitmap(), samples::picture());
    std::remove(path.c_str());

    EXPECT_FALSE(Image::createFromFile(tempPath("qd_no_such_picture.png"), &why));
    EXPECT_NE(why.find("cannot open"), std::string::npos);
    EXPECT_FALSE(plat::writePng(samples::picture(), "/nonexistent-dir/x.png", &why));
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(plat::writePng(Bitmap(), tempPath("qd_empty.png"), &why));
}

// A picture path that names a FIFO, a folder or nothing is refused at once.
TEST(Image, OnlyRegularFilesAreRead) {
    testsupport::TempDir dir;
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here. A
    // reader that opened it that way would hang the test instead of failing.
    ASSERT_EQ(mkfifo((dir / "pipe.png").c_str(), 0600), 0);
    for (const std::string& path : {dir / "pipe.png", dir.path(), dir / "none.png"}) {
        std::string why;
        EXPECT_FALSE(Image::createFromFile(path, &why)) << path;
        EXPECT_NE(why.find("cannot open"), std::string::npos) << why;
    }
}

}  // namespace
