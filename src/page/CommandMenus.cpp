// Soft-key menus from "cmd"/"command" blocks: menu entries, on-screen command buttons
// ("touch" entries), the screen's command listener, and item menus.
#include "page/ItemActionListener.h"
#include "page/PageBuilder.h"
#include "page/PageContext.h"
#include "page/TagTable.h"
#include "page/XmlDocument.h"
#include "ui/CommandItem.h"
#include "ui/DefaultStyles.h"
#include "ui/Fonts.h"
#include "ui/Screen.h"
#include "ui/Style.h"
#include "ui/UiMetrics.h"

namespace {

std::unique_ptr<Command> pageCommand(const plat::WString& label) {
    return std::make_unique<Command>(label, Command::SCREEN, 4);
}

// The first character (a surrogate pair counts as one).
plat::WString firstCharacter(const plat::WString& text) {
    if (text.empty()) return {};
    const bool pair =
        text.size() > 1 && (text[0] & 0xFC00) == 0xD800 && (text[1] & 0xFC00) == 0xDC00;
    return text.substr(0, pair ? 2 : 1);
}

}  // namespace

std::unique_ptr<MenuNode> PageBuilder::buildCommandMenu(XmlDocument& doc) {
    const UiMetrics& m = uiMetrics();
    const int keyWidth = getLargeFont()->charWidth(u'键');
    // In pixels of the 240-pixel screen, as style paddings are.
    commandPadding = (m.shortSide - 2 * int(16 * m.scale) - 8 * keyWidth - 12) / 16 / m.pixelScale;
    auto root = std::make_unique<MenuNode>(nullptr, plat::WString(), plat::WString());
    if (doc.intoElement()) {
        while (doc.findElement()) {
            if (!isTag(doc.getTagName(), u"commanditem", u"ci")) continue;
            if (std::unique_ptr<MenuNode> entry = commanditemTag(doc))
                root->addChild(std::move(entry));
        }
        doc.outOfElement();
    }
    if (!root->isUsable()) return nullptr;
    return root;
}

std::unique_ptr<MenuNode> PageBuilder::commanditemTag(XmlDocument& doc) {
    const plat::WString caption = getAttr(doc, u"caption", u"cp");
    const plat::WString action = getAttr(doc, u"action", u"a");
    const plat::WString styleClass = getAttr(doc, u"class", u"cl");
    const plat::WString simple = plat::toUpperAscii(getAttr(doc, u"simple", u"sp"));
    if (plat::equalsNoCase(getAttr(doc, u"touch", u"th"), u"true")) {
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
    node->collapse();
    if (!node->isUsable()) return nullptr;
    return node;
}

void PageBuilder::makeCommandItem(std::unique_ptr<MenuNode> node) {
    if (!node || !node->getCommand()) return;
    const StyleRef style = createCommandItemStyle();
    style->paddingLeft = style->paddingRight = commandPadding;
    if (Style* focused = style->getStyleProperty(StylePropertyId::FocusedStyle))
        focused->paddingLeft = focused->paddingRight = commandPadding;
    applyStyleClass(style.get(), node->styleClass);
    auto* item = new CommandItem(node->releaseCommand(), nullptr, style.get());
    item->name = node->getCommand()->getLabel();
    commandItems.push_back(item);
    menuNodes.push_back(std::move(node));
}

void PageBuilder::installCommandMenu(Screen* target, MenuNode* node, Command* parentCommand) {
    if (!target || !node || !node->isUsable()) return;
    Command* command = node->getCommand();
    if (command) {
        const StyleRef style = createMenuCommandStyle();
        StyleSheet::applyRule(style.get(), u"commanditem");
        applyStyleClass(style.get(), node->styleClass);
        // The screen owns the page's menu commands from here on.
        target->menu.addMenuCommand(node->releaseCommand().release(), parentCommand, style.get(),
                                    false);
    }
    for (const auto& child : node->children) installCommandMenu(target, child.get(), command);
}

void PageBuilder::buildCommandListener() {
    auto listener = std::make_shared<CommandActionListener>(
        browser, browser ? browser->commandListener() : nullptr);
    for (const auto& node : menuNodes)
        listener->actions.emplace(node->getCommand()->getLabel(), node->action);
    // Their commands belong to the command items; the labels live on in the listener.
    menuNodes.clear();
    if (screen) {
        // Kept by the screen; a command file for the screen replaces it.
        screen->menu.setCommandListener(std::shared_ptr<CommandListener>(std::move(listener)));
        screen->softKeys.rebuildMenu(std::move(commandItems));
    } else {
        for (Item* item : commandItems) delete item;
    }
    commandItems.clear();
}

void PageBuilder::attachItemCommands(Item* item, MenuNode* node, Command* parentCommand) {
    if (!item) return;
    auto listener = std::make_shared<ItemActionListener>(browser, item->itemCommandListener);
    item->setItemCommandListener(listener.get());
    if (node && node->isUsable() && node->getCommand()) {
        Command* command = node->getCommand();
        if (std::unique_ptr<Command> owned = node->releaseCommand())
            commands.push_back(std::move(owned));
        addItemCommand(item, command, parentCommand);
        listener->stringAction(command->getLabel(), node->action);
    }
    item->keepAlive(std::move(listener));
    if (!node || !node->isUsable()) return;
    for (const auto& child : node->children)
        attachItemCommands(item, child.get(), node->getCommand());
}

void PageBuilder::addItemCommand(Item* item, Command* command, Command* parentCommand) {
    if (parentCommand)
        item->addSubCommand(command, parentCommand);
    else
        item->addCommand(command);
}

void PageBuilder::collectCommandActions(const MenuNode* node,
                                        std::map<plat::WString, plat::WString>& actions) {
    if (!node || !node->isUsable()) return;
    if (const Command* command = node->getCommand())
        actions.emplace(command->getLabel(), node->action);
    for (const auto& child : node->children) collectCommandActions(child.get(), actions);
}
