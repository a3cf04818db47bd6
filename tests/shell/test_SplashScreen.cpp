// The splash screen's picture: logo, version text, status lines and the progress bar.
#include <gtest/gtest.h>

#include "engine/ShellFixture.h"
#include "platform/Dc.h"
#include "shell/SplashScreen.h"
#include "ui/Background.h"
#include "ui/Graphics.h"

namespace {

using shelltest::ShellTest;

constexpr plat::COLORREF kBlock = SplashScreen::kBlockColour;

class SplashPaint : public ShellTest {
  protected:
    // A grey logo over the whole screen, unless given.
    std::unique_ptr<SplashScreen> make(ImagePtr logo = nullptr) {
        if (!logo) logo = std::make_shared<plat::Bitmap>(240, 320, 0xff808080u);
        return std::make_unique<SplashScreen>(
            u"Velaris移动版", std::move(logo), u"V2.2.0.11", plat::RGB(255, 255, 255),
            std::make_unique<ColorBackground>(0x807368), plat::RGB(255, 255, 0), 1);
    }
    void paint(SplashScreen& s) {
        Graphics g(240, 320, &dc);
        s.paint(&g);
    }
    plat::COLORREF at(int x, int y) const { return plat::Bitmap::fromPixel(bitmap.pixel(x, y)); }
    // The first row below the version text where the bar's black frame starts.
    int barTop() const {
        for (int y = 200; y < 320; ++y)
            if (at(20, y) == 0 && at(120, y) == 0) return y;
        return -1;
    }
    int blocks(int top) const {
        int n = 0;
        for (int x = 21; x < 240; x += 9) n += at(x + 2, top + 3) == kBlock;
        return n;
    }

    plat::Bitmap bitmap{240, 320};
    plat::Dc dc{&bitmap};
};

TEST_F(SplashPaint, BarAndBlocksFollowTheProgress) {
    auto s = make();
    paint(*s);
    const int h = dc.textExtent(u"V2.2.0.11").cy;
    const float sy = float(320.0 / 294);
    const int y0 = int(320.0f - 55.0f * sy - float(h));
    const int top = int(15.0f * sy + (float(y0 + h) + 5.0f * sy));
    ASSERT_EQ(barTop(), top);
    EXPECT_EQ(at(30, top + 3), plat::RGB(255, 255, 255));  // inside the frame, white
    EXPECT_EQ(blocks(top), 1);                             // progress 0: one block
    s->setProgress(100);
    paint(*s);
    EXPECT_EQ(blocks(top), 23);
    // The last block runs from 219 to 225, over the frame's right edge.
    EXPECT_EQ(at(224, top + 3), kBlock);
    EXPECT_NE(at(225, top + 3), kBlock);
}

TEST_F(SplashPaint, EveryStatusLineMovesTheBarDown) {
    auto s = make();
    s->setStatusText(u"联网自动检测");
    paint(*s);
    const int one = barTop();
    // Long enough to need two lines of 230 pixels.
    s->setStatusText(plat::WString(20, u'测'));
    paint(*s);
    EXPECT_EQ(barTop(), one + 15);
}

TEST_F(SplashPaint, TheLogoIsDrawnInItsOwnSizeAndTheRestLeftAsMade) {
    auto logo = std::make_shared<plat::Bitmap>(100, 50, 0xff102030u);
    auto s = make(logo);
    dc.fillRect(plat::Rect{0, 0, 240, 320}, plat::RGB(255, 255, 255));
    paint(*s);
    EXPECT_EQ(at(99, 49), plat::RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(at(100, 49), 0u);  // the back buffer as created: black
    EXPECT_EQ(at(10, 100), 0u);
}

TEST_F(SplashPaint, StatesOfTheScreen) {
    auto s = make();
    EXPECT_TRUE(s->isHidden());
    s->showNotify();
    EXPECT_FALSE(s->isHidden());
    s->hideNotify(nullptr, true);
    EXPECT_TRUE(s->isHidden());
    EXPECT_FALSE(s->isFinished());
    s->setDone();
    EXPECT_TRUE(s->isFinished());
    EXPECT_EQ(s->getTitle(), u"");
}

}  // namespace
