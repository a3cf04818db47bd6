// The basic widget tags built into pages: texts and links, buttons, pictures (files,
// server pictures on channel 3, image links fetched at once), GIFs, progress bars,
// marquees, grid menus, captchas, lists, one-line groups, gaps and rules.
#include <gtest/gtest.h>

#include "WidgetPageContext.h"
#include "page/BuildContext.h"
#include "page/PageBuilder.h"
#include "page/StyleSheet.h"
#include "platform/DevicePath.h"
#include "platform/Image.h"
#include "platform/Time.h"
#include "support/GifWriter.h"
#include "support/TempDir.h"
#include "ui/Container.h"
#include "ui/DataHandler.h"
#include "ui/InlineContainer.h"
#include "ui/StringItem.h"
#include "ui/ToolkitFixture.h"
#include "widgets/BulletList.h"
#include "widgets/ButtonItem.h"
#include "widgets/CaptchaItem.h"
#include "widgets/GifItem.h"
#include "widgets/GridMenuItem.h"
#include "widgets/GridMenuRegistry.h"
#include "widgets/HyperlinkItem.h"
#include "widgets/ImageDataHandler.h"
#include "widgets/ImageItem.h"
#include "widgets/MarqueeItem.h"
#include "widgets/ProgressBarItem.h"
#include "widgets/RuleItem.h"
#include "widgets/Spacer.h"
#include "widgets/StatusBarItem.h"
#include "widgets/WidgetLibrary.h"

using namespace pagetest;

namespace {

// Feeds short markups to PageBuilder and checks the resulting items by casting them to their
// concrete widget classes. body() wraps the markup in a page, parses it against the recording
// context and keeps the finished screen in the fixture; the next call replaces that screen, so the
// raw item pointers it returned are to be used before then. Picture sources are real PNG bytes,
// written and read back through a temporary folder, then placed either under the program folder
// for file addresses or in the context's file map when a test plays the server.
std::string png(plat::COLORREF colour, int w = 4, int h = 3) {
    testsupport::TempDir dir;
    EXPECT_TRUE(plat::writePng(plat::Bitmap(w, h, plat::Bitmap::toPixel(colour)), dir / "p.png"));
    return testsupport::readHostFile(dir / "p.png");
}

class BasicTags : public ::testing::Test {
  protected:
    // The program folder must be set before a page is parsed, because file addresses are looked up
    // beneath it.
    void SetUp() override {
        globalStyleRules().clear();
        plat::setProgramFolder(dir.path());
    }
    // Style rules and the channel map outlive the fixture, so both are cleaned here; otherwise
    // picture receivers registered by one test would still be there for the next.
    void TearDown() override {
        globalStyleRules().clear();
        dataChannelMap().erase(kPictureChannel);
    }
    // The body's items of a page (UTF-8), in the order the form holds them.
    std::vector<Item*> body(const std::string& markup) {
        // The builder stays in the fixture after parsing, because some tests look into its build
        // context afterwards.
        builder = std::make_unique<PageBuilder>();
        EXPECT_EQ(builder->parsePage(("<qdml><body>" + markup + "</body></qdml>").c_str(), &ctx),
                  1);
        screen = builder->takeScreen();
        // Without a screen the list is empty, so a test that expects items fails on the size check
        // instead of following a null pointer.
        if (!screen) return {};
        return screen->getContent()->getItems();
    }
    void resource(const std::string& name, const std::string& bytes) {
        testsupport::writeHostFile(dir / ("QD Resource/" + name), bytes);
    }

