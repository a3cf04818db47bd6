// The icon grid menu of a home page: equally sized cell pictures with overlay icons and a
// focus frame that the arrow keys and the stylus move. Choosing a cell (FIRE, a tap or the
// command "确定选择") reports an Event of kind "List" carrying the cell's value, which the
// engine runs as an action script. The cells are drawn once into the display's shared
// buffer and copied from there while the grid stays in place.
#pragma once

#include <vector>

#include "ui/Event.h"
#include "ui/Item.h"

class Graphics;

namespace plat {
class Dc;
}

class GridMenuItem : public Item, public ItemCommandListener {
  public:
    // Registers the grid in gridMenuRegistry() under gid; the cell count is the number of
    // pictures.
    GridMenuItem(std::vector<ImagePtr> images, std::vector<ImagePtr> icons,
                 const plat::WString& gid, Style* style);
    ~GridMenuItem() override;

    void setStyle(Style* style) override;
    void calcContentSize(int firstLineWidth, int lineWidth) override;
    void paintContent(int x, int y, int leftBorder, int rightBorder, Graphics* g) override;
    int keyPressed(int keyCode, int gameAction) override;
    int keyReleased(int keyCode, int gameAction) override;
    int pointerPressed(int x, int y) override;
    int pointerReleased(int x, int y) override;

    void commandAction(Command* command, Item* item) override;

    // An index outside the cells selects cell 0.
    void setSelectedIndex(int index);
    // Takes the pictures only when the grid has none yet; always asks for a new layout.
    void setImages(const std::vector<ImagePtr>& pictures);
    // Cell by its 1-based position text; a null picture keeps the old one, the icon is
    // always replaced. Other positions change nothing.
    void setCellImages(const plat::WString& indexText, ImagePtr picture, ImagePtr icon);
    void fireEvent();

    int cellCount() const { return int(images.size()); }
    // Corner of a cell's picture in the content box.
    int cellLeft(int column) const;
    int cellTop(int row) const;

    plat::WString gid;
    plat::COLORREF focusColour = 0xFFFFFF;
    ImagePtr backgroundImage;  // "gbg.png": its size stands in when no cell has a picture
    std::vector<ImagePtr> images;
    std::vector<ImagePtr> icons;
    std::vector<plat::WString> values;  // one action script per cell
    int columns = 0, rows = 0;
    bool hasImages = false;
    bool needsRedraw = true;
    int selectedIndex = 0, previousIndex = 0;
    int focusColumn = 0, focusRow = 0;
    int pressedColumn = -1, pressedRow = -1;
    int savedColumn = 0, savedRow = 0;
    int cellWidth = 0, cellHeight = 0;
    int gridPaintX = 0, gridPaintY = 0;
    int cacheGeneration = -1;

  private:
    void fitPaddings();
    void fitVerticalPadding(int baseVertical);
    void drawCell(plat::Dc* dc, int index, int left, int top) const;
    void drawCells(plat::Dc* dc, int originX, int originY) const;
    void moveBack(bool left);
    void moveOn(bool right);
    void saveFocus();
    void updateInternalArea();
    bool cellAt(int x, int y, int& column, int& row) const;

    int styleVertical = 0, styleHorizontal = 0;  // the style's paddings, the fitting's start
};
