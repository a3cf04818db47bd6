/*
 * Turns one ranking packet into new text and colour matrices and installs them together with the
 * head in a single update. The packet's length and the model's width are checked before the paging
 * scripts are rewritten or a record is read, so a refused packet leaves the table's contents and
 * scripts as they were. The sort type then steers the titles, the suffix, the test for a missing
 * value and the column order; rankingHead and the two row layouts in handle must therefore change
 * together.
 */
#include "quotes/RankingListHandler.h"

#include "quotes/LargeCapIndex.h"
#include "quotes/PacketReader.h"
#include "quotes/PagingScripts.h"
#include "quotes/QuoteCells.h"
#include "quotes/QuoteDiagnostics.h"
#include "quotes/QuoteValues.h"

namespace {

constexpr std::size_t kHead = 14, kRecord = 44;

}  // namespace

const char16_t* rankingSortTitle(int sortType) {
    switch (sortType) {
        case 10060:
            return u"量比";
        case -10071:
        case 10071:
            return u"委比";
        case -10068:
        case -10057:
            return u"跌幅";
        case RankingListHandler::kByAmount:
            return u"总金额";
        case 10070:
            return u"振幅";
        default:
            return u"涨幅";
    }
}

TableRow rankingHead(int sortType) {
    if (sortType == RankingListHandler::kByAmount)
        return {u"名称", u"总金额", u"现价", u"总手", u"涨幅", u"代码"};
    return {u"名称", rankingSortTitle(sortType), u"现价", u"总金额", u"总手", u"代码"};
}

RankingListHandler::RankingListHandler(TableModel* model, LargeCapIndex* table)
    : TableDataHandler(model, table) {
    channelId = kChannel;
}

void RankingListHandler::handle(std::unique_ptr<uint8_t[]> data, std::size_t length) {
    markUpdated();
    if (!target) return;
    target->pageLoaded = 1;
    PacketReader in(data.get(), length);
    in.skip(2);
    int market = in.i16(), last = in.i16(), sort = in.i16(), page = in.i16();
    int32_t n = in.count();
    // A count of 20 needs exactly 14 + 20 * 44 = 894 bytes. The record loop relies on this and
    // makes no check of its own.
    if (!in.ok() || !isExactLength(length, kHead, n, kRecord)) {
        stampParseEnd();
        return;
    }
    if (target->getColumnCount() != kColumns) {
        reportTableProblem(u"the ranking table has other columns than its packets");
        return;
    }
    if (item) {
        // Pages count from 1, so the previous page is held at 1: page 3 gives 2, page 1 gives 1
        // and not 0.
        int previous = page - 1 < 2 ? 1 : page - 1;
        auto params = [&](int begin) {
            return UrlParams{{u"marketType", decimal(market)},
                             {u"sortType", decimal(sort)},
                             {u"begin", decimal(begin)}};
        };
        setPagingScripts(
            *item, {params(previous), params(page + 1), params(page), page != 1, last >= page + 1});
    }
    // The head follows the packet's sort (the page built it for the sort it asked for);
    // every column the sort moves is retitled with it, so each title stands over its
    // values also after a page of another sort.
    TableRow head = target->headRow().value_or(TableRow(kColumns));
    TableRow titles = rankingHead(sort);
    // Name, price and code stand in columns 0, 2 and 5 in both layouts, so those titles stay as
    // the model has them.
    for (int c : {1, 3, 4}) head[std::size_t(c)] = titles[std::size_t(c)];
    int decimals = priceDecimalsOf(market);
    bool byAmount = sort == kByAmount;
    const char16_t* suffix = sort == 10060 ? u"" : u"%";
    TextMatrix rows;
    ColourMatrix colours;
    for (int32_t i = 0; i < n; ++i) {
        plat::WString name = in.fixedWide(17);
        in.skip(5);
        plat::WString code = in.fixedWide(6);
        int32_t price = in.i32();
        float amount = in.f32();
        int32_t volume = in.i32(), value = in.i32();
        plat::WString priceText = priceOrDash(price, decimals);
        // The value comes in hundredths: 253 becomes 2.53 and prints as "2.53%", or as "2.53" for
        // sort 10060.
        plat::WString valueText = formatFloat(float(value * 0.01), 2, suffix);
        // For sorts 10060 and 10070 a 0 means there is no value. For the others 0 is a real
        // result, shown as 0.00%, and the missing price is what makes the value unknown.
        bool noValue = sort == 10060 || sort == 10070 ? value == 0 : price == 0;
        if (noValue) valueText = u"--";
        int32_t c = int32_t(price == 0 ? kLevelColour : riseFallColourOf(value, 0));
        int32_t amountColour = int32_t(kAmountColour);
        if (byAmount) {
            rows.push_back(
                {name, amountText(amount), priceText, volumeText(float(volume)), valueText, code});
            // The colours follow the order of the cells pushed just above; c belongs to the price
            // and the ranking value, wherever the layout puts them.
            colours.push_back({kHighlightTextColour, amountColour, c, kHighlightTextColour, c,
                               kHighlightTextColour});
        } else {
            rows.push_back(
                {name, valueText, priceText, amountText(amount), volumeText(float(volume)), code});
            colours.push_back({kHighlightTextColour, c, c, amountColour, kHighlightTextColour,
                               kHighlightTextColour});
        }
    }
    TableUpdate update;
    // The outer optional says that the update carries a head, the inner one holds its titles.
    update.head = std::optional<TableRow>(std::move(head));
    update.data = std::move(rows);
    update.colours = std::move(colours);
    install(std::move(update));
}
