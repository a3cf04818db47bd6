// The transport half of the answer router: on the thread that received a frame it checks
// the frame, decompresses it, takes its request out of pendingRequests and hands answers
// to synchronous fetches over to their waiting thread. What is left for the user-interface
// thread (data blocks for a channel's handler, pages to build and show) comes back as a
// RoutedFrame; deliverData finishes a data frame there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/FramePayload.h"
#include "engine/RequestTables.h"
#include "engine/ResponseFrame.h"
#include "net/NetRequest.h"

struct RoutedFrame {
    enum class Route {
        None,        // nothing left to do (ignored, dropped, handed over or discarded)
        Data,        // a data block (and maybe markup) for the channel's handler
        PageAnswer,  // channels 1 and 2: the answer to a page request
        ShowPage,    // channel 6: a page to build and show
    };

    int result = 1;  // the answer of NetListener::onData: 0 dropped, 1 accepted or ignored
    Route route = Route::None;
    ResponseFrameHeader header;
    // The request's copy; unsolicited frames get the stand-in (screen -1, mode 0, id -1).
    NetRequest request;
    CancelCell cancelCell;  // null for unsolicited frames and requests without a cell
    DataBlock data;
    DataBlock markup;  // data channels with content kind 2 or 3 only
};

class FrameRouter {
  public:
    explicit FrameRouter(RequestTables& tables) : tables_(tables) {}

    // Runs on the transport's thread. Never touches user-interface state.
    RoutedFrame route(const uint8_t* bytes, size_t length);

  private:
    void routePage(RoutedFrame& frame, const FramePayload& payload);

    RequestTables& tables_;
};

class DataHandler;

// The handler registered for a data frame's channel: on channel 3 the one at the header's
// handler index, on every other channel the first. Null when there is none.
std::shared_ptr<DataHandler> dataHandlerFor(const ResponseFrameHeader& header);
// A data frame's block to that handler. False when there is none; the block is then
// released.
bool deliverData(RoutedFrame& frame);
