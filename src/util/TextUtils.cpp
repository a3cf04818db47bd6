/*
 * Splits text, converts it between code pages and tests its characters, with no state kept between
 * calls. The splitString and splitTopLevel overloads all end in splitWhere, which finds the
 * delimiters and asks a callback whether each one counts. splitAtChar has its own loop and differs
 * for empty text, where it gives one piece instead of none. The digit and letter tests accept
 * ASCII only, so full-width digits fail them.
 */
#include "util/TextUtils.h"

#include "platform/CodePage.h"

namespace {

bool isAsciiDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}
bool isAsciiAlnum(char16_t c) {
    return isAsciiDigit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The shared loop of splitString and splitTopLevel: a match at i counts when `counts`
// says so (it sees every unit in order, matches or not).
template <typename Counts>
WStringList splitWhere(plat::WStringView delimiter, plat::WStringView text, bool trimmed,
                       Counts counts) {
    WStringList out;
    if (text.empty()) return out;
    auto add = [&](plat::WStringView piece) {
        out.push_back(trimmed ? plat::trim(piece) : plat::WString(piece));
    };
    size_t start = 0;
    if (!delimiter.empty()) {
        // The bound is written as a sum because the difference of the two sizes would wrap around
        // for a delimiter longer than the text.
        for (size_t i = 0; i + delimiter.size() <= text.size(); ++i) {
            const bool match = text.compare(i, delimiter.size(), delimiter) == 0;
            // counts stands first because && would otherwise skip it at units that do not match,
            // and the depth kept by splitTopLevel would miss the parentheses.
            if (counts(text[i]) && match) {
                add(text.substr(start, i - start));
                start = i + 1;
            }
        }
    }
    add(text.substr(start));
    return out;
}

}  // namespace

WStringList splitAtChar(plat::WStringView text, char16_t ch) {
    WStringList out;
    size_t start = 0;
    for (size_t pos = text.find(ch); pos != plat::WStringView::npos; pos = text.find(ch, start)) {
        out.emplace_back(text.substr(start, pos - start));
        start = pos + 1;
    }
    out.emplace_back(text.substr(start));
    return out;
}

WStringList splitString(plat::WStringView delimiter, plat::WStringView text) {
    return splitWhere(delimiter, text, true, [](char16_t) { return true; });
}

WStringList splitString(char16_t delimiter, plat::WStringView text) {
    // The view points at the parameter, which lives until the call returns; the pieces are copies,
    // so none refers to it.
    return splitString(plat::WStringView(&delimiter, 1), text);
}

WStringList splitTopLevel(plat::WStringView delimiter, plat::WStringView text) {
    // For "a(b,c),d" split at "," the depth is 1 at the first comma and 0 at the second, giving
    // "a(b,c)" and "d". An unmatched ")" takes it to -1, so "a),b" stays whole.
    int depth = 0;
    // The depth is updated with the unit at the match position before the test.
    return splitWhere(delimiter, text, false, [&depth](char16_t c) {
        if (c == u'(') ++depth;
        if (c == u')') --depth;
        return depth == 0;
    });
}

WStringList splitTopLevel(char16_t delimiter, plat::WStringView text) {
    return splitTopLevel(plat::WStringView(&delimiter, 1), text);
}

std::optional<std::string> convertCodePage(std::string_view text, unsigned sourcePage,
                                           unsigned targetPage) {
    bool ok = true;
    const plat::WString wide = plat::multiByteToWide(sourcePage, text, &ok);
    // ok is tested after each conversion, so the second one never works on the result of a failed
    // first.
    if (!ok) return std::nullopt;
    std::string out = plat::wideToMultiByte(targetPage, wide, &ok);
    if (!ok) return std::nullopt;
    return out;
}

bool isDigits(plat::WStringView text) {
    if (text.empty()) return false;
    for (char16_t c : text)
        if (!isAsciiDigit(c)) return false;
    return true;
}

bool isHexString(plat::WStringView text) {
    if (text.empty()) return false;
    for (char16_t c : text)
        if (!isAsciiDigit(c) && !(c >= u'a' && c <= u'f') && !(c >= u'A' && c <= u'F'))
            return false;
    return true;
}

bool isPhoneNumber(plat::WStringView text) {
    if (text.empty()) return false;
    // The position matters here: "+86" passes, "8+6" does not.
    for (size_t i = 0; i < text.size(); ++i)
        if (!isAsciiDigit(text[i]) && !(i == 0 && text[i] == u'+')) return false;
    return true;
}

bool startsWithNoCase(plat::WStringView text, plat::WStringView prefix) {
    return text.size() >= prefix.size() &&
           plat::equalsNoCase(text.substr(0, prefix.size()), prefix);
}

bool equalsNameOrAlias(plat::WStringView text, plat::WStringView longName,
                       plat::WStringView alias) {
    return plat::equalsNoCase(text, longName) || plat::equalsNoCase(text, alias);
}

plat::WString extractFirstWord(plat::WStringView text) {
    size_t b = 0;
    while (b < text.size() && !isAsciiAlnum(text[b])) ++b;
    size_t e = b;
    while (e < text.size() && isAsciiAlnum(text[e])) ++e;
    // When no letter or digit was found, b and e both equal the size; substr accepts that position
    // and gives an empty piece.
    return plat::WString(text.substr(b, e - b));
}

plat::WString keyName(int keyCode) {
    // The arrow codes 37 to 40 are also the characters %, &, ' and (, so those four are never
    // returned as themselves.
    switch (keyCode) {
        case 37:
            return u"left";
        case 38:
            return u"up";
        case 39:
            return u"right";
        case 40:
            return u"down";
        case 13:
            return u"up";
        case 8:
            return u"";
        default:
            break;
    }
    // Only the low 16 bits are used: 65 gives "A". Zero gives empty text, not a string holding one
    // NUL.
    const char16_t c = char16_t(keyCode & 0xFFFF);
    return c ? plat::WString(1, c) : plat::WString();
}
