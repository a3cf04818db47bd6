// The connect flow on the fake transport, run on the test's thread: the order of the tries
// over the working site list and the two modes, what a successful try stores, and the
// local index fallback with its fatal end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellFixture.h"
#include "engine/SplashView.h"
#include "net/NetGlobals.h"

namespace {

using shelltest::BrowserTest;
using shelltest::SentRequest;

// The tests write the settings files before startBrowser, run the flow, then read its outcome from
// the requests sent, the closed message boxes, the settings and the exit count.
class ConnectFlow : public BrowserTest {
  protected:
    void writeDefaults(const std::string& extra) {
        writeResource("QDConfigDefault.ini",
                      "[info-system]\nsys-initpath = /index.qdml\nsys-hostset-mode = 0\n"
                      "sys-cm-iplist = a:80:8001:A:,b:81:8002:B:,c:82:8003:C:\n" +
                          extra);
    }
    // "url type mode" of every request sent.
    std::vector<std::string> tries() const {
        std::vector<std::string> out;
        for (const SentRequest& r : services.sent())
            out.push_back(r.url + " " + r.connectionType + " " + std::to_string(r.mode));
        return out;
    }
    // Comparing the whole list with the expected texts also shows that no other box came up.
    std::vector<std::string> boxes() const {
        std::vector<std::string> out;
        for (const auto& [box, result] : backend->closed) out.push_back(plat::toUtf8(box.text));
        return out;
    }
};

TEST_F(ConnectFlow, EverySiteInTheConfiguredModeThenInTheOther) {
    // sys-last-choice moves b to the front of the working list; a and c follow in their listed
    // order, and b is not tried twice in a mode.
    writeDefaults("sys-connecttype = net\nsys-last-choice = b:81:8002:B:\n");
    int calls = 0;
    services.answer = [&](const SentRequest&) -> std::optional<std::string> {
        // nullopt means no answer. Four tries fail, b, a and c in net mode and b in wap mode, and
        // the fifth, a in wap mode, is answered, so c is never asked in wap mode.
        if (++calls < 5) return std::nullopt;
        return std::string("<qdml/>");
    };
    PageBrowser& b = startBrowser();
    b.connectFlow().connect();
    const std::string q = "/index.qdml?pageid=";
    // The page id goes up with each try, also across the change of mode, because a retry is a
    // request of its own.
    EXPECT_EQ(tries(), (std::vector<std::string>{
                           "http://b:8002" + q + "1&screenid=-1 net 1",
                           "http://a:8001" + q + "2&screenid=-1 net 1",
                           "http://c:8003" + q + "3&screenid=-1 net 1",
                           "http://b:81" + q + "4&screenid=-1 wap 2",
                           "http://a:80" + q + "5&screenid=-1 wap 2",
                       }));
    // One close for each try, the answered one included.
    EXPECT_EQ(services.closes, 5);
    // The answering site and mode are kept for the next start.
    EXPECT_EQ(b.settings().getSetting(u"sys-connecttype"), u"wap");
    EXPECT_EQ(b.settings().getSetting(u"sys-curhost"), u"a:80:8001:A:");
    // The file is checked besides the settings in memory, since only what is on disk reaches the
    // next start.
    std::string user = readResource("QDConfig.ini");
    EXPECT_NE(user.find("sys-connecttype = wap"), std::string::npos) << user;
    EXPECT_NE(user.find("sys-curhost = a:80:8001:A:"), std::string::npos) << user;
    EXPECT_TRUE(b.connectFlow().isConnectCompleted());
    EXPECT_EQ(b.settings().getSetting(u"sys-netspeed"), u"30000");
    ASSERT_NE(b.getSplash(), nullptr);
    EXPECT_TRUE(b.getSplash()->isFinished());
    EXPECT_EQ(b.getSplash()->getProgress(), 81);
    EXPECT_EQ(exits, 0);
}

TEST_F(ConnectFlow, GatewayFirstAndTheCtCarriersGateway) {
    // "WAP" is matched without regard to case but passed on as written. The initial path has no
    // leading slash and gets one in the URL. A wap try from the ct list is sent in mode 6, where
    // the cm list gives 2; net is 1 for both.
    writeResource("QDConfigDefault.ini",
                  "[info-system]\nsys-initpath = idx.qdml\nsys-connecttype = WAP\n"
                  "sys-ct-iplist = t:80:8000:T:\nsys-index = file://none.qdml\n");
    PageBrowser& b = startBrowser();
    b.connectFlow().connect();
    EXPECT_EQ(tries(), (std::vector<std::string>{
                           "http://t:80/idx.qdml?pageid=1&screenid=-1 WAP 6",
                           "http://t:8000/idx.qdml?pageid=2&screenid=-1 net 1",
                       }));
}

TEST_F(ConnectFlow, NoAnswerAndNoLocalPageEndsTheProgram) {
    writeDefaults("sys-index = file://index_s.qdml\n");
    // The local index exists but does not parse, so it cannot stand in for the first page.
    writeResource("index_s.qdml", "not a page");
    PageBrowser& b = startBrowser();
    b.connectFlow().connect();
    // Three sites in two modes, with no answer set on the fake transport.
    EXPECT_EQ(tries().size(), 6u);
    EXPECT_EQ(boxes(), std::vector<std::string>{"网络连接失败，将退出程序"});
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(b.getSplash(), nullptr);
    // Completed means that the flow has ended, not that a site was reached: it is true after the
    // fatal end as well.
    EXPECT_TRUE(b.connectFlow().isConnectCompleted());
}

// The first answer is no page: its error as a later page would show it, then the local
// index page, from which the user can try again or leave.
TEST_F(ConnectFlow, AFirstPageThatDoesNotParseShowsItsErrorThenTheLocalIndex) {
    writeDefaults("sys-index = file://index_s.qdml\n");
    writeResource("index_s.qdml", "<qdml><head title='Local'/><body><text>t</text></body></qdml>");
    services.answer = [](const SentRequest&) {
        return std::optional<std::string>("HTTP 500: the server is busy, try later");
    };
    PageBrowser& b = startBrowser();
    b.connectFlow().connect();
    EXPECT_EQ(tries().size(), 1u);  // it answered: no other site is tried
    ASSERT_EQ(backend->closed.size(), 1u);
    EXPECT_EQ(plat::toUtf8(backend->closed[0].first.caption), "错误号 : 3");
    EXPECT_EQ(plat::toUtf8(backend->closed[0].first.text), "接收数据内容异常，请稍后重试。");
    ASSERT_NE(b.currentScreen(), nullptr);
    EXPECT_EQ(plat::toUtf8(b.currentScreen()->getTitle()), "Local");
    // The splash is still there and finished, unlike after the fatal end, where getSplash() is
    // null.
    ASSERT_NE(b.getSplash(), nullptr);
    EXPECT_TRUE(b.getSplash()->isFinished());
    EXPECT_EQ(exits, 0);
}

TEST_F(ConnectFlow, AnEmptyInitialPathTriesNoSite) {
    // A site is listed but sys-initpath is not set. The flow goes straight to the local index, and
    // as gone.qdml does not exist either, it ends the program.
    writeResource("QDConfigDefault.ini",
                  "[info-system]\nsys-cm-iplist = a:80:8001:A:\nsys-index = file://gone.qdml\n");
    PageBrowser& b = startBrowser();
    b.connectFlow().connect();
    EXPECT_TRUE(tries().empty());
    EXPECT_EQ(boxes(), std::vector<std::string>{"网络连接失败，将退出程序"});
    EXPECT_EQ(exits, 1);
}

TEST_F(ConnectFlow, TheDataConnectionIsBroughtUpFirst) {
    writeDefaults("");
    // The fake reports no data connection and then fails to open one: connectInternet is called
    // once, and its failure has to stop the flow before the site list.
    services.connectedUp = false;
    services.internetResult = false;
    PageBrowser& b = startBrowser();
    b.connectFlow().connect();
    EXPECT_EQ(services.connectInternetCalls, 1);
    EXPECT_FALSE(b.connectFlow().isConnected());
    EXPECT_TRUE(tries().empty());  // not connected: no site is tried
    EXPECT_EQ(exits, 1);
}

TEST_F(ConnectFlow, HostChooserWaitsForTheConnectAction) {
    writeDefaults("sys-hostset-show = TRUE\n");
    PageBrowser& b = startBrowser();
    // With the host chooser on, startup stops short of the flow, so nothing is sent and nothing is
    // completed until the "connect" action arrives.
    b.startup().runStartup();
    EXPECT_TRUE(tries().empty());
    EXPECT_FALSE(b.connectFlow().isConnectCompleted());
    services.answer = [](const SentRequest&) { return std::optional<std::string>("<qdml/>"); };
    b.connectFlow().doConnect(u"connect");
    // connect() in the tests above returns with the flow done; doConnect hands it to a worker, so
    // the results may be read only once that worker has ended.
    ASSERT_TRUE(pumpUntil([&] { return b.workersRunning() == 0; }, 5000));
    EXPECT_TRUE(b.connectFlow().isConnectCompleted());
    EXPECT_EQ(tries().size(), 1u);
    // Once completed, "connect" does nothing more.
    b.connectFlow().doConnect(u"connect");
    // Checked without pumping: the second call must not even start a worker.
    EXPECT_EQ(b.workersRunning(), 0);
    EXPECT_EQ(tries().size(), 1u);
}

}  // namespace
