/*
 * Stores and finds settings by exact key; putSetting and settingValue do not fold "_" themselves,
 * so callers pass keys through normalizeSettingKey first.
 */
#include "engine/SettingRecord.h"

plat::WString normalizeSettingKey(plat::WStringView key) {
    plat::WString out(key);
    for (char16_t& c : out)
        if (c == u'_') c = u'-';
    return out;
}

void putSetting(SettingsMap& map, const plat::WString& key, const plat::WString& value,
                plat::WStringView section) {
    auto it = map.find(key);
    if (it != map.end()) {
        it->second.value = value;
        // Completes a record that was created without its key, as the map's operator[] does.
        if (it->second.key.empty()) it->second.key = key;
        return;
    }
    map.emplace(key, SettingRecord{key, value, plat::WString(section)});
}

plat::WString settingValue(const SettingsMap& map, const plat::WString& key) {
    auto it = map.find(key);
    return it == map.end() ? plat::WString() : it->second.value;
}
