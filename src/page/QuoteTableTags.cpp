// The live quote lists: each builds an empty model with the table's column titles, a
// LargeCapIndex over it and the handler that fills it from the table's data channel.
// "padindex" (7), "mychoose" (8), "detailed"/"futuredetail" (10), "stockTop" (12),
// "futureindex" (20), "recentbrowser" (40) and "tableconfig" (50).
#include <optional>

#include "page/BuildContext.h"
#include "page/PageContext.h"
#include "page/QuoteWidgetTags.h"
#include "page/XmlDocument.h"
#include "quotes/ColumnTableHandler.h"
#include "quotes/FavouritesListHandler.h"
#include "quotes/FuturesListHandler.h"
#include "quotes/IndexListHandler.h"
#include "quotes/LargeCapIndex.h"
#include "quotes/RankingListHandler.h"
#include "quotes/RecentListHandler.h"
#include "quotes/TickDetailHandler.h"
#include "ui/DefaultStyles.h"
#include "ui/Style.h"

namespace {

using Q = QuoteWidgetTags;

// The price and trust rows bind methods that are kept with the quote panels, so this one table
// registers the tags of the whole class. A new tag method needs a row here, or registerIn never
// passes it to the dispatcher.
constexpr TagBinding<Q> kBindings[] = {
    {TagId::Padindex, &Q::padindexTag},
    {TagId::Mychoose, &Q::mychooseTag},
    {TagId::Tableconfig, &Q::tableconfigTag},
    {TagId::StockTop, &Q::stockTopTag},
    {TagId::Price, &Q::priceTag},
    {TagId::Detailed, &Q::detailedTag},
    {TagId::Trust, &Q::trustTag},
    {TagId::Futureindex, &Q::futureindexTag},
    {TagId::Recentbrowser, &Q::recentbrowserTag},
};

// Titles, keys ("name" first, "code" last, or none) and alignments (first left, others
// right).
std::unique_ptr<TableModel> listModel(const TableRow& titles, bool keyed = true) {
    // Keys and alignments grow by one entry per title, so the three lists keep the same length and
    // an index means the same column in each.
    TableRow keys;
    std::vector<int32_t> align;
    for (std::size_t c = 0; c < titles.size(); ++c) {
        keys.emplace_back();
        // The alignment list is empty only on the first pass, so four titles give 4, 8, 8, 8.
        align.push_back(align.empty() ? 4 : 8);
    }
    // The emptiness test guards front() and back(), which are undefined on an empty list. Six
    // titles give "name", four empty keys and "code"; a single title would end up as "code",
    // because the second assignment overwrites the first.
    if (keyed && !keys.empty()) {
        keys.front() = u"name";
        keys.back() = u"code";
    }
    auto model =
        std::make_unique<TableModel>(TextMatrix{}, ColourMatrix{}, titles, std::move(align));
    if (keyed) model->setColumnKeys(std::move(keys));
    return model;
}

// Shared by "mychoose" and "tableconfig", so a change of columns alters both lists. The name title
// must stay first and the code title last, because listModel assigns those two keys by position.
const TableRow kFavouritesHead = {u"名称", u"现价", u"涨幅",   u"涨跌", u"总金额",
                                  u"总手", u"现手", u"换手率", u"代码"};

}  // namespace

void QuoteWidgetTags::registerIn(TagHandlers& table) {
    table.add(*this, kBindings);
}

StyleRef QuoteWidgetTags::quoteTableStyle() const {
    StyleRef style = createQuoteTableStyle();
    context.applyPageFont(style.get());
    return style;
}

void QuoteWidgetTags::setUpQuoteTable(XmlDocument& doc, LargeCapIndex* table,
                                      QuoteTableOptions options) {
    // Any value except "false", in any letter case, turns the first request on, and so does an
    // empty one. With the option off, the table keeps the value it was constructed with.
    if (options.sendRequestFlag)
        table->sendRequest = !plat::equalsNoCase(getAttr(doc, u"sendreq", u"sr"), u"false");
    table->headLocked = options.headLocked;
    if (options.rowClick) table->rowClickScript = getAttr(doc, u"onrowclick", u"rk");
    table->dataUrl = getAttr(doc, u"url");
    table->id = getAttr(doc, u"id");
    // Without an engine the table is still built, but it gets no listener or navigator and its
    // refresh interval is left as constructed.
    if (PageContext* browser = context.engine()) {
        table->eventListener = browser->eventListener();
        table->navigator = browser->navigationHandler();
        if (options.timedRefresh)
            table->refreshInterval = refreshIntervalOf(browser->pageSetting(u"sys-refresh"));
    }
}

