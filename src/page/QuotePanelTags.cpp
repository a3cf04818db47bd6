// The quote panels of one security: "price"/"futureprice" (the panel of label and value
// pairs with its order book; channel 9, or 51 for "type" "full") and "trust" (the quote
// beside an order-entry form, channel 11).
#include "page/BuildContext.h"
#include "page/PageContext.h"
#include "page/PageStyles.h"
#include "page/QuoteWidgetTags.h"
#include "page/StyleSheet.h"
#include "page/XmlDocument.h"
#include "quotes/LargeCapIndex.h"
#include "quotes/QuoteDepthHandler.h"
#include "quotes/QuoteDetailHandler.h"
#include "quotes/QuoteValues.h"
#include "quotes/TrustQuoteHandler.h"
#include "ui/DefaultStyles.h"
#include "ui/Style.h"

namespace {

constexpr int32_t kLabel = int32_t(kLevelColour);

// The six rows of label and value pairs the panel starts with.
std::unique_ptr<TableModel> panelModel() {
    const char16_t* labels[6][2] = {{u"名称", u"代码"}, {u"现价", u"涨跌"}, {u"昨收", u"今开"},
                                    {u"最高", u"最低"}, {u"总手", u"现手"}, {u"金额", u"幅度"}};
    TextMatrix rows;
    ColourMatrix colours;
    for (const auto& pair : labels) {
        // Columns 0 and 2 hold labels, 1 and 3 start empty for the values: the first row is 名称,
        // empty, 代码, empty.
        rows.push_back({pair[0], u"", pair[1], u""});
        colours.push_back({kLabel, kHighlightTextColour, kLabel, kHighlightTextColour});
    }
    // Row 1, column 3 is the value beside 涨跌. It can be recoloured only after the loop has made
    // the row.
    colours[1][3] = int32_t(kAmountColour);
    return std::make_unique<TableModel>(std::move(rows), std::move(colours), std::nullopt,
                                        std::vector<int32_t>{4, 4, 4, 4});
}

// The order-entry panel: labels, and the scripts that copy a price into the form's field.
std::unique_ptr<TableModel> trustModel(bool asksFirst) {
    const char16_t* bids[] = {u"买一", u"买二", u"买三"};
    const char16_t* asks[] = {u"卖一", u"卖二", u"卖三"};
    TextMatrix rows = {{u"名称", u"", u"现价", u""}, {u"涨停", u"", u"跌停", u""}};
    // The first argument is 1 for the left pair and 3 for the right, the columns of their value
    // cells.
    const plat::WString left = u"gettablevaluetoid(1,2)", right = u"gettablevaluetoid(3,2)";
    // Actions run parallel to the text rows, so both lists must grow together. In the first row
    // only 现价 and its value carry a script; the name and both price limits have none.
    TextMatrix actions = {{u"", u"", right, right, u""}, {u"", u"", u"", u"", u""}};
    for (int k = 0; k < 3; ++k) {
        // With asksFirst the first level reads 卖一, 买一, otherwise 买一, 卖一. The scripts go by
        // position, so they are the same for both orders.
        rows.push_back(asksFirst ? TableRow{asks[k], u"", bids[k], u""}
                                 : TableRow{bids[k], u"", asks[k], u""});
        actions.push_back({left, left, right, right, u""});
    }
    // Sized after the loop, 2 + 3 = 5 rows, and before rows is moved away below.
    ColourMatrix colours(rows.size(), std::vector<int32_t>(4, kNormalTextColour));
    return std::make_unique<TableModel>(std::move(rows), std::move(colours), std::nullopt,
                                        std::vector<int32_t>{4, 4, 4, 4}, std::move(actions));
}

}  // namespace

Item* QuoteWidgetTags::priceTag(XmlDocument& doc, bool nested) {
    plat::WString mode = getAttr(doc, u"mode", u"m");
    plat::WString type = getAttr(doc, u"type", u"t");
    PageContext* browser = context.engine();
    // A mode may name a setting that holds it.
    if (browser && mode.size() >= 4 && plat::equalsNoCase(mode.substr(0, 4), u"sys-"))
        mode = browser->pageSetting(mode);
    // Nobody owns the panel yet: it is registered below or, when nested, left to the caller.
    auto* panel = new LargeCapIndex(u"", panelModel(), 0, quoteTableStyle().get(), PLAIN);
    // Nested, the tag gives only its panel to the element around it: it has no book then.
    LargeCapIndex* book = nullptr;
    if (!nested) {
        auto bookModel = std::make_unique<TableModel>(TextMatrix{}, ColourMatrix{}, std::nullopt,
                                                      std::vector<int32_t>{4, 8, 8, 4, 8, 8});
        book = new LargeCapIndex(u"", std::move(bookModel), 0, quoteTableStyle().get(), PLAIN);
    }
    TableModel* bookModel = book ? book->getModel() : nullptr;
    // One handler is shared by both models and knows both tables. When nested, it gets null for
    // the book and its model.
    std::shared_ptr<TableDataHandler> handler;
    if (plat::equalsNoCase(type, u"full"))
        handler = std::make_shared<QuoteDetailHandler>(panel->getModel(), panel, bookModel, book);
    else
        handler = std::make_shared<QuoteDepthHandler>(panel->getModel(), panel, bookModel, book);
    panel->getModel()->setDataHandler(handler);
    if (bookModel) bookModel->setDataHandler(handler);
    setUpQuoteTable(doc, panel, {.lockedColumns = 0, .rowClick = false, .headLocked = false});
    if (!nested) {
        // Only "b", in either case, registers the book before the panel; any other mode, also an
        // empty one, puts the panel first.
        bool bookFirst = plat::equalsNoCase(mode, u"b");
        context.attachItemListener(bookFirst ? book : panel);
        context.attachItemListener(bookFirst ? panel : book);
    }
    // Already registered unless nested, so only a nested caller may take ownership.
    return panel;
}

Item* QuoteWidgetTags::trustTag(XmlDocument& doc, bool nested) {
    bool asksFirst = getAttr(doc, u"type", u"t") == u"1";
    plat::WString styleClass = getAttr(doc, u"class", u"cl");
    const StyleRef style = createTrustTableStyle();
    context.applyPageFont(style.get());
    auto* table = new LargeCapIndex(u"", trustModel(asksFirst), 0, style.get(), HYPERLINK);
    // The class comes after the trust rule so that it has the last word on a property both set.
    // The table was constructed before either was applied, so setStyle hands it the finished
    // style.
    StyleSheet::applyRule(style.get(), u"trust");
    styles.applyStyleClass(style.get(), styleClass);
    table->setStyle(style.get());
    TableModel* model = table->getModel();
    model->setDataHandler(std::make_shared<TrustQuoteHandler>(model, table));
    // Row clicks stay off; the scripts from trustModel belong to single cells.
    setUpQuoteTable(doc, table, {.lockedColumns = 0, .rowClick = false, .headLocked = false});
    if (!nested) context.attachItemListener(table);
    return table;
}
