// Soft-key menus, on-screen command buttons, command-menu files and the listener adapters.
#include <gtest/gtest.h>

#include "PageFixture.h"
#include "page/BuildContext.h"
#include "page/CommandMenus.h"
#include "page/ItemActionListener.h"
#include "page/MenuNode.h"
#include "page/PageStyles.h"
#include "page/XmlDocument.h"
#include "ui/Background.h"
#include "ui/CommandItem.h"
#include "ui/Container.h"
#include "ui/Form.h"

using namespace pagetest;

namespace {

using CommandMenuTest = PageTest;

// Only the top level of the menu is listed, in menu order; entries inside a sub-menu do not show
// up here. UTF-8 lets the tests compare with plain literals.
std::vector<std::string> menuLabels(const Screen& s) {
    std::vector<std::string> out;
    for (const Command* c : s.menu.getMenuCommands()) out.push_back(plat::toUtf8(c->getLabel()));
    return out;
}

// Maps a button's label to its script. A screen with no listener, or one of another class, gives
// the shared empty map, which is static so that the returned reference stays valid. Otherwise the
// map belongs to the listener and must not be used after that is replaced.
const std::map<plat::WString, plat::WString>& screenActions(const Screen& s) {
    static const std::map<plat::WString, plat::WString> none;
    auto* l = dynamic_cast<CommandActionListener*>(s.menu.getCommandListener());
    return l ? l->actions : none;
}

// A null label makes a node without a command, the case that isUsable() must refuse.
std::unique_ptr<MenuNode> node(const char16_t* label, const char16_t* action = u"") {
    return std::make_unique<MenuNode>(
        label ? std::make_unique<Command>(label, Command::SCREEN, 4) : nullptr, action, u"");
}

// A node is usable when it has a command and is not a sub-menu without entries. Collapsing
// replaces a sub-menu by its single entry, taking over that entry's command and action.
TEST(MenuNode, UsableCollapseAndChildren) {
    EXPECT_TRUE(node(u"a")->isUsable());
    EXPECT_FALSE(node(nullptr)->isUsable());
    auto sub = node(u"more");
    sub->addChild(nullptr);  // a sub-menu even without a child
    EXPECT_TRUE(sub->submenu);
    EXPECT_FALSE(sub->isUsable());
    sub->addChild(node(u"only", u"go()"));
    sub->collapse();
    EXPECT_FALSE(sub->submenu);
    EXPECT_TRUE(sub->children.empty());
    EXPECT_EQ(sub->getCommand()->getLabel(), u"only");
    EXPECT_EQ(sub->action, u"go()");
    // Collapsing onto an entry that is itself a sub-menu keeps its entries.
    auto outer = node(u"outer");
    // Outer has one child, inner, which has two. After the collapse outer carries inner's label
    // and the entries x and y, so it must remain a sub-menu.
    auto inner = node(u"inner");
    inner->addChild(node(u"x"));
    inner->addChild(node(u"y"));
    outer->addChild(std::move(inner));
    outer->collapse();
    EXPECT_EQ(outer->getCommand()->getLabel(), u"inner");
    EXPECT_EQ(outer->children.size(), 2u);
    EXPECT_TRUE(outer->submenu);
    // This clears the node's own command as well as its children.
    outer->deleteChildren();
    EXPECT_TRUE(outer->children.empty());
    EXPECT_EQ(outer->getCommand(), nullptr);
}

// A later block replaces an earlier one instead of adding to it: A is missing from both the menu
// and the collected actions. The two tag spellings and their short and long attributes are read
// alike.
TEST_F(CommandMenuTest, TheLastCmdBlockOfTheBodyIsItsMenu) {
    auto screen = build(
        "<qdml><body><cmd><ci cp='A' a='a()'/></cmd>"
        "<command><commanditem caption='B' action='b()'/><ci cp='C' a='c()'/></command>"
        "</body></qdml>");
    EXPECT_EQ(menuLabels(*screen), (std::vector<std::string>{"B", "C"}));
    std::map<plat::WString, plat::WString> actions;
    PageBuilder::collectCommandActions(builder->commandMenu.get(), actions);
    EXPECT_EQ(actions, (std::map<plat::WString, plat::WString>{{u"B", u"b()"}, {u"C", u"c()"}}));
}

// The outer label disappears and the inner entry moves up to the top level with its own script, so
// the user is spared a sub-menu with a single choice.
TEST_F(CommandMenuTest, ASubMenuOfOneEntryIsThatEntry) {
    auto screen =
        build("<qdml><body><cmd><ci cp='更多'><ci cp='自选' a='mine()'/></ci></cmd></body></qdml>");
    EXPECT_EQ(menuLabels(*screen), (std::vector<std::string>{"自选"}));
    std::map<plat::WString, plat::WString> actions;
    PageBuilder::collectCommandActions(builder->commandMenu.get(), actions);
    EXPECT_EQ(actions.at(u"自选"), u"mine()");
}

TEST_F(CommandMenuTest, SubMenusHoldTheirEntries) {
    auto screen = build(
        "<qdml><body><cmd><ci cp='刷新' a='r()'/><ci cp='更多'><ci cp='x' a='x()'/>"
        "<ci cp='y' a='y()'/></ci></cmd></body></qdml>");
    ASSERT_EQ(menuLabels(*screen), (std::vector<std::string>{"刷新", "更多"}));
    // Index 1 is the second top-level entry. Its two children are reachable only through this
    // item, as the label list above shows just the parent.
    auto* more = dynamic_cast<CommandItem*>(screen->menu.getMenu()->get(1));
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->childCount(), 2);
}

