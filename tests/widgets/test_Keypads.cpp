// The on-screen keypads: the stock-code keypad's code and the script it runs, and the
// character keypad's pages, case key and what it types.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "util/QuickPaths.h"
#include "widgets/CharKeypad.h"
#include "widgets/StockCodeKeypad.h"

using namespace widgettest;

namespace {

struct CodeCase {
    std::vector<const char16_t*> keys;
    const char* actionTemplate;
    const char* script;  // the event the keypad raised; empty for none
};

class StockCodes : public ::testing::TestWithParam<CodeCase> {};

TEST_P(StockCodes, RunTheTemplateWithTheCode) {
    uitest::ToolkitEnv env;
    StockCodeKeypad keypad(nullptr);
    EventRecorder events;
    keypad.open(&events, plat::fromUtf8(GetParam().actionTemplate));
    keypad.setMode(1);
    for (const char16_t* k : GetParam().keys) keypad.typeKey(k);
    const std::string want = GetParam().script;
    ASSERT_EQ(events.events.size(), want.empty() ? 0u : 1u);
    if (!want.empty()) {
        EXPECT_EQ(events.events[0].name, want);
        EXPECT_FALSE(keypad.isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keypad, StockCodes,
    ::testing::Values(
        // The sixth character submits at once; a prefix fills up to six only.
        CodeCase{
            {u"600", u"0", u"0", u"0"}, "forward(/quote.jsp)", "forward(/quote.jsp?code=600000)"},
        CodeCase{{u"000", u"0000"}, "forward(/q.jsp?m=1)", "forward(/q.jsp?m=1&code=000000)"},
        CodeCase{{u"6", u"0", u"1", u"确定"}, "forward(/q.jsp#x)", "forward(/q.jsp?code=601#x)"},
        CodeCase{{u"确定"}, "forward(/q.jsp)", ""},  // nothing typed: nothing to submit
        CodeCase{{u"600", u"退格", u"清除", u"1", u"确定"},
                 "forward(/q.jsp)",
                 "forward(/q.jsp?code=1)"}));

TEST(StockCodeKeypad, AQuickPathNamedByTheCodeRunsInsteadOfTheTemplate) {
    uitest::ToolkitEnv env;
    quickPathMap()[u"SZZS"] = u"forward(/index.qdml)";
    StockCodeKeypad keypad(nullptr);
    EventRecorder events;
    keypad.open(&events, u"forward(/q.jsp)");
    for (const char16_t* k : {u"S", u"Z", u"Z", u"S", u"确定"}) keypad.typeKey(k);
    quickPathMap().clear();
    ASSERT_EQ(events.events.size(), 1u);
    EXPECT_EQ(events.events[0].name, "forward(/index.qdml)");
}

// Taps a key of a painted keypad: row and column in a row of `columns` equal cells.
template <class Keypad>
int tap(Keypad& k, int row, int column, int columns) {
    const int left = k.right - k.getWidth(), top = k.bottom - k.getHeight();
    const int x = left + k.getWidth() * (2 * column + 1) / (2 * columns);
    const int y = top + row * k.rowHeight() + k.keyH / 2;
    return k.pointerPressed(x, y);
}

struct TypedTexts : KeypadListener {
    void onKeypadText(const plat::WString& text) override { typed.push_back(plat::toUtf8(text)); }
    void onKeypadClosed() override { ++closed; }
    void setOverlayFlag(int, bool) override {}
    std::vector<std::string> typed;
    int closed = 0;
};

TEST(CharKeypad, TheDigitsKeypadOfAFieldInMode123CannotSwitchPages) {
    ShownForm f({});
    TypedTexts listener;
    CharKeypad keypad(&listener);
    keypad.setMode(1);
    keypad.paint(320, 240, f.env.display.getBackBufferGraphics(), true);
    EXPECT_TRUE(keypad.pageLocked);
    EXPECT_EQ(tap(keypad, 0, 2, 3), 0);  // "切换"
    EXPECT_EQ(keypad.page, 1);
    tap(keypad, 1, 0, 3);  // "1"
    tap(keypad, 4, 1, 3);  // "."
    tap(keypad, 5, 0, 2);  // "退格"
    EXPECT_EQ(listener.typed, (std::vector<std::string>{"1", ".", "退格"}));
    tap(keypad, 5, 1, 2);  // "关闭"
    EXPECT_EQ(keypad.getMode(), 0);
    EXPECT_EQ(listener.closed, 1);
}

TEST(CharKeypad, TheCaseKeyFlipsTheLetters) {
    ShownForm f({});
    TypedTexts listener;
    CharKeypad keypad(&listener);
    keypad.setKeyMode(2, false);  // upper-case letters, the case key free
    keypad.visible = true;
    keypad.paint(320, 240, f.env.display.getBackBufferGraphics(), true);
    tap(keypad, 1, 0, 7);
    tap(keypad, 4, 5, 7);  // the case key "小"
    tap(keypad, 1, 0, 7);
    tap(keypad, 4, 6, 7);  // "清"
    EXPECT_EQ(listener.typed, (std::vector<std::string>{"A", "a", "清"}));
    // Digits and letters: the digits page first, and the page key works.
    keypad.setMode(15);
    EXPECT_EQ(keypad.page, 1);
    EXPECT_EQ(tap(keypad, 0, 2, 3), 1);
    EXPECT_EQ(keypad.page, 6);
}

}  // namespace
