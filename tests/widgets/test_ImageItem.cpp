// ImageItem: pictures and alternative text, the window over an over-wide picture, the
// picture request with its "controlid", and the ImageDataHandler that delivers pictures.
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "platform/Image.h"
#include "support/TempDir.h"
#include "ui/DefaultStyles.h"
#include "ui/PaintSurface.h"
#include "ui/TestStyles.h"
#include "widgets/ImageDataHandler.h"
#include "widgets/ImageItem.h"

using namespace widgettest;

namespace {

// The bytes of a PNG of one colour.
std::string pngBytes(int w, int h, plat::COLORREF colour) {
    // The bitmap goes through a real file: writePng writes to a path, and the bytes are read back
    // before the directory object goes out of scope.
    testsupport::TempDir dir;
    plat::Bitmap b(w, h, plat::Bitmap::toPixel(colour));
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a string.
    EXPECT_TRUE(plat::writePng(b, dir / "p.png"));
    return testsupport::readHostFile(dir / "p.png");
}

std::unique_ptr<uint8_t[]> block(const std::string& bytes) {
    // One byte more than the data, for a closing zero. Callers pass the size without it, as in 13
    // for "not a picture".
    auto data = std::make_unique<uint8_t[]>(bytes.size() + 1);
    std::copy(bytes.begin(), bytes.end(), data.get());
    data[bytes.size()] = 0;
    return data;
}

Style* imageStyle(int layout = 0) {
    Style* s = uitest::plainStyle(0, 0, layout);
    return s;
}

TEST(ImageItem, AlternativeTextStandsInForAMissingPicture) {
    ImageItem item(u"", nullptr, 0, u"image", imageStyle(), u"");
    item.layout(100, 100);
    // Five letters of 6 pixels, one line of 14: the text alone gives the size.
    EXPECT_EQ(item.contentWidth, 5 * 6);
    EXPECT_EQ(item.contentHeight, 14);
    EXPECT_EQ(item.dumpText(), u"image");
    ImageItem nothing(u"", nullptr, 0, u"", imageStyle(), u"");
    nothing.layout(100, 100);
    EXPECT_EQ(nothing.contentWidth, 0);
    EXPECT_EQ(nothing.contentHeight, 0);
}

TEST(ImageItem, OverWidePictureScrollsByThirtyWithinItsWindow) {
    ImageItem item(u"", solidPicture(400, 20, uitest::kGreen), 0, u"image", imageStyle(), u"");
    item.layout(230, 230);
    EXPECT_EQ(item.contentWidth, 230);
    // 400 of picture less 230 of window. scrollX therefore runs from 0 down to -170, the negative
    // offset of the picture's left edge.
    EXPECT_EQ(item.overflow, 170);
    EXPECT_EQ(item.appearanceMode, INTERACTIVE);
    std::vector<int> positions;
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(item.keyPressed(VK_RIGHT, RIGHT), 1);
        positions.push_back(item.scrollX);
    }
    // Five full steps reach -150; the sixth would give -180 and is cut to -170.
    EXPECT_EQ(positions, (std::vector<int>{-30, -60, -90, -120, -150, -170}));
    EXPECT_EQ(item.keyPressed(VK_RIGHT, RIGHT), 0);  // at the end: Item::keyPressed
    EXPECT_EQ(item.keyPressed(KEY_NUM4, LEFT), 0);   // digits stay digits
    EXPECT_EQ(item.scrollX, -170);
    // Back from -170 the steps give -140, -110, -80, -50 and -20, and the sixth stops at 0 instead
    // of +10.
    for (int i = 0; i < 6; ++i) item.keyPressed(VK_LEFT, LEFT);
    EXPECT_EQ(item.scrollX, 0);
    EXPECT_EQ(item.keyPressed(KEY_NUM6, RIGHT), 0);
    EXPECT_EQ(item.scrollX, 0);
    // A tap moves the tapped column to the middle of the window.
    EXPECT_EQ(item.pointerPressed(215, 5), 1);
    // The middle of the window is 115, so column 215 has to move 100 to the left.
    EXPECT_EQ(item.scrollX, -100);
    EXPECT_EQ(item.pointerPressed(0, 5), 1);
    // Column 0 would have to move 115 to the right, from -100 to +15, which is past the picture's
    // left end.
    EXPECT_EQ(item.scrollX, 0);  // clamped
}

