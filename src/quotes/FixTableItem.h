// The quote grid: a TableModel shown with an optional caption line and head row, leading
// columns locked in place while the others scroll sideways, cell colours from the model,
// changed cells highlighted, the focus row marked, optional grid lines, and (when
// interactive and either scrolling or paged) a strip of four picture buttons in the bar row
// above the soft keys: previous page, next page, scroll left, scroll right.
//
// Files: FixTableItem.cpp (model, measuring, style, updates), FixTablePaint.cpp,
// FixTableInput.cpp (keys, stylus, events, row edits). Everything runs on the
// user-interface thread.
//
// Vertical geometry inside the content box, with h the UI font height: the caption line
// (h + 3, when there is a caption), the head row (h + 3, when the model has a head), one
// pixel, then rowHeight + 1 per data row. Lengths are pixels of the 240-pixel screen
// (px), so a high-resolution screen shows the same grid at its pixel scale.
#pragma once

#include <memory>
#include <vector>

#include "platform/Dc.h"
#include "platform/Gdi.h"
#include "platform/Str.h"
#include "quotes/TableModel.h"
#include "ui/Event.h"
#include "ui/Item.h"
#include "ui/UiMetrics.h"

class FixTableItem : public Item, public TableModelListener, public ItemCommandListener {
  public:
    // A null model gives an empty grid.
    FixTableItem(const plat::WString& caption, std::unique_ptr<TableModel> model, int lockedColumns,
                 Style* style, int appearanceMode = INTERACTIVE);
    ~FixTableItem() override;

    // --- Item ---
    void setStyle(Style* s) override;
    void addCommand(Command* command) override;
    void calcContentSize(int firstLineWidth, int lineWidth) override;
    void paintContent(int x, int y, int leftBorder, int rightBorder, Graphics* g) override;
    int keyPressed(int keyCode, int gameAction) override;
    int keyReleased(int keyCode, int gameAction) override;
    int pointerPressed(int x, int y) override;
    int pointerReleased(int x, int y) override;
    StyleRef focus(Style* focusedStyle, int direction) override;
    void defocus(Style* restoreStyle) override;
    void showNotify() override;
    void hideNotify() override;
    unsigned traits() const override { return TRAIT_QUOTE_TABLE; }
    void paintReservation(Graphics* g) override;
    // The focus cell, the head and every row as "text@BBGGRR" cells (the colour as
    // painted), "!" after a cell the last update changed.
    plat::WString dumpText() const override;

    // --- the model ---
    void setModel(std::unique_ptr<TableModel> newModel);
    TableModel* getModel() const { return model.get(); }
    // Re-reads the model's counts and measures the columns.
    virtual void modelChanged();
    // TableModelListener: re-measures and repaints, only the changed rows when nothing
    // moved.
    void tableChanged(AbstractTableModel* changed) override;

    // Where a cell was painted last (screen coordinates); empty when it was not shown.
    plat::Rect cellRect(int column, int row) const;
    // The screen y of a data row's top at the last paint.
    int rowTopOnScreen(int row) const { return itemTop + rowTop(row); }

    // --- row edits of the favourites commands ---
    bool swapRows(int rowA, int rowB);
    bool removeRow(int row);
    bool removeRowsByKey(const std::vector<plat::WString>& values, plat::WStringView key);

    // --- set by the page builder ---
    plat::WString upPageScript, downPageScript;  // sent when the focus leaves the first/last row
    plat::WString dataUrl;
    bool headLocked = false;  // the head row stays in view while the page scrolls
    bool gridLines = true;    // "border"

    // --- state read by the engine and the tests ---
    int focusColumn = 0, focusRow = 0;
    int pagingDirection = 0;  // 0, 1 after asking for the previous page, 2 for the next
    int rowCount = 0, columnCount = 0;
    int lockedColumns = 0;
    bool focused = false;
    bool overflow = false;
    int firstScrolledColumn = 0;
    int nextHiddenColumn = 0;
    int scrollOffset = 0;
    std::vector<int> columnWidths;
    int totalWidth = 1;
    int rowHeight = 0, minColumnWidth = 0, markerSize = 0;
    bool stripShown = false;
    plat::Rect stripRect;

