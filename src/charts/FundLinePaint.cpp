// The fund chart's layout and painting: the plot with its date row and axis labels, the
// two titles above it and the panel of eight (or four) cells, below the plot on a portrait
// screen and at its right on a landscape one. The grid, the curves and the static labels
// are the cached picture; the values and the cursor are drawn on the screen over it.
#include <algorithm>

#include "charts/ChartMath.h"
#include "charts/FundLine.h"
#include "quotes/QuoteValues.h"
#include "ui/Graphics.h"

using namespace chartcolour;

namespace {

// The order is that of the values in drawCells: label k and value k share cells[k]. Mode 1 uses
// only the first four.
const char16_t* const kCellLabels[8] = {u"名 称",  u"日 期",  u"净 值",  u"累 计",
                                        u"增长率", u"前净值", u"前累计", u"状 态"};

// Rises are red and falls green, as is usual on Chinese markets.
plat::COLORREF signColour(int64_t v) {
    return v > 0 ? kRed : v == 0 ? kWhite : kGreen;
}

}  // namespace

// The eight cells in two columns from `top` (twoColumns), else in one column.
void FundLine::layoutPanel(int top, bool twoColumns, int valueWidth) {
    // Reads cellHeight and cellLabelWidth, so layout must measure the fonts before calling this.
    const plat::Rect& L = itemRect;
    const int lh = cellHeight, lw = cellLabelWidth, w4 = L.width() / 4;
    for (int k = 0; k < 8; ++k) {
        Cell& cell = cells[k];
        if (twoColumns) {
            int c = k % 2, r = k / 2;
            // Each column starts at half the width: 240 wide gives w4 = 60, so cell 5 (column 1,
            // row 2) starts 120 plus the margin from the left, two row pitches below the top.
            int left = L.left + px(1) + c * 2 * w4, y = top + r * (lh + px(1));
            cell.label = plat::Rect{left, y, left + w4 - px(1), y + lh};
            // A given valueWidth fixes the value's width; with 0 the left column's value reaches
            // to the middle of the item and the right column's to its edge.
            int right = valueWidth > 0 ? left + lw + valueWidth + px(1)
                        : c == 0       ? left + 2 * w4
                                       : L.right;
            cell.value = plat::Rect{left + lw + px(2), y, right, y + lh};
        } else {
            int y = top + k * (lh + px(1));
            cell.label = plat::Rect{L.left + px(1), y, L.left + px(1) + lw, y + lh};
            cell.value = plat::Rect{L.left + lw + px(1), y, L.right, y + lh};
        }
    }
}

