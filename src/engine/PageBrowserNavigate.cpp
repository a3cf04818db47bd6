// Every address goes through navigate: resolved, given a request id and a cancel cell, then
// sent to a server, read from the resource folder or shown as a template. Also the
// synchronous fetch, local files, cancelling and the load indicator.
#include <algorithm>
#include <functional>

#include "engine/EngineGlobals.h"
#include "engine/PageBrowser.h"
#include "engine/PageRecord.h"
#include "engine/UrlResolver.h"
#include "net/NetGlobals.h"
#include "net/PageTimings.h"
#include "net/RequestTable.h"
#include "platform/Files.h"
#include "platform/MessageLoop.h"
#include "platform/Time.h"
#include "platform/UiThread.h"
#include "ui/LoadingTask.h"
#include "ui/Screen.h"
#include "util/TextUtils.h"

namespace {

// 8 << 20 is 8388608 bytes, the size limit plat::readWholeFile gets for files of the resource
// folder.
constexpr size_t kMaxLocalFile = size_t{8} << 20;
constexpr int kDefaultSyncWaitSeconds = 30;

// The load indicator's task: ends the shown screen's progress and the blocking load state.
class FinishLoading : public LoadingTask {
  public:
    explicit FinishLoading(std::function<void()> finish) : finish_(std::move(finish)) {}
    void run() override { finish_(); }

  private:
    std::function<void()> finish_;
};

// The path is joined to the resource folder as it stands, with no separator put between them. No
// data from readWholeFile gives nullopt, while an empty file gives empty Bytes, so a caller can
// tell the two apart.
std::optional<PageBrowser::Bytes> readLocalFile(const plat::WString& path) {
    std::optional<std::string> data = plat::readWholeFile(resourceFolder() + path, kMaxLocalFile);
    if (!data) return std::nullopt;
    return PageBrowser::Bytes(data->begin(), data->end());
}

}  // namespace

// The engine's state as address resolution reads it.
class BrowserUrlContext : public UrlContext {
  public:
    // Borrows the browser for the length of one call: the methods below build the context on their
    // stack, so it holds a plain reference and owns nothing.
    explicit BrowserUrlContext(PageBrowser& browser) : b_(browser) {}

    // Without a current page the two outputs stay as the caller set them, so the result has to be
    // checked before they are used.
    bool currentPage(plat::WString& url, plat::WString& pageBase) override {
        PageRecord* page = b_.getCurrentPage();
        if (!page) return false;
        url = page->url;
        pageBase = page->pageBase;
        return true;
    }
    plat::WString currentSiteText() override { return b_.sites().getCurrentSite().toText(); }
    // Parsed into a local entry first, so that a text which does not parse leaves all three
    // outputs untouched.
    bool parseSite(plat::WStringView text, plat::WString& host, plat::WString& httpPort,
                   plat::WString& socketPort) override {
        SiteEntry site;
        if (!site.parse(text)) return false;
        host = site.host;
        httpPort = site.httpPort;
        socketPort = site.socketPort;
        return true;
    }
    plat::WString setting(plat::WStringView key) override { return b_.settings().getSetting(key); }
    // Reads the saved settings rather than going through getSetting, and normalizes the key itself
    // before the lookup.
    plat::WString savedSetting(plat::WStringView key) override {
        return settingValue(b_.settings().savedSettings(), normalizeSettingKey(key));
    }
    plat::WString memoryVariable(plat::WStringView name) override {
        return b_.variables().memoryVariable(plat::WString(name));
    }
    void setPageVariable(const plat::WString& name, const plat::WString& value) override {
        b_.variables().setPageVariable(name, value);
    }
    bool hostSession(const plat::WString& hostPort, plat::WString& name,
                     plat::WString& value) override {
        return b_.variables().hostSession(hostPort, name, value);
    }
    // The leading :: is needed here and in the next method: without it the name would find this
    // member, which would call itself without end.
    plat::WString phoneImsi() override { return ::phoneImsi(); }
    plat::WString phoneImei() override { return ::phoneImei(); }
    plat::WString recentKeysText() override { return b_.userData().recentList().keysText(); }
    plat::WString favouriteCodes(bool funds) override {
        const FavouriteStore& store = b_.userData().favourites();
        return store.favouriteCodes(funds ? FavouriteGroups::kFund : FavouriteGroups::kStock,
                                    store.currentUser());
    }

  private:
    PageBrowser& b_;
};

plat::WString PageBrowser::resolveUrl(const plat::WString& url) {
    BrowserUrlContext ctx(*this);
    return ::resolveUrl(url, ctx);
}

// Takes no id of its own but writes the address with the current counter. The request's id must
// therefore be issued before this call, and no other id may be issued before sendRequest reads the
// same counter.
plat::WString PageBrowser::buildRequestUrl(const plat::WString& resolvedUrl) {
    BrowserUrlContext ctx(*this);
    return ::buildRequestUrl(resolvedUrl, requests.counter(), currentScreenId(), ctx);
}

