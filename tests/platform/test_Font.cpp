// Fonts: GDI's logical heights, synthetic bold, underline, thread-safe creation, the
// QD_FONT override, and measured text agreeing with painted text to the pixel.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/Dc.h"
#include "platform/ScreenSurface.h"
#include "support/PixelArt.h"

using namespace pixelart;
using plat::Bitmap;
using plat::Dc;
using plat::Font;
using plat::LogFont;
using plat::Rect;
using plat::Size;
using plat::WStringView;

namespace {

LogFont logFont(int height, int weight = 400, bool underline = false) {
    return LogFont{height, weight, false, underline, u"宋体"};
}

Bitmap painted(const plat::FontPtr& font, int x, int y, WStringView text, int w = 240) {
    Bitmap b = canvas(w, 40);
    Dc dc(&b);
    dc.selectFont(font);
    dc.setBkMode(plat::TRANSPARENT);
    dc.textOut(x, y, text);
    return b;
}

TEST(Font, HeightsFollowGdiLogicalFontRules) {
    // A positive height is the cell height; a negative one the em height, the cell then
    // adding the internal leading; 0 is the system font.
    for (int h = 8; h <= 40; ++h) {
        const auto f = Font::create(logFont(h));
        EXPECT_EQ(f->metrics().height, h) << h;
        EXPECT_EQ(f->metrics().ascent + f->metrics().descent, h) << h;
        EXPECT_EQ(f->textExtent(u"GetFont").cy, h) << h;
        const auto em = Font::create(logFont(-h));
        EXPECT_EQ(em->metrics().height - em->metrics().internalLeading, h) << -h;
        EXPECT_GT(em->metrics().height, h) << -h;
    }
    EXPECT_EQ(plat::defaultFont()->metrics().height, plat::kSystemFontHeight);
    EXPECT_EQ(Font::create(logFont(0))->metrics().height, plat::kSystemFontHeight);
    EXPECT_EQ(Font::create(LogFont{})->metrics().height, plat::kSystemFontHeight);
    // Absurd sizes from a style sheet are clamped, not rendered at any cost.
    EXPECT_EQ(Font::create(logFont(1000000))->metrics().height, 512);
    EXPECT_GT(Font::create(logFont(-1000000))->textExtent(u"中").cx, 0);
}

TEST(Font, EveryFaceNameGivesTheCjkFont) {
    const auto song = Font::create(logFont(-14));
    for (const char16_t* face : {u"System", u"", u"Tahoma", u"黑体"}) {
        const auto f = Font::create(LogFont{-14, 400, false, false, face});
        EXPECT_EQ(f->logFont().face, face);
        EXPECT_EQ(f->textExtent(u"中文 Abc"), song->textExtent(u"中文 Abc"));
        EXPECT_EQ(render(painted(f, 2, 2, u"中文")), render(painted(song, 2, 2, u"中文")));
    }
    EXPECT_EQ(Font::create(logFont(-14)).get(), song.get()) << "equal requests share a font";
}

TEST(Font, BoldIsWiderAndUnderlineLiesBelowTheBaseline) {
    const auto regular = Font::create(logFont(-16));
    const auto bold = Font::create(logFont(-16, 700));
    EXPECT_GT(bold->charWidth(u'H'), regular->charWidth(u'H'));
    EXPECT_GT(bold->textExtent(u"中文").cx, regular->textExtent(u"中文").cx);

    const auto under = Font::create(logFont(-16, 400, true));
    const Rect plain = inkBox(painted(regular, 10, 5, u"ac"), kWhite);
    const Rect lined = inkBox(painted(under, 10, 5, u"ac"), kWhite);
    const int baseline = 5 + under->metrics().ascent;
    EXPECT_LE(plain.bottom, baseline + 1);
    EXPECT_GT(lined.bottom, baseline);
    EXPECT_LE(lined.bottom, 5 + under->metrics().height);
    EXPECT_EQ(lined.left, 10);
    EXPECT_EQ(lined.right, 10 + under->textExtent(u"ac").cx);
}

TEST(Font, HighResolutionScreenDoublesTheSystemFontAndItsAdvances) {
    // At a 480-pixel short side the system font and every width are twice those of the
    // 240-pixel screen, so text wraps alike; the glyphs are drawn at the larger size.
    const WStringView texts[] = {u"请检查手机的网络设置，或进行站点测速", u"GetFont abc 12:30",
                                 u"中文 Abc"};
    struct Sample {
        int height;
        std::vector<int> widths;
    };
    auto sample = [&](int w, int h, int height) {
        plat::ScreenSurface::instance().resize(w, h);
        Sample s{plat::defaultFont()->metrics().height, {}};
        for (WStringView t : texts) s.widths.push_back(plat::defaultFont()->textExtent(t).cx);
        s.widths.push_back(Font::create(logFont(height))->textExtent(texts[0]).cx);
        s.widths.push_back(Font::create(logFont(height, 700))->textExtent(texts[1]).cx);
        return s;
    };
    const Sample small = sample(240, 320, 13);
    const Sample large = sample(480, 640, 26);
    const Sample landscape = sample(320, 240, 13);
    plat::ScreenSurface::instance().resize(240, 320);
    EXPECT_EQ(small.height, plat::kSystemFontHeight);
    EXPECT_EQ(large.height, 2 * plat::kSystemFontHeight);
    EXPECT_EQ(landscape.height, plat::kSystemFontHeight);
    for (size_t i = 0; i < small.widths.size(); ++i) {
        EXPECT_EQ(large.widths[i], 2 * small.widths[i]) << i;
        EXPECT_EQ(landscape.widths[i], small.widths[i]) << i;
    }
    const Rect ink = inkBox(painted(Font::create(logFont(32)), 2, 2, u"中", 60), kWhite);
    EXPECT_GT(ink.height(), 20) << "glyphs are drawn at the large size, not stretched";
}

// Fonts of one file share its face: each glyph is still made at its own font's size and
// slant, whichever font used the face last. Fresh heights, so no glyph is cached yet.
TEST(Font, FontsOfOneFileKeepTheirOwnSizeAndSlant) {
    const auto small = Font::create(logFont(-13));
    const auto large = Font::create(logFont(-39));
    const auto slanted = Font::create(LogFont{-39, 400, true, false, u"宋体"});
    EXPECT_GT(large->charWidth(u'M'), 2 * small->charWidth(u'W'));  // small measured after
    EXPECT_LT(small->textExtent(u"国").cx * 2, large->textExtent(u"国").cx);
    const Rect italicInk = inkBox(painted(slanted, 10, 0, u"l"), kWhite);
    const Rect uprightInk = inkBox(painted(large, 40, 0, u"l"), kWhite);  // after the slant
    EXPECT_LT(uprightInk.right - uprightInk.left, italicInk.right - italicInk.left);
}

TEST(Font, OddCharactersMeasureSafely) {
    const auto f = plat::defaultFont();
    EXPECT_EQ(f->charWidth(0xD800), f->charWidth(0xFFFD));  // lone surrogate
    EXPECT_EQ(f->textExtent(u"\x01\x1f").cx, 0);            // control characters
    const char16_t pair[] = {0xD83D, 0xDE00, 0};            // one supplementary character
    EXPECT_GE(f->textExtent(pair).cx, 0);
    const char16_t broken[] = {0xDE00, u'a', 0xD83D, 0};
    EXPECT_EQ(f->textExtent(broken).cx, 2 * f->charWidth(0xFFFD) + f->charWidth(u'a'));
    painted(f, 0, 0, broken);  // and paints without faults
}

// Box of the pixels darker than `level` (black text on white).
Rect darkerThan(const Bitmap& b, int level) {
    Rect r{b.width(), b.height(), 0, 0};
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (plat::GetGValue(plat::Bitmap::fromPixel(b.pixel(x, y))) < level) {
                r.left = std::min(r.left, x), r.top = std::min(r.top, y);
                r.right = std::max(r.right, x + 1), r.bottom = std::max(r.bottom, y + 1);
            }
    return r;
}

// The measured extent of a text holds its ink: the solid ink (more than half covered)
// lies inside the measured box and reaches both of its ends within the side bearings of the
// outer glyphs (2 pixels at these sizes); antialiasing may add a faint fringe of one pixel
// beside it. And the advance of every prefix is where painting continues: painting in two
// pieces gives the same pixels.
TEST(Font, MeasuredExtentAgreesWithPaintedPixels) {
    const WStringView texts[] = {u"H股指数IH", u"中国平安 Mid 600", u"涨跌幅:+2.35%", u"WAVE"};
    for (int h : {-12, -16, 15, 20}) {
        const auto f = Font::create(logFont(h));
        for (WStringView t : texts) {
            const Size s = f->textExtent(t);
            const Bitmap whole = painted(f, 7, 3, t);
            const Rect ink = darkerThan(whole, 128);
            const Rect fringe = inkBox(whole, kWhite);
            SCOPED_TRACE(testing::Message() << "height " << h << " text " << plat::toUtf8(t));
            EXPECT_GE(ink.left, 7);
            EXPECT_LE(ink.right, 7 + s.cx);
            EXPECT_GE(ink.top, 3);
            EXPECT_LE(ink.bottom, 3 + s.cy);
            EXPECT_LE(ink.left - 7, 2);
            EXPECT_LE(7 + s.cx - ink.right, 2);
            EXPECT_GE(fringe.left, 7 - 1);
            EXPECT_LE(fringe.right, 7 + s.cx + 1);
            for (size_t k = 1; k < t.size(); ++k) {
                Bitmap pieces = painted(f, 7, 3, t.substr(0, k));
                Dc dc(&pieces);
                dc.selectFont(f);
                dc.setBkMode(plat::TRANSPARENT);
                dc.textOut(7 + f->textExtent(t.substr(0, k)).cx, 3, t.substr(k));
                EXPECT_EQ(render(pieces), render(whole)) << "split at " << k;
            }
        }
    }
}

TEST(Font, ConcurrentCreationAndMeasuring) {
    std::vector<int> expected;
    for (int h = 10; h < 30; ++h)
        expected.push_back(Font::create(logFont(h + 100))->textExtent(u"中文abc").cx);
    std::vector<std::thread> threads;
    std::vector<int> failures(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t, &expected, &failures] {
            for (int round = 0; round < 5; ++round)
                for (int h = 10; h < 30; ++h) {
                    const auto f = Font::create(logFont(h + 100, 400 + 300 * (t % 2)));
                    const int w = f->textExtent(u"中文abc").cx;
                    if (t % 2 == 0 && w != expected[size_t(h - 10)]) ++failures[size_t(t)];
                    Bitmap b(60, 20);
                    Dc dc(&b);
                    dc.selectFont(f);
                    dc.textOut(0, 0, u"行情");
                }
        });
    }
    for (auto& th : threads) th.join();
    for (int f : failures) EXPECT_EQ(f, 0);
}

