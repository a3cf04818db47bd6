// Each chart registers its handlers and requests its data when it is shown; the tags only
// fix what it starts with. The intraday chart's first packet chooses the stock or the
// futures model.
#include "page/ChartTags.h"

#include "charts/FundDataHandler.h"
#include "charts/FundLine.h"
#include "charts/KLine.h"
#include "charts/KLineHandlers.h"
#include "charts/MinLine.h"
#include "charts/MinuteDataHandler.h"
#include "page/BuildContext.h"
#include "page/PageContext.h"
#include "page/XmlDocument.h"

namespace {

constexpr TagBinding<ChartTags> kBindings[] = {
    {TagId::Kline, &ChartTags::klineTag},
    {TagId::Datafs, &ChartTags::datafsTag},
    {TagId::Datakline, &ChartTags::dataklineTag},
    {TagId::Fund, &ChartTags::fundTag},
};

bool isFalse(plat::WStringView text) {
    return plat::equalsNoCase(text, u"false");
}

}  // namespace

void ChartTags::registerIn(TagHandlers& table) {
    table.add(*this, kBindings);
}

// What every data chart takes from its element and the engine.
void ChartTags::setUpChart(XmlDocument& doc, Chart* chart) {
    chart->id = getAttr(doc, u"id");
    chart->sendRequest = !isFalse(getAttr(doc, u"sendreq", u"sr"));
    if (PageContext* browser = context.engine()) {
        chart->browser = browser->eventListener();
        chart->navigator = browser->navigationHandler();
    }
}

// "layout": a "#system." reference names the setting that holds it; "2" is display mode 0.
void ChartTags::applyChartLayout(XmlDocument& doc, Chart* chart) {
    plat::WString layout = getAttr(doc, u"layout", u"lay");
    if (layout.find(u"#system.") != plat::WString::npos) {
        PageContext* browser = context.engine();
        plat::replaceAll(layout, u"#system.", u"");
        layout = browser ? browser->pageSetting(layout) : plat::WString();
    }
    if (layout == u"2") chart->setMode(0, false);
}

int ChartTags::chartRefreshInterval() {
    PageContext* browser = context.engine();
    return browser ? refreshIntervalOf(browser->pageSetting(u"sys-refresh")) : -1;
}

Item* ChartTags::klineTag(XmlDocument& doc, bool nested) {
    auto* chart = new KLine();
    chart->id = getAttr(doc, u"id");
    if (PageContext* browser = context.engine()) chart->browser = browser->eventListener();
    // The page brings no data block of its own: the chart starts empty.
    chart->takeKLineData(nullptr, 0);
    if (!nested) context.attachItemListener(chart);
    return chart;
}

Item* ChartTags::dataklineTag(XmlDocument& doc, bool nested) {
    auto* chart = new KLine();
    plat::WString period = getAttr(doc, u"period"), count = getAttr(doc, u"count");
    if (!period.empty()) chart->period = plat::toInt(period);
    if (!count.empty()) chart->pageSize = plat::toInt(count);
    chart->dataUrl = getAttr(doc, u"durl");
    chart->markUrl = getAttr(doc, u"murl");
    chart->articleUrl = getAttr(doc, u"aurl");
    chart->dataHandler = std::make_shared<KLineDataHandler>(chart);
    chart->markHandler = std::make_shared<KLineMarkHandler>(chart);
    if (!nested) context.attachItemListener(chart);
    setUpChart(doc, chart);
    if (!isFalse(getAttr(doc, u"refresh", u"rf"))) chart->refreshInterval = chartRefreshInterval();
    applyChartLayout(doc, chart);
    return chart;
}

Item* ChartTags::datafsTag(XmlDocument& doc, bool nested) {
    auto* chart = new MinLine();
    chart->dataUrl = getAttr(doc, u"durl");
    chart->markUrl = getAttr(doc, u"murl");
    chart->articleUrl = getAttr(doc, u"aurl");
    chart->dataHandler = std::make_shared<MinuteDataHandler>(chart);
    chart->markHandler = std::make_shared<MinuteMarkHandler>(chart);
    setUpChart(doc, chart);
    chart->refreshInterval = chartRefreshInterval();
    // No model yet: the first minute packet chooses the stock or the futures one.
    chart->setDataSource(u"oldminline");
    applyChartLayout(doc, chart);
    if (!nested) context.attachItemListener(chart);
    return chart;
}

Item* ChartTags::fundTag(XmlDocument& doc, bool nested) {
    auto* chart = new FundLine();
    chart->setMode(plat::equalsNoCase(getAttr(doc, u"showtype"), u"full") ? 0 : 1, false);
    chart->setFundMode(getAttr(doc, u"model", u"m") == u"zx" ? 0 : 1, false);
    chart->dataUrl = getAttr(doc, u"url");
    chart->dataHandler = std::make_shared<FundDataHandler>(chart);
    setUpChart(doc, chart);
    chart->refreshInterval = -1;
    if (!nested) context.attachItemListener(chart);
    return chart;
}
