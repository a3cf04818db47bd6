// The input tags: what "edit", "choicegroup", "singlelinechoicegroup" and "combobox" read
// and set, settings references in values, and values the page sends scrambled.
#include <gtest/gtest.h>

#include "PageFixture.h"
#include "ui/Container.h"
#include "util/FieldScrambler.h"
#include "widgets/ChoiceGroup.h"
#include "widgets/FilteredChoiceGroup.h"
#include "widgets/InLineChoiceGroup.h"
#include "widgets/TextField.h"

using namespace pagetest;

namespace {

// Reads single input tags into widgets. Each call of item() builds a whole new page, and the
// screen member owns only the latest one.
class InputTagsTest : public PageTest {
  protected:
    // The item of that id on the page of the given body.
    template <class T>
    T* item(const std::string& body, const char16_t* id = u"x") {
        // The assignment destroys the previous screen, so an item returned earlier must not be
        // used after the next call. The tests finish with one item before they ask for another.
        screen = build("<qdml><body>" + body + "</body></qdml>");
        EXPECT_TRUE(screen) << body;
        // Null means that there is no page or that the item is of another type, which is why
        // callers check the pointer before they read from it.
        return screen ? dynamic_cast<T*>(screen->findItemById(id)) : nullptr;
    }
    std::unique_ptr<Screen> screen;
};

TEST_F(InputTagsTest, EditMaxSizeAndType) {
    struct Case {
        const char* attributes;
        int maxSize;
        int mode;
        bool password;
    };
    // A size that is missing, empty, negative or not wholly a number falls back to 20, so "1a"
    // does not count as 1. The type is a list of words joined by '|' and read without regard to
    // case: "num|pwd" sets mode 3 and the password flag together, while "any|edit" leaves the same
    // mode -1 as no type at all.
    for (const Case& c :
         {Case{"", 20, -1, false}, Case{"ms='8'", 8, -1, false}, Case{"maxsize=''", 20, -1, false},
          Case{"maxsize='1a'", 20, -1, false}, Case{"maxsize='-5'", 20, -1, false},
          Case{"t='num|pwd'", 20, 3, true}, Case{"type='any|edit'", 20, -1, false},
          Case{"type='NUM'", 20, 3, false}}) {
        auto* f = item<TextField>(std::string("<edit id='x' ") + c.attributes + "/>");
        ASSERT_TRUE(f) << c.attributes;
        EXPECT_EQ(f->getMaxSize(), c.maxSize) << c.attributes;
        EXPECT_EQ(f->getInputMode(), c.mode) << c.attributes;
        EXPECT_EQ(f->isPassword(), c.password) << c.attributes;
    }
}

TEST_F(InputTagsTest, EditAttributesReachTheField) {
    auto* f = item<TextField>(
        "<edit id='x' n='code' l='代码' v='600000' tip='六位' lt='num(数字)' mh='40' ll='2' "
        "mv='full()' ch='chg()' of='in()' lf='out()' sip='TRUE'/>");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->getName(), u"code");
    EXPECT_EQ(f->getLabel(), u"代码");
    EXPECT_EQ(f->getText(), u"600000");
    // The value from the page is also the starting focusValue, so the two agree until the field is
    // edited.
    EXPECT_EQ(f->focusValue, u"600000");
    EXPECT_EQ(f->infoText, u"六位");
    EXPECT_EQ(f->checkExpression, u"num(数字)");
    EXPECT_EQ(f->minHeight, 40);
    EXPECT_EQ(f->maxValueScript, u"full()");
    EXPECT_EQ(f->onChangeScript, u"chg()");
    EXPECT_EQ(f->onFocusScript, u"in()");
    EXPECT_EQ(f->onLoseFocusScript, u"out()");
    EXPECT_TRUE(f->usesSoftInputPanel());
    // This mark is kept as text, not as a bool, and reads "false" when the tag has no encrypt
    // attribute.
    EXPECT_EQ(f->encrypt, u"false");
    EXPECT_EQ(f->minWidth, 114);  // scale 1: 120 - 6
    EXPECT_EQ(f->maxWidth, 120);
    EXPECT_EQ(f->eventListener, &ctx.events);
    // Only "true", in either case, switches the panel on. An empty value or another word such as
    // "yes" counts as off.
    for (const char* sip : {"", "yes"})
        EXPECT_FALSE(
            item<TextField>(std::string("<edit id='x' sip='") + sip + "'/>")->usesSoftInputPanel());
    EXPECT_EQ(item<TextField>("<edit id='x'/>")->getLabel(), u"Input");
    EXPECT_FALSE(item<TextField>("<edit id='x' vb='false'/>")->isVisible());
}

