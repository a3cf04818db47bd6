// Screen input: command placement on the soft keys and in the menu, soft keys, FIRE with a
// left command, paging, the scroll bar, stylus routing, the key map and cancellable loads.
#include <gtest/gtest.h>

#include "ToolkitFixture.h"
#include "ui/CommandItem.h"
#include "ui/Container.h"
#include "ui/Fonts.h"
#include "ui/Form.h"
#include "ui/ScrollBar.h"
#include "ui/WidgetInterfaces.h"
#include "util/QDException.h"

using namespace uitest;

namespace {

constexpr int VK_UP = 0x26, VK_DOWN = 0x28, VK_LEFT = 0x25, VK_RETURN = 0x0D;

// A shown form of boxes with a command listener.
struct FormFixture {
    explicit FormFixture(std::vector<int> heights, int mode = BUTTON) {
        form = std::make_unique<Form>(u"t", plainStyle());
        form->getContent()->focusedStyle = plainStyle();
        for (int h : heights) {
            auto* b = new BoxItem(50, h, mode);
            form->append(b);
            boxes.push_back(b);
        }
        form->menu.setCommandListener(&commands);
        env.show(form.get());
    }
    void key(int vk) {
        form->keyPressed(vk);
        form->keyReleased(vk);
    }
    std::vector<std::string> menuLabels() const {
        std::vector<std::string> out;
        for (Command* c : form->menu.getMenuCommands()) out.push_back(plat::toUtf8(c->label));
        return out;
    }

