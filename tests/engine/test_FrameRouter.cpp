// The transport half of the answer router: short frames, compression, the expansion
// factor, the request check, synchronous hand-over and the data and page routes.
#include <gtest/gtest.h>

#include "engine/FrameRouter.h"
#include "engine/LzssDecoder.h"
#include "net/RequestTable.h"
#include "support/FrameBuilder.h"

using testsupport::Bytes;
using testsupport::FrameSpec;
using testsupport::toBytes;
using Route = RoutedFrame::Route;
using Packing = FrameSpec::Packing;

namespace {

class FrameRouterTest : public ::testing::Test {
  protected:
    // pendingRequests() is reached through a free function and outlives the fixture, so it is
    // cleared before and after each test. An id left over would turn an answer that should be
    // dropped into a known one.
    void SetUp() override { pendingRequests().clear(); }
    void TearDown() override { pendingRequests().clear(); }

    void expectPending(int32_t id) {
        NetRequest r;
        r.requestId = id;
        r.screenId = 4;
        r.mode = 1;
        r.url = u"http://h:80/p?pageid=" + plat::WString(1, char16_t(u'0' + id % 10));
        pendingRequests().insert(r);
    }
    // Callers often pass a temporary that is gone at the end of the statement and read the blocks
    // afterwards, so a RoutedFrame has to own its bytes and must not point into the frame.
    RoutedFrame route(const Bytes& frame) { return router.route(frame.data(), frame.size()); }