TEST_F(InputTagsTest, SettingsReferencesInValues) {
    ctx.settings = {{u"a", u"1"}, {u"b", u"2"}, {u"word", u"9"}};
    struct Case {
        const char* value;
        const char16_t* text;
    };
    // A value with a "#system." reference is split at its commas and each part is looked up in the
    // settings, a bare name included: "word,#system.b" gives "9,2". Without a reference the value
    // stays as written, so "a,b" is not replaced although both settings exist. An unknown setting
    // gives empty text.
    for (const Case& c : {Case{"#system.a,#system.b", u"1,2"}, Case{"word,#system.b", u"9,2"},
                          Case{"#system.none", u""}, Case{"a,b", u"a,b"}}) {
        auto* f = item<TextField>(std::string("<edit id='x' value='") + c.value + "'/>");
        EXPECT_EQ(f->getText(), c.text) << c.value;
    }
    // References are resolved before the choice is made: "#system.b" becomes "2", which then
    // selects the second item.
    auto* g = item<ChoiceGroup>(
        "<choicegroup id='x' caption='#system.a' value='#system.b'>"
        "<item caption='one' value='1'/><item caption='two' value='2'/></choicegroup>");
    EXPECT_EQ(g->getLabel(), u"1");
    EXPECT_EQ(g->getValue(), u"2");
}

TEST_F(InputTagsTest, ScrambledInitialValues) {
    ScramblerKeys::shared().setFixedKey(1, u"11111111");
    ScramblerKeys::shared().setFixedKey(2, u"22222222");
    ScramblerKeys::shared().setFixedKey(3, u"33333333");
    // The page needs values that are already scrambled, so they are made here with the same keys
    // that the tags then use to undo them.
    const std::string fixed =
        plat::toUtf8(ScramblerKeys::shared().fixedScrambler(u"秘密1").scramble());
    const std::string paged = plat::toUtf8(FieldScrambler(u"1", u"2", u"3", u"6789").scramble());
    // staticcrypt wins over encrypt for the value; the field is marked for both.
    auto* both =
        item<TextField>("<edit id='x' encrypt='true' staticcrypt='TRUE' value='" + fixed + "'/>");
    EXPECT_EQ(both->getText(), u"秘密1");
    EXPECT_TRUE(both->fixedKeyScramble);
    EXPECT_EQ(both->encrypt, u"true");
    // Before the page's first form nothing is unscrambled, inside it the page keys do it.
    auto* before = item<TextField>("<edit id='x' e='true' v='" + paged + "'/>");
    EXPECT_EQ(before->getText(), plat::fromUtf8(paged));
    EXPECT_EQ(before->encrypt, u"true");
    auto* inside =
        item<TextField>("<form name='f' ec='3'><edit id='x' e='true' v='" + paged + "'/></form>");
    EXPECT_EQ(inside->getText(), u"6789");
    // This form has no ec attribute and the value is still unscrambled. That must happen before
    // the options are matched, because the option's value is the clear "6789".
    auto* box = item<FilteredChoiceGroup>("<form><combobox id='x' e='true' v='" + paged +
                                          "'><o caption='甲' value='6789'/></combobox></form>");
    EXPECT_EQ(box->getValue(), u"6789");
    EXPECT_EQ(box->encrypt, u"true");
    // The fixed keys outlive the test, being shared by the process, and are therefore overwritten
    // at the end.
    for (int k = 1; k <= 3; ++k) ScramblerKeys::shared().setFixedKey(k, u"");
}

