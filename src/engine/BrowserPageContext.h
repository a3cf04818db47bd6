// What the page builder and page widgets ask of the engine (PageContext and, for widget
// data requests, NavigationHandler): the engine's listeners, action scripts, page
// variables, the scrambler's page keys, synchronous reads, the last linked style file and
// the page base directory that relative addresses resolve against, and the state that
// the data tags keep (settings, variables, favourites, the recent list, downloads).
#pragma once

#include "page/PageContext.h"
#include "platform/Str.h"
#include "ui/Event.h"

class PageBrowser;

class BrowserPageContext : public PageContext, public NavigationHandler {
  public:
    explicit BrowserPageContext(PageBrowser& browser) : browser(browser) {}

    EventListener* eventListener() override;
    CommandListener* commandListener() override;
    CancelListener* cancelListener() override;
    void runAction(const plat::WString& script) override;
    plat::WString pageVariable(const plat::WString& name) override;
    void clearPageVariables() override;
    void setPageKey(PageKey key, const plat::WString& value) override {
        (key == PageKey::Sn ? snKey : dnKey) = value;
    }
    plat::WString pageKey(PageKey key) override { return key == PageKey::Sn ? snKey : dnKey; }
    void showMessage(const plat::WString& text, const plat::WString& caption) override;
    // The user whose favourites are in use becomes the one named.
    void setFavouritesGroupName(const plat::WString& name) override;
    std::optional<std::string> loadContent(const plat::WString& url) override;
    plat::WString lastStyleHref() override { return styleHref; }
    void setLastStyleHref(const plat::WString& href) override { styleHref = href; }
    NavigationHandler* navigationHandler() override { return this; }
    plat::WString pageSetting(plat::WStringView key) override;
    plat::WString currentPageBase() override { return pageBase; }
    void setHostSession(const plat::WString& hostPort, const plat::WString& name,
                        const plat::WString& value) override;
    void saveSetting(const plat::WString& key, const plat::WString& value, int section,
                     const plat::WString& mode) override;
    void setMemoryVariable(const plat::WString& name, const plat::WString& value) override;
    int loginState() override;
    void setLoginState(int state) override;
    FavouriteStore* favourites() override;
    RecentList* recentList() override;
    std::optional<std::string> fetchSync(const plat::WString& url) override;
    void showProgress(int delta, int requestId) override;

    void openUrl(const plat::WString& url, int showBusy, int busyState) override;
    int getRefreshMode() override;

    // The directory of the shown page's address ("http://h:80/a/"); empty before one.
    const plat::WString& pageBaseDirectory() const { return pageBase; }
    void setPageBaseDirectory(const plat::WString& directory) { pageBase = directory; }

  private:
    PageBrowser& browser;
    plat::WString styleHref;
    plat::WString snKey, dnKey;
    plat::WString pageBase;
};
