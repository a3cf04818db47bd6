/*
 * Shows one Displayable at a time by painting it into a back buffer and copying the result to the
 * window. A repaint covers the whole screen, a rectangle or a single item, and goes through
 * plat::call to the user-interface thread. The painting flag turns whole and rectangle requests
 * made during such a paint into one pending whole paint, and an open batch holds them back until
 * its outermost end. The text measures at the end borrow the back buffer's Dc, so they give 0
 * until a display exists.
 */
#include "ui/Display.h"

#include "platform/Messages.h"
#include "platform/ScreenSurface.h"
#include "platform/UiThread.h"
#include "platform/WindowDc.h"
#include "ui/Displayable.h"
#include "ui/Graphics.h"
#include "ui/Item.h"
#include "ui/Screen.h"
#include "ui/ScreenDump.h"
#include "ui/UiMetrics.h"
#include "ui/WidgetInterfaces.h"

namespace {

Display* gDisplay = nullptr;

}  // namespace

Display* theDisplay() {
    return gDisplay;
}
void setTheDisplay(Display* d) {
    gDisplay = d;
}

Display::Display() = default;

Display::~Display() {
    // Only if still registered, so that the end of an old display does not remove a newer one.
    if (gDisplay == this) gDisplay = nullptr;
}

bool Display::createIn(plat::Window* parent, const plat::Rect& rect) {
    if (!create(u"STATIC", u"", rect, parent, kControlId, true)) return false;
    // The buffer comes before the registration, so that whoever finds the display through
    // theDisplay can measure text.
    createBackBuffer(rect.width(), rect.height());
    setTheDisplay(this);
    installScreenDumpHook();
    return true;
}

void Display::createBackBuffer(int width, int height) {
    ensureBackBuffer(plat::Rect{0, 0, width, height});
}

plat::Rect Display::getClientRect() const {
    if (isCreated()) return clientRect();
    return backRect;
}

void Display::ensureBackBuffer(const plat::Rect& client) {
    if (backDc && backGraphics && backValid && backRect.width() == client.width() &&
        backRect.height() == client.height())
        return;
    // Taken down in reverse order of dependence: the Graphics draws through the Dc, and the Dc
    // into the bitmap. Pointers handed out earlier by getBackBufferDC end here.
    backGraphics.reset();
    backDc.reset();
    backBitmap = std::make_unique<plat::Bitmap>(client.width(), client.height());
    backDc = std::make_unique<plat::Dc>(backBitmap.get());
    backGraphics = std::make_unique<Graphics>(client.width(), client.height(), backDc.get());
    backRect = plat::Rect{0, 0, client.width(), client.height()};
    backValid = true;
}

void Display::setCurrent(Displayable* d, bool notify) {
    if (!d) return;
    // Setting the current one again skips this block; otherwise previous would point to the object
    // itself.
    if (d != current) {
        if (current && notify) current->hideNotify(d, notify);
        d->previous = current;
        current = d;
        if (notify) d->showNotify();
    }
    d->setDisplay(this);
}

void Display::paintIntoBackBuffer(const plat::Rect& client) {
    ++screenPaints;
    ensureBackBuffer(client);
    backDc->setClipRect(client);
    backGraphics->reset();
    current->paint(backGraphics.get());
}

void Display::repaintRect(const plat::Rect& r) {
    plat::call([&] {
        if (batchDepth > 0) {
            gatherPart(r);
            return;
        }
        paintPart(r);
    });
}

void Display::paintPart(const plat::Rect& r) {
    if (!current || !backGraphics || !backDc || !backValid) return;
    if (painting) {
        // A nested paint would disturb the clip of the running one, so the request waits and
        // becomes a whole paint.
        repaintPending = true;
        return;
    }
    plat::Rect client = getClientRect();
    if (client.width() != backRect.width() || client.height() != backRect.height()) {
        repaintNow();  // the buffer is rebuilt at the new size by a whole paint
        return;
    }
    plat::Rect band = r.intersect(client);
    if (band.isEmpty()) return;
    painting = true;
    ++itemPaints;  // a part of the screen, as an item's paint is
    backDc->setClipRect(band);
    backGraphics->reset();
    backGraphics->setClip(band.left, band.top, band.width(), band.height());
    backGraphics->setPartial(true);
    current->paint(backGraphics.get());
    backGraphics->setPartial(false);
    // repaintItem sets no clip of its own, so the full area has to be open again.
    backDc->setClipRect(client);
    backGraphics->reset();
    // Lowered before repaintNow, which would otherwise just note another pending request.
    painting = false;
    if (repaintPending) {
        repaintPending = false;
        repaintNow();
    } else {
        copyToWindow(band);
    }
}

