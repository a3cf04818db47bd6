// The LZW stage of the GIF decoder and the order of interlaced rows.
#include <array>

#include "widgets/GifDecoder.h"

namespace {

constexpr int kTableSize = 4096;
constexpr int kMaxCodeWidth = 12;

// Codes are taken least significant bit first from the joined sub-block data.
class CodeReader {
  public:
    CodeReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    // Whole bytes are added above the bits still waiting, so a code may span two bytes. At most 11
    // bits wait before a refill, so the 32-bit buffer has room. With width 3 the byte 0x8C gives
    // 4, then 1, and leaves two bits for the next code. When the data ends inside a code, that
    // partial code is not returned.
    bool next(int width, int& code) {
        while (bits_ < width) {
            if (pos_ >= size_) return false;
            buffer_ |= uint32_t(data_[pos_++]) << bits_;
            bits_ += 8;
        }
        code = int(buffer_ & ((1u << width) - 1));
        buffer_ >>= width;
        bits_ -= width;
        return true;
    }

  private:
    const uint8_t* data_;
    size_t size_, pos_ = 0;
    uint32_t buffer_ = 0;
    int bits_ = 0;
};

// The string table as prefix chains: entry i is entry prefix[i] followed by suffix[i].
struct StringTable {
    // `length` tells emit where a string ends before it walks the chain, and `first` saves a walk
    // to the chain's start.
    std::array<uint16_t, kTableSize> prefix{}, length{};
    std::array<uint8_t, kTableSize> suffix{}, first{};
};

}  // namespace

bool decodeGifLzw(int minCodeSize, const uint8_t* data, size_t size, uint8_t* out, size_t capacity,
                  size_t& written) {
    written = 0;
    if (minCodeSize < 1 || minCodeSize > 8) return false;
    // With minCodeSize 2 the indices are 0 to 3, clear is 4, end is 5, the first free entry is 6
    // and codes start 3 bits wide.
    const int clear = 1 << minCodeSize, end = clear + 1;
    auto table = std::make_unique<StringTable>();
    for (int i = 0; i < clear; ++i) {
        table->length[size_t(i)] = 1;
        table->suffix[size_t(i)] = table->first[size_t(i)] = uint8_t(i);
    }
    int next = clear + 2, width = minCodeSize + 1, prev = -1;
    // The chain yields the last index first, so the string is written back to front into its
    // place. The capacity test comes before the first write, and a string that does not fit leaves
    // `written` unchanged.
    auto emit = [&](int code) {
        size_t n = table->length[size_t(code)];
        if (n > capacity - written) return false;
        for (size_t k = n; k-- > 0; code = table->prefix[size_t(code)])
            out[written + k] = table->suffix[size_t(code)];
        written += n;
        return true;
    };
    CodeReader reader(data, size);
    int code = 0;
    while (reader.next(width, code)) {  // running out of data ends the frame
        if (code == clear) {
            next = clear + 2;
            width = minCodeSize + 1;
            prev = -1;
            continue;
        }
        if (code == end) return true;
        if (prev < 0) {
            // Without a previous code just the single-index entries are defined; clear and end
            // were handled above, so this refuses the rest.
            if (code > end) return false;
            if (!emit(code)) return false;
            prev = code;
            continue;
        }
        if (code > next) return true;  // past the next free entry: the frame ends here
        if (next >= kTableSize) return false;
        // A code equal to `next` names the entry being built now: the previous string followed by
        // its own first index. With minCodeSize 2, the codes 4, 1, 6 give 1 and then 1 1. The
        // entry must therefore be stored before emit reads it.
        int head = code < next ? table->first[size_t(code)] : table->first[size_t(prev)];
        table->prefix[size_t(next)] = uint16_t(prev);
        table->suffix[size_t(next)] = uint8_t(head);
        table->first[size_t(next)] = table->first[size_t(prev)];
        table->length[size_t(next)] = uint16_t(table->length[size_t(prev)] + 1);
        if (!emit(code)) return false;
        // Once entry 7 is stored, `next` is 8 and codes grow from 3 to 4 bits; at 12 bits the
        // width stays.
        if (++next == (1 << width) && width < kMaxCodeWidth) ++width;
        prev = code;
    }
    return true;
}

// For 10 rows the order is 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9. A height of zero or less
// gives an empty list.
std::vector<int> gifInterlacedRows(int height) {
    std::vector<int> rows;
    rows.reserve(size_t(height > 0 ? height : 0));
    static constexpr int kStart[] = {0, 4, 2, 1};
    static constexpr int kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int r = kStart[pass]; r < height; r += kStep[pass]) rows.push_back(r);
    return rows;
}