    // --- look (defaults of a plain table; setStyle reads the table properties) ---
    bool headColourSet = false;
    plat::COLORREF headColour = 0xFFFFFF;
    plat::COLORREF captionTextColour = 0xFFFFFF;
    bool rowChoice = true;
    int rowType = 0;  // 0 fill the focus row, 1 underline it
    int rowLineWidth = 1;
    plat::COLORREF rowLineColour = 0xA3A3A3;
    plat::COLORREF oddRowColour = 0xF8F8F8, evenRowColour = 0xFFFFFF;
    bool rowColoursSet = false;
    plat::COLORREF lineColour = 0xFFFFFF;
    plat::COLORREF rowBackground = 0x707070;
    bool verticalLines = false, horizontalLines = true;
    plat::COLORREF headTextColour = 0xFFFFFF;
    plat::COLORREF highlightTextColour = 0x00FFFF;
    plat::COLORREF textColour = 0xFFFFFF;
    plat::FontPtr font;

    static constexpr plat::COLORREF kUpdateHighlight = 0x4F2F0B;
    static constexpr plat::COLORREF kStripColour = 0x231009;

  protected:
    // Measures one cell text into its column's width (width + 2, at least the current).
    void widenColumn(int column, const plat::WString& text, int extra);
    // A value keeps a gap before the next column, so that a right-aligned number never runs
    // into the next column's text (a title has the room of its scroll marker).
    static constexpr int kColumnGap = 3;  // pixels of the 240-pixel screen
    int valueGap(int column) const;
    void measureHead(int extraForScrolling, int titleExtra);
    // Repaints the grid after an update: only the changed rows when the layout stayed.
    void repaintAfterUpdate(bool layoutKept);
    // The model colour value as painted.
    plat::COLORREF cellColour(int32_t value) const;
    int fontHeight() const;
    // The UI font height in pixels of the 240-pixel screen.
    int baseFontHeight() const { return fontHeight() / uiMetrics().pixelScale; }
    static int px(int basePixels) { return uiScaled(basePixels); }
    static const plat::FontPtr& defaultFont();
    int captionLine() const;
    int headLine() const;
    // Top of data row r inside the content box.
    int rowTop(int row) const {
        return captionLine() + headLine() + px(1) + row * (rowHeight + px(1));
    }

    std::unique_ptr<TableModel> model;
    plat::WString caption;
    bool hasHead = false;
    int columnPadding = 0;
    int overflowWidth = 0;
    // Geometry of the last paint, used by the stylus and the keys.
    int itemTop = 0, paintX = 0;
    int headTop = 0;  // where the head row was drawn (kept in view when locked)
    int availableWidth = 0, lockedWidth = 0, scrollAreaWidth = 0, extraColumnWidth = 0;
    bool allColumnsFit = true;
    int leftMarkerX = 0, rightMarkerX = 0;

  private:
    void init(Style* s);
    void paintGrid(int x, int y, int w, Graphics* g);
    void layoutColumns(int w);
    int lockedPartWidth(int first) const;
    int shownColumnsEnd(int first, int w, int* used) const;
    void paintBackgrounds(int x, int w, plat::Dc* dc, int rowsTop, int rowsBottom);
    // Cells of columns [firstColumn, endColumn) from x = left; right is the table's right edge.
    void paintCells(int firstColumn, int endColumn, int left, int extra, plat::Dc* dc, int top,
                    int right);
    void forgetPagingRequest();
    void drawCellAtEdge(plat::Dc* dc, const plat::Rect& cell, int right, const plat::WString& text,
                        int column, plat::COLORREF colour);
    void paintGridLines(int x, int w, plat::Dc* dc, int top);
    void paintHead(int x, int headY, int w, Graphics* g);
    void paintCaption(int x, int y, int w, plat::Dc* dc);
    void drawCell(plat::Dc* dc, const plat::Rect& cell, const plat::WString& text, int column,
                  plat::COLORREF colour);
    int pressedKey(int keyCode, int gameAction);
    int moveFocus(int gameAction);
    void revealColumn();
    void revealRow(int gameAction);
    int leavePage(int gameAction);
    int hitStrip(int x, int y);
    int hitGrid(int x, int y);
    void afterRowRemoval();
    void reserveStrip();
    void raise(Event& e);
};