    testsupport::TempDir dir;
    uitest::ToolkitEnv env;
    WidgetPageContext ctx;
    std::unique_ptr<PageBuilder> builder;
    std::unique_ptr<Screen> screen;
};

// A wrong type is recorded as a failure and gives null. GoogleTest's ASSERT macros need a function
// that returns void, so the check here is an EXPECT.
template <class T>
T* as(Item* i) {
    auto* t = dynamic_cast<T*>(i);
    EXPECT_NE(t, nullptr);
    return t;
}

TEST_F(BasicTags, TextKeepsTwoLeadingBlanksAndWhiteSpaceAloneBuildsNothing) {
    // Four tags give three items, as the one holding a single blank builds nothing. Two leading
    // blanks survive, while the single blanks around "x" are dropped.
    auto items =
        body("<text>  word</text><text> x </text><text> </text><text id='t' tip='hint'>ab</text>");
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(as<StringItem>(items[0])->getText(), u"  word");
    EXPECT_EQ(as<StringItem>(items[1])->getText(), u"x");
    EXPECT_EQ(as<StringItem>(items[2])->getText(), u"ab");
    EXPECT_EQ(items[2]->id, u"t");
    EXPECT_EQ(items[2]->infoText, u"hint");
}

TEST_F(BasicTags, ALinkWithATextAndAPictureGivesTwoLinksOfTheSameTarget) {
    resource("p.png", png(0xFF0000));
    auto items =
        body("<a href='u' name='n1' onclick='go()'><text>A</text><img src='file://p.png'/></a>");
    ASSERT_EQ(items.size(), 2u);
    for (Item* i : items) {
        auto* link = as<HyperlinkItem>(i);
        EXPECT_EQ(link->href, u"u");
        EXPECT_EQ(link->id, u"n1");
        EXPECT_EQ(link->script, u"go()");
        EXPECT_EQ(link->eventListener, ctx.eventListener());
    }
    EXPECT_EQ(as<HyperlinkItem>(items[0])->text, u"A");
    ASSERT_TRUE(as<HyperlinkItem>(items[1])->image);
    EXPECT_EQ(as<HyperlinkItem>(items[1])->image->width(), 4);
    // Both halves of the link are registered as anchors, not just the first.
    EXPECT_EQ(builder->buildContext().anchorItems().size(), 2u);
    // The text after the closing tag must be an ordinary StringItem; a link state left open would
    // turn it into a second hyperlink.
    auto plain = body("<a href='x' name='n'>plain</a><text>after</text>");
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(as<HyperlinkItem>(plain[0])->text, u"plain");
    EXPECT_NE(dynamic_cast<StringItem*>(plain[1]), nullptr);  // no link after the link
}

TEST_F(BasicTags, HiddenLinkedTextAndButtonsWithTheirScripts) {
    // Hidden text still takes its place in the list, so the button is at index 1 and the count is
    // 2.
    auto items = body(
        "<a href='u'><text visible='FALSE'>gone</text></a>"
        "<button id='b1' caption='开始' onclick='test()' of='in()' lf='out()'/>");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FALSE(items[0]->isVisible());
    auto* button = as<ButtonItem>(items[1]);
    EXPECT_EQ(button->getCaption(), u"开始");
    EXPECT_EQ(button->id, u"b1");
    EXPECT_EQ(button->script, u"test()");
    EXPECT_EQ(button->onFocusAction, u"in()");
    EXPECT_EQ(button->onLoseFocusAction, u"out()");
    EXPECT_EQ(button->minWidth, 75);
    EXPECT_EQ(button->minHeight, 23);
    // A press and release of the fire key must give exactly one event, named by the button's id
    // and not by its caption or script.
    button->keyPressed(0x0D, FIRE);
    button->keyReleased(0x0D, FIRE);
    EXPECT_EQ(ctx.events.names, (std::vector<std::string>{"b1"}));
}

TEST_F(BasicTags, ProgressBarDefaultsToSixtyOfAHundred) {
    // The default of 60 stands in only for a missing value: the first bar has no v and shows 60,
    // while v='x' is present but unreadable and gives 0.
    auto items = body("<progressbar id='p'/><progressbar mv='10' v='x' name='n'/>");
    ASSERT_EQ(items.size(), 2u);
    auto* bar = as<ProgressBarItem>(items[0]);
    EXPECT_EQ(bar->getValue(), 60);
    EXPECT_EQ(bar->maxValue, 100);
    EXPECT_EQ(bar->appearanceMode, INTERACTIVE);
    EXPECT_EQ(as<ProgressBarItem>(items[1])->getValue(), 0);  // not a number
    EXPECT_EQ(items[1]->name, u"n");
}

TEST_F(BasicTags, ListTypesAndEntriesInDocumentOrder) {
    // The last list has four li or text children but three entries: the li holding only an unknown
    // tag adds nothing, and the bare text counts although no li surrounds it.
    auto items = body(
        "<ul type='UPPER-ROMAN'><text>x</text></ul><ul t='star'><text>y</text></ul>"
        "<ul type='decimal' sn='5'><li><text>A</text></li><li><a href='u'>B</a></li>"
        "<li><foo/></li><text>C</text></ul>");
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(as<BulletList>(items[0])->listType, BulletList::UPPER_ROMAN);
    EXPECT_EQ(as<BulletList>(items[1])->listType, BulletList::DISC);
    auto* list = as<BulletList>(items[2]);
    EXPECT_EQ(list->startNumber, 5);
    ASSERT_EQ(list->size(), 3);
    EXPECT_EQ(as<StringItem>(list->get(0))->getText(), u"A");
    EXPECT_EQ(as<HyperlinkItem>(list->get(1))->text, u"B");
    EXPECT_EQ(as<StringItem>(list->get(2))->getText(), u"C");
}

TEST_F(BasicTags, GapsRulesAndOneLineGroups) {
    // Three gaps, three rules and one group make seven items; the group's text, link and button
    // count inside it, not in the body.
    auto items = body(
        "<br/><br height='12px'/><br h='30'/><hr/><hr tk='3' id='r'/><hr thickness='wide'/>"
        "<nobr><text>a</text><a href='u'>b</a><button caption='c'/></nobr>");
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items[0]->contentHeight, 14);
    // A gap spans the full 240-pixel width of the test screen, whatever its height.
    EXPECT_EQ(items[0]->contentWidth, 240);
    EXPECT_EQ(items[1]->contentHeight, 14);  // a unit after the number: not all digits
    EXPECT_EQ(items[2]->contentHeight, 30);
    EXPECT_EQ(as<RuleItem>(items[3])->thickness, 1);
    EXPECT_EQ(as<RuleItem>(items[4])->thickness, 3);
    EXPECT_EQ(items[4]->id, u"r");
    // Text that isn't a number falls back to the same thickness of 1 as a rule with no attribute.
    EXPECT_EQ(as<RuleItem>(items[5])->thickness, 1);
    auto* line = as<InlineContainer>(items[6]);
    ASSERT_EQ(line->size(), 3);
    EXPECT_NE(dynamic_cast<StringItem*>(line->get(0)), nullptr);
    EXPECT_NE(dynamic_cast<HyperlinkItem*>(line->get(1)), nullptr);
    EXPECT_NE(dynamic_cast<ButtonItem*>(line->get(2)), nullptr);
}

