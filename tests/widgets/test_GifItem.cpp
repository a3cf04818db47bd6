// GifItem: loading from the resource folder only, its size, and frames that advance at
// their own delays on the screen's ticker, driven by fake clocks.
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "platform/DevicePath.h"
#include "platform/Time.h"
#include "platform/UiThread.h"
#include "support/GifWriter.h"
#include "support/TempDir.h"
#include "support/ui/FakeTickerClock.h"
#include "ui/AnimationTicker.h"
#include "ui/PaintSurface.h"
#include "ui/ToolkitFixture.h"
#include "widgets/GifItem.h"

using namespace widgettest;

namespace {

const std::vector<uint32_t> kColours = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};

// Three frames of 8 x 6 in red, green and blue with delays of 200, 500 and 300 ms.
std::string threeFrames() {
    giftest::File f{.width = 8, .height = 6, .globalPalette = kColours};
    f.frames = {giftest::solidFrame(8, 6, 1, 20), giftest::solidFrame(8, 6, 2, 50),
                giftest::solidFrame(8, 6, 3, 30)};
    return giftest::encode(f);
}

uint32_t gNow = 0;
uint32_t fakeNow() {
    return gNow;
}

TEST(GifItem, LoadsOnlyFromTheResourceFolder) {
    testsupport::TempDir dir;
    plat::setProgramFolder(dir.path());
    testsupport::writeHostFile(dir / "QD Resource/anim.gif", threeFrames());
    GifItem item(u"\\QD Pilot\\QD Resource\\anim.gif");
    item.layout(240, 240);
    EXPECT_EQ(item.contentWidth, 8);
    EXPECT_EQ(item.contentHeight, 6);
    EXPECT_EQ(item.animation.getFrameCount(), 3);
    EXPECT_EQ(item.ticksPerFrame, 2);
    testsupport::writeHostFile(dir / "outside.gif", threeFrames());
    for (const char16_t* path :
         {u"\\QD Pilot\\outside.gif", u"\\QD Pilot\\QD Resource\\..\\outside.gif",
          u"\\QD Pilot\\QD Resource\\missing.gif"}) {
        GifItem refused(path);
        refused.layout(240, 240);
        EXPECT_EQ(refused.contentWidth, 0);
        EXPECT_EQ(refused.contentHeight, 0);
        EXPECT_EQ(refused.tick(), 1);  // nothing to animate
        uitest::PaintSurface s(4, 4);
        refused.paintContent(0, 0, 0, 4, &s.g);
        EXPECT_EQ(s.at(1, 1), uitest::kWhite);
    }
}

