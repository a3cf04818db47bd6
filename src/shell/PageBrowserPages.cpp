// The request and page path that start-up needs: local files, the synchronous fetch of a
// site's page with its answer taken from stored frames, building and showing a page, and
// the actions of the start-up pages ("connect", "exitapp").
#include <cstring>

#include "net/NetGlobals.h"
#include "net/RequestTable.h"
#include "page/PageBuilder.h"
#include "platform/Files.h"
#include "platform/Time.h"
#include "platform/UiThread.h"
#include "shell/ActionTable.h"
#include "shell/PageBrowser.h"
#include "shell/PageRecord.h"
#include "shell/ShellGlobals.h"
#include "ui/Display.h"
#include "ui/Screen.h"

namespace {

constexpr size_t kMaxLocalFile = size_t{8} << 20;
constexpr size_t kFrameHeader = 10;

// The result is signed, so a top byte of 0x80 or more gives a negative length, which the caller
// must reject. Bytes 01 02 00 00 give 513.
int32_t readLe32(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                   uint32_t(p[3]) << 24);
}

}  // namespace

std::optional<PageBrowser::Bytes> PageBrowser::loadContent(const plat::WString& address,
                                                           bool synchronous) {
    plat::WString url = plat::trim(address);
    if (url.empty()) return std::nullopt;
    plat::WString path;
    if (plat::findNoCase(url, u"tempfile://") != plat::WString::npos) {
        path = url.substr(std::min<size_t>(11, url.size()));
    } else if (plat::findNoCase(url, u"file://") != plat::WString::npos) {
        path = url.substr(std::min<size_t>(7, url.size()));
    } else {
        if (!synchronous || plat::findNoCase(url, u"http://") == plat::WString::npos)
            return std::nullopt;
        return fetchSync(url);
    }
    for (char16_t& c : path)
        if (c == u'/') c = u'\\';
    std::optional<std::string> data = plat::readWholeFile(resourceFolder() + path, kMaxLocalFile);
    if (!data) return std::nullopt;
    return Bytes(data->begin(), data->end());
}

plat::WString PageBrowser::siteRequestUrl(const plat::WString& address) {
    plat::WString url = address;
    if (plat::findNoCase(url, u"http://") != 0) {
        bool direct = isDirectMode(transportMode);
        recordedTransportMode = uint8_t(transportMode.load());
        url = u"http://" + currentSite.host + u":" +
              (direct ? currentSite.socketPort : currentSite.httpPort) +
              (url.starts_with(u"/") ? u"" : u"/") + url;
    }
    int screenId = currentPage && currentPage->screen ? currentPage->screen->screenId : -1;
    url += url.find(u'?') == plat::WString::npos ? u"?" : u"&";
    return url + plat::format(u"pageid=%d&screenid=%d", requestCounter, screenId);
}

// Prepares the request on the user-interface thread, then sends and waits on the caller's own. A
// missing transport, a failed send, a timeout and a request reported as timed out all come back as
// nullopt, so the caller cannot tell them apart.
std::optional<PageBrowser::Bytes> PageBrowser::fetchSync(plat::WString& url) {
    NetRequest request;
    std::shared_ptr<Transport> t;
    int seconds = 30;
    plat::call([&] {
        // Raised before the URL is built, so that its pageid equals the request id.
        ++requestCounter;
        url = siteRequestUrl(url);
        request.requestId = requestCounter;
        // A shared copy keeps the transport alive through send even if the engine replaces its own
        // meanwhile.
        t = transport;
        if (syncWaitSeconds == 0) syncWaitSeconds = 30;
        seconds = syncWaitSeconds;
    });
    request.url = url;
    request.owner = this;
    request.resent = true;
    request.synchronous = true;
    request.sendTick = plat::tickCount();
    if (!t) return std::nullopt;
    {
        // Waiting before the send: the answer may come back before send returns.
        std::lock_guard lock(sync.mutex);
        sync.awaitedId = request.requestId;
        sync.data.reset();
        sync.waiting = true;
    }
    // The slot's mutex is not held here: completeSync takes it too, and an answer delivered during
    // send would block.
    bool sent = t->send(request);
    // Dropped before the wait, so that this call does not hold the transport for the whole
    // timeout.
    t.reset();
    std::unique_lock lock(sync.mutex);
    // The condition is checked before sleeping, so an answer that came during send is not missed,
    // and a spurious wake-up goes back to waiting.
    if (sent)
        sync.answered.wait_for(lock, std::chrono::seconds(std::max(seconds, 0)),
                               [&] { return !sync.waiting; });
    // After a timeout this closes the slot: completeSync then drops a late answer instead of
    // leaving it for the next fetch.
    sync.waiting = false;
    sync.awaitedId = -1;
    std::optional<Bytes> answer = std::move(sync.data);
    sync.data.reset();
    return answer;
}

