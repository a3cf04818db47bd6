// The navigation and page actions: opening addresses, moving in the history, reloading
// (at once or after some seconds, on a RefreshThread), the items of the current screen,
// and asking the user. Each handler gets the whole call text and cuts its own arguments.
#include <climits>

#include "engine/ActionTable.h"
#include "engine/PageBrowser.h"
#include "engine/PageRecord.h"
#include "platform/Thread.h"
#include "platform/Time.h"
#include "platform/UiThread.h"
#include "platform/Window.h"
#include "ui/Container.h"
#include "ui/Display.h"
#include "ui/Inputable.h"
#include "ui/Screen.h"
#include "util/TextUtils.h"

namespace {

// "#system." settings may name further "#system." settings; a chain that comes back to
// itself ends after this many steps.
constexpr int kMaxSettingDepth = 8;
constexpr uint32_t kRefreshStepMs = 1000;

}  // namespace

// --- opening addresses ---

void PageBrowser::doForward(const plat::WString& call) {
    plat::WString url = namedArgument(call, ActionId::Forward);
    if (!url.empty()) navigate(url, currentScreenId(), 0, true, 1, 0);
}

void PageBrowser::doVelaForward(const plat::WString& call) {
    plat::WString url = namedArgument(call, ActionId::VelaForward);
    if (!url.empty()) navigate(url, currentScreenId(), 0, true, 1, 0);
}

void PageBrowser::doGetData(const plat::WString& call) {
    plat::WString url = namedArgument(call, ActionId::GetData);
    if (!url.empty()) navigate(url, currentScreenId(), 0, false, 0, 0);
}

void PageBrowser::doUpdate(const plat::WString& call) {
    navigate(plat::trim(namedArgument(call, ActionId::Update)), currentScreenId(), 1, true, 1, 0);
}

// --- history ---

void PageBrowser::doBack(const plat::WString& call) {
    goHistory(leadingInt(namedArgument(call, ActionId::Back)).value_or(0));
}

void PageBrowser::doForBack(const plat::WString& call) {
    std::optional<int> count = leadingInt(namedArgument(call, ActionId::ForBack));
    if (count) goHistory(*count == INT_MIN ? INT_MAX : -*count);
}

void PageBrowser::doGoHome(const plat::WString&) {
    goHistory(pages.count() + 1 + (pages.transient() ? 1 : 0));
}

// --- reloading ---

void PageBrowser::doRefresh(const plat::WString& call) {
    refreshAfter(call, 0);
}

