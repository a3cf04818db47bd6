/*
 * Encodes text for use in a URL, and adds or replaces query parameters by cutting the URL into
 * pieces and joining them again. addUrlParam appends even when the name is already there;
 * setUrlParam looks the name up with findParam and replaces its first occurrence. Both write name
 * and value as given, so text with reserved characters has to go through urlEncode first.
 */
#include "util/UrlUtils.h"

namespace {

using plat::WString;
using plat::WStringView;

bool isUnreserved(char16_t c) {
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
        return true;
    static constexpr WStringView kMarks = u"-_.!~*'()";
    return kMarks.find(c) != WStringView::npos;
}

// The high four bits come first: 0xE4 gives "%E4".
void appendEscape(WString& out, unsigned byte) {
    static constexpr char16_t kHex[] = u"0123456789ABCDEF";
    out.push_back(u'%');
    out.push_back(kHex[(byte >> 4) & 0xF]);
    out.push_back(kHex[byte & 0xF]);
}

// Position of the parameter `name` in `query` (the text after "?", without fragment): at
// the start or after "&", followed by "=", "&" or the end. npos when absent.
size_t findParam(WStringView query, WStringView name) {
    // A refused match moves the search on by one unit: "id" in "uid=1&id=2" is found at 1, refused
    // because "u" stands before it, and accepted at 6. Case matters.
    for (size_t pos = query.find(name); pos != WStringView::npos; pos = query.find(name, pos + 1)) {
        const size_t end = pos + name.size();
        const bool startsParam = pos == 0 || query[pos - 1] == u'&';
        const bool endsName = end == query.size() || query[end] == u'=' || query[end] == u'&';
        if (startsParam && endsName) return pos;
    }
    return WStringView::npos;
}

}  // namespace

WString urlEncode(WStringView text) {
    // Through UTF-8, which encodes a surrogate pair as one character and a lone surrogate
    // as U+FFFD.
    const std::string utf8 = plat::toUtf8(text);
    WString out;
    // In the worst case each byte becomes three units.
    out.reserve(utf8.size() * 3);
    for (const char b : utf8) {
        const auto byte = static_cast<unsigned char>(b);
        if (isUnreserved(byte)) {
            out.push_back(byte);
        } else if (byte == ' ') {
            // A "+" in the text is not unreserved and becomes "%2B", so the two stay distinct.
            out.push_back(u'+');
        } else {
            appendEscape(out, byte);
        }
    }
    return out;
}

WString addUrlParam(WStringView url, WStringView name, WStringView value) {
    if (url.empty() || name.empty()) return WString(url);
    const size_t q = url.find(u'?');
    const size_t hash = url.find(u'#');
    // npos is the largest value, so min picks whichever mark comes first, or takes the whole url
    // when it has neither.
    const WStringView base = url.substr(0, std::min(q, hash));
    WStringView query, fragment;
    if (q != WStringView::npos) {
        // The query ends at a "#" after it and the fragment at a "?" after it, so they may stand
        // in either order: "p#f?a=1" with b and 2 becomes "p?a=1&b=2#f".
        const size_t qEnd = url.find(u'#', q);
        query = url.substr(q, qEnd == WStringView::npos ? WStringView::npos : qEnd - q);
    }
    if (hash != WStringView::npos) {
        const size_t fEnd = url.find(u'?', hash);
        fragment = url.substr(hash, fEnd == WStringView::npos ? WStringView::npos : fEnd - hash);
    }
    WString out;
    out.reserve(url.size() + name.size() + value.size() + 2);
    out.append(base).append(query).append(q != WStringView::npos ? u"&" : u"?");
    out.append(name).append(u"=").append(value).append(fragment);
    return out;
}

WString setUrlParam(WStringView url, WStringView name, WStringView value) {
    if (name.empty()) return WString(url);
    const size_t q = url.find(u'?');
    WString out(url.substr(0, q == WStringView::npos ? url.size() : q + 1));
    if (q == WStringView::npos) return out.append(u"?").append(name).append(u"=").append(value);
    WStringView rest = url.substr(q + 1), fragment;
    // The fragment is cut off before the search so that a name inside it is not taken for a
    // parameter.
    if (const size_t hash = rest.find(u'#'); hash != WStringView::npos) {
        fragment = rest.substr(hash);
        rest = rest.substr(0, hash);
    }
    const size_t pos = findParam(rest, name);
    if (pos == WStringView::npos) {
        // An empty query, as in "p?", gets no "&" before the new parameter.
        if (!rest.empty()) out.append(rest).append(u"&");
        return out.append(name).append(u"=").append(value).append(fragment);
    }
    // Keep everything up to the name, write the new value, drop the old one (up to the
    // next "&"). A name without "=" gets one.
    const size_t nameEnd = pos + name.size();
    // Setting a to 9 in "p?a=1&b=2#f": nameEnd is 1 and valueEnd 3, so "a", "=9", "&b=2" and "#f"
    // follow "p?".
    size_t valueEnd = rest.find(u'&', nameEnd);
    if (valueEnd == WStringView::npos) valueEnd = rest.size();
    out.append(rest.substr(0, nameEnd)).append(u"=").append(value);
    return out.append(rest.substr(valueEnd)).append(fragment);
}
