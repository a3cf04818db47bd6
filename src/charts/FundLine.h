// The fund net-value chart of the "fund" tag, in three modes the up and down keys switch:
// 0 the growth of the fund and of its comparison series since the first day, with a panel
// of the fund's latest values; 1 the unit and cumulative net values, with a panel that
// follows the cursor; 2 the panel of mode 0 alone. It asks for its data when first shown
// and never refreshes on a timer.
//
// Files: FundLine.cpp (data, requests, input), FundLinePaint.cpp (layout and painting).
#pragma once

#include <memory>

#include "charts/Chart.h"
#include "charts/FundDataModel.h"

class FundLine : public Chart, public DataModelListener {
  public:
    static constexpr int kDataChannel = 30;

    FundLine();
    ~FundLine() override;

    // --- Item ---
    void paintContent(int x, int y, int leftBorder, int rightBorder, Graphics* g) override;
    int keyPressed(int keyCode, int gameAction) override;
    int keyRepeated(int keyCode, int gameAction) override;
    int pointerPressed(int x, int y) override;
    int pointerDragged(int x, int y) override { return pointerPressed(x, y); }
    void showNotify() override;
    void hideNotify() override;
    plat::WString dumpText() const override;

    // The fund mode (0 growth, 1 net values, 2 panel only).
    void setFundMode(int newMode, bool repaint);
    bool takeFundData(const uint8_t* body, std::size_t length);
    void dataChanged(DataModel* changed, int kind) override;
    FundDataModel* getModel() const { return model.get(); }

    // --- state read by tests and the dump ---
    int fundMode = 1;
    int cursor = 0;
    int shownCount = 0;
    int xSlots = 241;
    plat::Rect plotRect;
    int scaleMax = 0, scaleMin = 0;  // the curves' scale (model units) at the last drawing

  private:
    struct Cell {
        plat::Rect label, value;
        int limit = 0;  // where the value must end
    };
    void moveCursor(int keyCode, int step);
    void changeMode(int keyCode);
    int recordX(int record) const;
    // painting (FundLinePaint.cpp)
    void layout();
    void layoutPanel(int top, bool twoColumns, int valueWidth);
    void drawPicture();
    void drawCurves();
    void findScale();
    void drawValues();
    void drawAxisLabels();
    void drawCells();
    void drawCursor();

    std::unique_ptr<FundDataModel> model;
    bool pictureValid = true;
    bool firstData = true;
    bool modeChanged = false;
    Cell cells[8];
    plat::Rect dateRects[3], legendRects[2], axisLabelRects[3];
    int lineTop = 0, lineBottom = 0;
    int cellHeight = 0, cellLabelWidth = 0;
};
