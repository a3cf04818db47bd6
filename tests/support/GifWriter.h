// GIF files written in memory for the decoder's tests: frames with local or global colour
// tables, graphic-control values and interlacing, LZW data made of literal codes, and raw
// code streams for malformed cases.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace giftest {

struct Frame {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<uint8_t> pixels;  // width x height colour indices, top row first
    int delay = 0;                // 1/100 s; a graphic-control block is written when set
    bool control = false;         // write a graphic-control block even without a delay
    bool transparent = false;
    int transparentIndex = 0;
    bool interlaced = false;             // pixels are then written in interlace order
    std::vector<uint32_t> localPalette;  // 0xRRGGBB; empty = none
    std::string rawData;                 // replaces the encoded image data when set
    int minCodeSize = 0;                 // 0: from the palette size
};

struct File {
    int width = 0, height = 0;
    std::vector<uint32_t> globalPalette;  // 0xRRGGBB; empty = none
    std::vector<Frame> frames;
    std::string version = "89a";
    std::string extra;  // written before the trailer
    bool trailer = true;
};

std::string encode(const File& file);

// Literal LZW codes of the indices with a clear code often enough that the code width
// never grows, then the end code.
std::string lzwLiterals(int minCodeSize, const std::vector<uint8_t>& indices);
// Packs (code, width) pairs least significant bit first.
std::string packCodes(const std::vector<std::pair<int, int>>& codes);
// Splits data into sub-blocks of at most 255 bytes and adds the terminator.
std::string subBlocks(const std::string& data);

// A frame of one colour index over the whole size.
Frame solidFrame(int width, int height, uint8_t index, int delay = 0);

}  // namespace giftest
