// The text field: multi-tap timing on a fake clock, the input modes and their character
// rules, the maximum size, masks, scripts, the caret over wrapped lines, the keypads'
// input, and what the form reads back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "platform/Time.h"
#include "ui/Command.h"
#include "ui/Container.h"
#include "ui/DefaultStyles.h"
#include "ui/ScreenDump.h"
#include "ui/TestStyles.h"
#include "widgets/InputCheck.h"
#include "widgets/TextField.h"
#include "widgets/WidgetLibrary.h"

using namespace widgettest;

namespace {

uint32_t fakeNow = 100000;
uint32_t fakeTicks() {
    return fakeNow;
}

// A field focused on a shown form, on the fake clock.
class FieldTest : public ::testing::Test {
  protected:
    void SetUp() override { plat::setTickSourceForTest(fakeTicks); }
    void TearDown() override { plat::setTickSourceForTest(nullptr); }

    TextField* make(const char16_t* text = u"", int maxSize = 20, int constraints = 0) {
        field = new TextField(u"代码", text, maxSize, constraints, createTextFieldStyle().get(), 1,
                              nullptr, false, 0, true);
        form = std::make_unique<ShownForm>(std::vector<Item*>{field});
        form->form->getContent()->setFocusIndex(0);
        return field;
    }
    // A key that types nothing (backspace, an arrow): pressed and released.
    void key(int code, int action = NONE) {
        field->keyPressed(code, action);
        field->keyReleased(code, action);
    }
    // A character as the phone's keys and the keyboard type it.
    void ch(char16_t c) { field->characterTyped(c, false); }
    void type(const char* keys) {
        for (const char* k = keys; *k; ++k) ch(char16_t(*k));
    }
    void wait(uint32_t ms) {
        fakeNow += ms;
        field->animate(fakeNow);
    }
    std::string text() const { return plat::toUtf8(field->getText()); }

    TextField* field = nullptr;
    std::unique_ptr<ShownForm> form;
};

struct TapStep {
    const char* keys;  // pressed one after the other, 100 ms apart
    uint32_t pause;    // then this long without a key
    const char* text;
    bool pending;
};

struct TapCase {
    const char* name;
    int maxSize;
    std::vector<TapStep> steps;
};

class MultiTap : public FieldTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(MultiTap, CommitsASecondAfterTheLastPress) {
    make(u"", GetParam().maxSize);
    for (const TapStep& s : GetParam().steps) {
        for (const char* k = s.keys; *k; ++k) {
            ch(char16_t(*k));
            wait(100);
        }
        wait(s.pause);
        EXPECT_EQ(text(), s.text) << GetParam().name << " after " << s.keys;
        EXPECT_EQ(field->hasPendingChar(), s.pending) << GetParam().name << " after " << s.keys;
    }
}

INSTANTIATE_TEST_SUITE_P(
    TextField, MultiTap,
    ::testing::Values(
        TapCase{"cycle", 20, {{"***", 0, "!", true}, {"", 900, "!", false}}},
        TapCase{"wraps", 20, {{"****************", 1000, ".", false}}},  // 16th: "." again
        TapCase{"two chars", 20, {{"*", 1000, ".", false}, {"*", 1000, "..", false}}},
        TapCase{"other key commits", 20, {{"**", 0, ",", true}, {"7", 0, ",7", false}}},
        TapCase{"still pending at 900 ms", 20, {{"*", 800, ".", true}, {"", 100, ".", false}}},
        // At the maximum a pending "*" character keeps cycling; a new one finds no room.
        TapCase{"full",
                2,
                {{"1*", 0, "1.", true},
                 {"*", 0, "1,", true},
                 {"", 1000, "1,", false},
                 {"*9", 0, "1,", false}}}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& c : n)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST_F(FieldTest, PoundCyclesTheInputModes) {
    make();
    std::vector<std::string> names;
    for (int i = 0; i < 6; ++i) {
        ch(u'#');
        names.push_back(plat::toUtf8(field->inputModeName()));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"abc", "Abc", "ABC", "123", "Nat.", "abc"}));
}