    ToolkitEnv env;
    std::unique_ptr<Form> form;
    std::vector<BoxItem*> boxes;
    RecordingCommands commands;
};

TEST(ScreenCommands, BackGoesRightAndTheOthersIntoTheMenuByPriority) {
    FormFixture f({20});
    Command ok(u"OK", Command::OK, 3), back(u"返", Command::BACK, 1),
        cancel(u"Cancel", Command::CANCEL, 2);
    f.form->menu.addCommand(&ok);
    f.form->menu.addCommand(&back);
    f.form->menu.addCommand(&cancel);
    EXPECT_EQ(f.form->menu.getRightCommand(), &back);
    EXPECT_EQ(f.menuLabels(), (std::vector<std::string>{"Cancel", "OK"}));
    EXPECT_EQ(f.form->softKeys.getLeftLabel(), u"菜单");
    EXPECT_EQ(f.form->softKeys.getRightLabel(), u"返");
    EXPECT_EQ(f.form->menu.getMenu()->size(), 2);
    // A more important BACK takes the right key and moves the old one into the menu.
    Command back0(u"Back0", Command::BACK, 0);
    f.form->menu.addCommand(&back0);
    EXPECT_EQ(f.form->menu.getRightCommand(), &back0);
    EXPECT_EQ(f.menuLabels(), (std::vector<std::string>{"Cancel", "OK", "返"}));
    // Removing the right command promotes the first BACK or CANCEL of the menu.
    f.form->removeCommand(&back0);
    EXPECT_EQ(f.form->menu.getRightCommand(), &cancel);
}

TEST(ScreenCommands, ASingleSelectCommandBecomesTheLeftSoftKey) {
    FormFixture f({20});
    Command select(u"确定选择", Command::ITEM, 3);
    f.form->menu.addCommand(&select);
    EXPECT_EQ(f.form->menu.getLeftCommand(), &select);
    EXPECT_EQ(f.form->softKeys.getLeftLabel(), u"确定选择");
    f.key(VK_SOFT_LEFT);
    ASSERT_EQ(f.commands.commands.size(), 1u);
    EXPECT_EQ(f.commands.commands[0], &select);
}

// The engine's errors are thrown by value: one that the screen swallows leaves nothing
// behind (LeakSanitizer checks at exit) but a line on standard error, and the screen goes
// on taking commands.
TEST(ScreenCommands, AnErrorThrownByTheListenerEndsOnlyThatCommand) {
    struct Throwing : CommandListener {
        void commandAction(Command*, Displayable*) override { throw QDException(u"URL is Empty"); }
    } throwing;
    FormFixture f({20});
    Command ok(u"OK", Command::OK, 3);
    f.form->menu.setCommandListener(&throwing);
    testing::internal::CaptureStderr();
    EXPECT_EQ(f.form->commandAction(&ok, nullptr), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "qdpilot: a command's handler failed; the command counts as not handled: "
              "URL is Empty\n");
    f.form->menu.setCommandListener(&f.commands);
    EXPECT_EQ(f.form->commandAction(&ok, nullptr), 1);
    EXPECT_EQ(f.commands.commands.size(), 1u);
}

TEST(ScreenSoftKeys, LeftOpensAndChoosesTheMenuAndRightCancelsIt) {
    FormFixture f({20});
    f.key(VK_SOFT_LEFT);  // no menu, no command: nothing happens
    EXPECT_FALSE(f.form->menu.isMenuOpen());
    Command a(u"A", Command::SCREEN, 4), b(u"B", Command::SCREEN, 5);
    f.form->menu.addCommand(&a);
    f.form->menu.addCommand(&b);
    f.key(VK_SOFT_LEFT);
    ASSERT_TRUE(f.form->menu.isMenuOpen());
    EXPECT_EQ(f.form->softKeys.getRightLabel(), u"取消");
    f.key(VK_DOWN);
    f.key(VK_SOFT_LEFT);  // chooses the focused entry
    EXPECT_FALSE(f.form->menu.isMenuOpen());
    ASSERT_EQ(f.commands.commands.size(), 1u);
    EXPECT_EQ(f.commands.commands[0], &b);
    f.key(VK_SOFT_LEFT);
    f.key(VK_SOFT_RIGHT);
    EXPECT_FALSE(f.form->menu.isMenuOpen());
    EXPECT_EQ(f.commands.commands.size(), 1u);
}

TEST(ScreenSoftKeys, TheMenuHasItsWidthAtItsFirstOpening) {
    // The shrinking menu measures its focused entry as laid out, not at the menu's width of
    // before (none, at the first opening: one glyph per line).
    FormFixture f({20});
    Command speed(u"站点测速", Command::SCREEN, 4), quit(u"退出", Command::SCREEN, 5);
    f.form->menu.addCommand(&speed);
    f.form->menu.addCommand(&quit);
    std::vector<std::pair<int, int>> openings;  // (menu width, first entry height)
    for (int i = 0; i < 2; ++i) {
        f.key(VK_SOFT_LEFT);
        ASSERT_TRUE(f.form->menu.isMenuOpen());
        Container* menu = f.form->menu.getMenu();
        openings.emplace_back(menu->itemWidth, menu->get(0)->itemHeight);
        f.key(VK_SOFT_RIGHT);
    }
    EXPECT_EQ(openings[0], openings[1]);
    EXPECT_GE(openings[0].first, stringWidth(u"站点测速", getDefaultFont()));
    EXPECT_LT(openings[0].second, 2 * uiMetrics().fontHeight) << "one line";
}

TEST(ScreenSoftKeys, FireWithALeftCommandFiresItAndNotTheFocusedItem) {
    FormFixture f({20});
    Command select(u"确定选择", Command::ITEM, 3), item(u"item", Command::ITEM, 3);
    f.boxes[0]->defaultCommand = &item;
    f.form->menu.addCommand(&select);
    f.key(VK_RETURN);
    ASSERT_EQ(f.commands.commands.size(), 1u);
    EXPECT_EQ(f.commands.commands[0], &select);
}

TEST(ScreenSoftKeys, FireReleasesTheFocusedItemsDefaultCommandToTheListener) {
    FormFixture f({20, 20});
    Command item(u"item", Command::ITEM, 3);
    f.boxes[1]->defaultCommand = &item;
    f.key(VK_DOWN);
    EXPECT_TRUE(f.boxes[1]->isFocused);
    f.key(VK_RETURN);
    ASSERT_EQ(f.commands.commands.size(), 1u);
    EXPECT_EQ(f.commands.commands[0], &item);
}

TEST(ScreenCommands, ItemCommandsComeAndGoWithTheFocusAndAreNeverDeleted) {
    FormFixture f({20, 20});
    Command mark(u"Mark", Command::ITEM, 3);
    f.boxes[1]->addCommand(&mark);
    f.key(VK_DOWN);
    EXPECT_EQ(f.menuLabels(), (std::vector<std::string>{"Mark"}));
    f.key(VK_UP);
    EXPECT_TRUE(f.menuLabels().empty());
    f.form->menu.setItemCommands(nullptr, f.boxes[1]);  // drops the list only
    f.key(VK_DOWN);
    EXPECT_EQ(f.menuLabels(), (std::vector<std::string>{"Mark"}));
    EXPECT_EQ(mark.label, u"Mark");
}

TEST(ScreenCommands, SubCommandsOfAnItemAreShownOnceUnderTheirParent) {
    FormFixture f({20, 20});
    Command more(u"More", Command::SCREEN, 4), sub(u"Sub", Command::ITEM, 3);
    f.form->menu.addCommand(&more);
    f.boxes[1]->addSubCommand(&sub, &more);
    f.boxes[1]->addCommand(new Command(u"x", Command::ITEM, 3));
    f.form->adoptCommand(f.boxes[1]->getCommands()[0]);
    for (int i = 0; i < 3; ++i) {
        f.key(VK_DOWN);
        f.key(VK_UP);
    }
    auto* entry = dynamic_cast<CommandItem*>(f.form->menu.getMenu()->get(0));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->command, &more);
    EXPECT_EQ(entry->childCount(), 1);
}

