/*
 * Unpacks a frame's payload and cuts out its blocks, each copied so that it outlives the frame.
 * The copy methods rely on decode having returned true, since they use the data length it checked.
 */
#include "engine/FramePayload.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/LzssDecoder.h"
#include "platform/Zlib.h"

DataBlock DataBlock::copyOf(const uint8_t* p, size_t n) {
    DataBlock block;
    // With n = 0 the block still owns its one zero byte, so it tests true, unlike a default block.
    block.bytes = std::make_unique_for_overwrite<uint8_t[]>(n + 1);
    if (n) std::memcpy(block.bytes.get(), p, n);
    block.bytes[n] = 0;
    block.length = static_cast<int32_t>(n);
    return block;
}

bool FramePayload::decode(const ResponseFrameHeader& header, const uint8_t* payload, size_t size) {
    PacketCompression method = header.packetCompression();
    if (method == PacketCompression::Stored) {
        bytes_ = payload;
        size_ = size;
    } else {
        // Sized from the header, as the server that compressed the payload says, but
        // bounded: a stream that needs more than the bound fails like any that overflows.
        size_t capacity = size > kMaxDecodedBytes / static_cast<size_t>(header.expansionFactor())
                              ? kMaxDecodedBytes
                              : size * static_cast<size_t>(header.expansionFactor());
        // The bound is compared by division so that the product cannot overflow: 1000 bytes at
        // factor 8 give 8000. An empty payload still gets one byte.
        owned_ = std::make_unique_for_overwrite<uint8_t[]>(std::max<size_t>(capacity, 1));
        size_ = method == PacketCompression::Slh
                    ? unpackLzss(payload, size, owned_.get(), capacity)
                    : plat::inflateZlib(payload, size, owned_.get(), capacity);
        bytes_ = owned_.get();
    }
    // Checked first, because the length field needs 4 bytes and size_ - 4 would wrap below that.
    if (size_ < 4) return false;
    dataLength_ = readInt32Le(bytes_);
    return dataLength_ >= 0 && static_cast<size_t>(dataLength_) <= size_ - 4;
}

DataBlock FramePayload::copyData() const {
    return DataBlock::copyOf(bytes_ + 4, static_cast<size_t>(dataLength_));
}

DataBlock FramePayload::copyMarkup() const {
    // With 30 decoded bytes and a data length of 10, the markup length is at offset 14 and at most
    // 12 bytes follow it.
    size_t afterData = 4 + static_cast<size_t>(dataLength_);
    if (size_ < afterData + 4) return {};
    int32_t m = readInt32Le(bytes_ + afterData);
    if (m < 0 || static_cast<size_t>(m) > size_ - afterData - 4) return {};
    return DataBlock::copyOf(bytes_ + afterData + 4, static_cast<size_t>(m));
}
