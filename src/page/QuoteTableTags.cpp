// The live quote tables: each builds an empty model with the table's column titles, a
// LargeCapIndex over it and the handler that fills it from the table's data channel.
// "padindex"/"pd": the market index list on channel 7.
#include <optional>

#include "page/PageBuilder.h"
#include "page/PageContext.h"
#include "page/XmlDocument.h"
#include "quotes/IndexListHandler.h"
#include "quotes/LargeCapIndex.h"
#include "ui/DefaultStyles.h"
#include "ui/Style.h"

namespace {

// "sys-refresh" read as a decimal integer ("%d"): -1 when it does not start with one.
int refreshIntervalOf(plat::WStringView text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    std::size_t start = i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
    if (i >= text.size() || text[i] < u'0' || text[i] > u'9') return -1;
    return plat::toInt(text.substr(start));
}

// Titles, keys ("name" first, "code" last) and alignments (first left, others right).
std::unique_ptr<TableModel> listModel(std::initializer_list<const char16_t*> titles) {
    TableRow head, keys;
    std::vector<int32_t> align;
    for (const char16_t* t : titles) {
        head.push_back(t);
        keys.emplace_back();
        align.push_back(align.empty() ? 4 : 8);
    }
    keys.front() = u"name";
    keys.back() = u"code";
    auto model = std::make_unique<TableModel>(TextMatrix{}, ColourMatrix{}, std::move(head),
                                              std::move(align));
    model->setColumnKeys(std::move(keys));
    return model;
}

}  // namespace

// The attributes and wiring every list table shares (the tag's own parts done).
void PageBuilder::setUpQuoteTable(XmlDocument& doc, LargeCapIndex* table) {
    table->sendRequest = !plat::equalsNoCase(getAttr(doc, u"sendreq", u"sr"), u"false");
    table->headLocked = true;
    table->rowClickScript = getAttr(doc, u"onrowclick", u"rk");
    table->dataUrl = getAttr(doc, u"url");
    table->id = getAttr(doc, u"id");
    if (browser) {
        table->eventListener = browser->eventListener();
        table->navigator = browser->navigationHandler();
        table->refreshInterval = refreshIntervalOf(browser->pageSetting(u"sys-refresh"));
    }
}

Item* PageBuilder::padindexTag(XmlDocument& doc, bool nested) {
    const StyleRef style = createQuoteTableStyle();
    applyPageFont(style.get());
    auto* table = new LargeCapIndex(
        u"", listModel({u"大盘指数", u"现价", u"涨幅", u"涨跌", u"总金额", u"代码"}), 2,
        style.get());
    TableModel* model = table->getModel();
    model->setDataHandler(std::make_shared<IndexListHandler>(model, table));
    setUpQuoteTable(doc, table);
    if (!nested) attachItemListener(table);
    return table;
}
