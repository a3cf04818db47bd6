// TextField editing: keys, the multi-tap "*" key, the input modes and their character
// rules, inserting and deleting.
#include <algorithm>

#include "platform/Time.h"
#include "ui/Display.h"
#include "widgets/TextField.h"

namespace {

// The characters of the "*" key, in the order repeated presses go through them.
constexpr char16_t kStarKeyChars[] = u".,!?\u00BF:/@_-+1'\";";
constexpr int kStarKeyCount = int(std::size(kStarKeyChars)) - 1;
constexpr std::u16string_view kEmailSpecials = u".-_@!#$%&'*+/=?^`{|}~";

constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_STAR = '*';
constexpr int KEY_POUND = '#';
constexpr int KEY_DOT = 46;

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}
bool isLower(char16_t c) {
    return c >= u'a' && c <= u'z';
}
bool isUpper(char16_t c) {
    return c >= u'A' && c <= u'Z';
}
bool isHighSurrogate(int c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(int c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Codes of keys that type nothing, when they come as keys: the soft keys F1 and F2, page
// up and down, end, home, execute, insert and delete.
bool isCommandKey(int key) {
    switch (key) {
        case 33:
        case 34:
        case 35:
        case 36:
        case 43:
        case 45:
        case 46:
        case 112:
        case 113:
            return true;
        default:
            return false;
    }
}

bool isArrow(int key, int action) {
    return (action == UP && key != KEY_NUM2) || (action == DOWN && key != KEY_NUM8) ||
           (action == LEFT && key != KEY_NUM4) || (action == RIGHT && key != KEY_NUM6);
}

}  // namespace

// The typing flag is up only during this call and tells keyPressed and keyReleased that the code
// is a character: 46 is then ".", while outside the call the same code is a key that types
// nothing.
int TextField::characterTyped(char16_t ch, bool repeated) {
    typing = true;
    const int taken = Item::characterTyped(ch, repeated);
    typing = false;
    return taken;
}

int TextField::keyPressed(int key, int action) {
    if (isArrow(key, action)) return moveCaret(key, action);
    if (!typing && isCommandKey(key)) return 0;
    keyDown = true;
    if (inputMode == MODE_NATIVE && key != KEY_POUND && key != KEY_BACKSPACE && action != FIRE) {
        handleCharKey(key);
        return 1;
    }
    if (uneditable) return 0;
    if (key == KEY_POUND) return numericOnly ? 0 : 1;  // the mode switches on the release
    int result = handleCharKey(key);
    if (key == KEY_BACKSPACE && result == 0 && !getText().empty()) result = deleteChar();
    if (result == 0 &&
        (action == UP || action == DOWN || action == LEFT || action == RIGHT || action == FIRE))
        return moveCaret(key, action);
    return result;
}

// A held digit key types the digit itself in the letter modes (over a pending character).
int TextField::keyRepeated(int key, int action) {
    const int len = int(text.size());
    if (isDigit(char16_t(key)) && !numericOnly && inputMode != MODE_DIGITS && !uneditable &&
        len <= maxSize) {
        lastKeyTime = plat::tickCount();
        // Once the digit is pending, further repeats only renew lastKeyTime and do not write it
        // again.
        if (char16_t(key) != pendingChar) {
            pendingChar = char16_t(key);
            insertChar(char16_t(key), false, false);
        }
        return 1;
    }
    if (isDigit(char16_t(key)) && (numericOnly || inputMode == MODE_DIGITS) && !uneditable &&
        len <= maxSize)
        return 0;
    return Item::keyRepeated(key, action);
}

int TextField::keyReleased(int key, int action) {
    keyDown = false;
    if (key == KEY_POUND && typing && !numericOnly && !uneditable) {
        switchInputMode();
        return 1;
    }
    return Item::keyReleased(key, action);
}

void TextField::switchInputMode() {
    // With an automatic capital waiting in MODE_ABC, the first switch only cancels the capital and
    // stays in that mode. Otherwise the mode moves on by one, and from MODE_NATIVE it returns to
    // MODE_ABC.
    if (capitalizeNext && inputMode == MODE_ABC) {
        capitalizeNext = false;
    } else {
        inputMode = inputMode >= MODE_NATIVE ? MODE_ABC : inputMode + 1;
    }
    commitPending();
    capitalizeNext = inputMode == MODE_CAP_ABC;
    requestInit();
}

// A digit that no longer fits and a second "." are swallowed: the result is 1 though nothing is
// inserted. Other keys give 0, which lets keyPressed pass backspace on to deleteChar.
int TextField::handleDigitMode(int key, int len) {
    const bool hasDot = getText().find(u'.') != plat::WString::npos;
    if (isDigit(char16_t(key)) || key == KEY_DOT) {
        if (len < maxSize && (key != KEY_DOT || !hasDot)) insertChar(char16_t(key), true, true);
        return 1;
    }
    if (decimal && (key == KEY_POUND || key == KEY_STAR)) {
        if (len < maxSize && !hasDot) insertChar(u'.', true, true);
        return 1;
    }
    return 0;
}

// "*" again within the commit delay replaces the pending character by the next one; a
// character the field refuses leaves nothing pending.
int TextField::handleMultiTap(int key, int len) {
    lastKeyTime = plat::tickCount();
    const bool pending = pendingChar != kNoChar;
    bool asNew = true;
    // The pending character is already in the text, with the caret still before it. In "ab" with
    // caret 2, the first "*" makes "ab." and the second overwrites index 2 to give "ab,"; caret
    // becomes 3 only at the commit. After the last of the 15 characters tapIndex returns to 0.
    if (pending && lastKey == key) {
        tapIndex = (tapIndex + 1) % kStarKeyCount;
        asNew = false;
    } else {
        if (pending) commitPending();
        if (int(text.size()) + 1 > maxSize) return 1;
        lastKey = key;
        tapIndex = 0;
    }
    (void)len;
    char16_t c = kStarKeyChars[tapIndex];
    if ((inputMode == MODE_UPPER || capitalizeNext) && isLower(c)) c = char16_t(c - 32);
    pendingCharWidth = effectiveFont()->charWidth(c);
    pendingChar = c;
    bool taken = kStarKeyCount == 1 ? insertChar(c, true, true) : insertChar(c, asNew, false);
    if (!taken) {
        pendingChar = kNoChar;
        pendingCharWidth = 0;
        lastKey = 0;
    }
    return 1;
}

int TextField::handleCharKey(int key) {
    directInsert = false;
    // A held first half of a surrogate pair is dropped unless this key brings a second half, so it
    // cannot join a later character.
    if (!isLowSurrogate(key)) heldHighSurrogate = 0;
    const int len = int(text.size());
    if (inputMode == MODE_DIGITS && !uneditable) return handleDigitMode(key, len);
    if (numericOnly) return 0;
    if (uneditable) return 0;
    // The pending character is already counted in len, so a field that it has filled still takes
    // further "*" presses, which replace it: with maxSize 5 and len 5 the pending fifth character
    // can still change.
    if (key == KEY_STAR &&
        (len < maxSize || (len == maxSize && pendingChar != kNoChar && lastKey == KEY_STAR)))
        return handleMultiTap(key, len);
    if (key >= 32 && key <= 63486 && key != KEY_STAR && key != KEY_POUND && len < maxSize) {
        commitPending();  // a character key ends the multi-tap character before it
        // Space and codes above 1000 go through insertTyped, which pairs surrogates and applies
        // the rules of the input mode. The others are put in directly, and directInsert lets them
        // pass the e-mail check in insertChar.
        if (key == 32 || key > 1000) {
            insertTyped(char16_t(key));
        } else {
            directInsert = true;
            pendingCharWidth = effectiveFont()->charWidth(char16_t(key));
            insertChar(char16_t(key), true, true);
        }
        return 1;
    }
    return 0;
}

void TextField::afterCommit(char16_t ch) {
    // A "." asks for a capital outside e-mail fields, a space after it carries the request on, and
    // a letter ends it. The old inputMode is read here, so it may fall back to MODE_ABC only
    // afterwards; MODE_CAP_ABC lasts for one character.
    capitalizeNext =
        ((inputMode == MODE_CAP_ABC || capitalizeNext) && ch == u' ') || (ch == u'.' && !email);
    pendingChar = kNoChar;
    if (inputMode == MODE_CAP_ABC) inputMode = MODE_ABC;
}

// insertMode chooses between inserting at the caret and overwriting the character there; commit
// decides whether the caret moves past it or stays before it. The result false means that the
// character was refused and the text is unchanged.
bool TextField::insertChar(char16_t ch, bool insertMode, bool commit) {
    const int len = int(text.size());
    if (insertMode && len >= 1 && len >= maxSize) return false;
    plat::WString work = getText();
    if (email && !directInsert && !isEmailCharAllowed(ch, work)) return false;
    const size_t at = size_t(std::clamp(caret, 0, int(work.size())));
    if (work.empty())
        work.assign(1, ch);
    else if (insertMode)
        work.insert(at, 1, ch);
    else if (at < work.size())
        work[at] = ch;
    else
        work.push_back(ch);
    // The caret and, through afterCommit, pendingChar are brought up to date first, so setString
    // runs with the new state.
    if (commit) {
        ++column;
        ++caret;
        afterCommit(ch);
    }
    setString(work);
    if (commit)
        notifyStateChanged();
    else if (work.size() == 1)
        caret = 0;
    return true;
}

// The pending character is already in the text, so committing moves the caret past it and settles
// the input mode. With nothing pending this does nothing, so callers need not check. afterCommit
// clears pendingChar, hence the copy taken first.
void TextField::commitPending() {
    if (pendingChar == kNoChar) return;
    const char16_t ch = pendingChar;
    ++column;
    caretX += pendingCharWidth;
    ++caret;
    afterCommit(ch);
    requestInit();
    notifyStateChanged();
}

bool TextField::isInsertAllowed(const plat::WString& current, const plat::WString& add) const {
    if (add.empty()) return false;
    auto all = [&add](bool (*ok)(char16_t)) { return std::all_of(add.begin(), add.end(), ok); };
    switch (inputMode) {
        case MODE_DIGITS: {
            const auto dots = std::count(add.begin(), add.end(), u'.');
            if (dots > 1 || (dots == 1 && current.find(u'.') != plat::WString::npos)) return false;
            return all([](char16_t c) { return isDigit(c) || c == u'.'; });
        }
        case MODE_ABC:
            return all(isLower);
        // In an empty field this mode wants one capital followed by small letters, so "Hello"
        // passes and "HELLO" does not; once there is text, only small letters pass.
        case MODE_CAP_ABC:
            if (current.empty())
                return isUpper(add[0]) && std::all_of(add.begin() + 1, add.end(), isLower);
            return all(isLower);
        case MODE_UPPER:
            return all(isUpper);
        default:
            return true;
    }
}

void TextField::insertText(const plat::WString& add, int position) {
    if (int(text.size()) >= maxSize || !isInsertAllowed(getText(), add)) return;
    insertFitting(add, position);
}

void TextField::insertFitting(const plat::WString& add, int position) {
    size_t room = size_t(std::max(0, maxSize - int(text.size())));
    // The cut must not part a surrogate pair. With maxSize 5 and 3 characters present, room is 2;
    // adding "a" and a pair, three units, would end on the first half, so room drops to 1 and only
    // "a" goes in.
    if (room < add.size() && room > 0 && isHighSurrogate(add[room - 1]) &&
        isLowSurrogate(add[room]))
        --room;
    const plat::WString piece = add.substr(0, room);
    if (piece.empty()) return;
    plat::WString work = getText();
    const size_t at = size_t(std::clamp(position, 0, int(work.size())));
    work.insert(at, piece);
    setString(work);
    // The caret follows only text put in at the caret itself. The limit after it keeps the caret
    // inside the text that setString left.
    if (position == caret) caret += int(piece.size());
    caret = std::min(caret, int(getText().size()));
}

void TextField::insertTyped(char16_t ch) {
    if (isHighSurrogate(ch)) {
        heldHighSurrogate = ch;
        return;
    }
    plat::WString add(1, ch);
    if (isLowSurrogate(ch)) {
        if (!heldHighSurrogate) return;  // half a pair is no character
        add.insert(add.begin(), heldHighSurrogate);
    }
    heldHighSurrogate = 0;
    insertText(add, caret);
}

// Only what the field's kind forbids is refused: letters in a field for numbers, and a
// second "." there. The input mode is the phone keys' business.
bool TextField::isKeypadInsertAllowed(const plat::WString& current,
                                      const plat::WString& add) const {
    if (add.empty()) return false;
    if (!numericOnly) return true;
    const auto dots = std::count(add.begin(), add.end(), u'.');
    if (dots > 1 || (dots == 1 && current.find(u'.') != plat::WString::npos)) return false;
    return std::all_of(add.begin(), add.end(), [](char16_t c) { return isDigit(c) || c == u'.'; });
}

void TextField::insertKeypadChar(char16_t ch) {
    if (uneditable || int(text.size()) >= maxSize) return;
    // Checked before commitPending, so a refused character leaves the multi-tap character pending.
    if (!isKeypadInsertAllowed(getText(), plat::WString(1, ch))) return;
    commitPending();
    insertChar(ch, true, true);
}

void TextField::insertKeypadText(const plat::WString& add) {
    if (uneditable || int(text.size()) >= maxSize) return;
    if (!isKeypadInsertAllowed(getText(), add)) return;
    commitPending();
    insertFitting(add, caret);
}

int TextField::deleteChar() {
    if (pendingChar == kNoChar) {
        if (caret <= 0) return 0;
        plat::WString work = getText();
        work.erase(size_t(caret - 1), 1);
        --caret;
        setString(work);
        notifyStateChanged();
        return 1;
    }
    // The pending character stands at the caret, not before it, so it is erased at caret and the
    // caret stays. In "ab." with caret 2, index 2 goes and "ab" is left.
    plat::WString work = getText();
    if (size_t(caret) < work.size()) work.erase(size_t(caret), 1);
    pendingChar = kNoChar;
    setString(work);
    return 1;
}

// Characters of an e-mail address: letters and digits anywhere; after the "@" only ".",
// "_" and "-"; before it the specials, but no "." or "@" first and one "@" only.
bool TextField::isEmailCharAllowed(char16_t ch, const plat::WString& work) const {
    if (isDigit(ch) || isLower(ch) || isUpper(ch)) return true;
    const size_t at = size_t(std::clamp(caret, 0, int(work.size())));
    size_t start = work.rfind(addressSeparator, at == 0 ? 0 : at - 1);
    // At caret 0 the backward search could still find a separator at index 0, which lies after the
    // caret, so start is forced to 0.
    start = (start == plat::WString::npos || at == 0) ? 0 : start + 1;
    size_t end = work.find(addressSeparator, at);
    const plat::WString address =
        work.substr(start, end == plat::WString::npos ? end : end - start);
    const size_t atSign = address.find(u'@');
    if (atSign != plat::WString::npos && atSign < at - start)
        return ch == u'.' || ch == u'_' || ch == u'-';
    if (kEmailSpecials.find(ch) == std::u16string_view::npos) return false;
    if ((ch == u'.' || ch == u'@') && at == start) return false;
    return !(ch == u'@' && atSign != plat::WString::npos);
}
