/*
 * Checks commands as plain objects first, then the menu entries built on them: the order of a
 * sub-menu, who deletes a command, lookup, keys, and where the open list is placed. Menus are
 * built from stack or shared commands with zero-spacing styles, so expected sizes and positions
 * can be computed exactly. Tests that send keys or paint call layout first, and the placement
 * tests read the list's position after paint.
 */
#include <gtest/gtest.h>

#include "PaintSurface.h"
#include "TestStyles.h"
#include "ui/Command.h"
#include "ui/CommandItem.h"
#include "ui/Container.h"

using namespace uitest;

namespace {

// Reports its own destruction through a flag of the test, which therefore has to outlive the
// command.
struct TrackedCommand : Command {
    TrackedCommand(const char16_t* label, int priority, bool* deleted)
        : Command(label, Command::SCREEN, priority), deleted(deleted) {}
    ~TrackedCommand() override { *deleted = true; }
    bool* deleted;
};

// Reads the labels in child order. The cast relies on each child being a CommandItem; with no
// children the loop body never runs and getChildren is not dereferenced.
std::vector<plat::WString> labelsOf(const CommandItem& menu) {
    std::vector<plat::WString> out;
    for (int i = 0; i < menu.childCount(); ++i)
        out.push_back(static_cast<CommandItem*>(menu.getChildren()->get(i))->command->label);
    return out;
}

TEST(Command, TypesPrioritiesAndLabels) {
    Command c(u"刷新", Command::SCREEN, 4);
    EXPECT_EQ(c.id, -1);
    EXPECT_EQ(c.getLabel(), u"刷新");
    EXPECT_TRUE(c.longLabel.empty());
    c.setLabels(u"a", u"long a");
    EXPECT_EQ(c.longLabel, u"long a");
    // The lower number comes first: priority 1 precedes 3.
    Command first(u"x", Command::ITEM, 1), later(u"y", Command::ITEM, 3);
    EXPECT_TRUE(first.precedes(later));
    EXPECT_FALSE(later.precedes(first));
    EXPECT_FALSE(first.precedes(first));  // equal priorities keep their order
}

TEST(Command, ProcessWideCommandsAreDistinctSharedObjects) {
    EXPECT_EQ(okCommand(), okCommand());
    EXPECT_EQ(okCommand()->type, Command::OK);
    EXPECT_EQ(okCommand()->priority, 2);
    EXPECT_EQ(exitCommand()->type, Command::CANCEL);
    EXPECT_EQ(backCommand()->priority, 1);
    // The three "确定选择" commands are three objects.
    EXPECT_NE(choiceSelectCommand(), gridSelectCommand());
    EXPECT_NE(choiceSelectCommand(), linkSelectCommand());
    // Equal labels on distinct objects: a listener can tell these commands apart by pointer, not
    // by text.
    EXPECT_EQ(choiceSelectCommand()->label, gridSelectCommand()->label);
    EXPECT_EQ(linkSelectCommand()->priority, 1);
    EXPECT_NE(markCommand(), inlineMarkCommand());
}

TEST(CommandItem, SubMenuKeepsPriorityOrderAndArrivalForEqualOnes) {
    CommandItem menu(okCommand(), nullptr, plainStyle());
    // Added out of order on purpose, with two entries of priority 1: d1 arrives last but must land
    // right behind a1, ahead of b2 and c3.
    const std::pair<const char16_t*, int> subs[] = {{u"c3", 3}, {u"a1", 1}, {u"b2", 2}, {u"d1", 1}};
    for (auto [label, priority] : subs)
        menu.addChildCommand(std::make_unique<Command>(label, Command::SCREEN, priority),
                             plainStyle());
    EXPECT_TRUE(menu.hasChildren);
    EXPECT_EQ(labelsOf(menu), (std::vector<plat::WString>{u"a1", u"d1", u"b2", u"c3"}));
}

TEST(CommandItem, OwnershipIsExplicit) {
    bool ownedGone = false, sharedGone = false;
    // Passed on as a plain pointer, which leaves ownership with the test, hence the delete at the
    // end; a unique_ptr hands the command over to the entry.
    auto* shared = new TrackedCommand(u"shared", 4, &sharedGone);
    {
        CommandItem owner(std::make_unique<TrackedCommand>(u"owned", 4, &ownedGone), nullptr,
                          plainStyle());
        EXPECT_TRUE(owner.ownsCommand());
        owner.addChildCommand(shared, plainStyle());  // priority 4, but shared
    }
    // Read after the scope has destroyed the owner: its own command went with it, the shared one
    // is still alive.
    EXPECT_TRUE(ownedGone);
    EXPECT_FALSE(sharedGone);
    delete shared;
    CommandItem global(okCommand(), nullptr, plainStyle());
    EXPECT_FALSE(global.ownsCommand());
}

TEST(CommandItem, FindsCommandsDepthFirst) {
    // Declared before the menu, so the commands outlive the entries that merely point at them.
    Command deep(u"deep", Command::SCREEN, 4), top(u"top", Command::SCREEN, 4);
    CommandItem menu(okCommand(), nullptr, plainStyle());
    // addChildCommand returns the new entry, which lets the next command be hung one level deeper.
    CommandItem* branch = menu.addChildCommand(&top, plainStyle());
    CommandItem* leaf = branch->addChildCommand(&deep, plainStyle());
    EXPECT_EQ(menu.findCommandItem(&top), branch);
    EXPECT_EQ(menu.findCommandItem(&deep), leaf);
    EXPECT_EQ(menu.findCommandItem(backCommand()), nullptr);
}

TEST(CommandItem, RightOpensTheSubMenuAndLeftClosesIt) {
    CommandItem menu(okCommand(), nullptr, plainStyle());
    Command a(u"a", Command::SCREEN, 4), b(u"b", Command::SCREEN, 4);
    menu.addChildCommand(&a, plainStyle());
    menu.addChildCommand(&b, plainStyle());
    menu.layout(240, 240);
    EXPECT_EQ(menu.keyPressed(KEY_NUM6, RIGHT), 0);  // the digit '6' is not RIGHT
    EXPECT_FALSE(menu.childrenShown);
    EXPECT_EQ(menu.keyPressed(39, RIGHT), 1);
    EXPECT_TRUE(menu.childrenShown);
    EXPECT_EQ(menu.keyReleased(39, RIGHT), 0);  // the entry stays pressed while open
    EXPECT_EQ(menu.keyPressed('9', NONE), 0);   // beyond the two entries: nothing
    // Digits count from one, so '2' means index 1, while '9' would mean index 8.
    EXPECT_EQ(menu.keyPressed('2', NONE), 1);   // presses the second entry
    EXPECT_TRUE(static_cast<CommandItem*>(menu.getChildren()->get(1))->isPressed);
    EXPECT_EQ(menu.keyPressed(37, LEFT), 1);
    EXPECT_FALSE(menu.childrenShown);
    // With the sub-menu closed again the release is consumed, unlike the one above that returned 0
    // while it was open.
    EXPECT_EQ(menu.keyReleased(37, LEFT), 1);
    EXPECT_FALSE(menu.isPressed);  // closing ends the press
}

TEST(CommandItem, IndicatorWidensTheEntry) {
    CommandItem plain(okCommand(), nullptr, plainStyle(0, 2));
    plain.layout(240, 240);
    CommandItem menu(okCommand(), nullptr, plainStyle(0, 2));
    Command a(u"a", Command::SCREEN, 4);
    menu.addChildCommand(&a, plainStyle());
    menu.layout(240, 240);
    // Both entries share command and style, so the difference comes from the child alone: 10 for
    // the indicator and 2 for the horizontal padding given to plainStyle.
    EXPECT_EQ(menu.contentWidth, plain.contentWidth + 10 + 2);
    // Centred in the fixed font's line height of 14, which gives 2.
    EXPECT_EQ(menu.indicatorY, (14 - 10) / 2);
}

// The pop-out list is a third of the area wide; it stands right of its entry when it fits,
// else at the right edge of the area, else left of the entry.
TEST(CommandItem, PopOutPlacement) {
    // The names hold for a list 40 to 80 pixels wide. At 48, the first case gives x = 61, the
    // second 240 - 48 - 1 = 191, and the third 200 - 48 = 152, because 191 is not beyond 200 + 10.
    struct Case {
        const char* name;
        int left, right;
    } cases[] = {{"right of the entry", 0, 60}, {"at the area edge", 0, 200}, {"left", 200, 235}};
    for (const Case& c : cases) {
        CommandItem menu(okCommand(), nullptr, plainStyle());
        Command a(u"abcdefgh", Command::SCREEN, 4);
        menu.addChildCommand(&a, plainStyle());
        menu.layout(240, 240);
        menu.showChildren(true);
        PaintSurface surface(240, 320);
        menu.paint(c.left, 10, c.left, c.right, &surface.g, false);
        Container* list = menu.getChildren();
        int w = list->itemWidth;
        EXPECT_LE(w, 80) << c.name;
        // relativeX counts from the entry's left edge, so that edge is added to get a position on
        // the surface.
        int px = c.left + list->relativeX;
        if (w + c.right < 240) {
            EXPECT_EQ(px, c.right + 1) << c.name;
        } else if (240 - w - 1 > c.left + 10) {
            EXPECT_EQ(px, 240 - w - 1) << c.name;
        } else {
            EXPECT_EQ(px, std::max(c.left - w, 0)) << c.name;
        }
        EXPECT_EQ(list->relativeY, 0) << c.name;
    }
}

TEST(CommandItem, PopOutStaysAboveTheAreaBottom) {
    CommandItem menu(okCommand(), nullptr, plainStyle());
    Command a(u"a", Command::SCREEN, 4), b(u"b", Command::SCREEN, 4);
    menu.addChildCommand(&a, plainStyle());
    menu.addChildCommand(&b, plainStyle());
    menu.layout(240, 240);
    menu.showChildren(true);
    PaintSurface surface(240, 100);
    menu.paint(0, 95, 0, 60, &surface.g, false);
    Container* list = menu.getChildren();
    // The entry starts 5 pixels above the bottom of a surface 100 high, so the list has to move up
    // until it ends exactly there: a list 28 high would get a relativeY of -23.
    EXPECT_EQ(95 + list->relativeY + list->itemHeight, 100);
}

TEST(CommandItem, HideClosesTheSubMenu) {
    CommandItem menu(okCommand(), nullptr, plainStyle());
    Command a(u"a", Command::SCREEN, 4);
    menu.addChildCommand(&a, plainStyle());
    menu.showChildren(true);
    // Hiding alone must close the list, with no key and no paint in between.
    menu.hideNotify();
    EXPECT_FALSE(menu.childrenShown);
}

}  // namespace
