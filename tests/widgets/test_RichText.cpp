// RichText in a shown form: taps land on the link painted at the point (also on a link's
// wrapped second line), FIRE and the command "确定" raise the link's HyperEvent, UP and
// DOWN move between links and scroll the form, and the focus is remembered.
#include <gtest/gtest.h>

#include <memory>

#include "WidgetFixture.h"
#include "ui/Command.h"
#include "ui/Container.h"
#include "ui/TestStyles.h"
#include "widgets/InlineItemContainer.h"
#include "widgets/InlinePainters.h"
#include "widgets/InlineRuns.h"
#include "widgets/RichText.h"

using namespace widgettest;
using Id = StylePropertyId;

namespace {

constexpr plat::COLORREF kA = 0x0000C0, kAFocused = 0x0000FF;
constexpr plat::COLORREF kB = 0x00C000, kBFocused = 0x00FF00;

// A link look with an inline background of its own, and the same shape when focused.
Style* linkLook(plat::COLORREF back, plat::COLORREF focusedBack) {
    auto shaped = [](plat::COLORREF c) {
        Style* s = testsupport::heldForTest(createInlineLinkStyle());
        s->font = uitest::fixedFont();
        s->setProperty(Id::InlineBackground, std::make_shared<InlineBackgroundPainter>(c));
        return s;
    };
    Style* s = shaped(back);
    s->setProperty(Id::FocusedStyle, shaped(focusedBack));
    return s;
}

InlineHypelinkItem* link(const char16_t* text, const char16_t* href, plat::COLORREF back,
                         plat::COLORREF focused, EventListener* listener) {
    auto* l = new InlineHypelinkItem(text, href, linkLook(back, focused));
    l->name = href;
    l->action = u"forward(x)";
    l->eventListener = listener;
    return l;
}

InlineItem* text(const char16_t* s) {
    Style* st = testsupport::heldForTest(createInlineTextStyle());
    st->font = uitest::fixedFont();
    return new inLineStringItem(s, st);
}

RichText* richText(std::vector<InlineItem*> runs) {
    auto* flow = new InlineItemContainer(false, nullptr);
    for (InlineItem* r : runs) flow->append(r);
    // Focused, the item keeps its shape.
    auto* style = new Style();
    style->setProperty(Id::FocusedStyle, new Style());
    auto* rich = new RichText(u"", style);
    rich->setContent(flow);
    return rich;
}

// The middle of the pixels of a colour in the rows [top, bottom) of the back buffer.
plat::Point middleOf(const ShownForm& f, plat::COLORREF colour, int top = 0, int bottom = 9999) {
    const plat::Bitmap& screen = *f.env.display.getBackBuffer();
    int left = 9999, right = -1, up = 9999, down = -1;
    for (int y = top; y < std::min(bottom, screen.height()); ++y)
        for (int x = 0; x < screen.width(); ++x)
            if (f.env.pixel(x, y) == colour) {
                left = std::min(left, x), right = std::max(right, x);
                up = std::min(up, y), down = std::max(down, y);
            }
    EXPECT_NE(right, -1) << "no pixel of colour " << std::hex << colour;
    return {(left + right) / 2, (up + down) / 2};
}

int lowestRowOf(const ShownForm& f, plat::COLORREF colour) {
    const plat::Bitmap& screen = *f.env.display.getBackBuffer();
    for (int y = screen.height() - 1; y >= 0; --y)
        for (int x = 0; x < screen.width(); ++x)
            if (f.env.pixel(x, y) == colour) return y;
    return -1;
}

TEST(RichText, ATapLandsOnTheLinkPaintedThereAlsoOnItsWrappedLine) {
    EventRecorder events;
    // Forty letters do not fit on the line: link a runs over two lines.
    ShownForm f(
        {richText({text(u"aaaa"),
                   link(u"bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", u"a", kA, kAFocused, &events),
                   text(u"cc"), link(u"dd", u"b", kB, kBFocused, &events)})});
    // The first link has the focus; its second line lies below its first.
    const int aBottom = lowestRowOf(f, kAFocused);
    const plat::Point aSecondLine = middleOf(f, kAFocused, aBottom - 13, aBottom + 1);
    const plat::Point b = middleOf(f, kB);
    EXPECT_EQ(b.y, aSecondLine.y);  // b follows a's last segment on the same line
    f.form->pointerPressed(b.x, b.y);
    f.form->pointerReleased(b.x, b.y);
    ASSERT_EQ(events.events.size(), 1u);
    EXPECT_EQ(events.events[0].type, "HyperEvent");
    EXPECT_EQ(events.events[0].href, "b");
    EXPECT_EQ(events.events[0].script, "forward(x)");
    f.repaint();
    EXPECT_NE(lowestRowOf(f, kBFocused), -1);  // the tapped link took the focus
    f.form->pointerPressed(aSecondLine.x, aSecondLine.y);
    f.form->pointerReleased(aSecondLine.x, aSecondLine.y);
    ASSERT_EQ(events.events.size(), 2u);
    EXPECT_EQ(events.events[1].href, "a");
    // Between the runs nothing is hit: the plain text at the start raises nothing.
    const int textY = middleOf(f, kAFocused).y - 14;
    f.form->pointerPressed(f.form->contentX + 6, textY);
    f.form->pointerReleased(f.form->contentX + 6, textY);
    EXPECT_EQ(events.events.size(), 2u);
}

TEST(RichText, FireAndTheOkCommandRaiseTheFocusedLinkOnlyWithAListener) {
    EventRecorder events;
    InlineHypelinkItem* heard = link(u"aa", u"a", kA, kAFocused, &events);
    InlineHypelinkItem* deaf = link(u"bb", u"b", kB, kBFocused, nullptr);
    ShownForm f({richText({heard, text(u"x"), deaf})});
    f.form->keyPressed('5');  // the digit is no FIRE
    f.form->keyReleased('5');
    EXPECT_TRUE(events.events.empty());
    f.key(VK_RETURN);
    ASSERT_EQ(events.events.size(), 1u);
    EXPECT_EQ(events.events[0].name, "a");
    EXPECT_EQ(heard->commandAction(inlineLinkOkCommand()), 1);
    EXPECT_EQ(events.events.size(), 2u);
    f.key(VK_DOWN);
    EXPECT_TRUE(deaf->focused);
    f.key(VK_RETURN);  // focused and pressed, but nobody listens
    EXPECT_FALSE(deaf->pressed);
    EXPECT_EQ(deaf->commandAction(inlineLinkOkCommand()), 1);
    EXPECT_EQ(events.events.size(), 2u);
}

TEST(RichText, WithoutAFocusedLinkTheSearchReachesTheFirstAndTheLastLink) {
    auto flow = std::make_unique<InlineItemContainer>(false, nullptr);
    InlineHypelinkItem* first = link(u"a", u"a", kA, kAFocused, nullptr);
    InlineHypelinkItem* last = link(u"c", u"c", kB, kBFocused, nullptr);
    flow->append(first);
    flow->append(link(u"b", u"b", kA, kAFocused, nullptr));
    flow->append(last);
    EXPECT_EQ(flow->moveFocus(true, 0), 1);
    EXPECT_EQ(flow->getFocusedItem(), first);
    EXPECT_EQ(flow->moveFocus(false, 0), 0);  // no link before the first
    auto back = std::make_unique<InlineItemContainer>(false, nullptr);
    back->append(link(u"a", u"a", kA, kAFocused, nullptr));
    InlineHypelinkItem* end = link(u"c", u"c", kB, kBFocused, nullptr);
    back->append(end);
    EXPECT_EQ(back->moveFocus(false, 0), 1);
    EXPECT_EQ(back->getFocusedItem(), end);
}

TEST(RichText, DownAndUpMoveBetweenLinksAndScrollTheFormToShowThem) {
    std::vector<InlineItem*> runs{link(u"first", u"a", kA, kAFocused, nullptr)};
    for (int i = 0; i < 30; ++i) {
        runs.push_back(new InlineLineBreak());
        runs.push_back(text(u"line"));
    }
    InlineHypelinkItem* last = link(u"last", u"b", kB, kBFocused, nullptr);
    runs.push_back(last);
    RichText* rich = richText(runs);
    auto* after = new uitest::BoxItem(20, 20);
    ShownForm f({rich, after}, 240, 200);
    Container* content = f.form->getContent();
    // The digits '8' and '2' keep their meaning: nothing moves.
    EXPECT_EQ(rich->getContent()->keyPressed(KEY_NUM8, DOWN), 0);
    EXPECT_EQ(rich->getContent()->keyPressed(KEY_NUM2, UP), 0);
    f.key(VK_DOWN);  // the next link, far below: the form scrolls to it
    EXPECT_TRUE(last->focused);
    f.repaint();
    const int offset = content->getScrollYOffset();
    EXPECT_LT(offset, 0);
    EXPECT_NE(lowestRowOf(f, kBFocused), -1);
    // No link after it: the form shows the rest of the item, then its next item.
    for (int i = 0; i < 3 && !after->isFocused; ++i) {
        f.key(VK_DOWN);
        EXPECT_LE(content->getScrollYOffset(), offset);
        EXPECT_GE(content->getScrollYOffset(), content->scrollHeight - content->itemHeight);
    }
    EXPECT_TRUE(after->isFocused);
    f.key(VK_UP);  // back into the rich text: its remembered link
    EXPECT_TRUE(last->focused);
    f.key(VK_UP);
    EXPECT_TRUE(rich->getContent()->get(0)->focused);
    f.repaint();
    EXPECT_EQ(content->getScrollYOffset(), 0);
    EXPECT_NE(lowestRowOf(f, kAFocused), -1);
}

TEST(RichText, ALinkScrolledOutOfViewLosesTheFocusUntilItShowsAgain) {
    // A link at the top of a rich text far taller than the form, with a tap or UP to take
    // it back once it shows again.
    for (bool tap : {false, true}) {
        EventRecorder events;
        InlineHypelinkItem* first = link(u"first", u"a", kA, kAFocused, &events);
        std::vector<InlineItem*> runs{first};
        for (int i = 0; i < 30; ++i) {
            runs.push_back(new InlineLineBreak());
            runs.push_back(text(u"line"));
        }
        RichText* rich = richText(runs);
        ShownForm f({rich}, 240, 200);
        auto shows = [&] {
            f.repaint();
            return lowestRowOf(f, kA) != -1 || lowestRowOf(f, kAFocused) != -1;
        };
        ASSERT_TRUE(first->focused);
        // DOWN over the text: the link keeps the focus as long as any of it shows.
        int keys = 0;
        for (; shows() && keys < 10; ++keys) {
            EXPECT_TRUE(first->focused) << keys;
            f.key(VK_DOWN);
        }
        ASSERT_FALSE(shows());
        EXPECT_FALSE(first->focused);
        EXPECT_TRUE(rich->isFocused);  // the text in view keeps its item's focus
        f.key(VK_RETURN);
        f.key(VK_DOWN);
        EXPECT_TRUE(events.events.empty());
        // Back up: the step that shows the link again moves no focus.
        for (keys = 0; !shows() && keys < 10; ++keys) f.key(VK_UP);
        ASSERT_TRUE(shows());
        EXPECT_FALSE(first->focused);
        if (tap) {
            const plat::Point at = middleOf(f, kA);
            f.form->pointerPressed(at.x, at.y);
            f.form->pointerReleased(at.x, at.y);
            EXPECT_EQ(events.events.size(), 1u);
        } else {
            f.key(VK_UP);
            f.key(VK_RETURN);
        }
        EXPECT_TRUE(first->focused) << tap;
        ASSERT_EQ(events.events.size(), 1u) << tap;
        EXPECT_EQ(events.events[0].href, "a");
        f.repaint();
        EXPECT_NE(lowestRowOf(f, kAFocused), -1) << tap;
    }
}

}  // namespace
