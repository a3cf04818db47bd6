// FixTableItem painting: the column layout of this paint, backgrounds, cells, grid lines,
// caption, head row and the button strip. Rows outside the clip are not painted, so a
// repaint of a few changed rows costs those rows.
//
// Columns: column c occupies [left, left + advance) with its text two pixels in and its
// vertical grid line on the last pixel. Locked columns advance by padding + width + 1 from
// x + 1; the scrolling part starts at x + lockedWidth, shifted left by scrollOffset, and its
// columns advance by width + padding + extraColumnWidth + 1.
#include <algorithm>

#include "quotes/FixTableItem.h"
#include "ui/Fonts.h"
#include "ui/Graphics.h"
#include "ui/ImageCache.h"
#include "ui/Screen.h"
#include "ui/ScreenHost.h"
#include "ui/UiMetrics.h"

namespace {

// The bits are tested in a fixed order, so a flag with several set takes the first match: 4 wins
// over 1, and 1 over 8. A flag with none of the three is passed through as the format value
// itself.
unsigned alignmentFormat(int columnFlag) {
    if (columnFlag & 4) return plat::DT_LEFT;
    if (columnFlag & 1) return plat::DT_CENTER;
    if (columnFlag & 8) return plat::DT_RIGHT;
    return unsigned(columnFlag);
}

// Grid lines one pixel of the 240-pixel screen thick.
void hline(plat::Dc* dc, int x1, int x2, int y, plat::COLORREF c) {
    dc->fillRect(plat::Rect{x1, y, x2, y + uiScaled(1)}, c);
}

void vline(plat::Dc* dc, int x, int y1, int y2, plat::COLORREF c) {
    dc->fillRect(plat::Rect{x, y1, x + uiScaled(1), y2}, c);
}

// x is the left edge of the triangle in both directions, and midY its centre line; it is size wide
// and twice size high. The null pen leaves only the brush fill, and the caller's pen and brush are
// put back afterwards.
void triangle(plat::Dc* dc, int x, int midY, int size, bool pointsLeft, plat::COLORREF colour) {
    plat::Point pts[3];
    if (pointsLeft)
        pts[0] = {x, midY}, pts[1] = {x + size, midY - size}, pts[2] = {x + size, midY + size};
    else
        pts[0] = {x + size, midY}, pts[1] = {x, midY - size}, pts[2] = {x, midY + size};
    plat::Pen oldPen = dc->selectPen(plat::Pen{plat::PenStyle::Null, 1, colour});
    plat::Brush oldBrush = dc->selectBrush(plat::Brush{false, colour});
    dc->polygon(pts, 3);
    dc->selectBrush(oldBrush);
    dc->selectPen(oldPen);
}

}  // namespace

void FixTableItem::paintContent(int x, int y, int leftBorder, int rightBorder, Graphics* g) {
    // Once the requested page is loaded, the focus lands where the move came from: on the last row
    // after going back (1), on row 0 after going forward. Clearing pagingDirection makes this
    // happen once per request. An empty page gives row 0, not -1.
    if (model && model->pageLoaded && pagingDirection != 0) {
        focusRow = pagingDirection == 1 ? std::max(0, rowCount - 1) : 0;
        pagingDirection = 0;
    }
    // Stored before the lock is tried, so rowTopOnScreen and cellRect follow the item's new
    // position even when this paint is skipped.
    itemTop = y;
    paintX = x;
    if (!model || !model->tryLockRead()) return;  // an update is being installed
    paintGrid(x, y, rightBorder - leftBorder, g);
    model->unlockRead();
}

// Width from the table's left edge to the first scrolling column. With px(1) = 1, padding 2 and
// one locked column 40 wide it is 1 + 1 + 43 = 45; scrolled past that column with a marker of 6,
// it grows to 53. markerSize is added as it stands, while the fixed gaps go through px.
int FixTableItem::lockedPartWidth(int first) const {
    int width = px(1) + (lockedColumns > 0 ? px(1) : 0);
    for (int c = 0; c < std::min(lockedColumns, columnCount); ++c)
        width += columnPadding + columnWidths[std::size_t(c)] + px(1);
    if (overflow && first > lockedColumns) width += markerSize + px(2);  // the left marker
    return width;
}

