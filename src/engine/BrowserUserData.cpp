/*
 * Loads the favourites and the recent list from the data folder and writes them back when they
 * have changed. Each has a flag, set by its load, that blocks saving after a failed load, and a
 * copy of its text as last loaded or written. saveChanges formats the current state and compares
 * it with that copy, so unchanged data causes no write. The loads must therefore run before the
 * saves.
 */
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
        // A file name under the old setting is taken over and the old key removed, so this happens
        // once. An empty old value leaves the default name in place.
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
    // The text is formatted from the store, not taken from the file, so a file that is merely laid
    // out differently does not look changed.
    favouritesText = FavouritesFile::format(favouriteStore);
}

plat::WString BrowserUserData::favouritesPath(const SettingsMap& saved) const {
    return kDataFolder + nameOr(saved, kFavouritesSetting, favouritesFileName);
}

void BrowserUserData::writeFavourites(const plat::WString& path, std::string text) {
    // The remembered text moves on only after a successful write; after a failure it still
    // differs, and the next saveChanges tries again.
    if (FavouritesFile::save(path, text)) favouritesText = std::move(text);
}

void BrowserUserData::saveFavourites(SettingsMap& saved) {
    if (!favouritesWritable) return;
    if (settingValue(saved, kFavouritesSetting).empty())
        putSetting(saved, kFavouritesSetting, favouritesFileName, SettingSection::kSystem);
    writeFavourites(favouritesPath(saved), FavouritesFile::format(favouriteStore));
}

plat::WString BrowserUserData::recentFilePath(const SettingsMap& running) {
    return kDataFolder + nameOr(running, kRecentSetting, kDefaultRecentFile);
}

void BrowserUserData::loadRecentList(const SettingsMap& running) {
    recent.clear();
    recentWritable = UserFile::load(
        recentFilePath(running), kMaxRecentFileBytes, "recent list", [&](std::string_view text) {
            // Text after a NUL is not parsed. What precedes it still fills the list, but the
            // callback then returns false; without a NUL, end is npos and substr takes everything.
            const size_t end = text.find('\0');
            return recent.parse(plat::multiByteToWide(plat::CP_GBK, text.substr(0, end))) &&
                   end == std::string_view::npos;
        });
    recentText = plat::wideToMultiByte(plat::CP_GBK, recent.toText());
}

void BrowserUserData::writeRecent(const plat::WString& path, std::string text) {
    if (UserFile::write(path, text, "recent list")) recentText = std::move(text);
}

// Unlike saveChanges, this writes even when nothing changed, and to the path the caller gives.
void BrowserUserData::saveRecentList(const plat::WString& path) {
    if (recentWritable) writeRecent(path, plat::wideToMultiByte(plat::CP_GBK, recent.toText()));
}

void BrowserUserData::saveChanges(const SettingsMap& saved, const SettingsMap& running) {
    if (favouritesWritable) {
        std::string text = FavouritesFile::format(favouriteStore);
        if (text != favouritesText) writeFavourites(favouritesPath(saved), std::move(text));
    }
    if (recentWritable) {
        std::string text = plat::wideToMultiByte(plat::CP_GBK, recent.toText());
        if (text != recentText) writeRecent(recentFilePath(running), std::move(text));
    }
}
