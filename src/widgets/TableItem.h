// The simple table of a form ("simpletable"): an optional head row, cells that wrap inside
// their column, grid lines in the colour of the style's border, per-column alignment, fixed
// or proportional column widths, and an optional focused cell, row or column moved with the
// arrow keys. A table wider than its item scrolls sideways with LEFT and RIGHT.
#pragma once

#include <memory>
#include <vector>

#include "platform/Dc.h"
#include "platform/Gdi.h"
#include "ui/Item.h"
#include "util/TextUtils.h"

class Background;

// The cells, column by column. Cells outside the table read as empty and are not written.
class SimpleTableData {
  public:
    SimpleTableData(int columns, int rows);
    virtual ~SimpleTableData() = default;

    const plat::WString& getCell(int column, int row) const;
    void setCell(int column, int row, const plat::WString& text);

    int columnCount = 0;
    int rowCount = 0;
    std::vector<std::vector<plat::WString>> columns;
};

class TableItem : public Item {
  public:
    // Selection modes (bits).
    enum : int { SELECT_CELL = 2, SELECT_ROW = 4, SELECT_COLUMN = 8 };

    TableItem(std::unique_ptr<SimpleTableData> data, Style* style);

    void setStyle(Style* s) override;
    void calcContentSize(int firstLineWidth, int lineWidth) override;
    void paintContent(int x, int y, int leftBorder, int rightBorder, Graphics* g) override;
    int keyPressed(int keyCode, int gameAction) override;
    // The head and the rows, cells separated by " | ".
    plat::WString dumpText() const override;

    // The data's column count, -1 without data.
    int getColumnCount() const;
    // Only a list of one entry per column is taken: as pixels, or as percent of the line.
    void setColumnWidths(std::vector<int> widths, bool percent);
    void setHeaderRow(WStringList texts);
    void setData(std::unique_ptr<SimpleTableData> newData);
    void setCellText(int column, int row, const plat::WString& text);
    void setSelectionMode(int mode);
    void focusCell(int column, int row, int direction);

    std::vector<int> columnAlign;  // 4 left, 1 centre, 8 right; another value draws nothing
    bool focusable = true;         // false: the table never takes the focus ("focus" "false")
    int focusRow = -1, focusColumn = -1;
    int selectionMode = 0;
    int tableWidth = 0;
    int targetOffsetX = 0;
    std::vector<int> columnWidths;
    std::vector<int> rowHeights;
    int headHeight = 0;
    int gridPenStyle = 2;  // 0 solid lines, 2 none
    plat::COLORREF gridColour = 0;
    plat::COLORREF headColour = 0xFFFFFF;

  private:
    static constexpr int kColumnGap = 3;  // pixels of the 240-pixel screen between columns
    void measureCells(int w1, int w, int pad, int gap, int lineHeight);
    void measureHead(int pad);
    void updateInteractivity();
    void paintColumn(int j, int x0, int colX, int y, plat::Dc* dc, int lineHeight, int gap,
                     int pad);

    std::unique_ptr<SimpleTableData> data;
    plat::FontPtr font;
    plat::COLORREF colour = 0xFFFFFF;
    bool gridColourSet = false;
    WStringList headTexts;
    bool hasFixedWidths = false, hasPercentWidths = false;
    std::vector<int> percentWidths;
    plat::FontPtr headFont;
    Background* focusPainter = nullptr;
    bool everFocused = false;
    // The wrapped lines of the last layout: per column, per row (empty for empty cells).
    std::vector<std::vector<WStringList>> cellLines;
    std::vector<WStringList> headLines;
    int headLineHeight = 0;
};