// The first column that does not fit after `first` (columnCount when all do), and the
// width the shown ones take; the first one is always shown.
int FixTableItem::shownColumnsEnd(int first, int w, int* used) const {
    int room = w - lockedPartWidth(first), sum = 0, c = std::max(first, lockedColumns);
    for (int shown = 0; c < columnCount; ++c, ++shown) {
        int next = sum + columnPadding + columnWidths[std::size_t(c)] + px(1);
        // Any column but the last must also leave room for the right marker, since stopping there
        // means more columns are hidden. With steps of 40, a marker of 8 and room for 85, the
        // second column ends at 80 but needs 88, so only one is shown; with room for 88 both are.
        int need = next + (c == columnCount - 1 ? 0 : markerSize);
        if (need > room && shown > 0) break;
        sum = next;
    }
    if (used) *used = sum;
    return c;
}

// Sets the widths and column range that the painting methods below and cellRect read, so it has to
// run before any of them in a paint. It depends on firstScrolledColumn, the column widths and w.
void FixTableItem::layoutColumns(int w) {
    lockedWidth = lockedPartWidth(firstScrolledColumn);
    scrollAreaWidth = w - lockedWidth;
    int used = 0, first = std::max(firstScrolledColumn, lockedColumns);
    nextHiddenColumn = shownColumnsEnd(firstScrolledColumn, w, &used);
    int shown = nextHiddenColumn - first;
    int left = scrollAreaWidth - used - (nextHiddenColumn < columnCount ? markerSize : 0);
    int k = uiMetrics().pixelScale;
    // Spare width is shared evenly in whole pixels of the 240-pixel screen, then scaled back. With
    // 50 left, a scale of 2 and 3 columns, each gets 50 / 2 / 3 = 8, which is 16 screen pixels,
    // and 2 stay unused at the right. No shown column means no division, and a negative remainder
    // counts as 0.
    extraColumnWidth = shown > 0 ? px(std::max(0, left / k / shown)) : 0;
    allColumnsFit = w >= contentWidth;
    availableWidth = w;
}

// Backgrounds go first, then cells, then grid lines, so each layer lies over the one before. The
// caption and head follow once the row clip has ended, because a locked head lies outside it. The
// caller holds the model's read lock throughout.
void FixTableItem::paintGrid(int x, int y, int w, Graphics* g) {
    plat::Dc* dc = g->getDC();
    plat::FontPtr oldFont = dc->selectFont(font ? font : getDefaultFont());
    int oldMode = dc->setBkMode(plat::TRANSPARENT);
    plat::COLORREF oldColour = dc->textColor();
    layoutColumns(w);
    int bottom = y + contentHeight;
    int headY = y + captionLine();
    Screen* s = getScreen();
    // A locked head sticks to the top of the screen's content area but never leaves the grid. With
    // its natural place at 20, the area starting at 50, the grid ending at 200 and a head line of
    // 19, it is drawn at 50; were the area to start at 190, it would stop at 181.
    if (headLocked && hasHead && s)
        headY = std::max(headY, std::min(s->contentY, bottom - headLine()));
    headTop = headY;
    // Rows are clipped below a locked head, otherwise they would show through it. They are still
    // positioned from y, so only the clip changes and not their place.
    int top = headLocked && hasHead ? headY + headLine() : y;
    {
        GraphicsClip clip(g, x, top, w, bottom - top);
        if (columnCount > 0) paintBackgrounds(x, w, dc, y, bottom);
        paintCells(0, std::min(lockedColumns, columnCount), x + px(1), 0, dc, y, x + w);
        {
            // The second clip keeps scrolled cells from running over the locked columns when
            // scrollOffset shifts them left.
            GraphicsClip scrolling(g, x + lockedWidth, top, std::max(0, w - lockedWidth),
                                   bottom - top);
            // A sideways shift can bring columns past nextHiddenColumn into view, so all remaining
            // ones are offered and paintCells stops at the clip's right edge.
            int end = scrollOffset > 0 ? columnCount : nextHiddenColumn;
            paintCells(std::max(firstScrolledColumn, lockedColumns), end,
                       x + lockedWidth - scrollOffset, extraColumnWidth, dc, y, x + w);
        }
        if (gridLines && rowCount > 0) paintGridLines(x, w, dc, y);
    }
    if (!caption.empty()) paintCaption(x, y, w, dc);
    if (hasHead) paintHead(x, headY, w, g);
    dc->setTextColor(oldColour);
    dc->setBkMode(oldMode);
    dc->selectFont(oldFont);
}

