// One setting in memory and the maps that hold them. Keys are lower case with hyphens; an
// "_" in a key is read as "-" wherever a key comes in (files, pages, actions).
#pragma once

#include <map>

#include "platform/Str.h"

namespace SettingSection {
// The default section; the only one of "QDConfig.ini" that is loaded again.
inline constexpr char16_t kSystem[] = u"info-system";
// Written to "QDConfig.ini" but never loaded again: such values last one run.
inline constexpr char16_t kData[] = u"info-data";
// The traffic counters, kept in a file of their own under "\windows\".
inline constexpr char16_t kRegInfo[] = u"info-RegInfo";
}  // namespace SettingSection

struct SettingRecord {
    plat::WString key;
    plat::WString value;
    plat::WString section = SettingSection::kSystem;
};

// Key to record, ordered by plain code-unit comparison (case-sensitive).
using SettingsMap = std::map<plat::WString, SettingRecord>;
// What the program reads.
using RunningSettingsMap = SettingsMap;
// What is written to the files.
using SavedSettingsMap = SettingsMap;

// The key with every "_" turned into "-".
plat::WString normalizeSettingKey(plat::WStringView key);

// Sets the value of a key, adding it in `section` when it is missing (an existing record
// keeps its section).
void putSetting(SettingsMap& map, const plat::WString& key, const plat::WString& value,
                plat::WStringView section = SettingSection::kSystem);
// The value, or empty when the key is missing.
plat::WString settingValue(const SettingsMap& map, const plat::WString& key);
