// One node of a page's soft-key menu tree: a command (or none), the action script run when
// it is chosen, the style class of its menu entry and its children; a node with children is
// a sub-menu. The page builder makes the trees from "cmd" blocks; the engine reads their
// label -> action pairs.
#pragma once

#include <memory>
#include <vector>

#include "platform/Str.h"
#include "ui/Command.h"

class MenuNode {
  public:
    MenuNode(std::unique_ptr<Command> command, plat::WString action, plat::WString styleClass);
    virtual ~MenuNode() = default;

    // (It has a command and is not a sub-menu) or it has at least one child.
    bool isUsable() const;
    // Appends a non-null child; the node becomes a sub-menu in either case.
    void addChild(std::unique_ptr<MenuNode> child);
    // A sub-menu of exactly one entry becomes that entry (keeping the entry's own sub-menu).
    void collapse();
    // Drops the children and the command (when the node still owns it).
    void deleteChildren();

    Command* getCommand() const { return command; }
    // Hands the command over (to the screen or the command item that shows it); the node
    // keeps pointing to it for its label. Null when already handed over.
    std::unique_ptr<Command> releaseCommand() { return std::move(ownedCommand); }

    bool submenu = false;
    plat::WString action;
    plat::WString styleClass;
    std::vector<std::unique_ptr<MenuNode>> children;

  private:
    Command* command = nullptr;
    std::unique_ptr<Command> ownedCommand;
};
