// Screen painting: the walk over the parts - the content column, the bar row, the keypads
// and menu over them, the status bar, the soft-key bar and the progress strip.
#include "ui/Graphics.h"
#include "ui/Screen.h"
#include "ui/ScreenHost.h"
#include "ui/WidgetInterfaces.h"

namespace {

// A repaint of part of the screen (Display::repaintRect) paints only the bands it meets.
bool meets(Graphics* g, const plat::Rect& r) {
    return !r.intersect(g->getDC()->clipBox()).isEmpty();
}

// The status bar and the window caption show the screen's title.
void paintStatusBar(Graphics* g, const plat::WString& title, int width, int height) {
    if (ScreenHost* host = screenHost()) host->setWindowCaption(title);
    StatusBar* bar = statusBarItem();
    if (!bar) return;
    bar->setTitle(title);
    bar->setBackgroundColor(softKeyBarColour());
    if (meets(g, plat::Rect{0, 0, width, height})) bar->paint(0, 0, 0, width, g, true);
}

// The page timings over the status bar, when the host shows them.
void paintTimingOverlay(Graphics* g, int width) {
    ScreenHost* host = screenHost();
    plat::WString line1, line2;
    if (!host || !meets(g, plat::Rect{0, 1, width, 72}) || !host->timingOverlay(line1, line2))
        return;
    plat::Dc* dc = g->getDC();
    dc->fillRect(plat::Rect{0, 1, width, 72}, 0x0000FF);
    dc->setBkMode(plat::TRANSPARENT);
    dc->setTextColor(0xFFFFFF);
    plat::Rect r1{0, 24, width, 44}, r2{0, 48, width, 68};
    dc->drawText(line1, r1, plat::DT_BOTTOM | plat::DT_VCENTER);
    dc->drawText(line2, r2, plat::DT_BOTTOM | plat::DT_VCENTER);
}

}  // namespace

void Screen::paint(Graphics* g) {
    lastGraphics = g;
    if (!laidOut) {
        if (bounds.width() <= 0 || bounds.height() <= 0) return;
        setSize(bounds.width(), bounds.height());
    } else if (relayoutNeeded) {
        layout(0, 0, width, availableHeight);
        relayoutNeeded = false;
    }
    softKeys.layoutStrip();
    column.paintColumn(g);
    if (infoLine.isShown() && !infoLine.getMarquee()) infoLine.paintInfoLine(g);
    keypads.paintKeypad(g);
    if (menu.isMenuOpen()) menu.paintMenu(g);
    paintStatusBar(g, titleText, width, titleBarHeight);
    const bool open = menu.isMenuOpen();
    const bool bar = barsShown || open, barMet = bar && meets(g, softKeys.softKeyBarRect());
    if (barMet)
        softKeys.paintSoftKeyBar(g);
    else if (bar)
        softKeys.measureSoftKeyEdges();
    if (progressStrip.isActive() && meets(g, softKeys.softKeyBarRect()))
        progressStrip.paintProgress(g);
    if (barMet) softKeys.rememberSoftKeyEdges();
    paintTimingOverlay(g, width);
    keypads.paintCodeKeypad(g);
    column.notePaintDone();
}

void Screen::paintContent(Graphics* g) {
    column.paintContent(g);
}
