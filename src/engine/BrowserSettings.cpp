/*
 * Keeps two maps that part ways after takeRunningAsSaved: getSetting answers from the running one,
 * while setSetting writes the saved one and its file at once, and touches the running one only in
 * mode "all". The expected order is load, applyConfig, takeRunningAsSaved, then changes, and
 * closeForExit last. Traffic totals are never kept up to date during a run; they are the stored
 * total plus the session's counters, added when asked for. applyConfig spreads a map's values into
 * process-wide state such as screen metrics, gateway addresses, theme colours and scrambler keys.
 */
#include "engine/BrowserSettings.h"

#include <string>

#include "engine/ConfigStore.h"
#include "engine/EngineGlobals.h"
#include "engine/ThemeColourTable.h"
#include "net/NetGlobals.h"
#include "platform/Process.h"
#include "ui/Fonts.h"
#include "ui/UiMetrics.h"
#include "util/FieldScrambler.h"
#include "util/TextUtils.h"

namespace {

plat::WString kilobytes(double bytes) {
    return plat::format(u"%.2fK", bytes / 1024.0);
}

// An empty value counts as missing, so a key that is present but blank also gets the default.
plat::WString valueOr(const SettingsMap& map, const plat::WString& key, plat::WStringView dflt) {
    plat::WString v = settingValue(map, key);
    return v.empty() ? plat::WString(dflt) : v;
}

}  // namespace

// The member is a reference to the caller's shared_ptr, not a copy: a session made or replaced
// later is seen here at once, and the pointer itself must outlive this object.
BrowserSettings::BrowserSettings(const std::shared_ptr<Transport>& session) : transport(session) {}

bool BrowserSettings::load(const plat::WString& folder) {
    running.clear();
    // The result is kept because saveSettings and resetApplicationData refuse to write while it is
    // false.
    configLoaded = ConfigStore::load(running, folder + ConfigStore::kUserFileName,
                                     folder + ConfigStore::kDefaultsFileName);
    return configLoaded;
}

float BrowserSettings::receivedBytes() const {
    return transport ? float(transport->traffic().bytesReceived) : 0.0f;
}

float BrowserSettings::sentBytes() const {
    return transport ? float(transport->traffic().bytesSent) : 0.0f;
}

void BrowserSettings::takeRunningAsSaved() {
    saved = running;
    savedMapReady = true;
}

// Call this once per run: a second call would add the same session's traffic to the totals again.
// With "10.00K" stored and 2048 bytes sent, the saved counter becomes "12.00K".
void BrowserSettings::closeForExit() {
    // An exit before the configuration step made the saved map must not save an empty one
    // over the user's settings.
    if (!savedMapReady) saved = running;
    // This has to follow the copy above, which may still need the running map.
    running.clear();
    const std::pair<const char16_t*, double> counters[] = {{u"sys-sentcounth", sentBytes()},
                                                           {u"sys-recvcounth", receivedBytes()}};
    for (const auto& [name, thisRun] : counters) {
        plat::WString key = name;
        auto it = saved.find(key);
        if (it == saved.end())
            saved.emplace(key, SettingRecord{key, kilobytes(thisRun), SettingSection::kRegInfo});
        else
            it->second.value = trafficTotal(key, thisRun);
    }
}

double BrowserSettings::storedTotal(const plat::WString& key) const {
    plat::WString text = settingValue(saved, key);
    // "1.50K" gives 1.5 and then 1536 bytes; a plain "1536" stays 1536.
    double value = plat::toDouble(text);
    // Older files count bytes; "K" marks kilobytes.
    if (text.find_first_of(u"Kk") != plat::WString::npos) value *= 1024.0;
    return value;
}

plat::WString BrowserSettings::trafficTotal(const plat::WString& key, double thisRun) const {
    return kilobytes(storedTotal(key) + thisRun);
}

// The computed keys are answered before the map is looked at, so a value stored under one of them
// is not what callers get. The "n" counters cover this run alone, the "h" counters add the saved
// total.
plat::WString BrowserSettings::getSetting(plat::WStringView name) const {
    plat::WString key = normalizeSettingKey(name);
    if (plat::equalsNoCase(key, u"sys-recvcountn")) return kilobytes(receivedBytes());
    if (plat::equalsNoCase(key, u"sys-sentcountn")) return kilobytes(sentBytes());
    if (plat::equalsNoCase(key, u"sys-recvcounth"))
        return trafficTotal(u"sys-recvcounth", receivedBytes());
    if (plat::equalsNoCase(key, u"sys-sentcounth"))
        return trafficTotal(u"sys-sentcounth", sentBytes());
    if (plat::equalsNoCase(key, u"sys-clientver")) return kClientVersion;
    return settingValue(running, key);
}

bool BrowserSettings::saveSettings(SettingsMap& map) {
    if (!configLoaded) {
        plat::reportDiagnostic("settings were not loaded; not saving them");
        return false;
    }
    return ConfigStore::saveFile(map, resourceFolder() + ConfigStore::kUserFileName);
}