Screen* PageBrowser::currentScreen() const {
    return currentPage ? currentPage->screen.get() : nullptr;
}

// -1 means that no screen is shown. As a target in navigate, sendRequest and showPage, -1 means
// instead that the page is not tied to a particular screen.
int PageBrowser::currentScreenId() const {
    Screen* s = currentScreen();
    return s ? s->screenId : -1;
}

void PageBrowser::showProgress(int delta, int32_t requestId) {
    if (Screen* s = currentScreen()) s->progressStrip.advanceProgress(delta, requestId);
}

// Resolves the address, then branches on its scheme. An http page is only sent for here and comes
// back later through onData; a file page is read, parsed and shown before this returns; tel and
// sms go to the phone actions.
void PageBrowser::navigate(const plat::WString& url, int screenId, int mode, bool showBusy,
                           int busyState, int extra) {
    timingShown = false;
    plat::WString resolved = resolveUrl(url);
    if (plat::trim(resolved).empty()) return;
    if (startsWithNoCase(resolved, u"tempfile://")) {
        // Gets the address as it was passed in, not the resolved one. This path returns before an
        // id is issued or the load indicator starts; openTemplateFile takes its own id once the
        // page is built.
        openTemplateFile(url, screenId, mode);
        return;
    }
    // The id first, so that the load indicator follows the request it shows.
    CancelCell cell;
    int32_t id = requests.issue(&cell);
    if (showBusy) beginLoading(busyState, id);
    timingShown = true;
    // A target other than -1 must still be the shown screen: a call for screen 7 while screen 9 is
    // shown neither sends a request nor reads a file.
    bool forScreen = screenId == -1 || screenId == currentScreenId();
    if (startsWithNoCase(resolved, u"http://")) {
        if (cell->load() == 1 || !forScreen) return;
        showProgress(3, id);
        sendRequest(buildRequestUrl(resolved), screenId, mode, cell, extra);
    } else if (startsWithNoCase(resolved, u"file://")) {
        if (!forScreen) return;
        showProgress(10, id);
        std::optional<Bytes> bytes = loadContent(resolved, false);
        // Tested after the read, so that a cancel which arrived meanwhile keeps the page from
        // being parsed and shown.
        if (cell->load() == 0) {
            showProgress(30, id);
            // A missing file fails like a page that does not parse.
            std::unique_ptr<PageRecord> page =
                parsePage(bytes ? std::move(*bytes) : Bytes(), resolved);
            showProgress(30, id);
            if (page)
                showPage(std::move(page), screenId, mode, cell);
            else
                QDException::showLatchedError(false, true, 0, u"");
        }
    } else if (startsWithNoCase(resolved, u"tel://")) {
        actionGroups.phone().dial(resolved);
    } else if (startsWithNoCase(resolved, u"sms://")) {
        actionGroups.phone().sendSms(resolved);
    }
    // Reached by the branches that ran to their end. An empty address, a template, or a page for a
    // screen no longer shown returns earlier and leaves the previous lastUrl in place.
    lastUrl = resolved;
}

// Sends under the current counter instead of issuing an id. A null cell and screenId -1, as
// loadContent passes them, switch off the cancel test and the screen test.
void PageBrowser::sendRequest(const plat::WString& requestUrl, int screenId, int mode,
                              const CancelCell& cell, int) {
    requests.syncSlot().stopWaiting();
    NetRequest request;
    request.url = requestUrl;
    request.mode = mode;
    request.screenId = screenId;
    request.requestId = requests.counter();
    request.sendTick = plat::tickCount();
    if ((cell && cell->load() == 1) || (screenId != -1 && screenId != currentScreenId())) return;
    showProgress(5, request.requestId);
    pageTimings().requestTick.store(request.sendTick);
    if (transport && !transport->send(request)) {
        Screen* s = currentScreen();
        // The error appears only if endProgress accepts this request's id, the same condition
        // showTimeout uses for its message.
        if (s && s->progressStrip.endProgress(request.requestId))
            QDException::showLatchedError(false, true, 0, u"");
    }
}

