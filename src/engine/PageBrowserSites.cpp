// The working site list and the site settings.
#include "engine/PageBrowser.h"
#include "platform/Time.h"

namespace {

constexpr char16_t kCurHost[] = u"sys-curhost";
constexpr char16_t kLastChoice[] = u"sys-last-choice";

}  // namespace

void PageBrowser::loadSiteLists(bool) {
    plat::WString preferred =
        getSetting(u"sys-hostset-mode") == u"1" ? getSetting(kCurHost) : getSetting(kLastChoice);
    siteList.load(preferred, getSetting(u"sys-cm-iplist"), getSetting(u"sys-ct-iplist"),
                  getSetting(u"sys-uni-iplist"), plat::tickCount());
}

void PageBrowser::chooseSite(int index) {
    if (index < 0 || index >= siteList.count()) return;
    setCurrentHost(siteList.siteAt(index).toText());
}

void PageBrowser::setCurrentHost(const plat::WString& siteText) {
    plat::WString key = getSetting(u"sys-hostset-mode") == u"1" ? kCurHost : kLastChoice;
    saved[key] = SettingRecord{key, siteText, SettingSection::kSystem};
    saveSettings(saved);
    putSetting(running, key, siteText);
}

void PageBrowser::saveCurrentHost() {
    plat::WString key = kCurHost;
    plat::WString text = currentSite.toText();
    saved[key] = SettingRecord{key, text, SettingSection::kSystem};
    saveSettings(saved);
    putSetting(running, key, text);
}
