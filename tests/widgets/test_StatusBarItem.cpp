// StatusBarItem: its clock following the host clock's minutes, the layout of title, clock and
// icons, and the operator icon's two halves as minimise and exit.
#include <gtest/gtest.h>

#include <atomic>
#include <ctime>

#include "WidgetFixture.h"
#include "platform/DevicePath.h"
#include "platform/Image.h"
#include "platform/Time.h"
#include "platform/Window.h"
#include "support/TempDir.h"
#include "ui/FrameMessage.h"
#include "ui/Graphics.h"
#include "ui/PaintSurface.h"
#include "ui/WidgetInterfaces.h"
#include "widgets/StatusBarItem.h"

using namespace widgettest;

namespace {

// Seconds since 1970 of today's local time h:m:s.
int64_t localClock(int h, int m, int s) {
    time_t now = time(nullptr);
    tm parts{};
    localtime_r(&now, &parts);
    parts.tm_hour = h;
    parts.tm_min = m;
    parts.tm_sec = s;
    parts.tm_isdst = -1;
    return int64_t(mktime(&parts));
}

// The main window: keeps the codes of the frame messages it is sent.
class FrameStandIn : public plat::Window {
  public:
    std::vector<unsigned> codes;

  protected:
    plat::LRESULT onUserMessage(unsigned msg, plat::WPARAM w, plat::LPARAM) override {
        if (msg == kFrameMessage) codes.push_back(plat::LOWORD(w));
        return 1;
    }
};

struct Bar {
    // The two icons as pictures of the resource folder's "images\" folder (or none).
    explicit Bar(bool withMessageIcon = true) : env(240, 320) {
        plat::setProgramFolder(dir.path());
        writeIcon("oper.png", 36, 18);
        if (withMessageIcon) writeIcon("lock.png", 14, 18);
        bar = std::make_unique<StatusBarItem>(u"oper.png", u"lock.png");
        bar->layout(240, 240);
        paint();
    }
    void writeIcon(const char* name, int w, int h) {
        testsupport::writeHostFile(dir / "QD Resource/images/x", "");
        ASSERT_TRUE(plat::writePng(plat::Bitmap(w, h, 0xFF00FF00u),
                                   dir / (std::string("QD Resource/images/") + name)));
    }
    void paint() { bar->paint(0, 0, 0, 240, env.display.getBackBufferGraphics(), true); }
    int ticks(int n) {
        int handled = 0;
        for (int i = 0; i < n; ++i) handled += bar->tick();
        return handled;
    }

    testsupport::TempDir dir;
    uitest::ToolkitEnv env;
    std::unique_ptr<StatusBarItem> bar;
};

// The host clock of the test, seconds since 1970.
std::atomic<int64_t> hostClock{0};

struct FakeHostClock {
    FakeHostClock() {
        plat::setCurrentTimeSourceForTest([] { return hostClock.load(); });
    }
    ~FakeHostClock() { plat::setCurrentTimeSourceForTest(nullptr); }
};

// The clock shows the host clock's minute from the tick on which that minute begins, however
// many ticks came (a ticker that is late, or one that waits, must not make it drift).
TEST(StatusBarItem, ClockShowsTheHostClocksMinuteAtEveryMinuteChange) {
    FakeHostClock fake;
    Bar b;
    hostClock = localClock(9, 59, 30);
    b.bar->setTime(hostClock);
    EXPECT_EQ(plat::toUtf8(b.bar->clockText()), "09:59");
    const struct {
        int h, m, s;
        int ticks;
        const char* shown;
    } steps[] = {
        {9, 59, 59, 300, "09:59"},  // many ticks within the minute: nothing moves
        {10, 0, 0, 1, "10:00"},     // the first tick of the new minute shows it
        {10, 0, 40, 1, "10:00"},
        {10, 7, 12, 1, "10:07"},  // a ticker that came late catches up at once
        {10, 7, 59, 2000, "10:07"},
        {9, 30, 5, 1, "09:30"},  // the host clock set back
    };
    for (const auto& step : steps) {
        hostClock = localClock(step.h, step.m, step.s);
        EXPECT_EQ(b.ticks(step.ticks), step.ticks);  // every tick reports handled
        EXPECT_EQ(plat::toUtf8(b.bar->clockText()), step.shown)
            << step.h << ":" << step.m << ":" << step.s;
    }
}

// Between minutes the bar's ticker sleeps: its next tick is due when the host clock's next
// minute has begun (at a whole second, so never before it).
TEST(StatusBarItem, TheNextTickIsDueAtTheHostClocksNextMinute) {
    FakeHostClock fake;
    Bar b;
    const struct {
        int h, m, s;
        uint32_t delay;
    } cases[] = {{9, 59, 30, 30000}, {10, 0, 0, 60000}, {10, 0, 59, 1000}, {23, 59, 1, 59000}};
    for (const auto& c : cases) {
        hostClock = localClock(c.h, c.m, c.s);
        EXPECT_EQ(b.bar->tickDelay(), c.delay) << c.h << ":" << c.m << ":" << c.s;
    }
}

TEST(StatusBarItem, PaintsItsBandWithTheClockAndIconsAtTheRight) {
    Bar b;
    b.bar->setBackgroundColor(uitest::kBlue);
    b.bar->setTitle(u"行情");
    b.paint();
    EXPECT_EQ(b.bar->itemHeight, uiMetrics().titleBarHeight);
    EXPECT_EQ(b.env.pixel(100, 2), uitest::kBlue);
    EXPECT_EQ(b.env.pixel(239, uiMetrics().titleBarHeight - 1), uitest::kBlue);
    // The operator icon ends 5 pixels before the right edge; the lock sits before it, the
    // clock before both.
    const int middle = uiMetrics().titleBarHeight / 2;
    EXPECT_EQ(b.env.pixel(240 - 5 - 1, middle), 0x00FF00u);
    EXPECT_EQ(b.env.pixel(240 - 5 - 36 - 14, middle), 0x00FF00u);
    EXPECT_EQ(b.env.pixel(240 - 5 - 36 - 14 - 1, middle), uitest::kBlue);
}

TEST(StatusBarItem, OperatorIconHalvesMinimiseAndAskToExit) {
    for (bool withMessageIcon : {true, false}) {
        Bar b(withMessageIcon);
        FrameStandIn frame;
        ASSERT_TRUE(frame.create(u"Frame", u"", plat::Rect{0, 0, 240, 320}));
        plat::setMainWindow(&frame);
        // Without a message icon the operator icon follows the clock directly.
        const int iconLeft = 240 - 5 - 36;
        const int y = uiMetrics().titleBarHeight / 2;
        EXPECT_EQ(b.bar->pointerPressed(iconLeft - 1, y), 0);
        EXPECT_EQ(b.bar->pointerPressed(iconLeft + 2, y), 0);  // never reported as handled
        b.bar->pointerPressed(iconLeft + 18, y);
        b.bar->pointerPressed(iconLeft + 19, y);
        b.bar->pointerPressed(iconLeft + 19, uiMetrics().titleBarHeight);  // below the bar
        EXPECT_EQ(frame.codes,
                  (std::vector<unsigned>{kFrameMinimise, kFrameMinimise, kFrameAskExit}));
        plat::setMainWindow(nullptr);
        frame.destroy();
    }
}

}  // namespace
