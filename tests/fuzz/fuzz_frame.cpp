// The answer router on arbitrary frames: the transport half (header, decompression, the
// request check, the synchronous hand-over) and the delivery of data blocks to handlers
// registered on channels 3 and 9. The first input byte says whether the frame's request
// id is outstanding (bit 0) and awaited by a synchronous fetch (bit 1).
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/FrameRouter.h"
#include "net/RequestTable.h"
#include "ui/DataHandler.h"

namespace {

struct CheckingHandler : DataHandler {
    void handle(std::unique_ptr<uint8_t[]> data, std::size_t length) override {
        if (!data || data[length] != 0) __builtin_trap();  // blocks are zero-terminated
    }
};

void checkBlock(const DataBlock& b) {
    if (b && (b.length < 0 || b.bytes[static_cast<size_t>(b.length)] != 0)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static RequestTables tables;
    static FrameRouter router(tables);
    static bool registered = [] {
        auto list = std::make_shared<DataHandlerList>();
        list->push_back(std::make_shared<CheckingHandler>());
        list->push_back(nullptr);
        dataChannelMap().insertList(kPictureChannel, list);
        dataChannelMap().insert(9, std::make_shared<CheckingHandler>());
        return true;
    }();
    (void)registered;
    if (size < 1) return 0;
    uint8_t mode = data[0];
    ++data;
    --size;
    pendingRequests().clear();
    int32_t id = size >= 3 ? static_cast<int16_t>(data[1] | data[2] << 8) : 0;
    if (mode & 1) {
        NetRequest r;
        r.requestId = id;
        pendingRequests().insert(r);
    }
    if (mode & 2) {
        tables.addSync(id);
        tables.syncSlot().begin(id);
    }
    RoutedFrame f = router.route(data, size);
    if (f.result != 0 && f.result != 1) __builtin_trap();
    checkBlock(f.data);
    checkBlock(f.markup);
    if (f.route == RoutedFrame::Route::Data) deliverData(f);
    checkBlock(tables.syncSlot().wait(0));
    tables.removeSync(id);
    return 0;
}
