/*
 * Composes the text and colour matrices of a quote panel and its order book. A layout builder puts
 * the labels in place, or copyOf starts from the cells a model already holds. stockRows then fills
 * the value cells, and write hands both matrices to installInto. stockRows and bookFigures read
 * the member referencePrice, and stockRows also securityName, so both must be set before the
 * values are computed.
 */
#include "quotes/QuotePanelHandler.h"

#include "quotes/LargeCapIndex.h"
#include "quotes/QuoteCells.h"
#include "quotes/QuoteValues.h"

namespace {

constexpr int32_t kLabel = int32_t(kLevelColour);

// Clamping keeps the sign of a difference too wide for 32 bits: 3000000000 becomes INT32_MAX and
// still counts as a rise, where a plain narrowing would make it negative.
int32_t rf(int64_t v, int32_t reference) {
    return int32_t(riseFallColourOf(clampToInt32(double(v)), reference));
}

const char16_t* const kStockLabels[6][2] = {
    {u"名称", u"代码"}, {u"现价", u"涨跌"}, {u"昨收", u"今开"},
    {u"最高", u"最低"}, {u"总手", u"现手"}, {u"金额", u"幅度"},
};

const char16_t* const kFuturesLabels[11][2] = {
    {u"名称", u"代码"}, {u"涨跌", u"涨幅"}, {u"最新", u"总持"}, {u"最低", u"日增"},
    {u"最高", u"开盘"}, {u"昨结", u"均价"}, {u"总手", u"委比"}, {u"现手", u"委差"},
    {u"卖价", u"卖量"}, {u"买价", u"买量"}, {u"外盘", u"内盘"},
};

}  // namespace

QuotePanelHandler::QuotePanelHandler(TableModel* panel, LargeCapIndex* panelTable,
                                     TableModel* depth, LargeCapIndex* depthTable)
    : TableDataHandler(panel, panelTable), depthModel(depth), depthItem(depthTable) {}

// With the depth pointers null, clearDepth returns at once and markBothUpdated passes over the
// order book.
void QuotePanelHandler::detach() {
    TableDataHandler::detach();
    depthModel = nullptr;
    depthItem = nullptr;
}

void QuotePanelHandler::markBothUpdated() {
    if (depthItem) depthItem->markUpdated();
    markUpdated();
}

// A position outside the cells is dropped silently, so callers need no check of their own.
void QuotePanelHandler::Cells::set(int row, int column, plat::WString text, int32_t colour) {
    if (!has(row, column)) return;
    rows[std::size_t(row)][std::size_t(column)] = std::move(text);
    colours[std::size_t(row)][std::size_t(column)] = colour;
}

void QuotePanelHandler::Cells::setText(int row, int column, plat::WString text) {
    if (has(row, column)) rows[std::size_t(row)][std::size_t(column)] = std::move(text);
}

// The colours are checked as well as the texts because the two matrices are separate and may
// differ in shape.
bool QuotePanelHandler::Cells::has(int row, int column) const {
    return row >= 0 && column >= 0 && std::size_t(row) < rows.size() &&
           std::size_t(column) < rows[std::size_t(row)].size() &&
           std::size_t(column) < colours[std::size_t(row)].size();
}

// Values belong in columns 1 and 3, which start empty; stockRows relies on these positions.
void QuotePanelHandler::appendRow(Cells& cells, const char16_t* left, const char16_t* right) {
    cells.rows.push_back({left, u"", right, u""});
    cells.colours.push_back({kLabel, kHighlightTextColour, kLabel, kHighlightTextColour});
}

QuotePanelHandler::Cells QuotePanelHandler::stockLayout() {
    Cells cells;
    for (const auto& labels : kStockLabels) appendRow(cells, labels[0], labels[1]);
    return cells;
}

QuotePanelHandler::Cells QuotePanelHandler::futuresLayout() {
    Cells cells;
    for (const auto& labels : kFuturesLabels) appendRow(cells, labels[0], labels[1]);
    return cells;
}

