// The chart tags: what each chart starts with (URLs, handlers, the send flag, the timed
// refresh, the display modes) from its attributes and the engine's settings.
#include <gtest/gtest.h>

#include "WidgetPageContext.h"
#include "charts/FundDataHandler.h"
#include "charts/FundLine.h"
#include "charts/KLine.h"
#include "charts/KLineHandlers.h"
#include "charts/MinLine.h"
#include "charts/MinuteDataHandler.h"
#include "page/PageBuilder.h"
#include "ui/Container.h"
#include "ui/ToolkitFixture.h"

using namespace pagetest;

namespace {

// Each test wraps one chart tag in a minimal page, has PageBuilder parse it against ctx and checks
// the start values of the single item that the screen holds. Settings written to ctx stay for the
// later builds of the same test.
class ChartTags : public ::testing::Test {
  protected:
    // The pointer returned belongs to the screen kept in page, so it holds only until the next
    // call, which drops that screen. An item of another class gives null, just as an empty page
    // does, so callers check with ASSERT_NE before reading fields.
    template <class T>
    T* only(const std::string& markup) {
        builder = std::make_unique<PageBuilder>();
        std::string text = "<qdml><body>" + markup + "</body></qdml>";
        EXPECT_EQ(builder->parsePage(text.c_str(), &ctx), 1);
        page = builder->takeScreen();
        auto items = page ? page->getContent()->getItems() : std::vector<Item*>{};
        EXPECT_EQ(items.size(), 1u);
        return items.empty() ? nullptr : dynamic_cast<T*>(items[0]);
    }
    // Members are destroyed in reverse order: the screen goes first, then the builder, the context
    // and last the toolkit environment.
    uitest::ToolkitEnv env;
    WidgetPageContext ctx;
    std::unique_ptr<PageBuilder> builder;
    std::unique_ptr<Screen> page;
};

TEST_F(ChartTags, ADataCandlestickChartTakesItsAttributesAndTheRefreshSetting) {
    // The setting is text and reaches refreshInterval as the number 5. It also applies to the
    // table further down, where rows without a refresh attribute expect 5 again.
    ctx.settings[u"sys-refresh"] = u"5";
    auto* k = only<KLine>(
        "<dk id='k' durl='/k?c=1' murl='/m' aurl='/a' period='16' count='30' sr='false'/>");
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->id, u"k");
    EXPECT_EQ(k->dataUrl, u"/k?c=1");
    EXPECT_EQ(k->markUrl, u"/m");
    EXPECT_EQ(k->articleUrl, u"/a");
    EXPECT_EQ(k->period, 16);
    EXPECT_EQ(k->pageSize, 30);
    EXPECT_FALSE(k->sendRequest);
    EXPECT_EQ(k->refreshInterval, 5);
    EXPECT_EQ(k->appearanceMode, INTERACTIVE);
    EXPECT_NE(dynamic_cast<KLineDataHandler*>(k->dataHandler.get()), nullptr);
    EXPECT_NE(dynamic_cast<KLineMarkHandler*>(k->markHandler.get()), nullptr);
    EXPECT_EQ(k->browser, ctx.eventListener());
    EXPECT_EQ(k->navigator, ctx.navigationHandler());

    struct Case {
        const char* markup;
        int period, pageSize, interval, mode;
    };
    // Only the last row refers to this setting. The first rows still expect mode 1, so the setting
    // alone does not switch the layout.
    ctx.settings[u"sys-kline-layout"] = u"2";
    // Without attributes the period is -1 and the page size 60, while text that is no number reads
    // as 0. FALSE in capitals turns the refresh to -1 in spite of the setting. Layout 2, written
    // directly or taken from the setting, gives mode 0.
    const Case cases[] = {
        {"<datakline durl='/k'/>", -1, 60, 5, 1},
        {"<datakline period='x' count='y'/>", 0, 0, 5, 1},
        {"<datakline refresh='FALSE'/>", -1, 60, -1, 1},
        {"<datakline layout='2'/>", -1, 60, 5, 0},
        {"<datakline layout='1'/>", -1, 60, 5, 1},
        {"<datakline lay='#system.sys-kline-layout'/>", -1, 60, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        auto* chart = only<KLine>(c.markup);
        ASSERT_NE(chart, nullptr);
        EXPECT_EQ(chart->period, c.period);
        EXPECT_EQ(chart->pageSize, c.pageSize);
        EXPECT_EQ(chart->refreshInterval, c.interval);
        EXPECT_EQ(chart->mode, c.mode);
        EXPECT_TRUE(chart->sendRequest);
    }
}

TEST_F(ChartTags, APageCandlestickChartStartsEmpty) {
    auto* k = only<KLine>("<kl t='3' id='p'/>");
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->heldCount(), 0);
    EXPECT_TRUE(k->dataUrl.empty());
    EXPECT_EQ(k->dataHandler, nullptr);
}

TEST_F(ChartTags, TheIntradayTagsBuildTheSameChartWithoutAModel) {
    // A refresh setting that is no number leaves the interval at -1, unlike period='x' above,
    // which becomes 0.
    ctx.settings[u"sys-refresh"] = u"abc";
    for (const char* tag : {"datafs", "df", "futurefs", "ffs"}) {
        SCOPED_TRACE(tag);
        auto* m = only<MinLine>(std::string("<") + tag +
                                " id='m' durl='/d' murl='/mk' aurl='/a' sr='false' lay='2'/>");
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->getModel(), nullptr);
        EXPECT_EQ(m->dataUrl, u"/d");
        EXPECT_EQ(m->markUrl, u"/mk");
        EXPECT_EQ(m->articleUrl, u"/a");
        EXPECT_FALSE(m->sendRequest);
        EXPECT_EQ(m->refreshInterval, -1);
        EXPECT_EQ(m->mode, 0);
        EXPECT_NE(dynamic_cast<MinuteDataHandler*>(m->dataHandler.get()), nullptr);
        EXPECT_NE(dynamic_cast<MinuteMarkHandler*>(m->markHandler.get()), nullptr);
    }
}

TEST_F(ChartTags, AFundChartTakesItsModes) {
    struct Case {
        const char* markup;
        int mode, fundMode;
    };
    // The two modes are independent: showtype FULL gives mode 0, and zx under either attribute
    // name gives fundMode 0. Whatever is left out stays 1.
    for (const Case& c : {Case{"<fund url='/f' showtype='FULL' model='zx'/>", 0, 0},
                          Case{"<fund url='/f' m='zx'/>", 1, 0}, Case{"<fund url='/f'/>", 1, 1}}) {
        SCOPED_TRACE(c.markup);
        auto* f = only<FundLine>(c.markup);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->mode, c.mode);
        EXPECT_EQ(f->fundMode, c.fundMode);
        EXPECT_EQ(f->dataUrl, u"/f");
        EXPECT_EQ(f->refreshInterval, -1);
        EXPECT_NE(dynamic_cast<FundDataHandler*>(f->dataHandler.get()), nullptr);
    }
}

}  // namespace
