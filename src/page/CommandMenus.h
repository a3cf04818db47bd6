// Soft-key menus of a page: "cmd"/"command" blocks of menu entries and on-screen command
// buttons ("touch" entries), the screen's command listener, the menus of single items, and
// command-menu files ("scommand") that replace the menu of a shown screen.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "page/MenuNode.h"
#include "page/TagTable.h"
#include "platform/Str.h"

class BuildContext;
class Command;
class Item;
class PageStyles;
class Screen;
class XmlDocument;
struct PageResult;

class CommandMenus {
  public:
    CommandMenus(BuildContext& context, PageStyles& styles, PageResult& result)
        : context(context), styles(styles), result(result) {}
    ~CommandMenus();
    CommandMenus(const CommandMenus&) = delete;
    CommandMenus& operator=(const CommandMenus&) = delete;
    void registerIn(TagHandlers& table);

    Item* scommandTag(XmlDocument& doc, bool nested);
    // A "cmd"/"command" block; null when it holds no usable entry.
    std::unique_ptr<MenuNode> buildCommandMenu(XmlDocument& doc);
    // One "commanditem"/"ci" entry; null for a touch entry (it becomes a command button)
    // and for an entry that is not usable.
    std::unique_ptr<MenuNode> commanditemTag(XmlDocument& doc);
    void makeCommandItem(std::unique_ptr<MenuNode> node);
    void installCommandMenu(Screen* target, MenuNode* node, Command* parentCommand);
    // The screen's CommandActionListener (the command buttons' labels) and the buttons.
    void buildCommandListener();
    void attachItemCommands(Item* item, MenuNode* node, Command* parentCommand);
    void addItemCommand(Item* item, Command* command, Command* parentCommand);
    // Label -> action of every usable node with a command (an existing label keeps its own).
    static void collectCommandActions(const MenuNode* node,
                                      std::map<plat::WString, plat::WString>& actions);
    // A command file's menu in the place of the screen's (the file's block, when usable),
    // then the file's listeners and a repaint.
    void replaceScreenMenu(Screen* target);
    // The screen keeps the item commands made so far.
    void handOverCommands(Screen* target);

  private:
    BuildContext& context;
    PageStyles& styles;
    PageResult& result;
    std::vector<std::unique_ptr<MenuNode>> menuNodes;  // the on-screen command buttons
    std::vector<std::unique_ptr<Item>> commandItems;   // their items, until the screen takes them
    // Item commands made since the last hand-over to a screen.
    std::vector<std::unique_ptr<Command>> commands;
};
