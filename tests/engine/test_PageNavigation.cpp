// A page's road in the engine: a frame is shown as a page, a link fetches the next page,
// the back soft key returns; cancelled and late answers, time-outs, data channels, and
// markup sent again and again for the shown screen.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "BrowserPagesFixture.h"
#include "engine/PageRecord.h"
#include "net/RequestTable.h"
#include "support/FrameBuilder.h"
#include "support/ui/LiveObjects.h"
#include "ui/Command.h"
#include "ui/DataHandler.h"
#include "ui/Display.h"
#include "ui/Screen.h"
#include "ui/Style.h"

namespace {

using shelltest::BrowserPages;
using shelltest::SentRequest;

int softKeyOf(Screen* s, Command* c) {
    return s->menu.getRightCommand() == c ? VK_SOFT_RIGHT : VK_SOFT_LEFT;
}

TEST_F(BrowserPages, FrameShowsAPageALinkFetchesTheNextAndBackReturns) {
    services.answer = [](const SentRequest& r) -> std::optional<std::string> {
        if (r.url.find("/b.qdml") == std::string::npos) return std::nullopt;
        return page("第二页");
    };
    // An unsolicited frame: the page to show, with a link.
    EXPECT_EQ(feedFrame(0, page("第一页", "<a href=\"http://h:80/b.qdml\">下一页</a>"), 6), 1);
    ASSERT_TRUE(waitForTitle("第一页"));
    Screen* first = shownScreen();
    EXPECT_TRUE(first->menu.getLeftCommand() == browser->getExitCommand() ||
                first->menu.getRightCommand() == browser->getExitCommand());

    feedKey(13);  // the action key on the focused link
    ASSERT_TRUE(waitForTitle("第二页"));
    ASSERT_EQ(services.sent().size(), 1u);
    EXPECT_EQ(services.sent()[0].url,
              "http://h:80/b.qdml?pageid=1&screenid=" + std::to_string(first->screenId));
    Screen* second = shownScreen();
    Command* back = browser->getBackCommand();
    ASSERT_TRUE(second->menu.getLeftCommand() == back || second->menu.getRightCommand() == back);

    feedKey(unsigned(softKeyOf(second, back)));
    ASSERT_TRUE(waitForTitle("第一页"));
    EXPECT_EQ(shownScreen(), first);  // the same record again, from the history
    EXPECT_EQ(browser->history().count(), 2);
    EXPECT_EQ(browser->history().currentIndex(), 0);
}

TEST_F(BrowserPages, OnloadRunsOnceUnonloadWhenLeft) {
    services.answer = [](const SentRequest& r) -> std::optional<std::string> {
        if (r.url.find("/c.qdml") != std::string::npos) return page("C");
        return std::nullopt;
    };
    feedFrame(0, page("A", "", "onload=\"forward(http://h:80/c.qdml)\""), 6);
    ASSERT_TRUE(waitForTitle("C"));  // A's onload moved on at once
    browser->runAction(u"back(1)");
    EXPECT_EQ(shownTitle(), "A");
    pump(3);
    EXPECT_EQ(shownTitle(), "A");  // its onload does not run a second time
    EXPECT_EQ(services.sent().size(), 1u);
}

TEST_F(BrowserPages, CancelledAnswersShowNothing) {
    services.holdUnanswered = true;
    ASSERT_TRUE(showPageFrame("A"));

    // Cancelled before the answer arrived: the frame is dropped as unknown.
    browser->runAction(u"forward(http://h:80/x.qdml)");
    ASSERT_EQ(services.sent().size(), 1u);
    int first = services.sent()[0].requestId;
    browser->cancel();
    EXPECT_EQ(feedFrame(first, page("X"), 1), 0);

    // Cancelled after the transport took it, before the page was built: not shown.
    browser->runAction(u"forward(http://h:80/y.qdml)");
    int second = services.sent().back().requestId;
    EXPECT_EQ(feedFrame(second, page("Y"), 1), 1);
    browser->cancel();
    pump(3);
    EXPECT_EQ(shownTitle(), "A");
    EXPECT_EQ(browser->history().count(), 1);
}

TEST_F(BrowserPages, AnswerForAScreenThatWasLeftIsNotShown) {
    services.holdUnanswered = true;
    ASSERT_TRUE(showPageFrame("A"));
    browser->runAction(u"forward(http://h:80/late.qdml)");
    int late = services.sent().back().requestId;
    ASSERT_TRUE(showPageFrame("B"));
    // Leaving A dropped its request: the answer is refused as unknown.
    EXPECT_EQ(feedFrame(late, page("Late"), 1), 0);
    pump(3);
    EXPECT_EQ(shownTitle(), "B");
}

TEST_F(BrowserPages, LeavingAScreenDropsOnlyItsOwnRequests) {
    services.holdUnanswered = true;
    ASSERT_TRUE(showPageFrame("A"));
    browser->runAction(u"forward(http://h:80/mine.qdml)");
    int mine = services.sent().back().requestId;
    browser->navigate(u"http://h:80/any.qdml", -1, 0, false, 0);
    int any = services.sent().back().requestId;
    ASSERT_TRUE(showPageFrame("B"));
    Screen* b = shownScreen();
    browser->runAction(u"forward(http://h:80/b.qdml)");
    int ofB = services.sent().back().requestId;

    EXPECT_FALSE(pendingRequests().contains(mine));
    EXPECT_EQ(browser->requestTables().cancelCell(mine), nullptr);
    EXPECT_TRUE(pendingRequests().contains(any));
    EXPECT_NE(browser->requestTables().cancelCell(any), nullptr);
    // A popup over B: B stays the current page and keeps its request; the popup's own go
    // when it is hidden.
    Screen popup(u"popup", true);
    theDisplay()->setCurrent(&popup, true);
    NetRequest ofPopup;
    ofPopup.requestId = 30000;
    ofPopup.screenId = popup.screenId;
    pendingRequests().insert(ofPopup);
    theDisplay()->setCurrent(b, true);
    EXPECT_TRUE(pendingRequests().contains(ofB));
    EXPECT_FALSE(pendingRequests().contains(ofPopup.requestId));

    EXPECT_EQ(feedFrame(any, page("Any"), 1), 1);
    EXPECT_TRUE(waitForTitle("Any"));
}

TEST_F(BrowserPages, TimeOutOfTheShownRequestIsReported) {
    services.holdUnanswered = true;
    ASSERT_TRUE(showPageFrame("A"));
    browser->runAction(u"forward(http://h:80/slow.qdml)");
    int id = services.sent().back().requestId;
    EXPECT_EQ(browser->responses().onRequestTimeout(id), 1);
    EXPECT_FALSE(pendingRequests().contains(id));
    ASSERT_TRUE(pumpUntil([&] { return !backend->closed.empty(); }));
    EXPECT_EQ(plat::toUtf8(backend->closed.back().first.text), "网络超时，请稍后重试！");
    EXPECT_EQ(plat::toUtf8(backend->closed.back().first.caption), "信息提示");
    EXPECT_EQ(browser->responses().onRequestTimeout(id), 1);  // already gone: nothing more
}

TEST_F(BrowserPages, AFailedSendEndsTheLoadWithTheLatchedError) {
    services.connectFails = true;
    ASSERT_TRUE(showPageFrame("A"));
    browser->runAction(u"forward(http://h:80/unreachable.qdml)");
    ASSERT_TRUE(pumpUntil([&] { return !backend->closed.empty(); }));
    EXPECT_EQ(plat::toUtf8(backend->closed.back().first.text), "由于网络原因，暂时无法完成连接");
    EXPECT_EQ(plat::toUtf8(backend->closed.back().first.caption), "错误号 : 10");
    EXPECT_FALSE(shownScreen()->progressStrip.isCancellableLoad());
    EXPECT_EQ(shownTitle(), "A");
    EXPECT_TRUE(pendingRequests().empty());
    // A synchronous fetch whose send failed does not wait for its time-out.
    plat::WString url = u"http://h:1/sync.qdml";
    std::optional<PageBrowser::Bytes> answer;
    std::atomic<bool> done{false};
    auto start = std::chrono::steady_clock::now();
    std::thread worker([&] {
        answer = browser->fetchSync(url);
        done.store(true);
    });
    EXPECT_TRUE(pumpUntil([&] { return done.load(); }));
    worker.join();
    EXPECT_FALSE(answer);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST_F(BrowserPages, ResendGoesOutUnderANewIdOnce) {
    services.holdUnanswered = true;
    ASSERT_TRUE(showPageFrame("A"));
    browser->runAction(u"forward(http://h:80/r.qdml)");
    int id = services.sent().back().requestId;
    NetRequest copy = *pendingRequests().find(id);
    browser->responses().onResend(copy);
    pump(3);
    ASSERT_EQ(services.sent().size(), 2u);
    int renewed = services.sent().back().requestId;
    EXPECT_NE(renewed, id);
    EXPECT_NE(services.sent().back().url.find("pageid=" + std::to_string(renewed) + "&"),
              std::string::npos);
    EXPECT_FALSE(pendingRequests().contains(id));
    // The answer to the old id came first: no second send.
    browser->runAction(u"forward(http://h:80/s.qdml)");
    int third = services.sent().back().requestId;
    NetRequest late = *pendingRequests().find(third);
    browser->responses().onResend(late);
    EXPECT_EQ(feedFrame(third, page("S"), 1), 1);
    ASSERT_TRUE(waitForTitle("S"));
    EXPECT_EQ(services.sent().size(), 3u);
}

TEST_F(BrowserPages, SynchronousFetchEndsAtOnceWhenItsRequestTimesOut) {
    services.holdUnanswered = true;
    plat::WString url = u"http://h:1/sync.qdml";
    // The transport's thread gives the request up while this thread waits.
    std::thread transport([&] {
        while (services.sent().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        browser->responses().onRequestTimeout(services.sent().back().requestId);
    });
    auto start = std::chrono::steady_clock::now();
    std::optional<PageBrowser::Bytes> answer = browser->fetchSync(url);
    transport.join();
    EXPECT_FALSE(answer);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(plat::toUtf8(url), "http://h:1/sync.qdml?pageid=1&screenid=-1");
}

TEST_F(BrowserPages, SynchronousFetchOnTheUiThreadTakesInputAndEndsOnCancel) {
    services.holdUnanswered = true;
    ASSERT_TRUE(showPageFrame("A"));
    // A page load the user may cancel is shown while a page part is fetched here, on the
    // user-interface thread (as the page builder does).
    browser->runAction(u"forward(http://h:80/slow.qdml)");
    ASSERT_TRUE(shownScreen()->progressStrip.isCancellableLoad());
    feedKey(VK_SOFT_RIGHT);  // the loading page's cancel, taken during the wait
    const int presents = backend->presents;
    plat::WString url = u"http://h:80/menu.qdml";
    auto start = std::chrono::steady_clock::now();
    std::optional<PageBrowser::Bytes> answer = browser->fetchSync(url);
    EXPECT_FALSE(answer);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_FALSE(shownScreen()->progressStrip.isCancellableLoad());
    EXPECT_GT(backend->presents, presents);  // the strip went away on the screen meanwhile
    EXPECT_EQ(shownTitle(), "A");
    int fetched = services.sent().back().requestId;
    EXPECT_FALSE(pendingRequests().contains(fetched));
}

struct Recorder : DataHandler {
    void handle(std::unique_ptr<uint8_t[]> data, std::size_t length) override {
        got.push_back(std::string(reinterpret_cast<char*>(data.get()), length));
    }
    std::vector<std::string> got;
};

TEST_F(BrowserPages, DataFramesReachTheirChannelsHandler) {
    auto quotes = std::make_shared<Recorder>();
    dataChannelMap().insert(9, quotes);
    EXPECT_EQ(feedFrame(0, "quote packet", 9), 1);
    EXPECT_EQ(feedFrame(0, "for nobody", 12), 1);  // no handler: accepted and released
    EXPECT_EQ(feedFrame(0, "sixsix", 9), 0);       // a data length of 6 is refused
    pump(3);
    EXPECT_EQ(quotes->got, std::vector<std::string>{"quote packet"});
    dataChannelMap().erase(9);
}

TEST_F(BrowserPages, ALongSessionOfServerPagesDoesNotGrow) {
    services.answer = [](const SentRequest& r) -> std::optional<std::string> {
        if (r.url.find("/q.qdml") == std::string::npos) return std::nullopt;
        return page("行情",
                    "<text>上证指数 3050.12</text><a href='http://h:80/q.qdml'>刷新</a>"
                    "<button caption='自选' onclick='forward(http://h:80/q.qdml)'/>"
                    "<cmd><commanditem caption='刷新' action='forward(http://h:80/q.qdml)'/>"
                    "</cmd>");
    };
    ASSERT_TRUE(showPageFrame("A"));
    auto navigate = [&] {
        browser->runAction(u"forward(http://h:80/q.qdml)");
        ASSERT_TRUE(pumpUntil([&] { return browser->history().count() > 1; }));
        pump(2);
        services.clearSent();
    };
    // Until the history is full and drops a page for every page it takes, and the tables
    // of requests have reached their size.
    for (int i = 0; i < 30; ++i) navigate();
    const testsupport::LiveObjects before = testsupport::LiveObjects::now();
    for (int i = 0; i < 30; ++i) navigate();
    EXPECT_EQ(testsupport::LiveObjects::now(), before);
    EXPECT_EQ(shownTitle(), "行情");
}

TEST_F(BrowserPages, MarkupForTheShownScreenAgainAndAgainDoesNotGrow) {
    // A quote page whose server keeps sending markup for it: items no container takes, a
    // command file that replaces the menu, a marquee text.
    testsupport::writeHostFile(program / "QD Resource/c.qdml",
                               "<qd><cmd><commanditem caption='甲' action='back(1)'/>"
                               "<commanditem caption='乙' action='back(1)'/></cmd></qd>");
    ASSERT_TRUE(showPageFrame("A"));
    for (const char* markup : {"<qd><scommand path='file://c.qdml'/></qd>",
                               "<qd><text>涨</text><button caption='b'/></qd>",
                               "<qd><marqueeUpdate id='m' text='沪深'/></qd>"}) {
        SCOPED_TRACE(markup);
        auto update = [&] {
            testsupport::FrameSpec frame{.channel = 9,
                                         .screenId = int16_t(shownScreen()->screenId),
                                         .contentKind = 2,
                                         .data = testsupport::toBytes("dd"),
                                         .markup = testsupport::toBytes(markup)};
            const testsupport::Bytes bytes = frame.encode();
            ASSERT_EQ(browser->responses().onData(bytes.data(), bytes.size()), 1);
            pump(2);
        };
        // The first ones make what stays: the one replaced menu kept for a running handler.
        for (int i = 0; i < 3; ++i) update();
        const testsupport::LiveObjects before = testsupport::LiveObjects::now();
        for (int i = 0; i < 20; ++i) update();
        EXPECT_EQ(testsupport::LiveObjects::now(), before);
        EXPECT_EQ(shownTitle(), "A");
    }
    // The command file did replace the menu.
    std::vector<std::string> labels;
    for (const Command* c : shownScreen()->menu.getMenuCommands())
        labels.push_back(plat::toUtf8(c->getLabel()));
    EXPECT_EQ(labels, (std::vector<std::string>{"甲", "乙"}));
}

}  // namespace
