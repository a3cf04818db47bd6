/*
 * Checks error reporting, which has two sides: each collector object keeps its own messages by
 * code, while one process-wide latch keeps the first report after a reset for a later show call.
 * The latch tests depend on the order reset, report, show. Because the latch and the message box
 * function are static, the fixture resets the latch around each test and swaps in a function that
 * records boxes instead of opening them.
 */
#include "util/QDException.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using plat::WString;

namespace {

struct Box {
    WString text, caption;
    unsigned type;
};

// Records every box instead of showing it, and starts from the process's initial latch.
class QDExceptionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QDException::resetLatchForTesting();
        previous_ = QDException::setMessageBoxFn([this](plat::Window*, plat::WStringView text,
                                                        plat::WStringView caption, unsigned type) {
            boxes.push_back({WString(text), WString(caption), type});
            return plat::IDOK;
        });
    }
    void TearDown() override {
        // The recorder captures this fixture object, so it must be replaced before the object
        // goes.
        QDException::setMessageBoxFn(previous_);
        QDException::resetLatchForTesting();
    }
    // The two flags select the action: true, false resets the latch and opens no box, while false,
    // true shows what is latched. The code and text passed along are the call's own report, which
    // is latched if no other came first.
    static void reset() { QDException::showLatchedError(true, false, 0, u""); }
    static int showLatched() { return QDException::showLatchedError(false, true, 0, u""); }

    std::vector<Box> boxes;

  private:
    QDException::MessageBoxFn previous_;
};

const WString kNet = u"由于网络原因，暂时无法完成连接";

TEST_F(QDExceptionTest, FirstReportAfterResetIsShownByALaterShowCall) {
    QDException collector;
    reset();
    EXPECT_TRUE(collector.setError(7, kNet));
    EXPECT_TRUE(boxes.empty());  // the report that latches never shows a box itself
    EXPECT_EQ(showLatched(), plat::IDOK);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kNet);
    EXPECT_EQ(boxes[0].caption, u"错误号 : 7");
    EXPECT_EQ(boxes[0].type, plat::MB_OK);
}

TEST_F(QDExceptionTest, ShowWithoutReportShowsNothingTwice) {
    reset();
    // Nothing was reported since the reset, so this call's own code 0 is latched. Code 0 opens no
    // box and gives the result 0, and the second call finds the same code.
    EXPECT_EQ(showLatched(), 0);
    EXPECT_EQ(showLatched(), 0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(QDException::latchedCode(), 0);
}

TEST_F(QDExceptionTest, TheFirstOfSeveralReportsWins) {
    QDException socket, http;
    reset();
    socket.setError(7, kNet);
    http.setError(16, u"其他");
    showLatched();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, u"错误号 : 7");
    EXPECT_EQ(boxes[0].text, kNet);
    // The latch is process-wide: a show call with its own code still shows the first.
    QDException::showLatchedError(false, true, 3, u"接收数据内容异常，请稍后重试。");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].caption, u"错误号 : 7");
    // A reset puts the count at -1, and reports and show calls each add one. The two reports and
    // two show calls here take it to 0, 1, 2 and 3; the one that reaches 0 is latched.
    EXPECT_EQ(QDException::reportCount(), 3);
}

TEST_F(QDExceptionTest, ReportsBeforeTheFirstResetAreNotLatched) {
    QDException collector;
    // Without a reset the count starts at 0, not -1, so this report takes it to 1 and misses the
    // step that latches.
    collector.setError(7, kNet);
    showLatched();
    collector.setError(8, kNet);
    showLatched();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(QDException::latchedCode(), 0);
    // The message is stored all the same.
    EXPECT_EQ(collector.messageFor(8), kNet);
}

TEST_F(QDExceptionTest, ResetKeepsTheOldLatchUntilTheNextFirstReport) {
    QDException collector;
    reset();
    collector.setError(23, u"打开模板文件失败");
    reset();
    EXPECT_EQ(QDException::reportCount(), -1);
    // The reset only moves the count back. The old code stays readable until the next first report
    // overwrites it.
    EXPECT_EQ(QDException::latchedCode(), 23);
    EXPECT_EQ(showLatched(), 0);  // this call latches code 0 itself
    EXPECT_TRUE(boxes.empty());
    collector.setError(3, u"x");
    showLatched();
    EXPECT_TRUE(boxes.empty());  // still code 0 until the next reset
}

TEST_F(QDExceptionTest, CollectorKeepsOneMessagePerCode) {
    QDException c;
    c.setError(10, kNet);
    c.setError(10, u"自动升级失败");
    c.setError(15, plat::format(u"SetFIONBIO ERROR:%d", 11));
    // Two codes, 10 and 15: the second message for 10 replaced the first.
    EXPECT_EQ(c.messages().size(), 2u);
    EXPECT_EQ(c.messageFor(10), u"自动升级失败");
    EXPECT_EQ(c.messageFor(15), u"SetFIONBIO ERROR:11");
    EXPECT_EQ(c.messageFor(1), u"");
    c.clearMessages();
    EXPECT_TRUE(c.messages().empty());
}

TEST_F(QDExceptionTest, ReportErrorShowsTheMessageUnderTheCode) {
    QDException c;
    c.setError(7, kNet);
    // This box opens at once with the collector's own message, without going through the latch.
    // The code is padded to three digits, so 7 is shown as 007.
    EXPECT_EQ(c.ReportError(plat::MB_OK | plat::MB_ICONERROR, 7), plat::IDOK);
    EXPECT_EQ(c.ReportError(plat::MB_OK, 42), plat::IDOK);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, kNet);
    EXPECT_EQ(boxes[0].caption, u"Error Code : 007");
    EXPECT_EQ(boxes[0].type, plat::MB_OK | plat::MB_ICONERROR);
    EXPECT_EQ(boxes[1].text, u"");  // a code never reported: empty text
    EXPECT_EQ(boxes[1].caption, u"Error Code : 042");
}

TEST_F(QDExceptionTest, ThrownExceptionReportsItsOwnText) {
    try {
        throw QDException(u"Data cannot contain null rows");
    } catch (const QDException& e) {
        EXPECT_EQ(e.message(), u"Data cannot contain null rows");
        // The exception was made from a text alone, so the box shows that text under code 0.
        e.ReportError();
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"Data cannot contain null rows");
    EXPECT_EQ(boxes[0].caption, u"Error Code : 000");
    EXPECT_EQ(QDException::reportCount(), 0);  // throwing reports nothing into the latch
}

TEST_F(QDExceptionTest, LatchIsSafeAcrossThreads) {
    reset();
    std::vector<std::thread> threads;
    for (int t = 1; t <= 4; ++t)
        threads.emplace_back([t] {
            // Each thread has its own collector, so the latch is the only thing the threads share.
            QDException c;
            for (int i = 0; i < 200; ++i) c.setError(t, plat::format(u"线程 %d", t));
        });
    for (auto& th : threads) th.join();
    // Four threads with 200 reports each make 800, counted from -1. A lost update would give a
    // lower number.
    EXPECT_EQ(QDException::reportCount(), 799);
    const int code = QDException::latchedCode();
    EXPECT_GE(code, 1);
    EXPECT_LE(code, 4);
    // Which thread comes first is open, but code and message must stem from the same report. A mix
    // of two threads' reports would fail here.
    EXPECT_EQ(QDException::latchedMessage(), plat::format(u"线程 %d", code));
}

}  // namespace