bool BrowserSettings::resetApplicationData() {
    if (!configLoaded) return false;
    const plat::WString path = resourceFolder() + ConfigStore::kUserFileName;
    const plat::WString defaults = resourceFolder() + ConfigStore::kDefaultsFileName;
    bool ok = ConfigStore::save(saved, path, ConfigStore::kSectionLimit, SettingSection::kData,
                                true, defaults);
    // The second save stands before "&& ok" so that it runs even when the first one failed; the
    // result is true only if both succeeded.
    return ConfigStore::save(saved, path, ConfigStore::kSectionLimit, SettingSection::kRegInfo,
                             true, defaults) &&
           ok;
}

void BrowserSettings::resetTrafficCounters() {
    for (SettingsMap* map : {&running, &saved})
        for (const char16_t* key : {u"sys-sentcounth", u"sys-recvcounth"})
            putSetting(*map, key, u"0.00K", SettingSection::kRegInfo);
    // The session has to be zeroed too, since getSetting adds its counters to the stored totals
    // and would otherwise still show this run's traffic.
    if (transport) transport->resetTraffic();
}

void BrowserSettings::setSetting(plat::WStringView name, const plat::WString& value, int section,
                                 bool reloadSites, plat::WStringView mode) {
    plat::WString key = normalizeSettingKey(name);
    auto known = saved.find(key);
    // A record whose own key is empty does not count as a kept setting, so filling it is subject
    // to the limit like a new key.
    const bool isNew = known == saved.end() || known->second.key.empty();  // or a placeholder
    if (isNew && saved.size() >= kMaxSettings) {
        plat::reportDiagnostic("setting " + plat::toUtf8(key) + " refused: " +
                               std::to_string(kMaxSettings) + " settings are kept at most");
        return;
    }
    const char16_t* newSection = section == 0   ? SettingSection::kData
                                 : section == 1 ? SettingSection::kRegInfo
                                                : SettingSection::kSystem;
    putSetting(saved, key, value, newSection);
    // Without mode "all" the new value is now in the saved map and its file, but getSetting goes
    // on returning the running map's old one.
    saveSettings(saved);
    if (plat::equalsNoCase(mode, u"all")) {
        // The whole saved map is applied, not just this key, so other saved values that were not
        // yet in force take effect as well.
        applyConfig(saved);
        // The section is read back from the saved record, so both maps hold the key under the same
        // one.
        putSetting(running, key, value, saved[key].section);
    }
    if (plat::equalsNoCase(key, u"sys-iplist") && reloadSites) {
        if (onSiteListChanged) onSiteListChanged();
    } else if (plat::equalsNoCase(key, u"cli-waittime"))
        loadWaitTime();
}

void BrowserSettings::applyConfig(SettingsMap& map) {
    breakConnectionMode = plat::toInt(settingValue(map, u"cli-breakconn"));
    syncWaitSeconds = plat::toInt(settingValue(map, u"cli-timeout"));
    UiMetrics& metrics = uiMetrics();
    // Text that is not all digits leaves the metrics as they were, so a bad setting cannot set the
    // screen size to 0.
    if (plat::WString w = settingValue(map, u"sys-screenw"); isDigits(w))
        metrics.screenWidth = metrics.shortSide = plat::toInt(w);
    if (plat::WString h = settingValue(map, u"sys-screenh"); isDigits(h))
        metrics.screenHeight = metrics.longSide = plat::toInt(h);
    debugTimingsEnabled = settingValue(map, u"cli-model") == u"_DEBUG";
    // The row count in use is written into the map itself, so that later readers of the setting
    // find a value. This is why the map is not const.
    if (settingValue(map, u"sys-rowscount").empty())
        putSetting(map, u"sys-rowscount", plat::format(u"%d", metrics.visibleRows));
    loadThemeColours(map);
    setGatewayAddresses(valueOr(map, kGatewayCmSetting, kDefaultGatewayCm),
                        valueOr(map, kGatewayCtSetting, kDefaultGatewayCt));
    ScramblerKeys& keys = ScramblerKeys::shared();
    // Keys 1 to 3 take their setting names from indexes 0 to 2; index 3 names the default key set
    // below.
    for (int n = 1; n <= 3; ++n)
        keys.setFixedKey(n, settingValue(map, ScramblerKeys::kSettingNames[size_t(n - 1)]));
    keys.setDefaultSnKey(settingValue(map, ScramblerKeys::kSettingNames[3]));
}

void BrowserSettings::loadWaitTime() {
    applyWaitTimeSetting(settingValue(running, u"sys-waittime"));
}

void BrowserSettings::loadThemeColours(const SettingsMap& map) {
    ThemeColourTable::shared().load(map);
}

// Sizes are worked out from the metrics' font height, not from the last font made, so repeated
// changes do not add up. A height of 20 gives 24 for large, 20 for medium and 16 for small,
// fractions being cut off. An unknown name keeps the system font's own height.
void BrowserSettings::applyFontSize(plat::WStringView sizeName) {
    plat::LogFont lf = getSystemFont()->logFont();
    const int h = uiMetrics().fontHeight;
    if (plat::equalsNoCase(sizeName, u"大字体"))
        lf.height = int(h * 1.23);
    else if (plat::equalsNoCase(sizeName, u"中字体"))
        lf.height = h;
    else if (plat::equalsNoCase(sizeName, u"小字体"))
        lf.height = int(h * 0.83);
    font = plat::Font::create(lf);
}