    // Declared before the router, which is built on it: members are constructed in this order and
    // destroyed in reverse, so the tables outlive the router.
    RequestTables tables;
    FrameRouter router{tables};
};

std::string text(const DataBlock& b) {
    return b ? std::string(reinterpret_cast<const char*>(b.bytes.get()), size_t(b.length))
             : "<none>";
}

Bytes zeros(size_t n) {
    return Bytes(n, 0);
}

struct Case {
    const char* name;
    FrameSpec layout;
    bool pending;  // the header's request id is outstanding
    // 1 when the frame was taken or ignored, 0 when it was dropped. A 1 does not promise a route:
    // a frame on channel 4 gives 1 with Route::None.
    int result;
    Route route;
    const char* data;  // expected data block; null: none
};

TEST_F(FrameRouterTest, TableOfFrames) {
    // Channels 6, 52 and 53 are tried without an outstanding request, while an answer on channel 1
    // needs one. "sixsix" is there for its length of 6: the same block is dropped on channel 9,
    // passed on as data on channel 7 and shown as a page on channel 6.
    const Case cases[] = {
        {"unsolicited page to show, empty data", {.channel = 6}, false, 1, Route::ShowPage, ""},
        {"page answer",
         {.channel = 1, .requestId = 5, .data = toBytes("abc")},
         true,
         1,
         Route::PageAnswer,
         "abc"},
        {"channel 2 is a page answer",
         {.channel = 2, .requestId = 5, .data = toBytes("x")},
         true,
         1,
         Route::PageAnswer,
         "x"},
        {"unknown request id dropped",
         {.channel = 1, .requestId = 9, .data = toBytes("abc")},
         false,
         0,
         Route::None,
         nullptr},
        {"negative request id never matches",
         {.channel = 1, .requestId = -3},
         false,
         0,
         Route::None,
         nullptr},
        {"other channels are discarded",
         {.channel = 4, .requestId = 5},
         true,
         1,
         Route::None,
         nullptr},
        {"lzss page",
         {.channel = 1,
          .requestId = 5,
          .packing = Packing::Lzss,
          .data = toBytes("hello hello hello hello world")},
         true,
         1,
         Route::PageAnswer,
         "hello hello hello hello world"},
        {"zlib page",
         {.channel = 6, .packing = Packing::Zlib, .data = toBytes("zzzzzzzzzzzzzzzz")},
         false,
         1,
         Route::ShowPage,
         "zzzzzzzzzzzzzzzz"},
        {"data channel 9",
         {.channel = 9, .requestId = 5, .data = toBytes("quote")},
         true,
         1,
         Route::Data,
         "quote"},
        {"data length 6 on a data channel dropped",
         {.channel = 9, .requestId = 5, .data = toBytes("sixsix")},
         true,
         0,
         Route::None,
         nullptr},
        {"data length 6 on the index list's channel: an empty list",
         {.channel = 7, .requestId = 5, .data = toBytes("sixsix")},
         true,
         1,
         Route::Data,
         "sixsix"},
        {"data length 6 on channel 6 is a page",
         {.channel = 6, .data = toBytes("sixsix")},
         false,
         1,
         Route::ShowPage,
         "sixsix"},
        {"channel 52 is data", {.channel = 52, .data = toBytes("d")}, false, 1, Route::Data, "d"},
        {"channel 53 takes the page route",
         {.channel = 53, .data = toBytes("d")},
         false,
         1,
         Route::None,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pendingRequests().clear();
        if (c.pending) expectPending(c.layout.requestId);
        RoutedFrame f = route(c.layout.encode());
        EXPECT_EQ(f.result, c.result);
        EXPECT_EQ(f.route, c.route);
        EXPECT_EQ(text(f.data), c.data ? c.data : "<none>");
        // The request is used up even when its frame is discarded (channel 4) or dropped (length 6
        // on channel 9), so a second answer with the same id would be unknown.
        if (c.pending) EXPECT_FALSE(pendingRequests().contains(c.layout.requestId));
    }
}

TEST_F(FrameRouterTest, ShortFramesAreIgnoredAndBadPayloadsDropped) {
    Bytes frame = FrameSpec{.channel = 6}.encode();
    // The smallest whole frame: ten header bytes and a four-byte data length of 0. One byte less
    // is too short to be looked at.
    ASSERT_EQ(frame.size(), 14u);
    EXPECT_EQ(router.route(frame.data(), 13).result, 1);  // ignored, not dropped
    EXPECT_EQ(router.route(frame.data(), 13).route, Route::None);
    // A length of 40 passes the size check, so here the null pointer itself has to be caught.
    EXPECT_EQ(router.route(nullptr, 40).result, 1);

    FrameSpec lzss{.channel = 6, .packing = Packing::Lzss};
    Bytes noMagic = lzss.encode();
    // The payload starts at index 10, right after the header, so this spoils the first letter of
    // the "slh!" magic.
    noMagic[10] = 'x';  // "xlh!"
    EXPECT_EQ(route(noMagic).result, 0);

    FrameSpec stored{.channel = 6};
    Bytes tooLong = stored.encodePayload({5, 0, 0, 0, 'a', 'b'});  // L = 5, 2 bytes follow
    EXPECT_EQ(route(tooLong).result, 0);
    // Four 0xFF bytes read as -1 in a signed 32-bit length.
    Bytes negative = stored.encodePayload({0xFF, 0xFF, 0xFF, 0xFF, 'a'});
    EXPECT_EQ(route(negative).result, 0);
    // Lengths are little-endian, so this one is 2. A length that equals the bytes left still
    // passes.
    Bytes exact = stored.encodePayload({2, 0, 0, 0, 'a', 'b'});
    EXPECT_EQ(text(route(exact).data), "ab");

    FrameSpec zlib{.channel = 6, .packing = Packing::Zlib};
    Bytes corrupt = zlib.encode();
    corrupt.back() ^= 0x55;  // the checksum no longer fits
    EXPECT_EQ(route(corrupt).result, 0);
}

// "slh!", then a flag byte 0 and eight matches of 18 bytes from the all-zero ring: 144
// zero bytes (a payload whose data length is 0) from a 21-byte payload.
Bytes zeroRunsBlock() {
    Bytes b = {'s', 'l', 'h', '!', 0x00};
    // The low four bits of 0x0F give the match length, 15 + 3 = 18, the longest a pair can hold.
    // Magic, flag byte and eight pairs make 4 + 1 + 16 = 21 bytes.
    for (int i = 0; i < 8; ++i) b.insert(b.end(), {0x00, 0x0F});
    return b;
}

TEST_F(FrameRouterTest, ExpansionFactorSizesTheDecodeBuffer) {
    Bytes block = zeroRunsBlock();
    Bytes decoded(200);
    // Pins the decoded size first, because the factors below are chosen around these 144 bytes.
    ASSERT_EQ(unpackLzss(block.data(), block.size(), decoded.data(), decoded.size()), 144u);
    // Builds the frame by hand, with the factor at index 7 of the ten header bytes, so that the
    // block goes in as it is instead of being packed by FrameSpec.
    auto frameWith = [&](uint8_t factor) {
        Bytes f = {6, 0, 0, 0xFF, 0xFF, 0, 1, factor, 0, 0};
        f.insert(f.end(), block.begin(), block.end());
        return f;
    };
    EXPECT_EQ(route(frameWith(6)).result, 0);  // 126 bytes of room for 144
    // Room is the payload size, magic included, times the factor: 21 * 7 = 147 is the first
    // product to hold 144 bytes. Read as 10, the factors 0 and 255 give 210.
    EXPECT_EQ(route(frameWith(7)).result, 1);
    EXPECT_EQ(route(frameWith(0)).result, 1);  // 0 and 255 read as 10
    EXPECT_EQ(route(frameWith(255)).result, 1);

    // zlib packs a thousand zeros into a few bytes: 10 times that is not enough room.
    FrameSpec many{.channel = 6, .packing = Packing::Zlib};
    Bytes raw = zeros(1000);
    for (uint8_t factor : {uint8_t(0), uint8_t(255)}) {
        many.factor = factor;
        EXPECT_EQ(route(many.encodePayload(raw)).result, 0) << int(factor);
    }
    // 254 is the largest factor taken at its own value, since 255 reads as 10.
    many.factor = 254;
    EXPECT_EQ(route(many.encodePayload(raw)).result, 1);
}

// A payload of `size` bytes (data length 0) that zlib cannot squeeze much: 20 KB of noise,
// then zeros. Its frame at factor 254 asks for more room than the bound gives.
Bytes noisyPayload(size_t size) {
    Bytes raw = zeros(size);
    uint32_t x = 12345;
    // Starts at 4 so that the first four bytes stay 0, the data length the router reads. The top
    // byte of the generator's state is used because its low bits repeat after short periods; the
    // unsigned product may wrap. The size must be at least 20000, or the loop would run past the
    // end.
    for (size_t i = 4; i < 20000; ++i) raw[i] = uint8_t((x = x * 1103515245u + 12345u) >> 24);
    return raw;
}

TEST_F(FrameRouterTest, DecodeBufferHasAFixedUpperBound) {
    FrameSpec big{.channel = 6, .packing = Packing::Zlib, .factor = 254};
    Bytes fits = big.encodePayload(noisyPayload(FramePayload::kMaxDecodedBytes));
    // Makes sure that the factor alone would allow more than the bound. Otherwise the larger frame
    // below could be dropped for lack of factor room, and the test would pass without reaching the
    // bound. Some 20,000 bytes of noise times 254 come to about 5 million.
    ASSERT_GT((fits.size() - 10) * 254, FramePayload::kMaxDecodedBytes + 1);
    EXPECT_EQ(route(fits).result, 1);
    // One byte over the bound; the frame before it decodes to exactly the bound.
    Bytes tooBig = big.encodePayload(noisyPayload(FramePayload::kMaxDecodedBytes + 1));
    EXPECT_EQ(route(tooBig).result, 0);
}

TEST_F(FrameRouterTest, UnsolicitedFramesGetTheStandInRequest) {
    RoutedFrame f = route(FrameSpec{.channel = 6, .screenId = 3, .data = toBytes("p")}.encode());
    EXPECT_EQ(f.request.requestId, -1);
    EXPECT_EQ(f.request.screenId, -1);  // the header's screen id is not the request's
    EXPECT_EQ(f.request.mode, 0);
    // No request was issued for this frame, so there is no cell: users of cancelCell have to allow
    // for null.
    EXPECT_EQ(f.cancelCell, nullptr);
}

TEST_F(FrameRouterTest, AnswerCarriesItsRequestAndCancelCell) {
    CancelCell cell;
    // Issuing an id fills in the cell but does not make the request outstanding; that takes the
    // separate entry in pendingRequests() on the next line.
    int32_t id = tables.issue(&cell);
    expectPending(id);
    RoutedFrame f = route(FrameSpec{.channel = 1, .requestId = int16_t(id)}.encode());
    EXPECT_EQ(f.request.screenId, 4);
    EXPECT_EQ(f.request.mode, 1);
    // Compares the cells themselves, not their values: the frame must carry the very cell that was
    // issued, so that a later cancel is seen through it.
    EXPECT_EQ(f.cancelCell, cell);
}

TEST_F(FrameRouterTest, CancelledRequestsAnswerIsDroppedAsUnknown) {
    CancelCell cell;
    int32_t id = tables.issue(&cell);
    expectPending(id);
    // Cancelling has two effects: the cell reads 1 for whoever holds it, and an answer that still
    // arrives for the id is treated as unknown.
    tables.cancelCurrent();
    EXPECT_EQ(cell->load(), 1);
    EXPECT_EQ(route(FrameSpec{.channel = 1, .requestId = int16_t(id)}.encode()).result, 0);
}

TEST_F(FrameRouterTest, MarkupBlockOnlyOnDataChannelsOfKindTwoOrThree) {
    FrameSpec layout{
        .channel = 9, .contentKind = 2, .data = toBytes("dd"), .markup = toBytes("<qd/>")};
    RoutedFrame f = route(layout.encode());
    EXPECT_EQ(text(f.data), "dd");
    EXPECT_EQ(text(f.markup), "<qd/>");

    // One condition is broken at a time: first the kind on a data channel, then the channel with a
    // kind that would allow markup.
    layout.contentKind = 0;
    EXPECT_FALSE(route(layout.encode()).markup);
    layout.contentKind = 3;
    layout.channel = 6;  // page route: no markup block
    EXPECT_FALSE(route(layout.encode()).markup);

    // A markup length beyond the bytes that follow: no markup, the data still goes on.
    FrameSpec raw{.channel = 9, .contentKind = 3};
    // Data length 1 and "a", then a markup length of 9 with only "x" and "y" behind it. A data
    // length that overruns drops the whole frame; a markup length that does so costs only the
    // markup.
    Bytes frame = raw.encodePayload({1, 0, 0, 0, 'a', 9, 0, 0, 0, 'x', 'y'});
    RoutedFrame g = route(frame);
    EXPECT_EQ(g.route, Route::Data);
    EXPECT_EQ(text(g.data), "a");
    EXPECT_FALSE(g.markup);
}

TEST_F(FrameRouterTest, SynchronousAnswerIsHandedOverOnTheTransportThread) {
    tables.setCounterForTest(6);
    int32_t id = tables.advance();
    // The id has to be listed as synchronous, awaited by the slot and outstanding before the frame
    // is routed. Without the last, the router would drop the answer as unknown.
    tables.addSync(id);
    tables.syncSlot().begin(id);
    expectPending(id);
    RoutedFrame f =
        route(FrameSpec{.channel = 1, .requestId = int16_t(id), .data = toBytes("ans")}.encode());
    EXPECT_EQ(f.result, 1);
    // The answer has gone to the waiting slot, so nothing is left to route, although the result is
    // 1.
    EXPECT_EQ(f.route, Route::None);
    EXPECT_FALSE(tables.isSync(id));
    // A wait of 0 is enough because route() has already put the answer in the slot on this same
    // thread.
    EXPECT_EQ(text(tables.syncSlot().wait(0)), "ans");

    // A listed id that is no longer awaited: released, not routed as a page.
    tables.addSync(9);
    expectPending(9);
    // The slot was begun for the first id only, so "late" has no taker. Its id still has to leave
    // the list, which is checked below.
    RoutedFrame g =
        route(FrameSpec{.channel = 1, .requestId = 9, .data = toBytes("late")}.encode());
    EXPECT_EQ(g.route, Route::None);
    EXPECT_FALSE(tables.isSync(9));
}

}  // namespace
