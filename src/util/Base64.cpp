/*
 * Turns bytes into Base64 text and back. Encoding packs three bytes into a 24-bit number and cuts
 * it into four 6-bit indexes into the alphabet; decoding reverses this through a table built from
 * the same alphabet at compile time. The decoder fixes its output size from the text length and
 * padding first, then fills it.
 */
#include "util/Base64.h"

#include <array>

namespace {

constexpr char16_t kAlphabet[] =
    u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Sextet value of each byte-sized character, -1 outside the alphabet.
constexpr std::array<int8_t, 256> kSextets = [] {
    std::array<int8_t, 256> t{};
    t.fill(-1);
    for (int i = 0; i < 64; ++i) t[size_t(kAlphabet[i])] = int8_t(i);
    return t;
}();

int sextet(char16_t c) {
    return c < 256 ? kSextets[c] : -1;
}

}  // namespace

plat::WString base64Encode(const uint8_t* bytes, size_t length) {
    plat::WString out;
    out.reserve((length + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        const uint32_t v =
            (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        out.push_back(kAlphabet[v >> 18]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(kAlphabet[(v >> 6) & 63]);
        out.push_back(kAlphabet[v & 63]);
    }
    // One byte left needs two characters: 0x4D gives v = 0x4D0000, indexes 19 and 16, and the text
    // "TQ==".
    if (length - i == 1) {
        const uint32_t v = uint32_t(bytes[i]) << 16;
        out.push_back(kAlphabet[v >> 18]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.append(u"==");
    } else if (length - i == 2) {
        const uint32_t v = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8);
        out.push_back(kAlphabet[v >> 18]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(kAlphabet[(v >> 6) & 63]);
        out.push_back(u'=');
    }
    return out;
}

plat::WString base64Encode(std::string_view bytes) {
    return base64Encode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::vector<uint8_t> base64Decode(plat::WStringView text) {
    const size_t n = text.size();
    // Signed, since a text of padding alone ("==") takes it from 0 to -2. "TWE=" gives 3 - 1 = 2
    // bytes.
    long long length = (long long)(n / 4) * 3;
    if (n >= 1 && text[n - 1] == u'=') --length;
    if (n >= 2 && text[n - 2] == u'=') --length;
    std::vector<uint8_t> out(size_t(length > 0 ? length : 0), 0);
    size_t pos = 0, written = 0;
    while (written < out.size()) {
        uint32_t v = 0;
        int got = 0;
        for (; got < 4 && pos < n; ++pos) {
            const int s = sextet(text[pos]);
            // got grows only for alphabet characters, so the shifts run 18, 12, 6, 0 whatever is
            // skipped between them.
            if (s >= 0) v |= uint32_t(s) << (18 - 6 * got++);
        }
        // Without this the loop would never end when the text runs out before the output is full.
        if (got == 0) break;
        for (int k = 0; k < 3 && written < out.size(); ++k)
            out[written++] = uint8_t(v >> (16 - 8 * k));
    }
    return out;
}