// Sets every rectangle that the drawing methods use, from the item's size, the fonts, the
// orientation and fundMode. drawPicture calls it before anything is drawn, so a new mode or size
// takes effect with the next full picture.
void FundLine::layout() {
    const plat::FontPtr& small = chartFont();
    const plat::FontPtr font = itemFont();
    const plat::Rect& L = itemRect;
    const bool landscape = uiMetrics().landscape;
    // Sample texts stand for the widest expected ones, so the columns do not shift as the values
    // change.
    labelWidth = small->textExtent(u"8.88888").cx;
    labelHeight = small->metrics().height;
    const plat::Size date = small->textExtent(u"20080808");
    const plat::Size label = font->textExtent(u"增长率");
    cellHeight = label.cy;
    cellLabelWidth = label.cx;
    const int lh = label.cy, w3 = font->textExtent(u"增长率增长率增长率").cx;
    const int w4 = L.width() / 4;
    if (fundMode == 2) {
        // The rectangles of the plot are emptied so that none keeps its place from another mode.
        plotRect = plat::Rect{};
        for (auto* r : {dateRects, legendRects, axisLabelRects})
            for (int i = 0; i < (r == legendRects ? 2 : 3); ++i) r[i] = plat::Rect{};
        referenceY = -1;
        layoutPanel(L.top + px(1), landscape, landscape ? w4 : 0);
        for (int k = 0; k < 8; ++k)
            cells[k].limit =
                landscape && k % 2 == 0 ? cells[k + 1].label.left - px(kValueGap) : L.right - px(1);
        return;
    }
    // The panel's rows in portrait: mode 0 shows eight cells in two columns, mode 1 four.
    const int q = fundMode == 0 ? 4 : 2;
    // The panel's values end before the next label of their row, or at the screen's edge.
    auto setLimits = [&](bool twoColumns) {
        for (int k = 0; k < 8; ++k)
            cells[k].limit = twoColumns && k % 2 == 0 ? cells[k + 1].label.left - px(kValueGap)
                                                      : L.right - px(1);
    };
    // This tests the inherited mode, not fundMode. The constructor sets it to 0, and then the plot
    // starts at the left edge and the axis labels lie inside it instead of in a margin of their
    // own.
    plotRect.left = mode == 0 ? L.left + px(1) : L.left + labelWidth + px(2);
    plotRect.top = L.top + lh + px(2);
    int dateTop;
    if (landscape) {
        // The panel at the right is nine characters wide: three for the label and the other six
        // for the value.
        plotRect.right = L.right - w3 - px(1);
        plotRect.bottom = L.bottom - lh - px(3);
        dateTop = L.bottom - lh - px(2);
        referenceY = -1;
        for (int k = 0; k < 8; ++k) {
            int y = plotRect.top + k * (lh + px(1));
            cells[k].label = plat::Rect{L.right - w3, y, L.right - w3 + label.cx, y + lh};
            cells[k].value = plat::Rect{plotRect.right + px(1) + label.cx, y, L.right, y + lh};
        }
        setLimits(false);
        int m = plotRect.left + plotRect.width() / 2;
        legendRects[0] = plat::Rect{plotRect.left + px(1), L.top + px(1), m, L.top + px(1) + lh};
        legendRects[1] =
            plat::Rect{m + px(1), L.top + px(1), plotRect.right - px(1), L.top + px(1) + lh};
    } else {
        // Leaves room for q panel rows and the date row. With lh = 16 and px(1) = 1, mode 0
        // reserves 5 * 17 = 85 pixels and mode 1 reserves 3 * 17 = 51; the panel then starts 17
        // below b, under the dates.
        const int b = L.bottom - (q + 1) * (lh + px(1));
        plotRect.right = L.right;
        plotRect.bottom = b - px(1);
        dateTop = b;
        referenceY = b + lh + px(1);
        // All eight cells are placed even in mode 1, where the last four fall below the item;
        // drawPicture and drawCells leave those out.
        layoutPanel(referenceY, true, 0);
        // Must follow the placing of the cells, as each left-hand limit is taken from the label to
        // its right.
        setLimits(true);
        int h = plotRect.width() / 2;
        legendRects[0] =
            plat::Rect{plotRect.left + px(1), L.top + px(1), plotRect.left + h, L.top + px(1) + lh};
        legendRects[1] = plat::Rect{plotRect.left + px(1) + h, L.top + px(1), plotRect.right,
                                    L.top + px(1) + lh};
    }
    const int dl[3] = {plotRect.left + px(1),
                       plotRect.left + (plotRect.width() - date.cx) / 2 + px(1),
                       plotRect.right - date.cx - px(1)};
    for (int i = 0; i < 3; ++i)
        dateRects[i] = plat::Rect{dl[i], dateTop, dl[i] + date.cx, dateTop + date.cy};
    const int ax = L.left + px(1), slh = labelHeight;
    axisLabelRects[0] =
        plat::Rect{ax, plotRect.top + px(1), ax + labelWidth, plotRect.top + px(1) + slh};
    int mid = plotRect.top + (plotRect.height() - slh) / 2;
    axisLabelRects[1] = plat::Rect{ax, mid, ax + labelWidth, mid + slh};
    axisLabelRects[2] = plat::Rect{ax, plotRect.bottom - slh, ax + labelWidth, plotRect.bottom};
}

// Takes one scale for both curves of the mode, so that they can be compared, and adds 5% of their
// range at each end: 10000 to 12000 becomes 9900 to 12100.
void FundLine::findScale() {
    const FundDataModel::Extremes& e = model->extremes();
    int64_t hi, lo;
    if (fundMode == 1) {
        hi = std::max(e.maxNav, e.maxCumulativeNav);
        lo = std::min(e.minNav, e.minCumulativeNav);
    } else {
        hi = std::max(e.maxNavGrowth, e.maxComparisonGrowth);
        lo = std::min(e.minNavGrowth, e.minComparisonGrowth);
    }
    int64_t pad = truncToInt(double(hi - lo) * 0.05);
    // A flat or nearly flat range would leave no height to draw in. It is padded by a fifth of the
    // maximum instead, so 10000 alone gives 8000 to 12000, or by 5 when that fifth is below 1, as
    // for growth that is all zero or negative.
    if (pad == 0) {
        pad = truncToInt(double(hi) * 0.2);
        if (pad < 1) pad = 5;
    }
    scaleMax = clampToInt(hi + pad);
    scaleMin = clampToInt(lo - pad);
}