TEST(ImageItem, OverWidePictureIsPaintedOnlyInsideItsWindow) {
    plat::Bitmap stripes(40, 2);
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 2; ++y)
            stripes.setPixel(x, y, plat::Bitmap::toPixel(x < 20 ? uitest::kRed : uitest::kBlue));
    ImageItem item(u"", std::make_shared<plat::Bitmap>(stripes), 0, u"", imageStyle(), u"");
    item.layout(10, 10);
    uitest::PaintSurface s(14, 2);
    // The window covers columns 2 to 11 of a surface 14 wide. The two columns on either side must
    // stay blank although the picture is 40 wide.
    item.paintContent(2, 0, 2, 12, &s.g);
    EXPECT_EQ(s.art(), uitest::join({"..RRRRRRRRRR..", "..RRRRRRRRRR.."}));
    // Picture column 25 now stands at the window's left edge, so columns 25 to 34 show, all of
    // them blue. Painting on the same surface also shows that the whole window is covered again.
    item.scrollX = -25;
    item.paintContent(2, 0, 2, 12, &s.g);
    EXPECT_EQ(s.art(), uitest::join({"..BBBBBBBBBB..", "..BBBBBBBBBB.."}));
}

TEST(ImageItem, ShowingRequestsThePictureWithTheReceiversPosition) {
    RecordingNavigation nav;
    auto* first = new ImageItem(u"", nullptr, 0, u"image", imageStyle(), u"http://h/a.png");
    auto* second = new ImageItem(u"", nullptr, 0, u"image", imageStyle(), u"http://h/b?x=1");
    ShownForm f({first, second});
    for (ImageItem* item : {first, second}) {
        item->receiver = std::make_shared<ImageDataHandler>(item);
        // Set after the form was built, so nav records just the showNotify calls made below.
        item->navigationHandler = &nav;
        // The place in this list becomes the "controlid", 0 for the first item and 1 for the
        // second, so the receivers have to be listed before the items ask.
        f.form->imageReceivers->push_back(item->receiver);
    }
    first->showNotify();
    second->showNotify();
    first->showNotify();  // every showing asks again, with one parameter
    // A URL without a query gets "?", one that has a query gets "&".
    EXPECT_EQ(nav.urls,
              (std::vector<std::string>{"http://h/a.png?controlid=0", "http://h/b?x=1&controlid=1",
                                        "http://h/a.png?controlid=0"}));
    EXPECT_EQ(nav.lastShowBusy, 1);
    EXPECT_EQ(nav.lastBusyState, 0);
    // The parameter goes into the request only. Were it stored in url, the second showing of the
    // first item would have sent it twice.
    EXPECT_EQ(first->url, u"http://h/a.png");
    first->hideNotify();
    EXPECT_TRUE(first->isShown);  // hiding keeps the flag
    ImageItem local(u"", nullptr, 0, u"image", imageStyle(), u"");
    local.navigationHandler = &nav;
    local.showNotify();  // no URL: nothing to ask for
    EXPECT_EQ(nav.urls.size(), 3u);
}

TEST(ImageDataHandler, DeliversDecodedPicturesAndDropsTheRest) {
    auto* item = new ImageItem(u"", nullptr, 0, u"image", imageStyle(), u"http://h/p.png");
    ShownForm f({item});
    // The test keeps its own shared pointer, so the receiver outlives the item and can still be
    // called after the form is gone.
    auto receiver = std::make_shared<ImageDataHandler>(item);
    item->receiver = receiver;
    EXPECT_EQ(receiver->channelId, kPictureChannel);
    // Bytes that do not decode leave the item as it was, without a picture.
    receiver->handle(block("not a picture"), 13);
    EXPECT_FALSE(item->picture);
    std::string png = pngBytes(6, 4, uitest::kBlue);
    receiver->handle(block(png), png.size());
    ASSERT_TRUE(item->picture);
    EXPECT_EQ(item->picture->width(), 6);
    // The screen was laid out and painted again with the picture.
    EXPECT_EQ(item->contentWidth, 6);
    EXPECT_EQ(f.pixel(item->lastPaintX + 1, item->lastPaintY + 1), uitest::kBlue);
    // An item that went detaches its receiver: a late picture reaches nothing.
    f.form.reset();
    // The call must not touch the destroyed item; target() is null by now, which is what the
    // receiver has to go by.
    receiver->handle(block(png), png.size());
    EXPECT_EQ(receiver->target(), nullptr);
}

}  // namespace
