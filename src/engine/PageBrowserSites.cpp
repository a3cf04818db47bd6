// The working site list and the site settings.
#include "engine/PageBrowser.h"
#include "platform/Time.h"

namespace {

constexpr char16_t kCurHost[] = u"sys-curhost";
constexpr char16_t kLastChoice[] = u"sys-last-choice";

}  // namespace

void PageBrowser::loadSiteLists(bool) {
    // The mode decides which key names the preferred site: "1" reads sys-curhost, anything else
    // sys-last-choice. setCurrentHost makes the same choice, and the two must stay in step or a
    // chosen site is not found again.
    plat::WString preferred = settingsStore.getSetting(u"sys-hostset-mode") == u"1"
                                  ? settingsStore.getSetting(kCurHost)
                                  : settingsStore.getSetting(kLastChoice);
    siteList.load(preferred, settingsStore.getSetting(u"sys-cm-iplist"),
                  settingsStore.getSetting(u"sys-ct-iplist"),
                  settingsStore.getSetting(u"sys-uni-iplist"), plat::tickCount());
}

// An index outside the list is ignored and the stored choice stays.
void PageBrowser::chooseSite(int index) {
    if (index < 0 || index >= siteList.count()) return;
    setCurrentHost(siteList.siteAt(index).toText());
}

void PageBrowser::setCurrentHost(const plat::WString& siteText) {
    plat::WString key =
        settingsStore.getSetting(u"sys-hostset-mode") == u"1" ? kCurHost : kLastChoice;
    // Writes the saved settings and their store first, then the running settings, so that the
    // choice holds now and after a restart.
    settingsStore.savedSettings()[key] = SettingRecord{key, siteText, SettingSection::kSystem};
    settingsStore.saveSettings(settingsStore.savedSettings());
    putSetting(settingsStore.runningSettings(), key, siteText);
}

// Stores the site in use under sys-curhost whatever the mode, unlike setCurrentHost.
void PageBrowser::saveCurrentHost() {
    plat::WString key = kCurHost;
    plat::WString text = currentSite.toText();
    settingsStore.savedSettings()[key] = SettingRecord{key, text, SettingSection::kSystem};
    settingsStore.saveSettings(settingsStore.savedSettings());
    putSetting(settingsStore.runningSettings(), key, text);
}
