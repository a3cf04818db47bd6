// Grid construction, cells, layout and painting; keys, stylus and the event are in
// GridMenuInput.cpp.
#include "widgets/GridMenuItem.h"

#include <algorithm>

#include "ui/Background.h"
#include "ui/Command.h"
#include "ui/Display.h"
#include "ui/Graphics.h"
#include "ui/ImageCache.h"
#include "ui/Screen.h"
#include "ui/ScreenHost.h"
#include "ui/Style.h"
#include "ui/UiMetrics.h"
#include "widgets/GridMenuRegistry.h"

namespace {

constexpr int kFocusPenWidth = 2;

// Stretches the whole picture to the given box; a null picture or an empty box draws nothing.
void drawPicture(plat::Dc* dc, const ImagePtr& p, int x, int y, int w, int h) {
    if (p && w > 0 && h > 0) dc->alphaBlend(x, y, w, h, *p, 0, 0, p->width(), p->height());
}

}  // namespace

GridMenuItem::GridMenuItem(std::vector<ImagePtr> cellImages, std::vector<ImagePtr> cellIcons,
                           const plat::WString& gridId, Style* s)
    : Item(u"", 0, INTERACTIVE, s), gid(gridId) {
    backgroundImage = getImage(hostResourceFolder() + u"images\\gbg.png");
    // Must be read before the move below takes the pictures out of the vector.
    hasImages = !cellImages.empty();
    images = std::move(cellImages);
    icons = std::move(cellIcons);
    Item::addCommand(gridSelectCommand());
    itemCommandListener = this;
    gridMenuRegistry().add(gid, this);
}

GridMenuItem::~GridMenuItem() {
    // Passing `this` keeps the entry of a later grid that has taken over the same gid.
    gridMenuRegistry().remove(gid, this);
}

void GridMenuItem::setStyle(Style* s) {
    Item::setStyle(s);
    if (!s) return;
    // Kept apart from the paddings in use, because each layout overwrites those and has to start
    // again from the style's values.
    styleVertical = uiScaled(s->paddingVertical);
    styleHorizontal = uiScaled(s->paddingHorizontal);
    if (std::optional<int> c = s->getIntProperty(StylePropertyId::GridFocusBorderColor))
        focusColour = plat::COLORREF(*c);
}

void GridMenuItem::setSelectedIndex(int index) {
    selectedIndex = index >= 0 && index < cellCount() ? index : 0;
    if (columns > 0) {  // else the first paint places the focus
        // Index 5 in 4 columns is column 1 of row 1.
        focusColumn = selectedIndex % columns;
        focusRow = selectedIndex / columns;
    }
}

void GridMenuItem::setImages(const std::vector<ImagePtr>& pictures) {
    if (!hasImages) {
        images = pictures;
        hasImages = !images.empty();
    }
    isLayoutValid = false;
}

void GridMenuItem::setCellImages(const plat::WString& indexText, ImagePtr picture, ImagePtr icon) {
    int i = plat::toInt(indexText) - 1;
    if (i < 0 || i >= cellCount()) return;
    if (picture) images[size_t(i)] = std::move(picture);
    // There may be fewer icons than pictures, so the list grows before it is indexed.
    if (icons.size() < images.size()) icons.resize(images.size());
    icons[size_t(i)] = std::move(icon);
    // The next paint then draws the cells into the shared buffer again; the layout stays as it is.
    needsRedraw = true;
}

// The gaps around the cells follow the screen size on the usual phone screens.
void GridMenuItem::fitPaddings() {
    const UiMetrics& m = uiMetrics();
    paddingVertical = styleVertical;
    paddingHorizontal = styleHorizontal;
    if (m.shortSide == 240) {
        paddingVertical = 20;
        paddingHorizontal = m.longSide == 320 && m.landscape ? 2 : 10;
    } else if (m.shortSide == 480) {
        paddingVertical = 400;
        if (m.longSide == 640)
            paddingHorizontal = m.landscape ? 3 : 18;
        else
            paddingHorizontal = m.landscape ? 19 : 18;
    }
}

// Grows or shrinks the vertical gap so that the rows fill the screen's visible height.
// Every layout starts from the same gap, so repeated layouts give the same grid.
void GridMenuItem::fitVerticalPadding(int base) {
    Screen* s = getScreen();
    if (!s || rows <= 0) return;
    int h = rows * (cellHeight + 2 * base);
    int v = s->visibleHeight;
    // The starting gap nearly cancels out. With 3 rows of cells 60 high and 280 visible, a base of
    // 20 gives h = 300 and a gap of 20 - 24 / 6 - 1 = 15; a base of 400 gives h = 2580 and 400 -
    // 2304 / 6 - 1 = 15 too. The grid is then 270 high. Rows too tall for the screen get a gap of
    // 0 and the grid exceeds the visible height.
    paddingVertical = std::max(0, base - (h - v + 4) / (2 * rows) - 1);
}

