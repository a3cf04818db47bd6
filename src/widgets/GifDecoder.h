// The program's own GIF decoder for animated pictures: the whole file is decoded once into
// ready-to-draw 8-bit frames of the logical screen's size, each composed over the one
// before. Everything from the file is bounded: sizes, frame count and memory are checked,
// frames reaching past the logical screen are clipped, and any error refuses the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Dc.h"
#include "platform/Str.h"

struct GifFrame {
    uint32_t number = 0;   // 1-based
    uint32_t delayMs = 0;  // the GIF delay (1/100 s) x 10
    bool ownPalette = false;
    std::vector<plat::PaletteEntry> palette;  // 256 entries when ownPalette
    // Colour indices of the whole logical screen, top row first, rows of `stride` bytes.
    std::vector<uint8_t> pixels;
};

struct GifAnimation {
    static constexpr int kPaletteSize = 256;

    int width = 0, height = 0;  // the logical screen
    int stride = 0;             // bytes per row, a multiple of 4
    bool hasGlobalPalette = false;
    std::vector<plat::PaletteEntry> globalPalette;  // 256 entries when hasGlobalPalette
    std::vector<GifFrame> frames;

    // The palette a frame is drawn with: its own, else the global one.
    const plat::PaletteEntry* paletteOf(const GifFrame& frame) const;
};

struct GifLimits {
    static constexpr int kMaxSide = 4096;
    static constexpr long long kMaxPixels = 4096LL * 4096LL;  // one screen or one frame
    static constexpr size_t kMaxTotalBytes = 32u << 20;       // all composed frames together
    static constexpr size_t kMaxFrames = 4096;
    static constexpr size_t kMaxFileBytes = 16u << 20;
};

// Null when the data is not a GIF of version 87a or 89a, holds no frame, or anything in it
// is malformed or too large; `error` (when given) then says why.
std::unique_ptr<GifAnimation> decodeGif(const uint8_t* data, size_t size,
                                        std::string* error = nullptr);
// Reads a file inside the resource folder (device path) and decodes it; null when the path
// is refused, the file cannot be read or does not decode.
std::unique_ptr<GifAnimation> decodeGifFile(plat::WStringView path);

// LZW-decodes one frame's image data (its sub-blocks joined) into at most `capacity`
// indices. False when the stream is malformed: a bad first code, more output than the
// frame holds, or a table that overflows without a clear code. A code past the next free
// entry ends the frame. `written` is the number of indices produced.
bool decodeGifLzw(int minCodeSize, const uint8_t* data, size_t size, uint8_t* out, size_t capacity,
                  size_t& written);
// The row of the picture that the k-th row of an interlaced frame of `height` rows holds.
std::vector<int> gifInterlacedRows(int height);
