// The IconItem that shows one command as a menu entry. It can hold the entries of a
// sub-menu (children), kept in priority order, and opens them as a pop-out list beside
// itself. Ownership of the command is explicit: made with a unique_ptr the item owns and
// deletes it; made with a plain pointer the command is shared (a process-wide command).
#pragma once

#include <memory>

#include "ui/IconItem.h"

class Command;
class Container;

class CommandItem : public IconItem {
  public:
    CommandItem(Command* sharedCommand, Item* owner, Style* style);
    CommandItem(std::unique_ptr<Command> ownedCommand, Item* owner, Style* style);
    ~CommandItem() override;

    void setStyle(Style* style) override;
    void calcContentSize(int firstLineWidth, int lineWidth) override;
    void paintContent(int x, int y, int leftBorder, int rightBorder, Graphics* g) override;
    int keyPressed(int keyCode, int gameAction) override;
    int keyReleased(int keyCode, int gameAction) override;
    int beginPress() override;
    int pointerPressed(int x, int y) override;
    int pointerReleased(int x, int y) override;
    void hideNotify() override;

    // Adds a sub-menu entry for the command, shared or owned.
    CommandItem* addChildCommand(Command* sharedCommand, Style* style);
    CommandItem* addChildCommand(std::unique_ptr<Command> ownedCommand, Style* style);
    // Inserts the entry (owned from now on) before the first entry whose command has a
    // larger priority value; equal priorities keep their order of arrival.
    void addChildItem(CommandItem* item);
    // The entry showing that command object, searched depth first; null when none.
    CommandItem* findCommandItem(const Command* wanted) const;
    void showChildren(bool open);

    Command* getCommand() const { return command; }
    bool ownsCommand() const { return ownedCommand_ != nullptr; }
    Container* getChildren() const { return children.get(); }
    int childCount() const;

    Command* command;
    std::unique_ptr<Container> children;
    bool hasChildren = false;
    int indicatorWidth = 10;
    int indicatorY = 0;
    int indicatorHeight = 10;
    ImagePtr indicatorImage;
    bool childrenShown = false;

  private:
    CommandItem(Command* command, std::unique_ptr<Command> owned, Item* owner, Style* style);
    void paintIndicator(int y, int rightBorder, Graphics* g);
    void paintSubMenu(int y, int leftBorder, int rightBorder, Graphics* g);
    int keyPressedOpen(int keyCode, int gameAction);
    int keyReleasedOpen(int keyCode, int gameAction);
    CommandItem* childAt(int index) const;

    std::unique_ptr<Command> ownedCommand_;
    StyleRef restoreStyle_;  // the plain look a press returns to
};