TEST_F(BasicTags, ServerPicturesWaitForChannelThreeAndFilePicturesLoadAtOnce) {
    resource("images/logo.png", png(0x00FF00, 7, 5));
    // The two server pictures enclose two file pictures on purpose, to show that only server
    // pictures are numbered.
    auto items = body(
        "<img src='http://h/a.png'/><img src='file://images/logo.png' id='l'/>"
        "<img src='file://../outside.png'/><img src='http://h/b.png'/>");
    ASSERT_EQ(items.size(), 4u);
    auto* remote = as<ImageItem>(items[0]);
    // Building the page leaves a server picture empty; it has a receiver instead, through which
    // the data is to arrive.
    EXPECT_FALSE(remote->picture);
    ASSERT_TRUE(remote->receiver);
    EXPECT_EQ(remote->navigationHandler, &ctx);
    ASSERT_EQ(screen->imageReceivers->size(), 2u);
    // Numbers follow document order among server pictures alone: items[0] is control 0 and
    // items[3] is control 1, not 3. The control number in the request and the slot in the channel
    // must agree, or an answer would reach the wrong item.
    EXPECT_EQ(dataChannelMap().handlerAt(kPictureChannel, 1), as<ImageItem>(items[3])->receiver);
    EXPECT_EQ(remote->requestAddress(), u"http://h/a.png?controlid=0");
    ASSERT_TRUE(as<ImageItem>(items[1])->picture);
    EXPECT_EQ(as<ImageItem>(items[1])->picture->width(), 7);
    EXPECT_FALSE(as<ImageItem>(items[2])->picture);  // outside the resource folder
    EXPECT_EQ(as<ImageItem>(items[2])->altText, u"image");
}

