/*
 * Builds the key grid for a digits page and a letters page and turns taps into a code line. onKey
 * passes each tapped caption except the close key's to typeKey, which edits the line and hands a
 * finished code to submitCode; that hides the keypad and sends a script to the listener given to
 * open. open resets the line without showing the keypad, so the caller must also make it visible.
 */
#include "widgets/StockCodeKeypad.h"

#include "ui/Event.h"
#include "ui/Screen.h"
#include "ui/UiMetrics.h"
#include "util/QuickPaths.h"
#include "util/UrlUtils.h"

namespace {

constexpr char16_t kLetters[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";

}  // namespace

StockCodeKeypad::StockCodeKeypad(Screen* owner)
    : keyW(int(144 * uiMetrics().scale)), ownerScreen(owner) {
    keyH = keyHeight();
    setKeyMode(15, false);
}

void StockCodeKeypad::setKeyMode(int mode, bool lock) {
    applyKeyMode(mode, lock, true);
    // Both pages that rows() builds have seven rows (digits 1+1+3+1+1, letters 1+5+1), so one
    // height fits either. The constructor sets keyH first because it is used here.
    height = 7 * keyH + uiScaled(9);
    width = keyW + uiScaled(2);
}

void StockCodeKeypad::open(EventListener* listener, const plat::WString& templateText) {
    eventListener = listener;
    actionTemplate = templateText;
    line = u"输入代码";
    placeholder = true;
    pressedKey.clear();
}

void StockCodeKeypad::setVisible(bool on) {
    visible = on;
    if (!ownerScreen) return;
    ownerScreen->keypads.setOverlayFlag(2, on);
    ownerScreen->repaint();
}

KeypadRows StockCodeKeypad::rows() const {
    KeypadRows grid;
    KeypadCell input{line, 2, KeyKind::Input};
    input.hint = placeholder;
    grid.push_back({input, {u"切换", 1, KeyKind::Switch, pageLocked}});
    if (page == kDigitsPage) {
        grid.push_back({{u"600"}, {u"000"}, {u"002"}});
        for (const char16_t* row : {u"123", u"456", u"789"})
            grid.push_back({{plat::WString(1, row[0])},
                            {plat::WString(1, row[1])},
                            {plat::WString(1, row[2])}});
        grid.push_back({{u"0"}, {u"."}, {u"退格", 1, KeyKind::Action}});
    } else {
        for (int r = 0; r < 5; ++r) {
            std::vector<KeypadCell> row;
            for (int c = 0; c < 6 && r * 6 + c < 26; ++c) {
                char16_t ch = kLetters[r * 6 + c];
                row.push_back({plat::WString(1, upperCase ? ch : char16_t(ch + 32))});
            }
            if (r == 4) {
                row.push_back({u"清除", 2});
                row.push_back({u"退格", 2, KeyKind::Action});
            }
            grid.push_back(std::move(row));
        }
    }
    grid.push_back({{u"确定", 1, KeyKind::Action}, {u"关闭", 1, KeyKind::Action}});
    return grid;
}

bool StockCodeKeypad::onKey(const KeypadCell& cell) {
    if (cell.caption == u"关闭") {
        setVisible(false);
        return true;
    }
    typeKey(cell.caption);
    return true;
}

void StockCodeKeypad::typeKey(const plat::WString& caption) {
    setPressedKey(caption);
    // The prompt is not part of the code, so the first key of any kind removes it; confirming
    // straight after open finds an empty line and submits nothing.
    if (placeholder) {
        line.clear();
        placeholder = false;
    }
    if (caption == u"清除") {
        line.clear();
    } else if (caption == u"退格") {
        if (!line.empty()) line.pop_back();
    } else if (caption == u"确定") {
        if (!line.empty()) submitCode();
    } else {
        // With "60000" typed, the key "600" has room for 1 character, so only its "6" is added and
        // the full code is submitted. The min keeps the unsigned subtraction from wrapping.
        const size_t room = size_t(kCodeLength) - std::min(line.size(), size_t(kCodeLength));
        line += caption.substr(0, room);
        if (line.size() >= size_t(kCodeLength)) submitCode();
    }
    repaint();
}

// The template's address gets the code: split before its first "#", else before its last
// character (the closing bracket of a forward action), the parameter goes in between.
void StockCodeKeypad::submitCode() {
    setVisible(false);
    if (!eventListener) return;
    const QuickPathMap& paths = quickPathMap();
    const auto path = paths.find(line);
    plat::WString script = path == paths.end() ? plat::WString() : path->second;
    if (script.empty()) {
        // "f(a.htm#b)" is cut at 7 into "f(a.htm" and "#b)"; "f(a.htm)" is also cut at 7, leaving
        // ")" for the end. An empty quick path counts as none.
        size_t cut = actionTemplate.find(u'#');
        if (cut == plat::WString::npos)
            cut = actionTemplate.empty() ? 0 : actionTemplate.size() - 1;
        script =
            addUrlParam(actionTemplate.substr(0, cut), u"code", line) + actionTemplate.substr(cut);
    }
    Event e(script);
    eventListener->handleEvent(&e);
}
