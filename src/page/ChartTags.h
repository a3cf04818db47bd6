// The chart tags: "kline"/"kl" (a candlestick chart of a page's own data block),
// "datakline"/"dk" (a candlestick chart fed by period packets), "datafs"/"df" and
// "futurefs"/"ffs" (the intraday chart) and "fund" (a fund's net values).
#pragma once

#include "page/TagTable.h"

class BuildContext;
class Chart;
class Item;
class XmlDocument;

class ChartTags {
  public:
    explicit ChartTags(BuildContext& context) : context(context) {}
    void registerIn(TagHandlers& table);

    Item* klineTag(XmlDocument& doc, bool nested);
    Item* dataklineTag(XmlDocument& doc, bool nested);
    Item* datafsTag(XmlDocument& doc, bool nested);
    Item* fundTag(XmlDocument& doc, bool nested);

  private:
    void setUpChart(XmlDocument& doc, Chart* chart);
    void applyChartLayout(XmlDocument& doc, Chart* chart);
    // "sys-refresh" as the seconds of a timed refresh; -1 without a number.
    int chartRefreshInterval();

    BuildContext& context;
};
