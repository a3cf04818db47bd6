// The table tags: "simpletable" and "table" read their head and rows alike; "table" adds
// column keys, class colours, cell and row scripts, locked columns and paging; "padindex"
// is the live index list.
#include <gtest/gtest.h>

#include "WidgetPageContext.h"
#include "page/PageBuilder.h"
#include "page/StyleSheet.h"
#include "quotes/IndexListHandler.h"
#include "quotes/LargeCapIndex.h"
#include "ui/Container.h"
#include "ui/ToolkitFixture.h"
#include "widgets/TableItem.h"

using namespace pagetest;

namespace {

// Each test parses its markup as a whole page through body() or only() and then looks at the items
// built from it. The page and its builder are kept as members, so the raw pointers the helpers
// return are meant to be used only until the next call, which replaces both. env is declared first
// and so destroyed last, after the page, the builder and the context.
class TableTags : public ::testing::Test {
  protected:
    // The style rules are global, so a class such as "up" left behind by one test could colour the
    // cells of the next.
    void SetUp() override { globalStyleRules().clear(); }
    void TearDown() override { globalStyleRules().clear(); }
    std::vector<Item*> body(const std::string& markup, const std::string& style = "") {
        builder = std::make_unique<PageBuilder>();
        std::string text =
            "<qdml><head><style>" + style + "</style></head><body>" + markup + "</body></qdml>";
        // A failed parse is recorded without stopping the test, and a missing page becomes an
        // empty list, so callers must allow for no items.
        EXPECT_EQ(builder->parsePage(text.c_str(), &ctx), 1);
        page = builder->takeScreen();
        return page ? page->getContent()->getItems() : std::vector<Item*>{};
    }
    template <class T>
    T* only(const std::string& markup, const std::string& style = "") {
        auto items = body(markup, style);
        EXPECT_EQ(items.size(), 1u);
        // Null stands for an empty page as well as for a first item of another type; the tests
        // assert on the pointer before they use it.
        return items.empty() ? nullptr : dynamic_cast<T*>(items[0]);
    }
    // Writes each row in brackets with ";" after every slot, so that empty slots show. The rows
    // expected below have one slot more than the table has columns: "[cell();;row0();]" is a
    // script on cell 0, none on cell 1 and the row's own script in slot 2.
    static std::string actions(const FixTableItem* t) {
        std::string out;
        const TextMatrix* m = t->getModel()->getCellActions();
        // A null matrix reads as no rows. The conditional yields a temporary copy, which the range
        // loop keeps alive until it ends.
        for (const TableRow& row : m ? *m : TextMatrix{}) {
            out += "[";
            for (const plat::WString& a : row) out += plat::toUtf8(a) + ";";
            out += "]";
        }
        return out;
    }
    uitest::ToolkitEnv env;
    WidgetPageContext ctx;
    std::unique_ptr<PageBuilder> builder;
    std::unique_ptr<Screen> page;
};

std::string dump(const Item* item) {
    return item ? plat::toUtf8(item->dumpText()) : "(none)";
}

TEST_F(TableTags, ASimpleTableOfHeadsAndRows) {
    // The row before the head is dropped, the blanks around " 2500亿 " are trimmed, and the last
    // row is filled up to three columns.
    auto* t = only<TableItem>(
        "<simpletable id='s'><tr><td>skipped</td></tr>"
        "<th><td cl='r'>市场</td><td><text>成交</text><text>额</text></td></th>"
        "<tr><td>沪市</td><td> 2500亿 </td><td>x</td></tr><tr><td>深市</td></tr></simpletable>",
        "r { align: right }");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->id, u"s");
    // Two text children give two header cells: three columns.
    EXPECT_EQ(dump(t), "head 市场 | 成交 | 额\n沪市 | 2500亿 | x\n深市 |  | ");
    // The 8 comes from the class "r" on the first head cell; the two columns without an alignment
    // have 4.
    EXPECT_EQ(t->columnAlign, (std::vector<int>{8, 4, 4}));
    EXPECT_EQ(t->getColumnCount(), 3);

