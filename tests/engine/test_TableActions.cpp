// The favourites and table actions on the focused quote table of a live engine: moving and
// deleting favourites, the focused row's values sent or copied into a field, a table
// asked for its data again.
#include <gtest/gtest.h>

#include "BrowserPagesFixture.h"
#include "charts/KLine.h"
#include "engine/actions/TableActions.h"
#include "quotes/FixTableItem.h"
#include "ui/Container.h"
#include "ui/Inputable.h"
#include "ui/Screen.h"
#include "ui/StringItem.h"
#include "util/FavouriteStore.h"
#include "widgets/ButtonItem.h"
#include "widgets/ChoiceGroup.h"

namespace {

using shelltest::BrowserPages;
using shelltest::SentRequest;

// Just the first and third columns have a name attribute. The price column has none, so it can be
// reached by its index but not by a key, and it is left out of the values a row sends. The uppage
// and downpage scripts are what moving past the first or last row runs.
const char kTable[] =
    "<table id='mine' uppage='forward(http://h:1/up)' downpage='forward(http://h:1/down)'>"
    "<th><td name='name'>名称</td><td>现价</td><td name='code'>代码</td></th>"
    "<tr><td>浦发银行</td><td>7.23</td><td>600000</td></tr>"
    "<tr><td>招商银行</td><td>31.50</td><td>600036</td></tr>"
    "<tr><td>万科A</td><td>--</td><td>000002</td></tr>"
    "</table>";

// Shows a quote table whose rows match the stored favourites one for one and in the same order, so
// a test can compare the store, read by codes(), with the screen, read by column(2), after each
// action.
class TableActionsTest : public BrowserPages {
  protected:
    void SetUp() override {
        BrowserPages::SetUp();
        // No answer is set and unanswered requests are held, so the tests look at what was sent
        // and not at a reply.
        services.answer = nullptr;
        services.holdUnanswered = true;
        FavouriteStore& store = browser->favouriteStore();
        // The user is selected before the codes are added, because they go into that user's
        // current group.
        store.selectUser(u"u1");
        for (const char16_t* code : {u"600000", u"600036", u"000002"})
            store.currentGroup()->add(FavouriteGroups::kStock, code);
        ASSERT_EQ(feedFrame(0, page("自选", kTable), 6), 1);
        pump(3);
        table = dynamic_cast<FixTableItem*>(shownScreen()->getFocusedItem());
        ASSERT_NE(table, nullptr);
        // The actions work on the focused table, so the flag is set by hand in addition to the
        // page's own focus.
        table->focused = true;
    }
    void run(const std::u16string& script) {
        browser->runAction(script);
        pump(3);
    }
    // Joins the stored codes in store order. List 0 is the one that SetUp fills through kStock.
    std::string codes() const {
        std::string out;
        for (const plat::WString& c : browser->favouriteStore().currentGroup()->list(0)->codes())
            out += (out.empty() ? "" : ",") + plat::toUtf8(c);
        return out;
    }
    // Reads the model, not the store, so it can differ from codes() when an action changes one of
    // them alone. The model takes the column first, then the row.
    std::string column(int c) const {
        std::string out;
        for (int r = 0; r < table->getModel()->getRowCount(); ++r)
            out += (r ? "," : "") + plat::toUtf8(table->getModel()->getValueAt(c, r));
        return out;
    }
    std::vector<std::string> urls() const {
        std::vector<std::string> out;
        for (const SentRequest& r : services.sent())
            out.push_back(r.url.substr(0, r.url.find('?')));
        return out;
    }
    // Points into the shown page, so a test that feeds another page has to look the table up
    // again.
    FixTableItem* table = nullptr;
};

TEST_F(TableActionsTest, MovingAFavouriteMovesItsRowAndAtTheEdgeAsksForAPage) {
    table->focusRow = 1;
    run(u"moveup(stock,code)");
    EXPECT_EQ(codes(), "600036,600000,000002");
    EXPECT_EQ(column(2), "600036,600000,000002");
    // The focus follows the moved row from 1 to 0, so repeating the action keeps moving the same
    // favourite.
    EXPECT_EQ(table->focusRow, 0);
    // At the top the list moves (it is first already) and the previous page is asked for.
    run(u"mvp(stock,CODE)");
    EXPECT_EQ(codes(), "600036,600000,000002");
    EXPECT_EQ(table->pagingDirection, 1);
    EXPECT_EQ(urls(), std::vector<std::string>{"http://h:1/up"});
    // Row 2 is the last one, so moving down has nowhere to go and asks for the next page, with
    // direction 2 where moving up gave 1.
    table->focusRow = 2;
    run(u"movedown(stock,code)");
    EXPECT_EQ(table->pagingDirection, 2);
    EXPECT_EQ(urls().back(), "http://h:1/down");
    // No key column, no comma: nothing.
    run(u"movedown(stock,price)|moveup(stock)");
    EXPECT_EQ(column(2), "600036,600000,000002");
}

TEST_F(TableActionsTest, DeletingAFavouriteAsksFirst) {
    backend->answer = plat::IDNO;
    run(u"delmystock(stock,600036)");
    EXPECT_EQ(plat::toUtf8(backend->closed.back().first.text), "确认删除？");
    EXPECT_EQ(codes(), "600000,600036,000002");
    backend->answer = plat::IDYES;
    // The code is stored as a stock, so the call for the fund kind removes nothing and the second
    // call does the work.
    run(u"ds(fund,600036)|ds(stock,600036)");
    EXPECT_EQ(codes(), "600000,000002");
    EXPECT_EQ(table->getModel()->getRowCount(), 3);  // the screen stays

    // Here the code comes from the focused row's "code" cell, and both the favourite and its row
    // go. The row of 600036 is still shown although the previous step took that code out of the
    // store, which is why the two lists differ below.
    table->focusRow = 0;
    run(u"delmystocklist(stock,code)");
    EXPECT_EQ(plat::toUtf8(backend->closed.back().first.text), "删除自选股：浦发银行(600000)");
    EXPECT_EQ(plat::toUtf8(backend->closed.back().first.caption), "确认信息");
    EXPECT_EQ(codes(), "000002");
    EXPECT_EQ(column(2), "600036,000002");
    size_t boxes = backend->closed.size();
    // Without a column of that name there is no code to delete, so no question is asked.
    run(u"dl(stock,nosuch)");
    EXPECT_EQ(backend->closed.size(), boxes);
}

TEST_F(TableActionsTest, TheFocusRowsValuesGoToTheServerOrIntoAField) {
    table->focusRow = 1;
    run(u"gettablerow(http://h:1/d.jsp)");
    ASSERT_EQ(services.sent().size(), 1u);
    const std::string url = services.sent().back().url;
    // Decoded, the row parameter reads "name:招商银行;code:600036;num:1;". It holds the named columns
    // followed by the row index, which counts from 0. The text is cut before "&pageid", which the
    // engine appends.
    EXPECT_EQ(url.substr(0, url.find("&pageid")),
              "http://h:1/d.jsp?row=name%3A%E6%8B%9B%E5%95%86%E9%93%B6%E8%A1%8C%3Bcode%3A600036%"
              "3Bnum%3A1%3B");
    // The same values also become page variables, each under its column name with "@" in front.
    EXPECT_EQ(plat::toUtf8(browser->variables().pageVariable(u"@code")), "600036");
    EXPECT_EQ(plat::toUtf8(browser->variables().pageVariable(u"@num")), "1");
    // The address's own variables arrive with the row's, also from a block left open.
    struct Tail {
        const char16_t* script;
        int row;
        const char *x, *code;
    } tails[] = {{u"gettablerow(http://h:1/d.jsp$x=7&)", 0, "7", "600000"},
                 {u"gettablerow(http://h:1/d.jsp$x=8&$)", 2, "8", "000002"}};
    for (const Tail& t : tails) {
        SCOPED_TRACE(plat::toUtf8(t.script));
        table->focusRow = t.row;
        run(t.script);
        EXPECT_EQ(plat::toUtf8(browser->variables().pageVariable(u"@x")), t.x);
        EXPECT_EQ(plat::toUtf8(browser->variables().pageVariable(u"@code")), t.code);
        EXPECT_EQ(plat::toUtf8(browser->variables().pageVariable(u"@num")), std::to_string(t.row));
    }
    table->focusRow = 1;
}

TEST_F(TableActionsTest, ACellGoesIntoATextFieldOrAChoiceGroupOnly) {
    ASSERT_EQ(feedFrame(0,
                        page("下单", std::string(kTable) +
                                         "<edit id='qty' n='qty'/>"
                                         "<cg id='g' n='g' v='7.23'><i cp='a' v='7.23'/>"
                                         "<i cp='b' v='31.50'/></cg>"
                                         "<scg id='l' n='l' v='x'><i cp='x' v='x'/>"
                                         "<i cp='y' v='31.50'/></scg>"),
                        6),
              1);
    pump(3);
    // The new page has its own table, so the pointer from SetUp is replaced before it is used.
    table = dynamic_cast<FixTableItem*>(shownScreen()->getFocusedItem());
    ASSERT_NE(table, nullptr);
    table->focused = true;
    table->focusRow = 1;
    // Reads a field by its id. The text "(none)" tells a missing or unsuitable item apart from a
    // field that is empty.
    auto value = [&](const char16_t* id) {
        auto* field = dynamic_cast<Inputable*>(browser->findItemById(id));
        return field ? plat::toUtf8(field->getValue()) : std::string("(none)");
    };
    // Column 1 of focus row 1 holds 31.50. Group g starts at 7.23 and has an option with that
    // value, so it switches. Group l has such an option too and still keeps "x", so it is the kind
    // of field that rules it out and not a missing option.
    run(u"gettablevaluetoid(1,qty)|gettablevaluetoid(1,g)|gettablevaluetoid(1,l)");
    EXPECT_EQ(value(u"qty"), "31.50");
    EXPECT_EQ(value(u"g"), "31.50");
    EXPECT_EQ(value(u"l"), "x");  // a one-line choice group is not among the targets
    // Row 0 holds 7.23, so a malformed call that wrote anything would change the 31.50 left in the
    // field.
    table->focusRow = 0;
    run(u"gvtd(0)|gettablevaluetoid(,qty)|gettablevaluetoid(1)");
    EXPECT_EQ(value(u"qty"), "31.50");
}

TEST_F(TableActionsTest, RowAddresses) {
    table->focusRow = 2;
    // The row parameter joins the query, with "?" when the address has none and "&" when it has
    // one, and goes in front of any "#" or "$" part. The named values are then repeated unencoded
    // in a "$...$" block at the end. Row 2 gives num=2, and its price "--" is left out because
    // that column has no name.
    struct Case {
        const char16_t* address;
        const char* sent;
    } cases[] = {
        {u"/r.jsp",
         "/r.jsp?row=name%3A%E4%B8%87%E7%A7%91A%3Bcode%3A000002%3Bnum%3A2%3B$name=万科A&"
         "code=000002&num=2&$"},
        // A tail whose block is open is closed before the row's block; a closed one is
        // kept as it is.
        {u"/r.jsp?a=1#system.sys_stockcode$x=1&",
         "/r.jsp?a=1&row=name%3A%E4%B8%87%E7%A7%91A%3Bcode%3A000002%3Bnum%3A2%3B"
         "#system.sys_stockcode$x=1&$$name=万科A&code=000002&num=2&$"},
        {u"/r.jsp$x=1&$",
         "/r.jsp?row=name%3A%E4%B8%87%E7%A7%91A%3Bcode%3A000002%3Bnum%3A2%3B$x=1&$$name=万科A&"
         "code=000002&num=2&$"},
        {u"/r.jsp$x=1&$$y=2&",
         "/r.jsp?row=name%3A%E4%B8%87%E7%A7%91A%3Bcode%3A000002%3Bnum%3A2%3B$x=1&$$y=2&$$"
         "name=万科A&code=000002&num=2&$"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::toUtf8(TableActions::rowAddress(c.address, *table)), c.sent);
    // A row whose keyed cells are all empty sends nothing.
    table->getModel()->setData({{u"", u"1", u""}}, false);
    // The model now has a single row, so the focus moves from 2 to 0. The filled price cell has no
    // key and does not count, nor does the row number on its own.
    table->focusRow = 0;
    EXPECT_EQ(TableActions::rowAddress(u"/r.jsp", *table), u"");
}

TEST_F(TableActionsTest, TheBatchDeleteScreenDeletesTheTickedRows) {
    const std::string page = shownTitle();
    // Taken before the malformed scripts run, so the count at the end also proves that none of
    // them opened a box.
    size_t boxes = backend->closed.size();
    for (const char16_t* bad :
         {u"delmystockall(stock,name)", u"da(stock,title,code)", u"da(bond,name,code)",
          u"da(stock,name,code,x)"}) {  // the key column is "code,x": not a key
        run(bad);
        EXPECT_EQ(shownTitle(), page) << plat::toUtf8(bad);
    }
    // The arguments are the kind, the column to show and the key column. Blanks around them are
    // dropped.
    run(u"delmystockall( stock , name , code )");
    ASSERT_EQ(shownTitle(), "批量删除");
    Container* content = shownScreen()->getContent();
    auto* choices = dynamic_cast<ChoiceGroup*>(content->get(0));
    auto* ok = dynamic_cast<ButtonItem*>(content->get(1));
    ASSERT_TRUE(choices && ok);
    ASSERT_EQ(choices->size(), 3);
    // The label comes from the name column and the value from the code column, and it is the value
    // that identifies the favourite to delete.
    EXPECT_EQ(plat::toUtf8(choices->getString(1)), "招商银行");
    EXPECT_EQ(plat::toUtf8(choices->valueAt(1)), "600036");
    choices->setSelectedIndex(0, true);
    choices->setSelectedIndex(2, true);
    // The press is handed straight to the button's listener, so the test does not depend on keys
    // or layout.
    ButtonEvent press(ok->id, u"", u"", ok->caption);
    backend->answer = plat::IDNO;
    ok->eventListener->handleEvent(&press);
    EXPECT_EQ(plat::toUtf8(backend->closed.back().first.text), "确认删除选中的自选股？");
    // After a no the screen stays open with its ticks, so the same event can be sent again below.
    EXPECT_EQ(shownTitle(), "批量删除");
    backend->answer = plat::IDYES;
    ok->eventListener->handleEvent(&press);
    pump(3);
    // After a yes the table page is shown again, with rows 0 and 2 gone from the store as well as
    // from the table.
    EXPECT_EQ(shownTitle(), page);
    EXPECT_EQ(codes(), "600036");
    EXPECT_EQ(column(2), "600036");
    EXPECT_EQ(backend->closed.size(), boxes + 2);
}

TEST_F(TableActionsTest, TheFavouritesFormSelectsTheUserItNames) {
    ASSERT_EQ(feedFrame(0,
                        page("登录",
                             "<form name='f' action='http://h:1/mine.jsp'>"
                             "<edit id='user' name='user' value='u2'/></form>"),
                        6),
              1);
    pump(3);
    run(u"stocksumbit(x)");  // no field id: nothing
    EXPECT_TRUE(services.sent().empty());
    // The second argument is a field id, and that field's value becomes the current user in place
    // of u1 from SetUp. The form is sent too, although it is named "f" and the first argument is
    // "x".
    run(u"stocksumbit(x,user)");
    EXPECT_EQ(plat::toUtf8(browser->favouriteStore().currentUser()), "u2");
    ASSERT_EQ(services.sent().size(), 1u);
    const std::string url = services.sent().back().url;
    EXPECT_EQ(url.substr(0, url.find("&pageid")), "http://h:1/mine.jsp?user=u2");
}

}  // namespace

namespace {

// A candlestick chart and a fund chart on one page.
class ChartActionsTest : public BrowserPages {
  protected:
    // Both charts are told not to request data themselves, so the requests a test counts come from
    // its own scripts. The candlestick chart comes first on the page and takes the focus.
    void SetUp() override {
        BrowserPages::SetUp();
        services.answer = nullptr;
        services.holdUnanswered = true;
        ASSERT_EQ(feedFrame(0,
                            page("K线",
                                 "<datakline id='k' durl='http://h:1/kline' sendreq='false'/>"
                                 "<fund id='f' url='http://h:1/fund' sendreq='false'/>"),
                            6),
                  1);
        pump(3);
        chart = dynamic_cast<KLine*>(shownScreen()->getFocusedItem());
        ASSERT_NE(chart, nullptr);
    }
    void run(const std::u16string& script) {
        browser->runAction(script);
        pump(3);
    }
    KLine* chart = nullptr;
};

}  // namespace

TEST_F(ChartActionsTest, ZhibiaoSwitchesTheFocusedCandlestickChartsPane) {
    struct Case {
        const char16_t* script;
        int pane;
    };
    // The cases run in this order on one chart, so some build on the one before. An empty argument
    // returns the pane from 3 to 0, and "ma" keeps the 2 that "WR" set, so moving that case would
    // change its expected value. Upper and lower case and blanks around the name make no
    // difference.
    const Case cases[] = {{u"zhibiao(kdj)", 3},  {u"zhibiao()", 0},   {u"zb( Psy )", 4},
                          {u"zhibiao(boll)", 0}, {u"zhibiao(WR)", 2}, {u"zhibiao(ma)", 2},
                          {u"zhibiao(rsi)", 1}};
    for (const Case& c : cases) {
        run(c.script);
        EXPECT_EQ(chart->indicator, c.pane) << plat::toUtf8(c.script);
    }
    // The fund chart focused: nothing.
    ASSERT_TRUE(shownScreen()->getContent()->setFocusIndex(1));
    run(u"zhibiao(kdj)");
    // The pane is still 1 from the last case above. Had the action reached the candlestick chart,
    // it would be 3.
    EXPECT_EQ(chart->indicator, 1);
}

TEST_F(ChartActionsTest, CtrlrefreshAsksForAChartsData) {
    // Counting from here keeps the check independent of requests made while the page was loading.
    const std::size_t before = services.sent().size();
    run(u"ctrlrefresh(k)|crf( f )");
    // The two scripts joined by "|" each send one request, in the order written, so the
    // candlestick chart's address comes first.
    ASSERT_EQ(services.sent().size(), before + 2);
    // The 17 characters cover the address up to and including the question mark. The parameters
    // after it are not checked.
    EXPECT_EQ(services.sent()[before].url.substr(0, 17), "http://h:1/kline?");
    EXPECT_EQ(services.sent()[before + 1].url.substr(0, 16), "http://h:1/fund?");
}
