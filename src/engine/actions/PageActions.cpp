/*
 * Carries out the page-level calls of action scripts. A handler receives the whole call text, cuts
 * its own argument out with namedArgument and works on the current page or screen, which it asks
 * the engine for at that moment. Form calls end in a navigation or in another script; item calls
 * change the shown screen in place. Calls that ask the user or test a variable pick one of their
 * script pieces and give it back to the engine's runAction, so scripts can nest. Where the page,
 * form or item is missing, a handler returns without a message.
 */
#include "engine/actions/PageActions.h"

#include "engine/BrowserVariables.h"
#include "engine/EngineHost.h"
#include "engine/PageRecord.h"
#include "page/FormDescriptor.h"
#include "page/StyleSheet.h"
#include "platform/MessageBox.h"
#include "ui/Command.h"
#include "ui/Container.h"
#include "ui/DefaultStyles.h"
#include "ui/Display.h"
#include "ui/Inputable.h"
#include "ui/Screen.h"
#include "util/CaughtError.h"
#include "util/QDException.h"
#include "util/TextUtils.h"
#include "util/UrlUtils.h"
#include "widgets/Alert.h"
#include "widgets/TextField.h"

namespace {

using P = PageActions;

// Ties an action id to its handler; registerIn passes the table on together with this object, so a
// new handler needs a row here besides its declaration.
constexpr ActionBinding<P> kBindings[] = {
    {ActionId::Submit, &P::doSubmit},
    {ActionId::Reset, &P::doReset},
    {ActionId::SpecialSubmit, &P::doSpecialSubmit},
    {ActionId::Focus, &P::doFocus},
    {ActionId::Hide, &P::doHide},
    {ActionId::Show, &P::doShow},
    {ActionId::ChangeCgp, &P::doChangeCgp},
    {ActionId::KeyboardInput, &P::doKeyboardInput},
    {ActionId::Alert, &P::doAlert},
    {ActionId::Confirm, &P::doConfirm},
    {ActionId::SwitchForward, &P::doSwitchForward},
};

}  // namespace

// The three arguments are kept as references and must outlive this object.
PageActions::PageActions(Host& engine, EventListener& events, EngineHost& shell)
    : engine(engine), events(events), shell(shell) {}

// Defined here because the header only forward-declares Alert and Command, and destroying their
// unique_ptrs needs the complete types.
PageActions::~PageActions() = default;

void PageActions::registerIn(ActionHandlers& table) {
    table.add(*this, kBindings);
}

// --- forms ---

namespace {

FormDescriptor* namedForm(PageAccess& engine, const plat::WString& call, ActionId id) {
    PageRecord* page = engine.getCurrentPage();
    return page ? page->findForm(namedArgument(call, id)) : nullptr;
}

// A field's name and value as a parameter when the value, trimmed, is not empty; the value
// is typed by the user and is encoded for the URL.
plat::WString withFieldParam(const plat::WString& url, Inputable* field) {
    // A null field leaves the address as it is, so doSpecialSubmit can pass its optional fields
    // unchecked.
    if (!field) return url;
    // Trimming serves the emptiness test alone: a value of two spaces adds nothing, while " 12 "
    // is sent with its spaces.
    const plat::WString v = field->getValue();
    if (plat::trim(v).empty()) return url;
    return addUrlParam(url, field->getName(), urlEncode(v));
}

}  // namespace

// A form whose action holds "(" submits to an action script, any other to an address; the
// values the user typed or chose never decide that. Errors end the action quietly.
void PageActions::doSubmit(const plat::WString& call) {
    FormDescriptor* form = namedForm(engine, call, ActionId::Submit);
    if (!form) return;
    try {
        const plat::WString url = form->submit();
        if (url.empty()) return;
        if (form->action.find(u'(') != plat::WString::npos)
            engine.runAction(url);
        else
            engine.navigate(url, engine.currentScreenId(), 0, true, 1, 0);
    } catch (const QDException&) {
        logCaughtError("submit: the form's address could not be made");
    }
}

void PageActions::doReset(const plat::WString& call) {
    FormDescriptor* form = namedForm(engine, call, ActionId::Reset);
    if (!form) return;
    try {
        form->reset();
        if (Screen* s = engine.currentScreen()) s->repaint();
    } catch (const QDException&) {
    }
}

