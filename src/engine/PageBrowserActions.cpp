// Action scripts and the two entries through which widgets and screens deliver input:
// handleEvent turns each kind of event into a script, commandAction maps a soft-key or
// menu command to the page's script for it or to a built-in command. runAction splits a
// script into calls and runs each call's handler, which its group registered
// (ActionTable.h has the grammar, actions/ the groups).
#include "engine/ActionTable.h"
#include "engine/PageBrowser.h"
#include "engine/PageRecord.h"
#include "platform/Window.h"
#include "ui/Command.h"
#include "ui/Event.h"
#include "util/TextUtils.h"
#include "util/UrlUtils.h"

namespace {

// The address inside a text field's script gets the field's value: the parameter goes in
// front of the first ")". The value is typed by the user and is encoded for the URL.
plat::WString withFieldValue(const TextFieldEvent& e) {
    const plat::WString& script = e.action;
    if (!startsWithNoCase(script, u"update") && !startsWithNoCase(script, u"forward") &&
        !startsWithNoCase(script, u"gettablerow"))
        return script;
    size_t close = script.find(u')');
    if (close == plat::WString::npos) return script;
    return addUrlParam(script.substr(0, close), e.fieldName, urlEncode(e.fieldText)) +
           script.substr(close);
}

// The event's scripts in the rules' order; `eventItem` and `lastKeyName` are the
// browser's.
void runEventScripts(PageBrowser& browser, Event* event, Item*& eventItem,
                     plat::WString& lastKeyName) {
    if (auto* link = dynamic_cast<HyperEvent*>(event)) {
        if (!link->script.empty())
            browser.runAction(link->script);
        else if (!link->href.empty())
            browser.runAction(u"forward(" + link->href + u")");
        // A link's name is its item id: it goes on as a plain event's script.
    } else if (auto* button = dynamic_cast<ButtonEvent*>(event)) {
        browser.runAction(button->script);
        return;
    } else if (event->kind == u"List") {
        browser.runAction(event->action);
        return;
    } else if (dynamic_cast<TableCellEvent*>(event)) {
        browser.runAction(event->action);
        return;
    } else if (auto* row = dynamic_cast<TableRowEvent*>(event)) {
        browser.runAction(row->rowAction);
        return;
    } else if (auto* field = dynamic_cast<TextFieldEvent*>(event)) {
        eventItem = field->source;
        browser.runAction(withFieldValue(*field));
        return;
    } else if (auto* key = dynamic_cast<KeyEvent*>(event)) {
        lastKeyName = key->keyLabel;
        browser.runAction(key->name);
        return;
    }
    if (event->name.empty()) return;
    if (event->source) eventItem = event->source;
    browser.runAction(event->name);
}

}  // namespace

void PageBrowser::runAction(const plat::WString& script) {
    if (script.empty()) return;
    QDException::showLatchedError(true, false, 0, u"");
    PageDeleteHold hold(pages);
    for (const ActionCall& call : parseActionScript(script)) actionGroups.handlers().run(call);
    saveUserDataChanges();
}

void PageBrowser::saveUserDataChanges() {
    userStore.saveChanges(settingsStore.savedSettings(), settingsStore.runningSettings());
}

void PageBrowser::handleEvent(Event* event) {
    eventItem = nullptr;
    if (!event) return;
    PageDeleteHold hold(pages);
    reportingErrors([&] { runEventScripts(*this, event, eventItem, lastKeyName); });
    // Also after a script that a thrown error cut short.
    saveUserDataChanges();
}

void PageBrowser::commandAction(Command* command, Displayable*) {
    if (!command) return;
    PageDeleteHold hold(pages);
    reportingErrors([&] {
        const plat::WString& label = command->getLabel();
        if (currentPage) {
            auto it = currentPage->actions.find(label);
            if (it != currentPage->actions.end() && !it->second.empty()) {
                runAction(it->second);
                return;
            }
        }
        if (plat::equalsNoCase(label, u"返")) {
            goHistory(1);
        } else if (plat::equalsNoCase(label, u"前")) {
            goHistory(-1);
        } else if (plat::equalsNoCase(label, u"退")) {
            if (host.messageBox(u"确认退出", u"", plat::MB_YESNO | plat::MB_ICONQUESTION) ==
                plat::IDYES)
                saveAndExit();
        } else if (plat::equalsNoCase(label, u"重试")) {
            navigate(lastUrl, currentScreenId(), 0, true, 1, 0);
        }
    });
    saveUserDataChanges();
}
