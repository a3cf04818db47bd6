/*
 * Gives the stock charts their common frame: sizing to the screen, ticker and data-channel
 * membership, and a paint cycle built around a cached picture. In a paint, beginPicture picks the
 * target and says whether the picture is stale. Drawing then runs between beginDrawing and
 * endDrawing, and endPicture copies the buffer to the screen before anything is drawn over it.
 * Between paints, redrawNeeded carries the wish for a fresh picture, and drawnRect remembers where
 * the cached one lies.
 */
#include "charts/Chart.h"

#include <algorithm>
#include <cfloat>

#include "charts/ChartMath.h"

#include "ui/AnimationTicker.h"
#include "ui/Border.h"
#include "ui/DefaultStyles.h"
#include "ui/Display.h"
#include "ui/Event.h"
#include "ui/Fonts.h"
#include "ui/Graphics.h"
#include "ui/Screen.h"
#include "ui/Style.h"

Chart::Chart() : Item(defaultItemStyle()) {
    appearanceMode = INTERACTIVE;
    // The chart keeps its look when focused: a focus frame would move the whole picture.
    focusedStyle = defaultItemStyle();
    labelFont = getSmallFont();
}

// The handlers are shared and may outlive the chart in another holder's hands, so detaching clears
// their pointer back to it. The ticker was given a bare pointer, which has to go here even if
// hideNotify never ran.
Chart::~Chart() {
    unregisterHandlers();
    if (dataHandler) dataHandler->detach();
    if (markHandler) markHandler->detach();
    if (Screen* s = getScreen(); s && s->getTicker()) s->getTicker()->remove(this);
}

void Chart::calcContentSize(int, int lineWidth) {
    contentWidth = lineWidth;
    Screen* s = getScreen();
    // As high as the screen's visible area less the frames around it, so the page does
    // not scroll; the chart itself paints the whole content area.
    int extra = 0;
    // Sums the frames of the chart and all its ancestors; paddingVertical counts for the ancestors
    // alone. With 280 visible pixels, a chart margin of 2 above and below and a border of 1, extra
    // is 6 and the height 274.
    for (const Item* i = this; i; i = i->getParent())
        extra += i->marginTop + i->marginBottom + 2 * i->borderWidth + i->paddingTop +
                 i->paddingBottom + (i != this ? i->paddingVertical : 0);
    contentHeight = s ? std::max(0, visibleHeightOf(*s) - extra) : 0;
}

// The screen's visible content height as its layout computes it, with a bar row reserved
// while the layout measured its items already counted (the screen's own field then still
// holds the height without it).
int Chart::visibleHeightOf(const Screen& s) {
    int bw = s.border ? s.border->insets() : 0;
    return s.availableHeight - s.marginTop - s.marginBottom - 2 * bw - s.headerHeight -
           s.infoLine.getInfoLineHeight();
}

plat::Rect Chart::contentArea() const {
    Screen* s = getScreen();
    if (!s) return plat::Rect{paintX, paintY, paintX + contentWidth, paintY + contentHeight};
    return plat::Rect{s->contentX, s->contentY, s->contentX + s->contentWidth,
                      s->contentY + visibleHeightOf(*s)};
}

void Chart::showNotify() {
    if (Screen* s = getScreen(); s && s->getTicker() && timedRefresh()) {
        s->getTicker()->remove(this);  // a second showing must not tick twice as fast
        s->getTicker()->add(this);
    }
    Item::showNotify();
}

void Chart::hideNotify() {
    if (Screen* s = getScreen(); s && s->getTicker()) s->getTicker()->remove(this);
    Item::hideNotify();
}

void Chart::setMode(int newMode, bool repaint) {
    if (newMode == mode) return;
    // Set even when no repaint is asked for: the flag waits until the next beginPicture, which
    // then reports the picture as stale.
    redrawNeeded = true;
    mode = newMode;
    if (repaint) repaintScreen();
}

void Chart::registerHandlers(int dataChannel, int markChannel) {
    if (dataHandler && !dataUrl.empty()) {
        // The handler keeps its channel because unregisterHandlers looks the map entry up by it.
        dataHandler->channelId = dataChannel;
        dataChannelMap().insert(dataChannel, dataHandler);
    }
    if (markHandler && !markUrl.empty()) {
        markHandler->channelId = markChannel;
        dataChannelMap().insert(markChannel, markHandler);
    }
}

void Chart::unregisterHandlers() {
    // Only the entries holding this chart's handlers: another page's chart keeps its own.
    if (dataHandler) dataChannelMap().eraseHandler(dataHandler->channelId, dataHandler.get());
    if (markHandler) dataChannelMap().eraseHandler(markHandler->channelId, markHandler.get());
}

void Chart::forward(const plat::WString& url) {
    if (!browser) return;
    // The event lives on this stack frame, so the listener can use it only during the call.
    Event e(u"forward(" + url + u")");
    browser->handleEvent(&e);
}

void Chart::repaintScreen() {
    if (Screen* s = getScreen(); s && s->isShown()) s->repaint();
}

void Chart::repaintChart() {
    Screen* s = getScreen();
    Display* d = theDisplay();
    if (!s || !d || !s->isShown() || !isOnScreen) return;
    const int overlays = s->keypads.getOverlayFlags();
    if (overlays & 1) return;  // a menu or keypad covers the page
    if (overlays) {
        s->repaint();
        return;
    }
    d->repaintItemWithin(lastPaintX, lastPaintY, lastLeftBorder, lastRightBorder, this,
                         contentArea());
}

plat::Point Chart::screenPoint(int x, int y) const {
    return plat::Point{lastPaintX + x, lastPaintY + y};
}

