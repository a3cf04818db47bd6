// GIF blocks and the composition of frames; the LZW stage is in GifLzw.cpp.
#include "widgets/GifDecoder.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/Files.h"
#include "ui/ImageCache.h"

namespace {

// Turns a GIF held in memory into frames of palette indexes, each as large as the whole logical
// screen. Decoder::run reads the header and then one block after another through a Reader whose
// cursor all steps share. A graphic control extension waits in pending for the next image, which
// frame() unpacks, puts into row order and hands to compose. Steps report by a reason string, null
// for success. A reason from a block drops the whole result, except that one beginning with
// "truncated" ends the reading and keeps the finished frames.
constexpr uint8_t kExtension = 0x21, kImage = 0x2C, kTrailer = 0x3B;
constexpr uint8_t kGraphicControl = 0xF9, kPlainText = 0x01, kComment = 0xFE, kApplication = 0xFF;

// A cursor over bytes it neither copies nor owns, so they must outlive it. pos_ never passes
// size_, so size_ - pos_ cannot wrap around, and a failed u8, u16 or take leaves the cursor where
// it was.
class Reader {
  public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool u8(uint8_t& v) {
        if (pos_ >= size_) return false;
        v = data_[pos_++];
        return true;
    }
    bool u16(uint16_t& v) {
        if (size_ - pos_ < 2) return false;
        // Low byte first: 0x40 0x01 reads as 0x0140, which is 320.
        v = uint16_t(data_[pos_] | data_[pos_ + 1] << 8);
        pos_ += 2;
        return true;
    }
    const uint8_t* take(size_t n) {
        if (size_ - pos_ < n) return nullptr;
        const uint8_t* p = data_ + pos_;
        pos_ += n;
        return p;
    }
    // Data sub-blocks up to the zero length; appended to `out` when given.
    bool subBlocks(std::vector<uint8_t>* out) {
        for (;;) {
            uint8_t n = 0;
            if (!u8(n)) return false;
            if (n == 0) return true;
            const uint8_t* p = take(n);
            if (!p) return false;
            if (out) out->insert(out->end(), p, p + n);
        }
    }

  private:
    const uint8_t* data_;
    size_t size_, pos_ = 0;
};

struct GraphicControl {
    bool transparent = false;
    uint8_t transparentIndex = 0;
    uint16_t delay = 0;
};

// Lets a caller record the reason and return null in one statement; error may be null.
struct Failure {
    std::string* error;
    std::unique_ptr<GifAnimation> operator()(const char* why) const {
        if (error) *error = why;
        return nullptr;
    }
};

std::vector<plat::PaletteEntry> readPalette(Reader& in, int entries, bool& ok) {
    // Has kPaletteSize entries whatever the table's size; those not read keep their default.
    std::vector<plat::PaletteEntry> palette(GifAnimation::kPaletteSize);
    const uint8_t* p = in.take(size_t(entries) * 3);
    ok = p != nullptr;
    // The file stores red, green, blue; each entry is filled from blue back to red.
    for (int i = 0; ok && i < entries; ++i)
        palette[size_t(i)] = plat::PaletteEntry{p[3 * i + 2], p[3 * i + 1], p[3 * i], 0};
    return palette;
}

bool readGraphicControl(Reader& in, GraphicControl& gc) {
    for (;;) {
        uint8_t n = 0;
        if (!in.u8(n)) return false;
        if (n == 0) return true;
        const uint8_t* p = in.take(n);
        if (!p) return false;
        // Blocks of another length are stepped over; of two with length 4 the later wins.
        if (n == 4) {
            gc.transparent = (p[0] & 0x01) != 0;
            gc.delay = uint16_t(p[1] | p[2] << 8);
            gc.transparentIndex = p[3];
        }
    }
}

struct FrameDescriptor {
    uint16_t left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;
};

// The frame's pixels over the previous frame (or zeros), clipped to the logical screen.
void compose(const GifAnimation& gif, const FrameDescriptor& d, const std::vector<uint8_t>& raster,
             const GraphicControl& gc, GifFrame& frame) {
    // The pointer holds during compose because the new frame is pushed only afterwards.
    const GifFrame* previous = gif.frames.empty() ? nullptr : &gif.frames.back();
    // A frame that leaves part of the screen uncovered (also by its offset) is drawn over
    // the previous picture.
    bool partial =
        d.left > 0 || d.top > 0 || d.left + d.width < gif.width || d.top + d.height < gif.height;
    if (previous && partial)
        frame.pixels = previous->pixels;
    else
        frame.pixels.assign(size_t(gif.stride) * size_t(gif.height), 0);
    // A first frame has nothing beneath it, so its transparent index is stored like any other.
    bool skipTransparent = gc.transparent && previous;
    // A frame 50 rows high at top 80 on a screen of 100 keeps 20 rows; a top beyond the screen
    // gives a negative count, caught below.
    int rows = std::min(int(d.height), gif.height - int(d.top));
    int cols = std::min(int(d.width), gif.width - int(d.left));
    if (rows <= 0 || cols <= 0) return;  // wholly outside the logical screen
    for (int fy = 0; fy < rows; ++fy) {
        const uint8_t* src = raster.data() + size_t(fy) * d.width;
        uint8_t* dst = frame.pixels.data() + size_t(d.top + fy) * size_t(gif.stride) + d.left;
        for (int fx = 0; fx < cols; ++fx)
            if (!skipTransparent || src[fx] != gc.transparentIndex) dst[fx] = src[fx];
    }
}

}  // namespace

