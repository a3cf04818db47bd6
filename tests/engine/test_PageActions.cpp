// Action scripts on a live engine: the grammar's effects, events and commands turned into
// scripts, the navigation actions with their request modes, "refresh", the items of the
// current screen, "confirm" and "switchforward".
#include <gtest/gtest.h>

#include "BrowserPagesFixture.h"
#include "engine/PageRecord.h"
#include "net/RequestTable.h"
#include "ui/Command.h"
#include "ui/Container.h"
#include "ui/Inputable.h"
#include "ui/Screen.h"
#include "ui/StringItem.h"

namespace {

using shelltest::BrowserPages;
using shelltest::SentRequest;

// Each test begins with p1, p2 and p3 in the history and p3 shown, so history scripts have two
// pages behind them. The tests then run scripts and look at the title shown, the addresses sent or
// the boxes closed.
class PageActions : public BrowserPages {
  protected:
    void SetUp() override {
        BrowserPages::SetUp();
        // Every address answers with a page titled by its path.
        services.answer = [](const SentRequest& r) -> std::optional<std::string> {
            size_t path = r.url.find('/', 7), query = r.url.find('?');
            return page(r.url.substr(path + 1, query - path - 1));
        };
        // These pages arrive as frames and not as answers, so no request is sent for them and
        // urls() is still empty when a test starts.
        for (const char* name : {"p1", "p2", "p3"}) {
            feedFrame(0, page(name), 6);
            pump(3);
        }
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a wrong
        // history.
        ASSERT_EQ(shownTitle(), "p3");
    }
    std::vector<std::string> urls() const {
        std::vector<std::string> out;
        for (const SentRequest& r : services.sent()) out.push_back(r.url);
        return out;
    }
    std::string lastUrl() const {
        return services.sent().empty() ? "" : services.sent().back().url;
    }
    // The pumps let an answer to the script's requests become the shown page before the caller
    // checks it. An exception from runAction passes through and skips them.
    void run(const char16_t* script) {
        browser->runAction(script);
        pump(3);
    }
};

TEST_F(PageActions, HistoryScripts) {
    // Each piece takes one step, p3 to p2 to p1; bk is a short form of back.
    run(u"back(1)|bk(1)");
    EXPECT_EQ(shownTitle(), "p1");
    run(u"forback(1)");
    EXPECT_EQ(shownTitle(), "p2");
    // Action names match in any case.
    run(u"BACK(1)");
    EXPECT_EQ(shownTitle(), "p1");
    run(u"forback(abc)");  // no number: nothing
    EXPECT_EQ(shownTitle(), "p1");
    run(u"fbk(5)");  // past the newest page: nothing to go to
    EXPECT_EQ(shownTitle(), "p1");
    // An unknown action moves nothing, and gohome leads to p1, which is already shown.
    run(u"nosuch(1)|gohome");
    EXPECT_EQ(shownTitle(), "p1");
    run(u"fbk(2)|back(abc)");  // back(abc) is goHistory(0): the same page again
    EXPECT_EQ(shownTitle(), "p3");
}

TEST_F(PageActions, ScriptEndsAtAnEmptyPieceAndCutsAtEveryBar) {
    // The empty piece between the two bars ends the script: back(1) has run, the forward after it
    // never does.
    run(u"back(1)||forward(http://h:1/never)");
    EXPECT_EQ(shownTitle(), "p2");
    EXPECT_TRUE(urls().empty());
    // A piece without a name is not an empty one, so the script goes on past it: p2 to p1, then z.
    run(u"back(1)|(x)|forward(http://h:1/z)");
    EXPECT_EQ(shownTitle(), "z");
    run(u"forward(http://h:1/a?x=1|2)");  // cut at the bar: its last character goes too
    EXPECT_EQ(lastUrl().substr(0, 20), "http://h:1/a?x=&page");
    run(u"quickinput(abc)|getdata(http://h:1/q)");
    EXPECT_EQ(shownTitle(), "q");
}

// An empty script leaves code 5 latched. A script with any text resets the latch, even if it names
// no known action, and reportCount() is then -1.
TEST_F(PageActions, EmptyScriptKeepsTheLatchOthersResetIt) {
    QDException::showLatchedError(true, false, 0, u"");
    QDException::latchError(5, u"earlier");
    browser->runAction(u"");
    EXPECT_EQ(QDException::latchedCode(), 5);
    browser->runAction(u"unknown");
    EXPECT_EQ(QDException::reportCount(), -1);
}

TEST_F(PageActions, OpeningActionsAndTheirRequestModes) {
    services.answer = nullptr;  // nothing answers: only the requests are looked at
    // Held requests stay in the pending table, where their mode and screen can be read by page id.
    services.holdUnanswered = true;
    int screen = shownScreen()->screenId;
    // fw() has no address, so it sends nothing, takes no page id and lets the script go on: the
    // ids run 1 to 4 without a gap. The blanks around the last address are trimmed.
    run(u"forward(http://h:1/f)|fw()|vfw(http://h:1/v)|gd(http://h:1/g)|ud( http://h:1/u )");
    std::string ids = "&screenid=" + std::to_string(screen);
    EXPECT_EQ(urls(), (std::vector<std::string>{
                          "http://h:1/f?pageid=1" + ids, "http://h:1/v?pageid=2" + ids,
                          "http://h:1/g?pageid=3" + ids, "http://h:1/u?pageid=4" + ids}));
    EXPECT_EQ(pendingRequests().find(4)->mode, 1);  // update replaces the page
    EXPECT_EQ(pendingRequests().find(1)->mode, 0);
    EXPECT_EQ(pendingRequests().find(1)->screenId, screen);
    // update() has no address: the empty-address error ends the script.
    try {
        // The exception leaves runAction at the first piece, so the forward behind it sends
        // nothing and the count stays at 4.
        browser->runAction(u"update()|forward(http://h:1/after)");
        ADD_FAILURE() << "no exception";
    } catch (const QDException& e) {
        EXPECT_EQ(e.message(), u"URL is Empty");
    }
    EXPECT_EQ(urls().size(), 4u);
}

TEST_F(PageActions, RefreshReloadsTheCurrentPage) {
    services.answer = nullptr;
    services.holdUnanswered = true;
    feedFrame(0, page("p4"), 6);  // a page with no address: rf() has nothing to reload
    pump(3);
    run(u"rf()");
    EXPECT_TRUE(urls().empty());
    // The address is set by hand, which gives rf() something to reload without a request being
    // sent first.
    browser->getCurrentPage()->url = u"http://h:1/self";
    run(u"rf()");
    ASSERT_EQ(urls().size(), 1u);
    EXPECT_EQ(pendingRequests().find(1)->mode, 1);
    run(u"refresh(abc)");
    EXPECT_EQ(urls().size(), 1u);
    // Zero and a negative delay both reload without waiting. The threads finish in their own time,
    // so the test pumps until the count is 3: one from rf() and two from here.
    run(u"refresh(0)|refresh(-5)");  // threads that reload at once
    ASSERT_TRUE(pumpUntil([&] { return urls().size() == 3; }));
}

TEST_F(PageActions, RefreshBySettingAndASelfReferenceEnds) {
    services.answer = nullptr;
    services.holdUnanswered = true;
    browser->getCurrentPage()->url = u"http://h:1/self";
    browser->settings().runningSettings()[u"sys-refresh"] = {u"sys-refresh", u"0"};
    // The name after "#system." is looked up as a setting, with "_" taken for "-", and its value 0
    // becomes the delay.
    run(u"refresh(#system.sys_refresh)");
    ASSERT_TRUE(pumpUntil([&] { return urls().size() == 1; }));
    // This value names its own key, so following it must stop by itself. Neither it nor the
    // missing key yields a delay, and the count stays at 1.
    browser->settings().runningSettings()[u"sys-loop"] = {u"sys-loop", u"#system.sys-loop"};
    run(u"refresh(#system.sys-loop)|refresh(#system.sys-missing)");
    pump(5);
    EXPECT_EQ(urls().size(), 1u);
}

TEST_F(PageActions, EventsBecomeScripts) {
    services.answer = nullptr;
    services.holdUnanswered = true;
    // A link runs its script (or opens its address), then its id as a script.
    HyperEvent link(u"gohome", u"", u"forward(http://h:1/l)");
    // The forward sends one request, which is held, and then the id "gohome" runs as a script and
    // takes p3 to p1.
    browser->handleEvent(&link);
    pump(3);
    EXPECT_EQ(shownTitle(), "p1");
    EXPECT_EQ(urls().size(), 1u);

    // A text field's value goes into the address, encoded.
    TextFieldEvent field(u"", u"update(http://h:1/x)");
    field.fieldName = u"n";
    field.fieldText = u"5 & 6";
    browser->handleEvent(&field);
    // The blanks become "+" and the "&" becomes "%26", so the value cannot split the query in two.
    EXPECT_EQ(lastUrl().substr(0, 29), "http://h:1/x?n=5+%26+6&pageid");
    TextFieldEvent alertField(u"", u"alert(hi,1)");
    alertField.fieldName = u"n";
    browser->handleEvent(&alertField);  // not an address action: unchanged, no request
    EXPECT_EQ(urls().size(), 2u);

    TableRowEvent row(u"", 2, u"forward(http://h:1/row)");
    browser->handleEvent(&row);
    // A List event carries its script in action; the plain event below carries it in the
    // constructor's text. With the row these make three more requests, five in all.
    Event list(u"");
    list.kind = u"List";
    list.action = u"forward(http://h:1/list)";
    browser->handleEvent(&list);
    Event plain(u"forward(http://h:1/plain)");
    browser->handleEvent(&plain);
    ASSERT_EQ(urls().size(), 5u);
    EXPECT_EQ(urls()[4].substr(0, 17), "http://h:1/plain?");

    // The empty address of a script is reported, not thrown at the widget.
    Event empty(u"update()");
    browser->handleEvent(&empty);
    pump(3);
    EXPECT_EQ(plat::toUtf8(backend->closed.back().first.text), "URL is Empty");
}

TEST_F(PageActions, CommandsRunThePagesScriptOrABuiltInOne) {
    // The page holds no script for this label, so the built-in step back runs, p3 to p2; the
    // SCREEN command below steps forward again.
    Command back(u"返", Command::BACK, 1);
    browser->commandAction(&back, nullptr);
    EXPECT_EQ(shownTitle(), "p2");
    Command forward(u"前", Command::SCREEN, 1);
    browser->commandAction(&forward, nullptr);
    EXPECT_EQ(shownTitle(), "p3");
    browser->getCurrentPage()->actions[u"刷新"] = u"back(2)";
    // The label is the key into the page's actions, so back(2) runs, p3 to p1. The variable hides
    // the helper page() for the rest of the test.
    Command page(u"刷新", Command::SCREEN, 4);
    browser->commandAction(&page, nullptr);
    EXPECT_EQ(shownTitle(), "p1");
    backend->answer = plat::IDNO;
    // With p1, the oldest page, shown, this command asks before it leaves. The answer has to be
    // set beforehand, because the box closes within the call: No keeps exits at 0, Yes makes it 1.
    Command leave(u"退", Command::BACK, 1);
    browser->commandAction(&leave, nullptr);
    EXPECT_EQ(plat::toUtf8(backend->closed.back().first.text), "确认退出");
    EXPECT_EQ(exits, 0);
    backend->answer = plat::IDYES;
    browser->commandAction(&leave, nullptr);
    EXPECT_EQ(exits, 1);
}

// A stand-alone input for the item actions. Its name is its id, so setName changes nothing, and
// its value is kept apart from the text given to StringItem.
class Field : public StringItem, public Inputable {
  public:
    // Focusable, as an input is.
    Field(const char16_t* itemId, const char16_t* v) : StringItem(u"", v, 3, nullptr), value(v) {
        id = itemId;
    }
    plat::WString getName() const override { return id; }
    void setName(const plat::WString&) override {}
    plat::WString getValue() const override { return value; }
    void setValue(const plat::WString& v) override { value = v; }
    void reset() override {}
    plat::WString value;
};

TEST_F(PageActions, ItemsOfTheCurrentScreen) {
    Container* content = shownScreen()->getContent();
    auto* one = new Field(u"1", u"a");
    auto* two = new Field(u"2", u"b");
    auto* carrier = new Field(u"cgp", u"中国电信(CT)");
    content->add(one);
    content->add(two);
    // The order of the three matters: the carrier comes third, and the focus index 2 at the end
    // rests on that.
    content->add(carrier);
    run(u"hide(1, 2)");
    EXPECT_FALSE(one->isVisible());
    EXPECT_FALSE(two->isVisible());
    // An empty list and an unknown id are passed over, and item 2 is still shown.
    run(u"show()|show(2,nosuch)");
    EXPECT_TRUE(two->isVisible());
    // The script reads the value of the item it names: with "(CT)" item 2 is shown and item 1
    // hidden, with "(CM)" the other way round.
    run(u"changecgp(cgp)");
    EXPECT_FALSE(one->isVisible());
    EXPECT_TRUE(two->isVisible());
    carrier->value = u"中国移动(CM)";
    run(u"changecgp(cgp)");
    EXPECT_TRUE(one->isVisible());
    EXPECT_FALSE(two->isVisible());
    run(u"focus(CGP)");
    EXPECT_EQ(content->getFocusedIndex(), 2);
}

TEST_F(PageActions, ConfirmAsksThenRunsTheChosenScript) {
    backend->answer = plat::IDYES;
    run(u"confirm(去吗,back(1),back(2))");
    EXPECT_EQ(plat::toUtf8(backend->closed.back().first.caption), "确认信息");
    EXPECT_EQ(shownTitle(), "p2");
    backend->answer = plat::IDNO;
    // The comma inside the forward cuts too: its address is the Yes script and back(1) the No
    // script. No therefore goes from p2 to p1.
    run(u"confirm(q,forward(http://h:1/yes,back(1)))");
    EXPECT_EQ(shownTitle(), "p1");  // No: the script after the address
    backend->answer = plat::IDYES;
    run(u"confirm(q,forward(http://h:1/yes,back(1)))");
    EXPECT_EQ(shownTitle(), "yes");
    size_t boxes = backend->closed.size();
    run(u"confirm(q,back(1))");  // two pieces, the second no forward: nothing
    EXPECT_EQ(backend->closed.size(), boxes);
    run(u"confirm(q,delmystocklist(stock,code),back(1))");  // asks itself: no box here
    EXPECT_EQ(backend->closed.size(), boxes);
}

TEST_F(PageActions, SwitchForwardChoosesByAMemoryVariable) {
    services.answer = nullptr;
    services.holdUnanswered = true;
    struct Case {
        const char16_t* value;  // null: unset
        const char16_t* script;
        const char* path;
    };
    // With a bare name "false" picks the second script, while "true", "3" and an unset variable
    // pick the first. With "==2" the value 2 and an unset variable pick the first, 7 the second.
    const Case cases[] = {
        {nullptr, u"sd(login,forward(http://h:1/a),forward(http://h:1/b))", "a"},
        {u"true", u"sd(login,forward(http://h:1/a),forward(http://h:1/b))", "a"},
        {u"false", u"sd(login,forward(http://h:1/a),forward(http://h:1/b))", "b"},
        {u"3", u"sd(login,forward(http://h:1/a),forward(http://h:1/b))", "a"},
        {u"2", u"switchforward(login==2,forward(http://h:1/a),forward(http://h:1/b))", "a"},
        {u"7", u"switchforward(login==2,forward(http://h:1/a),forward(http://h:1/b))", "b"},
        {nullptr, u"switchforward(login==2,forward(http://h:1/a),forward(http://h:1/b))", "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(plat::toUtf8(c.script) + " " + (c.value ? plat::toUtf8(c.value) : "unset"));
        // An empty value stands for unset.
        browser->variables().setMemoryVariable(u"login", c.value ? c.value : u"");
        size_t before = urls().size();
        run(c.script);
        ASSERT_EQ(urls().size(), before + 1);
        EXPECT_EQ(lastUrl().substr(11, 2), std::string(c.path) + "?");
    }
    browser->variables().setMemoryVariable(u"login", u"false");
    // "false" picks a second script that is not given, so the count stays at one request for each
    // case.
    run(u"sd(login,forward(http://h:1/only))");  // past the last script: nothing
    EXPECT_EQ(urls().size(), std::size(cases));
}

}  // namespace
