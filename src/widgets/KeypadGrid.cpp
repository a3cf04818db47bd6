/*
 * Draws a keypad from the rows its subclass supplies and turns taps back into keys. paint()
 * records the right and bottom edges that bounds(), hit tests and repainting rely on, so none of
 * them has a place to work with before the first paint. Painting and cellAt() divide a row by the
 * same integer arithmetic and must be changed together. A tap turns the page here or goes to the
 * subclass through onKey(), and setPressedKey() redraws the keypad with that key highlighted.
 */
#include "widgets/KeypadGrid.h"

#include "ui/Fonts.h"
#include "ui/Graphics.h"
#include "ui/ScreenHost.h"
#include "ui/UiMetrics.h"

namespace {

struct KeyColours {
    const char16_t* fill;
    plat::COLORREF fillDefault;
    const char16_t* text;
    plat::COLORREF textDefault;
};

// The theme keys of each kind of cell, with the shipped colours.
KeyColours coloursOf(KeyKind kind, bool hint) {
    switch (kind) {
        case KeyKind::Label:
            return {u"sys-sh-static-bc", 0x5E3809, u"sys-sh-static-fc", 0x00F8F8};
        case KeyKind::Input:
            // A placeholder differs from typed input in its text colour alone.
            return hint ? KeyColours{u"sys-sh-input-bc", 0xEAEAEA, u"sys-sh-input-first-fc",
                                     0xAFAFAF}
                        : KeyColours{u"sys-sh-input-bc", 0xEAEAEA, u"sys-sh-input-fc", 0x000000};
        case KeyKind::Switch:
            return {u"sys-sh-ch-bc", 0x986010, u"sys-sh-ch-fc", 0x00F8F8};
        case KeyKind::Action:
            return {u"sys-sh-action-bc", 0x986010, u"sys-sh-action-fc", 0x00F8F8};
        case KeyKind::Char:
        default:
            return {u"sys-sh-active-bc", 0x986010, u"sys-sh-actve-fc", 0x00F8F8};
    }
}

bool samePressed(const plat::WString& caption, const plat::WString& pressed) {
    // Without this test, cells with an empty caption would count as pressed while no key is.
    if (pressed.empty()) return false;
    if (caption == pressed) return true;
    // The ASCII hyphen and the full-width U+FF0D count as one key, whichever of them the caption
    // uses.
    return (caption == u"-" && pressed == u"\uFF0D") || (caption == u"\uFF0D" && pressed == u"-");
}

// The cell (left + 1, top + 1, right - 1, bottom - 1) in its fill, or pressed; the caption
// centred inside (left + 2, ...) unless the key is disabled.
void paintKey(plat::Dc* dc, const KeypadCell& cell, const plat::Rect& r, bool pressed) {
    const KeyColours c = coloursOf(cell.kind, cell.hint);
    // An input line may show the same text as the pressed key, say "1", and must not light up with
    // it.
    const bool interactive = cell.kind != KeyKind::Label && cell.kind != KeyKind::Input;
    const bool shownPressed = pressed && interactive;
    const plat::COLORREF fill = shownPressed ? hostThemeColour(u"sys-sh-p-bc", 0xF6BB00)
                                             : hostThemeColour(c.fill, c.fillDefault);
    const int s = uiScaled(1);
    // The margin lets the keypad's background show through as lines between the cells.
    dc->fillRect(plat::Rect{r.left + s, r.top + s, r.right - s, r.bottom - s}, fill);
    if (cell.disabled || cell.caption.empty()) return;
    dc->setTextColor(shownPressed ? hostThemeColour(u"sys-sh-p-fc", 0x00F8F8)
                                  : hostThemeColour(c.text, c.textDefault));
    plat::Rect text{r.left + 2 * s, r.top + 2 * s, r.right - 2 * s, r.bottom - 2 * s};
    dc->drawText(cell.caption, text,
                 plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE | plat::DT_NOPREFIX);
}

// The total is the divisor that shares out the row's width: spans 1, 1 and 2 give 4 units, so the
// last cell gets half. Spans in a row must not add up to zero.
int spanOf(const std::vector<KeypadCell>& row) {
    int units = 0;
    for (const KeypadCell& c : row) units += c.span;
    return units;
}

}  // namespace

