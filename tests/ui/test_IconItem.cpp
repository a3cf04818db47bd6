/*
 * Measures where an item places its text and picture, then follows a picture from a style's file
 * property through the image cache into the item. The layout tests build an item from text, an
 * in-memory picture and a plain style, call layout and read the resulting fields. The IconFiles
 * tests write PNG files to a temporary folder, name them by device path in a style and let
 * setStyle load them. The expected numbers rest on text 6 pixels wide per character and 14 high
 * per line.
 */
#include <gtest/gtest.h>

#include "TestStyles.h"
#include "platform/DevicePath.h"
#include "platform/Image.h"
#include "support/TempDir.h"
#include "ui/Container.h"
#include "ui/IconItem.h"
#include "ui/ImageCache.h"

using namespace uitest;

namespace {

ImagePtr picture(int w, int h, plat::COLORREF c = 0) {
    return std::make_shared<plat::Bitmap>(w, h, plat::Bitmap::toPixel(c));
}

// The picture is 20 high and the text 14, so 6 pixels are spare: centring gives 6 / 2 = 3, top 0
// and bottom all 6. Layout 0 centres too.
TEST(IconItem, TallerPictureCentresTheTextUnlessTopOrBottom) {
    struct Case {
        int layout, textYOffset;
    } cases[] = {{0, 3}, {LAYOUT_VCENTER, 3}, {LAYOUT_TOP, 0}, {LAYOUT_BOTTOM, 6}};
    for (const Case& c : cases) {
        IconItem item(u"ab", picture(10, 20), plainStyle(0, 0, c.layout));
        item.layout(240, 240);
        EXPECT_EQ(item.textYOffset, c.textYOffset) << c.layout;
        EXPECT_EQ(item.contentHeight, 20);
        EXPECT_EQ(item.contentWidth, 10 + 12);
        EXPECT_EQ(item.imageX, 0);
    }
}

TEST(IconItem, TextBesideThePictureWrapsInWhatIsLeft) {
    IconItem item(plat::WString(20, u'x'), picture(30, 4), plainStyle());
    item.layout(100, 100);
    // 70 pixels are left for 6-pixel units: 11 fit before the width would reach 70.
    ASSERT_EQ(item.lines.size(), 2u);
    EXPECT_EQ(item.lines[0].size(), 11u);
    EXPECT_LE(item.contentWidth, 100);
}

TEST(IconItem, RightPictureFollowsTheTextInsideTheItem) {
    IconItem item(u"abc", picture(10, 10), plainStyle());
    item.setImagePosition(IconItem::IMAGE_RIGHT);
    item.layout(200, 200);
    // Three characters of 6 pixels end at 18, where the picture starts with no gap; 18 + 10 gives
    // the content width.
    EXPECT_EQ(item.imageX, 18);
    EXPECT_EQ(item.contentWidth, 28);
    IconItem wide(u"abc", picture(10, 10), plainStyle(0, 0, LAYOUT_EXPAND));
    wide.setImagePosition(IconItem::IMAGE_RIGHT);
    wide.layout(200, 200);
    EXPECT_EQ(wide.imageX, 190);  // an expanding item puts it at the end of the line
    EXPECT_EQ(wide.itemWidth, 200);
}

TEST(IconItem, PictureAboveAddsItsHeightAndGap) {
    IconItem item(u"abcdef", picture(10, 8), plainStyle(3));
    item.setImagePosition(IconItem::IMAGE_TOP);
    item.layout(240, 240);
    EXPECT_EQ(item.contentHeight, 14 + 3 + 8);
    EXPECT_EQ(item.contentWidth, 36);
    // The picture is centred over the wider text: (36 - 10) / 2 = 13.
    EXPECT_EQ(item.imageX, 13);
    EXPECT_EQ(item.imageY, 0);
    item.setImagePosition(IconItem::IMAGE_BOTTOM);
    // The position is changed on an item already laid out, so a second layout has to move the
    // picture to 14 + 3 = 17.
    item.layout(240, 240);
    EXPECT_EQ(item.imageY, 17);
}

TEST(IconItem, StylePositionProperty) {
    Style* s = plainStyle();
    s->setProperty(StylePropertyId::IconPosition, StyleIntValue{1});
    IconItem item(u"a", nullptr, s);
    item.layout(240, 240);
    EXPECT_EQ(item.imagePosition, IconItem::IMAGE_RIGHT);
    Style* odd = plainStyle();
    odd->setProperty(StylePropertyId::IconPosition, StyleIntValue{9});  // unknown: kept
    item.setStyle(odd);
    EXPECT_EQ(item.imagePosition, IconItem::IMAGE_RIGHT);
}

class IconFiles : public ::testing::Test {
  protected:
    void SetUp() override { plat::setProgramFolder(dir.path()); }
    void TearDown() override {
        // The cache is keyed by path and outlives a test, so a picture left in it could answer for
        // a file of the same name in the next test.
        clearImageCache();
        plat::setProgramFolder("");
    }
    // Makes a blank PNG whose size tells the tests which file was loaded. A failed ASSERT leaves
    // this helper but not the test that called it.
    void write(const std::string& name, int w, int h) {
        std::string host = dir / ("QD Resource/" + name);
        testsupport::writeHostFile(host, "");
        ASSERT_TRUE(plat::writePng(plat::Bitmap(w, h), host));
    }
    testsupport::TempDir dir;
};

TEST_F(IconFiles, IndexPlaceholderGivesTheItemsOwnIndex) {
    for (int i = 0; i < 3; ++i) write("opt" + std::to_string(i) + ".png", i + 1, 1);
    Style* s = plainStyle();
    s->setProperty(StylePropertyId::IconFile,
                   plat::WString(u"\\QD Pilot\\QD Resource\\opt%INDEX%.png"));
    Container group(false);
    IconItem* items[3];
    for (IconItem*& item : items) {
        item = new IconItem(u"option", nullptr, nullptr);  // no ids: all ids are equal
        group.add(item);
    }
    for (int i = 0; i < 3; ++i) {
        // Styles are set after all three items are in the group, since the index is an item's
        // place there. Widths 1, 2 and 3 show that opt0, opt1 and opt2 were each picked.
        items[i]->setStyle(s);
        ASSERT_TRUE(items[i]->getImage()) << i;
        EXPECT_EQ(items[i]->getImage()->width(), i + 1) << i;
    }
}

TEST_F(IconFiles, RestyleReplacesThePictureWhichTheCacheKeeps) {
    write("a.png", 2, 2);
    write("b.png", 3, 3);
    Style* a = plainStyle();
    a->setProperty(StylePropertyId::IconFile, plat::WString(u"\\QD Pilot\\QD Resource\\a.png"));
    Style* b = plainStyle();
    b->setProperty(StylePropertyId::IconFile, plat::WString(u"\\QD Pilot\\QD Resource\\b.png"));
    IconItem item(u"x", nullptr, nullptr);
    item.setStyle(a);
    // Holding this pointer keeps the first picture alive, so a newly decoded one cannot get its
    // address and the pointer comparisons below are reliable.
    ImagePtr first = item.getImage();
    item.setStyle(b);
    EXPECT_NE(item.getImage(), first);
    EXPECT_EQ(item.getImage()->width(), 3);
    // Decoded once: the next item of that style takes the same picture.
    IconItem again(u"y", nullptr, nullptr);
    again.setStyle(a);
    EXPECT_EQ(again.getImage(), first);
    Style* missing = plainStyle();
    missing->setProperty(StylePropertyId::IconFile,
                         plat::WString(u"\\QD Pilot\\QD Resource\\c.png"));
    item.setStyle(missing);  // a failed load keeps the picture
    EXPECT_EQ(item.getImage()->width(), 3);
}

}  // namespace