// Page commands that count the deletions of their kind.
struct CountedCommand : Command {
    CountedCommand(const char16_t* label, int& deletions)
        : Command(label, Command::SCREEN, 4), deletions(deletions) {}
    ~CountedCommand() override { ++deletions; }
    int& deletions;
};

TEST(ScreenCommands, PageSubCommandsOfAnItemStayTheScreensOwnAndGoOnce) {
    int deleted = 0;
    {
        FormFixture f({20, 20});
        // A button's command menu as the page builder hands it over: the screen owns the
        // item's commands.
        auto* more = new CountedCommand(u"More", deleted);
        auto* sub = new CountedCommand(u"Sub", deleted);
        f.form->adoptCommand(more);
        f.form->adoptCommand(sub);
        f.boxes[1]->addCommand(more);
        f.boxes[1]->addSubCommand(sub, more);
        f.key(VK_DOWN);
        f.key(VK_UP);
        f.key(VK_DOWN);
        // The focus shows the sub-command under its parent.
        auto* entry = dynamic_cast<CommandItem*>(f.form->menu.getMenu()->get(0));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->childCount(), 1);
    }
    EXPECT_EQ(deleted, 2);
}

TEST(ScreenCommands, ReplacedMenusGoAfterTheNextReplacement) {
    int deleted = 0;
    FormFixture f({20});
    for (int round = 0; round < 3; ++round) {
        f.form->menu.removeAllCommands();
        f.form->menu.addMenuCommand(new CountedCommand(u"A", deleted), nullptr, nullptr, false);
        f.form->menu.addMenuCommand(new CountedCommand(u"B", deleted), nullptr, nullptr, false);
        EXPECT_EQ(f.menuLabels(), (std::vector<std::string>{"A", "B"}));
        // The menu before the last replacement is gone; the last one's commands stay.
        EXPECT_EQ(deleted, round > 1 ? 2 * (round - 1) : 0) << round;
    }
}

TEST(ScreenPaging, LeftAndRightPageTheContentWhenNoItemTakesThem) {
    FormFixture f({300}, PLAIN);
    Container* content = f.form->getContent();
    int vh = f.form->visibleHeight;
    ASSERT_GT(content->itemHeight, vh);
    content->setScrollYOffsetNow(-100);
    f.form->keyPressed(VK_LEFT);
    EXPECT_EQ(content->getScrollYOffset(), 0);  // a page of vh - 40, limited at the top
    f.form->keyPressed(0x27);
    EXPECT_EQ(content->getScrollYOffset(), std::max(-(vh - 40), vh - content->itemHeight));
}

TEST(ScreenScrollBar, TapsAboveAndBelowTheThumbScrollBy40) {
    FormFixture f({200, 200, 200});
    Container* content = f.form->getContent();
    f.env.display.repaintNow();
    // The bar is where the screen painted it: at the right edge of the content column.
    int bx = 240 - int(12 * uiMetrics().scale) + 2;
    int below = f.form->contentY + f.form->visibleHeight - 20;
    f.form->pointerPressed(bx, below);
    f.form->pointerReleased(bx, below);
    EXPECT_EQ(content->getScrollYOffset(), -40);
    int above = f.form->contentY + 16;
    f.form->pointerPressed(bx, above);
    f.form->pointerReleased(bx, above);
    EXPECT_EQ(content->getScrollYOffset(), 0);
}

TEST(ScreenStylus, TheScreenRoutesThePointItIsGivenToTheItemUnderIt) {
    // The view adds 2 to the stylus y; the screen uses the point as it is handed over.
    FormFixture f({30, 30});
    int top = f.form->contentY;
    // An item's area includes its bottom row, so the focused first box owns y = top + 30.
    f.form->pointerPressed(10, top + 31);
    EXPECT_TRUE(f.boxes[1]->isFocused);
    EXPECT_TRUE(f.boxes[1]->isPressed);
    f.form->pointerReleased(10, top + 31);
    EXPECT_FALSE(f.boxes[1]->isPressed);
    f.form->pointerPressed(10, top + 29);
    EXPECT_TRUE(f.boxes[0]->isFocused);
}

// A box that records where its stylus events land.
class PointBox : public BoxItem {
  public:
    PointBox() : BoxItem(60, 20) {}
    int pointerPressed(int x, int y) override {
        points.push_back({x, y});
        return Item::pointerPressed(x, y);
    }
    int pointerDragged(int x, int y) override {
        points.push_back({x, y});
        return 0;
    }
    std::vector<std::pair<int, int>> points;
};