void FundLine::drawPicture() {
    // The count is taken again from the model, since drawCurves runs over shownCount and must
    // match the records held now.
    shownCount = model ? model->getRecordCount() : 0;
    layout();
    dc->fillRect(itemRect, kBlack);
    drawReferenceLine();
    if (fundMode != 2) {
        drawFrame(plotRect, pen(kRed));
        drawGrid(plotRect, pen(kRed), 4, 6, true);
    }
    if (fundMode == 1) {
        drawText(legendRects[0], kGreen, u"单位净值", false);
        drawText(legendRects[1], kYellow, u"累计净值", false);
    }
    for (int k = 0; k < (fundMode == 1 ? 4 : 8); ++k)
        drawText(cells[k].label, kWhite, kCellLabels[k], false);
    // The curves stay a quarter of a label's height inside the frame. The division by px(1) comes
    // first so that the inset is a whole number of scaled units.
    lineTop = plotRect.top + px(labelHeight / px(1) / 4);
    lineBottom = plotRect.bottom - px(labelHeight / px(1) / 4);
    // The scale must be set before drawCurves, and drawAxisLabels later prints the same values
    // over the cached picture.
    if (model && model->hasData()) findScale();
    if (fundMode != 2 && model && model->hasData()) drawCurves();
}

void FundLine::drawCurves() {
    // The colours match the titles: green and yellow as in drawPicture for mode 1, yellow and
    // magenta as in drawValues for mode 0.
    const plat::Pen first = pen(fundMode == 1 ? kGreen : kYellow);
    const plat::Pen second = pen(fundMode == 1 ? kYellow : kMagenta);
    // Each curve has its own last point, so both can be drawn in one pass over the records.
    int ax = 0, ay = 0, bx = 0, by = 0;
    const float top = float(scaleMax), bottom = float(scaleMin);
    for (int i = 0; i < shownCount; ++i) {
        int x = recordX(i);
        float a = float(fundMode == 1 ? model->getNav(i) : model->getNavGrowth(i));
        float b = float(fundMode == 1 ? model->getCumulativeNav(i) : model->getComparisonGrowth(i));
        lineTo(x, scaledY(a, lineTop, lineBottom, top, bottom), ax, ay, first, true);
        lineTo(x, scaledY(b, lineTop, lineBottom, top, bottom), bx, by, second, true);
    }
}

// Redraws the cached picture only when it is stale, then puts the values and the cursor on the
// screen at every paint. Moving the cursor therefore needs no new grid or curves.
void FundLine::paintContent(int x, int y, int, int, Graphics* g) {
    if (beginPicture(x, y, g, !pictureValid || modeChanged)) {
        beginDrawing(pictureDc, itemFont());
        drawPicture();
        endDrawing();
        // Without a buffer nothing is kept for the next paint, so the picture stays invalid and
        // modeChanged stays set.
        pictureValid = buffered;
        modeChanged = !buffered && modeChanged;
    }
    endPicture(g);
    // Before any data arrives only the frame and the static labels show.
    if (!model || !model->hasData()) return;
    beginDrawing(g->getDC(), itemFont());
    drawValues();
    drawCursor();
    endDrawing();
}

void FundLine::drawValues() {
    if (fundMode != 2) {
        drawAxisLabels();
        dc->selectFont(chartFont());
        for (int k = 0; k < 3; ++k) drawText(dateRects[k], kWhite, model->getDateLabel(k), false);
        dc->selectFont(itemFont());
        // These titles come from the data and so are drawn here; those of mode 1 are fixed texts
        // and part of the picture.
        if (fundMode == 0) {
            drawFittedText(legendRects[0], legendRects[1].left - px(kValueGap), kYellow,
                           model->getFundName());
            drawFittedText(legendRects[1], legendRects[1].right, kMagenta,
                           model->getComparisonName());
        }
    }
    drawCells();
}