// Returns true when the caller must draw the whole picture; the redraw request is already cleared
// by then, so skipping that drawing would leave an old picture in place. paintX and paintY are set
// first because contentArea falls back on them without a screen.
bool Chart::beginPicture(int x, int y, Graphics* g, bool stale) {
    paintX = x;
    paintY = y;
    itemRect = contentArea();
    Display* d = theDisplay();
    plat::Dc* bufferDc = nullptr;
    Graphics* bufferGraphics = nullptr;
    int got =
        d ? d->getChartBuffer(&bufferGeneration, &bufferDc, &bufferGraphics, chartcolour::kBlack)
          : -1;
    // The buffer is as large as the display; the chart draws there where it lies on screen.
    buffered = got != -1 && bufferDc && itemRect.right <= bufferDc->width() &&
               itemRect.bottom <= bufferDc->height() && itemRect.left >= 0 && itemRect.top >= 0;
    pictureDc = buffered ? bufferDc : g->getDC();
    bool whole = !buffered || got == 1 || stale || redrawNeeded || drawnRect != itemRect;
    if (whole) pictureTexts.clear();
    screenTexts.clear();
    // Without a buffer, picture and overlay share one device context, so comparing targets can't
    // tell them apart. This flag marks the first beginDrawing as the picture, and that call uses
    // it up.
    pictureNext = whole;
    if (whole) {
        ++fullDrawings;
        // A picture drawn straight to the screen leaves nothing cached; the empty rectangle
        // differs from any real area, so the next buffered paint draws afresh.
        drawnRect = buffered ? itemRect : plat::Rect{};
        redrawNeeded = false;
    }
    return whole;
}

void Chart::endPicture(Graphics* g) {
    if (!buffered || !pictureDc) return;
    // Source and destination coordinates are equal because the picture sits in the buffer at its
    // screen position.
    g->getDC()->bitBlt(itemRect.left, itemRect.top, itemRect.width(), itemRect.height(),
                       *pictureDc->bitmap(), itemRect.left, itemRect.top);
}

// There is one set of saved objects, so calls must not nest: a second one before endDrawing would
// overwrite the font, brush and pen to be restored.
void Chart::beginDrawing(plat::Dc* target, const plat::FontPtr& font) {
    dc = target;
    // The picture's texts stay while it does; those drawn over it go with the next paint.
    const bool intoPicture = pictureNext || (buffered && target == pictureDc);
    textSink = intoPicture ? &pictureTexts : &screenTexts;
    pictureNext = false;
    savedFont = dc->selectFont(font);
    savedBrush = dc->selectBrush(plat::Brush{false, chartcolour::kBlack});
    savedPen = dc->selectPen(pen(chartcolour::kRed));
}

void Chart::endDrawing() {
    textSink = nullptr;
    if (!dc) return;
    dc->selectFont(savedFont);
    dc->selectBrush(savedBrush);
    dc->selectPen(savedPen);
}

plat::FontPtr Chart::itemFont() const {
    return style && style->font ? style->font : getDefaultFont();
}

int Chart::itemLineHeight() const {
    plat::FontPtr f = itemFont();
    return f ? f->metrics().height : uiMetrics().fontHeight;
}

plat::Pen Chart::pen(plat::COLORREF colour, bool dashed) {
    return plat::Pen{dashed ? plat::PenStyle::Dash : plat::PenStyle::Solid, px(1), colour};
}

// Linear, with y growing downwards: value 75 on a scale of 100 to 50 between top 10 and bottom 110
// gives 25 / 50 * 100 + 10 = 60. Nothing is clamped, so a value outside the scale lands outside
// the pane.
int Chart::valueToY(float value, int top, int bottom, float max, float min) {
    float r = max - min;
    // Avoids dividing by zero when all values are equal; the value equal to max then lies at top.
    if (r < FLT_MIN && r > -FLT_MIN) r = 10.0f;
    double y = (double(max) - double(value)) / double(r) * double(bottom - top) + double(top);
    return truncToInt(y);
}

plat::Rect Chart::toBase(const plat::Rect& r) {
    const int k = px(1);
    return plat::Rect{snap(r.left) / k, snap(r.top) / k, snap(r.right) / k, snap(r.bottom) / k};
}

plat::Rect Chart::toDevice(const plat::Rect& r) {
    return plat::Rect{px(r.left), px(r.top), px(r.right), px(r.bottom)};
}

// Truncating in base pixels before scaling keeps the picture the same at every scale. At scale 2,
// ends 20 and 220 become 10 and 110, a result of 60 there becomes 120.
int Chart::scaledY(float value, int top, int bottom, float max, float min) {
    return px(valueToY(value, snap(top) / px(1), snap(bottom) / px(1), max, min));
}

plat::COLORREF Chart::riseFallColour(int64_t value, int64_t reference) {
    if (value > reference) return chartcolour::kLightRed;
    if (value == reference) return chartcolour::kWhite;
    return chartcolour::kLightGreen;
}

plat::WString Chart::articleLink(const plat::WString& articleUrl, const plat::WString& text) {
    if (text.empty()) return {};
    std::size_t hash = articleUrl.find(u'#');
    // Without a fragment, hash is npos and substr takes the whole address. For "a.html#top" and
    // the text "0930" the result is "a.html?time=0930#top".
    plat::WString base = articleUrl.substr(0, hash);
    plat::WString fragment =
        hash == plat::WString::npos ? plat::WString() : articleUrl.substr(hash);
    bool hasQuery = articleUrl.find(u'?') != plat::WString::npos;
    return base + (hasQuery ? u"&time=" : u"?time=") + text + fragment;
}