// Within one build a picture file is read once, whoever names it; the next page reads it
// again, so a file changed in between shows.
TEST_F(BasicTags, AFileNamedByManyItemsIsOnePicturePerPage) {
    resource("images/a.png", png(0xFF0000, 8, 8));
    const std::string page =
        "<img src='file://images/a.png'/><a href='u'><img src='file://images/a.png'/></a>"
        "<grilmenu><c img='file://images/a.png' icon='file://images/a.png'/></grilmenu>"
        "<img src='file://images/none.png'/><img src='file://images/none.png'/>";
    // Five items result: a picture, a link, a grid and the two pictures whose file doesn't exist.
    auto items = body(page);
    ASSERT_EQ(items.size(), 5u);
    const ImagePtr first = as<ImageItem>(items[0])->picture;
    ASSERT_TRUE(first);
    // Comparing the pointers, not the pixels, proves that the link and the grid share the one
    // loaded picture.
    EXPECT_EQ(as<HyperlinkItem>(items[1])->image, first);
    EXPECT_EQ(as<GridMenuItem>(items[2])->images[0], first);
    EXPECT_EQ(as<GridMenuItem>(items[2])->icons[0], first);
    EXPECT_FALSE(as<ImageItem>(items[3])->picture);

    // The new file has another size, so a width of 3 proves a fresh read and 8 would mean the old
    // picture was reused.
    resource("images/a.png", png(0x0000FF, 3, 3));
    // Moving the first screen aside keeps its pictures alive during the second build, so the
    // second page has to read the file again even while an older picture of that name still
    // exists.
    std::unique_ptr<Screen> previous = std::move(screen);
    items = body(page);
    ASSERT_EQ(items.size(), 5u);
    ASSERT_TRUE(as<ImageItem>(items[0])->picture);
    EXPECT_EQ(as<ImageItem>(items[0])->picture->width(), 3);
}

TEST_F(BasicTags, ImageLinksAreFetchedOnceAgainstThePageBase) {
    ctx.base = u"http://h:80/a/";
    ctx.files["http://h:80/a/p.png"] = png(0x0000FF);
    ctx.files["http://h:80/x.png"] = png(0x0000FF, 9, 2);
    auto items = body(
        "<a href='u'><img src='p.png'/></a><a href='v'><img src='p.png'/></a>"
        "<a href='w'><img src='/x.png'/></a><a href='z'><img src='http://h:80/none.png'/></a>");
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(ctx.reads["http://h:80/a/p.png"], 1);  // the second link takes the same picture
    ASSERT_TRUE(as<HyperlinkItem>(items[1])->image);
    EXPECT_EQ(as<HyperlinkItem>(items[1])->image->width(), 4);
    // The width of 9 tells this picture from the 4-pixel one, so the link can't have been given
    // the earlier picture by mistake.
    ASSERT_TRUE(as<HyperlinkItem>(items[2])->image);
    EXPECT_EQ(as<HyperlinkItem>(items[2])->image->width(), 9);
    EXPECT_FALSE(as<HyperlinkItem>(items[3])->image);  // nothing came: no picture
}

TEST_F(BasicTags, GifsOnlyFromFileSources) {
    // A GIF of one 2x2 frame is enough: the frame count and width checked below show that the file
    // was decoded, not just found.
    giftest::File file{.width = 2, .height = 2, .globalPalette = {0x000000, 0xFFFFFF}};
    file.frames = {giftest::solidFrame(2, 2, 1)};
    const std::string gif = giftest::encode(file);
    resource("anim.gif", gif);
    auto items = body("<gif src='file://anim.gif' id='g'/><gif src='http://h/a.gif'/>");
    // The tag with the http source leaves no item at all, unlike an img with a server address,
    // which stays as an empty picture.
    ASSERT_EQ(items.size(), 1u);
    auto* item = as<GifItem>(items[0]);
    EXPECT_EQ(item->id, u"g");
    EXPECT_EQ(item->animation.getFrameCount(), 1);
    EXPECT_EQ(item->animation.frameWidth(), 2);
}

TEST_F(BasicTags, MarqueeGoesToTheBodyUnlessHidden) {
    body("<marquee id='m' defaultStr='行情公告'/><text>t</text>");
    ASSERT_TRUE(screen);
    // Two tags but one item: the marquee isn't counted among the content's items.
    EXPECT_EQ(screen->getContent()->size(), 1);
    // The setting is looked up through the context while the page is built, so it must be in place
    // before the second parse.
    ctx.settings[u"sys-marquee"] = u"HIDE";
    auto hidden = body("<marquee id='m' defaultStr='x'/>");
    EXPECT_TRUE(hidden.empty());
}

