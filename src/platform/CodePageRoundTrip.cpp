// UTF-8 text through a DBCS code page and back in one pass. Every character has one fixed
// round trip (the conversions are stateless), so the round trip of each BMP character met
// is kept in a table. The characters a text brings that the table lacks are converted
// together after the pass, with two conversions for all of them, and filled in.
#include <algorithm>
#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/BmpTable.h"
#include "platform/CodePage.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plat {
namespace {

// Between the characters of a batch while it is converted: an ASCII unit no DBCS
// character's bytes contain, so the converted batch splits back into its characters.
constexpr char16_t kSeparator = 0x01;
// In a table: not converted yet (no character but NUL, which is ASCII, is looked up).
constexpr char16_t kUnknown = 0;
// In a table: the round trip is not one unit; `longer` holds it.
constexpr char16_t kLonger = 0xFFFF;

// A character not yet in the table: where its unit goes in the output.
struct Pending {
    size_t at;
    char16_t c;
};

class RoundTripTable {
  public:
    explicit RoundTripTable(unsigned codePage) : page_(codePage) {}

    char16_t lookup(char16_t c) const { return table_.get(c); }

    // Converts the pending characters the table lacks and writes every pending unit.
    void resolve(const std::vector<Pending>& pending, WString& out) {
        std::lock_guard<std::mutex> guard(lock_);
        WString batch;
        for (const Pending& p : pending) {
            if (lookup(p.c) != kUnknown) continue;
            table_.set(p.c, kLonger);  // taken into this batch
            batch.push_back(p.c);
            batch.push_back(kSeparator);
        }
        const WString back = multiByteToWide(page_, wideToMultiByte(page_, batch));
        size_t start = 0;
        for (size_t k = 0; k < batch.size(); k += 2) {
            start = std::min(start, back.size());
            const size_t end = std::min(back.find(kSeparator, start), back.size());
            const WStringView result = WStringView(back).substr(start, end - start);
            if (result.size() == 1 && result[0] != kLonger && result[0] != kUnknown)
                table_.set(batch[k], result[0]);
            else
                longer_[batch[k]] = WString(result);
            start = end + 1;
        }
        WString rebuilt;
        size_t done = 0;
        for (const Pending& p : pending) {
            const char16_t c = lookup(p.c);
            if (c != kLonger) {
                out[p.at] = c;
                continue;
            }
            // A round trip of another length than one: the text is written again.
            rebuilt.append(out, done, p.at - done).append(longer_[p.c]);
            done = p.at + 1;
        }
        if (done > 0) out = rebuilt.append(out, done);
    }

  private:
    const unsigned page_;
    std::mutex lock_;  // guards the writes to table_ and longer_
    BmpTable<char16_t, kUnknown> table_;
    std::map<char16_t, WString> longer_;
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
    size_t size() const { return out_.size() + used_; }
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
        // All 16 bytes are widened; only those before the first non-ASCII one are kept.
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i));
        char16_t* dst = out.room(16);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 8), _mm_unpackhi_epi8(v, zero));
        const int mask = _mm_movemask_epi8(v);
        const size_t ascii = mask ? size_t(__builtin_ctz(unsigned(mask))) : 16;
        out.advance(ascii);
        i += ascii;
        if (ascii < 16) return i - from;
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
    std::vector<Pending> pending;
    for (size_t i = 0; i < utf8.size();) {
        i += copyAscii(utf8, i, out);
        if (i >= utf8.size()) break;
        uint32_t cp = 0;
        const auto b0 = uint8_t(utf8[i]);
        if (b0 >= 0xE1 && b0 <= 0xEF && b0 != 0xED && utf8.size() - i >= 3 &&
            (uint8_t(utf8[i + 1]) & 0xC0) == 0x80 && (uint8_t(utf8[i + 2]) & 0xC0) == 0x80) {
            // Three bytes with no overlong or surrogate form: most Chinese text.
            cp = (b0 & 0x0Fu) << 12 | (uint8_t(utf8[i + 1]) & 0x3Fu) << 6 |
                 (uint8_t(utf8[i + 2]) & 0x3Fu);
            i += 3;
        } else {
            cp = decodeUtf8(utf8, i);
        }
        if (cp >= 0x10000) {  // no DBCS page holds a character beyond the BMP
            out.push(u'?');
            continue;
        }
        if (cp >= 0xD800 && cp <= 0xDFFF) {  // cannot come from UTF-8; no page holds one
            out.push(u'?');
            continue;
        }
        const char16_t c = table->lookup(char16_t(cp));
        if (c == kUnknown || c == kLonger) pending.push_back({out.size(), char16_t(cp)});
        out.push(c);
    }
    WString text = out.take();
    if (!pending.empty()) table->resolve(pending, text);
    return text;
}

}  // namespace plat
