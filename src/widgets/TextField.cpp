// TextField: construction, constraints, the text (setString), the edit commands, the
// input check, the scripts and the form-field interface.
#include "widgets/TextField.h"

#include <algorithm>

#include "platform/Process.h"
#include "ui/AnimationTicker.h"
#include "ui/Command.h"
#include "ui/Screen.h"
#include "widgets/InputCheck.h"

// The base starts with an empty text because setString has to mask it first if the field is a
// password. For that setConstraints must run before setString.
TextField::TextField(const plat::WString& label, const plat::WString& initial, int maximum,
                     int bits, Style* style, int, Screen* owner, bool sip, int mode,
                     bool enableCommands)
    : StringItem(label.empty() ? plat::WString(u"Input") : label, u"", INTERACTIVE, style),
      initialText(initial),
      maxSize(maximum),
      widthMode(mode),
      sipMode(sip),
      ownerScreen(owner),
      commandsEnabled(enableCommands) {
    password = (bits & PASSWORD) != 0;
    setConstraints(bits);
    setString(initial);
}

TextField::~TextField() {
    // The ticker must not keep a pointer to a destroyed field.
    if (Screen* s = getScreen(); s && s->getTicker()) s->getTicker()->remove(this);
}

// The low 16 bits hold one kind and the higher bits are independent flags: 0x10002 is PASSWORD
// with NUMERIC, giving a masked field in digit mode.
void TextField::setConstraints(int bits) {
    constraints = bits;
    const int kind = bits & 0xFFFF;
    email = kind == EMAILADDR;
    numericOnly = kind == NUMERIC || kind == PHONENUMBER || kind == DECIMAL;
    decimal = kind == DECIMAL;
    if (numericOnly) inputMode = MODE_DIGITS;
    password = (bits & PASSWORD) != 0;
    uneditable = (bits & UNEDITABLE) != 0;
    if (bits & INITIAL_CAPS) {
        inputMode = MODE_CAP_ABC;
        capitalizeNext = true;
    }
    // Both commands are taken out first, so a field that has become uneditable loses them and
    // repeated calls start from the same state.
    removeCommand(deleteCommand());
    removeCommand(clearCommand());
    if (commandsEnabled && !uneditable) {
        addCommand(deleteCommand());
        addCommand(clearCommand());
        setItemCommandListener(this);
        if (isFocused) showCommands();
    }
}

// "Abc" has two sources: the fixed capital mode, and abc mode while the next letter is due to be a
// capital.
plat::WString TextField::inputModeName() const {
    switch (inputMode) {
        case MODE_ABC:
            return capitalizeNext ? u"Abc" : u"abc";
        case MODE_CAP_ABC:
            return u"Abc";
        case MODE_UPPER:
            return u"ABC";
        case MODE_DIGITS:
            return u"123";
        case MODE_NATIVE:
            return u"Nat.";
        default:
            return {};
    }
}

// The caret keeps its place unless the text shrank below it, grew by more than one
// character (a whole text was set) or appeared in an empty field.
void TextField::setString(const plat::WString& value) {
    // Copied because setText replaces the text, and the caret rule and the change scripts need the
    // old one.
    const plat::WString oldShown = text;
    if (password) realText = value;
    // One mask character per character of the value keeps both strings the same length, so the
    // caret index fits either.
    const plat::WString shown = password ? plat::WString(value.size(), passwordChar[0]) : value;
    if (shown.empty()) {
        caret = lineIndex = column = caretX = caretY = 0;
    } else if ((caret == 0 && oldShown.empty()) || caret > int(shown.size()) ||
               shown.size() > oldShown.size() + 1) {
        // With "abc" and the caret at 1, "abcd" leaves it there, while "abcde" moves it to 5.
        caret = int(shown.size());
    }
    setText(shown);
    if (isFocused) updateEditCommands();
    if (shown != oldShown) {
        // The scripts run after the text is stored, so they see the new value. The maximum script
        // comes first and runs only when a change ends exactly at maxSize.
        if (int(shown.size()) == maxSize && !maxValueScript.empty())
            fireScriptEvent(maxValueScript);
        if (!onChangeScript.empty()) fireScriptEvent(onChangeScript);
    }
    // An emptied field in Abc mode begins with a capital again.
    if (shown.empty() && inputMode == MODE_CAP_ABC) capitalizeNext = true;
}

void TextField::reset() {
    setString(initialText);
    requestInit();
    notifyStateChanged();
}

// The commands are offered only when there is something to remove: with the caret at 0, that takes
// a pending multi-tap character.
void TextField::updateEditCommands() {
    if (!commandsEnabled || uneditable) return;
    if (text.empty() || (caret == 0 && pendingChar == kNoChar)) {
        removeCommand(deleteCommand());
        removeCommand(clearCommand());
    } else {
        addCommand(deleteCommand());
        addCommand(clearCommand());
    }
}

// The field is its own command listener, so commands other than its two are passed on to the
// listener of the screen's menu.
void TextField::commandAction(Command* command, Item*) {
    if (command == deleteCommand()) {
        if (!getText().empty() && !uneditable) deleteChar();
    } else if (command == clearCommand()) {
        setString(u"");
        notifyStateChanged();
    } else if (Screen* s = getScreen(); s && s->menu.getCommandListener()) {
        s->menu.getCommandListener()->commandAction(command, s);
    }
}

// An unknown rule name or a refused expression is reported; the rules around an unknown
// one still apply.
int TextField::checkInput() {
    InputCheck check(getValue());
    InputCheck::Problems problems;
    // Compiling collects problems instead of stopping at the first; unknown rules and stray
    // brackets are reported and the rest is still evaluated.
    check.root = InputCheck::compile(checkExpression, check, &problems);
    for (const plat::WString& rule : problems.unknownRules)
        plat::reportDiagnostic("input check of field \"" + plat::toUtf8(name) +
                               "\": unknown rule " + plat::toUtf8(rule));
    if (problems.unbalancedClose)
        plat::reportDiagnostic("input check of field \"" + plat::toUtf8(name) +
                               "\": a \")\" without its \"(\" skipped");
    // A rule that cannot be read at all stops the field rather than letting anything pass.
    if (problems.tooLong) {
        plat::reportDiagnostic("input check of field \"" + plat::toUtf8(name) +
                               "\" refused: longer than " +
                               std::to_string(InputCheck::kMaxExpressionLength) + " characters");
        checkMessage = InputCheck::kUnreadableMessage;
        return InputCheck::kUnreadable;
    }
    // Without a compiled rule there is nothing to fail, so the value passes.
    if (!check.root) return 0;
    const int result = check.evaluate();
    checkMessage = check.getMessage();
    return result;
}

// Does nothing without a listener. The event lives on the stack, so a listener must not keep its
// address. For a password field it carries the real text, not the mask.
void TextField::fireScriptEvent(const plat::WString& script) {
    if (!eventListener) return;
    TextFieldEvent e(script, script);
    e.source = this;
    e.fieldName = name;
    e.fieldText = getText();
    eventListener->handleEvent(&e);
}
