// The quote-widget tags: each live table with its titles, keys, handler and channel, and
// the wiring of its attributes; the quote panel with its order book; the order-entry quote.
#include <gtest/gtest.h>

#include "QuotePageFixture.h"
#include "quotes/LargeCapIndex.h"
#include "quotes/QuoteDepthHandler.h"
#include "quotes/QuoteDetailHandler.h"

using namespace pagetest;

namespace {

// The tests build markup with the inherited body() and inspect the resulting widgets through
// casts, so a tag that yields another widget type shows up as a null pointer.
class QuoteTags : public QuotePageTest {
  protected:
    void SetUp() override {
        QuotePageTest::SetUp();
        // No markup below names a refresh interval, so the 5 expected as refreshInterval comes
        // from this setting.
        ctx.settings[u"sys-refresh"] = u"5";
    }
    // For tags that build exactly one item. Another count fails the test without leaving the
    // function, because the gtest ASSERT macros cannot be used where a value is returned. Null
    // comes back for an empty page or an item of another type, so callers assert the pointer
    // before using it.
    LargeCapIndex* table(const std::string& markup) {
        auto items = body(markup);
        EXPECT_EQ(items.size(), 1u);
        return items.empty() ? nullptr : dynamic_cast<LargeCapIndex*>(items[0]);
    }
    static std::string head(const TableModel* m) {
        std::string out;
        for (int c = 0; c < m->getColumnCount(); ++c)
            out += (c ? "," : "") + plat::toUtf8(m->getColumnName(c));
        return out;
    }
    // Columns without a key still take their place between the commas: "name,,,,,code" means six
    // columns with only the first and last keyed, and ",,," means four with no key.
    static std::string keys(const TableModel* m) {
        std::string out;
        for (int c = 0; c < m->getColumnCount(); ++c)
            out += (c ? "," : "") + plat::toUtf8(m->getColumnKey(c));
        return out;
    }
};

// Each row gives a tag, long or short, and the table it must produce. Titles and keys are compared
// as joined strings, so a missing, extra or moved column fails as well as a wrong name.
TEST_F(QuoteTags, EachListTableWithItsHandler) {
    struct Case {
        const char* markup;
        int channel, locked, mode;
        bool sendsFirst;
        int refresh;
        const char *head, *keys;
    } cases[] = {
        {"<pd url='/q' sr='false'/>", 7, 2, INTERACTIVE, false, 5,
         "大盘指数,现价,涨幅,涨跌,总金额,代码", "name,,,,,code"},
        {"<mychoose url='/q' sendreq='FALSE'/>", 8, 2, HYPERLINK, false, 5,
         "名称,现价,涨幅,涨跌,总金额,总手,现手,换手率,代码", "name,,,,,,,,code"},
        {"<rb url='/q'/>", 40, 2, HYPERLINK, true, 5,
         "名称,现价,涨幅,涨跌,换手率,总金额,总手,现手,开盘,量比,最高,最低,代码",
         "name,,,,,,,,,,,,code"},
        {"<futureindex url='/q' sr='false'/>", 20, 2, HYPERLINK, false, 5,
         "名称,最新,涨幅,涨跌,总手,总仓,买价,卖价,买量,卖量,委比,振幅,代码",
         "name,,,,,,,,,,,,code"},
        // "sendreq" has no effect on the configurable table; the tick list never refreshes
        // on a timer and ignores "sendreq".
        {"<tc url='/q' sr='false'/>", 50, 2, HYPERLINK, true, 5,
         "名称,现价,涨幅,涨跌,总金额,总手,现手,换手率,代码", "name,,,,,,,,code"},
        {"<detailed url='/q' sr='false'/>", 10, 0, INTERACTIVE, true, -1, "时间,价格,笔数,买/卖",
         ",,,"},
        {"<fd url='/q'/>", 10, 0, INTERACTIVE, true, -1, "时间,价格,笔数,买/卖", ",,,"},
        {"<st url='/q' sorType='-10057'/>", 12, 2, HYPERLINK, true, 5,
         "名称,跌幅,现价,总金额,总手,代码", "name,,,,,code"},
        {"<stockTop url='/q' sorType='10067'/>", 12, 2, HYPERLINK, true, 5,
         "名称,总金额,现价,总手,涨幅,代码", "name,,,,,code"},
        {"<st url='/q' sorType='abc'/>", 12, 2, HYPERLINK, true, 5,
         "名称,涨幅,现价,总金额,总手,代码", "name,,,,,code"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        LargeCapIndex* t = table(c.markup);
        ASSERT_NE(t, nullptr);
        TableModel* m = t->getModel();
        ASSERT_NE(m->getDataHandler(), nullptr);
        EXPECT_EQ(m->getDataHandler()->channelId, c.channel);
        EXPECT_EQ(t->lockedColumns, c.locked);
        EXPECT_EQ(t->appearanceMode, c.mode);
        EXPECT_TRUE(t->headLocked);
        // Without the attribute the request is sent first, as the rb row shows. The mychoose row
        // uses the long attribute name and "FALSE" in capitals, which works like sr='false'.
        EXPECT_EQ(t->sendRequest, c.sendsFirst);
        EXPECT_EQ(t->refreshInterval, c.refresh);
        // The ranking's titles depend on sorType: -10057 puts 跌幅 in the second column, 10067 puts
        // 总金额 there and moves 涨幅 back to just before the code, and abc, which is not a number,
        // gives 涨幅 second.
        EXPECT_EQ(head(m), c.head);
        EXPECT_EQ(keys(m), c.keys);
        EXPECT_EQ(m->getColumnFlag(0), 4);
        EXPECT_EQ(m->getColumnFlag(1), 8);
        EXPECT_EQ(t->dataUrl, u"/q");
        EXPECT_EQ(t->navigator, ctx.navigationHandler());
    }
}

// The ranking takes its paging and row-click scripts from the short attributes up, dw and rk, and
// the scripts must arrive unchanged.
TEST_F(QuoteTags, TheRankingKeepsItsListParameters) {
    LargeCapIndex* t = table(
        "<st sorType='10070' macketType='x1' pageIndex='3' up='forward(/p)' dw='forward(/n)' "
        "rk='forward(/r)'/>");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->sortType, 10070);
    EXPECT_EQ(t->minRefreshMode, 1);
    EXPECT_EQ(t->upPageScript, u"forward(/p)");
    EXPECT_EQ(t->downPageScript, u"forward(/n)");
    EXPECT_EQ(t->rowClickScript, u"forward(/r)");
    // This builds another page, so the checks on t are finished first. The plain index table shows
    // the contrast: minRefreshMode is 2 rather than 1, and a tag without url leaves dataUrl empty.
    LargeCapIndex* other = table("<pd/>");
    EXPECT_EQ(other->minRefreshMode, 2);
    EXPECT_TRUE(other->dataUrl.empty());
}

// One panel tag yields two page items, the panel and its order book. The type picks the channel,
// 51 for full in either letter case and 9 otherwise, while the mode picks which of the two comes
// first.
TEST_F(QuoteTags, ThePanelAndItsBook) {
    struct Case {
        const char* markup;
        int channel;
        bool bookFirst;
    } cases[] = {
        {"<price url='/p' type='full'/>", 51, false},
        {"<pc url='/p' t='FULL'/>", 51, false},
        {"<fpc url='/p' type='simple'/>", 9, false},
        {"<price url='/p'/>", 9, false},
        {"<price url='/p' m='B'/>", 9, true},
        {"<price url='/p' mode='sys-panelmode'/>", 9, true},
    };
    // Must be set before the loop: the last case names this setting as its mode, and the
    // lower-case "b" stored here has to act like the literal "B" of the case before it.
    ctx.settings[u"sys-panelmode"] = u"b";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        auto items = body(c.markup);
        ASSERT_EQ(items.size(), 2u);
        // With bookFirst the book is item 0 and the panel item 1; otherwise the other way round.
        auto* panel = dynamic_cast<LargeCapIndex*>(items[c.bookFirst ? 1 : 0]);
        auto* book = dynamic_cast<LargeCapIndex*>(items[c.bookFirst ? 0 : 1]);
        ASSERT_TRUE(panel && book);
        EXPECT_EQ(panel->getModel()->getDataHandler()->channelId, c.channel);
        // Both models hold the same handler object, so one handler serves panel and book. That
        // fits the book having no address and no refresh timer of its own, as checked below.
        EXPECT_EQ(book->getModel()->getDataHandler(), panel->getModel()->getDataHandler());
        EXPECT_EQ(panel->dataUrl, u"/p");
        EXPECT_TRUE(book->dataUrl.empty());
        EXPECT_EQ(panel->appearanceMode, PLAIN);
        EXPECT_FALSE(panel->headLocked);
        EXPECT_EQ(panel->refreshInterval, 5);
        EXPECT_EQ(book->refreshInterval, -1);
        // No packet has been handled yet, so the rows, labels and colours checked here come from
        // building the tag. getValueAt and getCellColor take the column first: (2, 1) is the third
        // column of the second row.
        EXPECT_EQ(panel->getModel()->getRowCount(), 6);
        EXPECT_EQ(plat::toUtf8(panel->getModel()->getValueAt(2, 1)), "涨跌");
        EXPECT_EQ(panel->getModel()->getCellColor(3, 1), 0xFFFF52);
        EXPECT_EQ(book->getModel()->getColumnFlag(3), 4);
    }
}