// The address is both input and output: on return it holds the full request address that was built
// from it. The result is nullopt without a transport, when the send fails, or when the wait ends
// without an answer.
std::optional<PageBrowser::Bytes> PageBrowser::fetchSync(plat::WString& url) {
    NetRequest request;
    std::shared_ptr<Transport> t;
    CancelCell cell;
    int seconds = kDefaultSyncWaitSeconds;
    // Engine state is read on the user-interface thread; the wait is on the caller's.
    plat::call([&] {
        plat::WString resolved = resolveUrl(url);
        int32_t id = requests.issue(&cell);
        url = buildRequestUrl(resolved);
        request.url = url;
        request.requestId = id;
        request.resent = true;  // never re-sent
        request.synchronous = true;
        // A shared copy keeps the transport alive through the send, even if the browser's own
        // pointer is replaced meanwhile on the user-interface thread.
        t = transport;
        seconds = settingsStore.getSyncWaitSeconds();
        if (seconds == 0) seconds = kDefaultSyncWaitSeconds;
    });
    if (!t) return std::nullopt;
    SyncResultSlot& slot = requests.syncSlot();
    // Both registrations come before the send. The answer arrives on the transport's thread and
    // could otherwise be there before the slot expects its id.
    requests.addSync(request.requestId);
    slot.begin(request.requestId);
    request.sendTick = plat::tickCount();
    if (!t->send(request)) {
        // Undoes both registrations, so that the slot does not go on waiting for an id that was
        // never sent.
        slot.abandon();
        requests.removeSync(request.requestId);
        return std::nullopt;
    }
    // Let go before the wait, so that this thread does not keep the transport alive for the whole
    // time-out.
    t.reset();
    // A setting of 0 became 30 above and waits 30000 ms; a negative one, such as -5, is raised to
    // 0 and waits 0 ms.
    DataBlock answer = waitForSyncAnswer(std::max(seconds, 0) * 1000, cell);
    if (!answer) return std::nullopt;
    const uint8_t* p = answer.bytes.get();
    return Bytes(p, p + answer.length);
}

// A worker waits on its own thread. The user-interface thread waits in a modal loop: the
// screen keeps painting and taking input, and the cancel key of a loading page (which
// cancels the newest request, this one) ends the wait as the answer or the time-out do.
DataBlock PageBrowser::waitForSyncAnswer(int timeoutMs, const CancelCell& cell) {
    SyncResultSlot& slot = requests.syncSlot();
    if (!plat::isUiThread()) return slot.wait(timeoutMs);
    plat::MessageLoop::instance().modalWait(
        [&] { return !slot.isWaiting() || (cell && cell->load() == 1); }, timeoutMs);
    // The loop has done the waiting, so a wait of 0 just collects what the slot holds; after a
    // cancel or time-out that can be an empty block.
    return slot.wait(0);
}

void PageBrowser::cancel() {
    requests.cancelCurrent();
}

// An empty result is not always a failure: an http address with synchronous false is sent off and
// also returns nullopt, its answer arriving later as a frame. File addresses return their bytes at
// once whatever the flag says.
std::optional<PageBrowser::Bytes> PageBrowser::loadContent(const plat::WString& address,
                                                           bool synchronous) {
    BrowserUrlContext ctx(*this);
    plat::WString url = address;
    expandVariables(url, ctx);
    url = plat::trim(url);
    if (url.empty()) return std::nullopt;
    if (url[0] == u'/') {
        // Behind the scheme and host of the page base directory.
        const plat::WString& base = pageCtx.pageBaseDirectory();
        size_t slash = base.find(u'/', std::min<size_t>(7, base.size()));
        url = base.substr(0, slash == plat::WString::npos ? 0 : slash) + url;
    }
    // "tempfile://" holds "file://": both name a file of the resource folder.
    if (plat::findNoCase(url, u"file://") != plat::WString::npos) {
        std::optional<plat::WString> path = localFilePath(url);
        if (!path) return std::nullopt;
        return readLocalFile(*path);
    }
    if (plat::findNoCase(url, u"http://") == plat::WString::npos) return std::nullopt;
    if (synchronous) return fetchSync(url);
    sendRequest(url, -1, 0, nullptr, 0);  // as written, under the current counter
    return std::nullopt;
}

// A file that cannot be read records error 23 and leaves the shown page as it is. The page's own
// address becomes the resource folder plus the path, not the template address.
void PageBrowser::openTemplateFile(const plat::WString& url, int screenId, int mode) {
    std::optional<plat::WString> path = localFilePath(url, true);
    std::optional<Bytes> bytes = path ? readLocalFile(*path) : std::nullopt;
    if (!bytes) {
        errorCollector.setError(23, u"打开模板文件失败");
        return;
    }
    std::unique_ptr<PageRecord> page = parsePage(std::move(*bytes), resourceFolder() + *path);
    if (!page) return;
    CancelCell cell;
    // showPage may hold a mode 1 page back while a menu or keypad is open; the cell lets it drop
    // the page if the request is cancelled in that time.
    requests.issue(&cell);
    showPage(std::move(page), screenId, mode, cell);
}

bool PageBrowser::beginLoading(int blocking, int32_t requestId) {
    Screen* s = currentScreen();
    if (s && s->progressStrip.isCancellableLoad())
        return false;  // a blocking load is shown already
    // Made once and reused for later loads. The progress strip gets a raw pointer while the
    // browser keeps ownership, and the task looks up the current screen when it runs, as the page
    // may have changed since the load began.
    if (!loadingTask) {
        loadingTask = std::make_unique<FinishLoading>([this] {
            if (Screen* shown = currentScreen()) shown->progressStrip.endProgress(-2);
            loadState = 0;
        });
    }
    if (s) s->progressStrip.beginProgress(loadingTask.get(), blocking, requestId);
    loadState = 2;
    return true;
}
