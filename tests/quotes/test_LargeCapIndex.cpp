// The live quote table: registration while shown, requests, timed refreshes, and repainting
// only what an update changed.
#include <gtest/gtest.h>

#include "QuoteFixture.h"
#include "platform/UiThread.h"
#include "quotes/IndexListHandler.h"
#include "quotes/LargeCapIndex.h"
#include "support/ui/FakeTickerClock.h"
#include "ui/AnimationTicker.h"
#include "ui/DefaultStyles.h"

namespace {

using quotetest::block;
using quotetest::deliverTo;
using quotetest::GridForm;
using quotetest::indexPacket;
using quotetest::IndexQuote;
using quotetest::Navigation;

const std::vector<IndexQuote>& kIndexes = quotetest::sampleIndexes();

LargeCapIndex* indexTable(Navigation* nav, const char16_t* url = u"/quote/index") {
    auto model = std::make_unique<TableModel>(
        TextMatrix{}, ColourMatrix{},
        TableRow{u"大盘指数", u"现价", u"涨幅", u"涨跌", u"总金额", u"代码"},
        std::vector<int32_t>{4, 8, 8, 8, 8, 8});
    auto* table = new LargeCapIndex(u"", std::move(model), 2, createQuoteTableStyle().get());
    table->getModel()->setDataHandler(std::make_shared<IndexListHandler>(table->getModel(), table));
    table->dataUrl = url;
    table->navigator = nav;
    return table;
}

void deliver(LargeCapIndex* table, const std::vector<uint8_t>& packet) {
    deliverTo(*table->getModel(), packet);
}

class LiveTable : public ::testing::Test {
  protected:
    void SetUp() override {
        plat::initUiThread();
        plat::runPending();
        AnimationTicker::setDefaultClockForTest(&clock);
    }
    void TearDown() override {
        other.reset();  // shown on the display of `form`
        form.reset();
        dataChannelMap().clear();
        AnimationTicker::setDefaultClockForTest(nullptr);
    }
    LargeCapIndex* showTable(int interval = -1, int width = 240) {
        form = std::make_unique<GridForm>(width, 320);
        table = form->add(indexTable(&nav));
        table->refreshInterval = interval;
        form->show();
        return table;
    }
    // Shows another page in place of the table's.
    void leave() {
        other = std::make_unique<Form>(u"other", new Style());
        form->env.display.setCurrent(other.get(), true);
    }
    void comeBack() { form->env.show(form->form.get()); }
    int ticks(int n) {
        int requests = int(nav.requests.size());
        for (int i = 0; i < n; ++i) table->tick();
        return int(nav.requests.size()) - requests;
    }