void FixTableItem::paintBackgrounds(int x, int w, plat::Dc* dc, int y, int bottom) {
    (void)bottom;
    bool markFocus = focused && appearanceMode != PLAIN;
    for (int r = 0; r < rowCount; ++r) {
        int top = y + rowTop(r);
        plat::Rect row{x, top, x + w, top + rowHeight};
        if (row.intersect(dc->clipBox()).isEmpty()) continue;
        // With row colours set, each visible row is filled and the focus colour replaces the
        // stripe; row 0 counts as even. Without them only the focus row is marked, and the others
        // keep whatever lies behind the grid.
        if (rowColoursSet) {
            plat::COLORREF c = r % 2 ? oddRowColour : evenRowColour;
            if (r == focusRow && focused && (appearanceMode != PLAIN || rowChoice))
                c = rowBackground;
            dc->fillRect(row, c);
        } else if (rowChoice && markFocus && r == focusRow) {
            if (rowType == 1) {
                // An underline as thick as the row or thicker is not drawn at all, as it would
                // cover the whole row.
                if (rowLineWidth < rowHeight)
                    dc->fillRect(plat::Rect{x, row.bottom - rowLineWidth, x + w, row.bottom},
                                 rowLineColour);
            } else {
                dc->fillRect(row, rowBackground);
            }
        }
    }
}

void FixTableItem::drawCell(plat::Dc* dc, const plat::Rect& cell, const plat::WString& text,
                            int column, plat::COLORREF colour) {
    if (text.empty()) return;
    // The cell includes the pixel of its vertical grid line, so taking px(2) off the right leaves
    // one pixel of air before that line. Font and background mode are those paintGrid selected.
    plat::Rect r{cell.left + px(1), cell.top, cell.right - px(2), cell.bottom};
    dc->setTextColor(colour);
    dc->drawText(
        text, r,
        alignmentFormat(model->getColumnFlag(column)) | plat::DT_VCENTER | plat::DT_SINGLELINE);
}

// The first column shown is shown even where it is wider than the room left at the table's
// right edge; cut there, "12000" would read as "1200". A figure ends inside the edge, in a
// smaller step of the font where the room needs it (the chart labels' rule); one that fits
// in no step is cut as before.
void FixTableItem::drawCellAtEdge(plat::Dc* dc, const plat::Rect& cell, int right,
                                  const plat::WString& text, int column, plat::COLORREF colour) {
    if (text.empty() || cell.left >= right) return;
    const plat::Rect shown{cell.left, cell.top, right, cell.bottom};
    const plat::FontPtr font = dc->font();
    // px(3) is the sum of the insets drawCell takes, px(1) left and px(2) right. With px(1) = 1, a
    // cell starting at 200 and an edge at 240, the text has 37 pixels. The text is then drawn into
    // the shortened cell, so a right-aligned figure ends at the edge and not beyond it.
    const plat::FontPtr fitting = fittingFont(font, text, shown.width() - px(3));
    if (!fitting) return drawCell(dc, cell, text, column, colour);
    dc->selectFont(fitting);
    drawCell(dc, shown, text, column, colour);
    dc->selectFont(font);
}

void FixTableItem::paintCells(int firstColumn, int endColumn, int left, int extra, plat::Dc* dc,
                              int y, int right) {
    plat::Rect clip = dc->clipBox();
    int step = rowHeight + px(1);
    // Jumps straight to the first row that reaches into the clip. With row 0 at 40, a step of 20
    // and the clip starting at 95, 55 / 20 gives row 2, which spans 80 to 99. A clip starting
    // above row 0 gives 0.
    int first = std::max(0, (clip.top - (y + rowTop(0))) / step);
    for (int r = first; r < rowCount; ++r) {
        int top = y + rowTop(r);
        if (top >= clip.bottom) break;
        int cx = left;
        for (int c = firstColumn; c < endColumn && cx < clip.right; ++c) {
            int advance = columnPadding + columnWidths[std::size_t(c)] + px(1) + extra;
            plat::Rect cell{cx, top, cx + advance, top + rowHeight};
            // A column left of the clip is not drawn, but its advance still counts, or the columns
            // after it would shift left.
            if (cell.right > clip.left) {
                // The highlight is filled after the row background, so it also shows on the focus
                // row. It stops short of the cell's last pixel, which belongs to the grid line.
                if (model->getCellFlag(c, r) == 1)
                    dc->fillRect(plat::Rect{cell.left, cell.top, cell.right - px(1), cell.bottom},
                                 kUpdateHighlight);
                const plat::WString& text = model->getValueAt(c, r);
                const plat::COLORREF colour = cellColour(model->getCellColor(c, r));
                if (cell.right > right)
                    drawCellAtEdge(dc, cell, right, text, c, colour);
                else
                    drawCell(dc, cell, text, c, colour);
            }
            cx += advance;
        }
    }
}