TEST_F(CommandMenuTest, EntriesWithoutAnythingUsableAreDropped) {
    // A sub-menu whose entries are all touch buttons is empty; a block of nothing is none.
    auto screen = build(
        "<qdml><body><cmd><ci cp='empty'><ci cp='t' touch='true' a='t()'/></ci></cmd>"
        "</body></qdml>");
    EXPECT_TRUE(menuLabels(*screen).empty());
    // The touch entry does not count as a child, so its parent is an empty sub-menu and unusable.
    // With nothing else in the block, the whole menu becomes null rather than an empty node.
    EXPECT_EQ(builder->commandMenu, nullptr);
    screen = build("<qdml><body><cmd><text/></cmd></body></qdml>");
    EXPECT_EQ(builder->commandMenu, nullptr);
}

// A touch entry leaves the soft-key menu and its script is filed under the label of the button,
// not under the caption. Without sp the label is the caption's first character, so 返回 is found as
// 返; with sp='ok' it is OK.
TEST_F(CommandMenuTest, TouchEntriesBecomeCommandButtons) {
    auto screen = build(
        "<qdml><body><cmd><ci cp='返回' touch='TRUE' a='back(1)'/>"
        "<ci cp='确定' th='true' sp='ok' a='ok()'/><ci cp='menu' a='m()'/></cmd></body></qdml>");
    EXPECT_EQ(menuLabels(*screen), (std::vector<std::string>{"menu"}));
    const auto& actions = screenActions(*screen);
    EXPECT_EQ(actions.at(u"返"), u"back(1)");
    EXPECT_EQ(actions.at(u"OK"), u"ok()");
    EXPECT_EQ(actions.count(u"menu"), 0u);  // menu entries go through the engine's listener
    EXPECT_GT(commandPadding, -1000);
}

// The sheet's rule reaches both entries, while the class adds a background to the first one only
// and leaves its font colour alone. Colours are held with red in the low byte, so #ff0000 is
// compared as 0x0000FF; #00ff00 reads the same either way.
TEST_F(CommandMenuTest, TheMenuStyleTakesTheRuleAndTheClass) {
    StyleSheet::parseSheet(u"commanditem { fc: #ff0000 }");
    auto screen = build(
        "<qdml><style>hot { bc: #00ff00 }</style><body><cmd><ci cp='a' cl='hot'/>"
        "<ci cp='b'/></cmd></body></qdml>");
    auto* a = dynamic_cast<CommandItem*>(screen->menu.getMenu()->get(0));
    auto* b = dynamic_cast<CommandItem*>(screen->menu.getMenu()->get(1));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->style->fontColor, 0x0000FFu);
    ASSERT_TRUE(a->style->background);
    EXPECT_EQ(a->style->background->getColor(), 0x00FF00u);
    EXPECT_EQ(b->style->fontColor, 0x0000FFu);
}

TEST_F(CommandMenuTest, TheExtraCommandGoesOnTopOfTheMenu) {
    builder = std::make_unique<PageBuilder>();
    // The extra command has to be in place before parsing, because the body's menu is built during
    // the parse.
    builder->extraCommand = node(u"添加自选", u"add()");
    ASSERT_EQ(builder->parsePage("<qdml><body><cmd><ci cp='a'/></cmd></body></qdml>", &ctx), 1);
    auto screen = builder->takeScreen();
    EXPECT_EQ(menuLabels(*screen), (std::vector<std::string>{"添加自选", "a"}));
}

