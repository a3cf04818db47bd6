// The LZSS decoder on arbitrary streams into an exactly sized buffer (the first byte picks
// the capacity), compared with a plain decoder over a real 4096-byte ring, and a round trip
// through the test encoder of the same bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "../support/FrameBuilder.h"
#include "engine/LzssDecoder.h"

namespace {

// The format as written: a ring of zeros, first write at 4078, one byte at a time.
size_t ringDecode(const uint8_t* src, size_t length, uint8_t* dst, size_t capacity, bool& over) {
    uint8_t ring[4096] = {};
    unsigned r = 4078;
    size_t in = 0, out = 0;
    over = false;
    while (in < length) {
        unsigned flags = src[in++];
        for (int bit = 0; bit < 8; ++bit, flags >>= 1) {
            unsigned pos = 0, n = 1;
            if (flags & 1) {
                if (in >= length) return out;
            } else {
                if (length - in < 2) return out;
                pos = src[in] | (src[in + 1] & 0xF0u) << 4;
                n = (src[in + 1] & 0x0Fu) + 3;
            }
            if (capacity - out < n) return over = true, out;
            for (unsigned k = 0; k < n; ++k) {
                uint8_t c = (flags & 1) ? src[in] : ring[(pos + k) & 4095];
                dst[out++] = c;
                ring[r] = c;
                r = (r + 1) & 4095;
            }
            in += (flags & 1) ? 1 : 2;
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    size_t capacity = size_t(data[0]) * 37;
    std::vector<uint8_t> stream = {'s', 'l', 'h', '!'};
    stream.insert(stream.end(), data + 1, data + size);
    // Heap buffers of the exact capacity: a write past it is a sanitizer report.
    auto out = std::make_unique<uint8_t[]>(capacity ? capacity : 1);
    size_t n = unpackLzss(stream.data(), stream.size(), out.get(), capacity);
    if (n > capacity) __builtin_trap();
    std::vector<uint8_t> expected(capacity + 1);
    bool over = false;
    size_t e = ringDecode(stream.data() + 4, stream.size() - 4, expected.data(), capacity, over);
    if (over || e == 0) {
        if (n != 0) __builtin_trap();
    } else if (n != e || !std::equal(out.get(), out.get() + n, expected.begin())) {
        __builtin_trap();
    }

    testsupport::Bytes plain(data, data + size);
    testsupport::Bytes packed = testsupport::lzssEncode(plain);
    std::vector<uint8_t> back(plain.size() + 1);
    size_t m = unpackLzss(packed.data(), packed.size(), back.data(), plain.size());
    if (m != plain.size() || !std::equal(plain.begin(), plain.end(), back.begin()))
        __builtin_trap();
    return 0;
}