// The page's first form, when its code field (6 characters) or its second field changed:
// the address gets the fields, the id of the item that raised the event and "codechange".
void PageActions::doSpecialSubmit(const plat::WString& call) {
    PageRecord* page = engine.getCurrentPage();
    Item* eventItem = engine.getEventItem();
    if (!page || page->forms.empty() || !page->forms.front() || !eventItem) return;
    const std::vector<Item*>& fields = page->forms.front()->fields;
    // The fields are taken by position. A missing field or one of another type becomes null: that
    // ends the action for the code, while the second and third may be absent.
    auto* code = fields.empty() ? nullptr : dynamic_cast<TextField*>(fields[0]);
    auto* second = fields.size() > 1 ? dynamic_cast<Inputable*>(fields[1]) : nullptr;
    auto* third = fields.size() > 2 ? dynamic_cast<Inputable*>(fields[2]) : nullptr;
    if (!code || code->getText().size() != 6) return;
    plat::WString changed;
    // A changed code wins over a changed second field. With focusValue "600000", the text "600036"
    // sends codechange=1; with the same code and an altered second field it is 0. The third field
    // is sent along, but a change in it alone starts no request.
    if (code->getText() != code->focusValue)
        changed = u"1";
    else if (second && second->getValue() != second->getInitialValue())
        changed = u"0";
    else
        return;
    plat::WString url = namedArgument(call, ActionId::SpecialSubmit);
    url = addUrlParam(url, code->getName(), urlEncode(code->getText()));
    url = withFieldParam(url, second);
    url = withFieldParam(url, third);
    url = addUrlParam(url, u"id", urlEncode(eventItem->id));
    url = addUrlParam(url, u"codechange", changed);
    engine.navigate(url, engine.currentScreenId(), 0, true, 1, 0);
}

// --- items of the current screen ---

void PageActions::doFocus(const plat::WString& call) {
    plat::WString id = namedArgument(call, ActionId::Focus);
    Screen* s = engine.currentScreen();
    Container* content = s ? s->getContent() : nullptr;
    if (!content) return;
    // setFocusIndex needs the position in the container, hence the loop instead of findItemById.
    // The first match, ignoring case, takes the focus.
    for (int i = 0; i < content->size(); ++i) {
        Item* item = content->get(i);
        if (item && plat::equalsNoCase(item->id, id)) {
            content->setFocusIndex(i);
            s->repaint();
            return;
        }
    }
}

void PageActions::doHide(const plat::WString& call) {
    // An id without an item on the screen is skipped, and the ids after it are still handled.
    for (const plat::WString& id : splitString(u',', namedArgument(call, ActionId::Hide)))
        if (Item* item = engine.findItemById(id)) item->setVisible(false);
}

void PageActions::doShow(const plat::WString& call) {
    for (const plat::WString& id : splitString(u',', namedArgument(call, ActionId::Show)))
        if (Item* item = engine.findItemById(id)) item->setVisible(true);
}

void PageActions::doChangeCgp(const plat::WString& call) {
    // The cast of a null item is null too, so the one check below covers both a missing item and
    // one that takes no input.
    auto* input =
        dynamic_cast<Inputable*>(engine.findItemById(namedArgument(call, ActionId::ChangeCgp)));
    if (!input) return;
    plat::WString carrierChoice = input->getValue();
    // The page holds the items 1 and 2 that belong to each carrier.
    if (plat::equalsNoCase(carrierChoice, u"中国移动(CM)")) {
        // The handlers expect a complete call, so the name and brackets are included. A value that
        // matches neither carrier leaves both items as they are.
        doHide(u"hide(2)");
        doShow(u"show(1)");
    } else if (plat::equalsNoCase(carrierChoice, u"中国电信(CT)")) {
        doHide(u"hide(1)");
        doShow(u"show(2)");
    }
}

void PageActions::doKeyboardInput(const plat::WString& call) {
    if (Screen* s = engine.currentScreen())
        s->keypads.showCodeKeypad(&events, namedArgument(call, ActionId::KeyboardInput), 1);
}

// --- asking the user ---

