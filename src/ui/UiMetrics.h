// The process-wide user-interface numbers every screen and widget sizes itself by,
// computed from the screen size and the system font's height at start and on resize.
#pragma once

#include "platform/Gdi.h"

struct UiMetrics {
    int screenWidth = 240;
    int screenHeight = 320;
    int shortSide = 240;
    int longSide = 320;
    bool landscape = false;
    float scale = 1.0f;  // short side / 240
    int fontHeight = 14;
    int visibleRows = 0;
    float fontScale = 1.0f;   // font height / 14
    int lineHeight = 17;      // font height + 3
    int titleBarHeight = 24;  // font height + 10: the status bar and the soft-key bar
    // Pixels per pixel of the 240-pixel screen: 1, or 2 from a short side of 480 on (the
    // platform's logical resolution). Style lengths, painter widths, pictures and the
    // toolkit's own distances are multiplied by it, so a high-resolution screen is the
    // small screen at that many times the pixels.
    int pixelScale = 1;

    // Fills every field from the screen size and the system font's height.
    void compute(int width, int height, int systemFontHeight);
};

UiMetrics& uiMetrics();

// A length given in pixels of the 240-pixel screen, on this screen.
inline int uiScaled(int length) {
    return length * uiMetrics().pixelScale;
}

// The view's client rectangle, written on every resize; screens read it when shown.
plat::Rect& displayRect();
