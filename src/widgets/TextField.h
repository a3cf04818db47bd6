// The text entry of a page form (markup "edit"): one or more wrapped lines with a caret.
// Keys type as on the phone: digits and the desktop keyboard's characters go in directly,
// "*" cycles through punctuation (multi-tap: a second press within a second replaces the
// pending character, which is committed a second after the last press), "#" switches the
// input mode (abc, Abc, ABC, 123, Nat.), backspace deletes. While it has the focus the
// field opens the screen's on-screen keypad, or with the soft-input-panel flag the
// system's input panel. Editing is in TextFieldEditing.cpp; size, painting, caret and focus
// in TextFieldDisplay.cpp.
#pragma once

#include "platform/Gdi.h"
#include "ui/Event.h"
#include "ui/Inputable.h"
#include "ui/StringItem.h"
#include "ui/WidgetInterfaces.h"

class TextField : public StringItem,
                  public ItemCommandListener,
                  public Inputable,
                  public KeypadTarget {
  public:
    // Constraint kinds (low 16 bits) and flags.
    static constexpr int ANY = 0;
    static constexpr int EMAILADDR = 1;
    static constexpr int NUMERIC = 2;
    static constexpr int PHONENUMBER = 3;
    static constexpr int DECIMAL = 16;
    static constexpr int PASSWORD = 0x10000;
    static constexpr int UNEDITABLE = 0x20000;
    static constexpr int INITIAL_CAPS = 0x100000;
    // Input modes; -1 is free input.
    static constexpr int MODE_FREE = -1, MODE_ABC = 0, MODE_CAP_ABC = 1, MODE_UPPER = 2,
                         MODE_DIGITS = 3, MODE_NATIVE = 4;
    // Time after the last multi-tap key at which the pending character is committed.
    static constexpr uint32_t kCommitDelayMs = 1000;
    static constexpr uint32_t kBlinkMs = 500;

    // flag is not used; widthMode 0 sizes the field from its text within the minimum and
    // maximum widths, 1 is a fixed 138 pixels, 2 the minimum width (and opens no keypad).
    TextField(const plat::WString& label, const plat::WString& text, int maxSize, int constraints,
              Style* style, int flag, Screen* ownerScreen, bool sipMode, int widthMode,
              bool commandsEnabled);
    ~TextField() override;

    void setConstraints(int constraints);
    // Sets the whole text (a password field keeps it apart and shows it masked).
    void setString(const plat::WString& text);
    // The real text: the typed text of a password field, else the shown one.
    plat::WString getText() const { return password ? realText : text; }
    int getMaxSize() const { return maxSize; }
    int getInputMode() const { return inputMode; }
    // "abc", "Abc", "ABC", "123", "Nat." or empty for free input.
    plat::WString inputModeName() const;
    bool hasPendingChar() const { return pendingChar != kNoChar; }
    bool usesSoftInputPanel() const { return sipMode; }
    bool isPassword() const { return password; }
    void setLabelLength(int characters) { labelLength = characters; }

    // Inserts one character at the caret (insertMode) or over the character at the caret;
    // commit makes it final, else it is the pending multi-tap character. False when refused.
    bool insertChar(char16_t ch, bool insertMode, bool commit);
    // Inserts text at a position when the mode allows every character; the text is cut to
    // the room left below the maximum size.
    void insertText(const plat::WString& text, int position);
    int deleteChar();
    void commitPending();
    void switchInputMode();
    // 0 when the value passes the "limit" check; the message of a failure is kept.
    int checkInput();
    const plat::WString& getCheckMessage() const { return checkMessage; }
    // Runs a script through the event listener as a TextFieldEvent.
    void fireScriptEvent(const plat::WString& script);
    // The caret's index in the text, 0..length.
    int getCaretPosition() const override { return caret; }
    void setCaretPosition(int position);
    // One step of the blink and the multi-tap commit; true when the field must be repainted.
    bool animate(uint32_t now);
    using StringItem::animate;

    // --- Inputable ---
    plat::WString getName() const override { return name; }
    void setName(const plat::WString& n) override { name = n; }
    plat::WString getValue() const override { return getText(); }
    void setValue(const plat::WString& value) override { setString(value); }
    // Back to the page's initial text.
    void reset() override;
    plat::WString getInitialValue() const override { return initialText; }

    // --- KeypadTarget: what the on-screen keypads type ---
    int getCaretLineMiddle() const override;
    int getEditTop() const override { return editTop; }
    // A keypad cell types what it shows, in any input mode; a field for numbers takes only
    // digits and one ".".
    void insertKeypadChar(char16_t ch) override;
    void insertKeypadText(const plat::WString& text) override;
    void clearText() override { setString(u""); }
    Item* asItem() override { return this; }

    // --- ItemCommandListener: "删除" and "清除" ---
    void commandAction(Command* command, Item* item) override;

    // --- Item ---
    int adjustLabelWidth(int naturalWidth) override;
    void setStyle(Style* style) override;
    void calcContentSize(int firstLineWidth, int lineWidth) override;
    void paintContent(int x, int y, int leftBorder, int rightBorder, Graphics* g) override;
    // Keys and typed characters share their codes: from the key side, the codes of keys
    // that type nothing (the soft keys, page keys, insert, delete) are no characters.
    int keyPressed(int keyCode, int gameAction) override;
    int keyRepeated(int keyCode, int gameAction) override;
    int keyReleased(int keyCode, int gameAction) override;
    bool acceptsCharacters() const override { return !uneditable; }
    int characterTyped(char16_t ch, bool repeated) override;
    int pointerPressed(int x, int y) override;
    int tick() override;
    StyleRef focus(Style* focusedStyle, int direction) override;
    void defocus(Style* restoreStyle) override;
    void showNotify() override;
    void hideNotify() override;

    // --- fields set by the page builder ---
    plat::WString encrypt = u"false";  // "true": submitted scrambled with the page keys
    bool fixedKeyScramble = false;     // submitted scrambled with the fixed keys
    plat::WString checkExpression;     // markup "limit"
    plat::WString maxValueScript, onChangeScript, onLoseFocusScript, onFocusScript;
    plat::WString focusValue;   // the text when the field last gained the focus
    plat::WString initialText;  // what reset returns to

  private:
    static constexpr char16_t kNoChar = u'|';

    int handleCharKey(int key);
    int handleDigitMode(int key, int len);
    int handleMultiTap(int key, int len);
    int moveCaret(int key, int gameAction);
    int moveCaretVertically(bool down);
    int moveCaretLeft();
    int moveCaretRight(bool justCommitted);
    bool isInsertAllowed(const plat::WString& current, const plat::WString& text) const;
    bool isKeypadInsertAllowed(const plat::WString& current, const plat::WString& text) const;
    // Inserts as much of the text as the maximum size leaves room for, never half of a
    // surrogate pair.
    void insertFitting(const plat::WString& text, int position);
    // A typed character code: a surrogate pair is inserted whole or not at all.
    void insertTyped(char16_t ch);
    bool isEmailCharAllowed(char16_t ch, const plat::WString& work) const;
    void afterCommit(char16_t ch);
    void updateEditCommands();
    void rebuildLines();
    void setCaretInLine(int line, int column);
    void openInputPanel();
    void closeInputPanel();
    void repaintCaret();

    int maxSize;
    int constraints = 0;
    plat::COLORREF caretColour = plat::CLR_INVALID;
    char16_t pendingChar = kNoChar;
    int widthMode;
    plat::Rect savedSipRect;
    bool caretVisible = true;
    uint32_t lastBlink = 0;
    plat::WString checkMessage;
    plat::WString realText;
    bool sipMode;
    bool password = false;
    int inputMode = MODE_FREE;
    bool keyDown = false;
    bool capitalizeNext = false;
    // The wrapped lines with the separator that ended each, and the caret's place in them.
    std::vector<plat::WString> editLines;
    plat::WString currentLine;
    int caret = 0, column = 0, lineIndex = 0, lineWidth = 0, caretX = 0, caretY = 0, editTop = 0;
    int pendingCharWidth = 0;
    int lastKey = 0;
    uint32_t lastKeyTime = 0;
    int tapIndex = 0;
    bool numericOnly = false;
    bool decimal = false;
    bool email = false;
    int lineStep = 0;
    Screen* ownerScreen;
    char16_t addressSeparator = u';';
    plat::WString passwordChar = u"*";
    bool commandsEnabled;
    bool caretBlink = true;
    bool uneditable = false;
    bool directInsert = false;
    int labelLength = 4;
    bool ticking = false;
    bool typing = false;             // the key code being handled is a typed character
    char16_t heldHighSurrogate = 0;  // the first half of a typed pair, waiting for the second
};