TEST_F(FieldTest, TheScreenGivesTypedCharactersToTheFocusedField) {
    make(u"1");
    for (char16_t c : std::u16string(u"p&q")) form->form->charTyped(c, 1);
    EXPECT_EQ(text(), "1p&q");
    EXPECT_FALSE(form->form->menu.isMenuOpen());  // "p" is not the left soft key here
    form->form->keyPressed(112);
    form->form->keyReleased(112);
    EXPECT_TRUE(form->form->menu.isMenuOpen());
    EXPECT_EQ(text(), "1p&q");
}

TEST_F(FieldTest, ModeCharacterRules) {
    struct Case {
        int presses;  // of "#" from free input: 1 abc, 2 Abc, 3 ABC, 4 123
        const char16_t* insert;
        const char* expected;
    };
    for (const Case& c : {Case{1, u"ab", "ab"}, Case{1, u"aB", ""}, Case{2, u"Ab", "Ab"},
                          Case{2, u"ab", ""}, Case{3, u"AB", "AB"}, Case{3, u"ab", ""},
                          Case{4, u"1.5", "1.5"}, Case{4, u"1.5.", ""}, Case{4, u"x", ""}}) {
        make();
        for (int i = 0; i < c.presses; ++i) ch(u'#');
        field->insertText(c.insert, 0);
        EXPECT_EQ(text(), c.expected) << c.presses << " " << plat::toUtf8(c.insert);
    }
}

TEST_F(FieldTest, DigitModeKeysAllowOneDot) {
    make();
    for (int i = 0; i < 4; ++i) ch(u'#');
    ch(u'1');
    ch(u'.');
    ch(u'5');
    ch(u'.');
    EXPECT_EQ(text(), "1.5");
    field->insertText(u".2", field->getCaretPosition());
    EXPECT_EQ(text(), "1.5");
    EXPECT_EQ(field->keyPressed('A', NONE), 0);  // letters are not for mode 123
}

TEST_F(FieldTest, KeysThatTypeNothingAreNoCharacters) {
    make();
    for (int code : {112, 113, 33, 35, 46}) EXPECT_EQ(field->keyPressed(code, NONE), 0) << code;
    EXPECT_EQ(text(), "");
    EXPECT_EQ(plat::toUtf8(field->inputModeName()), "");  // VK_END is no "#"
    // Typed, the same codes are characters; "%" and "(" are no arrows either.
    for (char16_t c : std::u16string(u"pq!.%(")) ch(c);
    EXPECT_EQ(text(), "pq!.%(");
    field->keyPressed('A', NONE);  // a letter key's code types its letter
    EXPECT_EQ(text(), "pq!.%(A");
}

TEST_F(FieldTest, AbcModeFallsBackAfterOneCharacterAndADotCapitalises) {
    make();
    ch(u'#');
    ch(u'#');  // "Abc"
    ch(u'M');
    EXPECT_EQ(plat::toUtf8(field->inputModeName()), "abc");
    field->keyPressed(32, NONE);  // a space is consumed, and refused in mode abc
    EXPECT_EQ(text(), "M");
    make();
    ch(u'*');
    wait(1000);
    EXPECT_EQ(text(), ".");
    ch(u'#');
    EXPECT_EQ(plat::toUtf8(field->inputModeName()), "abc");  // "Abc" after a dot is abc
}

TEST_F(FieldTest, TheMaximumSizeHolds) {
    make(u"12345", 5);
    ch(u'6');
    EXPECT_EQ(text(), "12345");
    make(u"123", 5);
    field->insertText(u"4567", 3);  // cut to the room left
    EXPECT_EQ(text(), "12345");
    field->insertKeypadChar(u'9');
    EXPECT_EQ(text(), "12345");
}