TEST(GifItem, AShortFirstDelayTriesEveryTick) {
    giftest::File f{.width = 2, .height = 2, .globalPalette = kColours};
    f.frames = {giftest::solidFrame(2, 2, 1, 5), giftest::solidFrame(2, 2, 2, 5)};
    std::string bytes = giftest::encode(f);
    GifItem item(u"", decodeGif(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    EXPECT_EQ(item.ticksPerFrame, 0);  // 50 ms / 100
}

class GifOnTicker : public ::testing::Test {
  protected:
    void SetUp() override {
        plat::initUiThread();
        plat::runPending();
        gNow = 0;
        plat::setTickSourceForTest(&fakeNow);
        AnimationTicker::setDefaultClockForTest(&clock);
    }
    void TearDown() override {
        page.reset();
        AnimationTicker::setDefaultClockForTest(nullptr);
        plat::setTickSourceForTest(nullptr);
    }
    // The next 100 ms: both clocks move on and the ticker's pass runs.
    void nextPass() {
        int sleeps = clock.sleeps();
        gNow += AnimationTicker::kPeriodMs;
        clock.advance(AnimationTicker::kPeriodMs);
        ASSERT_TRUE(clock.waitForSleeps(sleeps + 1));
        plat::runPending();
    }

    testsupport::FakeTickerClock clock;  // outlives the page and its ticker
    std::unique_ptr<ShownForm> page;
};

TEST_F(GifOnTicker, FramesAdvanceAtTheirDelaysAndAreRepainted) {
    std::string bytes = threeFrames();
    auto* item =
        new GifItem(u"", decodeGif(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    page = std::make_unique<ShownForm>(std::vector<Item*>{item});
    ASSERT_TRUE(page->form->getTicker()->isRunning());
    ASSERT_TRUE(clock.waitForSleeps(1));
    plat::runPending();  // the first pass, at 0 ms
    int px = item->lastPaintX + item->contentX + 2, py = item->lastPaintY + item->contentY + 2;
    EXPECT_EQ(page->pixel(px, py), 0x0000FFu);  // red
    std::vector<int> frames;
    for (int t = 100; t <= 1000; t += 100) {
        nextPass();
        frames.push_back(item->animation.getCurrentFrame());
    }
    // 200 ms of red, 500 of green, 300 of blue, then red again.
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 2, 2, 2, 2, 3, 3, 3, 1}));
    nextPass();
    EXPECT_EQ(page->pixel(px, py), 0x0000FFu);
    for (int i = 0; i < 2; ++i) nextPass();  // 1300 ms: green
    EXPECT_EQ(item->animation.getCurrentFrame(), 2);
    EXPECT_EQ(page->pixel(px, py), 0x00FF00u);  // drawn by the partial repaint
}

TEST_F(GifOnTicker, AGifPartlyOutOfViewRepaintsAloneAndKeepsOffTheSoftKeyBar) {
    std::string bytes = threeFrames();
    auto* item =
        new GifItem(u"", decodeGif(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    auto* filler = new uitest::BoxItem(100, 0, PLAIN);
    page = std::make_unique<ShownForm>(std::vector<Item*>{filler, item});
    Form* form = page->form.get();
    // The GIF straddles the bottom of the content area: 3 of its rows above the bar.
    filler->setSize(
        100, form->contentY + form->visibleHeight - 3 - item->itemHeight / 2 - form->contentY);
    page->repaint();
    ASSERT_TRUE(clock.waitForSleeps(1));
    plat::runPending();
    const int screens = page->env.display.getScreenPaints();
    const int items = page->env.display.getItemPaints();
    const int barY = form->contentY + form->visibleHeight + 1;
    const plat::COLORREF bar = page->pixel(item->lastPaintX + 3, barY);
    for (int i = 0; i < 7; ++i) nextPass();  // two frame changes
    EXPECT_EQ(page->env.display.getScreenPaints(), screens);
    EXPECT_EQ(page->env.display.getItemPaints(), items + 2);
    EXPECT_EQ(page->pixel(item->lastPaintX + 3, barY), bar);
}

TEST_F(GifOnTicker, EachGifKeepsItsOwnFrameClock) {
    std::string bytes = threeFrames();
    auto decode = [&] {
        return decodeGif(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    };
    auto* first = new GifItem(u"", decode());
    page = std::make_unique<ShownForm>(std::vector<Item*>{first});
    ASSERT_TRUE(clock.waitForSleeps(1));
    plat::runPending();
    for (int i = 0; i < 2; ++i) nextPass();  // 200 ms: the first one moves on
    EXPECT_EQ(first->animation.getCurrentFrame(), 2);
    auto* second = new GifItem(u"", decode());  // loaded at 200 ms
    page->form->append(second);
    second->showNotify();
    for (int i = 0; i < 2; ++i) nextPass();  // 400 ms: the second moves on
    EXPECT_EQ(second->animation.getCurrentFrame(), 2);
    for (int i = 0; i < 3; ++i) nextPass();  // 700 ms: 500 ms of green for the first
    // With one clock for all, the second's step at 400 ms would have held the first back.
    EXPECT_EQ(first->animation.getCurrentFrame(), 3);
    EXPECT_EQ(second->animation.getCurrentFrame(), 2);
}

TEST_F(GifOnTicker, HiddenGifLeavesTheTicker) {
    std::string bytes = threeFrames();
    auto* item =
        new GifItem(u"", decodeGif(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    page = std::make_unique<ShownForm>(std::vector<Item*>{item});
    EXPECT_EQ(page->form->getTicker()->itemCount(), 1u);
    item->showNotify();  // shown twice: still one entry
    EXPECT_EQ(page->form->getTicker()->itemCount(), 1u);
    page->form->hideNotify(nullptr, true);
    EXPECT_EQ(page->form->getTicker()->itemCount(), 0u);
}

}  // namespace
