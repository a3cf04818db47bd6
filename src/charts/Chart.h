// The base of the stock charts (candlesticks, intraday minutes, fund net values): the URLs
// and the two data handlers a chart owns, the request flags, the timed refresh on the
// screen's ticker, the display mode, the cached picture in the Display's chart buffer, and
// the small drawing routines the three share (grid, polylines, markers, scales, labels,
// rise and fall colours).
//
// A chart fills the content area of its screen. It draws its picture (grid, curves, axis
// labels) into the chart buffer only when the data, the marks, the mode or the buffer
// changed, copies it to the screen on every paint and draws what follows the cursor (the
// cursor line, the panel values) on the screen over it; so a cursor move costs a copy and
// a few labels. Lengths are pixels of the 240-pixel screen times the pixel scale (px), so
// a high-resolution screen shows the same chart at twice the pixels.
//
// Everything runs on the user-interface thread: packets reach the handlers there, and a
// model is replaced only from a handler, never while a paint reads it.
#pragma once

#include <memory>
#include <vector>

#include "platform/Dc.h"
#include "platform/Gdi.h"
#include "platform/Str.h"
#include "ui/DataHandler.h"
#include "ui/Item.h"
#include "ui/UiMetrics.h"

class EventListener;
class NavigationHandler;
class Screen;
class Chart;

// A chart's data handler: the chart is its target until the chart goes.
class ChartHandler : public DataHandler {
  public:
    explicit ChartHandler(Chart* target) : chart(target) {}
    void detach() { chart = nullptr; }

  protected:
    Chart* chart;
};

namespace chartcolour {
constexpr plat::COLORREF kRed = 0x0000FF;
constexpr plat::COLORREF kGreen = 0x00FF00;
constexpr plat::COLORREF kYellow = 0x00FFFF;
constexpr plat::COLORREF kWhite = 0xFFFFFF;
constexpr plat::COLORREF kGrey = 0xA0A0A0;
constexpr plat::COLORREF kMagenta = 0xFF00FF;
constexpr plat::COLORREF kBlack = 0x000000;
constexpr plat::COLORREF kLightRed = 0x5252FF;
constexpr plat::COLORREF kLightGreen = 0x52FF52;
}  // namespace chartcolour

class Chart : public Item {
  public:
    Chart();
    ~Chart() override;

    // --- Item ---
    // The chart takes the whole content area of its screen.
    void calcContentSize(int firstLineWidth, int lineWidth) override;
    void showNotify() override;
    void hideNotify() override;
    int animate() override { return 1; }

    // --- the chart's own operations ---
    // A new display mode marks the picture for redrawing (and repaints the screen).
    virtual void setMode(int newMode, bool repaint);

    // How often the picture was drawn whole (the dump shows it: a cursor move adds none).
    int getFullDrawings() const { return fullDrawings; }

    // --- drawing routines (on the device context of the current paint) ---
    void drawGrid(const plat::Rect& r, const plat::Pen& pen, int columns, int rows,
                  bool withMiddleColumn);
    void drawFramedGrid(const plat::Rect& r, int columns, int rows, const plat::Pen& pen);
    void drawFrame(const plat::Rect& r, const plat::Pen& pen);
    void drawReferenceLine();
    // One step of a running polyline: a line from the remembered point (the point itself
    // the first time) to (x, y), or to (x + 1, y) with `extend`; then (x, y) is remembered.
    void lineTo(int x, int y, int& lastX, int& lastY, const plat::Pen& pen, bool extend);
    void drawSegment(plat::Point from, plat::Point to, const plat::Pen& pen);
    void drawScaledLine(plat::Point from, plat::Point to, plat::COLORREF colour);
    void drawCrossMarker(int x, int y, plat::COLORREF colour);
    void drawPlusMarker(int x, int y, plat::COLORREF colour);
    // The text bottom-anchored in the rectangle, left- or right-aligned.
    void drawText(const plat::Rect& r, plat::COLORREF colour, plat::WStringView text,
                  bool rightAligned);
    // A price or scale value (unit: divisor, 0 counts as 1), "--" when too small to show;
    // with offset >= 1 in a box of the text's width `offset` pixels right of r.
    void drawPriceLabel(const plat::Rect& r, float value, int unit, int offset,
                        plat::WStringView suffix, plat::COLORREF colour, bool leftAligned,
                        bool useDecimals, int decimals);
    // value / divisor as a whole number, "--" for 0.
    void drawVolumeLabel(const plat::Rect& r, int divisor, int value, int offset,
                         plat::WStringView suffix, plat::COLORREF colour, bool leftAligned);
    int textWidth(plat::WStringView text) const;
    // A value that must end before `limit`, left-aligned at box.left and bottom-anchored:
    // in the selected font when it fits, else in the largest smaller step of it that does
    // (down to three quarters of its height), else in the smallest step cut at the limit.
    // A neighbour's text right of the limit is never drawn over.
    void drawFittedText(const plat::Rect& box, int limit, plat::COLORREF colour,
                        plat::WStringView text);
    // The same one pixel right of a label.
    void drawValueAfter(const plat::Rect& label, int limit, plat::COLORREF colour,
                        plat::WStringView text);
    // The largest step of the font at most `height` high (the smallest step, three quarters
    // of its height, when none is): labels stacked in a short pane.
    static plat::FontPtr fontOfHeight(const plat::FontPtr& font, int height);

