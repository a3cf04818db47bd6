// The user's own data that the engine keeps between runs, in the device's "\windows\"
// folder: the favourites (FavouriteStore, the file named by "cli-stockfielname",
// "MyStock.ini") and the recently viewed stocks (RecentList, "cli-recentname",
// "MyLastBrowse.ini"). Both are read once by the configuration step, written again whenever
// a page or an action changed them (saveChanges) and at exit; files are replaced whole, so
// a crash or a kill loses nothing. A file that exists but cannot be read is never written
// over, one that does not parse whole is first set aside as "<name>.damaged", and nothing
// is written when the run ended before the files were read.
#pragma once

#include <string>

#include "engine/SettingRecord.h"
#include "platform/Str.h"
#include "util/FavouriteStore.h"
#include "util/RecentList.h"

class BrowserUserData {
  public:
    static constexpr char16_t kDataFolder[] = u"\\windows\\";
    static constexpr char16_t kFavouritesSetting[] = u"cli-stockfielname";
    static constexpr char16_t kOldFavouritesSetting[] = u"sys-stockFielName";
    static constexpr char16_t kDefaultFavouritesFile[] = u"MyStock.ini";
    static constexpr char16_t kRecentSetting[] = u"cli-recentname";
    static constexpr char16_t kDefaultRecentFile[] = u"MyLastBrowse.ini";

    FavouriteStore& favourites() { return favouriteStore; }
    RecentList& recentList() { return recent; }

    // Start-up. The favourites file's name comes from the running settings (the older key
    // "sys-stockFielName" is taken over into "cli-stockfielname"); the user "10010002" is
    // current afterwards.
    void loadFavourites(SettingsMap& running);
    void loadRecentList(const SettingsMap& running);

    // Exit. The favourites go to the file the saved settings name, else to the file they
    // were read from (the name is then entered in the saved settings).
    void saveFavourites(SettingsMap& saved);
    // The recent file's path, read from the running settings before the exit empties them.
    static plat::WString recentFilePath(const SettingsMap& running);
    void saveRecentList(const plat::WString& path);

    // Writes each file whose content changed since it was read or last written.
    void saveChanges(const SettingsMap& saved, const SettingsMap& running);

  private:
    plat::WString favouritesPath(const SettingsMap& saved) const;
    void writeFavourites(const plat::WString& path, std::string text);
    void writeRecent(const plat::WString& path, std::string text);

    FavouriteStore favouriteStore;
    RecentList recent;
    plat::WString favouritesFileName;  // the file the favourites were read from
    bool favouritesWritable = false;
    bool recentWritable = false;
    // The files' texts as read or last written.
    std::string favouritesText;
    std::string recentText;
};
