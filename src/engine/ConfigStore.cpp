/*
 * Merges the settings files into one map at load and splits the map by section again at save.
 * Loading puts the user's entries in first, lets the defaults fill the gaps, and reads the traffic
 * file last because its name is itself a setting. Both directions do the steps that can make them
 * fail before they change the caller's map. Older key names are moved to the current ones on the
 * way.
 */
#include "engine/ConfigStore.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/SettingsFile.h"
#include "engine/UserFile.h"
#include "platform/Files.h"
#include "platform/Process.h"

namespace {

void warn(const std::string& what, plat::WStringView path) {
    plat::reportDiagnostic("settings file " + UserFile::shownPath(path) + " " + what);
}

// Keeps the separator, so a file name can be appended directly: "a\b.ini" gives "a\". A path
// without a separator gives an empty folder.
plat::WString folderOf(plat::WStringView path) {
    size_t slash = path.find_last_of(u"\\/");
    return slash == plat::WStringView::npos ? plat::WString()
                                            : plat::WString(path.substr(0, slash + 1));
}

struct Group {
    plat::WString name;
    std::string lines;
};

// Names match without regard to case, so spellings of one section share a group. The pointer is
// valid only until the vector grows.
Group* findGroup(std::vector<Group>& groups, plat::WStringView name) {
    for (Group& g : groups)
        if (plat::equalsNoCase(g.name, name)) return &g;
    return nullptr;
}

}  // namespace

bool ConfigStore::readDefaults(plat::WStringView path, SettingsMap& defaults,
                               plat::WString& section) {
    SettingsFileContent content = SettingsFile::read(path, section);
    if (content.state != SettingsFileState::Read) return false;
    // The section each entry had in the file is dropped, and for a repeated key the last value
    // wins.
    for (SettingsFileEntry& e : content.entries)
        defaults[e.key] = SettingRecord{e.key, std::move(e.value), SettingSection::kSystem};
    return true;
}

bool ConfigStore::load(SettingsMap& map, plat::WStringView userPath,
                       plat::WStringView defaultsPath) {
    // Creating the empty file now shows that the folder can be written, and gives the read below a
    // file without entries.
    if (!plat::pathExists(userPath)) {
        warn("is missing; starting from the defaults", userPath);
        if (!plat::writeFileAtomic(userPath, "")) {
            warn("cannot be created; settings not loaded", userPath);
            return false;
        }
    }
    plat::WString section;  // carries over from one file to the next
    SettingsMap defaults;
    // Read before the map is touched, so a failure here leaves it unchanged.
    if (!readDefaults(defaultsPath, defaults, section)) {
        warn("is missing or unreadable; settings not loaded", defaultsPath);
        return false;
    }
    SettingsFileContent user = SettingsFile::read(userPath, section);
    if (user.state == SettingsFileState::Damaged) keepDamaged(userPath);
    for (SettingsFileEntry& e : user.entries) {
        // The section carried over from the defaults file would otherwise claim entries that stand
        // above the user file's first header.
        if (!e.afterHeader || !plat::equalsNoCase(e.section, SettingSection::kSystem)) continue;
        map[e.key] = SettingRecord{e.key, std::move(e.value), SettingSection::kSystem};
    }
    // An empty user value counts as missing: with a default of 5, an empty entry becomes 5 while
    // an entry of 7 stays 7.
    for (const auto& [key, record] : defaults) {
        auto it = map.find(key);
        if (it == map.end())
            map.emplace(key, record);
        else if (it->second.value.empty())
            it->second.value = record.value;
    }
    // Must come before the path is built, which looks only at the current key, and after the
    // merge, so that a name under the older key is still found.
    migrateTrafficFileName(map);
    plat::WString trafficPath = trafficFilePath(map);
    SettingsFileContent traffic = SettingsFile::read(trafficPath, section);
    if (traffic.state == SettingsFileState::Damaged)
        warn("is damaged; the traffic counters start again", trafficPath);
    for (SettingsFileEntry& e : traffic.entries)
        map[e.key] = SettingRecord{e.key, std::move(e.value), std::move(e.section)};
    // Runs after the traffic entries are in, since counters under the older keys may come from
    // that file.
    migrateCounters(map);
    return true;
}

// A damaged user file would be written over by the defaults: it is kept beside the new one.
void ConfigStore::keepDamaged(plat::WStringView path) {
    // The empty replacement is written only once the damaged file has been moved away; if that
    // fails, this function leaves the file as it is.
    const std::optional<plat::WString> aside = UserFile::setAside(path);
    if (aside && plat::writeFileAtomic(path, ""))
        warn("is damaged; it is kept as " + UserFile::shownPath(*aside) +
                 " and the defaults are used",
             path);
    else
        warn("is damaged; its entries are ignored and the defaults used", path);
}

