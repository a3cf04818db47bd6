/*
 * Carries routed frames, time-outs, failed sends and re-sends over to the user-interface thread.
 * onData only routes and posts; deliverFrame then tells data blocks, page answers and pages to
 * show apart, and a page that could be built ends in the browser's showPage. Time-outs and failed
 * sends first release a waiting synchronous fetch, then post their message. The request id ties
 * the steps together: pendingRequests tells whether a request is still open, its cancel cell
 * whether its page is still wanted.
 */
#include "engine/ResponseHandler.h"

#include "engine/EngineHost.h"
#include "engine/PageBrowser.h"
#include "engine/PageRecord.h"
#include "net/PageTimings.h"
#include "net/RequestTable.h"
#include "page/PageBuilder.h"
#include "platform/Time.h"
#include "platform/UiThread.h"
#include "platform/Window.h"
#include "ui/DataHandler.h"
#include "ui/Screen.h"

ResponseHandler::ResponseHandler(PageBrowser& engine, EngineHost& engineHost)
    : browser(engine), host(engineHost), router(engine.requestTables()) {}

// The weak pointer expires with the `alive` member, so work still queued when the handler goes is
// skipped instead of using a dead `this`. The check does not keep the handler alive while the work
// runs.
void ResponseHandler::postToSelf(std::function<void()> work) {
    plat::post([life = std::weak_ptr<bool>(alive), work = std::move(work)] {
        if (life.lock()) work();
    });
}

int ResponseHandler::onData(const uint8_t* bytes, size_t length) {
    RoutedFrame routed = router.route(bytes, length);
    int result = routed.result;
    if (routed.route != RoutedFrame::Route::None) {
        // std::function needs a callable that can be copied; behind a shared pointer its copies
        // share one frame, and the data blocks are not duplicated.
        auto frame = std::make_shared<RoutedFrame>(std::move(routed));
        postToSelf([this, frame] { deliverFrame(*frame); });
    }
    return result;
}

void ResponseHandler::deliverFrame(RoutedFrame& frame) {
    // Showing a page can push out the record whose script or handler is running, so deletes wait
    // until the whole frame is delivered.
    PageDeleteHold hold(browser.history());
    reportingErrors([&] {
        switch (frame.route) {
            case RoutedFrame::Route::Data:
                deliverDataFrame(frame);
                break;
            case RoutedFrame::Route::PageAnswer:
                if (Screen* s = browser.currentScreen())
                    s->progressStrip.advanceProgress(30, frame.request.requestId);
                browser.networkPage = true;
                onPageData(frame.request.url, std::move(frame.data), frame.request.screenId,
                           frame.request.mode, frame.cancelCell, frame.request.requestId);
                break;
            case RoutedFrame::Route::ShowPage: {
                const uint8_t* p = frame.data.bytes.get();
                PageBrowser::Bytes page(p, p + frame.data.length);
                if (auto record = browser.parsePage(std::move(page), frame.request.url))
                    browser.showPage(std::move(record), frame.request.screenId, frame.request.mode,
                                     frame.cancelCell);
                break;
            }
            case RoutedFrame::Route::None:
                break;
        }
    });
    pageTimings().endTick.store(plat::tickCount());
}

// Builds the markup first and passes on the data second. The current screen is asked for again at
// each progress step, because showing a page or running a handler can change it.
void ResponseHandler::deliverDataFrame(RoutedFrame& frame) {
    const ResponseFrameHeader& h = frame.header;
    int32_t id = h.requestId;
    if (Screen* s = browser.currentScreen()) s->progressStrip.setProgress(30, id);
    if (frame.markup && h.contentKind == 2) {
        // Markup for the shown page's screen, built into it.
        if (PageRecord* currentPage = browser.getCurrentPage()) {
            PageBuilder builder;
            builder.font = browser.settings().pageFont();
            // Kind 2 adds to the page already shown, so no record is made and the history does not
            // change; kind 3 below makes a new page.
            builder.parsePage(reinterpret_cast<const char*>(frame.markup.bytes.get()),
                              &browser.pageContext(), {}, currentPage, h.screenId);
            builder.handOverListeners(currentPage->screen.get());
            browser.saveUserDataChanges();
        }
    } else if (frame.markup && h.contentKind == 3) {
        const uint8_t* p = frame.markup.bytes.get();
        if (auto page = browser.parsePage(PageBrowser::Bytes(p, p + frame.markup.length), u""))
            browser.showPage(std::move(page), frame.request.screenId, frame.request.mode,
                             frame.cancelCell);
    }
    // Frees the markup before the handler runs, so the two blocks are not both held during its
    // work.
    frame.markup = {};
    // Looked up only now, so that the search sees the page and its listeners as the markup left
    // them.
    std::shared_ptr<DataHandler> handler = dataHandlerFor(h);
    if (!handler || !frame.data) return;  // nobody listens: the block is released
    if (Screen* s = browser.currentScreen()) s->progressStrip.setProgress(50, id);
    // The local shared pointer keeps the handler alive through the call even if the page that
    // registered it is replaced. The bytes are moved: from here on the handler owns them.
    handler->handle(std::move(frame.data.bytes), static_cast<size_t>(frame.data.length));
    if (Screen* s = browser.currentScreen()) {
        s->progressStrip.setProgress(100, id);
        s->progressStrip.setProgress(0, id);
        s->progressStrip.endProgress(id);
    }
}

