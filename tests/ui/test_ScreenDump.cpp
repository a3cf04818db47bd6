// The text dump of the current screen and a screenshot of a whole form.
#include <gtest/gtest.h>

#include "ToolkitFixture.h"
#include "platform/Image.h"
#include "platform/ScreenSurface.h"
#include "ui/Background.h"
#include "ui/Container.h"
#include "ui/DefaultStyles.h"
#include "ui/Fonts.h"
#include "ui/Form.h"
#include "ui/ScreenDump.h"
#include "ui/ScreenHost.h"
#include "ui/StringItem.h"
#include "ui/WidgetInterfaces.h"

using namespace uitest;

namespace {

TEST(ScreenDump, ListsTheScreenSoftKeysAndTheItemTree) {
    ToolkitEnv env;
    Form form(u"f", plainStyle());
    // The quotes in the title check the escaping: the dump must put a backslash before each, or
    // the quoted title would seem to end early.
    form.setTitle(u"行情 \"A\"");
    form.getContent()->focusedStyle = plainStyle();
    auto* first = new BoxItem(40, 20);
    first->id = u"one";
    auto* text = new StringItem(u"", u"line1\nline2", plainStyle());
    form.append(first);
    form.append(text);
    Command back(u"返", Command::BACK, 1);
    form.menu.addCommand(&back);
    env.show(&form);
    int T = uiMetrics().titleBarHeight;
    std::string dump = dumpCurrentScreen();
    std::string expected = "screen Form \"行情 \\\"A\\\"\" id=" + std::to_string(form.screenId) +
                           "\nsoftkeys \"\" \"返\"\n";
    // Only the head is compared as a whole; the item tree after it is searched for single lines.
    ASSERT_EQ(dump.substr(0, expected.size()), expected) << dump;
    // Positions are those on the screen, so the content starts below the title bar, at T. The line
    // break in front pins the container to no indent, and its children to two spaces.
    EXPECT_NE(dump.find("\nContainer @0," + std::to_string(T) + " 56x36\n"), std::string::npos)
        << dump;
    EXPECT_NE(
        dump.find("\n  uitest::BoxItem id=\"one\" @0," + std::to_string(T) + " 40x20 focused\n"),
        std::string::npos)
        << dump;
    EXPECT_NE(dump.find("\n  StringItem @0," + std::to_string(T + 20)), std::string::npos) << dump;
    // A line break in a text is written as two characters, which keeps the text on its item's
    // line.
    EXPECT_NE(dump.find("text=\"line1\\nline2\""), std::string::npos) << dump;
    // Scrolling moves the dumped positions with the content.
    form.getContent()->setScrollYOffsetNow(-10);
    // The box now starts 10 pixels above the top of the content area and is listed all the same.
    EXPECT_NE(dumpCurrentScreen().find("id=\"one\" @0," + std::to_string(T - 10)),
              std::string::npos);
}

TEST(ScreenDump, AShownProgressStripHasItsLineAfterTheSoftKeys) {
    ToolkitEnv env;
    Form form(u"f", plainStyle());
    env.show(&form);
    // Ends with the soft-key line, so the search below succeeds only if the progress line follows
    // it directly.
    const std::string head = "id=" + std::to_string(form.screenId) + "\nsoftkeys \"\" \"\"\n";
    EXPECT_EQ(dumpCurrentScreen().find("progress"), std::string::npos);
    form.progressStrip.beginProgress(nullptr, 1, 7);
    form.progressStrip.setProgress(30, 7);
    EXPECT_NE(dumpCurrentScreen().find(head + "progress 30%\n"), std::string::npos)
        << dumpCurrentScreen();
    form.progressStrip.endProgress(7);
    EXPECT_EQ(dumpCurrentScreen().find("progress"), std::string::npos);
}

TEST(ScreenDump, TheHookServesThePlatformsDump) {
    ToolkitEnv env;
    Form form(u"f", plainStyle());
    form.setTitle(u"hooked");
    env.show(&form);
    installScreenDumpHook();
    EXPECT_NE(plat::screenDump().find("screen Form \"hooked\""), std::string::npos);
    // Without a display the dump is an empty string, not a failure.
    setTheDisplay(nullptr);
    EXPECT_EQ(dumpCurrentScreen(), "");
    // The hook is global, so it is taken out again for the tests that follow.
    plat::setScreenDumpHook(nullptr);
}

// A status bar that shows the title on its colour, standing in for the widget library's.
class TitleBar : public StatusBar {
  public:
    void setTitle(const plat::WString& t) override { title = t; }
    void setBackgroundColor(plat::COLORREF c) override { colour = c; }
    void setTime(int64_t) override {}
    void setMessageIcon(ImagePtr) override {}
    // Takes the height from the same metric as the test's T. paintContent draws with it, so this
    // must run first.
    void calcContentSize(int, int lineWidth) override {
        contentWidth = lineWidth;
        contentHeight = uiMetrics().titleBarHeight;
    }
    void paintContent(int x, int y, int, int right, Graphics* g) override {
        plat::Dc* dc = g->getDC();
        dc->fillRect(plat::Rect{x, y, right, y + contentHeight}, colour);
        // The text is drawn without a background of its own, so the fill stays visible around the
        // glyphs.
        dc->setBkMode(plat::TRANSPARENT);
        dc->setTextColor(0);
        plat::Rect r{x + 4, y, right, y + contentHeight};
        dc->drawText(title, r, plat::DT_VCENTER | plat::DT_SINGLELINE);
    }
    plat::WString title;
    plat::COLORREF colour = 0;
};

TEST(ScreenShot, AFormWithTitleItemsScrollBarAndSoftKeys) {
    WidgetFactory factory;
    factory.createStatusBar = [](const plat::WString&,
                                 const plat::WString&) -> std::unique_ptr<StatusBar> {
        return std::make_unique<TitleBar>();
    };
    // Set before the environment and the form exist, so that the status bar they get is a
    // TitleBar.
    setWidgetFactory(factory);
    {
        ToolkitEnv env(240, 320);
        Form form(u"f", createFormStyle().get());
        form.setTitle(u"自选股 Quotes");
        // Fourteen rows are more than the screen holds, which brings up the scroll bar checked
        // below.
        for (int i = 0; i < 14; ++i) {
            auto* s = new StringItem(u"", plat::format(u"第%d行 row %d", i + 1, i + 1),
                                     i % 3 == 0 ? HYPERLINK : PLAIN, createStringItemStyle().get());
            form.append(s);
        }
        Command back(u"返回", Command::BACK, 1), refresh(u"刷新", Command::SCREEN, 4),
            search(u"搜索", Command::SCREEN, 5);
        form.menu.addCommand(&back);
        form.menu.addCommand(&refresh);
        form.menu.addCommand(&search);
        env.show(&form);
        // 0x28 is the down arrow, so the picture shows the form after a key press and not as first
        // shown.
        form.keyPressed(0x28);
        form.keyReleased(0x28);
        std::string error;
        ASSERT_TRUE(plat::writePng(*env.display.getBackBuffer(), "form_screenshot.png", &error))
            << error;
        // Title bar, a scroll bar at the right edge and the soft-key bar were painted.
        int T = uiMetrics().titleBarHeight;
        // The colour of a TitleBar starts at 0, so a match shows that the theme's colour reached
        // setBackgroundColor.
        EXPECT_EQ(env.pixel(120, 2), hostThemeColour(u"sys-menu-bc", 0xC0C0C0));
        // The bar is 12 pixels wide times the scale, so at scale 1 its left column is 228.
        int barX = 240 - int(12 * uiMetrics().scale);
        EXPECT_EQ(env.pixel(barX, T + 5), 0x666668u);      // the bar's frame
        EXPECT_EQ(env.pixel(barX + 5, T + 5), 0xE4E4E4u);  // its upper button
        EXPECT_EQ(env.pixel(120, 320 - 2), 0xC0C0C0u);     // the soft-key bar
        // The status bar came from this test's factory, so it is dropped here, while the
        // environment still exists.
        destroyStatusBar();
    }
    // Global as well: later tests must not get a TitleBar.
    setWidgetFactory({});
}

}  // namespace