void Display::gatherPart(const plat::Rect& r) {
    if (r.isEmpty() || batchWhole) return;
    plat::Rect part = r;
    // Overlapping parts become one, so that no pixel is painted twice.
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = batchParts.begin(); it != batchParts.end(); ++it) {
            if (it->intersect(part).isEmpty()) continue;
            part = part.united(*it);
            // The erase ends the iterator, and the grown box may now cover a part already passed
            // over, so the search starts again. For example, a tall part 10 by 100 and a wide one
            // 100 by 10 at the same corner unite to 100 by 100, which takes in a small part at
            // 50,50 that met neither.
            batchParts.erase(it);
            merged = true;
            break;
        }
    }
    batchParts.push_back(part);
    constexpr size_t kMaxParts = 4;
    // A fifth separate part makes one box around them all, trading extra pixels for fewer paints.
    if (batchParts.size() > kMaxParts) {
        plat::Rect all;
        for (const plat::Rect& p : batchParts) all = all.united(p);
        batchParts = {all};
    }
}

void Display::beginBatch() {
    plat::call([this] { ++batchDepth; });
}

void Display::endBatch() {
    plat::call([this] {
        // Batches nest: the end that brings the depth to 0 paints, and an end without a begin does
        // nothing.
        if (batchDepth == 0 || --batchDepth > 0) return;
        std::vector<plat::Rect> parts;
        // Taken out first, so the loop below walks a list that requests raised while painting
        // cannot alter.
        parts.swap(batchParts);
        if (batchWhole) {
            batchWhole = false;
            repaintNow();
            return;
        }
        for (const plat::Rect& r : parts) paintPart(r);
    });
}

void Display::copyToWindow(const plat::Rect& band) {
    if (!isCreated() || !backBitmap || band.isEmpty()) return;
    plat::WindowDc dc(*this);
    dc.bitBlt(band.left, band.top, band.width(), band.height(), *backBitmap, band.left, band.top);
}

void Display::paintCurrent(const plat::Rect& client) {
    painting = true;
    // The second pass serves a request raised during the first. One raised during the second is
    // dropped, so an item that asks for a repaint whenever it is painted cannot loop forever.
    for (int pass = 0; pass < 2; ++pass) {
        repaintPending = false;
        paintIntoBackBuffer(client);
        if (!repaintPending) break;
    }
    repaintPending = false;
    painting = false;
}

void Display::onPaint(plat::WindowDc& dc) {
    // The whole screen is repainted every time; the invalid region is ignored.
    if (!current) return;
    if (painting) {
        repaintPending = true;
        return;
    }
    plat::Rect client = dc.clientRect();
    paintCurrent(client);
    dc.bitBlt(0, 0, client.width(), client.height(), *backBitmap, 0, 0);
    current->startAnimation();
}

// Inside a batch the request is noted and replaces the gathered parts, which the whole paint
// covers. During a paint it is left pending. Otherwise the window is sent a paint message, or,
// with no window yet, the back buffer alone is painted at its present size.
void Display::repaintNow() {
    plat::call([this] {
        if (batchDepth > 0) {
            batchWhole = true;
            batchParts.clear();
        } else if (painting) {
            repaintPending = true;
        } else if (isCreated()) {
            sendMessage(plat::WM_PAINT);
        } else if (current && backDc) {
            paintCurrent(backRect);
            current->startAnimation();
        }
    });
}

void Display::onKeyDown(unsigned vk, unsigned repeatCount, unsigned flags) {
    if (!current) return;
    // A count of 1 is a fresh press; from 2 on the key is being held.
    if (repeatCount < 2)
        current->keyPressed(int(vk), int(repeatCount), flags);
    else
        current->keyRepeated(int(vk), int(repeatCount), flags);
}

void Display::onKeyUp(unsigned vk, unsigned repeatCount, unsigned flags) {
    if (current) current->keyReleased(int(vk), int(repeatCount), flags);
}

// The partial repaints below run on the UI thread too: a caller on another thread waits.
// The window receives what the item drew, wherever that lies (a chart draws its whole
// area, not only its own box), and nothing more.
void Display::repaintItem(int x, int y, int leftBorder, int rightBorder, Item* item) {
    plat::call([&] {
        if (!item || !backGraphics || !backDc) return;
        ++itemPaints;
        // Taking the touched area empties it, so that the next take returns just what this item
        // drew. The earlier area is joined back in at the end, or an enclosing repaint that is
        // also measuring would lose its share.
        plat::Rect outer = backDc->takeTouched();
        item->paint(x, y, leftBorder, rightBorder, backGraphics.get(), false);
        plat::Rect drawn = backDc->takeTouched();
        copyToWindow(drawn.intersect(getClientRect()));
        backDc->addTouched(outer.united(drawn));
    });
}

