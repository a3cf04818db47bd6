/*
 * Lays out the digits or letters page as rows of captioned cells and turns a pressed cell into
 * text for the listener. setKeyMode sets up page, case and size; rows() reads that state afresh on
 * each call. onKey handles closing and the case key itself, and the other captions it gets go
 * through type().
 */
#include "widgets/CharKeypad.h"

#include "ui/Event.h"
#include "ui/UiMetrics.h"

namespace {

constexpr char16_t kLetters[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int kLetterCount = 26;

}  // namespace

CharKeypad::CharKeypad(KeypadListener* l) : listener(l), keyW(int(147 * uiMetrics().scale)) {
    keyH = keyHeight();
    setKeyMode(1, false);
}

void CharKeypad::setKeyMode(int mode, bool lock) {
    applyKeyMode(mode, lock, false);
    caseCaption = upperCase ? u"小" : u"大";
    // Both pages come to six rows: the title, four rows of keys and the bottom row.
    height = 6 * rowHeight();
    width = keyW;
}

void CharKeypad::setMode(int mode) {
    if (mode == 0) {
        visible = false;
        pressedKey.clear();
        return;
    }
    // Asking for the mode already on show skips setKeyMode, so the current page and case stay.
    // After hiding, the mode is applied anew.
    if (!visible || keyMode != mode) setKeyMode(mode, true);
    visible = true;
}

plat::WString CharKeypad::caption() const {
    if (!pageLocked) return title;
    return page == kDigitsPage ? u"输入数字:" : u"输入字母:";
}

KeypadRows CharKeypad::rows() const {
    KeypadRows grid;
    grid.push_back({{caption(), 2, KeyKind::Label}, {u"切换", 1, KeyKind::Switch, pageLocked}});
    if (page == kDigitsPage) {
        for (const char16_t* row : {u"123", u"456", u"789"})
            grid.push_back({{plat::WString(1, row[0])},
                            {plat::WString(1, row[1])},
                            {plat::WString(1, row[2])}});
        grid.push_back({{u"0"}, {u"."}, {u"清"}});
    } else {
        for (int r = 0; r < 4; ++r) {
            std::vector<KeypadCell> row;
            for (int c = 0; c < 7; ++c) {
                const int i = r * 7 + c;
                // The last row starts at 3 * 7 = 21 and gets V to Z; indexes 26 and 27 are
                // skipped, and the case key and "清" take their places.
                if (i < kLetterCount) {
                    char16_t ch = kLetters[i];
                    if (!upperCase) ch = char16_t(ch + 32);
                    row.push_back({plat::WString(1, ch)});
                }
            }
            if (r == 3) {
                row.push_back({caseCaption, 1, KeyKind::Char, caseLocked});
                row.push_back({u"清"});
            }
            grid.push_back(std::move(row));
        }
    }
    grid.push_back({{u"退格", 1, KeyKind::Action}, {u"关闭", 1, KeyKind::Action}});
    return grid;
}

void CharKeypad::type(const plat::WString& caption) {
    setPressedKey(caption);
    if (listener) listener->onKeypadText(caption);
}

bool CharKeypad::onKey(const KeypadCell& cell) {
    if (cell.caption == u"关闭") {
        // Hidden before the listener is told, so getMode() already returns 0 inside
        // onKeypadClosed.
        setMode(0);
        if (listener) listener->onKeypadClosed();
        return true;
    }
    if (cell.caption == u"大" || cell.caption == u"小") {
        if (caseLocked) return false;
        setPressedKey(cell.caption);
        upperCase = !upperCase;
        caseCaption = upperCase ? u"小" : u"大";
        return true;
    }
    type(cell.caption);
    return true;
}
