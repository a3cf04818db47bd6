// CaptchaItem: registration on data channel 25 while shown, the picture request on every
// showing and on the refresh button, and a new picture that scrolls the page to its top.
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "ui/Container.h"
#include "ui/DataHandler.h"
#include "ui/PaintSurface.h"
#include "widgets/ButtonItem.h"
#include "widgets/CaptchaItem.h"
#include "widgets/ImageDataHandler.h"
#include "widgets/ImageItem.h"
#include "widgets/Spacer.h"

using namespace widgettest;

namespace {

// A captcha below a spacer of 400 on a display 320 high, so the page is tall enough to scroll. The
// navigation handler is declared before the page and so outlives the item that points to it.
struct CaptchaPage {
    explicit CaptchaPage(const char16_t* url) {
        captcha = new CaptchaItem(u"", nullptr);
        // Address, navigation handler and receiver have to be in place before the form is made,
        // because showing the form already registers the receiver and sends the first request.
        captcha->url = url;
        captcha->navigationHandler = &nav;
        captcha->receiver = std::make_shared<ImageDataHandler>(captcha, kCaptchaChannel);
        page = std::make_unique<ShownForm>(std::vector<Item*>{new Spacer(200, 400), captcha});
    }
    // The channel map lives outside this page. An entry left in it would keep the receiver alive,
    // and the receiver was made with a plain pointer to the captcha, which goes with the page.
    ~CaptchaPage() { dataChannelMap().erase(kCaptchaChannel); }
    void pressRefresh() {
        // The button acts on the release, and only after a press, so both are sent.
        captcha->button->keyPressed(VK_RETURN, FIRE);
        captcha->button->keyReleased(VK_RETURN, FIRE);
    }

    RecordingNavigation nav;
    CaptchaItem* captcha;
    std::unique_ptr<ShownForm> page;
};

TEST(CaptchaItem, IsAPictureAndARefreshButtonOnOneLine) {
    CaptchaItem c(u"", nullptr);
    ASSERT_EQ(c.size(), 2);
    EXPECT_EQ(c.get(0), c.image);
    EXPECT_EQ(c.get(1), c.button);
    EXPECT_EQ(c.image->altText, u"image");
    EXPECT_EQ(c.button->getCaption(), u"看不清楚 ");
    ASSERT_TRUE(c.button->defaultCommand);
    EXPECT_EQ(c.button->defaultCommand->label, u"看不清楚");
    EXPECT_EQ(c.button->defaultCommand->type, Command::OK);
    EXPECT_EQ(c.button->defaultCommand->priority, 2);
}

TEST(CaptchaItem, WithoutAnAddressNothingIsRequested) {
    CaptchaPage p(u"");
    p.pressRefresh();
    EXPECT_TRUE(p.nav.urls.empty());
    EXPECT_FALSE(dataChannelMap().contains(kCaptchaChannel));
}

TEST(CaptchaItem, ShowingRegistersAndRequestsAndTheButtonRequestsAgain) {
    CaptchaPage p(u"http://h/code?id=1");
    EXPECT_EQ(dataChannelMap().handlerAt(kCaptchaChannel, 0), p.captcha->receiver);
    // Showing alone makes exactly one request; the button has not been touched yet.
    EXPECT_EQ(p.nav.urls, (std::vector<std::string>{"http://h/code?id=1"}));
    EXPECT_EQ(p.nav.lastShowBusy, 1);
    p.pressRefresh();
    EXPECT_EQ(p.nav.urls.size(), 2u);
    EXPECT_EQ(p.nav.urls[1], "http://h/code?id=1");
    // Hiding has to clear the channel by itself. The check comes before the destructor of
    // CaptchaPage, which would erase the entry anyway.
    p.page->form->hideNotify(nullptr, true);  // leaving the page
    EXPECT_FALSE(dataChannelMap().contains(kCaptchaChannel));
}

TEST(CaptchaItem, ANewPictureReplacesTheOldOneAndTheTopOfThePageShows) {
    CaptchaPage p(u"http://h/code");
    // The page is moved off its top first; otherwise the offset of 0 after the new picture would
    // prove nothing.
    p.page->form->column.setScrollOffset(-100, false);
    ASSERT_EQ(p.page->form->column.getScrollOffset(), -100);
    p.captcha->imageLoaded(solidPicture(30, 12, uitest::kGreen));
    EXPECT_EQ(p.captcha->image->picture->width(), 30);
    EXPECT_EQ(p.page->form->column.getScrollOffset(), 0);
    p.captcha->imageLoaded(solidPicture(40, 12, uitest::kBlue));
    EXPECT_EQ(p.captcha->image->picture->width(), 40);
    // Delivered through the receiver registered for the channel.
    std::shared_ptr<DataHandler> h = dataChannelMap().handlerAt(kCaptchaChannel, 0);
    ASSERT_TRUE(h);
    // The buffer is a real one of one byte, but the length given is 0. The receiver has to go by
    // the length and keep the picture that is 40 wide.
    h->handle(std::make_unique<uint8_t[]>(1), 0);  // no bytes: nothing changes
    EXPECT_EQ(p.captcha->image->picture->width(), 40);
}

}  // namespace