    // Without a head the first row gives the columns; two columns get 36 % and 62 %.
    auto* two = only<TableItem>("<sta f='false'><tr><td>a</td><td>b</td></tr></sta>");
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->getColumnCount(), 2);
    two->layout(240, 240);
    int line = 240 - two->paddingLeft - two->paddingRight - 5;
    // The division truncates before the 2 is taken off. Were both paddings 0, line would be 235
    // and the widths 84 - 2 = 82 and 145 - 2 = 143.
    EXPECT_EQ(two->columnWidths, (std::vector<int>{36 * line / 100 - 2, 62 * line / 100 - 2}));
    EXPECT_FALSE(two->focusable);
    EXPECT_EQ(two->appearanceMode, PLAIN);
}

TEST_F(TableTags, ATableWithKeysColoursAndScripts) {
    auto* t = only<FixTableItem>(
        "<table id='t' ck='1' hk='TRUE' up='prev()' dw='next()' of='in()' lf='out()'>"
        "<th><td n='name' clm='up'>名称</td><td n='code' clm='right'>代码</td></th>"
        "<tr oc='row0()'><td oc='cell()'>浦发银行</td><td cl='down'>600000</td></tr>"
        "<tr oc='row1()'><td>平安银行</td></tr>"  // a short row
        "</table>",
        "up { fc: #ff0000 }\ndown { fc: #00ff00 }\nright { align: right }");
    ASSERT_NE(t, nullptr);
    TableModel* m = t->getModel();
    // Colours print blue first, so the rule #ff0000 reads 0000FF. Column 0 takes its colour from
    // clm on the head cell in both rows, the class on the cell itself colours 600000, and the cell
    // missing from row 1 is filled in as empty text in FFFFFF. The focus starts in column 1, the
    // first that is not locked.
    EXPECT_EQ(dump(t),
              "focus 1,0\nhead 名称 | 代码\n0 浦发银行@0000FF | 600000@00FF00\n"
              "1 平安银行@0000FF | @FFFFFF");
    EXPECT_EQ(plat::toUtf8(m->getColumnKey(0)), "name");
    EXPECT_EQ(plat::toUtf8(m->getColumnKey(1)), "code");
    EXPECT_EQ(m->getColumnFlag(1), 8);
    // A short row's script lands in the slot of its first missing cell.
    EXPECT_EQ(actions(t), "[cell();;row0();][;row1();;]");
    EXPECT_EQ(t->lockedColumns, 1);
    EXPECT_TRUE(t->headLocked);
    EXPECT_TRUE(t->gridLines);
    EXPECT_EQ(t->upPageScript, u"prev()");
    EXPECT_EQ(t->downPageScript, u"next()");
    EXPECT_EQ(t->onFocusAction, u"in()");
    EXPECT_EQ(t->onLoseFocusAction, u"out()");
    EXPECT_EQ(t->eventListener, ctx.eventListener());
}

TEST_F(TableTags, TableAttributesThatAreNotQuiteRight) {
    struct Case {
        const char* attributes;
        int locked;
        bool headLocked, lines;
        int mode;
    };
    // A column count with a trailing letter or no text gives 0, not the leading digits. "yes" does
    // not lock the head and "no" does not remove the lines: it takes "true" and "false" to change
    // those defaults. The last case uses the long attribute names.
    const Case cases[] = {
        {"ck='2a' hk='yes' bd='no'", 0, false, true, INTERACTIVE},
        {"ck='3' bd='false' f='false'", 3, false, false, PLAIN},
        {"collock='' headlock='true' border='true'", 0, true, true, INTERACTIVE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        auto* t = only<FixTableItem>(std::string("<table ") + c.attributes +
                                     "><tr><td>a</td></tr></table>");
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->lockedColumns, c.locked);
        EXPECT_EQ(t->headLocked, c.headLocked);
        EXPECT_EQ(t->gridLines, c.lines);
        EXPECT_EQ(t->appearanceMode, c.mode);
    }
}