void FixTableItem::paintGridLines(int x, int w, plat::Dc* dc, int y) {
    // rowsTop is the line just above row 0, and rowsBottom is where a row after the last would
    // begin, so the vertical lines reach through the bottom line. With a caption they start at the
    // top of the box instead.
    int rowsTop = y + rowTop(0) - px(1);
    int rowsBottom = y + rowTop(rowCount);
    if (verticalLines) {
        int from = caption.empty() ? rowsTop : y;
        int cx = x + px(1);
        for (int c = 0; c < std::min(lockedColumns, columnCount); ++c) {
            cx += columnPadding + columnWidths[std::size_t(c)] + px(1);
            vline(dc, cx - px(1), from, rowsBottom, lineColour);
        }
        cx = x + lockedWidth - scrollOffset;
        for (int c = std::max(firstScrolledColumn, lockedColumns); c < nextHiddenColumn; ++c) {
            cx += columnPadding + columnWidths[std::size_t(c)] + px(1) + extraColumnWidth;
            // These lines are drawn outside the scrolling clip, so one that scrollOffset has moved
            // onto or left of the locked part's edge must be skipped here, or it would cross the
            // locked columns.
            if (cx - px(1) > x + lockedWidth) vline(dc, cx - px(1), from, rowsBottom, lineColour);
        }
        vline(dc, x + w - px(1), from, rowsBottom, lineColour);
    }
    if (horizontalLines) {
        hline(dc, x, x + w, rowsTop, lineColour);
        // Each line fills the one-pixel gap that rowTop leaves after a row; with the line above
        // row 0 that makes rowCount + 1 lines.
        for (int r = 0; r < rowCount; ++r)
            hline(dc, x, x + w, y + rowTop(r) + rowHeight, lineColour);
    }
}

void FixTableItem::paintCaption(int x, int y, int w, plat::Dc* dc) {
    int h = px(baseFontHeight() + 2);
    dc->setTextColor(captionTextColour);
    // The caption starts at the middle of the table, which leaves the left half free for the
    // scroll arrow drawn below.
    plat::Rect r{x + w / 2, y, x + w, y + h};
    dc->drawText(caption, r, plat::DT_LEFT | plat::DT_VCENTER | plat::DT_SINGLELINE);
    if (firstScrolledColumn > 0) {
        int mid = y + h / 2;
        plat::Pen oldPen =
            dc->selectPen(plat::Pen{plat::PenStyle::Solid, px(1), captionTextColour});
        dc->moveTo(x + px(2), mid);
        dc->lineTo(x + px(6), mid - px(3));
        dc->moveTo(x + px(2), mid);
        dc->lineTo(x + px(6), mid + px(3));
        dc->selectPen(oldPen);
    }
}

