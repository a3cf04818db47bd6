/*
 * Turns navigation calls into engine.navigate and engine.goHistory, and runs the delayed reload. A
 * refresh passes through refreshAfter, which resolves setting names and gives the seconds to a
 * worker thread. That thread counts them in refreshThreadProc and returns to the user-interface
 * thread to reload. The thread may outlive this object, so each of its user-interface steps locks
 * the weak pointer before using a member.
 */
#include "engine/actions/NavigationActions.h"

#include <climits>

#include "engine/BrowserSettings.h"
#include "engine/PageHistory.h"
#include "engine/PageRecord.h"
#include "platform/Thread.h"
#include "platform/Time.h"
#include "platform/UiThread.h"
#include "ui/Display.h"
#include "ui/Screen.h"
#include "util/QDException.h"

namespace {

using N = NavigationActions;

constexpr ActionBinding<N> kBindings[] = {
    {ActionId::Forward, &N::doForward}, {ActionId::VelaForward, &N::doVelaForward},
    {ActionId::GetData, &N::doGetData}, {ActionId::Update, &N::doUpdate},
    {ActionId::Back, &N::doBack},       {ActionId::ForBack, &N::doForBack},
    {ActionId::GoHome, &N::doGoHome},   {ActionId::Refresh, &N::doRefresh},
};

// "#system." settings may name further "#system." settings; a chain that comes back to
// itself ends after this many steps.
constexpr int kMaxSettingDepth = 8;
constexpr uint32_t kRefreshStepMs = 1000;

}  // namespace

void NavigationActions::registerIn(ActionHandlers& table) {
    table.add(*this, kBindings);
}

// --- opening addresses ---

void NavigationActions::doForward(const plat::WString& call) {
    plat::WString url = namedArgument(call, ActionId::Forward);
    if (!url.empty()) engine.navigate(url, engine.currentScreenId(), 0, true, 1, 0);
}

void NavigationActions::doVelaForward(const plat::WString& call) {
    plat::WString url = namedArgument(call, ActionId::VelaForward);
    if (!url.empty()) engine.navigate(url, engine.currentScreenId(), 0, true, 1, 0);
}

void NavigationActions::doGetData(const plat::WString& call) {
    plat::WString url = namedArgument(call, ActionId::GetData);
    if (!url.empty()) engine.navigate(url, engine.currentScreenId(), 0, false, 0, 0);
}

void NavigationActions::doUpdate(const plat::WString& call) {
    engine.navigate(plat::trim(namedArgument(call, ActionId::Update)), engine.currentScreenId(), 1,
                    true, 1, 0);
}

// --- history ---

void NavigationActions::doBack(const plat::WString& call) {
    // Text without a leading number counts as 0 here, whereas doForBack ignores such a call.
    engine.goHistory(leadingInt(namedArgument(call, ActionId::Back)).value_or(0));
}

void NavigationActions::doForBack(const plat::WString& call) {
    std::optional<int> count = leadingInt(namedArgument(call, ActionId::ForBack));
    // The sign is reversed, so -2 becomes goHistory(2). INT_MIN has no positive counterpart in an
    // int, and INT_MAX stands in for it.
    if (count) engine.goHistory(*count == INT_MIN ? INT_MAX : -*count);
}

void NavigationActions::doGoHome(const plat::WString&) {
    PageHistory& pages = engine.history();
    // Asks for one step more than there are pages: three in the history and a transient one give
    // 5.
    engine.goHistory(pages.count() + 1 + (pages.transient() ? 1 : 0));
}

// --- reloading ---

void NavigationActions::doRefresh(const plat::WString& call) {
    refreshAfter(call, 0);
}

void NavigationActions::reloadCurrentPage() {
    PageRecord* page = engine.getCurrentPage();
    if (page && !page->url.empty())
        engine.navigate(page->url, engine.currentScreenId(), 1, true, 0, 0);
}

void NavigationActions::refreshAfter(const plat::WString& call, int depth) {
    plat::WString argument = plat::trim(bracketedArgument(call));
    if (argument.empty()) {
        reloadCurrentPage();
        return;
    }
    if (argument.find(u"#system") != plat::WString::npos) {
        if (depth >= kMaxSettingDepth) return;
        // "#system" and its separator take 8 characters, so "#system.t" looks up "t". The size
        // test keeps substr from starting past the end of a bare "#system".
        plat::WString value =
            engine.settings().getSetting(argument.size() > 8 ? argument.substr(8) : u"");
        if (value.empty()) return;
        // Rebuilds the call with the value in place of the name: with "30" stored under "t",
        // "f(#system.t)" becomes "f(30)". The value may itself be a "#system." name, hence the
        // recursion and its depth limit.
        refreshAfter(call.substr(0, call.find(u'#')) + value + u")", depth + 1);
        return;
    }
    std::optional<int> seconds = leadingInt(argument);
    if (!seconds) return;
    int count = *seconds;
    plat::startThread(
        [this, count, life = std::weak_ptr<bool>(alive)] { refreshThreadProc(count, life); });
}

// A RefreshThread: counts the seconds in which the watched page stays current with no menu,
// keypad or popup over it, then reloads it; ends at once when another page is shown.
void NavigationActions::refreshThreadProc(int seconds, const std::weak_ptr<bool>& life) {
    PageRecord* watched = nullptr;
    bool ok = true;
    plat::call([&] {
        if (!life.lock())
            ok = false;
        else
            watched = engine.getCurrentPage();
    });
    // Zero or negative seconds skip the wait, and the reload is posted at once.
    while (ok && seconds > 0) {
        plat::sleepMs(kRefreshStepMs);
        bool paused = false;
        plat::call([&] {
            // The comparison has to come before watched is dereferenced below: once another page
            // is current, the record may no longer exist.
            if (!life.lock() || engine.getCurrentPage() != watched) {
                ok = false;
                return;
            }
            Screen* s = watched ? watched->screen.get() : nullptr;
            Display* display = theDisplay();
            paused =
                s && (s->keypads.getOverlayFlags() != 0 || (display && display->getCurrent() != s));
        });
        // A covered second is not counted: 5 seconds with a menu open for 3 of them take about 8.
        if (ok && !paused) --seconds;
    }
    if (!ok) return;
    // Posted, so the thread can end without waiting for the reload; life is locked again because
    // the object may go before the posted step runs.
    plat::post([this, life] {
        if (life.lock()) reportingErrors([&] { reloadCurrentPage(); });
    });
}