void GridMenuItem::calcContentSize(int, int lineWidth) {
    fitPaddings();
    contentWidth = contentHeight = 0;
    columns = rows = 0;
    // A grid without cells takes no room (and divides by nothing below).
    if (images.empty()) return;
    const ImagePtr* first = nullptr;
    for (const ImagePtr& p : images)
        if (p && !first) first = &p;
    // The first picture present sets the size of every cell, and other pictures are stretched to
    // it.
    const ImagePtr& sizer = first ? *first : backgroundImage;
    cellWidth = sizer ? sizer->width() : 0;
    cellHeight = sizer ? sizer->height() : 0;
    int pitch = cellWidth + 2 * paddingHorizontal;
    // With a line of 240, cells 60 wide and a gap of 10 the pitch is 80, giving 3 columns; 10
    // cells then need 4 rows. A cell wider than the line still gets one column.
    columns = pitch > 0 ? std::max(1, lineWidth / pitch) : 1;
    rows = (cellCount() + columns - 1) / columns;
    // Needs the row count and cell height from above, and must come before the content height,
    // which uses the fitted gap.
    fitVerticalPadding(paddingVertical);
    contentWidth = lineWidth;
    contentHeight = rows * (cellHeight + 2 * paddingVertical);
}

int GridMenuItem::cellLeft(int column) const {
    // Every cell has the gap on both sides, so neighbours lie two gaps apart: width 60 and gap 10
    // give 10, 90, 170.
    return paddingHorizontal + column * (cellWidth + 2 * paddingHorizontal);
}

int GridMenuItem::cellTop(int row) const {
    return paddingVertical + row * (cellHeight + 2 * paddingVertical);
}

void GridMenuItem::drawCell(plat::Dc* dc, int index, int left, int top) const {
    drawPicture(dc, images[size_t(index)], left, top, cellWidth, cellHeight);
    // The icon keeps its own size and lies over the picture's top left corner.
    if (size_t(index) < icons.size() && icons[size_t(index)]) {
        const ImagePtr& icon = icons[size_t(index)];
        drawPicture(dc, icon, left, top, icon->width(), icon->height());
    }
}

void GridMenuItem::drawCells(plat::Dc* dc, int originX, int originY) const {
    for (int i = 0; i < cellCount(); ++i)
        drawCell(dc, i, originX + cellLeft(i % columns), originY + cellTop(i / columns));
}

void GridMenuItem::paintContent(int x, int y, int, int, Graphics* g) {
    // A generation of -1 disowns the buffered cells, so a moved grid or a changed picture is drawn
    // afresh.
    if (y != gridPaintY || needsRedraw) {
        cacheGeneration = -1;
        needsRedraw = false;
    }
    gridPaintX = x;
    gridPaintY = y;
    if (images.empty() || columns <= 0) return;
    plat::Dc* dc = g->getDC();
    plat::Dc* cacheDc = nullptr;
    Graphics* cacheGraphics = nullptr;
    // The shared buffer is as large as the display: a taller grid is drawn directly.
    Display* display = theDisplay();
    plat::Rect client = display ? display->getClientRect() : plat::Rect{};
    bool fits = contentWidth <= client.width() && contentHeight <= client.height();
    plat::COLORREF fill = background ? background->getColor() : 0;
    int cached = -1;
    // As handled below, 1 means the buffer has to be filled, 0 that it still holds this grid's
    // cells, and -1 that there is no buffer to use and the cells go straight to the target.
    if (fits) cached = display->getChartBuffer(&cacheGeneration, &cacheDc, &cacheGraphics, fill);
    if (cached == 1) {
        drawCells(cacheDc, 0, 0);
    } else if (cached == -1) {
        drawCells(dc, x, y);
    }
    // Column and row are derived again from the index, since a layout may have changed the number
    // of columns or the index was set before the first layout.
    if (cached != 0 || selectedIndex >= cellCount()) setSelectedIndex(selectedIndex);
    // Only the grid's own box: what follows the grid on the page is painted by its items.
    if (cached != -1 && cacheDc)
        dc->bitBlt(x, y, contentWidth, contentHeight, *cacheDc->bitmap(), 0, 0);
    // The focused cell and its frame go to the target and not into the buffer, so moving the focus
    // needs no redrawing of the other cells.
    int left = x + cellLeft(focusColumn), top = y + cellTop(focusRow);
    drawCell(dc, selectedIndex, left, top);
    plat::Pen old = dc->selectPen(plat::Pen{plat::PenStyle::Solid, kFocusPenWidth, focusColour});
    int right = left + cellWidth, bottom = top + cellHeight;
    dc->moveTo(left, top);
    dc->lineTo(right, top);
    dc->lineTo(right, bottom);
    dc->lineTo(left, bottom);
    dc->lineTo(left, top);
    dc->selectPen(old);
}
