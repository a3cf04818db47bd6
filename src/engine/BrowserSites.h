// The engine's server sites: the working site list built from the settings' lists (the
// preferred site first), the site the session talks to, and the chosen host kept in the
// settings ("sys-curhost" or "sys-last-choice", by "sys-hostset-mode").
#pragma once

#include "engine/SiteList.h"
#include "platform/Str.h"
#include "util/SiteEntry.h"

class BrowserSettings;

class BrowserSites {
  public:
    explicit BrowserSites(BrowserSettings& settings) : settings(settings) {}

    void loadSiteLists(bool flag);
    void chooseSite(int index);
    void setCurrentHost(const plat::WString& siteText);
    // The chosen host's site text: "sys-curhost" when "sys-hostset-mode" is "1", else
    // "sys-last-choice".
    plat::WString preferredHost() const;
    // Stores the current site as "sys-curhost".
    void saveCurrentHost();

    const SiteList& getSiteList() const { return siteList; }
    const SiteEntry& getCurrentSite() const { return currentSite; }
    void setCurrentSite(const SiteEntry& site) { currentSite = site; }

  private:
    const char16_t* hostKey() const;
    // Saves the key in the saved map (and its file) and sets it in the running map.
    void storeHost(const plat::WString& key, const plat::WString& siteText);

    BrowserSettings& settings;
    SiteList siteList;
    SiteEntry currentSite;
};