template <class I>
void KeypadBase<I>::paint(int y, int rightEdge, Graphics* g, bool above) {
    if (!visible || !g) return;
    right = rightEdge;
    // With y 100 and height 60 the keypad covers 40 to 100 when above, else 100 to 160. Both edges
    // must be stored before bounds() is called, which computes from them.
    bottom = above ? y : y + height;
    const plat::Rect box = bounds();
    plat::Dc* dc = g->getDC();
    dc->fillRect(box, hostThemeColour(u"sys-sh-bc", 0xF6BB00));
    plat::FontPtr oldFont = dc->selectFont(getDefaultFont());
    const int oldMode = dc->setBkMode(plat::TRANSPARENT);
    const plat::COLORREF oldColour = dc->textColor();
    // Fetched anew for each paint, so a page or case change shows without further bookkeeping.
    const KeypadRows grid = rows();
    int top = box.top;
    for (const auto& row : grid) {
        const int units = spanOf(row);
        int unit = 0;
        for (const KeypadCell& cell : row) {
            // Edges come from the running unit count, not from a rounded cell width, so rounding
            // leaves no gap: width 100 with three equal cells gives edges 0, 33, 66 and 100.
            const int l = box.left + width * unit / units;
            unit += cell.span;
            const int r = box.left + width * unit / units;
            paintKey(dc, cell, plat::Rect{l, top, r, top + rowHeight()},
                     samePressed(cell.caption, pressedKey));
        }
        top += rowHeight();
    }
    dc->setTextColor(oldColour);
    dc->setBkMode(oldMode);
    dc->selectFont(oldFont);
}

// The result points into the grid passed in, so the caller must keep that grid while it uses the
// cell.
template <class I>
const KeypadCell* KeypadBase<I>::cellAt(int x, int y, const KeypadRows& grid) const {
    const plat::Rect box = bounds();
    const int px = x - box.left, py = y - box.top;
    if (px < 0 || py < 0 || px >= width || py >= height) return nullptr;
    const int s = uiScaled(1);
    const int rowIndex = py / rowHeight();
    // The keypad may be taller than its rows; below the last row there is no cell. The first
    // scaled pixel of a row counts as border.
    if (rowIndex >= int(grid.size()) || py % rowHeight() < s) return nullptr;
    const auto& row = grid[size_t(rowIndex)];
    const int units = spanOf(row);
    int unit = 0;
    for (const KeypadCell& cell : row) {
        const int l = width * unit / units;
        unit += cell.span;
        const int r = width * unit / units;
        // For a cell from 0 to 33 at scale 1, taps at 2 to 31 hit; the rest is border and ends the
        // search on the next line.
        if (px > l + s && px < r - s) return &cell;
        if (px < r) return nullptr;
    }
    return nullptr;
}

template <class I>
int KeypadBase<I>::pointerPressed(int x, int y) {
    // This local copy keeps the cell valid even though the calls below may repaint and build new
    // rows.
    const KeypadRows grid = rows();
    const KeypadCell* cell = cellAt(x, y, grid);
    if (!cell || cell->kind == KeyKind::Label || cell->kind == KeyKind::Input) return 0;
    if (cell->kind == KeyKind::Switch) {
        if (pageLocked) return 0;
        // The page turns before setPressedKey(), whose repaint then already shows the new page.
        page = page == kDigitsPage ? kLettersPage : kDigitsPage;
        setPressedKey(cell->caption);
        return 1;
    }
    return onKey(*cell) ? 1 : 0;
}

template <class I>
bool KeypadBase<I>::hitTest(int x, int y) const {
    if (!visible || right < 0) return false;
    const plat::Rect box = bounds();
    // The slack widens the popup's claim on taps, but cellAt() finds no key there.
    const int slack = uiScaled(2);
    return x >= box.left - slack && x <= box.right + slack && y >= box.top - slack &&
           y <= box.bottom + slack;
}

template <class I>
void KeypadBase<I>::setPressedKey(const plat::WString& caption) {
    pressedKey = caption;
    repaint();
}

template <class I>
int KeypadBase<I>::clearPressed() {
    // Nothing to clear means no repaint, so a release without a pressed key costs nothing.
    if (pressedKey.empty()) return 0;
    pressedKey.clear();
    repaint();
    return 1;
}

template <class I>
void KeypadBase<I>::repaint() {
    if (!visible || right < 0) return;
    if (Display* d = theDisplay()) d->paintOverlay(0, 0, bottom, right, this);
}

// The member templates are defined in this source, so each interface used with KeypadBase needs an
// instantiation here to match the extern declaration in the header.
template class KeypadBase<KeypadPopup>;
template class KeypadBase<StockCodeKeypadPopup>;
