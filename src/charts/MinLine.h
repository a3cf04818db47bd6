// The intraday chart: the day's price line with its average line (an index: the extra
// line of the extended layout), the volume bars, the time axis and a panel of quote values,
// with a cursor moved by keys and the stylus and time marks that open their article. Its
// minute model (stock or futures) is chosen by the first minute packet. While its page is
// the current one it asks for its data again every refresh interval, once the previous
// answer arrived.
//
// Files: MinLine.cpp (model, requests, input), MinLinePaint.cpp (layout and painting).
#pragma once

#include <memory>

#include "charts/Chart.h"
#include "charts/DataModel.h"
#include "charts/MinuteDataSource.h"

class MinLine : public Chart, public DataModelListener {
  public:
    static constexpr int kDataChannel = 13;
    static constexpr int kMarkChannel = 16;

    MinLine();
    ~MinLine() override;

    // --- Item ---
    void paintContent(int x, int y, int leftBorder, int rightBorder, Graphics* g) override;
    int keyPressed(int keyCode, int gameAction) override;
    int keyRepeated(int keyCode, int gameAction) override;
    int keyReleased(int, int) override { return 0; }
    int pointerPressed(int x, int y) override;
    int pointerDragged(int x, int y) override;
    int pointerReleased(int x, int y) override;
    int tick() override;
    void showNotify() override;
    void hideNotify() override;
    plat::WString dumpText() const override;

    // --- the model ---
    // "futureminline" or "stockminline" replace the model by a new one of that kind; any
    // other name keeps the current one; the name is kept either way. The same name again
    // changes nothing.
    void setDataSource(const plat::WString& name);
    MinuteDataSource* getModel() const { return model.get(); }
    bool takeMinuteData(const uint8_t* data, int type, const plat::WString& referenceText,
                        std::size_t length, int refreshFlag);
    void setTradingPeriods(const uint8_t* table, int count);
    bool takeMarkList(const uint8_t* data, std::size_t length);
    void dataChanged(DataModel* changed, int kind) override;

    // The article page of the marks on a minute; empty when it has none.
    plat::WString buildMarkUrl(int minute) const;

    plat::WString articleUrl;

    // --- state read by tests and the dump ---
    int cursor = 0;
    int minuteCount = 0;
    int sessionSlots = 241;
    bool refreshReady = true;
    bool followLatest = true;
    plat::Rect priceRect;
    int markRowY = -1;
    int markHitTolerance = 3;

  private:
    void moveCursor(int keyCode, int step);
    bool placeStylusCursor(int x, int y);
    int minuteX(int minute) const;
    // painting (MinLinePaint.cpp)
    void layout();
    void drawPicture();
    void drawCurves();
    void drawMarks();
    void drawCursor();
    void drawPanel();
    void drawTopRow();
    void drawAxisLabels();
    void drawPanelValues();
    void findScales();

    std::unique_ptr<MinuteDataSource> model;
    plat::WString dataSourceType;
    bool pictureValid = false;
    bool linesDrawn = false;
    int priceTopY = 0, priceBottomY = 0;
    int priceMax = 0, priceMin = 0;
    // The panel: label rectangles of nine cells (three rows of three, or one column).
    plat::Rect panelLabels[9];
    plat::Rect topLabels[4];
    int panelLimits[9] = {}, topLimits[4] = {};  // where the values must end
    plat::FontPtr volumeFont;  // the volume axis labels: the pane holds three of them
    plat::Rect timeLabels[3];
    plat::Rect volumeLabelRect;
    int decimals = 2;
};
