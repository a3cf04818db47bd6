/*
 * Derives the interface's sizes from the screen and font height, and holds them and the display
 * rectangle as single instances made on first use.
 */
#include "ui/UiMetrics.h"

#include <algorithm>

void UiMetrics::compute(int width, int height, int systemFontHeight) {
    screenWidth = width;
    screenHeight = height;
    shortSide = std::min(width, height);
    longSide = std::max(width, height);
    landscape = width > height;
    scale = float(shortSide) * (1.0f / 240.0f);
    fontHeight = systemFontHeight;
    // Integer division: a short side of 479 gives 1 and 480 gives 2; max keeps smaller screens at
    // 1.
    pixelScale = std::max(1, shortSide / 240);
    // For a long side of 320 and font height 14: 255 / 17.8 - 1 is about 13.3, cut to 13 rows.
    double rows = (longSide - 3.0 * fontHeight - 23.0) / (1.2 * fontHeight + 1.0) - 1.0;
    visibleRows = int(rows);
    fontScale = float(fontHeight) * (1.0f / 14.0f);
    lineHeight = fontHeight + 3 * pixelScale;
    titleBarHeight = fontHeight + 10 * pixelScale;
}

UiMetrics& uiMetrics() {
    static UiMetrics metrics;
    return metrics;
}

plat::Rect& displayRect() {
    static plat::Rect rect{0, 0, 240, 320};
    return rect;
}
