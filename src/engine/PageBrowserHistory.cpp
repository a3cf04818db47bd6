// Pages: built from markup into records, shown through the history (pushed or put in the
// place of the current page), switched to with the old page's "unonload" and the new
// page's "onload" scripts, and moved through with goHistory.
#include "engine/PageBrowser.h"
#include "engine/PageRecord.h"
#include "engine/UrlResolver.h"
#include "net/PageTimings.h"
#include "page/PageBuilder.h"
#include "platform/Thread.h"
#include "platform/Time.h"
#include "platform/UiThread.h"
#include "ui/Display.h"
#include "ui/Screen.h"
#include "util/CaughtError.h"

namespace {

constexpr int kMenuWaitMs = 1000;

}  // namespace

std::unique_ptr<PageRecord> PageBrowser::parsePage(Bytes bytes, const plat::WString& url) {
    parseFailed = false;
    plat::WString host, port, path;
    parseHttpUrl(url, host, port, path);
    bytes.push_back(0);
    auto builder = std::make_unique<PageBuilder>();
    builder->font = settingsStore.pageFont();
    int built = 0;
    try {
        built = builder->parsePage(reinterpret_cast<const char*>(bytes.data()), &pageCtx,
                                   host + u":" + port, nullptr, -1);
    } catch (const QDException&) {
        logCaughtError("the page failed to build");  // bad table data
    }
    bytes = Bytes();
    pageTimings().parseEndTick.store(plat::tickCount());
    // The page's tags may have added favourites or a recent stock.
    saveUserDataChanges();
    if (!built) {
        parseFailed = true;
        errorCollector.setError(3, u"接收数据内容异常，请稍后重试。");
        if (Screen* s = currentScreen()) s->progressStrip.endProgress(-2);
        return nullptr;
    }
    if (!builder->redirectUrls.empty()) {
        std::vector<plat::WString> targets = std::move(builder->redirectUrls);
        builder.reset();
        for (const plat::WString& target : targets) navigate(target, -1, 0, true, 1, 0);
        return nullptr;
    }
    std::unique_ptr<Screen> screen = builder->takeScreen();
    if (!screen) {
        if (Screen* s = currentScreen()) s->progressStrip.endProgress(-2);
        return nullptr;
    }
    auto record = std::make_unique<PageRecord>();
    builder->handOverListeners(screen.get());
    record->screen = std::move(screen);
    record->url = builder->redirect.empty() ? url : builder->redirect;
    record->forms = std::move(builder->forms);
    record->cacheFlag = builder->cacheFlag;
    record->updateFlag = builder->updateFlag;
    record->onload = builder->onload;
    record->unonload = builder->unonload;
    record->pageBase = builder->pageBase;
    record->cacheId = builder->cacheId;
    record->host = host;
    record->port = port;
    record->path = path;
    const MenuNode* extra = builder->extraCommand.get();
    if (extra && extra->isUsable() && extra->getCommand())
        record->actions.emplace(extra->getCommand()->getLabel(), extra->action);
    PageBuilder::collectCommandActions(builder->commandMenu.get(), record->actions);
    return record;
}

void PageBrowser::showPage(std::unique_ptr<PageRecord> owned, int screenId, int mode,
                           const CancelCell& cell) {
    // The browser takes the record: the history keeps it, or it goes now.
    PageRecord* page = owned.get();
    if (!page || !page->screen || (cell && cell->load() == 1)) return;
    Screen* shown = currentScreen();
    if (mode == 1 && shown && shown->keypads.getOverlayFlags() != 0) {
        // A page that replaces this one waits until its menu or keypad is closed.
        showPageWhenMenuCloses(std::move(owned), screenId, cell);
        return;
    }
    if (screenId != -1 && screenId != currentScreenId()) return;
    bool keep = page->cacheFlag != 0 || page->updateFlag != 0;
    int index =
        mode != 0 ? pages.replace(std::move(owned), keep) : pages.push(std::move(owned), keep);
    const bool first = index <= 0 && !page->returnPage;
    page->screen->menu.placeCommand(first ? exitCommand.get() : backCommand.get(), nullptr, false);
    if (shown) shown->progressStrip.advanceProgress(10, -2);
    switchPage(page);
}

void PageBrowser::showPageWhenMenuCloses(std::unique_ptr<PageRecord> page, int screenId,
                                         const CancelCell& cell) {
    auto held = std::make_shared<std::unique_ptr<PageRecord>>(std::move(page));
    plat::startThread([this, life = std::weak_ptr<bool>(alive), held, screenId, cell] {
        plat::sleepMs(kMenuWaitMs);
        plat::post([this, life, held, screenId, cell] {
            if (life.lock() && *held) showPage(std::move(*held), screenId, 1, cell);
        });
    });
}

bool PageBrowser::holdsPage(const PageRecord* record) const {
    if (!record) return false;
    if (pages.transient() == record) return true;
    for (int i = 0; i < pages.count(); ++i)
        if (pages.at(i) == record) return true;
    return false;
}

void PageBrowser::switchPage(PageRecord* record) {
    if (!record || !record->screen) return;
    if (!record->url.empty()) pageCtx.setPageBaseDirectory(pageDirectory(record->url));
    requests.syncSlot().stopWaiting();
    // A script's error is reported here, so that the switch itself always completes.
    if (currentPage) reportingErrors([&] { runAction(currentPage->unonload); });
    currentPage = record;
    if (Display* display = theDisplay()) {
        display->setCurrent(record->screen.get(), true);
        if (networkPage) {
            timingShown = true;
            networkPage = false;
        }
        fitCurrentScreen();
        record->screen->repaint();
    }
    if (!record->onloadDone) {
        record->onloadDone = true;  // once per record, also when its script moves on
        reportingErrors([&] { runAction(record->onload); });
    }
    requests.syncSlot().stopWaiting();
}

std::unique_ptr<PageRecord> PageBrowser::takeTransientPage() {
    if (!currentPage || pages.transient() != currentPage) return nullptr;
    return pages.takeTransient();
}

void PageBrowser::goHistory(int steps) {
    if (steps > 0 && currentPage && currentPage->returnPage) {
        // The page goes as its return page comes back: it held no place of its own in the
        // history, and kept there it would be a dead end before the next first page.
        showPage(std::move(currentPage->returnPage), -1, 1, nullptr);
        return;
    }
    PageRecord* record = pages.goTo(steps);
    if (!record) return;
    switchPage(record);
    if (record->updateFlag) navigate(record->url, currentScreenId(), 1, true, 1, 0);
}

Item* PageBrowser::findItemById(plat::WStringView id) const {
    Screen* s = currentScreen();
    if (id.empty() || !s) return nullptr;
    return s->findItemById(id);
}
