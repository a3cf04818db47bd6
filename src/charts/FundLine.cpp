/*
 * Carries the chart between its data, its input and the next painting. The model parses the bytes
 * passed to takeFundData, and dataChanged, as its listener, marks the cached picture stale and
 * fits the record count and cursor to the new data. Keys and pointer change only fundMode, cursor
 * and cursorShown, which the painting code then reads.
 */
#include "charts/FundLine.h"

#include <algorithm>

#include "ui/Event.h"
#include "ui/Screen.h"

namespace {

constexpr int VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40;

}  // namespace

FundLine::FundLine() : model(std::make_unique<FundDataModel>()) {
    mode = 0;
    model->addListener(this);
}

FundLine::~FundLine() {
    model->removeListener(this);
}

// modeChanged makes paintContent redraw the cached picture, since each mode has its own layout and
// static labels. Setting the current mode again costs no redraw.
void FundLine::setFundMode(int newMode, bool repaint) {
    if (newMode == fundMode) return;
    modeChanged = true;
    fundMode = newMode;
    if (repaint) repaintScreen();
}

bool FundLine::takeFundData(const uint8_t* body, std::size_t length) {
    return model && model->parse(body, length);
}

void FundLine::dataChanged(DataModel* changed, int kind) {
    if (changed != model.get()) return;
    if (kind == 0) {
        pictureValid = false;
        shownCount = model->getRecordCount();
        // Every packet sets the x axis, so the curves of a longer one stay in the plot.
        xSlots = std::max(1, shownCount);
        if (firstData) {
            cursor = shownCount - 1;
            firstData = false;
        }
        if (cursor >= shownCount) cursor = shownCount - 1;
    }
    repaintChart();
}

void FundLine::showNotify() {
    registerHandlers(kDataChannel);
    if (!dataUrl.empty() && requestOnShow && sendRequest) {
        if (firstShow)
            forward(dataUrl);
        else if (navigator)
            navigator->openUrl(dataUrl, 1, 0);
        firstShow = false;
    }
    sendRequest = true;
    // The request is used up here, so showing the chart again does not repeat it unless
    // requestOnShow is set anew.
    requestOnShow = false;
    Chart::showNotify();
}

void FundLine::hideNotify() {
    Chart::hideNotify();
    unregisterHandlers();
}

// A hidden cursor first appears on the newest record: with 100 records, left gives 100 - 1 = 99
// and right 98 + 1 = 99. Moves past an end wrap to the other end and drop the rest of the step, so
// 10 - 32 gives 99 and 90 + 32 gives 0.
void FundLine::moveCursor(int keyCode, int step) {
    if (keyCode == VK_LEFT) {
        int start = cursorShown ? cursor : shownCount;
        cursor = start - step;
        if (cursor < 0) cursor = shownCount - 1;
    } else {
        int start = cursorShown ? cursor : shownCount - 2;
        cursor = start + step;
        if (cursor >= shownCount) cursor = 0;
    }
    cursorShown = true;
    if (cursor < 0 || cursor >= shownCount) cursor = shownCount - 1;
}

// Up and down step through the modes 0, 1, 2 and round again.
void FundLine::changeMode(int keyCode) {
    setFundMode(keyCode == VK_UP ? (fundMode + 1) % 3 : (fundMode + 2) % 3, false);
}

int FundLine::keyPressed(int keyCode, int gameAction) {
    if (keyCode == VK_UP || keyCode == VK_DOWN) {
        changeMode(keyCode);
    } else if (keyCode == VK_LEFT || keyCode == VK_RIGHT) {
        if (fundMode == 2) return 0;
        moveCursor(keyCode, 1);
    } else {
        return Item::keyPressed(keyCode, gameAction);
    }
    repaintChart();
    return 0;
}

int FundLine::keyRepeated(int keyCode, int gameAction) {
    if (keyCode == VK_UP || keyCode == VK_DOWN) {
        changeMode(keyCode);
        return 1;
    }
    if (keyCode != VK_LEFT && keyCode != VK_RIGHT) return Item::keyRepeated(keyCode, gameAction);
    if (fundMode == 2) return 0;
    moveCursor(keyCode, 32);
    return 1;
}

int FundLine::recordX(int record) const {
    // Computed in unscaled units and scaled last; the product is 64-bit so that it cannot
    // overflow. With w = 200 and 100 slots, record 25 lies 50 units from the left.
    const int64_t w = plotRect.width() / px(1) - 2;
    return plotRect.left + px(int(w * record / std::max(1, xSlots)));
}

int FundLine::pointerPressed(int x, int y) {
    plat::Point p = screenPoint(x, y);
    const int w = plotRect.width() - px(2);
    if (fundMode != 2 && w > 0 && p.y > plotRect.top && p.y < plotRect.bottom &&
        p.x + px(2) >= plotRect.left && p.x <= plotRect.right) {
        cursorShown = true;
        // The inverse of recordX: 50 pixels into a width of 200 with 100 slots gives record 25. A
        // press at the right edge computes an index past the end and takes the last record.
        cursor = int(int64_t(p.x - plotRect.left) * xSlots / w);
        if (cursor < 0 || cursor >= shownCount) cursor = shownCount - 1;
    }
    repaintChart();
    return 0;
}

plat::WString FundLine::dumpText() const {
    return plat::format(u"mode=%d records=%d slots=%d cursor=%d%s drawn=%d clashes=%d", fundMode,
                        shownCount, xSlots, cursor, cursorShown ? u" shown" : u"", fullDrawings,
                        textClashes());
}
