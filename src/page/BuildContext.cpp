/*
 * Holds the state that one page build shares between its tag handlers. startPage stores what the
 * parse was given, dispatchTag sends child elements back to the walker, and finished items wait in
 * three lists until a container takes them. The lists hold plain pointers, so whoever takes an
 * item must place it; dropOrphanItems deletes what is still registered and has no parent.
 */
#include "page/BuildContext.h"

#include <algorithm>
#include <memory>

#include "page/ItemActionListener.h"
#include "page/PageBuilder.h"
#include "page/PageResult.h"
#include "ui/Item.h"
#include "ui/Style.h"

// The result and the font are kept by reference: a screen or font set later is seen here, and both
// must outlive the context.
BuildContext::BuildContext(PageBuilder& walker, const PageResult& result, const plat::FontPtr& font)
    : walker(walker), result(result), pageFont(font) {}

void BuildContext::startPage(PageContext* engine, plat::WString hostPort, PageRecordView* record,
                             int targetScreenId) {
    browser = engine;
    pageHostPort = std::move(hostPort);
    pageRecord = record;
    screenId = targetScreenId;
}

Screen* BuildContext::screen() const {
    return result.screen;
}

void BuildContext::applyPageFont(Style* style) const {
    if (!style || !pageFont) return;
    style->font = pageFont;
    if (Style* focused = style->getStyleProperty(StylePropertyId::FocusedStyle))
        focused->font = pageFont;
}

Item* BuildContext::dispatchTag(plat::WStringView tagName, XmlDocument& doc, bool nested) {
    return walker.dispatchTag(tagName, doc, nested);
}

void BuildContext::attachItemListener(Item* item) {
    if (!item) return;
    registered.push_back(item);
    chainItemListener(*item);
}

ItemActionListener& BuildContext::chainItemListener(Item& item) const {
    // The adapter wraps the listener the item has now, so a second call adds another link in front
    // instead of replacing the first.
    auto listener = std::make_shared<ItemActionListener>(browser, item.itemCommandListener);
    ItemActionListener& chained = *listener;
    item.setItemCommandListener(&chained);
    item.keepAlive(std::move(listener));
    return chained;
}

std::vector<Item*> BuildContext::takeRegisteredItems() {
    std::vector<Item*> items = std::move(registered);
    registered.clear();
    return items;
}

// Items registered but never placed (tags after the body, markup for a shown screen) are
// the builder's: each goes once, however often it was registered.
void BuildContext::dropOrphanItems() {
    std::sort(registered.begin(), registered.end());
    registered.erase(std::unique(registered.begin(), registered.end()), registered.end());
    // Deletion waits until this vector goes out of scope, after the loop has asked the items for
    // their parents.
    std::vector<std::unique_ptr<Item>> orphans;
    for (Item* item : registered)
        if (item && !item->getParent()) orphans.emplace_back(item);
    registered.clear();
}

std::vector<Item*> BuildContext::takeAnchorItems() {
    std::vector<Item*> items = std::move(anchorBuilt);
    anchorBuilt.clear();
    return items;
}

std::vector<Item*> BuildContext::takeFormItems() {
    std::vector<Item*> items = std::move(formBuilt);
    formBuilt.clear();
    return items;
}