TEST_F(FieldTest, KeypadInputObeysTheMode) {
    make(u"", 20, TextField::NUMERIC);
    for (char16_t c : std::u16string(u"1a..2")) field->insertKeypadChar(c);
    EXPECT_EQ(text(), "1.2");
    field->insertKeypadText(u"34");
    EXPECT_EQ(text(), "1.234");
    field->clearText();
    EXPECT_EQ(text(), "");
}

TEST_F(FieldTest, AKeypadCellTypesWhatItShowsInEveryInputMode) {
    // "#" presses from the free mode: 1 abc, 3 ABC, 4 123, 5 Nat. The keypad's digits and
    // letters of either case go in whatever the mode; only a field for numbers refuses
    // letters.
    struct Case {
        int constraints;
        int hashes;
        const char* mode;
        const char* typed;
    };
    for (const Case& k : {Case{0, 0, "", "7qQ"}, Case{0, 1, "abc", "7qQ"}, Case{0, 3, "ABC", "7qQ"},
                          Case{0, 4, "123", "7qQ"}, Case{0, 5, "Nat.", "7qQ"},
                          Case{TextField::NUMERIC, 0, "123", "7"}}) {
        make(u"", 20, k.constraints);
        for (int i = 0; i < k.hashes; ++i) ch(u'#');
        EXPECT_EQ(plat::toUtf8(field->inputModeName()), k.mode);
        for (char16_t c : std::u16string(u"7qQ")) field->insertKeypadChar(c);
        EXPECT_EQ(text(), k.typed) << k.mode;
    }
}

TEST_F(FieldTest, TheMaximumSizeNeverSplitsASurrogatePair) {
    // U+1F600 is the pair D83D DE00: it goes in whole or not at all.
    const std::u16string smile = u"\U0001F600";
    struct Case {
        int maxSize;
        std::u16string typed, inserted;  // after typing the pair, after inserting x, pair, y
    };
    for (const Case& k : {Case{3, u"ab", u"abx"}, Case{4, u"ab" + smile, u"abx"},
                          Case{5, u"ab" + smile, u"abx" + smile}}) {
        make(u"ab", k.maxSize);
        for (char16_t c : smile) ch(c);
        EXPECT_EQ(field->getText(), k.typed) << k.maxSize;
        make(u"ab", k.maxSize);
        field->insertText(u"x" + smile + u"y", 2);
        EXPECT_EQ(field->getText(), k.inserted) << k.maxSize;
        make(u"ab", k.maxSize);
        field->insertKeypadText(u"x" + smile + u"y");
        EXPECT_EQ(field->getText(), k.inserted) << k.maxSize;
    }
    make(u"ab", 9);
    ch(smile[1]);  // half a pair alone is no character
    EXPECT_EQ(text(), "ab");
}

TEST_F(FieldTest, ARefusedMultiTapCharacterLeavesNothingPending) {
    make(u"", 20, TextField::EMAILADDR);
    ch(u'*');  // "." cannot start an address
    EXPECT_EQ(text(), "");
    EXPECT_FALSE(field->hasPendingChar());
    wait(1000);
    type("ab");
    EXPECT_EQ(text(), "ab");
    EXPECT_EQ(field->getCaretPosition(), 2);
}

TEST_F(FieldTest, APasswordIsShownMaskedAndReadInTheClear) {
    make(u"", 20, TextField::PASSWORD);
    type("ab");
    EXPECT_EQ(field->getText(), u"ab");
    EXPECT_EQ(field->getValue(), u"ab");
    EXPECT_EQ(field->text, u"**");
    const std::string dump = dumpScreen(form->form.get());
    EXPECT_NE(dump.find("text=\"**\""), std::string::npos) << dump;
    EXPECT_EQ(dump.find("\"ab\""), std::string::npos) << dump;
}

TEST_F(FieldTest, BackspaceDeletesBeforeTheCaretOrThePendingCharacter) {
    make(u"12");
    key(8);
    EXPECT_EQ(text(), "1");
    ch(u'*');
    key(8);  // the pending "." goes, the caret stays
    EXPECT_EQ(text(), "1");
    EXPECT_FALSE(field->hasPendingChar());
    EXPECT_EQ(field->getCaretPosition(), 1);
}

