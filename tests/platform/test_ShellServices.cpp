// The shell stand-ins: opening URLs (http and https only, one argument, no shell), the task
// bar and the work area, the soft input panel, the notification bubble and tap-and-hold
// outside a stylus press.
#include "WindowFixture.h"
#include "platform/MessageLoop.h"
#include "platform/ShellServices.h"

using namespace plat;
using wintest::RecordingWindow;

namespace {

class ShellTest : public wintest::WindowTest {};

TEST_F(ShellTest, OnlyHttpAndHttpsAddressesReachTheLauncher) {
    std::vector<std::vector<std::string>> launched;
    // Records the command instead of starting it, so no browser opens during the test.
    setUrlLauncher([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    // The scheme is matched without regard to case but must start at the first character, so a
    // leading space or dash is refused. A scheme with nothing after it and an address holding a
    // line break are refused too.
    struct Case {
        const char16_t* url;
        bool opened;
    } cases[] = {
        {u"http://quote.example.cn/update?v=2&x=1", true},
        {u"HTTPS://example.cn/a b;rm -rf ~", true},  // one argument: nothing runs a shell
        {u"https://例子.中国/页面", true},
        {u"http://", false},
        {u"file:///etc/passwd", false},
        {u"javascript:alert(1)", false},
        {u"ftp://example.cn/", false},
        {u"tel://10086", false},
        {u"-http://example.cn", false},
        {u" http://example.cn", false},
        {u"http:/example.cn", false},
        {u"http://example.cn/\nsecond", false},
        {u"", false},
    };
    for (const Case& c : cases) {
        // Emptied each round, so the counts below belong to this address alone.
        launched.clear();
        EXPECT_EQ(openUrl(c.url), c.opened) << toUtf8(c.url);
        if (c.opened) {
            ASSERT_EQ(launched.size(), 1u);
            // The address must arrive unchanged apart from the conversion to UTF-8: "HTTPS" keeps
            // its capitals and the Chinese host is not rewritten.
            EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", toUtf8(c.url)}));
        } else {
            EXPECT_TRUE(launched.empty()) << toUtf8(c.url);
        }
    }
    // Also drops the recorder, which holds a reference to the local vector, before that vector
    // goes away.
    setUrlLauncher([](const std::vector<std::string>&) { return false; });
    EXPECT_FALSE(openUrl(u"http://example.cn/"));  // a launcher that fails is reported
}

TEST_F(ShellTest, TaskBarSetsTheWorkAreaOfMaximisedWindows) {
    RecordingWindow frame;
    frame.create(u"Frame", u"行情", Rect{}, nullptr, 0, false);
    frame.show(SW_SHOWMAXIMIZED);
    Window* bar = findWindow(WStringView(u"HHTaskBar"), std::nullopt);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(taskBarVisible());
    EXPECT_EQ(bar->rect(), (Rect{0, 0, 240, 26}));
    // The bar is 26 high, so a maximised window starts right below it.
    EXPECT_EQ(frame.rect().top, 26);
    showTaskBar(false);  // full screen as the frame makes it: hide the bar, move the top up
    EXPECT_FALSE(taskBarVisible());
    frame.move(Rect{0, 0, 240, 320});
    EXPECT_EQ(frame.log.back(), "size 2 240 320");
    // Maximising again with the bar hidden must take the whole screen. A work area still reserving
    // the bar would put the top back at 26.
    frame.show(SW_SHOWMAXIMIZED);
    EXPECT_EQ(frame.rect(), (Rect{0, 0, 240, 320}));
}

TEST_F(ShellTest, SoftInputPanelShowsHidesAndMoves) {
    ASSERT_NE(findWindow(WStringView(u"MS_SIPBUTTON"), std::nullopt), nullptr);
    SipInfo info = sipGetInfo();
    EXPECT_FALSE(info.flags & SIPF_ON);
    // The closed panel already has its place, 80 high from 214 to 294, while the visible desktop
    // runs from below the task bar to the bottom of the screen.
    EXPECT_EQ(info.inputRect, (Rect{0, 214, 240, 294}));
    EXPECT_EQ(info.visibleDesktop, (Rect{0, 26, 240, 320}));
    EXPECT_TRUE(sipShowIm(true));
    info = sipGetInfo();
    EXPECT_TRUE(info.flags & SIPF_ON);
    // An open panel cuts the visible desktop off at its own top edge, 214 instead of 320.
    EXPECT_EQ(info.visibleDesktop.bottom, 214);
    info.flags &= ~SIPF_ON;  // how a text field closes it: clear the flag, write it back
    sipSetInfo(info);
    EXPECT_FALSE(sipGetInfo().flags & SIPF_ON);
    // An empty rectangle is refused. The one after it moves the panel to just below the task bar,
    // again 80 high.
    EXPECT_FALSE(sipSetDefaultRect(Rect{}));
    EXPECT_TRUE(sipSetDefaultRect(Rect{0, 26, 240, 106}));
    EXPECT_EQ(sipGetInfo().inputRect, (Rect{0, 26, 240, 106}));
    // Works on the same SIPF_ON flag as sipShowIm, and a request other than up or down, such as 9,
    // returns false.
    EXPECT_TRUE(sipPreference(nullptr, SIP_UP));
    EXPECT_TRUE(sipGetInfo().flags & SIPF_ON);
    EXPECT_TRUE(sipPreference(nullptr, SIP_DOWN));
    EXPECT_FALSE(sipGetInfo().flags & SIPF_ON);
    EXPECT_FALSE(sipPreference(nullptr, 9));
    const WString im = sipCurrentIm();
    EXPECT_FALSE(im.empty());
    EXPECT_FALSE(sipSetCurrentIm(u""));
    EXPECT_TRUE(sipSetCurrentIm(im));
    EXPECT_EQ(sipCurrentIm(), im);
}

// Builds one bubble for several tests, with id 1 and two soft keys that send commands 100 and 2 to
// sink. The sink may be null, as in the duration test.
Notification minimiseBubble(Window* sink) {
    Notification n;
    n.id = 1;
    n.title = u"激活";
    n.html = u"<html><body><form method=\"POST\" action=><p>是否激活程序</p></body></html>";
    n.durationSeconds = 5;
    n.sink = sink;
    n.softKeys = {{u"激活", 100}, {u"取消", 2}};
    return n;
}

TEST_F(ShellTest, BubbleShowsItsTextAndSendsItsSoftKeyCommands) {
    RecordingWindow frame;
    frame.create(u"Frame", u"QD", Rect{0, 0, 240, 320});
    // Updating an id that was never added fails and must not add it, since the add that follows
    // has to be the first entry in the backend's list.
    EXPECT_FALSE(notificationUpdate(minimiseBubble(&frame)));
    EXPECT_TRUE(notificationAdd(minimiseBubble(&frame)));
    EXPECT_TRUE(notificationShown(1));
    EXPECT_EQ(describeNotifications(), "Notification [激活] 是否激活程序\n");
    EXPECT_EQ(backend->notifications, (std::vector<std::string>{"add [激活] 是否激活程序"}));
    Window* bubble = findWindow(WStringView(u"NotificationBubble"), std::nullopt);
    ASSERT_NE(bubble, nullptr);
    const Rect r = bubble->screenRect();
    // A control tap: if any tap on the bubble sent the command, the search below would prove
    // nothing.
    feedTap(r.left + 2, r.top + 2);  // not on a soft key
    pump(2);
    EXPECT_FALSE(frame.has("command 100"));
    // The first soft key lies left of the middle of the bottom row.
    for (int x = r.left + 4; x < (r.left + r.right) / 2 && !frame.has("command 100"); x += 6) {
        // Walks along the row 12 pixels above the bottom edge in steps of 6, so the test does not
        // depend on the key's exact width. The loop stops at the first hit.
        feedTap(x, r.bottom - 12);
        pump(2);
    }
    EXPECT_TRUE(frame.has("command 100"));
    EXPECT_FALSE(notificationShown(1));  // a soft key hides the bubble
    // Hidden is not removed: the bubble still has to be taken out once, and only the second try
    // finds nothing.
    EXPECT_TRUE(notificationRemove(1));
    EXPECT_FALSE(notificationRemove(1));
    EXPECT_EQ(backend->notifications.back(), "remove [激活] 是否激活程序");
}

TEST_F(ShellTest, BubbleHidesAfterItsDuration) {
    Notification n = minimiseBubble(nullptr);
    // A duration of 0 sets no time limit, so the bubble is still there after pumping. The update
    // to 1 second then has to start the clock on a bubble already shown.
    n.durationSeconds = 0;
    notificationAdd(n);
    pump();
    EXPECT_TRUE(notificationShown(1));
    n.durationSeconds = 1;
    EXPECT_TRUE(notificationUpdate(n));
    EXPECT_TRUE(pumpUntil([] { return !notificationShown(1); }, 3000));
    EXPECT_EQ(describeNotifications(), "");
}

TEST_F(ShellTest, HtmlToTextKeepsOnlyTheText) {
    EXPECT_EQ(htmlToText(u"<p>a<b>b</b></p> "), u"ab");
    EXPECT_EQ(htmlToText(u"plain"), u"plain");
    // A tag that never closes swallows the rest of the text instead of leaking markup into it.
    EXPECT_EQ(htmlToText(u"<unclosed"), u"");
}

TEST_F(ShellTest, TapAndHoldNeedsThePressedStylus) {
    RecordingWindow frame;
    frame.create(u"Frame", u"QD", Rect{0, 0, 240, 320});
    // No press is in progress, so both calls must return 0 at once instead of waiting for a hold.
    EXPECT_EQ(recognizeGesture(&frame, Point{5, 5}, SHRG_RETURNCMD), 0);
    EXPECT_EQ(recognizeGesture(nullptr, Point{5, 5}, SHRG_RETURNCMD), 0);
}

}  // namespace
