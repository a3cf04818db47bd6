// The response frame every answer from a server arrives in: a 10-byte little-endian header
// and a payload that is stored, zlib-compressed or an "slh!" LZSS block. Once decompressed
// the payload is a 4-byte data length L, L data bytes and, on data channels with content
// kind 2 or 3, a 4-byte markup length M and M bytes of markup.
#pragma once

#include <cstddef>
#include <cstdint>

// The compression byte of the header.
enum class PacketCompression : uint8_t { Stored = 0, Slh = 1, Zlib = 2 };

struct ResponseFrameHeader {
    static constexpr size_t kSize = 10;
    // Frames shorter than this are ignored: a header and a data length at least.
    static constexpr size_t kMinFrame = kSize + 4;

    uint8_t channel = 0;       // 1, 2 page answer; 6 page to show; 3 and 7..52 data
    int16_t requestId = 0;     // the request's "pageid="; 0 = unsolicited
    int16_t screenId = 0;      // the request's "screenid="
    uint8_t contentKind = 0;   // data channels: 2 markup block for the page, 3 markup page
    uint8_t compression = 0;   // PacketCompression; other values read as stored
    uint8_t expansion = 0;     // decode buffer in payload sizes; 0 and 255 mean 10
    uint8_t handlerIndex = 0;  // channel 3: the handler in the channel's list

    // Reads the header of a frame of at least kSize bytes.
    static ResponseFrameHeader read(const uint8_t* frame) {
        ResponseFrameHeader h;
        h.channel = frame[0];
        h.requestId = static_cast<int16_t>(static_cast<uint16_t>(frame[1] | frame[2] << 8));
        h.screenId = static_cast<int16_t>(static_cast<uint16_t>(frame[3] | frame[4] << 8));
        h.contentKind = frame[5];
        h.compression = frame[6];
        h.expansion = frame[7];
        h.handlerIndex = frame[8];
        return h;
    }

    PacketCompression packetCompression() const {
        return compression == 1   ? PacketCompression::Slh
               : compression == 2 ? PacketCompression::Zlib
                                  : PacketCompression::Stored;
    }
    int expansionFactor() const { return expansion == 0 || expansion == 255 ? 10 : expansion; }
    bool isDataChannel() const { return isDataChannel(channel); }
    static bool isDataChannel(int channel) {
        return channel == 3 || (channel >= 7 && channel <= 52);
    }
    // Content kinds that carry a markup block after the data block.
    bool carriesMarkup() const { return contentKind == 2 || contentKind == 3; }
};

// Little-endian 32-bit signed value at p.
inline int32_t readInt32Le(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 |
                                static_cast<uint32_t>(p[3]) << 24);
}
