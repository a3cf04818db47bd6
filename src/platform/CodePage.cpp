#include "platform/CodePage.h"

#include <iconv.h>

#include <bit>
#include <cerrno>
#include <cstring>

// Undecodable input never stops a conversion. The DBCS pages give "?" for each byte that is
// no character: a lead byte followed by a byte of the trail range counts as one bad pair
// (one "?"), any other bad byte as one "?" on its own, so that ASCII after a broken lead
// byte (such as "<" in markup) survives. Characters a DBCS page cannot hold, lone
// surrogates among them, become one "?" each, as WideCharToMultiByte does. UTF-8 follows
// the shared UTF-8 helpers: U+FFFD per bad sequence.

namespace plat {
namespace {

enum class Page { Gbk, Big5, Utf8, Unsupported };

Page pageOf(unsigned codePage) {
    switch (codePage) {
        case CP_ACP:
        case CP_GBK:
            return Page::Gbk;
        case CP_BIG5:
            return Page::Big5;
        case CP_UTF8:
            return Page::Utf8;
        default:
            return Page::Unsupported;
    }
}

bool isLead(unsigned char b) {
    return b >= 0x81 && b <= 0xFE;
}

bool isTrail(Page page, unsigned char b) {
    if (b >= 0x40 && b <= 0x7E) return true;
    return page == Page::Gbk ? (b >= 0x80 && b <= 0xFE) : (b >= 0xA1 && b <= 0xFE);
}

constexpr const char* kWideName =
    std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

// iconv descriptors carry state, so each thread keeps its own, opened on first use.
class Converters {
  public:
    Converters() = default;
    Converters(const Converters&) = delete;
    Converters& operator=(const Converters&) = delete;
    ~Converters() {
        for (auto& row : cds_)
            for (iconv_t cd : row)
                if (cd != kNone) iconv_close(cd);
    }

    iconv_t get(Page page, bool toWide) {
        iconv_t& cd = cds_[page == Page::Big5][toWide];
        if (cd == kNone) {
            const char* narrow = page == Page::Big5 ? "CP950" : "CP936";
            cd = toWide ? iconv_open(kWideName, narrow) : iconv_open(narrow, kWideName);
        }
        if (cd != kNone) iconv(cd, nullptr, nullptr, nullptr, nullptr);  // initial state
        return cd;
    }

  private:
    static inline const iconv_t kNone = reinterpret_cast<iconv_t>(-1);
    iconv_t cds_[2][2] = {{kNone, kNone}, {kNone, kNone}};
};

thread_local Converters converters;

// Runs cd over in, appending to out (bytes). At each input sequence iconv rejects,
// badLength(rest, restLength) tells how many bytes to drop and `replacement` is written.
template <typename BadLength>
void convertAll(iconv_t cd, const char* in, size_t inLen, std::string& out,
                std::string_view replacement, BadLength badLength) {
    char* inp = const_cast<char*>(in);
    size_t inLeft = inLen;
    size_t used = 0;
    while (inLeft > 0) {
        if (out.size() - used < 8) out.resize(out.size() * 2 + 16);
        char* outp = out.data() + used;
        size_t outLeft = out.size() - used;
        size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
        used = out.size() - outLeft;
        if (r != static_cast<size_t>(-1)) continue;
        if (errno == E2BIG) {
            out.resize(out.size() * 2 + 16);
            continue;
        }
        // EILSEQ (bad sequence) or EINVAL (sequence cut off by the end of the input).
        size_t skip = badLength(inp, inLeft);
        if (skip == 0 || skip > inLeft) skip = inLeft > 0 ? 1 : 0;
        inp += skip;
        inLeft -= skip;
        if (out.size() - used < replacement.size()) out.resize(out.size() * 2 + 16);
        std::memcpy(out.data() + used, replacement.data(), replacement.size());
        used += replacement.size();
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    out.resize(used);
}

template <typename Char>
bool allAscii(std::basic_string_view<Char> s) {
    for (Char c : s)
        if (static_cast<uint32_t>(c) >= 0x80) return false;
    return true;
}

WString decodeDbcs(Page page, std::string_view bytes, bool& ok) {
    WString wide;
    if (allAscii(bytes)) return WString(bytes.begin(), bytes.end());
    iconv_t cd = converters.get(page, true);
    if (cd == reinterpret_cast<iconv_t>(-1)) return ok = false, wide;
    const char16_t question = u'?';
    std::string buf(bytes.size() * 2, '\0');  // one unit per byte at most
    convertAll(
        cd, bytes.data(), bytes.size(), buf,
        std::string_view(reinterpret_cast<const char*>(&question), 2),
        [page](const char* p, size_t left) -> size_t {
            auto b0 = static_cast<unsigned char>(p[0]);
            return (left >= 2 && isLead(b0) && isTrail(page, static_cast<unsigned char>(p[1]))) ? 2
                                                                                                : 1;
        });
    wide.resize(buf.size() / 2);
    std::memcpy(wide.data(), buf.data(), wide.size() * 2);
    return wide;
}

// glibc's iconv drops the Unicode tag characters (U+E0000 to U+E007F, pairs of 0xDB40 and
// 0xDC00-0xDC7F) that a page lacks instead of reporting them; they become "?" like any other
// character the page lacks.
bool isTagPair(WStringView text, size_t i) {
    return text[i] == 0xDB40 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
           text[i + 1] <= 0xDC7F;
}

WString withoutTagCharacters(WStringView text) {
    WString out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (isTagPair(text, i)) {
            out.push_back(u'?');
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::string encodeDbcs(Page page, WStringView text, bool& ok) {
    std::string bytes;
    if (allAscii(text)) {
        bytes.reserve(text.size());
        for (char16_t c : text) bytes.push_back(static_cast<char>(c));
        return bytes;
    }
    if (text.find(char16_t(0xDB40)) != WStringView::npos) {
        const WString plain = withoutTagCharacters(text);
        if (plain.size() != text.size()) return encodeDbcs(page, plain, ok);
    }
    iconv_t cd = converters.get(page, false);
    if (cd == reinterpret_cast<iconv_t>(-1)) return ok = false, bytes;
    bytes.resize(text.size() * 2);  // two bytes per unit at most
    convertAll(cd, reinterpret_cast<const char*>(text.data()), text.size() * 2, bytes, "?",
               [](const char* p, size_t left) -> size_t {
                   if (left < 2) return left;
                   char16_t u[2] = {};
                   std::memcpy(u, p, left >= 4 ? 4 : 2);
                   bool pair = left >= 4 && u[0] >= 0xD800 && u[0] <= 0xDBFF && u[1] >= 0xDC00 &&
                               u[1] <= 0xDFFF;
                   return pair ? 4 : 2;
               });
    return bytes;
}

template <typename Out, typename In>
Out convert(unsigned codePage, In in, bool* ok, Out (*utf8)(In), Out (*dbcs)(Page, In, bool&)) {
    bool good = true;
    Out out;
    Page page = pageOf(codePage);
    if (page == Page::Utf8)
        out = utf8(in);
    else if (page == Page::Unsupported)
        good = false;
    else
        out = dbcs(page, in, good);
    if (ok) *ok = good;
    return out;
}

}  // namespace

WString multiByteToWide(unsigned codePage, std::string_view bytes, bool* ok) {
    return convert<WString, std::string_view>(codePage, bytes, ok, fromUtf8, decodeDbcs);
}

std::string wideToMultiByte(unsigned codePage, WStringView text, bool* ok) {
    return convert<std::string, WStringView>(codePage, text, ok, toUtf8, encodeDbcs);
}

}  // namespace plat
