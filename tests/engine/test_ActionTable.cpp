// The action-script grammar: splitting, command words, names and aliases, argument forms.
#include <gtest/gtest.h>

#include "engine/ActionTable.h"

using plat::WString;

namespace {

// "Back:back(1) Forward:fw(/a)" for the calls a script runs.
std::string calls(plat::WStringView script) {
    std::string out;
    // The name comes from the table and the text from the script, so an alias shows as the action
    // it resolved to beside the call as written: "bk(1)" gives "back:bk(1)".
    for (const ActionCall& c : parseActionScript(script)) {
        if (!out.empty()) out += ' ';
        out += plat::toUtf8(actionEntry(c.id).longName) + ":" + plat::toUtf8(c.text);
    }
    return out;
}

TEST(ActionTable, ScriptGrammar) {
    struct Case {
        const char16_t* script;
        const char* expected;
    };
    // The script is cut at every bar, even one inside brackets: "forward(/a?x=1|2)" runs forward
    // with the text "forward(/a?x=1", and the rest, "2)", names no action. An empty piece between
    // two bars ends the script, while an unknown word is passed over and the next piece still
    // runs. Words match whole and in any case, so "forwardx" is not forward.
    const Case cases[] = {
        {u"", ""},
        {u"   ", ""},
        {u"back(1)|bk(1)", "back:back(1) back:bk(1)"},
        {u"BACK(1)", "back:BACK(1)"},
        {u"back(1)||forward(/a)", "back:back(1)"},
        {u"back(1)|(x)|forward(/a)", "back:back(1) forward:forward(/a)"},
        {u"nosuch(1)|gohome", "gohome:gohome"},
        {u"forward(/a?x=1|2)", "forward:forward(/a?x=1"},
        {u"quickinput(abc)|qp|back", "quickinput:quickinput(abc) quickinput:qp back:back"},
        {u"back(1)|", "back:back(1)"},
        {u"  fw(/x) | vfw(/y) ", "forward:fw(/x) velaforward:vfw(/y)"},
        {u"specialsubmit(u)|SM(u)", "SpecialSubmit:specialsubmit(u) SpecialSubmit:SM(u)"},
        {u"hide(a)|show(b)|save|exitapp|minapp|connect",
         "hide:hide(a) show:show(b) save:save exitapp:exitapp minapp:minapp connect:connect"},
        {u"forwardx(1)|gh", "gohome:gh"},
        {u"delmystock(s,1)|delmystocklist(s)|da(s)",
         "delmystock:delmystock(s,1) delmystocklist:delmystocklist(s) delmystockall:da(s)"},
        {u"(|back", ""},  // "(" holds no word: the script ends
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(plat::toUtf8(c.script));
        EXPECT_EQ(calls(c.script), c.expected);
    }
}

TEST(ActionTable, TableHoldsFortyOneActionsAndThirtyFourAliases) {
    // Both counts are pinned, so adding an action or an alias means changing them here too. An
    // action without an alias holds an empty string, not null, which is why the first character is
    // tested; 41 actions with 34 aliases leave seven such entries.
    int aliases = 0;
    for (const ActionEntry& e : actionTable())
        if (*e.alias) ++aliases;
    EXPECT_EQ(actionTable().size(), 41u);
    EXPECT_EQ(aliases, 34);
    EXPECT_EQ(findAction(u"GETOUTLOOKTOID"), ActionId::GetOutLookToID);
    EXPECT_EQ(findAction(u"gvts"), ActionId::GetValueToSms);
    EXPECT_EQ(findAction(u"crf"), ActionId::CtrlRefresh);
    // Seven entries have an empty alias, so a lookup that merely compared the word with each alias
    // would wrongly find one of them here.
    EXPECT_FALSE(findAction(u""));
    EXPECT_FALSE(findAction(u"x"));
}

TEST(ActionTable, ArgumentForms) {
    struct Named {
        const char16_t* call;
        ActionId id;
        const char16_t* expected;
    };
    // The argument is what follows the word and its bracket, less the last character, whatever
    // that character is. Inner brackets therefore survive, as confirm needs for its nested calls,
    // but a call cut short at a bar loses one character more: "forward(/a?x=1" gives "/a?x=".
    const Named named[] = {
        {u"back(2)", ActionId::Back, u"2"},
        {u"bk(2)", ActionId::Back, u"2"},
        {u"BACK(abc)", ActionId::Back, u"abc"},
        {u"back", ActionId::Back, u""},
        {u"back(", ActionId::Back, u""},
        {u"back()", ActionId::Back, u""},
        {u"forward(/a?x=1", ActionId::Forward, u"/a?x="},  // the last character is cut
        {u"hide(a, b)", ActionId::Hide, u"a, b"},
        {u"confirm(q,forward(a),back(1))", ActionId::Confirm, u"q,forward(a),back(1)"},
        {u"cf(q,x,y)", ActionId::Confirm, u"q,x,y"},
    };
    for (const Named& n : named) {
        SCOPED_TRACE(plat::toUtf8(n.call));
        EXPECT_EQ(namedArgument(n.call, n.id), n.expected);
    }
    // This form ends at the first closing bracket instead, so "gw(/a?b=(1))" keeps only "/a?b=(1".
    // In "x)(a)" the first closing bracket stands before the opening one, and the result is empty.
    // Blanks inside are kept.
    EXPECT_EQ(bracketedArgument(u"refresh( 10 )x"), u" 10 ");
    EXPECT_EQ(bracketedArgument(u"rf()"), u"");
    EXPECT_EQ(bracketedArgument(u"rf"), u"");
    EXPECT_EQ(bracketedArgument(u"gw(/a?b=(1))"), u"/a?b=(1");
    EXPECT_EQ(bracketedArgument(u"x)(a)"), u"");

    // Leading blanks and a sign are accepted and reading stops at the first non-digit. Text
    // without digits gives no value rather than 0, so a caller can tell it from a real zero.
    EXPECT_EQ(leadingInt(u" 12abc"), 12);
    EXPECT_EQ(leadingInt(u"-5"), -5);
    EXPECT_EQ(leadingInt(u"+3"), 3);
    EXPECT_FALSE(leadingInt(u"abc"));
    EXPECT_FALSE(leadingInt(u""));
    EXPECT_FALSE(leadingInt(u"-"));
}

// A group's registration table binds its members; a second handler for an action is refused,
// so two groups cannot quietly take one action from each other.
TEST(ActionTable, HandlersRunByActionAndEachActionTakesOne) {
    struct Group {
        std::vector<std::string> ran;
        void back(const WString& call) { ran.push_back("back " + plat::toUtf8(call)); }
        void home(const WString& call) { ran.push_back("home " + plat::toUtf8(call)); }
    } group;
    static constexpr ActionBinding<Group> kTable[] = {{ActionId::Back, &Group::back},
                                                      {ActionId::GoHome, &Group::home}};
    // Declared after group, so the handlers, which call into group, are destroyed before it.
    ActionHandlers handlers;
    EXPECT_EQ(handlers.missing().size(), kActionCount);
    EXPECT_TRUE(handlers.add(group, kTable));
    // The refused handler must not replace the first one: "bk(2)" below still records "back bk(2)"
    // and no "x" appears.
    EXPECT_FALSE(handlers.add(ActionId::Back, [&](const WString&) { group.ran.push_back("x"); }));
    // No handler was added for forward, so running it records nothing and the two calls before it
    // are unaffected.
    for (const ActionCall& call : parseActionScript(u"bk(2)|gh|forward(/a)")) handlers.run(call);
    EXPECT_EQ(group.ran, (std::vector<std::string>{"back bk(2)", "home gh"}));
    EXPECT_EQ(handlers.missing().size(), kActionCount - 2);
}

}  // namespace
