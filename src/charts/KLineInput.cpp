// The candlestick chart's input: cursor and scrolling by the arrow keys (auto-repeat steps
// 8 periods), zoom by up and down, the next indicator by the action key; the stylus moves
// the cursor, cycles the indicator in its pane and opens the article of a time mark; the
// button bar zooms, steps and jumps to the first or last period. Every move keeps the
// window and the cursor inside the held records.
#include <algorithm>
#include <cmath>

#include "charts/KLine.h"
#include "ui/Screen.h"

namespace {

constexpr int VK_RETURN = 0x0D, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28;

// The part of the screen's scale that the pixel scale does not cover widens the candles.
int scaleExtra() {
    const UiMetrics& m = uiMetrics();
    return int(2.0f * (m.scale / float(m.pixelScale) - 1.0f));
}

}  // namespace

int KLine::capacity() const {
    return (pricePane.width() - px(2)) / pitch();
}

int KLine::baseWidth() const {
    return candleWidth / uiMetrics().pixelScale - scaleExtra();
}

void KLine::setBaseWidth(int base) {
    candleWidth = px(base + scaleExtra());
}

// lastVisible from firstVisible and the capacity; the cursor inside the records.
void KLine::clampWindow() {
    const int total = heldCount(), c = capacity();
    if (firstVisible < 0 || firstVisible >= total) firstVisible = 0;
    lastVisible = std::min(firstVisible + c - 1, total - 1);
    if (lastVisible < 0) lastVisible = total - 1;
    if (cursor >= total) cursor = total - 1;
    if (cursor < 0 && total > 0) cursor = lastVisible;
}

void KLine::zoom(int delta) {
    int base = baseWidth();
    if ((delta > 0 && base >= 7) || (delta < 0 && base <= 1)) return;
    const int old = candleWidth, k = px(1);
    setBaseWidth(base + delta);
    const int total = heldCount(), c = capacity();
    int u = (old / 2 + (cursor - firstVisible) * (old + k) - candleWidth / 2) / (candleWidth + k);
    firstVisible = cursor - u;
    if (firstVisible + c - 1 > total - 1) firstVisible = total - c;
    clampWindow();
}

void KLine::navigate(int keyCode, int step) {
    const int total = heldCount(), c = capacity();
    if (keyCode == VK_LEFT) {
        int f = cursorShown ? cursor - step : lastVisible;
        cursorShown = true;
        if (f < 0 && cursor > 0) f = 0;  // a long step stops at the oldest period
        if (f > firstVisible) {
            cursor = std::max(std::min(f, total - 1), 0);
        } else if (f >= 0) {
            firstVisible = f;
            cursor = f;
        } else {
            requestPage();  // at the oldest period held: the page before it
        }
        clampWindow();
    } else if (keyCode == VK_RIGHT) {
        int a = cursorShown ? cursor + step : lastVisible;
        cursorShown = true;
        a = std::min(a, total - 1);  // a long step stops at the newest period
        cursor = a;
        if (a >= lastVisible) lastVisible = a;
        firstVisible = lastVisible - c + 1;
        clampWindow();
    } else if (keyCode == VK_UP) {
        zoom(2);
    } else if (keyCode == VK_DOWN) {
        zoom(-2);
    }
}

int KLine::keyPressed(int keyCode, int gameAction) {
    if (keyCode == VK_RETURN) {
        nextIndicator();
        repaintScreen();
        return 0;
    }
    if (keyCode < VK_LEFT || keyCode > VK_DOWN) return Item::keyPressed(keyCode, gameAction);
    navigate(keyCode, 1);
    return 1;
}

int KLine::keyRepeated(int keyCode, int gameAction) {
    if (keyCode < VK_LEFT || keyCode > VK_DOWN) return Item::keyRepeated(keyCode, gameAction);
    navigate(keyCode, 8);
    return 1;
}

void KLine::placeStylusCursor(int x, int y) {
    if (y < pricePane.top || y > chartRect.bottom || x + px(2) < pricePane.left ||
        x >= pricePane.right)
        return;
    cursorShown = true;
    cursor = std::max(std::min(firstVisible + (x - pricePane.left) / pitch(), heldCount() - 1), 0);
}

bool KLine::pressButton(plat::Point p) {
    if (!barRect.contains(p.x, p.y) || buttonWidth <= 0) return false;
    int e = p.x - barRect.left - px(2), stepWidth = buttonWidth + px(1);
    if (e < 0 || e % stepWidth >= buttonWidth) return true;  // between two pictures
    const int total = heldCount(), c = capacity();
    switch (e / stepWidth) {
        case 0:
            zoom(2);
            break;
        case 1:
            zoom(-2);
            break;
        case 2:
            if (cursorShown) {
                firstVisible = cursor = 0;
                clampWindow();
            }
            cursorShown = true;
            break;
        case 3:
            navigate(VK_LEFT, 1);
            break;
        case 4:
            navigate(VK_RIGHT, 1);
            break;
        case 5:
            if (cursorShown) {
                firstVisible = std::max(total - c, 0);
                cursor = total - 1;
                clampWindow();
            }
            cursorShown = true;
            break;
        default:
            break;
    }
    return true;
}

int KLine::pointerPressed(int x, int y) {
    plat::Point p = screenPoint(x, y);
    if (!pressButton(p) && p.y >= pricePane.top) {
        placeStylusCursor(p.x, p.y);
        if (indicatorPane.contains(p.x, p.y)) nextIndicator();
    }
    repaintChart();
    return 0;
}

int KLine::pointerDragged(int x, int y) {
    plat::Point p = screenPoint(x, y);
    if (p.y >= pricePane.top && !barRect.contains(p.x, p.y)) {
        placeStylusCursor(p.x, p.y);
        repaintChart();
    }
    return 0;
}

int KLine::pointerReleased(int x, int y) {
    plat::Point p = screenPoint(x, y);
    if (markHitTolerance <= 0 || markRowY < 0 || std::abs(p.y - markRowY) > px(markHitTolerance))
        return 0;
    for (int i = 0; i < markHitTolerance; ++i) {
        int xx = p.x + px(2) - px(i);
        if (xx < pricePane.left) break;
        int r = firstVisible + (xx - pricePane.left) / pitch();
        auto it =
            std::find_if(marks.begin(), marks.end(), [r](const Mark& m) { return m.record == r; });
        if (it == marks.end()) continue;
        plat::WString url = articleLink(articleUrl, plat::format(u"%d", it->date));
        if (!url.empty()) {
            forward(url);
            break;
        }
    }
    return 0;
}