    // --- arithmetic ---
    // The pixel of a value on a scale with max at top and min at bottom (a range of no
    // extent counts as 10).
    static int valueToY(float value, int top, int bottom, float max, float min);
    static plat::COLORREF riseFallColour(int64_t value, int64_t reference);
    // Whether a market type (marketTypeOf of a security type) is of the futures class.
    static bool isFuturesMarket(int marketType) { return (marketType & 0xF000) == 0x4000; }
    // The texts of drawPriceLabel and drawVolumeLabel ("--" when too small).
    static plat::WString priceText(float value, int unit, bool useDecimals, int decimals);
    static plat::WString volumeText(int divisor, int value);
    // "%.2f%%" of a change in percent; "--%" when it shows as zero.
    static plat::WString percentText(double percent);
    // Where the values of label cells laid out in rows of `columns` must end: a gap before
    // the next label of the row, the last one of a row at `right`.
    static void rowLimits(const plat::Rect* labels, int* limits, int count, int columns, int right,
                          int gap = kValueGap);
    static constexpr int kValueGap = 3;  // pixels of the 240-pixel screen before a label
    // The article page of a time mark: "?time=" (or "&time=" when the address has a query)
    // and the mark text, before a "#" fragment.
    static plat::WString articleLink(const plat::WString& articleUrl,
                                     const plat::WString& markText);
    static int px(int length) { return uiScaled(length); }
    static int snap(int v);
    // Layouts are computed in pixels of the 240-pixel screen (base) and then scaled, so a
    // high-resolution screen gets the small screen's picture exactly at twice the pixels.
    static plat::Rect toBase(const plat::Rect& r);
    static plat::Rect toDevice(const plat::Rect& r);
    // valueToY on a scale whose ends are device pixels, computed in base pixels.
    static int scaledY(float value, int top, int bottom, float max, float min);
    static plat::Pen pen(plat::COLORREF colour, bool dashed = false);

    // --- set by the page builder ---
    plat::WString dataUrl;
    plat::WString markUrl;
    bool sendRequest = true;    // false: the first showing sends no data request
    bool requestOnShow = true;  // the next showing requests; only the first does
    std::shared_ptr<ChartHandler> dataHandler;
    std::shared_ptr<ChartHandler> markHandler;
    EventListener* browser = nullptr;        // receives "forward(" url ")" events
    NavigationHandler* navigator = nullptr;  // openUrl and the refresh mode
    int refreshInterval = -1;                // seconds (0: every tick); negative: none
    int minRefreshMode = 1;
    bool firstShow = true;
    int mode = 1;  // 1: axis labels right-aligned beside the plot; 0: left-aligned over it

    // --- state of the painting ---
    bool cursorShown = false;
    bool redrawNeeded = false;
    plat::Rect itemRect;   // the chart's area on the screen
    plat::Rect chartRect;  // the volume pane
    int referenceY = 0;
    int labelWidth = 0, labelHeight = 0;
    int volumeMax = 0, volumeMin = 0, volumeTop = 0, volumeBottom = 0;
    int tickCount = 0;

    // A text on the screen: the box its cell covers (cut at its limit when it was cut).
    struct DrawnText {
        plat::Rect box;
        plat::WString text;
        plat::COLORREF colour;
    };
    // The texts of the cached picture and of the last paint over it.
    std::vector<DrawnText> drawnTexts() const;
    // How many of them lie over another one or beyond the chart's area (the dump shows it;
    // a sound layout has none).
    int textClashes() const;

  protected:
    bool timedRefresh() const { return refreshInterval >= 0; }
    // Registers the handlers under their channels (each only with its URL).
    void registerHandlers(int dataChannel, int markChannel = -1);
    void unregisterHandlers();
    // Raises "forward(" url ")" to the browser.
    void forward(const plat::WString& url);
    // Repaints the chart alone inside the screen's content area (the whole screen when a
    // keypad lies over it; nothing when a menu does).
    void repaintChart();
    void repaintScreen();

  public:
    // The picture covers the chart's area: a key the chart used repaints it alone.
    bool repaintAlone() override {
        repaintChart();
        return true;
    }

  protected:
    static int visibleHeightOf(const Screen& s);
    // The screen's content area, which the chart paints whole.
    plat::Rect contentArea() const;
    // The point of a stylus event (relative to the item) on the screen.
    plat::Point screenPoint(int x, int y) const;

    // Paint cycle: beginPicture gets the chart buffer (or the screen when there is none)
    // and says whether the picture must be drawn whole; endPicture copies the buffer.
    bool beginPicture(int x, int y, Graphics* g, bool stale);
    void endPicture(Graphics* g);
    // While drawing: the given font, the black brush and the red pen selected, the old
    // ones put back by endDrawing.
    void beginDrawing(plat::Dc* target, const plat::FontPtr& font);
    void endDrawing();
    plat::FontPtr itemFont() const;
    int itemLineHeight() const;
    const plat::FontPtr& chartFont() const { return labelFont; }

    plat::Dc* dc = nullptr;         // what the routines draw on
    plat::Dc* pictureDc = nullptr;  // the chart buffer, or the screen without one
    bool buffered = false;
    int bufferGeneration = -1;
    plat::Rect drawnRect;  // where the cached picture was drawn
    int fullDrawings = 0;
    int paintX = 0, paintY = 0;
    // Texts that a part drawn again alone covers are forgotten.
    void forgetTextsIn(const plat::Rect& r);

  private:
    std::vector<DrawnText> pictureTexts, screenTexts;
    std::vector<DrawnText>* textSink = nullptr;
    bool pictureNext = false;  // the next drawing is the picture drawn whole
    plat::FontPtr labelFont;
    plat::Pen savedPen;
    plat::Brush savedBrush;
    plat::FontPtr savedFont;
};
