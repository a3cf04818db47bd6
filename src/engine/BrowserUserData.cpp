#include "engine/BrowserUserData.h"

#include <optional>

#include "engine/FavouritesFile.h"
#include "engine/UserFile.h"
#include "platform/CodePage.h"

namespace {

constexpr size_t kMaxRecentFileBytes = 1 << 20;

plat::WString nameOr(const SettingsMap& map, const plat::WString& key, plat::WStringView dflt) {
    plat::WString name = settingValue(map, key);
    return name.empty() ? plat::WString(dflt) : name;
}

}  // namespace

void BrowserUserData::loadFavourites(SettingsMap& running) {
    plat::WString name = settingValue(running, kFavouritesSetting);
    if (name.empty()) {
        name = kDefaultFavouritesFile;
        if (auto old = running.find(kOldFavouritesSetting); old != running.end()) {
            if (!old->second.value.empty()) name = old->second.value;
            running.erase(old);
        }
        putSetting(running, kFavouritesSetting, name, SettingSection::kSystem);
    }
    favouritesFileName = name;
    favouriteStore.clear();
    favouritesWritable = FavouritesFile::load(kDataFolder + name, favouriteStore);
    favouriteStore.selectUser(FavouriteStore::kDefaultUser);
}

void BrowserUserData::saveFavourites(SettingsMap& saved) {
    if (!favouritesWritable) return;
    plat::WString name = settingValue(saved, kFavouritesSetting);
    if (name.empty()) {
        name = favouritesFileName;
        putSetting(saved, kFavouritesSetting, name, SettingSection::kSystem);
    }
    FavouritesFile::save(kDataFolder + name, favouriteStore);
}

plat::WString BrowserUserData::recentFilePath(const SettingsMap& running) {
    return kDataFolder + nameOr(running, kRecentSetting, kDefaultRecentFile);
}

void BrowserUserData::loadRecentList(const SettingsMap& running) {
    recent.clear();
    std::optional<std::string> bytes =
        UserFile::read(recentFilePath(running), kMaxRecentFileBytes, "recent list");
    recentWritable = bytes.has_value();
    if (!bytes) return;
    std::string_view text = *bytes;
    recent.parse(plat::multiByteToWide(plat::CP_GBK, text.substr(0, text.find('\0'))));
}

void BrowserUserData::saveRecentList(const plat::WString& path) {
    if (recentWritable)
        UserFile::write(path, plat::wideToMultiByte(plat::CP_GBK, recent.toText()), "recent list");
}
