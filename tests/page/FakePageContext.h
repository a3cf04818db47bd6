// A stand-in for the engine that page-builder tests drive: recording listeners, page
// variables, page keys, settings, files served from a map (with a count of reads), the state
// the data tags keep (settings stored, memory variables, sessions, favourites, the recent
// list, downloads answered from a map), the message boxes asked for, and a record of a shown
// page.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "page/PageContext.h"
#include "ui/Command.h"
#include "ui/Event.h"
#include "ui/Screen.h"
#include "util/FavouriteStore.h"
#include "util/RecentList.h"

namespace pagetest {

// Supplies PageBuilder with an engine made of plain containers. Calls that hand something to the
// engine are converted to UTF-8 where tests compare text and then appended to a list or stored in
// a map; calls that ask for something are answered from members the test fills before parsing. A
// test therefore sets the maps, parses, and reads the members afterwards. Nothing is reset between
// parses, so the lists and counts add up over the life of one context.
class RecordingEvents : public EventListener {
  public:
    void handleEvent(Event* e) override { names.push_back(plat::toUtf8(e->name)); }
    std::vector<std::string> names;
};

class RecordingCommands : public CommandListener {
  public:
    void commandAction(Command* c, Displayable*) override {
        labels.push_back(plat::toUtf8(c->getLabel()));
    }
    std::vector<std::string> labels;
};

class FakePageContext : public PageContext {
  public:
    EventListener* eventListener() override { return &events; }
    CommandListener* commandListener() override { return &commands; }
    CancelListener* cancelListener() override { return &cancel; }
    void runAction(const plat::WString& script) override {
        scripts.push_back(plat::toUtf8(script));
    }
    // Uses find() rather than operator[], so asking for an unknown name leaves no entry behind. A
    // missing variable and one stored as empty look the same to the caller.
    plat::WString pageVariable(const plat::WString& name) override {
        auto it = variables.find(name);
        return it == variables.end() ? plat::WString() : it->second;
    }
    // The count is kept apart from the map, because an empty map alone can't show whether a clear
    // took place.
    void clearPageVariables() override {
        variables.clear();
        ++variableClears;
    }
    // Every key other than Sn lands in dnKey, and pageKey() splits the same way.
    void setPageKey(PageKey key, const plat::WString& value) override {
        (key == PageKey::Sn ? snKey : dnKey) = value;
    }
    plat::WString pageKey(PageKey key) override { return key == PageKey::Sn ? snKey : dnKey; }
    plat::WString pageSetting(plat::WStringView key) override {
        auto it = settings.find(plat::WString(key));
        return it == settings.end() ? plat::WString() : it->second;
    }
    void setFavouritesGroupName(const plat::WString& group) override { groupName = group; }
    void showMessage(const plat::WString& text, const plat::WString& caption) override {
        messages.push_back(plat::toUtf8(caption) + ": " + plat::toUtf8(text));
    }
    // The read is counted before the look-up, so a request for a missing file counts too. A file
    // present with no bytes gives an empty string, not nullopt.
    std::optional<std::string> loadContent(const plat::WString& url) override {
        ++reads[plat::toUtf8(url)];
        auto it = files.find(plat::toUtf8(url));
        if (it == files.end()) return std::nullopt;
        return it->second;
    }
    plat::WString lastStyleHref() override { return styleHref; }
    void setLastStyleHref(const plat::WString& href) override { styleHref = href; }
    void pageBodyBuilt() override { ++bodies; }

    // The members are in a different order from saveSetting()'s parameters: section comes last
    // here, so the braced list there must follow this order.
    struct StoredSetting {
        std::string key, value, mode;
        int section;
        // Lets a test compare a whole vector of stored settings in one expectation.
        bool operator==(const StoredSetting&) const = default;
    };
    // There is one session for each host and port, and a later one replaces it: name "sid" with
    // value "7" for "h:80" is kept as "sid=7" under "h:80".
    void setHostSession(const plat::WString& hostPort, const plat::WString& name,
                        const plat::WString& value) override {
        sessions[plat::toUtf8(hostPort)] = plat::toUtf8(name + u"=" + value);
    }
    // Appends without looking for the key, so repeated saves of one key stay visible in call
    // order.
    void saveSetting(const plat::WString& key, const plat::WString& value, int section,
                     const plat::WString& mode) override {
        stored.push_back({plat::toUtf8(key), plat::toUtf8(value), plat::toUtf8(mode), section});
    }
    void setMemoryVariable(const plat::WString& name, const plat::WString& value) override {
        memory[plat::toUtf8(name)] = plat::toUtf8(value);
    }
    int loginState() override { return login; }
    void setLoginState(int state) override { login = state; }
    // The store and the recent list are members of this context; the pointers are borrowed and
    // must not be deleted or outlive it.
    FavouriteStore* favourites() override { return &favouriteStore; }
    RecentList* recentList() override { return &recent; }
    // The address is logged first, so a download that gives nothing still appears in fetched.
    std::optional<std::string> fetchSync(const plat::WString& url) override {
        fetched.push_back(plat::toUtf8(url));
        auto it = downloads.find(plat::toUtf8(url));
        if (it == downloads.end()) return std::nullopt;
        return it->second;
    }
    void showProgress(int delta, int id) override { progress.push_back({delta, id}); }

    RecordingEvents events;
    RecordingCommands commands;
    CancelListener cancel;
    std::vector<std::string> scripts;
    std::map<plat::WString, plat::WString> variables;
    int variableClears = 0;
    // Neither key starts empty, so a test can tell a key that was never set from one set to an
    // empty string.
    plat::WString snKey = u"unset", dnKey = u"unset";
    std::map<std::string, std::string> files;  // url -> UTF-8 bytes
    std::map<std::string, int> reads;
    plat::WString styleHref;
    int bodies = 0;
    std::map<std::string, std::string> sessions;  // host:port -> name=value
    std::vector<StoredSetting> stored;
    std::map<std::string, std::string> memory;
    int login = 0;
    FavouriteStore favouriteStore;
    RecentList recent;
    std::map<std::string, std::string> downloads;  // url -> bytes
    std::vector<std::string> fetched;
    std::vector<std::pair<int, int>> progress;
    std::map<plat::WString, plat::WString> settings;  // running settings
    plat::WString groupName;
    std::vector<std::string> messages;  // "caption: text" of each message box
};

// A shown page: its screen and its menu actions.
class FakeRecord : public PageRecordView {
  public:
    // The screen is borrowed: the record doesn't delete it, so the screen must outlive the
    // record's use.
    explicit FakeRecord(Screen* s) : screen(s) {}
    Screen* pageScreen() override { return screen; }
    std::map<plat::WString, plat::WString>& commandActions() override { return actions; }

    Screen* screen;
    std::map<plat::WString, plat::WString> actions;
};

}  // namespace pagetest