void ResponseHandler::onPageData(const plat::WString& url, DataBlock bytes, int screenId, int mode,
                                 const CancelCell& cell, int32_t requestId) {
    // An answer is stale once its cell reads 1 or the user is on another screen: one for screen 4
    // is dropped while screen 7 is shown. A screenId of -1 fits every screen, so only the cell
    // counts then. It is asked before and after the build, as either can change meanwhile.
    auto stale = [&] {
        return (cell && cell->load() == 1) ||
               (screenId != -1 && screenId != browser.currentScreenId());
    };
    if (stale()) {
        if (Screen* s = browser.currentScreen()) s->progressStrip.endProgress(-2);
        browser.requestTables().removeCancelCell(requestId);
        return;
    }
    if (Screen* s = browser.currentScreen()) s->progressStrip.advanceProgress(15, -2);
    const uint8_t* p = bytes.bytes.get();
    PageBrowser::Bytes text(p, p + bytes.length);
    // The text is already a copy, so the received block is freed before parsing to keep the peak
    // memory down.
    bytes = {};
    std::unique_ptr<PageRecord> page = browser.parsePage(std::move(text), url);
    if (stale()) {
        // Cancelled or left while it was built: the page is not shown (nor kept), it goes.
        browser.requestTables().removeCancelCell(requestId);
        return;
    }
    if (Screen* s = browser.currentScreen()) s->progressStrip.advanceProgress(30, -2);
    if (page)
        browser.showPage(std::move(page), screenId, mode, cell);
    else
        QDException::showLatchedError(false, true, 0, u"");
    // Each way out removes the cell from the table; `cell` itself stays readable through the
    // caller's reference.
    browser.requestTables().removeCancelCell(requestId);
}

int ResponseHandler::onRequestTimeout(int32_t requestId) {
    // Taking the request decides the race with its answer: if the answer was first there is
    // nothing left to take, and no time-out is reported.
    std::optional<NetRequest> request = pendingRequests().take(requestId);
    if (!request) return 1;
    // A waiting fetch ends at once, without waiting for the user-interface thread.
    if (browser.requestTables().isSync(requestId)) {
        // The empty block wakes the waiting fetch without data. The id leaves the synchronous list
        // only afterwards, so until the slot is completed advance still counts it as in use.
        browser.requestTables().syncSlot().complete(requestId, DataBlock{});
        browser.requestTables().removeSync(requestId);
    }
    postToSelf([this, requestId] { showTimeout(requestId); });
    return 1;
}

void ResponseHandler::showTimeout(int32_t requestId) {
    // A message appears only if the current screen's strip was showing this request; after a move
    // to another screen the time-out passes silently.
    Screen* s = browser.currentScreen();
    if (s && s->progressStrip.endProgress(requestId))
        host.messageBox(u"网络超时，请稍后重试！", u"信息提示", plat::MB_OK);
}

void ResponseHandler::onSendFailed(const NetRequest& request) {
    int32_t requestId = request.requestId;
    // A fetch waiting for it ends at once, as on a time-out.
    if (browser.requestTables().isSync(requestId)) {
        browser.requestTables().syncSlot().complete(requestId, DataBlock{});
        browser.requestTables().removeSync(requestId);
    }
    postToSelf([this, requestId] { showSendFailure(requestId); });
}

// The connection's latched error, when the current screen was showing this request's load.
void ResponseHandler::showSendFailure(int32_t requestId) {
    Screen* s = browser.currentScreen();
    if (s && s->progressStrip.endProgress(requestId))
        QDException::showLatchedError(false, true, 0, u"");
}

int ResponseHandler::onResend(const NetRequest& request) {
    // The send belongs to the user-interface thread (the session is its object); the
    // request stays outstanding under its old id until then.
    postToSelf([this, request] { resendRequest(request); });
    return 1;
}

void ResponseHandler::resendRequest(const NetRequest& late) {
    // An answer that came in meanwhile took the request: nothing to send again.
    Transport* transport = browser.getTransport().get();
    // The transport is tested first: without one the request is not taken and stays outstanding.
    if (!transport || !pendingRequests().take(late.requestId)) return;
    NetRequest request = late;
    CancelCell cell;
    int32_t id = browser.requestTables().issue(&cell);
    // The server echoes the id from the address, so it must carry the new one: "pageid=41" becomes
    // "pageid=42" when 42 is issued.
    plat::replaceAll(request.url, plat::format(u"pageid=%d", late.requestId),
                     plat::format(u"pageid=%d", id));
    request.requestId = id;
    request.resent = true;
    request.sendTick = plat::tickCount();
    // Renamed before sending, so that progress and errors reported under the new id find the
    // strip.
    if (Screen* s = browser.currentScreen()) s->progressStrip.renameProgressId(late.requestId, id);
    transport->close();
    if (!transport->send(request)) {
        QDException::showLatchedError(false, true, 0, u"");
        if (Screen* s = browser.currentScreen()) s->progressStrip.endProgress(id);
        browser.errors().clearMessages();
    }
}