// Type 1 swaps the buy and sell labels in the row, but the cell actions stay the same, since they
// refer to positions and not to sides.
TEST_F(QuoteTags, TheOrderEntryQuote) {
    struct Case {
        const char* type;
        const char *row2, *actions2;
    } cases[] = {{"", "买一,,卖一,",
                  "gettablevaluetoid(1,2);gettablevaluetoid(1,2);gettablevaluetoid(3,2);"
                  "gettablevaluetoid(3,2);"},
                 {"2", "买一,,卖一,",
                  "gettablevaluetoid(1,2);gettablevaluetoid(1,2);gettablevaluetoid(3,2);"
                  "gettablevaluetoid(3,2);"},
                 {"1", "卖一,,买一,",
                  "gettablevaluetoid(1,2);gettablevaluetoid(1,2);gettablevaluetoid(3,2);"
                  "gettablevaluetoid(3,2);"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The first case passes an empty type attribute rather than leaving it out, and expects
        // the same layout as type 2.
        LargeCapIndex* t = table(std::string("<ts url='/t' type='") + c.type + "'/>");
        ASSERT_NE(t, nullptr);
        TableModel* m = t->getModel();
        EXPECT_EQ(m->getDataHandler()->channelId, 11);
        EXPECT_EQ(m->getRowCount(), 5);
        std::string row2;
        for (int col = 0; col < 4; ++col)
            row2 += (col ? "," : "") + plat::toUtf8(m->getValueAt(col, 2));
        EXPECT_EQ(row2, c.row2);
        std::string actions;
        // Cell actions are indexed row first, then column, the reverse of getValueAt. In row 2 a
        // label and the cell to its right share one action: columns 0 and 1 both name (1,2),
        // columns 2 and 3 both name (3,2).
        for (int col = 0; col < 4; ++col)
            actions += plat::toUtf8((*m->getCellActions())[2][std::size_t(col)]) + ";";
        EXPECT_EQ(actions, c.actions2);
        EXPECT_EQ(m->getCellColor(1, 0), -2);
        EXPECT_FALSE(t->headLocked);
        EXPECT_EQ(t->appearanceMode, HYPERLINK);
    }
}

}  // namespace