void PageBrowser::refreshAfter(const plat::WString& call, int depth) {
    plat::WString argument = plat::trim(bracketedArgument(call));
    if (argument.empty()) {
        if (currentPage && !currentPage->url.empty())
            navigate(currentPage->url, currentScreenId(), 1, true, 0, 0);
        return;
    }
    if (argument.find(u"#system") != plat::WString::npos) {
        if (depth >= kMaxSettingDepth) return;
        plat::WString value =
            settingsStore.getSetting(argument.size() > 8 ? argument.substr(8) : u"");
        if (value.empty()) return;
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
void PageBrowser::refreshThreadProc(int seconds, const std::weak_ptr<bool>& life) {
    PageRecord* watched = nullptr;
    bool ok = true;
    plat::call([&] {
        if (!life.lock())
            ok = false;
        else
            watched = currentPage;
    });
    while (ok && seconds > 0) {
        plat::sleepMs(kRefreshStepMs);
        bool paused = false;
        plat::call([&] {
            if (!life.lock() || currentPage != watched) {
                ok = false;
                return;
            }
            Screen* s = watched ? watched->screen.get() : nullptr;
            Display* display = theDisplay();
            paused = s && (s->getOverlayFlags() != 0 || (display && display->getCurrent() != s));
        });
        if (ok && !paused) --seconds;
    }
    if (!ok) return;
    plat::post([this, life] {
        if (!life.lock() || !currentPage || currentPage->url.empty()) return;
        reportingErrors([&] { navigate(currentPage->url, currentScreenId(), 1, true, 0, 0); });
    });
}

// --- forms ---

// Forms and their fields are the page builder's; their submission and reset are not
// available to the engine yet.
void PageBrowser::doSubmit(const plat::WString&) {}
void PageBrowser::doReset(const plat::WString&) {}
void PageBrowser::doSpecialSubmit(const plat::WString&) {}

// --- items of the current screen ---

void PageBrowser::doFocus(const plat::WString& call) {
    plat::WString id = namedArgument(call, ActionId::Focus);
    Screen* s = currentScreen();
    Container* content = s ? s->getContent() : nullptr;
    if (!content) return;
    for (int i = 0; i < content->size(); ++i) {
        Item* item = content->get(i);
        if (item && plat::equalsNoCase(item->id, id)) {
            content->setFocusIndex(i);
            s->repaint();
            return;
        }
    }
}

void PageBrowser::doHide(const plat::WString& call) {
    for (const plat::WString& id : splitString(u',', namedArgument(call, ActionId::Hide)))
        if (Item* item = findItemById(id)) item->setVisible(false);
}

void PageBrowser::doShow(const plat::WString& call) {
    for (const plat::WString& id : splitString(u',', namedArgument(call, ActionId::Show)))
        if (Item* item = findItemById(id)) item->setVisible(true);
}

void PageBrowser::doChangeCgp(const plat::WString& call) {
    auto* input = dynamic_cast<Inputable*>(findItemById(namedArgument(call, ActionId::ChangeCgp)));
    if (!input) return;
    plat::WString carrierChoice = input->getValue();
    // The page holds the items 1 and 2 that belong to each carrier.
    if (plat::equalsNoCase(carrierChoice, u"中国移动(CM)")) {
        doHide(u"hide(2)");
        doShow(u"show(1)");
    } else if (plat::equalsNoCase(carrierChoice, u"中国电信(CT)")) {
        doHide(u"hide(1)");
        doShow(u"show(2)");
    }
}

void PageBrowser::doKeyboardInput(const plat::WString& call) {
    if (Screen* s = currentScreen())
        s->showCodeKeypad(this, namedArgument(call, ActionId::KeyboardInput), 1);
}

// --- asking the user ---

// The alert screen is a widget of its own that this engine does not have yet; the call's
// form is checked and nothing is shown.
void PageBrowser::doAlert(const plat::WString& call) {
    WStringList pieces = splitString(u',', namedArgument(call, ActionId::Alert));
    if (pieces.size() != 2 && pieces.size() != 3) return;
}

void PageBrowser::doConfirm(const plat::WString& call) {
    WStringList pieces = splitTopLevel(u',', namedArgument(call, ActionId::Confirm));
    plat::WString yes, no;
    if (pieces.size() == 3) {
        yes = pieces[1];
        no = pieces[2];
    } else if (pieces.size() == 2 && startsWithNoCase(pieces[1], u"forward")) {
        // confirm(text,forward(address,back(1))): the address, or the script after it.
        size_t open = pieces[1].find(u'(');
        WStringList inner = splitTopLevel(
            u',', open == plat::WString::npos ? plat::WString() : pieces[1].substr(open + 1));
        if (inner.size() != 2) return;
        yes = u"forward(" + inner[0] + u")";
        size_t close = inner[1].find(u')');
        no = close == plat::WString::npos ? plat::WString() : inner[1].substr(0, close + 1);
    } else {
        return;
    }
    // That action asks the user itself.
    if (startsWithNoCase(yes, u"delmystocklist")) {
        runAction(yes);
        return;
    }
    int answer = host.messageBox(pieces[0], u"确认信息", plat::MB_YESNO);
    runAction(answer == plat::IDYES ? yes : no);
}

void PageBrowser::doSwitchForward(const plat::WString& call) {
    WStringList pieces = splitTopLevel(u',', namedArgument(call, ActionId::SwitchForward));
    if (pieces.size() < 2) return;
    const plat::WString& condition = pieces[0];
    size_t eq = condition.find(u"==");
    plat::WString value =
        vars.memoryVariable(eq == plat::WString::npos ? condition : condition.substr(0, eq));
    size_t scripts = pieces.size() - 1;
    size_t index = 1;
    if (value.empty()) {
        index = 1;
    } else if (eq != plat::WString::npos) {
        index = plat::equalsNoCase(value, condition.substr(eq + 2)) ? 1 : 2;
    } else if (plat::equalsNoCase(value, u"true")) {
        index = 1;
    } else if (plat::equalsNoCase(value, u"false")) {
        index = 2;
    } else {
        int n = leadingInt(value).value_or(0);
        index = n >= 1 && static_cast<size_t>(n) <= scripts ? static_cast<size_t>(n) : 1;
    }
    // A choice past the last script (only one given) runs nothing.
    if (index < pieces.size()) runAction(pieces[index]);
}
