// Answers from the servers. The transport half of a frame (checks, decompression, the
// request tables, the hand-over to a waiting synchronous fetch) runs on the transport's
// thread in FrameRouter; what touches pages, screens and widgets is posted to the
// user-interface thread and runs here: data blocks to their channel's handler, page
// answers to the page builder and the history. Time-outs and re-sends likewise.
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

void PageBrowser::postToSelf(std::function<void()> work) {
    plat::post([life = std::weak_ptr<bool>(alive), work = std::move(work)] {
        if (life.lock()) work();
    });
}

int PageBrowser::onData(const uint8_t* bytes, size_t length) {
    RoutedFrame routed = router.route(bytes, length);
    int result = routed.result;
    if (routed.route != RoutedFrame::Route::None) {
        auto frame = std::make_shared<RoutedFrame>(std::move(routed));
        postToSelf([this, frame] { deliverFrame(*frame); });
    }
    return result;
}

void PageBrowser::deliverFrame(RoutedFrame& frame) {
    PageDeleteHold hold(pages);
    reportingErrors([&] {
        switch (frame.route) {
            case RoutedFrame::Route::Data:
                deliverDataFrame(frame);
                break;
            case RoutedFrame::Route::PageAnswer:
                if (Screen* s = currentScreen()) s->advanceProgress(30, frame.request.requestId);
                networkPage = true;
                onPageData(frame.request.url, std::move(frame.data), frame.request.screenId,
                           frame.request.mode, frame.cancelCell, frame.request.requestId);
                break;
            case RoutedFrame::Route::ShowPage: {
                const uint8_t* p = frame.data.bytes.get();
                Bytes page(p, p + frame.data.length);
                if (PageRecord* record = parsePage(std::move(page), frame.request.url))
                    showPage(record, frame.request.screenId, frame.request.mode, frame.cancelCell);
                break;
            }
            case RoutedFrame::Route::None:
                break;
        }
    });
    pageTimings().endTick.store(plat::tickCount());
}

void PageBrowser::deliverDataFrame(RoutedFrame& frame) {
    const ResponseFrameHeader& h = frame.header;
    int32_t id = h.requestId;
    if (Screen* s = currentScreen()) s->setProgress(30, id);
    if (frame.markup && h.contentKind == 2) {
        // Markup for the shown page's screen, built into it.
        if (currentPage) {
            PageBuilder builder;
            builder.font = settingsStore.pageFont();
            builder.parsePage(reinterpret_cast<const char*>(frame.markup.bytes.get()), &pageCtx, {},
                              currentPage, h.screenId);
            builder.handOverListeners(currentPage->screen.get());
        }
    } else if (frame.markup && h.contentKind == 3) {
        const uint8_t* p = frame.markup.bytes.get();
        if (PageRecord* page = parsePage(Bytes(p, p + frame.markup.length), u""))
            showPage(page, frame.request.screenId, frame.request.mode, frame.cancelCell);
    }
    frame.markup = {};
    std::shared_ptr<DataHandler> handler = dataHandlerFor(h);
    if (!handler || !frame.data) return;  // nobody listens: the block is released
    if (Screen* s = currentScreen()) s->setProgress(50, id);
    handler->handle(std::move(frame.data.bytes), static_cast<size_t>(frame.data.length));
    if (Screen* s = currentScreen()) {
        s->setProgress(100, id);
        s->setProgress(0, id);
        s->endProgress(id);
    }
}

void PageBrowser::onPageData(const plat::WString& url, DataBlock bytes, int screenId, int mode,
                             const CancelCell& cell, int32_t requestId) {
    auto stale = [&] {
        return (cell && cell->load() == 1) || (screenId != -1 && screenId != currentScreenId());
    };
    if (stale()) {
        if (Screen* s = currentScreen()) s->endProgress(-2);
        requests.removeCancelCell(requestId);
        return;
    }
    if (Screen* s = currentScreen()) s->advanceProgress(15, -2);
    const uint8_t* p = bytes.bytes.get();
    Bytes text(p, p + bytes.length);
    bytes = {};
    PageRecord* page = parsePage(std::move(text), url);
    if (stale()) {
        // Cancelled or left while it was built: the page is not shown (nor kept).
        delete page;
        requests.removeCancelCell(requestId);
        return;
    }
    if (Screen* s = currentScreen()) s->advanceProgress(30, -2);
    if (page)
        showPage(page, screenId, mode, cell);
    else
        QDException::showLatchedError(false, true, 0, u"");
    requests.removeCancelCell(requestId);
}

int PageBrowser::onRequestTimeout(int32_t requestId) {
    std::optional<NetRequest> request = pendingRequests().take(requestId);
    if (!request) return 1;
    if (request->timeoutNotifier) request->timeoutNotifier->requestTimedOut(requestId);
    // A waiting fetch ends at once, without waiting for the user-interface thread.
    if (requests.isSync(requestId)) {
        requests.syncSlot().complete(requestId, DataBlock{});
        requests.removeSync(requestId);
    }
    postToSelf([this, requestId] { showTimeout(requestId); });
    return 1;
}

void PageBrowser::showTimeout(int32_t requestId) {
    Screen* s = currentScreen();
    if (s && s->endProgress(requestId))
        host.messageBox(u"网络超时，请稍后重试！", u"信息提示", plat::MB_OK);
}

int PageBrowser::onResend(const NetRequest& request) {
    // The send belongs to the user-interface thread (the session is its object); the
    // request stays outstanding under its old id until then.
    postToSelf([this, request] { resendRequest(request); });
    return 1;
}

void PageBrowser::resendRequest(const NetRequest& late) {
    // An answer that came in meanwhile took the request: nothing to send again.
    if (!transport || !pendingRequests().take(late.requestId)) return;
    NetRequest request = late;
    CancelCell cell;
    int32_t id = requests.issue(&cell);
    request.cancelCell = cell.get();
    plat::replaceAll(request.url, plat::format(u"pageid=%d", late.requestId),
                     plat::format(u"pageid=%d", id));
    request.requestId = id;
    request.resent = true;
    request.sendTick = plat::tickCount();
    if (Screen* s = currentScreen()) s->renameProgressId(late.requestId, id);
    transport->close();
    if (!transport->send(request)) {
        QDException::showLatchedError(false, true, 0, u"");
        if (Screen* s = currentScreen()) s->endProgress(id);
        errorCollector.clearMessages();
    }
}
