// Response frames for tests, fuzz seeds and benchmarks, built from the wire layout: a
// 10-byte little-endian header, then the payload (4-byte data length, data, and an optional
// 4-byte markup length and markup), stored, zlib-compressed or as an "slh!" LZSS block made
// by a small greedy encoder. Header-only, so the benchmarks can use it without the test
// support library.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

using Bytes = std::vector<uint8_t>;

inline void putLe32(Bytes& out, int32_t v) {
    auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

inline Bytes toBytes(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

// LZ77 over the decoder's ring: matches of 3..18 bytes at distances 1..4095 from the last
// 4095 output bytes, found through a hash of three bytes (one candidate chain, bounded).
inline Bytes lzssEncode(const Bytes& in) {
    constexpr int kWindow = 4095, kMax = 18, kMin = 3, kChain = 32;
    Bytes out = {'s', 'l', 'h', '!'};
    std::vector<int> head(1 << 12, -1), prev(in.size(), -1);
    auto hashAt = [&](size_t i) { return ((in[i] << 8) ^ (in[i + 1] << 4) ^ in[i + 2]) & 0xFFF; };
    auto insert = [&](size_t i) {
        if (i + 2 >= in.size()) return;
        int h = hashAt(i);
        prev[i] = head[h];
        head[h] = static_cast<int>(i);
    };
    size_t i = 0;
    while (i < in.size()) {
        size_t flagAt = out.size();
        out.push_back(0);
        for (int bit = 0; bit < 8 && i < in.size(); ++bit) {
            int bestLen = 0, bestPos = 0;
            if (i + kMin <= in.size()) {
                int chain = 0;
                for (int p = head[hashAt(i)]; p >= 0 && chain < kChain; p = prev[p], ++chain) {
                    if (static_cast<int>(i) - p > kWindow) break;
                    int n = 0;
                    while (n < kMax && i + n < in.size() && in[p + n] == in[i + n]) ++n;
                    if (n > bestLen) bestLen = n, bestPos = p;
                    if (n == kMax) break;
                }
            }
            if (bestLen >= kMin) {
                int ring = (4078 + bestPos) & 0xFFF;
                out.push_back(static_cast<uint8_t>(ring & 0xFF));
                out.push_back(static_cast<uint8_t>(((ring >> 4) & 0xF0) | (bestLen - kMin)));
                for (int k = 0; k < bestLen; ++k) insert(i + k);
                i += static_cast<size_t>(bestLen);
            } else {
                out[flagAt] |= static_cast<uint8_t>(1u << bit);
                out.push_back(in[i]);
                insert(i);
                ++i;
            }
        }
    }
    return out;
}

inline Bytes zlibEncode(const Bytes& in) {
    uLongf size = compressBound(static_cast<uLong>(in.size()));
    Bytes out(size);
    compress2(out.data(), &size, in.data(), static_cast<uLong>(in.size()), 9);
    out.resize(size);
    return out;
}

struct FrameSpec {
    enum class Packing { Stored = 0, Lzss = 1, Zlib = 2 };

    uint8_t channel = 1;
    int16_t requestId = 0;
    int16_t screenId = -1;
    uint8_t contentKind = 0;
    Packing packing = Packing::Stored;
    std::optional<uint8_t> factor;  // computed (enough for the payload) when not given
    uint8_t handlerIndex = 0;
    Bytes data;
    std::optional<Bytes> markup;

    Bytes payload() const {
        Bytes p;
        putLe32(p, static_cast<int32_t>(data.size()));
        p.insert(p.end(), data.begin(), data.end());
        if (markup) {
            putLe32(p, static_cast<int32_t>(markup->size()));
            p.insert(p.end(), markup->begin(), markup->end());
        }
        return p;
    }

    Bytes encode() const { return encodePayload(payload()); }

    // The frame for an explicit (possibly malformed) payload.
    Bytes encodePayload(const Bytes& raw) const {
        Bytes body = packing == Packing::Lzss   ? lzssEncode(raw)
                     : packing == Packing::Zlib ? zlibEncode(raw)
                                                : raw;
        size_t need = body.empty() ? 1 : (raw.size() + body.size() - 1) / body.size();
        uint8_t f = factor ? *factor : static_cast<uint8_t>(need < 1 ? 1 : need > 254 ? 254 : need);
        Bytes frame = {channel,
                       static_cast<uint8_t>(requestId & 0xFF),
                       static_cast<uint8_t>((requestId >> 8) & 0xFF),
                       static_cast<uint8_t>(screenId & 0xFF),
                       static_cast<uint8_t>((screenId >> 8) & 0xFF),
                       contentKind,
                       static_cast<uint8_t>(packing),
                       f,
                       handlerIndex,
                       0};
        frame.insert(frame.end(), body.begin(), body.end());
        return frame;
    }
};

}  // namespace testsupport
