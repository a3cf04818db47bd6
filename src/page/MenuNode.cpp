/*
 * Keeps a plain pointer to the command beside the owning one, so the label stays readable after
 * the command is handed over, as long as its new owner keeps it alive.
 */
#include "page/MenuNode.h"

MenuNode::MenuNode(std::unique_ptr<Command> c, plat::WString actionText, plat::WString cls)
    : action(std::move(actionText)),
      styleClass(std::move(cls)),
      command(c.get()),
      ownedCommand(std::move(c)) {}

// A sub-menu without children is not usable, even if it has a command.
bool MenuNode::isUsable() const {
    return (command && !submenu) || !children.empty();
}

void MenuNode::addChild(std::unique_ptr<MenuNode> child) {
    if (child) children.push_back(std::move(child));
    submenu = true;
}

// The only child takes the node's place, with its own entries (a nested sub-menu stays).
void MenuNode::collapse() {
    if (children.size() != 1 || !children.front()) return;
    // The child is moved out first because the last step replaces the list that held it.
    std::unique_ptr<MenuNode> only = std::move(children.front());
    ownedCommand = std::move(only->ownedCommand);
    command = only->command;
    action = std::move(only->action);
    styleClass = std::move(only->styleClass);
    submenu = only->submenu;
    children = std::move(only->children);
}

void MenuNode::deleteChildren() {
    ownedCommand.reset();
    command = nullptr;
    children.clear();
}
