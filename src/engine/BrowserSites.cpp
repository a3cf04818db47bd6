/*
 * Builds the site list with the preferred host in front and records which host was chosen. The
 * settings key for that host is looked up again on every use, so a changed "sys-hostset-mode"
 * counts from the next call. Choosing a site only stores its text; the current site changes
 * through setCurrentSite alone.
 */
#include "engine/BrowserSites.h"

#include "engine/BrowserSettings.h"
#include "platform/Time.h"

namespace {

constexpr char16_t kCurHost[] = u"sys-curhost";
constexpr char16_t kLastChoice[] = u"sys-last-choice";

}  // namespace

const char16_t* BrowserSites::hostKey() const {
    return settings.getSetting(u"sys-hostset-mode") == u"1" ? kCurHost : kLastChoice;
}

plat::WString BrowserSites::preferredHost() const {
    return settings.getSetting(hostKey());
}

void BrowserSites::loadSiteLists(bool) {
    siteList.load(preferredHost(), settings.getSetting(u"sys-cm-iplist"),
                  settings.getSetting(u"sys-ct-iplist"), settings.getSetting(u"sys-uni-iplist"),
                  plat::tickCount());
}

void BrowserSites::chooseSite(int index) {
    // An index outside the list is ignored and the stored host kept.
    if (index < 0 || index >= siteList.count()) return;
    setCurrentHost(siteList.siteAt(index).toText());
}

void BrowserSites::setCurrentHost(const plat::WString& siteText) {
    storeHost(hostKey(), siteText);
}

void BrowserSites::saveCurrentHost() {
    storeHost(kCurHost, currentSite.toText());
}

void BrowserSites::storeHost(const plat::WString& key, const plat::WString& siteText) {
    SavedSettingsMap& saved = settings.savedSettings();
    saved[key] = SettingRecord{key, siteText, SettingSection::kSystem};
    settings.saveSettings(saved);
    // The running map is set as well because preferredHost reads from it, while the file is
    // written from the saved map.
    putSetting(settings.runningSettings(), key, siteText);
}