TEST_F(BasicTags, MarqueeOutsideTheBodyIsDropped) {
    // Nobody takes these; the leak checker fails the test if they are kept.
    builder = std::make_unique<PageBuilder>();
    // Three places outside the body are tried: before the head, inside it and after the body, the
    // last by the short tag mq. The parse still succeeds, and the body's text is the only item
    // left.
    EXPECT_EQ(builder->parsePage("<qdml><marquee defaultStr='x'/><head title='t'>"
                                 "<marquee defaultStr='y'/></head><body><text>t</text></body>"
                                 "<mq defaultStr='z'/></qdml>",
                                 &ctx),
              1);
    screen = builder->takeScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->getContent()->size(), 1);
}

TEST_F(BasicTags, GridMenuCellsFromTheChildren) {
    resource("images/a.png", png(0xFF0000, 8, 8));
    resource("images/b.png", png(0x00FF00, 8, 8));
    // The three children have different tag names and each makes a cell, so the name of a child
    // doesn't matter here. The value may be given as v or value.
    auto items = body(
        "<grilmenu id='menu' gid='home' ds='9'><c img='file://images/a.png' v='go(1)'/>"
        "<item img='file://images/b.png' icon='file://images/a.png' value='go(2)'/>"
        "<x img='http://h/c.png' v='go(3)'/></grilmenu>");
    ASSERT_EQ(items.size(), 1u);
    auto* grid = as<GridMenuItem>(items[0]);
    EXPECT_EQ(grid->id, u"menu");
    EXPECT_EQ(grid->cellCount(), 3);
    // The page asks for cell 9 of a grid with 3 cells, so the selection falls back to the first.
    EXPECT_EQ(grid->selectedIndex, 0);  // beyond the cells
    EXPECT_EQ(grid->values, (std::vector<plat::WString>{u"go(1)", u"go(2)", u"go(3)"}));
    EXPECT_TRUE(grid->images[0]);
    // A cell whose picture has an http address keeps its place with no picture, so images and
    // values still match by index.
    EXPECT_FALSE(grid->images[2]);
    EXPECT_TRUE(grid->icons[1]);
    EXPECT_EQ(grid->eventListener, ctx.eventListener());
    // The registry is keyed by gid, here "home", not by the item's id "menu".
    EXPECT_EQ(gridMenuRegistry().find(u"home"), grid);
}

TEST_F(BasicTags, CaptchaTakesItsAddressAndChannel) {
    auto items = body("<affixImg durl='http://h/code'/>");
    ASSERT_EQ(items.size(), 1u);
    auto* captcha = as<CaptchaItem>(items[0]);
    EXPECT_EQ(captcha->url, u"http://h/code");
    EXPECT_EQ(captcha->navigationHandler, &ctx);
    ASSERT_TRUE(captcha->receiver);
    // The channel is how arriving data finds its receiver, so the captcha's must carry its own
    // channel id.
    EXPECT_EQ(captcha->receiver->channelId, kCaptchaChannel);
}

TEST_F(BasicTags, TimeAndNewMessageTagsFeedTheStatusBar) {
    resource("images/new.png", png(0x0000FF, 12, 10));
    // The factory has to be installed before makeStatusBar(), which relies on it to create the
    // bar.
    installWidgetFactory();
    makeStatusBar();
    auto* bar = dynamic_cast<StatusBarItem*>(statusBarItem());
    ASSERT_NE(bar, nullptr);
    // A known start value makes an unwanted clock update visible: after the first page the time
    // must still be 0.
    bar->setTime(0);
    // "te" is the tree's alias: the clock is reached by "time" only; "msg" is newmsg's.
    body("<te value='5'/><newmsg src='http://h/new.png'/><msg src='file://images/none.png'/>");
    EXPECT_EQ(bar->getTime(), 0);
    EXPECT_EQ(bar->messagePicture(), nullptr) << "only a file picture that loads is taken";
    body("<time value='5'/><msg src='file://images/new.png'/>");
    // The tag's value of 5 plays no part. The clock may move on between the page's build and this
    // line, so a small difference is allowed.
    EXPECT_LE(std::abs(bar->getTime() - plat::currentTime()), 2) << "the device's own time";
    ASSERT_NE(bar->messagePicture(), nullptr);
    EXPECT_EQ(bar->messagePicture()->width(), 12);
    // The bar and the factory are shared by the whole process, so both are undone for the tests
    // that follow. The factory is copied, changed and put back, which clears only the status bar's
    // creator and keeps the others.
    destroyStatusBar();
    WidgetFactory f = widgetFactory();
    f.createStatusBar = nullptr;
    setWidgetFactory(f);
}

}  // namespace
