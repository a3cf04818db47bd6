/*
 * Runs one build from raw text to finished screen: the text is decoded, its variables are filled
 * in and, for a page, its markup is repaired; then the elements are looked up in the tag table and
 * run by their handlers. parsePage and parseCommandFile are the two entries, and both start the
 * shared context before a tag runs. What the handlers build stays in the tag groups and the
 * inherited result fields, so the engine has to collect it before it deletes the builder.
 */
#include "page/PageBuilder.h"

#include "page/BuildContext.h"
#include "page/CommandMenus.h"
#include "page/MarkupRepair.h"
#include "page/PageContext.h"
#include "page/TagGroups.h"
#include "page/TagTable.h"
#include "page/XmlDocument.h"
#include "platform/CodePage.h"
#include "ui/DataHandler.h"
#include "ui/Item.h"
#include "ui/Screen.h"
#include "util/FieldScrambler.h"

// The groups receive this builder while it is still being constructed; groups is the last member,
// so the result fields and font exist by then.
PageBuilder::PageBuilder() : groups(std::make_unique<TagGroups>(*this)) {}

PageBuilder::~PageBuilder() {
    // Before the screen and the commands: items of tags after the body, or of markup for
    // a shown screen, that no container took.
    groups->context.dropOrphanItems();
}

plat::WString PageBuilder::decodePageText(std::string_view utf8) {
    return plat::utf8ThroughCodePage(utf8, plat::CP_GBK);
}

int PageBuilder::parsePage(const char* pageText, PageContext* engine, const plat::WString& hostPort,
                           PageRecordView* record, int screenId) {
    if (!pageText) return 0;
    if (record) screen = record->pageScreen();
    groups->context.startPage(engine, hostPort, record, screenId);
    // Substitution has to run before clearPageVariables below, which drops the values it reads.
    plat::WString page = preprocessMarkup(expandVariables(decodePageText(pageText), engine));
    if (engine) {
        engine->clearPageVariables();
        engine->setPageKey(PageKey::Sn, ScramblerKeys::shared().defaultSnKey());
    }
    XmlDocument doc;
    doc.setDocument(page);
    page = plat::WString();
    // Without a root the variables are already used up, while the cache flags and redirect keep
    // their initial values.
    if (!doc.findElement(u"qdml") && !doc.findElement(u"qd")) return 0;
    readRootAttributes(doc);
    if (doc.intoElement()) {
        buildChildren(doc);
        doc.outOfElement();
    }
    return 1;
}

// A missing or unknown cache value counts as TRUE. The flags are never both 1: "update" gives
// cacheFlag 0 and updateFlag 1, "false" gives 0 and 0.
void PageBuilder::readRootAttributes(XmlDocument& doc) {
    cacheFlag = 1;
    updateFlag = 0;
    const plat::WString cache = getAttr(doc, u"cache", u"c");
    if (plat::equalsNoCase(cache, u"TRUE")) {
        cacheFlag = 1, updateFlag = 0;
    } else if (plat::equalsNoCase(cache, u"FALSE")) {
        cacheFlag = 0, updateFlag = 0;
    } else if (plat::equalsNoCase(cache, u"UPDATE")) {
        cacheFlag = 0, updateFlag = 1;
    }
    redirect = getAttr(doc, u"redirect", u"r");
    pageBase = getAttr(doc, u"pagebase");
    cacheId = getAttr(doc, u"cacheid", u"cid");
}

int PageBuilder::parseCommandFile(const char* text, PageContext* engine, PageRecordView* record) {
    if (!text) return 0;
    screen = record ? record->pageScreen() : nullptr;
    groups->context.startPage(engine, {}, record);
    XmlDocument doc;
    doc.setDocument(expandVariables(decodePageText(text), engine));
    // Any root name will do here. Leaving early skips replaceScreenMenu, so the screen keeps its
    // old menu.
    if (!screen || !doc.findElement()) return 0;
    if (doc.intoElement()) {
        while (doc.findElement()) {
            const plat::WString tag = doc.getTagName();
            // Of several command blocks the last one stays, as each assignment replaces the menu
            // before it.
            if (isTag(tag, u"recommand", u"rcmd") || isTag(tag, u"command", u"cmd"))
                commandMenu = groups->menus.buildCommandMenu(doc);
            else
                dispatchTag(tag, doc, false);
        }
        doc.outOfElement();
    }
    groups->menus.replaceScreenMenu(screen);
    return 0;
}

void PageBuilder::buildChildren(XmlDocument& doc) {
    groups->styles.clearRules();
    // The previous page's picture receivers stop receiving.
    dataChannelMap().erase(kPictureChannel);
    while (doc.findElement()) dispatchTag(doc.getTagName(), doc, false);
}

// The row may overrule the caller's nested. An AlwaysOn row called with nested false runs its
// handler with flag true, and the item that comes back is deleted below; with nested true the same
// item is returned.
Item* PageBuilder::dispatchTag(plat::WStringView tagName, XmlDocument& doc, bool nested) {
    const TagRow* row = findTagRow(tagName);
    if (!row) return nullptr;
    bool flag = false;
    switch (row->nested) {
        case NestedFlag::Passed:
            flag = nested;
            break;
        case NestedFlag::AlwaysOn:
            flag = true;
            break;
        case NestedFlag::None:
        case NestedFlag::AlwaysOff:
            break;
    }
    Item* built = groups->handlers.run(row->handler, doc, flag);
    if (!row->returnsItem) return nullptr;
    if (flag && !nested) {
        // Kept for a container, but the caller takes no item (a marquee outside the body).
        std::unique_ptr<Item> unplaced(built);
        return nullptr;
    }
    return built;
}

void PageBuilder::attachItemListener(Item* item) {
    groups->context.attachItemListener(item);
}

void PageBuilder::collectCommandActions(const MenuNode* node,
                                        std::map<plat::WString, plat::WString>& actions) {
    CommandMenus::collectCommandActions(node, actions);
}

std::unique_ptr<Screen> PageBuilder::takeScreen() {
    return groups->structure.takeScreen();
}

void PageBuilder::handOverListeners(Screen* target) {
    groups->menus.handOverCommands(target);
}

// This and the two accessors below return references into groups, which end with the builder.
const BuildContext& PageBuilder::buildContext() const {
    return groups->context;
}

const PageStyles& PageBuilder::pageStyles() const {
    return groups->styles;
}

const std::map<plat::WString, plat::WString>& PageBuilder::keyBindings() const {
    return groups->data.keyBindings();
}