bool ConfigStore::save(SettingsMap& map, plat::WStringView path, int sectionLimit,
                       plat::WStringView excluded, bool reset, plat::WStringView defaultsPath) {
    // Work on a copy: when the target cannot be written, nothing changes.
    SettingsMap work = map;
    migrateTrafficFileName(work);
    SettingsMap defaults;
    if (reset) {
        plat::WString from(defaultsPath);
        if (from.empty()) from = folderOf(path) + kDefaultsFileName;
        plat::WString section;
        if (!readDefaults(from, defaults, section)) return false;
    }
    std::vector<Group> groups;
    for (auto& [key, record] : work) {
        if (record.section.empty() || record.key.empty()) continue;
        // Skipped before a group is looked up, so on a reset the excluded section does not use up
        // one of the allowed sections.
        if (reset && plat::equalsNoCase(record.section, excluded)) {
            record.value.clear();
            continue;
        }
        // Looked up afresh for each record, because adding a group can move the others in memory.
        Group* group = findGroup(groups, record.section);
        if (!group) {
            if (int(groups.size()) >= sectionLimit) break;
            groups.push_back(Group{record.section, {}});
            group = &groups.back();
        }
        if (reset) {
            // Only keys already in the map are reset; a key found just in the defaults file is not
            // added.
            if (auto d = defaults.find(key); d != defaults.end()) record.value = d->second.value;
        }
        group->lines += SettingsFile::entryLine(record.key, record.value);
    }
    std::string userText, trafficText;
    for (const Group& g : groups) {
        std::string block = SettingsFile::headerLine(g.name) + g.lines;
        // Tested first, so traffic records never reach the user file. Without a reset, an excluded
        // section is left out of the text but keeps its values in the map.
        if (plat::equalsNoCase(g.name, SettingSection::kRegInfo))
            trafficText += block;
        else if (excluded.empty() || !plat::equalsNoCase(g.name, excluded))
            userText += block;
    }
    // The user file decides the result: when it fails, neither the traffic file nor the map has
    // been touched. A traffic file that fails afterwards is only reported.
    if (!plat::writeFileAtomic(path, userText)) {
        warn("cannot be written; it keeps its old content", path);
        return false;
    }
    // Taken from the copy, where the migration or a reset may have changed the name.
    plat::WString trafficPath = trafficFilePath(work);
    if (!plat::writeFileAtomic(trafficPath, trafficText))
        warn("cannot be written; it keeps its old content", trafficPath);
    map = std::move(work);
    return true;
}

bool ConfigStore::saveFile(SettingsMap& map, plat::WStringView path, int sectionLimit) {
    return save(map, path, sectionLimit, {}, false);
}

plat::WString ConfigStore::trafficFilePath(const SettingsMap& map) {
    plat::WString name = settingValue(map, kTrafficFileSetting);
    // An empty name would leave the path pointing at the folder itself.
    if (name.empty()) name = kDefaultTrafficFile;
    return plat::WString(u"\\windows\\") + name;
}

void ConfigStore::migrateTrafficFileName(SettingsMap& map) {
    // When the current key exists it wins, and a record under the older key stays in the map
    // unused here.
    if (map.count(kTrafficFileSetting)) return;
    plat::WString value = kDefaultTrafficFile;
    if (auto old = map.find(u"sys-MyRegInfoPath"); old != map.end()) {
        value = old->second.value;
        map.erase(old);
    }
    map.emplace(kTrafficFileSetting,
                SettingRecord{kTrafficFileSetting, value, SettingSection::kSystem});
}

void ConfigStore::migrateCounters(SettingsMap& map) {
    // In each pair the first key is the one kept; the second differs from it only in letter case.
    static constexpr const char16_t* kKeys[2][2] = {{u"sys-sentcounth", u"sys-sentCountH"},
                                                    {u"sys-recvcounth", u"sys-recvCountH"}};
    for (const auto& pair : kKeys) {
        plat::WString key = pair[0];
        if (map.count(key)) continue;
        // A counter found under neither key starts at 0; one stored as 1200 under the second key
        // moves over as 1200. Either way it gets the section that save writes to the traffic file.
        plat::WString value = u"0";
        if (auto old = map.find(pair[1]); old != map.end()) {
            value = old->second.value;
            map.erase(old);
        }
        map.emplace(key, SettingRecord{key, value, SettingSection::kRegInfo});
    }
}
