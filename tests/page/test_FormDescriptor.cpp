// Forms: the fields a form tag collects (nested forms too), the submission address with
// its encoding, scrambling and input checks, and reset.
#include <gtest/gtest.h>

#include "PageFixture.h"
#include "page/BuildContext.h"
#include "page/FormDescriptor.h"
#include "util/FieldScrambler.h"
#include "util/UrlUtils.h"
#include "widgets/ChoiceGroup.h"
#include "widgets/FilteredChoiceGroup.h"
#include "widgets/InLineChoiceGroup.h"
#include "widgets/TextField.h"

using namespace pagetest;

namespace {

// Builds a page around one or more forms and submits or resets them. The screen member owns the
// widget tree that the forms' field pointers lead into, so it has to stay alive for as long as a
// form is used.
class FormTest : public PageTest {
  protected:
    // The body must hold at least one form: the check does not end the function, and front() runs
    // after it. Each call replaces the screen, so a reference from an earlier call should not be
    // used afterwards.
    FormDescriptor& page(const std::string& body) {
        screen = build("<qdml><body>" + body + "</body></qdml>");
        EXPECT_FALSE(builder->forms.empty()) << body;
        return *builder->forms.front();
    }
    template <class T>
    T* find(const char16_t* id) {
        // The cast gives null when the item is of another type than T, so a wrong id or tag shows
        // up as a null pointer in the test.
        return dynamic_cast<T*>(screen->findItemById(id));
    }
    std::unique_ptr<Screen> screen;
};

TEST_F(FormTest, TheSubmissionAddress) {
    struct Case {
        const char* action;
        const char* fields;
        const char* url;
    };
    const char* ab = "<edit n='a' v='1'/><edit n='b' v='2'/>";
    for (const Case& c : {
             // The query goes before the '#' part, wherever the action has its '?':
             // "list.qdml#system.imei?t=2" with a=1 becomes "list.qdml?t=2&a=1#system.imei". An
             // action that already has a query is continued with '&'. An empty action gives an
             // empty address even when there are fields. Several choices travel as one parameter
             // with an encoded comma, and a combobox without a choice is still sent, as "e=".
             Case{"list.qdml", ab, "list.qdml?a=1&b=2"},
             Case{"list.qdml?t=2#system.imei", "<edit n='a' v='1'/>",
                  "list.qdml?t=2&a=1#system.imei"},
             Case{"list.qdml#system.imei?t=2", "<edit n='a' v='1'/>",
                  "list.qdml?t=2&a=1#system.imei"},
             Case{"list.qdml", "", "list.qdml"},  // no fields: the action unchanged
             Case{"", ab, ""},
             Case{"s.jsp", "<edit n='w' v='浦发 银行'/>",
                  "s.jsp?w=%E6%B5%A6%E5%8F%91+%E9%93%B6%E8%A1%8C"},
             Case{"s.jsp", "<edit v='x&amp;y=z'/>", "s.jsp?=x%26y%3Dz"},  // no name: "=value"
             Case{"s.jsp",
                  "<cg n='c' m='multiple' v='1,3'><i v='1'/><i v='2'/><i v='3'/></cg>"
                  "<scg n='d' v='y'><i v='x'/><i v='y'/></scg>"
                  "<cmb n='e' m='multiple'><i v='p'/></cmb>",
                  "s.jsp?c=1%2C3&d=y&e="},
         }) {
        FormDescriptor& form =
            page(std::string("<form name='f' action='") + c.action + "'>" + c.fields + "</form>");
        EXPECT_EQ(plat::toUtf8(form.submit()), c.url) << c.action << " " << c.fields;
    }
}

// The lt attribute lists checks joined by '&', each with its message in brackets, and they apply
// in that order: the empty field fails nonull, "12a" passes it but fails num, and "600000" passes
// both. The message shown is the field's label followed by the text of the failed check.
TEST_F(FormTest, AFailedCheckShowsItsMessageAndSendsNothing) {
    FormDescriptor& form = page(
        "<form name='f' action='q.jsp#frag'><edit id='c' n='code' l='代码' "
        "lt='nonull(请输入代码)&amp;num(代码只能是数字)'/></form>");
    EXPECT_EQ(form.submit(), u"");
    EXPECT_EQ(ctx.messages, (std::vector<std::string>{"提示: 代码请输入代码"}));
    find<TextField>(u"c")->setString(u"12a");
    EXPECT_EQ(form.submit(), u"");
    EXPECT_EQ(ctx.messages.back(), "提示: 代码代码只能是数字");
    find<TextField>(u"c")->setString(u"600000");
    EXPECT_EQ(form.submit(), u"q.jsp?code=600000#frag");
    // The query is added to the returned address only. If submit() changed the action itself, a
    // second submission would carry the fields twice.
    EXPECT_EQ(form.action, u"q.jsp#frag");
}

TEST_F(FormTest, NestedFormsCollectEveryFieldBelowThem) {
    page(
        "<form name='a' action='a.jsp'><edit n='x' v='1'/>"
        "<form name='b' action='b.jsp'><edit n='y' v='2'/>"
        "<form name='c' action='c.jsp'><edit n='z' v='3'/></form></form>"
        "<text>not a field</text></form>");
    ASSERT_EQ(builder->forms.size(), 3u);
    // A field belongs to its own form and to every form around it, so z is sent by all three while
    // x is sent by the outermost alone. The text element adds no parameter.
    EXPECT_EQ(builder->forms[0]->submit(), u"a.jsp?x=1&y=2&z=3");
    EXPECT_EQ(builder->forms[1]->submit(), u"b.jsp?y=2&z=3");
    EXPECT_EQ(builder->forms[2]->submit(), u"c.jsp?z=3");
    EXPECT_EQ(builder->buildContext().formItems().size(), 4u);
}

TEST_F(FormTest, MarkedFieldsTravelScrambled) {
    ScramblerKeys::shared().setFixedKey(1, u"11111111");
    ScramblerKeys::shared().setFixedKey(2, u"22222222");
    ScramblerKeys::shared().setFixedKey(3, u"33333333");
    FormDescriptor& form = page(
        "<form name='f' action='login.jsp' ec='87654321'><edit n='u' v='张三'/>"
        "<edit n='p' e='true' v='pw'/><edit n='s' stc='true' e='true'/>"
        "<cg n='g' e='true'><i v='1'/></cg></form>");
    // The keys are set after the page is built because parsing puts the default sn key back into
    // the context. submit() therefore has to read them when it runs.
    ctx.snKey = u"12345678";
    ctx.dnKey = u"00000000";
    auto* fields = &form.fields;
    // Clear text is set through the widgets, since a marked value written in the page would be
    // unscrambled while the page is read.
    dynamic_cast<TextField*>((*fields)[1])->setString(u"pw");
    dynamic_cast<TextField*>((*fields)[2])->setString(u"秘密");
    dynamic_cast<ChoiceGroup*>((*fields)[3])->setValue(u"1");
    // The keys go in as sn key, dn key and the form's ec value, followed by the text. The expected
    // values come from the scrambler itself, so the test proves which keys and fields are used and
    // not the algorithm.
    const plat::WString paged =
        FieldScrambler(u"12345678", u"00000000", u"87654321", u"pw").scramble();
    const plat::WString fixed = ScramblerKeys::shared().fixedScrambler(u"秘密").scramble();
    const plat::WString group =
        FieldScrambler(u"12345678", u"00000000", u"87654321", u"1").scramble();
    // Scrambling comes first and URL encoding second. Field s carries both marks, and the fixed
    // keys win over the page keys.
    EXPECT_EQ(form.submit(), u"login.jsp?u=" + urlEncode(u"张三") + u"&p=" + urlEncode(paged) +
                                 u"&s=" + urlEncode(fixed) + u"&g=" + urlEncode(group));
    form.browser = nullptr;  // without the page keys only the fixed keys scramble
    EXPECT_EQ(form.submit(),
              u"login.jsp?u=" + urlEncode(u"张三") + u"&p=pw&s=" + urlEncode(fixed) + u"&g=1");
    // The keys are shared by the whole process, so the test values must not stay behind for later
    // tests.
    for (int k = 1; k <= 3; ++k) ScramblerKeys::shared().setFixedKey(k, u"");
}

TEST_F(FormTest, TheGroupFieldNamesTheFavouritesGroup) {
    FormDescriptor& form =
        page("<form name='f' action='s.jsp'><edit id='grp' n='g' v='我的自选'/></form>");
    form.submit();
    EXPECT_EQ(ctx.groupName, u"");
    // The id is matched without regard to case, so "GRP" finds the field "grp". The group name is
    // stored as plain text, not in its URL-encoded form.
    form.groupFieldId = u"GRP";
    form.submit();
    EXPECT_EQ(ctx.groupName, u"我的自选");
}

TEST_F(FormTest, ResetRestoresThePagesValuesButTheOneLineGroupKeepsItsChoice) {
    FormDescriptor& form = page(
        "<form name='f' action='s.jsp'><edit id='t' n='t' v='600000'/>"
        "<cg id='g' n='g' v='b'><i v='a'/><i v='b'/></cg>"
        "<scg id='l' n='l' v='x'><i v='x'/><i v='y'/></scg>"
        "<cmb id='c' n='c' v='q'><i cp='P' v='p'/><i cp='Q' v='q'/></cmb></form>");
    find<TextField>(u"t")->setString(u"000001");
    find<ChoiceGroup>(u"g")->setValue(u"a");
    find<InLineChoiceGroup>(u"l")->setValue(u"y");
    // Positions count from 1, so this picks P, the first option, in place of the page's q.
    find<FilteredChoiceGroup>(u"c")->selectPosition(1);
    form.reset();
    EXPECT_EQ(form.submit(), u"s.jsp?t=600000&g=b&l=y&c=q");
    EXPECT_EQ(find<FilteredChoiceGroup>(u"c")->getText(), u"Q");
}

}  // namespace
