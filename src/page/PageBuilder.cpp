#include "page/PageBuilder.h"

#include <algorithm>

#include "page/ItemActionListener.h"
#include "page/MarkupRepair.h"
#include "page/PageContext.h"
#include "page/TagTable.h"
#include "page/XmlDocument.h"
#include "platform/CodePage.h"
#include "ui/Command.h"
#include "ui/DataHandler.h"
#include "ui/Item.h"
#include "ui/Screen.h"
#include "util/FieldScrambler.h"
#include "util/TextUtils.h"

plat::WString getAttr(const XmlDocument& doc, plat::WStringView longName, plat::WStringView alias) {
    return plat::WString(doc.getAttributeViewOr(longName, alias));
}

int digitsOr(plat::WStringView text, int fallback) {
    return isDigits(text) ? plat::toInt(text) : fallback;
}

PageBuilder::PageBuilder() = default;

PageBuilder::~PageBuilder() {
    dropOrphanItems();
}

// Items registered but never placed (tags after the body, markup for a shown screen).
void PageBuilder::dropOrphanItems() {
    std::vector<Item*> orphans;
    for (Item* item : items)
        if (item && !item->getParent()) orphans.push_back(item);
    std::sort(orphans.begin(), orphans.end());
    orphans.erase(std::unique(orphans.begin(), orphans.end()), orphans.end());
    items.clear();
    for (Item* item : orphans) delete item;
    for (Item* item : commandItems) delete item;
    commandItems.clear();
}

plat::WString PageBuilder::decodePageText(std::string_view utf8) {
    return plat::utf8ThroughCodePage(utf8, plat::CP_GBK);
}

int PageBuilder::parsePage(const char* pageText, PageContext* engine, const plat::WString& hostPort,
                           PageRecordView* record, int screenId) {
    if (!pageText) return 0;
    targetScreenId = screenId;
    pageRecord = record;
    if (record) screen = record->pageScreen();
    browser = engine;
    pageHostPort = hostPort;
    plat::WString page = preprocessMarkup(expandVariables(decodePageText(pageText)));
    if (browser) {
        browser->clearPageVariables();
        browser->setPageKey(PageKey::Sn, ScramblerKeys::shared().defaultSnKey());
    }
    XmlDocument doc;
    doc.setDocument(page);
    page = plat::WString();
    if (!doc.findElement(u"qdml") && !doc.findElement(u"qd")) return 0;
    readRootAttributes(doc);
    if (doc.intoElement()) {
        buildChildren(doc);
        doc.outOfElement();
    }
    return 1;
}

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

void PageBuilder::buildChildren(XmlDocument& doc) {
    pageRules.clear();
    // The previous page's picture receivers stop receiving.
    dataChannelMap().erase(kPictureChannel);
    while (doc.findElement()) dispatchTag(doc.getTagName(), doc, false);
}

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
    Item* built = (this->*(row->handler))(doc, flag);
    if (!row->returnsItem) return nullptr;
    if (flag && !nested) {
        // Kept for a container, but the caller takes no item (a marquee outside the body).
        delete built;
        return nullptr;
    }
    return built;
}

Item* PageBuilder::ignoreTag(XmlDocument&, bool) {
    return nullptr;
}

void PageBuilder::attachItemListener(Item* item) {
    if (!item) return;
    items.push_back(item);
    auto listener = std::make_shared<ItemActionListener>(browser, item->itemCommandListener);
    item->setItemCommandListener(listener.get());
    // The adapter goes with its item (also an item that no container took).
    item->keepAlive(std::move(listener));
}

std::unique_ptr<Screen> PageBuilder::takeScreen() {
    return std::move(ownedScreen);
}

void PageBuilder::handOverListeners(Screen* target) {
    if (!target) return;
    for (auto& c : commands) target->adoptCommand(c.release());
    commands.clear();
}
