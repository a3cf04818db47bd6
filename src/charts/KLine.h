// The candlestick chart: one candle per period with the moving averages MA5, MA10 and MA30,
// a volume pane, one indicator pane (MACD, RSI, WR, KDJ or PSY), time marks and a panel of
// the cursor period's values; scrolled and zoomed by keys, the stylus and a button bar of
// six pictures in the bar row above the soft keys. Moving left past the oldest period it
// holds asks the server for the page before it.
//
// Period-record packet (channel 14, little-endian): i16 type 1010 at 0, then the block from
// 20 that takeKLineData reads: i16 security type at 8, i32 count n at 16, n records of 32
// bytes from 20 (i32 date, open, high, low, close, amount (futures: open interest), volume,
// extra). Time-mark list (channel 17): i16 type 1020, i32 count m, 8 bytes, m i32 dates;
// exactly 4m + 14 bytes.
//
// Files: KLine.cpp (data, merge, requests, marks), KLineInput.cpp (keys, stylus, buttons),
// KLinePaint.cpp (layout and picture), KLinePanel.cpp (indicator pane, panel values, bar).
#pragma once

#include <algorithm>
#include <vector>

#include "charts/Chart.h"
#include "charts/KLineSeries.h"

class KLine : public Chart {
  public:
    static constexpr int kDataChannel = 14;
    static constexpr int kMarkChannel = 17;
    static constexpr int kPeriodType = 1010;
    static constexpr int kMarkPeriod = 16;  // the period whose chart asks for its marks
    // The periods held at most: the newest are kept. Forty pages of 60, several times what
    // the widest window shows.
    static constexpr int kMaxHeldPeriods = 2400;

    KLine();
    ~KLine() override;

    // --- Item ---
    void calcContentSize(int firstLineWidth, int lineWidth) override;
    void paintContent(int x, int y, int leftBorder, int rightBorder, Graphics* g) override;
    int keyPressed(int keyCode, int gameAction) override;
    int keyRepeated(int keyCode, int gameAction) override;
    int pointerPressed(int x, int y) override;
    int pointerDragged(int x, int y) override;
    int pointerReleased(int x, int y) override;
    void showNotify() override;
    void hideNotify() override;
    void paintReservation(Graphics* g) override;
    plat::WString dumpText() const override;

    // --- data ---
    // A block of period records (the inner header first): merged with the held ones;
    // false (and nothing held changes) when it is not whole.
    bool takeKLineData(const uint8_t* block, std::size_t length);
    bool takeMarkList(const uint8_t* data, std::size_t length);
    // The pane number modulo 5 ("BOLL", 5, shows MACD); a new pane is redrawn at the next
    // paint.
    void setIndicator(int number);
    void nextIndicator();
    void navigate(int keyCode, int step);
    int heldCount() const { return series.size(); }
    const KLineSeries& getSeries() const { return series; }
    // 2 when at least two time marks fall on the record, else -1.
    int markKind(int record) const;
    // The request address with the paging parameter "begin=" + the records held.
    plat::WString pagedUrl() const;

    // --- set by the page builder ---
    int period = -1;
    int pageSize = 60;
    plat::WString articleUrl;

    // --- state (read by tests and the dump) ---
    int candleWidth = 1;
    int firstVisible = 0, lastVisible = 0;
    int cursor = -1;
    int indicator = 0;
    bool dataValid = false;
    bool dataPresent = false;
    bool hasMorePages = false;
    bool followLatest = true;
    bool layoutDone = false;
    int blankCount = 0;
    int newCount = 0;
    int16_t securityType = 1;
    plat::Rect pricePane, indicatorPane, barRect;
    int buttonWidth = 0;
    int markRowY = -1;
    int markHitTolerance = 5;
    int indicatorDrawings = 0;  // the indicator pane drawn (alone or with the picture)

  private:
    struct Mark {
        int date, record;
    };
    // data (KLine.cpp)
    int merge(std::vector<PeriodRecord> block);
    int join(std::vector<PeriodRecord> block, int& seam);
    void placeAfterMerge(int shift);
    void matchMarks();
    void requestPage();
    int reserveBar();
    // input (KLineInput.cpp)
    int capacity() const;
    int pitch() const { return std::max(1, candleWidth + px(1)); }
    int baseWidth() const;
    void setBaseWidth(int base);
    void zoom(int delta);
    void placeStylusCursor(int x, int y);
    bool pressButton(plat::Point p);
    void clampWindow();
    // painting (KLinePaint.cpp, KLinePanel.cpp)
    void layout();
    void placeWindowAtFirstLayout();
    void drawPicture();
    void drawCandles();
    void drawAverages();
    void drawMarks();
    void drawPriceAxis();
    void drawIndicatorPane();
    void drawIndicatorLegend();
    void drawCursor();
    void drawPanelValues();
    void drawButtonBar();
    int recordX(int record) const;
    int centreX(int record) const;

    KLineSeries series;
    std::vector<Mark> marks;
    bool marksMatched = false, marksReceived = false;
    bool candlesDrawn = false, marksDrawn = false;
    int drawnIndicator = -1;
    int drawnWindow[3] = {-1, -1, -1};  // first and last period, candle width
    // layout
    plat::Rect legendRect;  // the indicator legend below the indicator pane
    plat::Rect maLabels[3];
    plat::Rect panelLabels[9];
    int maLimits[3] = {}, panelLimits[9] = {};  // where the values must end
    plat::FontPtr indicatorFont;                // the indicator pane's labels: three fit its height
    plat::Rect priceLabels[5], volumeLabel, indicatorLabels[3];
    ValueRange priceScale, indicatorScale;
    int32_t volumeScaleMax = 0;
    int priceTop = 0, priceBottom = 0, volumeScaleTop = 0, volumeScaleBottom = 0;
    int indicatorTop = 0, indicatorBottom = 0;
    int decimals = 2;
    std::unique_ptr<plat::Bitmap> barPicture;
};