// Builds the menu tree directly from a document, without a page, and attaches it to an item that
// already has a listener. Each command is then fired through the item to see whether its script
// runs or the earlier listener gets it.
TEST_F(CommandMenuTest, ItemCommandsRaiseTheirActionsAndPassOthersOn) {
    XmlDocument doc;
    doc.setDocument(
        u"<cmd><ci cp='buy' a='buy()'/><ci cp='more'><ci cp='x' a='x()'/>"
        u"<ci cp='y' a=''/></ci></cmd>");
    ASSERT_TRUE(doc.findElement());
    PageBuilder walker;
    PageResult result;
    const plat::FontPtr font;
    BuildContext context(walker, result, font);
    context.startPage(&ctx);
    PageStyles styles(context);
    CommandMenus b(context, styles, result);
    std::unique_ptr<MenuNode> menu = b.buildCommandMenu(doc);
    ASSERT_NE(menu, nullptr);
    uitest::BoxItem item(10, 10);
    struct Earlier : ItemCommandListener {
        void commandAction(Command* c, Item*) override { labels.push_back(c->getLabel()); }
        std::vector<plat::WString> labels;
    } earlier;
    // Set before the commands are attached, so that the adapter which takes its place can pass on
    // what it has no script for.
    item.setItemCommandListener(&earlier);
    b.attachItemCommands(&item, menu.get(), nullptr);
    ASSERT_EQ(item.getCommands().size(), 2u);  // buy and more; x and y are sub-commands
    EXPECT_EQ(item.subCommands.size(), 2u);
    // By now the item's listener is the adapter. The loops fire buy and more, then x and y, which
    // gives the order in both expected lists.
    for (Command* c : item.getCommands()) item.itemCommandListener->commandAction(c, &item);
    for (auto& [c, parent] : item.subCommands) item.itemCommandListener->commandAction(c, &item);
    EXPECT_EQ(ctx.events.names, (std::vector<std::string>{"buy()", "x()"}));
    // "more" has no action of its own and "y" an empty one: the earlier listener gets them.
    EXPECT_EQ(earlier.labels, (std::vector<plat::WString>{u"more", u"y"}));
    Form holder(u"");
    b.handOverCommands(&holder);  // the adapters and commands live with a screen
}

// A label with a script is run by the engine and goes no further; any other label goes to the next
// listener. Here a ends up in the context's scripts and b in the recorder.
TEST(ListenerAdapters, CommandActionListenerRunsKnownLabels) {
    FakePageContext ctx;
    RecordingCommands next;
    CommandActionListener l(&ctx, &next);
    l.actions[u"a"] = u"go(a)";
    Command a(u"a", Command::SCREEN, 4), b(u"b", Command::SCREEN, 4);
    l.commandAction(&a, nullptr);
    l.commandAction(&b, nullptr);
    EXPECT_EQ(ctx.scripts, (std::vector<std::string>{"go(a)"}));
    EXPECT_EQ(next.labels, (std::vector<std::string>{"b"}));
    CommandActionListener orphan(nullptr, &next);  // no engine: everything goes on
    orphan.actions[u"a"] = u"go(a)";
    orphan.commandAction(&a, nullptr);
    EXPECT_EQ(next.labels, (std::vector<std::string>{"b", "a"}));
}

// The second script for the same label is ignored, so pressing a raises first() only.
TEST(ListenerAdapters, ItemActionListenerKeepsTheFirstActionOfALabel) {
    FakePageContext ctx;
    ItemActionListener l(&ctx, nullptr);
    l.stringAction(u"a", u"first()");
    l.stringAction(u"a", u"second()");
    Command a(u"a", Command::ITEM, 1), b(u"b", Command::ITEM, 1);
    l.commandAction(&a, nullptr);
    l.commandAction(&b, nullptr);  // no next listener: dropped
    EXPECT_EQ(ctx.events.names, (std::vector<std::string>{"first()"}));
}

// Starts each test with a shown screen that has a one-entry menu, a record pointing at that
// screen, and a command file in the context with two entries to replace it.
class CommandFileTest : public PageTest {
  protected:
    void SetUp() override {
        PageTest::SetUp();
        shown = build("<qdml><body><cmd><ci cp='old' a='old()'/></cmd></body></qdml>");
        record = std::make_unique<FakeRecord>(shown.get());
        // The record's actions are filled by hand, so that a test can tell a replaced map from one
        // that was merely added to.
        record->actions[u"old"] = u"old()";
        ctx.files["file://menu.qdml"] =
            "<qdml><recommand><ci cp='首页' a='gohome'/><ci cp='退出' a='exitapp'/>"
            "</recommand></qdml>";
    }
    // The record holds a plain pointer to this screen. Being declared after it, the record is
    // destroyed first.
    std::unique_ptr<Screen> shown;
    std::unique_ptr<FakeRecord> record;
};

