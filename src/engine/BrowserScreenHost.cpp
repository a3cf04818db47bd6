#include "engine/BrowserScreenHost.h"

#include "engine/EngineGlobals.h"
#include "engine/PageBrowser.h"
#include "engine/PageRecord.h"
#include "engine/ThemeColourTable.h"
#include "net/PageTimings.h"
#include "net/RequestTable.h"
#include "platform/Window.h"
#include "ui/Screen.h"

plat::COLORREF BrowserScreenHost::themeColour(plat::WStringView key, plat::COLORREF fallback) {
    return ThemeColourTable::shared().colour(key).value_or(fallback);
}

plat::WString BrowserScreenHost::resourceFolder() {
    return ::resourceFolder();
}

bool BrowserScreenHost::isCurrentPageScreen(const Screen* s) {
    PageRecord* page = browser_.getCurrentPage();
    return s && page && page->screen.get() == s;
}

void BrowserScreenHost::screenHidden(Screen* s) {
    // A page under a popup is still the current page and keeps its requests; a page left
    // for another (the history sets the new page first) or a popup that goes drops what
    // it asked for. Requests made for any screen stay.
    if (!s || isCurrentPageScreen(s)) return;
    for (int32_t id : pendingRequests().eraseForScreen(s->screenId))
        browser_.requestTables().removeCancelCell(id);
}

void BrowserScreenHost::setWindowCaption(const plat::WString& title) {
    if (plat::Window* main = plat::mainWindow()) main->setTitle(title);
}

bool BrowserScreenHost::timingOverlay(plat::WString& line1, plat::WString& line2) {
    if (!debugTimingsEnabled || !browser_.timingShown) return false;
    const PageTimings& t = pageTimings();
    line1 = plat::format(u"联网请求: %d  解析页面: %d ", t.netTime(), t.paintTime());
    line2 = plat::format(u"显示页面: %d ", t.parseTime());
    return true;
}