TEST_F(TableTags, ACommandBetweenHeadAndRowsTakesTheFirstRowScript) {
    auto* t = only<FixTableItem>(
        "<table><th><td>a</td></th><cmd><commanditem caption='x' action='y'/></cmd>"
        "<tr oc='r0()'><td>1</td></tr><tr oc='r1()'><td>2</td></tr></table>");
    ASSERT_NE(t, nullptr);
    // One column means two slots a row. Row 0 has no script, r0() stands on row 1, and r1()
    // appears nowhere.
    EXPECT_EQ(actions(t), "[;;][;r0();]");
    EXPECT_TRUE(t->hasCommands());
}

TEST_F(TableTags, WithoutAHeadRowsAreAsWideAsTheWidest) {
    auto* t = only<FixTableItem>(
        "<table><tr oc='r0()'><td>1</td><td>2</td></tr><tr oc='r1()'><td>3</td></tr></table>");
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->getModel()->hasHead());
    EXPECT_EQ(dump(t), "focus 0,0\n0 1@FFFFFF | 2@FFFFFF\n1 3@FFFFFF | @FFFFFF");
    // Row 0 makes the table two columns wide. Row 1 has a single cell, yet its script stands in
    // slot 2; in the table with a head, a row just as short has it in slot 1.
    EXPECT_EQ(actions(t), "[;;r0();][;;r1();]");  // the row script in the row's own slot
}

TEST_F(TableTags, AnIndexListIsALiveTableOnChannelSeven) {
    // The setting must be in place before the markup is parsed, since the interval is expected on
    // the finished item.
    ctx.settings[u"sys-refresh"] = u"5";
    auto* t = only<LargeCapIndex>(
        "<padindex id='i' url='/quote/index' sr='FALSE' rk='forward(/row.qdml)'/>");
    ASSERT_NE(t, nullptr);
    // The markup names no columns, so the six heads come from the tag itself. There are no rows
    // yet, hence row -1, and the two locked columns put the focus in column 2.
    EXPECT_EQ(dump(t), "focus 2,-1\nhead 大盘指数 | 现价 | 涨幅 | 涨跌 | 总金额 | 代码");
    TableModel* m = t->getModel();
    EXPECT_EQ(plat::toUtf8(m->getColumnKey(0)), "name");
    EXPECT_EQ(plat::toUtf8(m->getColumnKey(5)), "code");
    EXPECT_EQ(m->getColumnFlag(0), 4);
    EXPECT_EQ(m->getColumnFlag(3), 8);
    ASSERT_NE(dynamic_cast<IndexListHandler*>(m->getDataHandler()), nullptr);
    EXPECT_EQ(m->getDataHandler()->channelId, 7);
    EXPECT_EQ(t->lockedColumns, 2);
    EXPECT_TRUE(t->headLocked);
    EXPECT_FALSE(t->sendRequest);
    EXPECT_EQ(t->dataUrl, u"/quote/index");
    EXPECT_EQ(t->rowClickScript, u"forward(/row.qdml)");
    EXPECT_EQ(t->refreshInterval, 5);
    EXPECT_EQ(t->navigator, ctx.navigationHandler());

    // Unlike the column count above, the interval accepts leading blanks and trailing text: " 12s"
    // gives 12. Text without a number gives -1. The first entry spells out std::pair so that the
    // element type of the list can be deduced.
    for (const auto& [setting, interval] : {std::pair{u"", -1}, {u"abc", -1}, {u" 12s", 12}}) {
        ctx.settings[u"sys-refresh"] = setting;
        auto* again = only<LargeCapIndex>("<pd url='/q'/>");
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->refreshInterval, interval) << plat::toUtf8(setting);
        EXPECT_TRUE(again->sendRequest);
    }
}

}  // namespace
