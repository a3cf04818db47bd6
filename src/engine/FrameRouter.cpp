#include "engine/FrameRouter.h"

#include "net/PageTimings.h"
#include "net/RequestTable.h"
#include "platform/Time.h"
#include "ui/DataHandler.h"

namespace {

// On data channels a data length of 6 marks a frame the client does not take, except on
// the index list's channel, where it is the list of no indexes (which empties the table).
constexpr int32_t kRefusedDataLength = 6;
constexpr int kIndexListChannel = 7;

}  // namespace

RoutedFrame FrameRouter::route(const uint8_t* bytes, size_t length) {
    RoutedFrame frame;
    if (!bytes || length < ResponseFrameHeader::kMinFrame) return frame;  // ignored
    frame.header = ResponseFrameHeader::read(bytes);
    const ResponseFrameHeader& h = frame.header;
    FramePayload payload;
    if (!payload.decode(h, bytes + ResponseFrameHeader::kSize,
                        length - ResponseFrameHeader::kSize)) {
        frame.result = 0;
        return frame;
    }
    PageTimings& timings = pageTimings();
    if (h.requestId != 0) {
        std::optional<NetRequest> request = pendingRequests().take(h.requestId);
        if (!request) {  // cancelled, answered already or never asked for
            frame.result = 0;
            return frame;
        }
        frame.request = std::move(*request);
        frame.cancelCell = tables_.cancelCell(h.requestId);
        timings.requestTick.store(frame.request.sendTick);
        timings.receivedTick.store(plat::tickCount());
    }
    timings.parseStartTick.store(plat::tickCount());
    if (!h.isDataChannel()) {
        routePage(frame, payload);
        return frame;
    }
    if (payload.dataLength() == kRefusedDataLength && h.channel != kIndexListChannel) {
        frame.result = 0;
        return frame;
    }
    frame.data = payload.copyData();
    if (h.carriesMarkup()) frame.markup = payload.copyMarkup();
    frame.route = RoutedFrame::Route::Data;
    return frame;
}

void FrameRouter::routePage(RoutedFrame& frame, const FramePayload& payload) {
    const ResponseFrameHeader& h = frame.header;
    if (tables_.isSync(h.requestId)) {
        // The waiting fetch takes the block on this thread; a fetch that stopped waiting
        // (or another id) lets it go.
        tables_.syncSlot().complete(h.requestId, payload.copyData());
        tables_.removeSync(h.requestId);
        return;
    }
    if (h.channel == 1 || h.channel == 2) {
        frame.route = RoutedFrame::Route::PageAnswer;
    } else if (h.channel == 6) {
        frame.route = RoutedFrame::Route::ShowPage;
    } else {
        return;  // no route: accepted and discarded
    }
    frame.data = payload.copyData();
}

std::shared_ptr<DataHandler> dataHandlerFor(const ResponseFrameHeader& h) {
    // Only the pictures' channel picks among its handlers; every other channel has one.
    size_t index = h.channel == kPictureChannel ? h.handlerIndex : 0;
    return dataChannelMap().handlerAt(h.channel, index);
}

bool deliverData(RoutedFrame& frame) {
    std::shared_ptr<DataHandler> handler = dataHandlerFor(frame.header);
    DataBlock block = std::move(frame.data);
    if (!handler || !block) return false;
    handler->handle(std::move(block.bytes), static_cast<size_t>(block.length));
    return true;
}
