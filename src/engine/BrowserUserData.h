// The user's own data that the engine keeps between runs, in the device's "\windows\"
// folder: the favourites (FavouriteStore, the file named by "cli-stockfielname",
// "MyStock.ini") and the recently viewed stocks (RecentList, "cli-recentname",
// "MyLastBrowse.ini"). Both are read once by the configuration step and written once at
// exit; files are replaced whole. A file that exists but cannot be read is never written
// over, and nothing is written when the run ended before the files were read.
#pragma once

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

  private:
    FavouriteStore favouriteStore;
    RecentList recent;
    plat::WString favouritesFileName;  // the file the favourites were read from
    bool favouritesWritable = false;
    bool recentWritable = false;
};
