/*
 * Holds a fixed set of keyed colours, each with a current value beside its default. The
 * constructor sets both from kDefaults, load overwrites only current values, and reset copies the
 * defaults back, so the effects of several loads add up until a reset.
 */
#include "engine/ThemeColourTable.h"

#include "util/Colour.h"

namespace {

// Defaults written as 0xRRGGBB and turned into COLORREF values below.
struct Default {
    const char16_t* key;
    uint32_t rgb;
};

// The number of rows must match kCount: one too many does not compile, one too few leaves an entry
// with a null key.
constexpr Default kDefaults[ThemeColourTable::kCount] = {
    {u"sys-menu-bc", 0x318ad6},      {u"sys-menu-fc", 0xffffff},
    {u"sys-menu-p-fc", 0x222222},    {u"sys-menu-p-bc", 0xffffff},
    {u"sys-sh-bc", 0x00bbf6},        {u"sys-sh-action-bc", 0x106098},
    {u"sys-sh-active-bc", 0x106098}, {u"sys-sh-ch-bc", 0x106098},
    {u"sys-sh-p-bc", 0x00bbf6},      {u"sys-sh-input-bc", 0xeaeaea},
    {u"sys-sh-static-bc", 0x09385e}, {u"sys-sh-action-fc", 0xf8f800},
    {u"sys-sh-actve-fc", 0xf8f800},  {u"sys-sh-ch-fc", 0xf8f800},
    {u"sys-sh-static-fc", 0xf8f800}, {u"sys-sh-p-fc", 0xf8f800},
    {u"sys-sh-input-fc", 0x000000},  {u"sys-sh-input-first-fc", 0xafafaf},
    {u"sys-label-fc", 0xffffff},     {u"sys-marquee-bc", 0x091023},
    {u"sys-marquee-fc", 0xa9a6ab},   {u"sys-progress-bc", 0xff0000},
    {u"sys-trade-avg-fc", 0xffffff},
};

constexpr plat::COLORREF fromRgb(uint32_t rgb) {
    // COLORREF has red in the low byte: 0x318ad6 splits into 0x31, 0x8a and 0xd6 and becomes
    // 0xd68a31.
    return plat::RGB((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
}

}  // namespace

ThemeColourTable::ThemeColourTable() {
    for (size_t i = 0; i < kCount; ++i) {
        plat::COLORREF c = fromRgb(kDefaults[i].rgb);
        entries_[i] = Entry{kDefaults[i].key, c, c};
    }
}

ThemeColourTable& ThemeColourTable::shared() {
    static ThemeColourTable table;
    return table;
}

void ThemeColourTable::load(const SettingsMap& map) {
    for (Entry& e : entries_) {
        auto it = map.find(e.key);
        if (it == map.end()) continue;
        // Parsed into a copy, so that a rejected value cannot disturb the current colour.
        plat::COLORREF c = e.colour;
        if (parseColour(it->second.value, c)) e.colour = c;
    }
}

void ThemeColourTable::reset() {
    for (Entry& e : entries_) e.colour = e.defaultColour;
}

std::optional<plat::COLORREF> ThemeColourTable::colour(plat::WStringView key) const {
    for (const Entry& e : entries_)
        if (key == e.key) return e.colour;
    return std::nullopt;
}