// The message type is read and has no effect.
void PageActions::doAlert(const plat::WString& call) {
    // Just the first piece is shown, as the alert's text; with one piece, or more than three, no
    // alert appears.
    WStringList pieces = splitString(u',', namedArgument(call, ActionId::Alert));
    if (pieces.size() != 2 && pieces.size() != 3) return;
    Display* display = theDisplay();
    if (!display) return;
    const StyleRef style = createAlertStyle();
    StyleSheet::applyRule(style.get(), u"body");
    const StyleRef textStyle = createStringItemStyle();
    StyleSheet::applyRule(textStyle.get(), u"text");
    auto next =
        std::make_unique<Alert>(u"警告", pieces[0], nullptr, 0, style.get(), textStyle.get());
    // Made once and reused by later alerts. It is a member because the alert is handed a plain
    // pointer to it.
    if (!alertBack) alertBack = std::make_unique<Command>(u"返", Command::CANCEL, 0);
    next->addCommand(alertBack.get());
    // Back to the page, also from an alert over an alert (the older one goes).
    Alert::setCurrent(display, next.get(), engine.currentScreen());
    // This destroys the older alert, so it has to follow setCurrent: before that, the display may
    // still be showing the older one.
    alert = std::move(next);
}

void PageActions::doConfirm(const plat::WString& call) {
    // Commas inside nested brackets do not split, so "confirm(Sure?,forward(a),back(1))" gives the
    // text, the script for yes and the script for no.
    WStringList pieces = splitTopLevel(u',', namedArgument(call, ActionId::Confirm));
    plat::WString yes, no;
    if (pieces.size() == 3) {
        yes = pieces[1];
        no = pieces[2];
    } else if (pieces.size() == 2 && startsWithNoCase(pieces[1], u"forward")) {
        // confirm(text,forward(address,back(1))): the address, or the script after it.
        size_t open = pieces[1].find(u'(');
        // For "forward(address,back(1))" the text after the first bracket is "address,back(1))",
        // which splits into "address" and "back(1))".
        WStringList inner = splitTopLevel(
            u',', open == plat::WString::npos ? plat::WString() : pieces[1].substr(open + 1));
        if (inner.size() != 2) return;
        yes = u"forward(" + inner[0] + u")";
        // The last piece still carries the outer closing bracket; cutting after the first ")"
        // turns "back(1))" into "back(1)". Without a ")" the script for no stays empty.
        size_t close = inner[1].find(u')');
        no = close == plat::WString::npos ? plat::WString() : inner[1].substr(0, close + 1);
    } else {
        return;
    }
    // That action asks the user itself.
    if (startsWithNoCase(yes, u"delmystocklist")) {
        engine.runAction(yes);
        return;
    }
    int answer = shell.messageBox(pieces[0], u"确认信息", plat::MB_YESNO);
    // An answer other than yes counts as no.
    engine.runAction(answer == plat::IDYES ? yes : no);
}

void PageActions::doSwitchForward(const plat::WString& call) {
    WStringList pieces = splitTopLevel(u',', namedArgument(call, ActionId::SwitchForward));
    if (pieces.size() < 2) return;
    const plat::WString& condition = pieces[0];
    size_t eq = condition.find(u"==");
    // In "type==2" the variable is "type"; without "==" the whole condition is the variable's
    // name.
    plat::WString value = engine.variables().memoryVariable(
        eq == plat::WString::npos ? condition : condition.substr(0, eq));
    // The condition is piece 0, so script n is pieces[n].
    size_t scripts = pieces.size() - 1;
    size_t index = 1;
    // Tested before the comparison: an empty value takes the first script, even for "type==2".
    if (value.empty()) {
        index = 1;
    } else if (eq != plat::WString::npos) {
        // For "type==2" the value "2" takes the first script and another non-empty value the
        // second.
        index = plat::equalsNoCase(value, condition.substr(eq + 2)) ? 1 : 2;
    } else if (plat::equalsNoCase(value, u"true")) {
        index = 1;
    } else if (plat::equalsNoCase(value, u"false")) {
        index = 2;
    } else {
        int n = leadingInt(value).value_or(0);
        // With three scripts, "3" runs the third; "0", "5" or a text without a leading number
        // falls back to the first.
        index = n >= 1 && static_cast<size_t>(n) <= scripts ? static_cast<size_t>(n) : 1;
    }
    // A choice past the last script (only one given) runs nothing.
    if (index < pieces.size()) engine.runAction(pieces[index]);
}