TEST(ScreenStylus, ADragReachesTheFocusedItemWherePressesDoWithALabelBesideIt) {
    // Item points are relative to the item's top-left corner, its label included.
    for (bool labelled : {false, true}) {
        ToolkitEnv env;
        Form form(u"t", plainStyle());
        form.getContent()->focusedStyle = plainStyle();
        auto* box = new PointBox();
        if (labelled) box->setLabel(u"标签");
        form.append(box);
        env.show(&form);
        ASSERT_TRUE(box->isFocused);
        const int x = 100, y = form.contentY + 10;
        form.pointerPressed(x, y);
        form.pointerDragged(x, y);
        ASSERT_EQ(box->points.size(), 2u);
        EXPECT_EQ(box->points[1], box->points[0]) << labelled;
    }
}

TEST(ScreenKeyMap, AnUnusedKeyRaisesTheBoundScriptAsAKeyEvent) {
    FormFixture f({20}, PLAIN);
    RecordingEvents events;
    f.form->eventListener = &events;
    f.form->keyBindings.bindKey(u"up", u"back()");
    f.form->keyBindings.bindKey(u"all", u"other()");
    f.form->keyPressed(VK_UP);
    f.form->keyPressed('7');
    EXPECT_EQ(events.names, (std::vector<std::string>{"back()", "other()"}));
    EXPECT_EQ(events.keyLabels, (std::vector<std::string>{"up", "7"}));
}

TEST(ScreenStylus, ARemovedPressedButtonIsForgotten) {
    FormFixture f({20, 20});
    f.form->column.setPressedButton(f.boxes[1]);
    f.boxes[1]->isPressed = true;
    f.form->getContent()->remove(1);
    f.env.display.repaintNow();  // the next paint must not reach the deleted button
    f.form->pointerReleased(5, 5);
}

// A text field as the keypads see it, recording what they type.
class FakeField : public BoxItem, public KeypadTarget {
  public:
    FakeField() : BoxItem(50, 20) {}
    int getCaretLineMiddle() const override { return 0; }
    int getEditTop() const override { return 0; }
    int getCaretPosition() const override { return int(text.size()); }
    void insertKeypadText(const plat::WString& t) override { text += t; }
    void insertKeypadChar(char16_t ch) override { text += ch; }
    void clearText() override { text.clear(); }
    Item* asItem() override { return this; }
    plat::WString text;
};

TEST(ScreenKeypads, KeypadTextGoesToTheTargetField) {
    FormFixture f({20});
    auto* field = new FakeField();
    f.form->append(field);
    f.form->keypads.showKeypad(true, field, 1);
    f.form->keypads.onKeypadText(u"6");
    f.form->keypads.onKeypadText(u"00");
    f.form->keypads.onKeypadText(u"股");  // one character beyond ASCII arrives whole
    EXPECT_EQ(field->text, u"600股");
    f.form->keypads.onKeypadText(u"删除");
    EXPECT_EQ(field->keys.back(), NONE);
    f.form->keypads.onKeypadText(u"清除");
    EXPECT_EQ(field->text, u"");
    f.form->getContent()->remove(f.form->getContent()->size() - 1);
    f.form->keypads.onKeypadText(u"7");  // the target is gone: nothing to type into
}

class RecordingCancel : public CancelListener {
  public:
    void cancel() override { ++cancels; }
    int cancels = 0;
};

TEST(ScreenLoading, DuringACancellableLoadOnlyTheRightSoftKeyCounts) {
    FormFixture f({20, 20});
    RecordingCancel cancel;
    f.form->cancelListener = &cancel;
    struct NoTask : LoadingTask {
        void run() override {}
    } task;
    f.form->progressStrip.beginProgress(&task, 1, 3);
    f.key(VK_DOWN);
    EXPECT_TRUE(f.boxes[0]->isFocused);
    EXPECT_EQ(cancel.cancels, 0);
    f.key(VK_SOFT_RIGHT);
    EXPECT_EQ(cancel.cancels, 1);
    EXPECT_FALSE(f.form->progressStrip.isCancellableLoad());
    f.key(VK_DOWN);
    EXPECT_TRUE(f.boxes[1]->isFocused);
}

}  // namespace

namespace {

TEST(ScreenCommands, RemovingAFocusedSubtreeDropsTheCommandsOfItsDeeperChild) {
    FormFixture f({20});
    auto* outer = new Container(u"", true, plainStyle(), -1);
    outer->focusedStyle = plainStyle();
    auto* inner = new BoxItem(50, 20, BUTTON);
    Command refresh(u"Refresh", Command::ITEM, 3);
    inner->addCommand(&refresh);
    outer->add(inner);
    f.form->append(outer);
    f.env.display.repaintNow();
    f.key(VK_DOWN);
    ASSERT_EQ(f.menuLabels(), (std::vector<std::string>{"Refresh"}));
    // The outer container owns no command itself; its deeper child's must still go.
    EXPECT_EQ(f.form->getContent()->remove(1), 1);
    EXPECT_TRUE(f.menuLabels().empty());
}

}  // namespace
