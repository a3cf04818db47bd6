// What the page builder needs of the engine above it (PageBrowser implements these): the
// listeners that page widgets and screens report to, action scripts, page variables, the
// scrambler's page keys, synchronous reads of files and server addresses, and the record
// of a page already shown when markup arrives for its screen.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/Str.h"

class CancelListener;
class CommandListener;
class EventListener;
class FavouriteStore;
class NavigationHandler;
class RecentList;
class Screen;

// The page keys of the form-field scrambler.
enum class PageKey { Sn, Dn };

class PageContext {
  public:
    virtual ~PageContext() = default;

    // The engine as the listener of page widgets, screens and the cancel of a load.
    virtual EventListener* eventListener() = 0;
    virtual CommandListener* commandListener() = 0;
    virtual CancelListener* cancelListener() = 0;
    // Runs an action script ("forward(x)|back(1)").
    virtual void runAction(const plat::WString& script) = 0;

    // A page variable by its "@" name ("@code"); empty when unknown.
    virtual plat::WString pageVariable(const plat::WString& name) = 0;
    // Variables are consumed by one page: called after each page's substitution.
    virtual void clearPageVariables() = 0;
    virtual void setPageKey(PageKey key, const plat::WString& value) = 0;
    virtual plat::WString pageKey(PageKey) { return {}; }

    // The bytes of a file ("file://...") or server address, read synchronously (bounded by
    // the request time-out); nullopt when nothing was read.
    virtual std::optional<std::string> loadContent(const plat::WString& url) = 0;
    // The address of the last style file a page linked; kept across pages.
    virtual plat::WString lastStyleHref() = 0;
    virtual void setLastStyleHref(const plat::WString& href) = 0;

    // A page body was built: the engine keeps the current favourites group.
    virtual void pageBodyBuilt() {}
    // A form submission names the current favourites group (the "stocksumbit" action).
    virtual void setFavouritesGroupName(const plat::WString&) {}
    // A message box with an OK button over the main window; the current page's screen is
    // painted again afterwards.
    virtual void showMessage(const plat::WString&, const plat::WString& /*caption*/) {}

    // The engine as the requester of widget data (pictures on data channels 3 and 25).
    virtual NavigationHandler* navigationHandler() { return nullptr; }
    // A running setting ("sys-marquee"); empty when unknown.
    virtual plat::WString pageSetting(plat::WStringView) { return {}; }
    // The page base directory that relative picture sources are resolved against
    // ("http://h:80/a/"); empty when there is none.
    virtual plat::WString currentPageBase() { return {}; }

    // --- what the data and state tags keep in the engine ---
    // The session pair sent with every request to "host:port".
    virtual void setHostSession(const plat::WString&, const plat::WString&, const plat::WString&) {}
    // Stores a setting (and writes the settings file). `section` names the section of a
    // new key: 0 "info-data", 1 "info-RegInfo", any other "info-system"; mode "all" also
    // sets the running value.
    virtual void saveSetting(const plat::WString&, const plat::WString&, int,
                             const plat::WString&) {}
    virtual void setMemoryVariable(const plat::WString&, const plat::WString&) {}
    // The login state, 0 or 1 ("var-login").
    virtual int loginState() { return 0; }
    virtual void setLoginState(int) {}
    // The user's favourites and recently viewed stocks; null when the engine keeps none.
    virtual FavouriteStore* favourites() { return nullptr; }
    virtual RecentList* recentList() { return nullptr; }
    // A server address fetched synchronously (bounded by the request time-out); nullopt
    // without an answer.
    virtual std::optional<std::string> fetchSync(const plat::WString&) { return std::nullopt; }
    // Advances the shown screen's progress for the request id.
    virtual void showProgress(int, int) {}
};

// The engine's record of a shown page, as markup sent for its screen and command-menu
// files change it.
class PageRecordView {
  public:
    virtual ~PageRecordView() = default;
    virtual Screen* pageScreen() = 0;
    // Command label -> action script of the page's soft-key menu.
    virtual std::map<plat::WString, plat::WString>& commandActions() = 0;
};
