// The direct-mode framing on arbitrary bytes, read from a buffer as the session socket reads
// the stream: the frames, the dropped keep-alives and where the stream gets out of step must
// be what a plain reading of the format gives (4-byte big-endian length 1..10000, then the
// body; length 6 dropped).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "net/FrameReader.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    BufferFrameSource source(bytes);
    size_t pos = 0;
    for (;;) {
        FrameReader::Frame frame;
        const FrameReader::Result got = FrameReader::read(source, 0, 0, frame);
        // The plain reading.
        uint32_t length = 0;
        if (pos + 4 <= size)
            length = uint32_t(data[pos]) << 24 | uint32_t(data[pos + 1]) << 16 |
                     uint32_t(data[pos + 2]) << 8 | uint32_t(data[pos + 3]);
        const bool whole = pos + 4 <= size && length >= 1 &&
                           length <= FrameReader::kMaxFrameLength && pos + 4 + length <= size;
        if (!whole) {
            check(got == FrameReader::Result::Broken);
            return 0;
        }
        if (length == FrameReader::kDiscardedLength) {
            check(got == FrameReader::Result::Discarded && !frame.bytes);
        } else {
            check(got == FrameReader::Result::Frame && frame.length == length);
            check(std::memcmp(frame.bytes.get(), data + pos + 4, length) == 0);
            check(frame.bytes[length] == 0);
        }
        pos += 4 + length;
        check(source.remaining() == size - pos);
    }
}