void FundLine::drawAxisLabels() {
    dc->selectFont(chartFont());
    if (fundMode == 1) {
        // Net values are held in ten-thousandths, so 12345 prints as 1.2345. The middle label is
        // the mean of the ends, its factor halved; the sum is made in double because two large
        // ints could overflow.
        const double values[3] = {scaleMax * 0.0001, (double(scaleMin) + scaleMax) * 0.00005,
                                  scaleMin * 0.0001};
        for (int k = 0; k < 3; ++k)
            drawText(axisLabelRects[k], kYellow, formatFixed(values[k], 4), true);
    } else {
        // Growth is held in hundredths of a percent, so 1234 prints as 12.34%.
        drawText(axisLabelRects[0], signColour(scaleMax), formatFixed(scaleMax * 0.01, 2, u"%"),
                 true);
        drawText(axisLabelRects[1], kRed,
                 formatFixed((double(scaleMin) + scaleMax) * 0.005, 2, u"%"), true);
        drawText(axisLabelRects[2], signColour(scaleMin), formatFixed(scaleMin * 0.01, 2, u"%"),
                 true);
    }
    dc->selectFont(itemFont());
}

void FundLine::drawCells() {
    auto value = [&](int k, const plat::WString& text, plat::COLORREF colour) {
        drawFittedText(cells[k].value, cells[k].limit, colour, text);
    };
    auto nav = [](int v) { return formatFixed(v * 0.0001, 4); };
    value(0, model->getFundName(), kYellow);
    // In mode 1 the values belong to the record under the cursor, even while the cursor line is
    // hidden; the other modes show the fund's latest ones.
    if (fundMode == 1) {
        value(1, plat::format(u"%d", model->getDate(cursor)), kWhite);
        value(2, nav(model->getNav(cursor)), kWhite);
        value(3, nav(model->getCumulativeNav(cursor)), kWhite);
        return;
    }
    // The growth rate's sign also colours the two latest net values, while the previous ones stay
    // white.
    const plat::COLORREF g = signColour(model->getGrowthRate());
    value(1, plat::format(u"%d", model->getNavDate()), kWhite);
    value(2, nav(model->getLatestNav()), g);
    value(3, nav(model->getLatestCumulativeNav()), g);
    value(4, formatFixed(model->getGrowthRate() * 0.01, 2, u"%"), g);
    value(5, nav(model->getPreviousNav()), kWhite);
    value(6, nav(model->getPreviousCumulativeNav()), kWhite);
    value(7, model->getStatusText(), kYellow);
}

void FundLine::drawCursor() {
    if (fundMode == 2 || !cursorShown) return;
    const int x = recordX(cursor);
    drawSegment({x, plotRect.top + px(1)}, {x, plotRect.bottom - px(1)}, pen(kGrey));
    if (fundMode != 0) return;
    // The cursor's date in a box on the date row, kept inside the plot.
    dc->selectFont(chartFont());
    plat::WString date = plat::format(u"%d", model->getDate(cursor));
    int w = textWidth(date);
    // The upper bound is never below the lower, as std::clamp requires, even if the date is wider
    // than the plot. With the plot from 1 to 240 and a date 48 wide, a cursor at 230 would put the
    // box at 206; it is held at 192.
    int left = std::clamp(x - w / 2, plotRect.left, std::max(plotRect.left, plotRect.right - w));
    plat::Rect box{left, dateRects[0].top, left + w, dateRects[0].bottom};
    // It takes the place of the dates of the row it covers, not of a part of them.
    for (const plat::Rect& d : dateRects)
        if (!d.intersect(box).isEmpty()) {
            dc->fillRect(d, kBlack);
            forgetTextsIn(d);
        }
    dc->fillRect(box, kBlack);
    drawText(box, kYellow, date, false);
    const plat::Rect& top = axisLabelRects[0];
    for (int k = 1; k <= 2; ++k) {
        // The two growth values at the cursor stand one and two sixths down the plot, between the
        // top axis label and the middle one: at 30 and 60 for a height of 180.
        int y = plotRect.top + k * plotRect.height() / 6;
        plat::Rect r{top.left, y, top.right, y + top.height()};
        int growth = k == 1 ? model->getNavGrowth(cursor) : model->getComparisonGrowth(cursor);
        drawText(r, k == 1 ? kYellow : kMagenta, formatFixed(growth * 0.01, 2, u"%"), true);
    }
    dc->selectFont(itemFont());
}
