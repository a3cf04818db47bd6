// Picture loading through the resource folder, the path-keyed cache and the image
// background that paints a cached picture.
#include <gtest/gtest.h>

#include <filesystem>

#include "PaintSurface.h"
#include "platform/DevicePath.h"
#include "platform/Image.h"
#include "support/TempDir.h"
#include "ui/ImageBackground.h"
#include "ui/ImageCache.h"

using namespace uitest;

namespace {

class ResourceFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        plat::setProgramFolder(dir.path());
        clearImageCache();
    }
    void TearDown() override {
        clearImageCache();
        plat::setProgramFolder("");
    }
    // A picture of one colour in the resource folder; returns its device path.
    plat::WString writePicture(const std::string& name, int w, int h, plat::COLORREF c) {
        plat::Bitmap b(w, h, plat::Bitmap::toPixel(c));
        std::string host = dir / ("QD Resource/" + name);
        testsupport::writeHostFile(host, "");
        EXPECT_TRUE(plat::writePng(b, host));
        return u"\\QD Pilot\\QD Resource\\" + plat::fromUtf8(name);
    }

    testsupport::TempDir dir;
};

TEST(ImageBackgroundPaths, LandscapeVariantPrefixesTheFileName) {
    struct Case {
        const char16_t* path;
        const char16_t* landscape;
    } cases[] = {
        {u"a\\b\\logo.png", u"a\\b\\320_240logo.png"},
        {u"logo.png", u"320_240logo.png"},
        {u"", u""},
        {u"\\QD Pilot\\QD Resource\\bg.png", u"\\QD Pilot\\QD Resource\\320_240bg.png"},
    };
    for (const Case& c : cases) {
        ImageBackground bg(c.path, ImageBackground::kTile);
        EXPECT_EQ(bg.getLandscapePath(), plat::WString(c.landscape));
    }
    ImageBackground bg(u"a\\logo.png", ImageBackground::kTile);
    bg.setImage(u"A\\LOGO.PNG");  // the same path ignoring case changes nothing
    EXPECT_EQ(bg.getPath(), u"a\\logo.png");
    bg.setImage(u"b.png");
    EXPECT_EQ(bg.getLandscapePath(), u"320_240b.png");
    EXPECT_EQ(bg.getColor(), 0xFFFFFFu);
}

TEST_F(ResourceFolder, LoadImageReadsOnlyInsideTheResourceFolder) {
    plat::WString path = writePicture("pic.png", 3, 2, kRed);
    ImagePtr image = loadImage(path);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 3);
    EXPECT_EQ(plat::Bitmap::fromPixel(image->pixel(2, 1)), kRed);
    EXPECT_TRUE(loadImage(u"\\qd pilot\\qd resource\\PIC.PNG"));  // device paths ignore case
    testsupport::writeHostFile(dir / "outside.png", "");
    ASSERT_TRUE(plat::writePng(plat::Bitmap(2, 2), dir / "outside.png"));
    for (const char16_t* refused :
         {u"", u"pic.png", u"/pic.png", u"\\QD Pilot\\outside.png",
          u"\\QD Pilot\\QD Resource\\..\\outside.png", u"\\QD Pilot\\QD Resource\\.\\pic.png",
          u"/etc/passwd", u"\\QD Pilot\\QD Resource\\missing.png"}) {
        EXPECT_FALSE(loadImage(refused)) << plat::toUtf8(refused);
    }
}

TEST_F(ResourceFolder, GetImageCachesByExactPath) {
    plat::WString path = writePicture("pic.png", 2, 2, kBlue);
    ImagePtr first = getImage(path);
    ASSERT_TRUE(first);
    EXPECT_EQ(getImage(path), first);
    ImagePtr otherCase = getImage(u"\\QD Pilot\\QD Resource\\PIC.png");
    ASSERT_TRUE(otherCase);
    EXPECT_NE(otherCase, first);  // letter case makes another entry
}

TEST_F(ResourceFolder, FailedLoadsAreNotCached) {
    plat::WString path = u"\\QD Pilot\\QD Resource\\late.png";
    EXPECT_FALSE(getImage(path));
    writePicture("late.png", 1, 1, kGreen);
    EXPECT_TRUE(getImage(path));
}

// A file is decoded once for the process: a caller that paints keeps the picture it got,
// even when the file goes; a caller that checks the file (a page being built) sees a
// changed file anew, and the cache emptied (after a download) reads every file again.
TEST_F(ResourceFolder, AFileIsDecodedOnceUntilItChangesForACallerThatChecks) {
    plat::WString path = writePicture("soft.png", 2, 2, kBlue);
    ImagePtr first = getImage(path);
    ASSERT_TRUE(first);
    std::filesystem::remove(dir / "QD Resource/soft.png");
    EXPECT_EQ(getImage(path), first);    // not read again
    EXPECT_FALSE(getImage(path, true));  // checked: the file is gone
    writePicture("soft.png", 3, 1, kRed);
    EXPECT_EQ(getImage(path), first);
    ImagePtr changed = getImage(path, true);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->width(), 3);
    EXPECT_EQ(getImage(path, true), changed);  // unchanged since: the same picture
    EXPECT_EQ(getImage(path), changed);
    writePicture("soft.png", 4, 4, kGreen);
    clearImageCache();
    ASSERT_TRUE(getImage(path));
    EXPECT_EQ(getImage(path)->width(), 4);
}

TEST_F(ResourceFolder, ImageBackgroundDrawsOnceAtNaturalSizeCutByTheBox) {
    plat::WString path = writePicture("bg.png", 3, 2, kRed);
    for (int mode : {ImageBackground::kTile, ImageBackground::kStretch}) {
        PaintSurface s(8, 10);  // portrait
        ImageBackground bg(path, mode);
        bg.paint(1, 1, 6, 4, &s.g);
        bg.paint(1, 6, 2, 1, &s.g);  // a box smaller than the picture cuts it off
        EXPECT_EQ(s.art(), join({"........", ".RRR....", ".RRR....", "........", "........",
                                 "........", ".RR.....", "........", "........", "........"}))
            << mode;
        EXPECT_EQ(s.g.getClipWidth(), 8);  // the clip is put back
    }
}

TEST_F(ResourceFolder, ImageBackgroundFollowsTheOrientation) {
    plat::WString path = writePicture("bg.png", 1, 1, kRed);
    writePicture("320_240bg.png", 1, 1, kBlue);
    ImageBackground bg(path, ImageBackground::kTile);
    PaintSurface portrait(4, 6), landscape(6, 4);
    bg.paint(0, 0, 2, 2, &portrait.g);
    bg.paint(0, 0, 2, 2, &landscape.g);
    EXPECT_EQ(portrait.at(0, 0), kRed);
    EXPECT_EQ(landscape.at(0, 0), kBlue);
    bg.paint(1, 1, 2, 2, &portrait.g);
    EXPECT_EQ(portrait.at(1, 1), kRed);
}

TEST_F(ResourceFolder, ImageBackgroundWithoutPictureDrawsNothing) {
    PaintSurface s(4, 4);
    ImageBackground(u"\\QD Pilot\\QD Resource\\none.png", ImageBackground::kTile)
        .paint(0, 0, 4, 4, &s.g);
    ImageBackground(u"", ImageBackground::kTile).paint(0, 0, 4, 4, &s.g);
    EXPECT_EQ(s.art(), join({"....", "....", "....", "...."}));
}

}  // namespace