void Display::repaintItemWithin(int x, int y, int leftBorder, int rightBorder, Item* item,
                                const plat::Rect& area) {
    plat::call([&] {
        if (!item || !backGraphics || !backDc) return;
        ++itemPaints;
        plat::Rect client = getClientRect();
        backDc->setClipRect(client);
        backGraphics->reset();
        plat::Rect outer = backDc->takeTouched();
        {
            GraphicsClip clip(backGraphics.get(), area.left, area.top, area.width(), area.height());
            item->paint(x, y, leftBorder, rightBorder, backGraphics.get(), false);
        }
        plat::Rect drawn = backDc->takeTouched();
        // Copies no more than the item drew, the caller's area and the window have in common.
        copyToWindow(drawn.intersect(area).intersect(client));
        backDc->addTouched(outer.united(drawn));
    });
}

void Display::flushProgress(Screen* s) {
    plat::call([&] {
        if (!backGraphics || !s) return;
        s->progressStrip.paintProgress(backGraphics.get());
        copyToWindow(getClientRect());
    });
}

void Display::paintOverlay(int, int, int top, int width, KeypadPopup* popup) {
    plat::call([&] {
        if (!popup || !backGraphics || !backDc) return;
        popup->paint(top, width, backGraphics.get(), true);
        copyToWindow(getClientRect());
    });
}

// Lends out one buffer that callers share, with the generation number as proof of whose picture is
// in it. Returns -1 when there is no area to draw on, 1 when the buffer was just filled and must
// be drawn anew, 0 when the caller's picture still stands. If one caller holds 5 and another's
// request moves the number to 6, the first comes back with 5, gets 1 and now holds 7.
int Display::getChartBuffer(int* generation, plat::Dc** dc, Graphics** graphics,
                            plat::COLORREF fill) {
    plat::Rect client = getClientRect();
    if (client.isEmpty()) {
        if (generation) *generation = -1;
        return -1;
    }
    bool sizeMatches = chartBitmap && chartBitmap->width() == client.width() &&
                       chartBitmap->height() == client.height();
    if (!(chartDc && chartGraphics && chartValid && sizeMatches)) {
        chartGraphics.reset();
        chartDc.reset();
        chartBitmap = std::make_unique<plat::Bitmap>(client.width(), client.height());
        chartDc = std::make_unique<plat::Dc>(chartBitmap.get());
        chartGraphics = std::make_unique<Graphics>(client.width(), client.height(), chartDc.get());
        ++chartGeneration;
        chartValid = true;
    }
    int result = 0;
    if (!generation || *generation != chartGeneration || *generation == -1) {
        ++chartGeneration;
        chartDc->resetClip();
        chartDc->fillRect(plat::Rect{0, 0, client.width(), client.height()}, fill);
        result = 1;
    }
    if (dc) *dc = chartDc.get();
    if (graphics) *graphics = chartGraphics.get();
    if (generation) *generation = chartGeneration;
    return result;
}

// --- text measures ---

namespace {

plat::Dc* measuringDc() {
    Display* d = theDisplay();
    return d ? d->getBackBufferDC() : nullptr;
}

}  // namespace

plat::Size stringSize(plat::WStringView text, const plat::FontPtr& font) {
    plat::Dc* dc = measuringDc();
    if (!dc) return {};
    if (!font) return dc->textExtent(text);
    // Painting uses the same Dc, so its font is put back after the measure.
    plat::FontPtr old = dc->selectFont(font);
    plat::Size s = dc->textExtent(text);
    dc->selectFont(old);
    return s;
}

int stringWidth(plat::WStringView text, const plat::FontPtr& font) {
    return stringSize(text, font).cx;
}

int stringHeight(plat::WStringView text, const plat::FontPtr& font) {
    return stringSize(text, font).cy;
}

int charWidth(char16_t ch) {
    plat::Dc* dc = measuringDc();
    if (!dc) return 0;
    return dc->textExtent(plat::WStringView(&ch, 1)).cx;
}

void fitCurrentScreen() {
    Display* d = theDisplay();
    if (!d || !d->getCurrent()) return;
    const plat::Rect& r = displayRect();
    Displayable* current = d->getCurrent();
    // Bounds go first, so that sizeChanged runs with the new ones already handed over.
    current->setBounds(plat::Rect{0, 0, r.right, r.bottom});
    current->sizeChanged(r.width(), r.height());
}
