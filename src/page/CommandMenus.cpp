/*
 * Turns command markup into a tree of MenuNodes and hands its commands to a screen menu or to a
 * single item. Entries marked "touch" leave the tree and become buttons, which wait in
 * commandItems, with their nodes in menuNodes, until buildCommandListener gives them to the
 * screen. Ownership moves through releaseCommand: to the screen's menu, to a button, or to
 * commands, which handOverCommands passes on to the screen. A node is still asked for its command
 * after the release, so the new owner must keep that command alive meanwhile.
 */
#include "page/CommandMenus.h"

#include "page/BuildContext.h"
#include "page/ItemActionListener.h"
#include "page/PageBuilder.h"
#include "page/PageContext.h"
#include "page/PageResult.h"
#include "page/PageStyles.h"
#include "page/XmlDocument.h"
#include "ui/CommandItem.h"
#include "ui/DefaultStyles.h"
#include "ui/Fonts.h"
#include "ui/Screen.h"
#include "ui/Style.h"
#include "ui/UiMetrics.h"
#include "util/CaughtError.h"
#include "util/QDException.h"

namespace {

constexpr TagBinding<CommandMenus> kBindings[] = {
    {TagId::Scommand, &CommandMenus::scommandTag},
};

std::unique_ptr<Command> pageCommand(const plat::WString& label) {
    return std::make_unique<Command>(label, Command::SCREEN, 4);
}

// The first character (a surrogate pair counts as one).
plat::WString firstCharacter(const plat::WString& text) {
    if (text.empty()) return {};
    // The mask keeps the upper six bits, which mark the two halves of a pair: 0xD83D gives 0xD800
    // and 0xDE00 gives 0xDC00. A lone half is returned as one unit.
    const bool pair =
        text.size() > 1 && (text[0] & 0xFC00) == 0xD800 && (text[1] & 0xFC00) == 0xDC00;
    return text.substr(0, pair ? 2 : 1);
}

}  // namespace

// Defaulted here, where CommandItem and MenuNode are complete types, as destroying unique_ptrs to
// them requires.
CommandMenus::~CommandMenus() = default;

void CommandMenus::registerIn(TagHandlers& table) {
    table.add(*this, kBindings);
}

// Returns a root without a command whose children are the top-level entries, or null if none is
// usable. Touch entries are turned into buttons on the way, so a block made up of them alone gives
// null and still has an effect.
std::unique_ptr<MenuNode> CommandMenus::buildCommandMenu(XmlDocument& doc) {
    const UiMetrics& m = uiMetrics();
    // The padding is what remains of the short side for eight characters with a space on either
    // side of each. With a short side of 240, scale 1 and a character 16 wide, 240 - 32 - 128 - 12
    // leaves 68 pixels for 16 spaces. It is set before the entries are read because
    // makeCommandItem uses it.
    const int keyWidth = getLargeFont()->charWidth(u'键');
    // In pixels of the 240-pixel screen, as style paddings are.
    commandPadding = (m.shortSide - 2 * int(16 * m.scale) - 8 * keyWidth - 12) / 16 / m.pixelScale;
    auto root = std::make_unique<MenuNode>(nullptr, plat::WString(), plat::WString());
    if (doc.intoElement()) {
        while (doc.findElement()) {
            if (!isTag(doc.getTagName(), u"commanditem", u"ci")) continue;
            // Null means that the entry became a button or is not usable; neither belongs in the
            // tree.
            if (std::unique_ptr<MenuNode> entry = commanditemTag(doc))
                root->addChild(std::move(entry));
        }
        doc.outOfElement();
    }
    if (!root->isUsable()) return nullptr;
    return root;
}

