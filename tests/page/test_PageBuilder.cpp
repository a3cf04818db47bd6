/*
 * Runs small pages through PageBuilder and checks the builder's fields, the screen and the calls
 * that reach the page context. Variables and keys are put into the context first, then the page is
 * parsed, and parsePage() answers 1 for a page and 0 for none. The finished screen is then handed
 * over to the test, while redirects, scripts and cache flags are read from the builder.
 */
#include <gtest/gtest.h>

#include "PageFixture.h"
#include "page/ItemActionListener.h"
#include "page/MarkupRepair.h"
#include "page/XmlDocument.h"
#include "ui/Background.h"
#include "ui/Container.h"
#include "ui/DataHandler.h"
#include "ui/Form.h"
#include "util/FieldScrambler.h"
#include "util/UrlUtils.h"

using namespace pagetest;

namespace {

using PageBuilderTest = PageTest;

// The root name is compared with its case, so "QDML" is refused, and the markup must be well
// formed: an open root or body gives 0 as well. A declaration and a comment may come before the
// root.
TEST_F(PageBuilderTest, APageNeedsTheRootQdmlOrQd) {
    struct Case {
        const char* page;
        int result;
    };
    const Case cases[] = {
        {"<qdml/>", 1},
        {"<qd/>", 1},
        {"<QDML/>", 0},
        {"<Qd></Qd>", 0},
        {"<page/>", 0},
        {"<qdml>", 0},
        {"<qdml><body></qdml>", 0},
        {"", 0},
        {"plain text", 0},
        {"<?xml version='1.0'?><!-- x --><qdml/>", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(parse(c.page), c.result) << c.page;
    PageBuilder b;
    // A null page is answered with 0 like an empty one.
    EXPECT_EQ(b.parsePage(nullptr, &ctx), 0);
}

TEST_F(PageBuilderTest, RootCacheAttribute) {
    struct Case {
        const char* page;
        int cache, update;
    };
    // The value is read without regard to case, and a page that says nothing is cached. The long
    // name wins over "c" unless it is empty: cache='' lets c='FALSE' count, but cache='maybe'
    // hides c='false' and leaves the default of 1. "update" clears the cache flag and sets the
    // other one.
    const Case cases[] = {
        {"<qdml/>", 1, 0},
        {"<qdml cache='TRUE'/>", 1, 0},
        {"<qdml cache='update'/>", 0, 1},
        {"<qdml c='false'/>", 0, 0},
        {"<qdml cache='' c='FALSE'/>", 0, 0},
        {"<qdml cache='maybe' c='false'/>", 1, 0},
        {"<qd c='Update'/>", 0, 1},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(parse(c.page), 1) << c.page;
        EXPECT_EQ(builder->cacheFlag, c.cache) << c.page;
        EXPECT_EQ(builder->updateFlag, c.update) << c.page;
    }
}

TEST_F(PageBuilderTest, RootAddressAttributes) {
    ASSERT_EQ(parse("<qdml r='/a.qdml' pagebase='/base/' cid='k1'/>"), 1);
    EXPECT_EQ(builder->redirect, u"/a.qdml");
    EXPECT_EQ(builder->pageBase, u"/base/");
    EXPECT_EQ(builder->cacheId, u"k1");
    // When both spellings are present the long one wins, whichever value the short one has.
    ASSERT_EQ(parse("<qdml redirect='/b' r='/a' cacheid='k2' cid='k1'/>"), 1);
    EXPECT_EQ(builder->redirect, u"/b");
    EXPECT_EQ(builder->cacheId, u"k2");
}

TEST_F(PageBuilderTest, VariablesAreReplacedByTheirValues) {
    ctx.variables[u"@code"] = u"600000";
    ctx.variables[u"@name"] = u"浦发 & <b>";
    struct Case {
        const char16_t* text;
        plat::WString expected;
    };
    // A reference runs from '@' to the next ';', and without the ';' it stays text. An unknown
    // name is kept and the search goes on behind it, so "@none;@code;" gives "@none;600000". In
    // "@@code;" the first '@' is plain text. The prefix "Encode-" or "encode_" asks for the
    // URL-encoded value; otherwise markup characters in the value are escaped.
    const Case cases[] = {
        {u"a@code;b", u"a600000b"},
        {u"@Encode-code;", u"600000"},
        {u"@encode_name;", urlEncode(u"浦发 & <b>")},
        {u"@none;", u"@none;"},
        {u"x@code", u"x@code"},
        {u"@@code;", u"@600000"},
        {u"a@code;@code;", u"a600000600000"},
        {u"@none;@code;", u"@none;600000"},
        {u"@name;", u"浦发 &amp; &lt;b&gt;"},
        {u"no variables", u"no variables"},
    };
    for (const Case& c : cases) EXPECT_EQ(PageBuilder::expandVariables(c.text, &ctx), c.expected);
    // A "reference" longer than any variable name is left as text.
    ctx.variables[u"@" + plat::WString(300, u'x')] = u"v";
    // The variable does exist under this name, so only the length of the reference keeps it from
    // being replaced.
    const plat::WString longRef = u"@" + plat::WString(300, u'x') + u";";
    EXPECT_EQ(PageBuilder::expandVariables(longRef, &ctx), longRef);
}

// Values are escaped when they are put into the page, and the XML parser turns them back into the
// same characters. The quotes and tags therefore arrive as part of the title, and the only
// redirect is the one that the page itself contains.
TEST_F(PageBuilderTest, AVariableCannotAddMarkup) {
    ctx.variables[u"@t"] = u"x'/><redirectfile url='evil'/><head title='";
    ctx.variables[u"@u"] = u"</text><redirectfile url=\"evil\"/>";
    auto screen = build(
        "<qdml><head title='@t;'/><redirectfile url='@Encode-t;'/><body/>"
        "<text>@u;</text></qdml>");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getTitle(), u"x'/><redirectfile url='evil'/><head title='");
    ASSERT_EQ(builder->redirectUrls.size(), 1u);
    EXPECT_EQ(builder->redirectUrls[0], urlEncode(u"x'/><redirectfile url='evil'/><head title='"));
}

// The variables serve one page: parsing empties them with a single clear, even if the page refers
// to none. It also sets the sn key to the shared default, while the dn key still reads "unset".
TEST_F(PageBuilderTest, VariablesAreConsumedAndTheSnKeyIsReset) {
    ScramblerKeys::shared().setDefaultSnKey(u"12345678");
    ctx.variables[u"@code"] = u"1";
    ASSERT_EQ(parse("<qdml/>"), 1);
    EXPECT_TRUE(ctx.variables.empty());
    EXPECT_EQ(ctx.variableClears, 1);
    EXPECT_EQ(ctx.snKey, u"12345678");
    EXPECT_EQ(ctx.dnKey, u"unset");
    ScramblerKeys::shared().setDefaultSnKey(u"");
}

// Characters that the code page lacks turn into '?'. The emoji is lost this way, while the euro
// sign survives.
TEST_F(PageBuilderTest, TextGoesThroughCodePage936) {
    auto screen = build("<qdml><head title='行情中心😀€'/><body/></qdml>");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getTitle(), u"行情中心?€");
    // Bytes that are no UTF-8 become U+FFFD, which code page 936 lacks.
    screen = build(
        "<qdml><head title='a\xff\xfe"
        "b'/><body/></qdml>");
    // Two bad bytes give two question marks. The literal above is split after \xfe because the "b"
    // would otherwise be read as a further hex digit of the escape.
    EXPECT_EQ(screen->getTitle(), u"a??b");
}

// The title is passed on when the body is built, so a head that follows the body comes too late. A
// head without a title gives the default text, while no head before the body leaves the title
// empty.
TEST_F(PageBuilderTest, TheHeadTitleReachesOnlyALaterBody) {
    auto screen = build("<qdml><head title='行情'/><body/></qdml>");
    EXPECT_EQ(screen->getTitle(), u"行情");
    screen = build("<qdml><hd t='T'/><by/></qdml>");
    EXPECT_EQ(screen->getTitle(), u"T");
    screen = build("<qdml><head/><body/></qdml>");
    EXPECT_EQ(screen->getTitle(), u"标题栏");
    screen = build("<qdml><body/><head title='late'/></qdml>");
    EXPECT_EQ(screen->getTitle(), u"");
}

TEST_F(PageBuilderTest, UnknownTagsAreSkippedWithTheirChildren) {
    auto screen = build("<qdml><foo><head title='x'/><body/></foo><body/></qdml>");
    ASSERT_NE(screen, nullptr);
    // The head and body inside the unknown tag have no effect: the title stays empty and the
    // context sees one body, the outer one.
    EXPECT_EQ(screen->getTitle(), u"");
    EXPECT_EQ(ctx.bodies, 1);
}

TEST_F(PageBuilderTest, TheBodyConnectsTheFormToTheEngine) {
    auto screen = build("<qdml><body onload='a()' un='b()'/></qdml>");
    ASSERT_NE(dynamic_cast<Form*>(screen.get()), nullptr);
    EXPECT_EQ(builder->onload, u"a()");
    EXPECT_EQ(builder->unonload, u"b()");
    EXPECT_EQ(screen->eventListener, &ctx.events);
    EXPECT_EQ(screen->cancelListener, &ctx.cancel);
    // The builder puts its own listener in front of the engine's and keeps the engine's as next,
    // so both stay reachable from the menu.
    auto* listener = dynamic_cast<CommandActionListener*>(screen->menu.getCommandListener());
    ASSERT_NE(listener, nullptr);
    EXPECT_EQ(listener->next, &ctx.commands);
    EXPECT_EQ(ctx.bodies, 1);
    // The builder keeps a plain pointer to the screen after the test has taken ownership of it.
    EXPECT_EQ(builder->screen, screen.get());
}

// Bodies side by side are both built and both reported to the context, but the screen and scripts
// that remain are those of the last one.
TEST_F(PageBuilderTest, ASecondBodyReplacesTheFirst) {
    auto screen = build("<qdml><body on='1'/><body on='2'/></qdml>");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(builder->onload, u"2");
    EXPECT_EQ(ctx.bodies, 2);
}

TEST_F(PageBuilderTest, ABodyInsideTheBodyIsSkipped) {
    struct Case {
        const char* markup;
        int items;  // of the outer body
    };
    // In the first case the two outer texts make 2 items. In the second the nobr element still
    // adds one of its own, although the body inside it is skipped, which makes 3.
    for (Case c : {Case{"<qdml><body on='1'><text>a</text><body on='2'><text>b</text></body>"
                        "<text>c</text></body></qdml>",
                        2},
                   Case{"<qdml><body on='1'><text>a</text><nobr><body on='2'/></nobr>"
                        "<text>c</text></body></qdml>",
                        3}}) {
        SCOPED_TRACE(c.markup);
        // The context is shared by both cases, so its counter has to start again for each.
        ctx.bodies = 0;
        auto screen = build(c.markup);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(builder->onload, u"1");
        EXPECT_EQ(ctx.bodies, 1);
        EXPECT_EQ(screen->getContent()->size(), c.items);
    }
}

TEST_F(PageBuilderTest, RegisteredItemsAreAppendedInOrderAndOrphansAreDropped) {
    // The builder is made by hand because the items must be registered before parsePage() runs.
    builder = std::make_unique<PageBuilder>();
    auto* first = new uitest::BoxItem(10, 10);
    auto* second = new uitest::BoxItem(10, 10);
    // The listener is declared before the screen and so outlives it, which matters because the
    // second item keeps a pointer to it.
    struct Earlier : ItemCommandListener {
    } earlierListener;
    second->setItemCommandListener(&earlierListener);
    builder->attachItemListener(first);
    builder->attachItemListener(nullptr);
    builder->attachItemListener(second);
    // Registering puts a new listener on the item and keeps the one it had as next, so the item's
    // earlier listener is not lost.
    auto* chained = dynamic_cast<ItemActionListener*>(second->itemCommandListener);
    ASSERT_NE(chained, nullptr);
    EXPECT_EQ(chained->next, &earlierListener);
    ASSERT_EQ(builder->parsePage("<qdml><body/></qdml>", &ctx), 1);
    std::unique_ptr<Screen> screen = builder->takeScreen();
    // The null registered between the two items adds nothing.
    ASSERT_EQ(screen->getContent()->size(), 2);
    EXPECT_EQ(screen->getContent()->get(0), first);
    EXPECT_EQ(screen->getContent()->get(1), second);
    // An item registered after the body is never placed: it goes with the builder.
    builder->attachItemListener(new uitest::BoxItem(5, 5));
    // The first two items now belong to the screen, which was taken from the builder and lives on
    // after it.
    builder.reset();
}

TEST_F(PageBuilderTest, APageParseEndsThePicturesOfThePageBefore) {
    // The list is put in by hand in place of one left by an earlier page.
    dataChannelMap().insertList(kPictureChannel, std::make_shared<DataHandlerList>());
    ASSERT_EQ(parse("<qdml><body/></qdml>"), 1);
    EXPECT_FALSE(dataChannelMap().contains(kPictureChannel));  // and no empty list for this one
}

TEST_F(PageBuilderTest, RedirectFilesAreQueued) {
    // Both spellings of the tag feed one queue in page order, and the entry with an empty address
    // is left out.
    ASSERT_EQ(parse("<qdml><redirectfile url='a.qdml'/><rf url=''/><rf url='b.qdml'/></qdml>"), 1);
    ASSERT_EQ(builder->redirectUrls.size(), 2u);
    EXPECT_EQ(builder->redirectUrls[0], u"a.qdml");
    EXPECT_EQ(builder->redirectUrls[1], u"b.qdml");
}

// The 300 nested elements are well formed, so their result of 0 comes from the depth alone. An
// attribute that never ends gives no page either, but broken entities in text are tolerated, and a
// title of 200000 characters arrives uncut.
TEST_F(PageBuilderTest, HostileMarkupGivesNoPageAndNoCrash) {
    std::string deep = "<qdml><body>";
    for (int i = 0; i < 300; ++i) deep += "<nobr>";
    for (int i = 0; i < 300; ++i) deep += "</nobr>";
    deep += "</body></qdml>";
    EXPECT_EQ(parse(deep), 0);
    EXPECT_EQ(parse("<qdml><body><text a='1"), 0);
    EXPECT_EQ(parse("<qdml><body><text>&bogus; &#xZZ; &amp</text></body></qdml>"), 1);
    EXPECT_EQ(parse("<qdml><head title='" + std::string(200000, 'x') + "'/><body/></qdml>"), 1);
    EXPECT_EQ(builder->takeScreen()->getTitle().size(), 200000u);
}

}  // namespace