    testsupport::FakeTickerClock clock;  // outlives the pages and their tickers
    Navigation nav;
    std::unique_ptr<GridForm> form;
    std::unique_ptr<Form> other;
    LargeCapIndex* table = nullptr;
};

TEST_F(LiveTable, WhileShownItsHandlerIsRegisteredAndItsDataRequested) {
    showTable(5);
    TableDataHandler* handler = table->getModel()->getDataHandler();
    EXPECT_EQ(dataChannelMap().handlerAt(IndexListHandler::kChannel, 0).get(), handler);
    EXPECT_EQ(nav.requests, std::vector<std::string>{"/quote/index 1"});  // the first show
    EXPECT_EQ(form->form->getTicker()->itemCount(), 1u);

    leave();
    EXPECT_FALSE(dataChannelMap().contains(IndexListHandler::kChannel));
    EXPECT_EQ(form->form->getTicker()->itemCount(), 0u);

    comeBack();
    EXPECT_EQ(dataChannelMap().handlerAt(IndexListHandler::kChannel, 0).get(), handler);
    EXPECT_EQ(nav.requests.back(), "/quote/index 0");
    EXPECT_EQ(form->form->getTicker()->itemCount(), 1u);
}

TEST_F(LiveTable, TheButtonStripComesBackWithItsPage) {
    showTable(-1, 200);  // too narrow for the six columns
    deliver(table, indexPacket(kIndexes));
    ASSERT_TRUE(table->stripShown);
    plat::Rect strip = table->stripRect;
    auto stripPainted = [&] {
        form->repaint();
        return form->pixel(strip.right - 2, strip.top + 1) == FixTableItem::kStripColour;
    };
    EXPECT_TRUE(stripPainted());
    leave();
    comeBack();
    EXPECT_EQ(table->stripRect, strip);
    EXPECT_TRUE(stripPainted());
}

TEST_F(LiveTable, NoRequestOnTheFirstShowWhenTheMarkupSaysSo) {
    form = std::make_unique<GridForm>();
    table = form->add(indexTable(&nav));
    table->sendRequest = false;
    form->show();
    EXPECT_TRUE(nav.requests.empty());
    leave();
    comeBack();
    EXPECT_EQ(nav.requests, std::vector<std::string>{"/quote/index 0"});
}

TEST_F(LiveTable, HidingATableRemovesOnlyItsOwnRegistration) {
    showTable();
    Navigation otherNav;
    std::unique_ptr<LargeCapIndex> second(indexTable(&otherNav));
    second->showNotify();  // the channel is taken: the first table keeps it
    TableDataHandler* first = table->getModel()->getDataHandler();
    EXPECT_EQ(dataChannelMap().handlerAt(IndexListHandler::kChannel, 0).get(), first);
    second->hideNotify();
    EXPECT_EQ(dataChannelMap().handlerAt(IndexListHandler::kChannel, 0).get(), first);
    second.reset();  // nor does going
    EXPECT_EQ(dataChannelMap().handlerAt(IndexListHandler::kChannel, 0).get(), first);
}

TEST_F(LiveTable, ATimedRefreshWaitsForTheLastAnswerAndForItsPage) {
    showTable(2);
    ASSERT_EQ(nav.requests.size(), 1u);
    EXPECT_EQ(ticks(100), 0);  // the first answer is outstanding
    deliver(table, indexPacket(kIndexes));
    EXPECT_EQ(ticks(20), 0);  // 2 s
    EXPECT_EQ(ticks(1), 1);
    EXPECT_EQ(nav.requests.back(), "/quote/index 0");
    EXPECT_EQ(ticks(100), 0);
    deliver(table, indexPacket({}, 1041));  // any packet counts as an answer
    EXPECT_EQ(ticks(21), 1);

    nav.refreshMode = 1;  // the engine's refresh mode is below the table's minimum
    deliver(table, indexPacket({}, 1041));
    EXPECT_EQ(ticks(50), 0);
    nav.refreshMode = 2;

    leave();  // a table whose page is not current counts but does not ask
    table->markUpdated();
    EXPECT_EQ(ticks(50), 0);
    EXPECT_TRUE(table->dataArrived);
}

TEST_F(LiveTable, AnIntervalOfZeroAsksOnEveryTickOnceAnsweredAndNoneNeverAsks) {
    struct Case {
        int interval;
        std::size_t onTicker;
        int afterAnswer;  // requests of the first tick after an answer
    } cases[] = {{0, 1, 1}, {-1, 0, 0}, {-5, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        nav.requests.clear();
        showTable(c.interval);
        EXPECT_EQ(form->form->getTicker()->itemCount(), c.onTicker);
        EXPECT_EQ(ticks(5), 0);  // the first answer is outstanding
        for (int round = 0; round < 3; ++round) {
            deliver(table, indexPacket(kIndexes));
            EXPECT_EQ(ticks(1), c.afterAnswer);
            EXPECT_EQ(ticks(5), 0);  // nothing more until the next answer
        }
        EXPECT_EQ(int(nav.requests.size()), 1 + 3 * c.afterAnswer);
    }
}

TEST_F(LiveTable, UpdatesKeepColumnsFromShrinkingAndTheFocusOnTheRows) {
    showTable();
    deliver(table, indexPacket(kIndexes));
    ASSERT_EQ(table->rowCount, 5);
    table->focusRow = 4;
    std::vector<int> widths = table->columnWidths;
    deliver(table, indexPacket({{"000001", "上证", 1, 1, 1.0f}}));  // shorter texts, one row
    EXPECT_EQ(table->rowCount, 1);
    EXPECT_EQ(table->focusRow, 0);
    EXPECT_EQ(table->columnWidths, widths);
}

TEST_F(LiveTable, TheTableOwnsItsHandlerAndALatePacketReachesNothing) {
    showTable();
    std::shared_ptr<TableDataHandler> kept = table->getModel()->sharedDataHandler();
    other.reset();
    form.reset();
    EXPECT_FALSE(dataChannelMap().contains(IndexListHandler::kChannel));
    EXPECT_EQ(kept->target, nullptr);
    std::vector<uint8_t> packet = indexPacket(kIndexes);
    kept->handle(block(packet), packet.size());  // no table, no model: nothing is touched
}

TEST_F(LiveTable, AnUpdateRepaintsOnlyTheCellsItChanged) {
    showTable();
    deliver(table, indexPacket(kIndexes));
    form->repaint();
    // Mark a pixel in the name and the price cell of every row; an update of row 2's
    // price must repaint that cell's part of the row alone.
    plat::Bitmap* screen = const_cast<plat::Bitmap*>(form->env.display.getBackBuffer());
    const uint32_t mark = plat::Bitmap::toPixel(0xFF00FF);
    auto marked = [&](int column, int row) {
        plat::Rect cell = table->cellRect(column, row);
        return screen->pixel(cell.left + 1, cell.top + 1) == mark;
    };
    for (int r = 0; r < 5; ++r)
        for (int c : {0, 1}) {
            plat::Rect cell = table->cellRect(c, r);
            screen->setPixel(cell.left + 1, cell.top + 1, mark);
        }
    std::vector<IndexQuote> moved = {kIndexes[2]};
    moved[0].value += 500;
    deliver(table, indexPacket(moved, 1041));
    for (int r = 0; r < 5; ++r) {
        EXPECT_TRUE(marked(0, r)) << "row " << r;  // the names did not change
        EXPECT_EQ(marked(1, r), r != 2) << "row " << r;
    }
    EXPECT_EQ(table->getModel()->getCellFlag(1, 2), 1);
    EXPECT_TRUE(form->hasColour(table->cellRect(1, 2), FixTableItem::kUpdateHighlight));
    EXPECT_FALSE(form->hasColour(table->cellRect(1, 1), FixTableItem::kUpdateHighlight));

    // A packet that changes the layout (a new row) repaints the whole screen.
    std::vector<IndexQuote> all = kIndexes;
    all.push_back({"600000", "浦发银行", 7150, 7230, 3.5e8f});
    deliver(table, indexPacket(all));
    EXPECT_EQ(table->rowCount, 6);
    EXPECT_FALSE(marked(0, 0));
}

TEST_F(LiveTable, AnUpdateOfATableBelowAnotherTablesUpdateIsRepaintedToo) {
    // A panel and its order book: the second table's cells change after the first's.
    form = std::make_unique<GridForm>(240, 320);
    table = form->add(indexTable(&nav));
    LargeCapIndex* below = form->add(indexTable(&nav, u"/quote/below"));
    form->show();
    std::vector<IndexQuote> two(kIndexes.begin(), kIndexes.begin() + 2);
    deliver(table, indexPacket(two));
    deliver(below, indexPacket(two));
    form->repaint();
    plat::Bitmap* screen = const_cast<plat::Bitmap*>(form->env.display.getBackBuffer());
    const uint32_t mark = plat::Bitmap::toPixel(0xFF00FF);
    auto marked = [&](LargeCapIndex* t) {
        plat::Rect cell = t->cellRect(1, 1);
        return screen->pixel(cell.left + 1, cell.top + 1) == mark;
    };
    for (LargeCapIndex* t : {table, below}) {
        plat::Rect cell = t->cellRect(1, 1);
        screen->setPixel(cell.left + 1, cell.top + 1, mark);
    }
    std::vector<IndexQuote> moved = {two[1]};
    moved[0].value += 500;
    deliver(table, indexPacket(moved, 1041));
    EXPECT_FALSE(marked(table));
    EXPECT_TRUE(marked(below));  // only the upper table's cell was painted
    deliver(below, indexPacket(moved, 1041));
    EXPECT_FALSE(marked(below));
    EXPECT_TRUE(form->hasColour(below->cellRect(1, 1), FixTableItem::kUpdateHighlight));
}

}  // namespace
