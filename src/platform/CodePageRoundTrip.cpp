// UTF-8 text through a DBCS code page and back in one pass. Every character has one fixed
// round trip (the conversions are stateless), so the round trip of each BMP character is
// kept in a table, filled one block of 256 characters at a time with two conversions of
// the whole block, on the block's first use.
#include <array>
#include <atomic>
#include <memory>
#include <mutex>

#include "platform/CodePage.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plat {
namespace {

// Between the characters of a block while it is converted: an ASCII unit no DBCS
// character's bytes contain, so the converted block splits back into its characters.
constexpr char16_t kSeparator = 0x01;
// In a table: the character's round trip is not one unit, so it is converted alone.
constexpr char16_t kConvertAlone = 0;

class RoundTripTable {
  public:
    explicit RoundTripTable(unsigned codePage) : page_(codePage) {}

    const char16_t* block(unsigned high) {
        if (const char16_t* b = blocks_[high].load(std::memory_order_acquire)) return b;
        std::lock_guard<std::mutex> guard(lock_);
        if (const char16_t* b = blocks_[high].load(std::memory_order_relaxed)) return b;
        made_[high] = make(high);
        blocks_[high].store(made_[high].get(), std::memory_order_release);
        return made_[high].get();
    }

    void appendAlone(WString& out, char16_t c) const {
        out += multiByteToWide(page_, wideToMultiByte(page_, WStringView(&c, 1)));
    }

  private:
    std::unique_ptr<char16_t[]> make(unsigned high) const {
        auto table = std::make_unique<char16_t[]>(256);
        if (high >= 0xD8 && high <= 0xDF) {  // lone surrogates: no character of any page
            for (int i = 0; i < 256; ++i) table[i] = u'?';
            return table;
        }
        WString block;
        block.reserve(512);
        // ASCII passes unchanged, and its 0x01 would be taken for the separator.
        const auto isAscii = [high](unsigned low) { return high == 0 && low < 0x80; };
        for (unsigned low = 0; low < 256; ++low) {
            block.push_back(isAscii(low) ? u'A' : char16_t(high << 8 | low));
            block.push_back(kSeparator);
        }
        const WString back = multiByteToWide(page_, wideToMultiByte(page_, block));
        size_t start = 0;
        for (unsigned low = 0; low < 256; ++low) {
            const size_t end = back.find(kSeparator, start);
            const bool single = end != WString::npos && end == start + 1;
            table[low] = isAscii(low) ? char16_t(low) : single ? back[start] : kConvertAlone;
            start = end == WString::npos ? back.size() : end + 1;
        }
        return table;
    }

    const unsigned page_;
    std::mutex lock_;
    std::array<std::atomic<const char16_t*>, 256> blocks_{};
    std::array<std::unique_ptr<char16_t[]>, 256> made_;
};

RoundTripTable* tableFor(unsigned codePage) {
    static RoundTripTable* gbk = new RoundTripTable(CP_GBK);
    static RoundTripTable* big5 = new RoundTripTable(CP_BIG5);
    if (codePage == CP_ACP || codePage == CP_GBK) return gbk;
    if (codePage == CP_BIG5) return big5;
    return nullptr;
}

// Units gathered on the stack and appended in pieces, so the result is written once.
class Output {
  public:
    explicit Output(size_t expected) { out_.reserve(expected); }
    char16_t* room(size_t n) {
        if (kSize - used_ < n) flush();
        return buf_ + used_;
    }
    void advance(size_t n) { used_ += n; }
    void push(char16_t c) { *room(1) = c, ++used_; }
    WString& text() {
        flush();
        return out_;
    }
    WString take() { return std::move(text()); }

  private:
    void flush() {
        out_.append(buf_, used_);
        used_ = 0;
    }
    static constexpr size_t kSize = 512;
    char16_t buf_[kSize];
    size_t used_ = 0;
    WString out_;
};

// Copies a run of ASCII bytes at s[i] as units; returns how many it took.
size_t copyAscii(std::string_view s, size_t i, Output& out) {
    const size_t from = i;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    while (s.size() - i >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i));
        if (_mm_movemask_epi8(v) != 0) break;
        char16_t* dst = out.room(16);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 8), _mm_unpackhi_epi8(v, zero));
        out.advance(16);
        i += 16;
    }
#endif
    for (; i < s.size() && uint8_t(s[i]) < 0x80; ++i) out.push(char16_t(uint8_t(s[i])));
    return i - from;
}

}  // namespace

WString utf8ThroughCodePage(std::string_view utf8, unsigned codePage) {
    RoundTripTable* table = tableFor(codePage);
    if (!table) return codePage == CP_UTF8 ? fromUtf8(utf8) : WString();
    Output out(utf8.size());
    const char16_t* block = nullptr;
    unsigned blockHigh = 0x100;
    for (size_t i = 0; i < utf8.size();) {
        i += copyAscii(utf8, i, out);
        if (i >= utf8.size()) break;
        const uint32_t cp = decodeUtf8(utf8, i);
        if (cp >= 0x10000) {  // no DBCS page holds a character beyond the BMP
            out.push(u'?');
            continue;
        }
        if ((cp >> 8) != blockHigh) block = table->block(blockHigh = cp >> 8);
        const char16_t c = block[cp & 0xFF];
        if (c != kConvertAlone)
            out.push(c);
        else
            table->appendAlone(out.text(), char16_t(cp));
    }
    return out.take();
}

}  // namespace plat