// A list table with its handler (made from the model and the table), wired and registered.
template <class Handler, class... Args>
LargeCapIndex* QuoteWidgetTags::quoteList(XmlDocument& doc, bool nested,
                                          std::unique_ptr<TableModel> model, int appearanceMode,
                                          QuoteTableOptions options, Args... args) {
    // The local reference keeps the style alive while the constructor receives its raw pointer.
    const StyleRef style = quoteTableStyle();
    auto* table = new LargeCapIndex(u"", std::move(model), options.lockedColumns, style.get(),
                                    appearanceMode);
    // The model was moved into the table, so the parameter is now null and the pointer must be
    // fetched back from the table. The handler needs both pointers, so it can only be made after
    // the table.
    TableModel* m = table->getModel();
    m->setDataHandler(std::make_shared<Handler>(m, table, args...));
    setUpQuoteTable(doc, table, options);
    if (!nested) context.attachItemListener(table);
    return table;
}

Item* QuoteWidgetTags::padindexTag(XmlDocument& doc, bool nested) {
    return quoteList<IndexListHandler>(
        doc, nested, listModel({u"大盘指数", u"现价", u"涨幅", u"涨跌", u"总金额", u"代码"}),
        INTERACTIVE, {});
}

Item* QuoteWidgetTags::mychooseTag(XmlDocument& doc, bool nested) {
    PageContext* browser = context.engine();
    // The store travels through quoteList's extra arguments to the handler's constructor, which
    // receives null when there is no engine.
    const FavouriteStore* store = browser ? browser->favourites() : nullptr;
    return quoteList<FavouritesListHandler>(doc, nested, listModel(kFavouritesHead), HYPERLINK, {},
                                            store);
}

Item* QuoteWidgetTags::recentbrowserTag(XmlDocument& doc, bool nested) {
    return quoteList<RecentListHandler>(
        doc, nested,
        listModel({u"名称", u"现价", u"涨幅", u"涨跌", u"换手率", u"总金额", u"总手", u"现手",
                   u"开盘", u"量比", u"最高", u"最低", u"代码"}),
        HYPERLINK, {});
}

// These rows are ticks, not securities, so the model gets no "name" or "code" keys. No column is
// locked, but headLocked is not named in the options and keeps its default of true.
Item* QuoteWidgetTags::detailedTag(XmlDocument& doc, bool nested) {
    return quoteList<TickDetailHandler>(
        doc, nested, listModel({u"时间", u"价格", u"笔数", u"买/卖"}, false), INTERACTIVE,
        {.lockedColumns = 0, .sendRequestFlag = false, .rowClick = false, .timedRefresh = false});
}

Item* QuoteWidgetTags::futureindexTag(XmlDocument& doc, bool nested) {
    return quoteList<FuturesListHandler>(
        doc, nested,
        listModel({u"名称", u"最新", u"涨幅", u"涨跌", u"总手", u"总仓", u"买价", u"卖价", u"买量",
                   u"卖量", u"委比", u"振幅", u"代码"}),
        HYPERLINK, {});
}

Item* QuoteWidgetTags::tableconfigTag(XmlDocument& doc, bool nested) {
    // "sendreq" is read but has no effect here.
    return quoteList<ColumnTableHandler>(doc, nested, listModel(kFavouritesHead), HYPERLINK,
                                         {.sendRequestFlag = false});
}

// The sort number chooses the column titles and is also stored on the table, so both come from the
// same attribute value.
Item* QuoteWidgetTags::stockTopTag(XmlDocument& doc, bool nested) {
    int sort = plat::toInt(getAttr(doc, u"sorType"));
    // The handler is constructed inside quoteList, before the paging scripts and the sort type are
    // set below, so its constructor can't rely on them.
    auto* table =
        quoteList<RankingListHandler>(doc, nested, listModel(rankingHead(sort)), HYPERLINK, {});
    table->upPageScript = getAttr(doc, u"uppage", u"up");
    table->downPageScript = getAttr(doc, u"downpage", u"dw");
    // The packets carry the market and the page, so "macketType" and "pageIndex" are not
    // read: the paging scripts are made from each packet.
    table->sortType = sort;
    table->minRefreshMode = 1;
    return table;
}
