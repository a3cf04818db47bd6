// The settings as the engine reads and changes them: the running map (what the program
// reads) and the saved map (what goes to "QDConfig.ini" and the traffic file), the
// computed keys, and the process-wide values a configuration sets.
#pragma once

#include <functional>
#include <memory>

#include "engine/SettingRecord.h"
#include "engine/Transport.h"
#include "platform/Dc.h"
#include "platform/Str.h"

class BrowserSettings {
  public:
    static constexpr char16_t kClientVersion[] = u"2.2.0.11";
    // The settings kept at most. Pages store new keys ("save"), and every one is written to
    // the settings files at once: past this bound a new key is refused (keys kept still
    // change), so that no server grows the files to where they no longer read (a user file
    // over SettingsFile::kMaxFileBytes would be set aside as damaged).
    static constexpr std::size_t kMaxSettings = 500;

    // `transport` is the engine's session (this run's traffic; none before it is made).
    explicit BrowserSettings(const std::shared_ptr<Transport>& transport);

    // Loads the settings files of the resource folder into the running map.
    bool load(const plat::WString& folder);
    plat::WString getSetting(plat::WStringView key) const;
    // section of a new key: 0 "info-data", 1 "info-RegInfo", other "info-system"; mode
    // "all" also applies the setting to the running map. With reloadSites, a changed
    // "sys-iplist" runs onSiteListChanged.
    void setSetting(plat::WStringView key, const plat::WString& value, int section,
                    bool reloadSites, plat::WStringView mode);
    void applyConfig(SettingsMap& map);
    void loadWaitTime();
    void loadThemeColours(const SettingsMap& map);
    void applyFontSize(plat::WStringView sizeName);
    // This run's traffic (0 without a session).
    float receivedBytes() const;
    float sentBytes() const;
    // Saves a map to "QDConfig.ini" (and the traffic file); skipped when the settings
    // could not be loaded, so that a missing defaults file does not wipe the user's files.
    bool saveSettings(SettingsMap& map);
    // "clearapp": the saved map written twice with the reset flag, without its data and
    // then its traffic section; every key with a default gets it back.
    bool resetApplicationData();
    // "resetnetdata": both traffic counters "0.00K" in the running and the saved map
    // (written at exit) and this run's counters of the session 0.
    void resetTrafficCounters();
    // The configuration step is done: what runs is what will be saved.
    void takeRunningAsSaved();
    // At exit, before the saved map is written: the running map emptied and this run's
    // traffic added to the counters of the saved map.
    void closeForExit();

    std::function<void()> onSiteListChanged;

    RunningSettingsMap& runningSettings() { return running; }
    SavedSettingsMap& savedSettings() { return saved; }
    bool settingsLoaded() const { return configLoaded; }
    const plat::FontPtr& pageFont() const { return font; }
    // "cli-timeout" in seconds; 0 when unset.
    int getSyncWaitSeconds() const { return syncWaitSeconds; }

  private:
    double storedTotal(const plat::WString& key) const;
    plat::WString trafficTotal(const plat::WString& key, double thisRun) const;

    const std::shared_ptr<Transport>& transport;
    RunningSettingsMap running;
    SavedSettingsMap saved;
    bool configLoaded = false;
    bool savedMapReady = false;  // the configuration step made the saved map
    plat::FontPtr font;
    int syncWaitSeconds = 0;
};