// Builds one entry and, by calling itself, the entries below it. Null tells the caller that there
// is no node to keep.
std::unique_ptr<MenuNode> CommandMenus::commanditemTag(XmlDocument& doc) {
    const plat::WString caption = getAttr(doc, u"caption", u"cp");
    const plat::WString action = getAttr(doc, u"action", u"a");
    const plat::WString styleClass = getAttr(doc, u"class", u"cl");
    const plat::WString simple = plat::toUpperAscii(getAttr(doc, u"simple", u"sp"));
    if (plat::equalsNoCase(getAttr(doc, u"touch", u"th"), u"true")) {
        // A button shows the "simple" text in capitals, so "ok" reads "OK", or else the first
        // character of the caption. Children of a touch entry are not read.
        const plat::WString label = simple.empty() ? firstCharacter(caption) : simple;
        makeCommandItem(std::make_unique<MenuNode>(pageCommand(label), action, styleClass));
        return nullptr;
    }
    auto node = std::make_unique<MenuNode>(pageCommand(caption), action, styleClass);
    if (doc.intoElement()) {
        while (doc.findElement())
            if (isTag(doc.getTagName(), u"commanditem", u"ci")) node->addChild(commanditemTag(doc));
        doc.outOfElement();
    }
    // The node is judged after collapse, so the check sees its final form.
    node->collapse();
    if (!node->isUsable()) return nullptr;
    return node;
}

void CommandMenus::makeCommandItem(std::unique_ptr<MenuNode> node) {
    if (!node || !node->getCommand()) return;
    const StyleRef style = createCommandItemStyle();
    // The focused style gets the same padding, so that focus does not change it. The class is
    // applied afterwards and can override the padding.
    style->paddingLeft = style->paddingRight = commandPadding;
    if (Style* focused = style->getStyleProperty(StylePropertyId::FocusedStyle))
        focused->paddingLeft = focused->paddingRight = commandPadding;
    styles.applyStyleClass(style.get(), node->styleClass);
    auto item = std::make_unique<CommandItem>(node->releaseCommand(), nullptr, style.get());
    // The label is read through the node although the item now owns the command.
    item->name = node->getCommand()->getLabel();
    commandItems.push_back(std::move(item));
    // The node is kept for its action, which buildCommandListener enters under the label.
    menuNodes.push_back(std::move(node));
}

// Adds a node before its children, since they name its command as their parent. The root has no
// command, so its children get a null parent and stand at the top level: for root, A and B below
// A, A is added with null and B with A.
void CommandMenus::installCommandMenu(Screen* target, MenuNode* node, Command* parentCommand) {
    if (!target || !node || !node->isUsable()) return;
    Command* command = node->getCommand();
    if (command) {
        const StyleRef style = createMenuCommandStyle();
        StyleSheet::applyRule(style.get(), u"commanditem");
        styles.applyStyleClass(style.get(), node->styleClass);
        // The screen owns the page's menu commands from here on.
        target->menu.addMenuCommand(node->releaseCommand().release(), parentCommand, style.get(),
                                    false);
    }
    for (const auto& child : node->children) installCommandMenu(target, child.get(), command);
}

// Call it after the markup has been read, when the touch buttons are complete. It moves their
// actions into one listener, which also gets the engine's own command listener, and gives the
// buttons to the soft-key strip.
void CommandMenus::buildCommandListener() {
    PageContext* browser = context.engine();
    Screen* screen = context.screen();
    auto listener = std::make_shared<CommandActionListener>(
        browser, browser ? browser->commandListener() : nullptr);
    // The nodes point at commands that the buttons own, so the labels must be read before
    // commandItems is emptied.
    for (const auto& node : menuNodes)
        listener->actions.emplace(node->getCommand()->getLabel(), node->action);
    // Their commands belong to the command items; the labels live on in the listener.
    menuNodes.clear();
    if (screen) {
        // Kept by the screen; a command file for the screen replaces it.
        screen->menu.setCommandListener(std::shared_ptr<CommandListener>(std::move(listener)));
        std::vector<Item*> strip;
        strip.reserve(commandItems.size());
        // The strip takes plain pointers, so each button is released here; the clear below then
        // finds just empty pointers.
        for (auto& item : commandItems) strip.push_back(item.release());
        screen->softKeys.rebuildMenu(std::move(strip));
    }
    // Without a screen to show them, the buttons go.
    commandItems.clear();
}

