/*
 * Tracks one load at a time: beginProgress stores its request id, and later reports count only
 * while the strip is active and their id matches or is the wildcard. Accepted percentages are
 * flushed through the Display unless an overlay flag is set. Ending or cancelling clears the
 * state, so late reports change nothing.
 */
#include "ui/ProgressStrip.h"

#include <algorithm>

#include "ui/Display.h"
#include "ui/Graphics.h"
#include "ui/Screen.h"
#include "ui/ScreenHost.h"
#include "ui/UiMetrics.h"
#include "ui/WidgetInterfaces.h"

ProgressStrip::ProgressStrip(Screen& s) : screen(s), stripHeight(uiScaled(3)) {}

void ProgressStrip::clearProgress() {
    active = false;
    loadingTask = nullptr;
    loadingState = 0;
    percent = 0;
}

void ProgressStrip::flushProgressIfShown() {
    Display* display = screen.getDisplay();
    if (display && screen.keypads.getOverlayFlags() == 0) display->flushProgress(&screen);
}

void ProgressStrip::beginProgress(LoadingTask* task, int state, int id) {
    active = true;
    requestId = id;
    loadingTask = task;
    loadingState = state;
    percent = 0;
    // Starts the bar at 2 percent, which is 4 pixels on a width of 240.
    advanceProgress(2, id);
}

void ProgressStrip::advanceProgress(int delta, int id) {
    if (!active || (id != -1 && id != requestId)) return;
    int p = percent + delta;
    // A step below 0 is dropped, not clamped, while 95 plus 10 stops at 100.
    if (p < 0) return;
    percent = std::min(p, 100);
    flushProgressIfShown();
}

void ProgressStrip::setProgress(int value, int id) {
    if (!active || (id != -2 && id != requestId)) return;
    if (value < 0 || value > 100) return;
    percent = value;
    flushProgressIfShown();
}

bool ProgressStrip::endProgress(int id) {
    if (!active) {
        loadingTask = nullptr;
        loadingState = 0;
        return false;
    }
    if (id != -2 && id != requestId) return false;
    clearProgress();
    Display* display = screen.getDisplay();
    if (display && display->getBackBufferGraphics()) {
        // The strip and remove key were drawn over the bar, so it is repainted before the flush.
        screen.softKeys.paintSoftKeyBar(display->getBackBufferGraphics());
        display->flushProgress(&screen);
    }
    return true;
}

void ProgressStrip::renameProgressId(int oldId, int newId) {
    // Without this, reports under the new id would be ignored.
    if (oldId == requestId) requestId = newId;
}

void ProgressStrip::cancelLoad() {
    if (screen.cancelListener) screen.cancelListener->cancel();
    // Needs the strip still active, so it comes before endProgress.
    setProgress(0, -2);
    endProgress(-2);
}

void ProgressStrip::paintProgress(Graphics* g) {
    if (!active) return;
    const int H = screen.fullHeight, W = screen.width, T = screen.titleBarHeight;
    {
        GraphicsClip clip(g, 0, H - T, W, stripHeight);
        g->getDC()->fillRect(plat::Rect{0, H - T, percent * W / 100, H - T + stripHeight},
                             hostThemeColour(u"sys-progress-bc", 0x00FF00));
    }
    // The remove key and code keypad reach beyond the strip's few pixels.
    g->setClip(0, 0, W, screen.lastHeight);
    if (loadingState != 0) screen.softKeys.paintRemoveKey(g);
    screen.keypads.paintCodeKeypad(g);
}
