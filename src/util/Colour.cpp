/*
 * Turns a colour text into a COLORREF in steps: parseColour drops the first character or looks the
 * name up in a sorted table, checks that the result is hexadecimal, and hands it to parseHex.
 * parseHex reports no failure and just stops at the first character that is not a digit, so the
 * check before it is what rejects bad text.
 */
#include "util/Colour.h"

#include <algorithm>
#include <array>
#include <utility>

#include "util/TextUtils.h"

namespace {

// Sorted by name for a binary search; a constant table needs no first-use building.
constexpr std::array<std::pair<plat::WStringView, plat::WStringView>, 17> kColourNames{{
    {u"aqua", u"00ffff"},
    {u"black", u"000000"},
    {u"blue", u"0000ff"},
    {u"fuchsia", u"ff00ff"},
    {u"gray", u"808080"},
    {u"green", u"008000"},
    {u"lime", u"00ff00"},
    {u"maroon", u"800000"},
    {u"navy", u"000080"},
    {u"olive", u"808000"},
    {u"orange", u"ffa500"},
    {u"purple", u"800080"},
    {u"red", u"ff0000"},
    {u"silver", u"c0c0c0"},
    {u"teal", u"008080"},
    {u"white", u"ffffff"},
    {u"yellow", u"ffff00"},
}};

// An entry out of order stops the build; the binary search could miss names in an unsorted table.
static_assert(std::is_sorted(kColourNames.begin(), kColourNames.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; }));

int hexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

}  // namespace

plat::WString colourNameToHex(plat::WStringView name) {
    const auto it =
        std::lower_bound(kColourNames.begin(), kColourNames.end(), name,
                         [](const auto& e, plat::WStringView n) { return e.first < n; });
    // lower_bound gives the first name not below the one sought, so "pink" lands on "purple" and
    // must still be compared.
    if (it == kColourNames.end() || it->first != name) return {};
    return plat::WString(it->second);
}

plat::COLORREF parseHex(plat::WStringView text) {
    // "%x" on the first six characters: blanks, a sign and a "0x" prefix are allowed.
    text = text.substr(0, 6);
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X') &&
        i + 2 < text.size() && hexValue(text[i + 2]) >= 0)
        i += 2;
    uint32_t v = 0;
    for (; i < text.size() && hexValue(text[i]) >= 0; ++i)
        v = (v << 4) | uint32_t(hexValue(text[i]));
    // Unsigned wrap-around: "-1" becomes 0xffffffff and ends as the colour 0xffffff.
    if (negative) v = 0u - v;
    // For "ff8000" blue 00 moves to the top byte, red ff to the bottom and green 80 stays, giving
    // 0x0080ff.
    return ((v << 16) & 0xffffff) | ((v >> 16) & 0xff) | (v & 0xff00);
}

bool parseColour(plat::WStringView text, plat::COLORREF& colour) {
    const plat::WString hex = text.find(u'#') == plat::WStringView::npos
                                  ? colourNameToHex(text)
                                  : plat::WString(text.substr(text.empty() ? 0 : 1));
    if (!isHexString(hex)) return false;
    colour = parseHex(hex);
    return true;
}