TEST_F(InputTagsTest, ChoiceGroupModesOptionsAndMenu) {
    struct Case {
        const char* mode;
        bool multiple;
    };
    // Only "multiple", in either case, allows several choices. A missing mode and any other word
    // tried here give a single choice.
    for (const Case& c :
         {Case{"", false}, Case{"mode='radio'", false}, Case{"mode='MULTIPLE'", true}}) {
        auto* g = item<ChoiceGroup>(std::string("<choicegroup id='x' ") + c.mode +
                                    "><item caption='a' value='1'/></choicegroup>");
        EXPECT_EQ(g->isMultiple, c.multiple) << c.mode;
    }
    auto* g = item<ChoiceGroup>(
        "<cg id='x' n='m' v='2'><option cp='a' v='1'/><anything cp='b' v='2' "
        "vb='false'/><cmd><commanditem caption='帮助' action='forward(h.qdml)'/></cmd></cg>");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->size(), 2);  // any tag but "cmd" is an option
    // A hidden option keeps its place in the group: it counts in size() and can be the selected
    // one, as the value "2" below shows.
    EXPECT_FALSE(g->getItem(1)->isVisible());
    EXPECT_EQ(g->getValue(), u"2");
    EXPECT_EQ(g->getInitialValue(), u"2");
    // Only the presence of the command is checked, so the group is free to carry others in any
    // order.
    bool help = false;
    for (Command* c : g->getCommands()) help |= c->getLabel() == u"帮助";
    EXPECT_TRUE(help);
    EXPECT_EQ(item<ChoiceGroup>("<cg id='x' focus='false'><i cp='a'/></cg>")->appearanceMode,
              PLAIN);

    auto* line = item<InLineChoiceGroup>(
        "<scg id='x' m='multiple' v='a,b'><i cp='A' v='a'/><i cp='B' v='b'/></scg>");
    ASSERT_TRUE(line);
    // The in-line group ends every chosen value with a comma, the last one too, so "a,b" from the
    // page reads back as "a,b,".
    EXPECT_EQ(line->getValue(), u"a,b,");
    EXPECT_FALSE(line->getItem(0)->wrap);
}

TEST_F(InputTagsTest, ComboBoxTypeAndInitialSelection) {
    struct Case {
        const char* attributes;
        int type;
        const char16_t* shown;
    };
    const char* options = "><o cp='甲' v='a'/><o cp='乙' v='B'/></combobox>";
    // The initial value is matched without regard to case, so "b" selects the option "B". A value
    // that fits no option leaves the prompt showing. The word that gives IMPLICIT is "implitcit",
    // spelled just so, while "implicit" gives EXCLUSIVE like a missing mode.
    for (const Case& c :
         {Case{"v='b'", Choice::EXCLUSIVE, u"乙"}, Case{"v='zz'", Choice::EXCLUSIVE, u"请选择"},
          Case{"m='implicit'", Choice::EXCLUSIVE, u"请选择"},
          Case{"m='implitcit' v='a'", Choice::IMPLICIT, u"甲"},
          Case{"mode='multiple'", Choice::MULTIPLE, u"请选择"}}) {
        auto* box =
            item<FilteredChoiceGroup>(std::string("<combobox id='x' ") + c.attributes + options);
        ASSERT_TRUE(box) << c.attributes;
        EXPECT_EQ(box->choiceType, c.type) << c.attributes;
        EXPECT_EQ(box->getText(), c.shown) << c.attributes;
    }
}

}  // namespace
