// A response frame's payload after decompression: the data block and, on data channels
// with content kind 2 or 3, the markup block. Stored payloads are read in place; compressed
// ones are decoded into a buffer of payload size x expansion factor, never more than
// kMaxDecodedBytes, so a frame cannot make the client allocate without bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/ResponseFrame.h"

// A block handed on by the router: length + 1 bytes, zero after the data.
struct DataBlock {
    std::unique_ptr<uint8_t[]> bytes;
    int32_t length = 0;

    explicit operator bool() const { return bytes != nullptr; }
    // A zero-terminated copy of n bytes.
    static DataBlock copyOf(const uint8_t* p, size_t n);
};

class FramePayload {
  public:
    static constexpr size_t kMaxDecodedBytes = size_t{4} << 20;

    // Decompresses the payload (the frame without its header) as the header says and
    // checks the data length. False when the frame is to be dropped: a failed or
    // oversized decoding, fewer than 4 decoded bytes, or a data length below 0 or beyond
    // the bytes that follow it. The payload must outlive this object when stored.
    bool decode(const ResponseFrameHeader& header, const uint8_t* payload, size_t size);

    size_t decodedSize() const { return size_; }
    int32_t dataLength() const { return dataLength_; }
    DataBlock copyData() const;
    // The markup block that follows the data block, when its length field is in range;
    // an empty block otherwise. Only data channels with content kind 2 or 3 carry one.
    DataBlock copyMarkup() const;

  private:
    std::unique_ptr<uint8_t[]> owned_;
    const uint8_t* bytes_ = nullptr;
    size_t size_ = 0;
    int32_t dataLength_ = 0;
};