// The file applies because the id passed to the parse is that of the record's screen. Both the
// menu and the record's actions are replaced whole: nothing of old remains in either.
TEST_F(CommandFileTest, ReplacesTheMenuOfTheScreenItWasSentFor) {
    ASSERT_EQ(
        parse("<qdml><scommand path='file://menu.qdml'/></qdml>", record.get(), shown->screenId),
        1);
    EXPECT_EQ(menuLabels(*shown), (std::vector<std::string>{"首页", "退出"}));
    EXPECT_EQ(record->actions, (std::map<plat::WString, plat::WString>{{u"首页", u"gohome"},
                                                                       {u"退出", u"exitapp"}}));
    EXPECT_EQ(shown->menu.getCommandListener() != nullptr, true);
    // Dropping the builder shows who owns the listener: if it still belonged to the builder, the
    // screen would be left with a dangling pointer.
    builder.reset();  // the screen keeps the adapters
    EXPECT_NE(dynamic_cast<CommandActionListener*>(shown->menu.getCommandListener()), nullptr);
}

// An id that is one off stands for a screen the user has left in the meantime. Neither that nor a
// file that cannot be read may touch the menu or the record's actions.
TEST_F(CommandFileTest, ChangesNothingForAnotherScreenOrAMissingFile) {
    ASSERT_EQ(
        parse("<qdml><scom path='file://menu.qdml'/></qdml>", record.get(), shown->screenId + 1),
        1);
    EXPECT_EQ(menuLabels(*shown), (std::vector<std::string>{"old"}));
    ASSERT_EQ(
        parse("<qdml><scommand path='file://none.qdml'/></qdml>", record.get(), shown->screenId),
        1);
    EXPECT_EQ(menuLabels(*shown), (std::vector<std::string>{"old"}));
    EXPECT_EQ(record->actions.size(), 1u);
    // A page load has no screen of its own yet: the tag does nothing.
    ASSERT_EQ(parse("<qdml><scommand path='file://menu.qdml'/><body/></qdml>"), 1);
    // The file was read for the other screen and again for the page load, though neither applied
    // it. The parse in between asked for a different path.
    EXPECT_EQ(ctx.reads["file://menu.qdml"], 2);
}

// The engine when a command's script loads a command file for the screen it runs on.
class MenuReplacingContext : public FakePageContext {
  public:
    // Replaces the menu first and records the script afterwards, while the listener that made the
    // call is still on the stack. As the script comes by reference, recording it last also shows
    // that its text is still readable after the swap.
    void runAction(const plat::WString& script) override {
        PageBuilder file;
        file.parseCommandFile("<qdml><recommand><ci cp='新' a='new()'/></recommand></qdml>", this,
                              record);
        FakePageContext::runAction(script);
    }
    // Not owned. The test sets it before it fires a command, since the replacement needs to know
    // its screen.
    FakeRecord* record = nullptr;
};

// The command goes from the screen's listener to the engine, which swaps that very listener before
// it returns. The old one must therefore stay alive until the call has ended.
TEST_F(CommandMenuTest, AScriptThatReplacesItsOwnMenuRunsToItsEnd) {
    MenuReplacingContext engine;
    PageBuilder page;
    // A command button: its label's script is the screen's command listener's.
    ASSERT_EQ(
        page.parsePage("<qdml><body><cmd><ci cp='old' a='old()' th='true'/></cmd></body></qdml>",
                       &engine),
        1);
    std::unique_ptr<Screen> screen = page.takeScreen();
    FakeRecord record(screen.get());
    engine.record = &record;
    // The caption old gives a button labelled with its first letter, and the listener looks
    // scripts up by that label.
    Command button(u"o", Command::SCREEN, 4);
    // The listener running the script is replaced under it.
    screen->menu.getCommandListener()->commandAction(&button, screen.get());
    EXPECT_EQ(engine.scripts, std::vector<std::string>{"old()"});
    EXPECT_EQ(menuLabels(*screen), std::vector<std::string>{"新"});
}

// The file is found and parsed, but its block holds no entry. That counts as no menu, so the old
// one stays instead of being emptied.
TEST_F(CommandFileTest, AFileWithoutAUsableBlockKeepsTheMenu) {
    ctx.files["file://empty.qdml"] = "<qdml><command><text/></command></qdml>";
    ASSERT_EQ(
        parse("<qdml><scommand path='file://empty.qdml'/></qdml>", record.get(), shown->screenId),
        1);
    EXPECT_EQ(menuLabels(*shown), (std::vector<std::string>{"old"}));
}

}  // namespace
