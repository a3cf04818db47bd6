// Reads and writes the settings files:
//   "QDConfig.ini" (user file, resource folder): loaded for section "info-system" only;
//       written with every section but "info-RegInfo";
//   "QDConfigDefault.ini" (defaults, resource folder): every entry, as "info-system";
//       never written;
//   the traffic file, "\windows\" plus "cli-myreginfopath" ("MyRegInfo.ini"): every entry
//       with its section; written with section "info-RegInfo" only.
// Files are replaced whole (written beside the target and renamed), never left half
// written. Problems with the files go to standard error; they are not shown to the user.
#pragma once

#include "engine/SettingRecord.h"
#include "platform/Str.h"

class ConfigStore {
  public:
    static constexpr char16_t kUserFileName[] = u"QDConfig.ini";
    static constexpr char16_t kDefaultsFileName[] = u"QDConfigDefault.ini";
    static constexpr char16_t kTrafficFileSetting[] = u"cli-myreginfopath";
    static constexpr char16_t kDefaultTrafficFile[] = u"MyRegInfo.ini";
    static constexpr int kSectionLimit = 3;

    // Merges the three files into the map: the user file's "info-system" entries, then
    // the defaults for missing or empty keys, then the traffic file. False, with the map
    // unchanged, when the defaults file is missing or the user file can be neither read
    // nor created. A damaged user file (unreadable, over 1 MB or holding NUL bytes) is
    // renamed to "QDConfig.ini.damaged" first, with a message on standard error.
    static bool load(SettingsMap& map, plat::WStringView userPath, plat::WStringView defaultsPath);

    // Writes the map to `path` and its "info-RegInfo" records to the traffic file. With
    // `reset`, records of `excluded` are emptied in the map and not written, and every key
    // the defaults file (`defaultsPath`) holds takes its default value. Only the first
    // `sectionLimit` sections (in key order of their first record) are written. False
    // when the target cannot be written (both files then stay as they were) or, with
    // `reset`, when the defaults cannot be read.
    static bool save(SettingsMap& map, plat::WStringView path, int sectionLimit,
                     plat::WStringView excluded, bool reset, plat::WStringView defaultsPath = {});
    static bool saveFile(SettingsMap& map, plat::WStringView path,
                         int sectionLimit = kSectionLimit);

    // "\windows\" plus the map's traffic file name.
    static plat::WString trafficFilePath(const SettingsMap& map);

  private:
    static void keepDamaged(plat::WStringView path);
    static void migrateTrafficFileName(SettingsMap& map);
    static void migrateCounters(SettingsMap& map);
    static bool readDefaults(plat::WStringView path, SettingsMap& defaults, plat::WString& section);
};
