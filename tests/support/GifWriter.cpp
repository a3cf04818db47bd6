/*
 * Builds GIF files byte by byte in a string. encode writes the header, the global palette, then
 * each frame's optional control block, descriptor, palette and image data. Pixel indices pass
 * through lzwLiterals, which chooses the codes, packCodes, which turns them into bytes, and
 * subBlocks, which cuts those into GIF's length-prefixed pieces. Sizes and indices are written as
 * given, so the caller must keep them consistent, or can make them inconsistent on purpose.
 */
#include "support/GifWriter.h"

namespace giftest {

namespace {

// GIF stores 16-bit values low byte first: 320 (0x140) becomes 40 01.
void put16(std::string& out, int v) {
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}

// Table size code n of 2^(n+1) entries, at least 2 entries.
int tableBits(size_t entries) {
    // Five colours give n = 2, a table of 8; zero or one colour still gives n = 0, a table of 2.
    int n = 0;
    while ((size_t(2) << n) < entries) ++n;
    return n;
}

// The file holds only the size code, so a reader expects the full power of two. Missing entries
// are filled with black: 3 colours are written as 4, or 12 bytes.
void putPalette(std::string& out, const std::vector<uint32_t>& palette) {
    size_t entries = size_t(2) << tableBits(palette.size());
    for (size_t i = 0; i < entries; ++i) {
        uint32_t c = i < palette.size() ? palette[i] : 0;
        out += char((c >> 16) & 0xFF);
        out += char((c >> 8) & 0xFF);
        out += char(c & 0xFF);
    }
}

// Four passes over the rows: a frame 5 rows high comes out as 0, 4, 2, 1, 3. The pixels must hold
// all width x height indices.
std::vector<uint8_t> interlaceOrder(const Frame& f) {
    std::vector<uint8_t> out;
    static constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int r = kStart[pass]; r < f.height; r += kStep[pass])
            out.insert(out.end(), f.pixels.begin() + r * f.width,
                       f.pixels.begin() + (r + 1) * f.width);
    return out;
}

}  // namespace

// At most 7 bits wait in the buffer when a code is added, so GIF's widths of up to 12 fit. A code
// must not exceed its width, or it spills into the next one. Codes 4, 1, 5 of 3 bits each pack to
// 4C 01.
std::string packCodes(const std::vector<std::pair<int, int>>& codes) {
    std::string out;
    uint32_t buffer = 0;
    int bits = 0;
    for (auto [code, width] : codes) {
        buffer |= uint32_t(code) << bits;
        bits += width;
        while (bits >= 8) {
            out += char(buffer & 0xFF);
            buffer >>= 8;
            bits -= 8;
        }
    }
    if (bits > 0) out += char(buffer & 0xFF);
    return out;
}

std::string lzwLiterals(int m, const std::vector<uint8_t>& indices) {
    int clear = 1 << m, width = m + 1;
    std::vector<std::pair<int, int>> codes{{clear, width}};
    int sinceClear = 0;
    for (uint8_t v : indices) {
        // A decoder adds a table entry for each literal after the first and widens its codes once
        // the table reaches 2 * clear. With m = 2 the table is cleared after every 2 literals, so
        // it never gets past code 6. This needs m of at least 2: with m = 1 the limit is 0 and is
        // met only before the first literal.
        if (sinceClear == clear - 2) {
            codes.emplace_back(clear, width);
            sinceClear = 0;
        }
        codes.emplace_back(v, width);
        ++sinceClear;
    }
    codes.emplace_back(clear + 1, width);
    return packCodes(codes);
}

// 300 bytes become a length of 255 with its data, a length of 45 with the rest, then the zero
// terminator. Empty data gives the terminator alone.
std::string subBlocks(const std::string& data) {
    std::string out;
    for (size_t i = 0; i < data.size(); i += 255) {
        size_t n = std::min<size_t>(255, data.size() - i);
        out += char(n);
        out += data.substr(i, n);
    }
    out += '\0';
    return out;
}

Frame solidFrame(int width, int height, uint8_t index, int delay) {
    Frame f;
    f.width = width;
    f.height = height;
    f.pixels.assign(size_t(width * height), index);
    f.delay = delay;
    return f;
}

std::string encode(const File& file) {
    std::string out = "GIF" + file.version;
    put16(out, file.width);
    put16(out, file.height);
    bool global = !file.globalPalette.empty();
    // 0x80 marks a global table and the low three bits hold its size code; 0x70 is the colour
    // resolution field.
    out += char(global ? 0x80 | 0x70 | tableBits(file.globalPalette.size()) : 0x70);
    // Zero bytes are appended as characters, since a string literal would end at the zero and add
    // nothing.
    out += '\0';
    out += '\0';
    if (global) putPalette(out, file.globalPalette);
    for (const Frame& f : file.frames) {
        if (f.delay || f.control || f.transparent) {
            out += "\x21\xF9\x04";
            out += char(f.transparent ? 1 : 0);
            put16(out, f.delay);
            out += char(f.transparentIndex);
            out += '\0';
        }
        out += '\x2C';
        put16(out, f.left);
        put16(out, f.top);
        put16(out, f.width);
        put16(out, f.height);
        bool local = !f.localPalette.empty();
        int packed =
            (local ? 0x80 | tableBits(f.localPalette.size()) : 0) | (f.interlaced ? 0x40 : 0);
        out += char(packed);
        if (local) putPalette(out, f.localPalette);
        const auto& palette = local ? f.localPalette : file.globalPalette;
        // The code size must cover each palette index: 16 colours need 4 bits. GIF allows no less
        // than 2, even for two colours.
        int m = f.minCodeSize ? f.minCodeSize : std::max(2, tableBits(palette.size()) + 1);
        out += char(m);
        // Raw data goes in unchanged, so it must bring its own sub-block lengths and terminator.
        if (!f.rawData.empty())
            out += f.rawData;
        else
            out += subBlocks(lzwLiterals(m, f.interlaced ? interlaceOrder(f) : f.pixels));
    }
    out += file.extra;
    if (file.trailer) out += ';';
    return out;
}

}  // namespace giftest