TEST_F(FieldTest, ScriptsRunWhenTheTextChanges) {
    make(u"", 3);
    EventRecorder events;
    field->eventListener = &events;
    field->maxValueScript = u"full()";
    field->onChangeScript = u"changed()";
    type("12");
    field->setString(u"12");  // no change, no script
    ch(u'3');
    std::vector<std::string> names;
    for (const HeardEvent& e : events.events) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"changed()", "changed()", "full()", "changed()"}));
}

TEST_F(FieldTest, SetStringPutsTheCaretAtTheEndAndResetRestoresThePageText) {
    make(u"600000");
    field->setString(u"");
    field->setString(u"12345");
    EXPECT_EQ(field->getCaretPosition(), 5);
    field->reset();
    EXPECT_EQ(text(), "600000");
    EXPECT_EQ(field->getInitialValue(), u"600000");
}

TEST_F(FieldTest, TheCaretMovesOverWrappedLines) {
    make();
    field->setStyle(uitest::plainStyle(0, 0, 0));
    field->minWidth = 0;
    field->maxWidth = 40;  // "hello " fits, "world" goes to the next line
    field->setString(u"hello world");
    form->repaint();
    ASSERT_TRUE(field->isLayoutValid);
    for (int i = 0; i < 5; ++i) field->keyPressed(0x25, LEFT);
    EXPECT_EQ(field->getCaretPosition(), 6);  // column 0 of line 1
    EXPECT_EQ(field->getCaretLineMiddle() - field->getAbsoluteY() - field->contentY, 14 + 7);
    EXPECT_EQ(field->keyPressed(0x25, LEFT), 1);  // to the end of line 0, same index
    EXPECT_EQ(field->getCaretPosition(), 6);
    EXPECT_EQ(field->getCaretLineMiddle() - field->getAbsoluteY() - field->contentY, 7);
    field->setCaretPosition(9);  // column 3 of line 1
    EXPECT_EQ(field->keyPressed(0x26, UP), 1);
    EXPECT_EQ(field->getCaretPosition(), 3);
    EXPECT_EQ(field->keyPressed(0x26, UP), 0);  // no line above
}

TEST_F(FieldTest, TheInputCheckKeepsItsMessage) {
    make(u"12a");
    field->checkExpression = u"nonull(请输入)&num(只能是数字)";
    EXPECT_EQ(field->checkInput(), 2);
    EXPECT_EQ(field->getCheckMessage(), u"只能是数字");
    field->setString(u"12");
    EXPECT_EQ(field->checkInput(), 0);
}

TEST_F(FieldTest, ARuleThatCannotBeReadFailsTheCheckWhateverTheValue) {
    plat::WString overlong = u"nonull(A)";
    while (overlong.size() <= InputCheck::kMaxExpressionLength) overlong += u"|num(B)";
    for (const char16_t* value : {u"", u"12"}) {
        make(value);
        field->checkExpression = overlong;
        EXPECT_EQ(field->checkInput(), 8);
        EXPECT_EQ(field->getCheckMessage(), u"输入规则无法识别");
    }
}

TEST_F(FieldTest, FocusOpensTheKeypadInTheFieldsModeAndLosingItClosesIt) {
    installWidgetFactory();
    for (int constraints : {TextField::NUMERIC, TextField::ANY}) {
        make(u"", 6, constraints);
        KeypadPopup* keypad = form->form->keypads.getCharKeypad();
        ASSERT_TRUE(keypad);
        EXPECT_EQ(keypad->getMode(), constraints == TextField::NUMERIC ? 1 : 15);
        form->form->keypads.onKeypadText(u"7");  // the keypad types into the field
        EXPECT_EQ(text(), "7");
        field->defocus(nullptr);
        EXPECT_EQ(keypad->getMode(), 0);
    }
    setWidgetFactory({});
}

}  // namespace
