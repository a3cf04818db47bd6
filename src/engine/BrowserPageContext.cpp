/*
 * Passes what pages ask for on to the one PageBrowser given at construction, or to its variables,
 * settings and user data, so the state read and written here lives in those objects. Events,
 * commands and cancels all end at the browser itself, which serves as all three listeners. The two
 * content reads turn bytes into a string and keep failure (nullopt) apart from empty content. The
 * refresh mode is the one value worked out here, from a setting and a memory variable.
 */
#include "engine/BrowserPageContext.h"

#include "engine/PageBrowser.h"
#include "platform/MessageBox.h"
#include "ui/Screen.h"

EventListener* BrowserPageContext::eventListener() {
    return &browser;
}

CommandListener* BrowserPageContext::commandListener() {
    return &browser;
}

CancelListener* BrowserPageContext::cancelListener() {
    return &browser;
}

void BrowserPageContext::runAction(const plat::WString& script) {
    browser.runAction(script);
}

plat::WString BrowserPageContext::pageVariable(const plat::WString& name) {
    return browser.variables().pageVariable(name);
}

void BrowserPageContext::clearPageVariables() {
    browser.variables().clearPageVariables();
}

std::optional<std::string> BrowserPageContext::loadContent(const plat::WString& url) {
    std::optional<PageBrowser::Bytes> bytes = browser.loadContent(url, true);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

void BrowserPageContext::setHostSession(const plat::WString& hostPort, const plat::WString& name,
                                        const plat::WString& value) {
    browser.variables().setHostSession(hostPort, name, value);
}

void BrowserPageContext::saveSetting(const plat::WString& key, const plat::WString& value,
                                     int section, const plat::WString& mode) {
    browser.settings().setSetting(key, value, section, true, mode);
}

void BrowserPageContext::setMemoryVariable(const plat::WString& name, const plat::WString& value) {
    browser.variables().setMemoryVariable(name, value);
}

int BrowserPageContext::loginState() {
    return browser.variables().loggedIn;
}

void BrowserPageContext::setLoginState(int state) {
    browser.variables().loggedIn = state;
}

FavouriteStore* BrowserPageContext::favourites() {
    return &browser.userData().favourites();
}

RecentList* BrowserPageContext::recentList() {
    return &browser.userData().recentList();
}

std::optional<std::string> BrowserPageContext::fetchSync(const plat::WString& url) {
    // The browser gets a string of its own, so the caller's address stays unchanged whatever the
    // request does to it.
    plat::WString requestUrl = url;
    std::optional<PageBrowser::Bytes> bytes = browser.fetchSync(requestUrl);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

void BrowserPageContext::showProgress(int delta, int requestId) {
    browser.showProgress(delta, requestId);
}

plat::WString BrowserPageContext::pageSetting(plat::WStringView key) {
    return browser.settings().getSetting(key);
}

void BrowserPageContext::openUrl(const plat::WString& url, int showBusy, int busyState) {
    // The int flag becomes a bool here: a non-zero showBusy counts as true, while busyState goes
    // on unchanged.
    browser.navigate(url, browser.currentScreenId(), 0, showBusy != 0, busyState, 0);
}

// The setting is tested before the page's variable. Type "2" gives 0 whatever the mode; type "1"
// gives 2 unless mode "2" turns it to 0. With another or empty type the mode decides: "2" gives 0,
// "1" gives 2, and the rest 1.
int BrowserPageContext::getRefreshMode() {
    plat::WString type = browser.settings().getSetting(u"sys-refreshtype");
    plat::WString mode = browser.variables().memoryVariable(u"sys-refreshmode");
    if (plat::equalsNoCase(type, u"2")) return 0;
    if (plat::equalsNoCase(type, u"1")) return plat::equalsNoCase(mode, u"2") ? 0 : 2;
    if (plat::equalsNoCase(mode, u"2")) return 0;
    if (plat::equalsNoCase(mode, u"1")) return 2;
    return 1;
}

void BrowserPageContext::showMessage(const plat::WString& text, const plat::WString& caption) {
    browser.engineHost().messageBox(text, caption, plat::MB_OK);
    // There may be no current screen, so the pointer is tested before the repaint.
    if (Screen* s = browser.currentScreen()) s->repaint();
}

void BrowserPageContext::setFavouritesGroupName(const plat::WString& name) {
    browser.userData().favourites().selectUser(name);
}