void FixTableItem::paintHead(int x, int headY, int w, Graphics* g) {
    plat::Dc* dc = g->getDC();
    plat::Rect band{x, headY, x + w, headY + px(baseFontHeight() + 2)};
    if (headColourSet) dc->fillRect(band, headColour);
    // The left marker uses the markerSize + px(2) that lockedPartWidth reserves once the grid is
    // scrolled. Both marker positions are stored even when no triangle is drawn.
    leftMarkerX = x + lockedWidth - markerSize - px(2);
    rightMarkerX = x + w - markerSize - px(1);
    bool rightMarker = overflow && nextHiddenColumn < columnCount;
    // A title is kept off the right marker: the first scrolling column is shown even where
    // it leaves the marker no room, and its title would end under the triangle.
    int titlesEnd = rightMarker ? rightMarkerX : x + w;
    // Uses the same advance as paintCells, with the same start and extra, so titles stay above
    // their columns; a change to one has to be made in the other and in cellRect.
    auto titles = [&](int firstColumn, int endColumn, int left, int extra) {
        int cx = left;
        for (int c = firstColumn; c < endColumn; ++c) {
            int advance = columnPadding + columnWidths[std::size_t(c)] + px(1) + extra;
            drawCell(dc, plat::Rect{cx, band.top, std::min(cx + advance, titlesEnd), band.bottom},
                     model->getColumnName(c), c, headTextColour);
            cx += advance;
        }
    };
    titles(0, std::min(lockedColumns, columnCount), x + px(1), 0);
    {
        GraphicsClip scrolling(g, x + lockedWidth, band.top, std::max(0, w - lockedWidth),
                               band.height());
        titles(std::max(firstScrolledColumn, lockedColumns),
               scrollOffset > 0 ? columnCount : nextHiddenColumn, x + lockedWidth - scrollOffset,
               extraColumnWidth);
    }
    int mid = (band.top + band.bottom) / 2;
    int half = std::max(1, markerSize / 2);
    // Drawn after the scrolling clip has ended, because the left marker lies outside that area, at
    // the end of the locked part.
    if (overflow && firstScrolledColumn > lockedColumns)
        triangle(dc, leftMarkerX, mid, half, true, headTextColour);
    if (rightMarker) triangle(dc, rightMarkerX, mid, half, false, headTextColour);
    if (gridLines) {
        // For a head in its normal place this is the same line paintGridLines draws above row 0. A
        // locked head has moved away from that line and needs its own.
        if (horizontalLines) hline(dc, x, x + w, headY + headLine(), lineColour);
        if (verticalLines) vline(dc, x + w - px(1), band.top, band.bottom, lineColour);
    }
}

// Repeats the column walk of paintCells with the geometry stored by the last paint. A scrolling
// cell is cut at the locked part's edge and comes back empty when wholly hidden behind it, but it
// is not cut at the table's right edge, nor is the row checked against the visible area.
plat::Rect FixTableItem::cellRect(int column, int row) const {
    if (column < 0 || column >= columnCount || row < 0 || row >= rowCount) return {};
    int top = rowTopOnScreen(row), left = paintX + px(1);
    int c = 0;
    for (; c < std::min(lockedColumns, columnCount); ++c) {
        int advance = columnPadding + columnWidths[std::size_t(c)] + px(1);
        if (c == column) return plat::Rect{left, top, left + advance, top + rowHeight};
        left += advance;
    }
    int end = scrollOffset > 0 ? columnCount : nextHiddenColumn;
    left = paintX + lockedWidth - scrollOffset;
    for (c = std::max(firstScrolledColumn, lockedColumns); c < end; ++c) {
        int advance = columnPadding + columnWidths[std::size_t(c)] + px(1) + extraColumnWidth;
        if (c == column) {
            plat::Rect r{std::max(left, paintX + lockedWidth), top, left + advance,
                         top + rowHeight};
            return r.isEmpty() ? plat::Rect{} : r;
        }
        left += advance;
    }
    return {};
}

void FixTableItem::paintReservation(Graphics* g) {
    if (!stripShown || appearanceMode == PLAIN || stripRect.isEmpty()) return;
    GraphicsClip clip(g, stripRect.left, stripRect.top, stripRect.width(), stripRect.height());
    plat::Dc* dc = g->getDC();
    dc->fillRect(stripRect, kStripColour);
    // In button order: previous page, next page, scroll left, scroll right. The paging buttons
    // depend on a script being set, the scroll buttons on the columns hidden at the last layout.
    bool enabled[4] = {
        !upPageScript.empty(),
        !downPageScript.empty(),
        firstScrolledColumn > lockedColumns && overflow && rowCount > 0,
        nextHiddenColumn < columnCount && overflow && rowCount > 0,
    };
    int h = baseFontHeight();
    for (int i = 0; i < 4; ++i) {
        // Button 1 loads contrl1.png when enabled and contrl1_.png when not. A picture that cannot
        // be had leaves its place empty, and the others keep theirs.
        plat::WString name = u"images\\contrl" + plat::WString(1, char16_t(u'1' + i)) +
                             (enabled[i] ? u"" : u"_") + u".png";
        ImagePtr picture = getImage(hostResourceFolder() + name);
        if (!picture) continue;
        // Buttons are spaced by the font height plus one, not by picture width: with h = 12 they
        // start at 1, 14, 27 and 40 before scaling. h is already in pixels of the 240-pixel
        // screen, so px must be applied just once, here.
        int left = stripRect.left + px(1 + i * (h + 1));
        int top = stripRect.top + (stripRect.height() - picture->height()) / 2;
        dc->alphaBlend(left, top, picture->width(), picture->height(), *picture, 0, 0,
                       picture->width(), picture->height());
    }
}
