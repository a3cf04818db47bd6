// A local page with every basic widget tag, built in-process and shown on a 240x320
// display: its screen dump is compared with tests/data/widgets/all_basic.dump, and the
// screen is written to "basic_widgets_screenshot.png", its end to "basic_widgets_bottom.png"
// and the whole page on a tall display to "basic_widgets_page.png" in the working folder,
// for a look by eye. Built and dropped again and again, the page leaves nothing behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "WidgetPageContext.h"
#include "page/PageBuilder.h"
#include "page/StyleSheet.h"
#include "platform/DevicePath.h"
#include "platform/Image.h"
#include "support/GifWriter.h"
#include "support/TempDir.h"
#include "support/ui/FakeTickerClock.h"
#include "support/ui/LiveObjects.h"
#include "ui/AnimationTicker.h"
#include "ui/Container.h"
#include "ui/DataHandler.h"
#include "ui/Form.h"
#include "ui/ScreenDump.h"
#include "ui/Style.h"
#include "ui/ToolkitFixture.h"

using namespace pagetest;

namespace {

std::string dataFile(const std::string& relative) {
    const char* data = std::getenv("QD_TEST_DATA");
    std::ifstream in(std::string(data ? data : "tests/data") + "/" + relative, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A picture of two colours split along a diagonal, so that scaling shows.
void writePicture(const std::string& path, int w, int h, plat::COLORREF a, plat::COLORREF b) {
    plat::Bitmap p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.setPixel(x, y, plat::Bitmap::toPixel(x * h > y * w ? a : b));
    testsupport::writeHostFile(path, "");
    ASSERT_TRUE(plat::writePng(p, path));
}

// Three frames of a square that walks across a dark field.
std::string walkingSquare() {
    giftest::File f{
        .width = 24, .height = 24, .globalPalette = {0x231009, 0xFFCC00, 0x33CC66, 0x3366FF}};
    for (int i = 0; i < 3; ++i) {
        giftest::Frame frame = giftest::solidFrame(24, 24, 0, 30);
        for (int y = 8; y < 16; ++y)
            for (int x = 0; x < 8; ++x) frame.pixels[size_t(y * 24 + i * 8 + x)] = uint8_t(1 + i);
        f.frames.push_back(frame);
    }
    return giftest::encode(f);
}

class BasicWidgetsPage : public ::testing::Test {
  protected:
    void SetUp() override {
        // The animations' workers sleep on a clock of the test and end when it goes, so
        // none of a shown page is left running into the next test.
        AnimationTicker::setDefaultClockForTest(&clock);
        globalStyleRules().clear();
        plat::setProgramFolder(dir.path());
        const std::string res = dir / "QD Resource/";
        writePicture(res + "images/logo.png", 16, 16, 0x0066FF, 0xFFFFFF);
        writePicture(res + "images/photo.png", 320, 60, 0x996633, 0x33CCFF);
        writePicture(res + "images/g1.png", 48, 48, 0x3333CC, 0x9999FF);
        writePicture(res + "images/g2.png", 48, 48, 0x33CC33, 0x99FF99);
        writePicture(res + "images/g3.png", 48, 48, 0xCC3333, 0xFF9999);
        writePicture(res + "images/g4.png", 48, 48, 0x00CCCC, 0x99FFFF);
        writePicture(res + "images/new.png", 12, 12, 0x0000FF, 0x0000FF);
        testsupport::writeHostFile(res + "anim.gif", walkingSquare());
    }
    void TearDown() override {
        AnimationTicker::setDefaultClockForTest(nullptr);
        globalStyleRules().clear();
        dataChannelMap().erase(kPictureChannel);
        dataChannelMap().erase(kCaptchaChannel);
    }
    std::unique_ptr<Screen> build() {
        const std::string page = dataFile("widgets/all_basic.qdml");
        EXPECT_FALSE(page.empty());
        PageBuilder builder;
        EXPECT_EQ(builder.parsePage(page.c_str(), &ctx), 1);
        return builder.takeScreen();
    }

    testsupport::FakeTickerClock clock;
    testsupport::TempDir dir;
    WidgetPageContext ctx;
};

TEST_F(BasicWidgetsPage, ShownPageMatchesItsDumpAndIsWrittenAsAScreenshot) {
    uitest::ToolkitEnv env(240, 320);
    std::unique_ptr<Screen> screen = build();
    ASSERT_TRUE(screen);
    env.show(screen.get());
    std::string dump =
        std::regex_replace(dumpScreen(screen.get()), std::regex(" id=[0-9]+\n"), " id=@id\n");
    const std::string expected = dataFile("widgets/all_basic.dump");
    if (dump != expected) std::ofstream("all_basic.dump.actual") << dump;
    EXPECT_EQ(dump, expected) << "actual dump written to all_basic.dump.actual";
    EXPECT_TRUE(plat::writePng(*env.display.getBackBuffer(), "basic_widgets_screenshot.png"));

    // Shown, the page asked for its server picture with its place and for the code picture.
    EXPECT_EQ(ctx.opened, (std::vector<std::string>{"http://example.com/chart.png?controlid=0",
                                                    "http://example.com/code"}));
    EXPECT_TRUE(dataChannelMap().contains(kPictureChannel));
    EXPECT_TRUE(dataChannelMap().contains(kCaptchaChannel));
    EXPECT_EQ(screen->getTicker()->itemCount(), 2u);  // the GIF and the marquee

    // The end of the page: the list, the one-line group, the captcha and the rule.
    screen->column.setScrollOffset(screen->visibleHeight - screen->getContent()->itemHeight, false);
    env.display.repaintNow();
    EXPECT_TRUE(plat::writePng(*env.display.getBackBuffer(), "basic_widgets_bottom.png"));
    screen->hideNotify(nullptr, true);
    EXPECT_FALSE(dataChannelMap().contains(kCaptchaChannel));
}

TEST_F(BasicWidgetsPage, BuildingAndDroppingThePageAHundredTimesLeavesNothingBehind) {
    uitest::ToolkitEnv env(240, 320);
    Form blank(u"", nullptr);
    // Laid out and painted as the current screen, but without the show notifications:
    // those start the animations' worker threads, which end in their own time. The
    // engine's navigation test shows its pages.
    auto buildAndDrop = [&] {
        std::unique_ptr<Screen> screen = build();
        ASSERT_TRUE(screen);
        env.display.setCurrent(screen.get(), false);
        fitCurrentScreen();
        env.display.repaintNow();
        screen->getContent()->shiftFocus(true, 0);
        env.display.repaintNow();
        env.display.setCurrent(&blank, false);
    };
    buildAndDrop();
    const testsupport::LiveObjects before = testsupport::LiveObjects::now();
    for (int i = 0; i < 99; ++i) buildAndDrop();
    EXPECT_EQ(testsupport::LiveObjects::now(), before);
}

TEST_F(BasicWidgetsPage, TheWholePageOnATallDisplay) {
    uitest::ToolkitEnv env(240, 900);
    std::unique_ptr<Screen> screen = build();
    ASSERT_TRUE(screen);
    env.show(screen.get());
    EXPECT_TRUE(plat::writePng(*env.display.getBackBuffer(), "basic_widgets_page.png"));
}

}  // namespace
