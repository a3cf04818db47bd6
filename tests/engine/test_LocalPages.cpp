// Pages from the resource folder and templates, pages fetched again when the history
// returns to them, a replacing page that waits for an open menu, and a long session of
// local pages that does not grow.
#include <gtest/gtest.h>

#include "BrowserPagesFixture.h"
#include "engine/PageRecord.h"
#include "platform/Image.h"
#include "support/TempDir.h"
#include "support/ui/LiveObjects.h"
#include "ui/Screen.h"
#include "ui/Style.h"

namespace {

using shelltest::BrowserPages;
using shelltest::SentRequest;

TEST_F(BrowserPages, LocalPagesAndTemplatesComeFromTheResourceFolder) {
    // Pages are UTF-8 files.
    testsupport::writeHostFile(program / "QD Resource/local.qdml", page("本地页"));
    testsupport::writeHostFile(program / "QD Resource/tpl/t.qdml", page("模板页"));
    testsupport::writeHostFile(program / "outside.qdml", page("外面"));
    ASSERT_TRUE(showPageFrame("A"));
    browser->runAction(u"forward(file://local.qdml)");
    EXPECT_EQ(shownTitle(), "本地页");
    browser->runAction(u"forward(tempfile://tpl/t.qdml?x=1$v=2&$)");
    EXPECT_EQ(shownTitle(), "模板页");

    // A path out of the folder is no file: the page fails as a bad page does.
    size_t boxes = backend->closed.size();
    browser->runAction(u"forward(file://../outside.qdml)");
    EXPECT_EQ(shownTitle(), "模板页");
    ASSERT_EQ(backend->closed.size(), boxes + 1);
    EXPECT_EQ(plat::toUtf8(backend->closed.back().first.text), "接收数据内容异常，请稍后重试。");
    browser->runAction(u"forward(tempfile://../outside.qdml)");
    EXPECT_EQ(QDException::latchedCode(), 23);  // "打开模板文件失败"
    EXPECT_EQ(shownTitle(), "模板页");
}

TEST_F(BrowserPages, UpdatePageIsFetchedAgainWhenTheHistoryReturns) {
    int answers = 0;
    services.answer = [&](const SentRequest& r) -> std::optional<std::string> {
        if (r.url.find("/u.qdml") == std::string::npos) return std::nullopt;
        ++answers;
        return "<qd cache=\"UPDATE\"><head title=\"U\"/><body onload=\"getdata(http://h:1/"
               "onload)\"/></qd>";
    };
    ASSERT_TRUE(showPageFrame("A"));
    browser->runAction(u"forward(http://h:1/u.qdml)");
    ASSERT_TRUE(waitForTitle("U"));
    ASSERT_TRUE(showPageFrame("B"));
    size_t sent = services.sent().size();
    browser->runAction(u"back(1)");
    EXPECT_EQ(shownTitle(), "U");
    pump(3);
    // Back on it: fetched again (mode 1, in its place); its onload ran on the first showing
    // of each record only.
    EXPECT_EQ(answers, 2);
    ASSERT_GT(services.sent().size(), sent);
    int onloads = 0;
    for (const SentRequest& r : services.sent())
        onloads += r.url.find("/onload") != std::string::npos;
    EXPECT_EQ(onloads, 2);  // one per record: the first showing, and the record fetched again
}

TEST_F(BrowserPages, ReplacingPageWaitsForAnOpenMenu) {
    ASSERT_TRUE(showPageFrame("A"));
    Screen* a = shownScreen();
    a->menu.openMenu(true);
    ASSERT_NE(a->keypads.getOverlayFlags(), 0);
    std::string text = page("R");
    browser->showPage(browser->parsePage(PageBrowser::Bytes(text.begin(), text.end()), u""), -1, 1,
                      nullptr);
    pump(3);
    EXPECT_EQ(shownTitle(), "A");
    a->menu.openMenu(false);
    ASSERT_TRUE(waitForTitle("R"));
    EXPECT_EQ(browser->history().count(), 1);  // in the place of A
}

TEST_F(BrowserPages, ALongSessionOfLocalPagesDoesNotGrow) {
    // Every basic tag but the animated ones, whose workers end in their own time.
    plat::Bitmap picture(24, 24);
    ASSERT_TRUE(plat::writePng(picture, program / "QD Resource/p.png"));
    testsupport::writeHostFile(
        program / "QD Resource/all.qdml",
        "<qdml><head title='全部'><style>up { fc: #ff0000 }</style></head><body>"
        "<text cl='up'>上证指数 3050.12</text><a href='file://all.qdml'>本页</a>"
        "<a href='x.qdml'><text>图</text><img src='file://p.png'/></a>"
        "<button caption='确定' onclick='forward(file://all.qdml)'/><img src='file://p.png'/>"
        "<progressbar value='30'/><hr/><br height='4'/>"
        "<grilmenu gid='g'><cell img='file://p.png' value='back(1)'/><cell img='file://p.png'/>"
        "</grilmenu><ul><li><text>一</text></li><li><a href='y.qdml'>二</a></li></ul>"
        "<nobr><text>代码</text><button caption='搜'/></nobr>"
        "<cmd><commanditem caption='刷新' action='forward(file://all.qdml)'/></cmd></body></qdml>");
    ASSERT_TRUE(showPageFrame("A"));
    auto navigate = [&] {
        browser->runAction(u"forward(file://all.qdml)");
        pump(1);
        ASSERT_EQ(shownTitle(), "全部");
    };
    // Until the history is full and drops a page for every page it takes.
    for (int i = 0; i < 20; ++i) navigate();
    const testsupport::LiveObjects before = testsupport::LiveObjects::now();
    for (int i = 0; i < 30; ++i) navigate();
    EXPECT_EQ(testsupport::LiveObjects::now(), before);
    EXPECT_EQ(backend->closed.size(), 0u);  // no box either
}

}  // namespace
