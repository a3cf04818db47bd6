// The 23 theme colours of bars, menus, keypads, marquee, progress strip and labels, each
// with a built-in default that the settings of the same key may replace.
#pragma once

#include <array>
#include <optional>

#include "engine/SettingRecord.h"
#include "platform/Gdi.h"
#include "platform/Str.h"

class ThemeColourTable {
  public:
    struct Entry {
        const char16_t* key;
        plat::COLORREF defaultColour;
        plat::COLORREF colour;
    };
    static constexpr size_t kCount = 23;

    ThemeColourTable();
    // The process-wide table (user-interface thread).
    static ThemeColourTable& shared();

    // For each key the map holds, in table order: a value parseColour accepts replaces the
    // colour; another leaves it.
    void load(const SettingsMap& map);
    // Back to the built-in defaults.
    void reset();
    // The colour of a key; nothing for a key outside the table.
    std::optional<plat::COLORREF> colour(plat::WStringView key) const;
    const std::array<Entry, kCount>& entries() const { return entries_; }

  private:
    std::array<Entry, kCount> entries_;
};