// Extra rows are accepted but the column count must match exactly. On false, `out` is left
// untouched.
bool QuotePanelHandler::copyOf(const TableModel* model, int rows, int columns, Cells& out) {
    if (!model || model->getRowCount() < rows || model->getColumnCount() != columns) return false;
    out.rows = model->rows();
    out.colours = model->colourRows();
    // Brings the colours to the shape of the texts; otherwise has() would refuse a cell whose
    // colour is absent, and later values for it would be lost.
    out.colours.resize(out.rows.size());
    for (auto& row : out.colours) row.resize(std::size_t(columns), kHighlightTextColour);
    return true;
}

bool QuotePanelHandler::write(TableModel* model, Cells cells) {
    TableUpdate update;
    update.data = std::move(cells.rows);
    update.colours = std::move(cells.colours);
    return installInto(model, std::move(update));
}

// `lot` must not be zero, as it is the divisor of an integer division. `panel` needs the rows of
// stockLayout.
void QuotePanelHandler::stockRows(Cells& panel, const QuoteRecord& q, int32_t lot,
                                  float amount) const {
    const WireRecord<112>& b = q.body;
    int decimals = priceDecimalsOf(q.typeCode());
    int32_t p = b.i32(12), r = referencePrice;
    // Without a price the change is 0, not a fall by the whole reference. With p = 10500 and r =
    // 10000 the change is 500 and the percentage 5.00%. The 64-bit subtraction cannot overflow.
    int64_t change = p != 0 ? int64_t(p) - r : 0;
    int32_t c = rf(change, 0);
    float percent = r == 0 ? 0.f : float(change) * 100.f / float(r);
    // Division drops a partial lot: 250 shares in lots of 100 give 2, and fewer than 100 give 0,
    // shown as dashes.
    int64_t hands = q.currentVolume() / int64_t(lot);
    panel.setText(0, 1, securityName);
    panel.setText(0, 3, q.code());
    panel.set(1, 1, priceOrDash(p, decimals), c);
    panel.set(1, 3, p == 0 ? plat::WString(u"--") : thousandthsText(change, decimals), c);
    panel.set(2, 1, priceOrDash(r, decimals), kLabel);
    panel.set(2, 3, priceOrDash(b.i32(0), decimals), rf(b.i32(0), r));
    panel.set(3, 1, priceOrDash(b.i32(4), decimals), rf(b.i32(4), r));
    panel.set(3, 3, priceOrDash(b.i32(8), decimals), rf(b.i32(8), r));
    panel.setText(4, 1, volumeText(float(b.i32(16)) / float(lot)));
    panel.setText(4, 3, hands == 0 ? plat::WString(u"--") : decimal(hands));
    panel.setText(5, 1, amountText(amount));
    panel.set(5, 3, p == 0 ? plat::WString(u"--") : formatFloat(percent, 2, u"%"), c);
}

// Bids of 300 against asks of 100 give 200 * 100 / 400 = 50.00%; a book with one side only gives
// 100% or -100%. When the two volumes sum to zero, the ratio is 0 and shows as dashes.
QuotePanelHandler::BookFigures QuotePanelHandler::bookFigures(const QuoteRecord& q, int64_t bids,
                                                              int64_t asks, bool lotPrices) const {
    BookFigures out;
    float ratio = bids + asks == 0 ? 0.f : float(bids - asks) * 100.f / float(bids + asks);
    out.ratio = formatFloat(ratio, 2, u"%");
    dashIfNearZero(out.ratio, ratio, 0.01f);
    out.ratioColour = int32_t(riseFallColourOfFloat(ratio, 0));
    int m = !lotPrices ? 1 : q.typeCode() == 0x1103 ? 10 : q.typeCode() == 0x110A ? 100 : 1;
    int32_t total = q.body.i32(16);
    float average = total == 0 ? 0.f : q.body.f32(20) / (float(total) * float(m));
    out.average = formatFloat(average, priceDecimalsOf(q.typeCode()));
    dashIfNearZero(out.average, average, 0.001f);
    // The reference is held in thousandths and the average in whole units, so 10500 must become
    // 10.5 before they are compared.
    out.averageColour = int32_t(riseFallColourOfFloat(average, float(referencePrice * 0.001)));
    return out;
}

void QuotePanelHandler::clearDepth() {
    if (!depthModel) return;
    TableUpdate update;
    update.data = TextMatrix{};
    update.colours = ColourMatrix{};
    installInto(depthModel, std::move(update));
}
