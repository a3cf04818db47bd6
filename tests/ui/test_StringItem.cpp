#include <gtest/gtest.h>

#include "PaintSurface.h"
#include "TestStyles.h"
#include "ui/StringItem.h"

using namespace uitest;

namespace {

struct WrapCase {
    const char* name;
    plat::WString text;
    int width;
    std::vector<size_t> lineLengths;
};

TEST(StringItem, WrapsChineseAndLatinTextForTheWidth) {
    plat::WString chinese;
    for (int i = 0; i < 30; ++i) chinese += u"股";  // 12 pixels each: 360 in all
    plat::WString latin(50, u'a');                  // 6 pixels each: 300 in all
    plat::WString mixed = u"上证指数 3051.22 涨幅 +1.25% 成交 2345亿";
    const WrapCase cases[] = {
        // A line never reaches its limit: the unit that would reach it opens the next one.
        {"chinese 240", chinese, 240, {19, 11}},   {"chinese 480", chinese, 480, {30}},
        {"latin 240", latin, 240, {39, 11}},       {"latin 480", latin, 480, {50}},
        {"mixed 240", mixed, 240, {mixed.size()}},  // exactly 240 wide: fits {"mixed 120", mixed,
                                                    // 120, {14, 16, 1}},
    };
    for (const WrapCase& c : cases) {
        StringItem item(u"", c.text, plainStyle(2));
        int width = item.getItemWidth(c.width, c.width);
        ASSERT_EQ(item.lines.size(), c.lineLengths.size()) << c.name;
        for (size_t i = 0; i < c.lineLengths.size(); ++i)
            EXPECT_EQ(item.lines[i].size(), c.lineLengths[i]) << c.name << " line " << i;
        EXPECT_LE(width, c.width) << c.name;
        int n = int(c.lineLengths.size());
        EXPECT_EQ(item.itemHeight, n * 14 + (n - 1) * 2) << c.name;  // lines and their gaps
    }
}

TEST(StringItem, FirstLineUsesTheFirstLineWidth) {
    StringItem item(u"", plat::WString(20, u'x'), plainStyle());
    item.layout(60, 120);  // 9 units on the first line, then 19
    ASSERT_EQ(item.lines.size(), 2u);
    EXPECT_EQ(item.lines[0].size(), 9u);
    EXPECT_EQ(item.lines[1].size(), 11u);
}

TEST(StringItem, WithoutWrapStaysOnOneLine) {
    StringItem item(u"", plat::WString(40, u'x'), plainStyle());
    item.setWrap(false);
    item.layout(30, 30);
    EXPECT_EQ(item.lines.size(), 1u);
    EXPECT_EQ(item.contentWidth, 240);
    EXPECT_EQ(item.itemWidth, 30);  // the item is never wider than the line
}

TEST(StringItem, EmptyTextHasNoContent) {
    StringItem item(u"", u"", plainStyle());
    item.layout(240, 240);
    EXPECT_EQ(item.contentWidth, 0);
    EXPECT_EQ(item.contentHeight, 0);
    EXPECT_EQ(item.itemHeight, 0);
    EXPECT_TRUE(item.lines.empty());
    item.setText(u"ab");
    item.layout(240, 240);
    EXPECT_EQ(item.contentWidth, 12);
    item.setText(u"");
    EXPECT_TRUE(item.lines.empty());
}

TEST(StringItem, TakesColourFontAndIndentFromTheStyle) {
    Style* s = plainStyle();
    s->fontColorValue = ColorValue(0x123456);
    s->setProperty(StylePropertyId::TextIndent, StyleIntValue{2});
    StringItem item(u"", u"ab", s);
    EXPECT_EQ(item.textColor, 0x123456u);
    item.layout(240, 240);
    EXPECT_EQ(item.lineSpacing, 2);
    EXPECT_EQ(item.getText(), u"    ab");  // the indent is written into the text
    EXPECT_EQ(item.font, fixedFont());
}

TEST(StringItem, PaintsFollowingLinesFromTheLeftBorder) {
    // The real system font draws ink; only where each line starts is checked.
    Style* s = new Style();
    s->fontColor = kBlack;
    StringItem item(u"", plat::WString(30, u'W'), s);
    PaintSurface surface(240, 80);
    item.paint(50, 0, 0, 170, &surface.g, false);
    ASSERT_GE(item.lines.size(), 2u);
    int lineHeight = item.lineSize().cy;
    auto inkLeft = [&](int top) {
        for (int x = 0; x < 240; ++x)
            for (int y = top; y < top + lineHeight; ++y)
                if (surface.at(x, y) != kWhite) return x;
        return -1;
    };
    EXPECT_GE(inkLeft(0), 50);          // the first line starts at x
    EXPECT_GE(inkLeft(lineHeight), 0);  // the next ones at the left border
    EXPECT_LT(inkLeft(lineHeight), 10);
}

TEST(StringItem, LoggedInMarkIsRed) {
    Style* s = plainStyle();
    s->font = nullptr;
    s->fontColor = kBlack;
    StringItem item(u"", u"委", s);
    PaintSurface surface(40, 20);
    loginFlag = true;
    item.paint(0, 0, 0, 40, &surface.g, false);
    loginFlag = false;
    bool red = false;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            red |= (surface.at(x, y) & 0xFF) > 0x80 && surface.at(x, y) != kWhite;
    EXPECT_TRUE(red);
}

}  // namespace
