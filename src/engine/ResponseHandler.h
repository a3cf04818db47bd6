// Answers from the servers, as the engine's session hands them over (NetListener). The
// transport half of a frame (checks, decompression, the request tables, the hand-over to
// a waiting synchronous fetch) runs on the transport's thread in FrameRouter; what touches
// pages, screens and widgets is posted to the user-interface thread: data blocks to their
// channel's handler, page answers to the page builder and the history. Time-outs and
// re-sends likewise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/FrameRouter.h"
#include "engine/RequestTables.h"
#include "net/NetListener.h"
#include "net/NetRequest.h"
#include "platform/Str.h"

class EngineHost;
class PageBrowser;

class ResponseHandler : public NetListener {
  public:
    ResponseHandler(PageBrowser& browser, EngineHost& host);

    int onData(const uint8_t* bytes, size_t length) override;
    int onRequestTimeout(int32_t requestId) override;
    int onResend(const NetRequest& request) override;
    void onSendFailed(const NetRequest& request) override;

  private:
    void deliverFrame(RoutedFrame& frame);
    void deliverDataFrame(RoutedFrame& frame);
    void onPageData(const plat::WString& url, DataBlock bytes, int screenId, int mode,
                    const CancelCell& cell, int32_t requestId);
    void resendRequest(const NetRequest& request);
    void showTimeout(int32_t requestId);
    void showSendFailure(int32_t requestId);
    // Runs posted work only while this handler (and so the browser) lives.
    void postToSelf(std::function<void()> work);

    PageBrowser& browser;
    EngineHost& host;
    FrameRouter router;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