bool exists(const char* path) {
    struct stat st;
    return ::stat(path, &st) == 0;
}

// QD_FONT is read once, at the first font, which static initialisers may already make; so
// each case runs this binary again with QD_FONT set from the start. The child prints the
// descent of a font of em 100: 30 for WenQuanYi Zen Hei, 24 for DejaVu Sans.
TEST(FontEnvChild, ReportDescent) {
    if (!std::getenv("QD_FONT_CHILD")) GTEST_SKIP() << "run by the QD_FONT tests";
    std::printf("descent=%d\n", Font::create(logFont(-100))->metrics().descent);
}

std::string runWithQdFont(const std::string& value) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string cmd = "QD_FONT='" + value + "' QD_FONT_CHILD=1 '" + self +
                            "' --gtest_filter=FontEnvChild.ReportDescent 2>&1";
    std::string out;
    if (std::FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        ::pclose(p);
    }
    return out;
}

TEST(Font, MissingQdFontFallsBackToTheCjkFont) {
    const std::string out = runWithQdFont("/nonexistent/qd-font.ttf");
    EXPECT_NE(out.find("QD_FONT: no font file at /nonexistent/qd-font.ttf"), std::string::npos)
        << out;
    EXPECT_NE(out.find("descent=30"), std::string::npos) << out;
}

TEST(Font, QdFontThatIsNoFontFallsBack) {
    const std::string path = ::testing::TempDir() + "qd_not_a_font.ttf";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fputs("not a font at all", f);
    std::fclose(f);
    const std::string out = runWithQdFont(path);
    std::remove(path.c_str());
    EXPECT_NE(out.find("is not a usable font"), std::string::npos) << out;
    EXPECT_NE(out.find("descent=30"), std::string::npos) << out;
}

TEST(Font, QdFontNamesTheFontFile) {
    const char* dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!exists(dejavu)) GTEST_SKIP() << "no DejaVu Sans on this machine";
    const std::string out = runWithQdFont(dejavu);
    EXPECT_NE(out.find("descent=24"), std::string::npos) << out;
}

}  // namespace
