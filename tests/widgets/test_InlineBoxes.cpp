// The inline box model: the three parts of a box's shape with its decoration, the line
// layout of runs (Latin and Chinese text, line breaks, spacers) and the inline painters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/PaintSurface.h"
#include "ui/Style.h"
#include "ui/TestStyles.h"
#include "ui/ToolkitFixture.h"
#include "widgets/InlineItemContainer.h"
#include "widgets/InlinePainters.h"
#include "widgets/InlineRuns.h"

using namespace uitest;

namespace {

// A box whose content extents are given.
struct FixedBox : InlineItem {
    FixedBox(InlineExtent f, InlineExtent m, InlineExtent l, bool newLine, Style* s)
        : InlineItem(0, s), f_(f), m_(m), l_(l), newLine_(newLine) {}
    // Ignores the room offered and hands the given extents to the base class, so the tests see
    // just what InlineItem adds to them.
    int calcContentSize(int, int) override {
        firstContent = f_;
        middleContent = m_;
        lastContent = l_;
        startsOnNewLine = newLine_;
        // The result says whether the content fits on the current line: 1 only if there is neither
        // a middle nor a last part and the box does not start on a new line.
        return m_.height == 0 && l_.height == 0 && !newLine_ ? 1 : 0;
    }
    InlineExtent f_, m_, l_;
    bool newLine_;
};

// Margins 1/2 (left/right) 3/4 (top/bottom), paddings 1/1/2/2, a border of 1: H = 7, V = 13.
Style* decorated() {
    // Across: margins 1 + 2, paddings 1 + 1 and the border twice make 7. Down: margins 3 + 4,
    // paddings 2 + 2 and the border twice make 13.
    auto* s =
        new Style(1, 2, 3, 4, 1, 1, 2, 2, 0, 0, 0, 0, std::nullopt, nullptr, nullptr, nullptr);
    s->setProperty(StylePropertyId::InlineBorder, std::make_shared<InlineBorderPainter>(1, 0));
    return s;
}

TEST(InlineBox, TheVerticalDecorationGoesToOnePartOnly) {
    // f, m and l are the content extents put in; first, middle and last are the decorated extents
    // expected back.
    struct Case {
        const char* what;
        InlineExtent f, m, l;
        bool newLine;
        InlineExtent first, middle, last;
        int fits;
    };
    // Each part that has content grows by 7 in width. The 13 of height goes to the middle block if
    // there is one (28 + 13 = 41), else to the last segment, else to the first (14 + 13 = 27).
    const Case cases[] = {
        {"one line", {10, 14}, {}, {}, false, {17, 27}, {}, {}, 1},
        {"two lines", {10, 14}, {}, {5, 14}, false, {17, 14}, {}, {12, 27}, 0},
        {"three parts", {10, 14}, {30, 28}, {5, 14}, false, {17, 14}, {37, 41}, {12, 14}, 0},
        {"starts below", {}, {30, 14}, {5, 14}, true, {}, {37, 27}, {12, 14}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FixedBox box(c.f, c.m, c.l, c.newLine, decorated());
        // Has to come first: it is the call that takes the room and lays the box out, while the
        // next two take no arguments and report what it found.
        EXPECT_EQ(box.getFirstSegment(100, 100), c.first);
        EXPECT_EQ(box.getMiddleBlock(), c.middle);
        EXPECT_EQ(box.getLastSegment(), c.last);
        EXPECT_EQ(box.fitsOnLine, c.fits);
        EXPECT_EQ(box.height, c.first.height + c.middle.height + c.last.height);
        // Left margin, border and left padding; the next line adds up the same three from the top.
        EXPECT_EQ(box.contentX, 1 + 1 + 1);
        EXPECT_EQ(box.contentY, 3 + 1 + 2);
    }
}

TEST(InlineBox, EdgesAreOutsideAndHiddenBoxesTakeNoRoom) {
    FixedBox box({10, 14}, {20, 14}, {5, 14}, false, new Style());
    box.layout(100, 100);
    // The first pair of coordinates is tested against the first segment, the second against the
    // middle block and the last segment below it. The pair not under test is negative, so it hits
    // nothing. In the second pair y = 20 lies 6 below the middle block of 14, in the last segment.
    EXPECT_TRUE(box.contains(5, 7, -1, -1));    // first segment
    EXPECT_FALSE(box.contains(0, 7, -1, -1));   // its left edge
    EXPECT_FALSE(box.contains(10, 7, -1, -1));  // its right edge
    EXPECT_TRUE(box.contains(-9, -9, 19, 7));   // middle block
    EXPECT_TRUE(box.contains(-9, -9, 4, 20));   // last segment
    EXPECT_FALSE(box.contains(-9, -9, 6, 20));  // right of the last segment
    box.actionable = 3;
    box.setVisible(false);
    // Hiding puts actionable aside and sets it to 0. A second hiding that saved it again would
    // store that 0, and the 3 could not come back below.
    box.setVisible(false);  // twice changes nothing
    EXPECT_EQ(box.actionable, 0);
    EXPECT_EQ(box.getFirstSegment(100, 100), InlineExtent{});
    EXPECT_EQ(box.width, 0);
    box.setVisible(true);
    EXPECT_EQ(box.actionable, 3);
    // A style's visibility property: "false" hides, any other value shows.
    Style* off = new Style();
    // In capitals, to show that letter case does not matter.
    off->setProperty(StylePropertyId::MakeVisible, plat::WString(u"FALSE"));
    box.setStyle(off);
    EXPECT_FALSE(box.isVisible());
    Style* on = new Style();
    on->setProperty(StylePropertyId::MakeVisible, plat::WString(u"true"));
    box.setStyle(on);
    EXPECT_TRUE(box.isVisible());
}

// --- the line layout ---

Style* runStyle() {
    Style* s = testsupport::heldForTest(createInlineTextStyle());
    s->font = fixedFont();  // Latin 6, Chinese 12 pixels wide, lines 14 high
    return s;
}

InlineItem* run(const char16_t* text) {
    return new inLineStringItem(text, runStyle());
}

// x1, y1 is where the first segment stands; x2, y2 is where the part below it begins, filled in
// even if the box has no such part.
struct Placed {
    int x1, y1, x2, y2;
    InlineExtent first, last;
    bool operator==(const Placed&) const = default;
};

// Lets a failed comparison print readable positions and sizes.
std::ostream& operator<<(std::ostream& o, const Placed& p) {
    return o << "(" << p.x1 << "," << p.y1 << " " << p.x2 << "," << p.y2 << " first "
             << p.first.width << "x" << p.first.height << " last " << p.last.width << "x"
             << p.last.height << ")";
}

// Lays the boxes out in a flow 60 pixels wide with a gap of 2 between boxes.
std::vector<Placed> flow(std::vector<InlineItem*> boxes, InlineItemContainer& c) {
    for (InlineItem* b : boxes) c.append(b);
    // This one call places all the boxes, so they have to be appended before it; their positions
    // are read back from the boxes themselves.
    c.getFirstSegment(60, 60);
    std::vector<Placed> out;
    for (InlineItem* b : boxes) out.push_back({b->x1, b->y1, b->x2, b->y2, b->first, b->last});
    return out;
}

TEST(InlineFlow, RunsOfLatinAndChineseTextWrapIntoTheLines) {
    struct Case {
        const char* what;
        // A function instead of a list, so a case makes its boxes only when it is run.
        std::vector<InlineItem*> (*boxes)();
        std::vector<Placed> placed;
        InlineExtent first, middle, last;
    };
    // In the case with three lines, 12 characters of 12 pixels are spread 4, 4 and 4: the first
    // and last segments are 48 wide, while the middle block is reported with the full 60.
    const Case cases[] = {
        {"two runs on one line",
         [] {
             // The second run starts at 18 + 2 = 20 and ends at 20 + 24 = 44.
             return std::vector<InlineItem*>{run(u"aaa"), run(u"中文")};
         },
         {{0, 0, 0, 14, {18, 14}, {}}, {20, 0, 0, 14, {24, 14}, {}}},
         {44, 14},
         {},
         {}},
        {"a run goes on from the rest of the line and the next one follows its last segment",
         [] {
             // After 48 + 2 there are 10 pixels left, enough for one "b" of 6. The other five take
             // 30 on the next line, and "cc" follows at 30 + 2 = 32 and ends at 44.
             return std::vector<InlineItem*>{run(u"aaaaaaaa"), run(u"bbbbbb"), run(u"cc")};
         },
         {{0, 0, 0, 14, {48, 14}, {}},
          {50, 0, 0, 14, {6, 14}, {30, 14}},
          {32, 14, 0, 28, {12, 14}, {}}},
         {56, 14},
         {},
         {44, 14}},
        {"a Chinese run whose first character does not fit starts on the next line",
         [] {
             // A character of 12 does not fit into the 10 pixels left, so the first segment is
             // empty and y1 is already 14. The first line stays 48 wide, without the gap.
             return std::vector<InlineItem*>{run(u"aaaaaaaa"), run(u"中文字")};
         },
         {{0, 0, 0, 14, {48, 14}, {}}, {50, 14, 0, 14, {}, {36, 14}}},
         {48, 14},
         {},
         {36, 14}},
        {"three lines give a middle block",
         [] { return std::vector<InlineItem*>{run(u"一二三四五六七八九十百千")}; },
         {{0, 0, 0, 14, {48, 14}, {48, 14}}},
         {48, 14},
         {60, 14},
         {48, 14}},
        {"a line break ends the line",
         [] {
             // The break stands at 12 + 2 = 14 and takes the remaining 46 pixels with no height,
             // which makes the first line the full 60 wide.
             return std::vector<InlineItem*>{run(u"aa"), new InlineLineBreak(), run(u"bb")};
         },
         {{0, 0, 0, 14, {12, 14}, {}}, {14, 14, 0, 14, {46, 0}, {}}, {0, 14, 0, 28, {12, 14}, {}}},
         {60, 14},
         {},
         {12, 14}},
        {"a spacer is cut to the room left on the line",
         [] {
             // Only 60 - 50 = 10 of the 20 pixels are left. The spacer is 10 high on a line of 14
             // and stands at its bottom, hence y = 4.
             return std::vector<InlineItem*>{run(u"aaaaaaaa"), new InlineSpacer(20, 10)};
         },
         {{0, 0, 0, 14, {48, 14}, {}}, {50, 4, 0, 14, {10, 10}, {}}},
         {60, 14},
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Style* gap = new Style();
        // The container uses its horizontal padding as the gap between boxes; the first box still
        // starts at 0.
        gap->paddingHorizontal = 2;
        InlineItemContainer container(false, gap);
        EXPECT_EQ(flow(c.boxes(), container), c.placed);
        EXPECT_EQ(container.firstContent, c.first);
        EXPECT_EQ(container.middleContent, c.middle);
        EXPECT_EQ(container.lastContent, c.last);
    }
}

TEST(InlineFlow, TextRunsReportTheirLinesAndAnEmptyRunTakesNoRoom) {
    inLineStringItem oneLine(u"abc", runStyle());
    EXPECT_EQ(oneLine.getFirstSegment(100, 100), (InlineExtent{18, 14}));
    EXPECT_EQ(oneLine.fitsOnLine, 1);
    inLineStringItem notFirst(u"abcdefgh", runStyle());
    // The first argument is the room left on the current line, the second the width of a whole
    // line. So the run moves down undivided, with its 8 letters making 48.
    notFirst.getFirstSegment(5, 100);  // not even the first letter fits
    EXPECT_TRUE(notFirst.startsOnNewLine);
    EXPECT_EQ(notFirst.first, InlineExtent{});
    EXPECT_EQ(notFirst.getLastSegment(), (InlineExtent{48, 14}));
    inLineStringItem empty(u"", runStyle());
    EXPECT_EQ(empty.getFirstSegment(100, 100), InlineExtent{});
    PaintSurface s(10, 10);
    empty.paint(0, 0, 0, 0, &s.g);
    EXPECT_EQ(s.art(), join(std::vector<std::string>(10, "..........")));
}

// --- painters ---

TEST(InlinePainters, TheBackgroundFillsTheFirstLineToTheBlockEndThenTheBlockAndTheLastLine) {
    PaintSurface s(10, 7);
    // The first segment is 3 wide at x = 4, but its fill runs on to column 8, where the block of 8
    // that starts at column 1 ends. The last segment fills just its own 4 columns.
    InlineShape shape{4, 0, 1, 2, 3, 2, 8, 3, 4, 2, false};
    InlineBackgroundPainter(kRed).paintInline(shape, &s.g);
    EXPECT_EQ(s.art(), join({"....RRRRR.", "....RRRRR.", ".RRRRRRRR.", ".RRRRRRRR.", ".RRRRRRRR.",
                             ".RRRR.....", ".RRRR....."}));
    PaintSurface below(10, 4);
    // The empty first segment at x = 4 leaves no mark; only the last segment of 3 by 2 at column 1
    // is filled.
    shape = InlineShape{4, 0, 1, 0, 0, 0, 0, 0, 3, 2, true};  // nothing on the first line
    InlineBackgroundPainter(kBlue).paintInline(shape, &below.g);
    EXPECT_EQ(below.art(), join({".BBB......", ".BBB......", "..........", ".........."}));
}

TEST(InlinePainters, TheBorderOfOneSegmentIsAFrameAroundItsPaddedBox) {
    PaintSurface s(8, 6);
    // The segment's width of 4 lies between the side lines in columns 1 and 6, and the inside is
    // left unpainted.
    InlineShape shape{1, 1, 1, 5, 4, 3, 0, 0, 0, 0, false};
    InlineBorderPainter(1, kBlack).paintInline(shape, &s.g);
    EXPECT_EQ(s.art(),
              join({"........", ".######.", ".#....#.", ".#....#.", ".######.", "........"}));
}

}  // namespace