// Hands a result to the waiting fetch if the id matches; nullopt wakes it with no data. The first
// result wins, since it clears waiting.
void PageBrowser::completeSync(std::optional<Bytes> data, int32_t requestId) {
    std::lock_guard lock(sync.mutex);
    if (!sync.waiting || sync.awaitedId != requestId) return;
    sync.data = std::move(data);
    sync.waiting = false;
    sync.answered.notify_all();
}

int PageBrowser::onData(const uint8_t* bytes, size_t length) {
    // At least 14 bytes: the header of 10 and the 4 of the data length. This also keeps size - 4
    // below from wrapping.
    if (!bytes || length < kFrameHeader + 4) return 1;
    int32_t requestId = int16_t(uint16_t(bytes[1] | bytes[2] << 8));
    // Compressed payloads are not read here.
    if (bytes[6] == 1 || bytes[6] == 2) return 0;
    const uint8_t* payload = bytes + kFrameHeader;
    size_t size = length - kFrameHeader;
    int32_t dataLength = readLe32(payload);
    // A frame of 20 bytes leaves size 10, so it can carry at most 6 bytes of data; a larger or
    // negative length is refused before anything is copied.
    if (dataLength < 0 || size_t(dataLength) > size - 4) return 0;
    // Taking the entry out means a second answer with the same id is ignored; id 0 passes without
    // an entry.
    if (!pendingRequests().take(requestId) && requestId != 0) return 0;
    completeSync(Bytes(payload + 4, payload + 4 + dataLength), requestId);
    return 1;
}

int PageBrowser::onRequestTimeout(int32_t requestId) {
    pendingRequests().take(requestId);
    // Wakes the waiting fetch now instead of letting it run out its own time.
    completeSync(std::nullopt, requestId);
    return 1;
}

int PageBrowser::onResend(const NetRequest&) {
    return 0;  // synchronous requests are never re-sent
}

PageRecord* PageBrowser::parsePage(Bytes bytes, const plat::WString& url) {
    // The builder gets a bare character pointer without a length, so the markup needs a
    // terminating zero.
    bytes.push_back(0);
    PageBuilder builder;
    builder.font = font;
    int built = 0;
    try {
        built = builder.parsePage(reinterpret_cast<const char*>(bytes.data()), this);
    } catch (QDException* e) {
        // The exception is thrown as a pointer, so the handler has to delete it; built stays 0 and
        // the failure path below follows.
        delete e;
    }
    std::unique_ptr<Screen> screen = built ? builder.takeScreen() : nullptr;
    if (!screen) {
        parseFailed = true;
        errorCollector.setError(3, u"接收数据内容异常，请稍后重试。");
        return nullptr;
    }
    // The caller owns the returned record until showPage takes it over.
    auto* page = new PageRecord;
    // Must come before the move below, which leaves screen null.
    builder.handOverListeners(screen.get());
    page->screen = std::move(screen);
    page->url = builder.redirect.empty() ? url : builder.redirect;
    page->cacheFlag = builder.cacheFlag;
    page->updateFlag = builder.updateFlag;
    page->onload = builder.onload;
    page->unonload = builder.unonload;
    page->pageBase = builder.pageBase;
    page->cacheId = builder.cacheId;
    return page;
}

// Takes ownership of the page and deletes the one it replaces; showing the current page again
// deletes nothing. A null page changes nothing, so the old one stays on screen.
void PageBrowser::showPage(PageRecord* page, int, int, std::atomic<int>*) {
    if (!page) return;
    PageRecord* old = currentPage;
    currentPage = page;
    parseFailed = false;
    Display* display = theDisplay();
    if (display && page->screen) {
        // The Display has to switch to the new screen before the old page, which owns the old
        // screen, is deleted below.
        display->setCurrent(page->screen.get(), true);
        fitCurrentScreen();
    }
    if (old && old != page) {
        // localIndexPage does not own its page, so it is cleared before that page goes.
        if (old == localIndexPage) localIndexPage = nullptr;
        delete old;
    }
}

void PageBrowser::runAction(const plat::WString& script) {
    std::vector<ActionCall> calls = parseActionScript(script);
    // A script without calls returns before the error latch is touched.
    if (calls.empty()) return;
    QDException::showLatchedError(true, false, 0, u"");
    for (const ActionCall& call : calls) {
        if (call.id == ActionId::ExitApp)
            doExitApp(call.text);
        else if (call.id == ActionId::Connect)
            doConnect(call.text);
    }
}

plat::WString PageBrowser::pageVariable(const plat::WString&) {
    return {};
}

std::optional<std::string> PageBrowser::loadContent(const plat::WString& url) {
    std::optional<Bytes> bytes = loadContent(url, true);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

void PageBrowser::handleEvent(Event*) {}

void PageBrowser::commandAction(Command*, Displayable*) {}

void PageBrowser::cancel() {}

int PageBrowser::getRefreshMode() {
    return 0;
}