// Walks the node tree and adds its commands to the item. Each call chains one adapter, even for a
// null node, and that adapter holds the action of its own node alone.
void CommandMenus::attachItemCommands(Item* item, MenuNode* node, Command* parentCommand) {
    if (!item) return;
    ItemActionListener& listener = context.chainItemListener(*item);
    if (node && node->isUsable() && node->getCommand()) {
        Command* command = node->getCommand();
        // The item gets a plain pointer, so the command is kept in commands until handOverCommands
        // gives it to the screen.
        if (std::unique_ptr<Command> owned = node->releaseCommand())
            commands.push_back(std::move(owned));
        addItemCommand(item, command, parentCommand);
        listener.stringAction(command->getLabel(), node->action);
    }
    if (!node || !node->isUsable()) return;
    // The root has no command, so its children become commands of the item itself; deeper ones
    // become sub-commands of their parent.
    for (const auto& child : node->children)
        attachItemCommands(item, child.get(), node->getCommand());
}

void CommandMenus::addItemCommand(Item* item, Command* command, Command* parentCommand) {
    if (parentCommand)
        item->addSubCommand(command, parentCommand);
    else
        item->addCommand(command);
}

void CommandMenus::collectCommandActions(const MenuNode* node,
                                         std::map<plat::WString, plat::WString>& actions) {
    if (!node || !node->isUsable()) return;
    // emplace keeps an existing entry: of two commands with the same label, the first one met
    // supplies the action.
    if (const Command* command = node->getCommand())
        actions.emplace(command->getLabel(), node->action);
    for (const auto& child : node->children) collectCommandActions(child.get(), actions);
}

// Gives the screen the commands that items merely point at. With a null target they stay here.
void CommandMenus::handOverCommands(Screen* target) {
    if (!target) return;
    for (auto& c : commands) target->adoptCommand(c.release());
    commands.clear();
}

Item* CommandMenus::scommandTag(XmlDocument& doc, bool) {
    PageContext* browser = context.engine();
    if (!browser) return nullptr;
    const plat::WString path = getAttr(doc, u"path");
    try {
        const std::optional<std::string> bytes = browser->loadContent(path);
        Screen* screen = context.screen();
        // The screen id must match, so a file meant for another screen does not replace this one's
        // menu.
        if (bytes && screen && context.targetScreenId() == screen->screenId) {
            PageBuilder file;
            file.font = context.font();
            file.parseCommandFile(bytes->c_str(), browser, context.record());
        }
    } catch (const QDException&) {
        logCaughtError("command file left out");  // the page keeps its menu
    }
    return nullptr;
}

// The target must not be null. Without a usable menu its commands stay, but the touch buttons, the
// listeners and the item commands are still handed over.
void CommandMenus::replaceScreenMenu(Screen* target) {
    PageContext* browser = context.engine();
    PageRecordView* record = context.record();
    MenuNode* menu = result.commandMenu.get();
    if (menu && menu->isUsable()) {
        // Pages are built on the user-interface thread, so no menu is in use right now; an
        // open one is closed before its commands go.
        if (target->menu.isMenuOpen()) target->menu.openMenu(false);
        target->menu.removeAllCommands();
        std::map<plat::WString, plat::WString>* actions =
            record ? &record->commandActions() : nullptr;
        if (actions) actions->clear();
        MenuNode* extra = result.extraCommand.get();
        if (extra && extra->isUsable() && extra->getCommand()) {
            // Entered before the menu's own actions, so on an equal label the extra command keeps
            // its action.
            if (actions) actions->emplace(extra->getCommand()->getLabel(), extra->action);
            target->menu.addMenuCommand(extra->releaseCommand().release(), nullptr,
                                        createMenuCommandStyle().get(), false);
        }
        installCommandMenu(target, menu, nullptr);
        if (actions) collectCommandActions(menu, *actions);
        if (browser) {
            target->eventListener = browser->eventListener();
            target->menu.setCommandListener(browser->commandListener());
        }
    }
    result.commandMenu.reset();
    // Comes after the engine's listener was set, and replaces it with the one that also knows the
    // actions of the buttons.
    buildCommandListener();
    if (browser) target->cancelListener = browser->cancelListener();
    handOverCommands(target);
    target->repaint();
}
