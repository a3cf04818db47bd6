// The program-wide box and the error reports that go through it.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/ShellFixture.h"
#include "platform/MessageBoxes.h"
#include "shell/ShowMessageBox.h"

namespace {

using shelltest::ShellTest;

// Error reporting is program-wide state held in QDException, so each test installs it after the
// base fixture is up, and TearDown removes the box function and the latch before the base goes
// down. Otherwise an error latched in one test could show up in the next.
class ErrorBoxes : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        installErrorReporting(nullptr);
    }
    void TearDown() override {
        QDException::setMessageBoxFn(nullptr);
        QDException::resetLatchForTesting();
        ShellTest::TearDown();
    }
    // Each closed box becomes "caption|text" in UTF-8, in closing order; a box that is still open
    // is not in the list.
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        for (const auto& [box, result] : backend->closed)
            out.push_back(plat::toUtf8(box.caption) + "|" + plat::toUtf8(box.text));
        return out;
    }
};

using Shown = std::vector<std::string>;

// showMessageBox blocks until its box is closed, so each call runs on its own thread while the
// test thread pumps. Waiting for the first box to be listed as open fixes which of the two is the
// older.
TEST_F(ErrorBoxes, ANewBoxClosesTheLastOneOfThisProgram) {
    backend->answer.reset();  // boxes stay open until closed
    std::atomic<int> first{0};
    std::thread worker([&] { first = showMessageBox(nullptr, u"一", u"标题", plat::MB_OK); });
    ASSERT_TRUE(pumpUntil([] {
        return plat::MessageBoxes::instance().describeOpen().find("一") != std::string::npos;
    }));
    std::atomic<int> second{0};
    std::thread other([&] { second = showMessageBox(nullptr, u"二", u"别的", plat::MB_OK); });
    // 0 means "not returned yet", so a non-zero value shows that the second box has closed the
    // first.
    ASSERT_TRUE(pumpUntil([&] { return first.load() != 0; }));
    // A box closed by its successor returns IDYES, even though MB_OK offers no such button.
    EXPECT_EQ(first.load(), plat::IDYES);
    worker.join();
    // The second box may not be open yet, so closing it is retried until it succeeds.
    ASSERT_TRUE(pumpUntil([] { return plat::closeMessageBox(u"别的", plat::IDOK); }));
    other.join();
    EXPECT_EQ(second.load(), plat::IDOK);
}

// The first flag of showLatchedError resets the latch and the second shows what it holds. Error 9
// comes before any reset and is not kept; after the reset 7 is latched and 16 does not replace it.
TEST_F(ErrorBoxes, TheFirstReportSinceTheResetIsShown) {
    QDException collector;
    collector.setError(9, u"before any reset");
    EXPECT_EQ(QDException::showLatchedError(false, true, 0, u""), 0);
    QDException::showLatchedError(true, false, 0, u"");
    collector.setError(7, u"由于网络原因，暂时无法完成连接");
    collector.setError(16, u"later");
    QDException::showLatchedError(false, true, 0, u"");
    EXPECT_EQ(shown(), (Shown{"错误号 : 7|由于网络原因，暂时无法完成连接"}));
    // Nothing reported since the reset: no box, now or on the next show.
    QDException::showLatchedError(true, false, 0, u"");
    EXPECT_EQ(QDException::showLatchedError(false, true, 0, u""), 0);
    EXPECT_EQ(QDException::showLatchedError(false, true, 0, u""), 0);
    EXPECT_EQ(shown().size(), 1u);
}

// An exception thrown without a number reports as 000, and ReportError pads 23 to 023, unlike the
// latched caption, which prints a plain 7.
TEST_F(ErrorBoxes, AThrownExceptionShowsItsText) {
    reportingErrors([] { throw QDException(u"URL is Empty"); });
    QDException collector;
    collector.ReportError(plat::MB_OK, 23);
    EXPECT_EQ(shown(), (Shown{"Error Code : 000|URL is Empty", "Error Code : 023|"}));
}

}  // namespace