// A frame's own palette comes first; null is left for a frame with neither, which Decoder::frame
// refuses.
const plat::PaletteEntry* GifAnimation::paletteOf(const GifFrame& frame) const {
    if (frame.ownPalette && !frame.palette.empty()) return frame.palette.data();
    return hasGlobalPalette ? globalPalette.data() : nullptr;
}

namespace {

struct Decoder {
    Decoder(const uint8_t* data, size_t size, std::string* error) : in(data, size), fail{error} {}

    Reader in;
    Failure fail;
    std::unique_ptr<GifAnimation> gif = std::make_unique<GifAnimation>();
    GraphicControl pending;
    size_t totalBytes = 0;

    std::unique_ptr<GifAnimation> run();
    const char* header();
    const char* frame();
    const char* extension();
};

const char* Decoder::header() {
    const uint8_t* h = in.take(6);
    if (!h || std::memcmp(h, "GIF", 3) != 0) return "not a GIF";
    // Compared as bytes, so "87a" and "89a" pass and "90a" does not.
    if (std::memcmp(h + 3, "89a", 3) > 0) return "GIF version after 89a";
    uint16_t w = 0, hgt = 0;
    uint8_t packed = 0, background = 0, aspect = 0;
    if (!in.u16(w) || !in.u16(hgt) || !in.u8(packed) || !in.u8(background) || !in.u8(aspect))
        return "truncated header";
    if (w == 0 || hgt == 0 || w > GifLimits::kMaxSide || hgt > GifLimits::kMaxSide)
        return "logical screen size out of range";
    gif->width = w;
    gif->height = hgt;
    // Rows are padded to a multiple of 4: w = 5 gives 8, and w = 8 stays 8.
    gif->stride = (w + 3) & ~3;
    if (packed & 0x80) {
        bool ok = false;
        // Three bits give the size: 0 means 2 entries, 7 means 256.
        gif->globalPalette = readPalette(in, 1 << ((packed & 0x07) + 1), ok);
        if (!ok) return "truncated global colour table";
        gif->hasGlobalPalette = true;
    }
    return nullptr;
}

const char* Decoder::extension() {
    uint8_t label = 0;
    if (!in.u8(label)) return "truncated extension";
    if (label == kGraphicControl) return readGraphicControl(in, pending) ? nullptr : "truncated";
    if (label == kPlainText || label == kComment || label == kApplication)
        return in.subBlocks(nullptr) ? nullptr : "truncated extension";
    return "unknown extension label";
}

const char* Decoder::frame() {
    FrameDescriptor d;
    uint8_t packed = 0, minCodeSize = 0;
    if (!in.u16(d.left) || !in.u16(d.top) || !in.u16(d.width) || !in.u16(d.height) ||
        !in.u8(packed))
        return "truncated image descriptor";
    d.interlaced = (packed & 0x40) != 0;
    GifFrame frame;
    if (packed & 0x80) {
        bool ok = false;
        frame.palette = readPalette(in, 1 << ((packed & 0x07) + 1), ok);
        if (!ok) return "truncated local colour table";
        frame.ownPalette = true;
    } else if (!gif->hasGlobalPalette) {
        return "frame without a palette";
    }
    std::vector<uint8_t> data;
    // LZW codes may cross sub-block borders, so the blocks are joined before decoding.
    if (!in.u8(minCodeSize) || !in.subBlocks(&data)) return "truncated image data";
    if ((long long)d.width * d.height > GifLimits::kMaxPixels) return "frame too large";
    if (gif->frames.size() >= GifLimits::kMaxFrames) return "too many frames";
    // Counted by the screen and not by the frame's own size, because compose stores a whole screen
    // each time.
    totalBytes += size_t(gif->stride) * size_t(gif->height);
    if (totalBytes > GifLimits::kMaxTotalBytes) return "frames too large together";
    // Zero-filled, so pixels the LZW stage leaves unwritten are index 0.
    std::vector<uint8_t> decoded(size_t(d.width) * d.height);
    size_t written = 0;
    if (!decoded.empty() && !decodeGifLzw(minCodeSize, data.data(), data.size(), decoded.data(),
                                          decoded.size(), written))
        return "bad LZW data";
    std::vector<uint8_t> raster;
    if (d.interlaced && !decoded.empty()) {
        raster.assign(decoded.size(), 0);
        std::vector<int> order = gifInterlacedRows(d.height);
        // The k-th stored row belongs at order[k]; an interlaced GIF of 8 rows stores them as 0,
        // 4, 2, 6, 1, 3, 5, 7.
        for (size_t k = 0; k < order.size(); ++k)
            std::memcpy(&raster[size_t(order[k]) * d.width], &decoded[k * d.width], d.width);
    } else {
        raster = std::move(decoded);
    }
    frame.number = uint32_t(gif->frames.size() + 1);
    // GIF counts hundredths of a second: a delay of 10 becomes 100 ms.
    frame.delayMs = uint32_t(pending.delay) * 10;
    compose(*gif, d, raster, pending, frame);
    gif->frames.push_back(std::move(frame));
    // A graphic control serves one image; without this the next would inherit its delay and
    // transparency.
    pending = GraphicControl{};
    return nullptr;
}

std::unique_ptr<GifAnimation> Decoder::run() {
    if (const char* why = header()) return fail(why);
    for (;;) {
        uint8_t tag = 0;
        if (!in.u8(tag) || tag == kTrailer) break;  // a file cut short keeps its whole frames
        const char* why = nullptr;
        if (tag == 0) continue;
        if (tag == kExtension)
            why = extension();
        else if (tag == kImage)
            why = frame();
        else
            why = "unknown block";
        // The prefix carries meaning: a reason for data that merely ends early must begin with
        // these 9 letters, or the finished frames are thrown away.
        if (why && std::strncmp(why, "truncated", 9) == 0) break;
        if (why) return fail(why);
    }
    if (gif->frames.empty()) return fail("no frame");
    // gif is a member, so the move must be spelled out; it leaves the decoder empty, good for one
    // run.
    return std::move(gif);
}

}  // namespace

// Frames and palettes are copies, so data need not outlive the call; error is written only on
// failure.
std::unique_ptr<GifAnimation> decodeGif(const uint8_t* data, size_t size, std::string* error) {
    if (!data) return Failure{error}("no data");
    Decoder decoder(data, size, error);
    return decoder.run();
}

std::unique_ptr<GifAnimation> decodeGifFile(plat::WStringView path) {
    if (resourceHostPath(path).empty()) return nullptr;
    std::optional<std::string> bytes = plat::readWholeFile(path, GifLimits::kMaxFileBytes);
    if (!bytes) return nullptr;
    // No error string is passed, so an unreadable file and a bad GIF both come back as plain null.
    return decodeGif(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
}
