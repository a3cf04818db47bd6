// Command-menu files: "scommand" loads one, and its "command"/"recommand" block replaces the
// soft-key menu of the screen the markup was sent for.
#include "page/PageBuilder.h"
#include "page/PageContext.h"
#include "page/TagTable.h"
#include "page/XmlDocument.h"
#include "ui/DefaultStyles.h"
#include "ui/Screen.h"
#include "util/CaughtError.h"
#include "util/QDException.h"

// Returns null in all cases, since the element adds no item to the page; its effect is on the
// screen's menu. Without an engine there is nothing to load the file with.
Item* PageBuilder::scommandTag(XmlDocument& doc, bool) {
    if (!browser) return nullptr;
    const plat::WString path = getAttr(doc, u"path");
    try {
        const std::optional<std::string> bytes = browser->loadContent(path);
        // The file is applied when it could be loaded and the markup names the very screen that is
        // shown; otherwise the menu stays.
        if (bytes && screen && targetScreenId == screen->screenId) {
            // A builder of its own parses the file, so the file's menu and items do not mix with
            // those of the markup being read. It needs the page font before it starts.
            PageBuilder file;
            file.font = font;
            file.parseCommandFile(bytes->c_str(), browser, pageRecord);
        }
    } catch (const QDException&) {
        logCaughtError("command file left out");  // the page keeps its menu
    }
    return nullptr;
}

// The result is 0 on all paths; what counts is the change to the record's screen. A null text
// returns before any member is touched.
int PageBuilder::parseCommandFile(const char* text, PageContext* engine, PageRecordView* record) {
    if (!text) return 0;
    pageRecord = record;
    screen = record ? record->pageScreen() : nullptr;
    browser = engine;
    XmlDocument doc;
    doc.setDocument(expandVariables(decodePageText(text)));
    // The first element is the root of the file; its children are the command blocks and other
    // tags. Without a screen there is nothing to change.
    if (!screen || !doc.findElement()) return 0;
    if (doc.intoElement()) {
        while (doc.findElement()) {
            const plat::WString tag = doc.getTagName();
            if (isTag(tag, u"recommand", u"rcmd") || isTag(tag, u"command", u"cmd"))
                commandMenu = buildCommandMenu(doc);
            else
                dispatchTag(tag, doc, false);
        }
        doc.outOfElement();
    }
    // A missing or empty menu leaves the present commands alone, but the listeners are still
    // renewed and the screen repainted below.
    if (commandMenu && commandMenu->isUsable()) {
        // Pages are built on the user-interface thread, so no menu is in use right now; an
        // open one is closed before its commands go.
        if (screen->menu.isMenuOpen()) screen->menu.openMenu(false);
        screen->menu.removeAllCommands();
        std::map<plat::WString, plat::WString>* actions =
            record ? &record->commandActions() : nullptr;
        // The actions belong to the commands just removed, so they are cleared before the new ones
        // are entered.
        if (actions) actions->clear();
        if (extraCommand && extraCommand->isUsable() && extraCommand->getCommand()) {
            if (actions)
                actions->emplace(extraCommand->getCommand()->getLabel(), extraCommand->action);
            screen->menu.addMenuCommand(extraCommand->releaseCommand().release(), nullptr,
                                        createMenuCommandStyle().get(), false);
        }
        installCommandMenu(screen, commandMenu.get(), nullptr);
        if (actions) collectCommandActions(commandMenu.get(), *actions);
        if (browser) {
            screen->eventListener = browser->eventListener();
            screen->menu.setCommandListener(browser->commandListener());
        }
    }
    commandMenu.reset();
    buildCommandListener();
    if (browser) screen->cancelListener = browser->cancelListener();
    handOverListeners(screen);
    screen->repaint();
    return 0;
}
