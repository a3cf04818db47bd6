// What every tag group shares while one page is built: the engine and what the parse was
// given, the page's screen and font, the walk over child elements, the registered top-level
// items, the links around the element being read, and the items an "a" or a "form" element
// leaves for the container around it. Each group keeps the rest of its state to itself.
#pragma once

#include <vector>

#include "platform/Dc.h"
#include "platform/Str.h"

class Item;
class ItemActionListener;
class PageBuilder;
class PageContext;
class PageRecordView;
class Screen;
class Style;
class XmlDocument;
struct PageResult;

class BuildContext {
  public:
    struct LinkRecord {
        plat::WString href, name, onclick;
    };

    // The walker dispatches child elements; `font` is the builder's page font, set by the
    // engine before the parse.
    BuildContext(PageBuilder& walker, const PageResult& result, const plat::FontPtr& font);
    BuildContext(const BuildContext&) = delete;
    BuildContext& operator=(const BuildContext&) = delete;

    // What a parse is given: the engine, the "host:port" of the page's address, and for
    // markup sent for a shown page its record and the screen id the markup names (-1 for
    // a page load).
    void startPage(PageContext* engine, plat::WString hostPort = {},
                   PageRecordView* record = nullptr, int screenId = -1);
    PageContext* engine() const { return browser; }
    const plat::WString& hostPort() const { return pageHostPort; }
    PageRecordView* record() const { return pageRecord; }
    int targetScreenId() const { return screenId; }
    const plat::FontPtr& font() const { return pageFont; }
    // The page's screen: the record's, or the one body or tabbody built; null before.
    Screen* screen() const;
    // The page font as the font of a style and of its focused sub-style (when there is one).
    void applyPageFont(Style* style) const;

    // A child element through the tag table (PageBuilder::dispatchTag).
    Item* dispatchTag(plat::WStringView tagName, XmlDocument& doc, bool nested);
    // Registers a top-level item (null is ignored) and puts an ItemActionListener in front
    // of its command listener.
    void attachItemListener(Item* item);
    // Puts an ItemActionListener in front of the item's command listener; the adapter goes
    // with its item (also an item that no container took).
    ItemActionListener& chainItemListener(Item& item) const;
    // The registered items in registration order, handed to the body; the list empties.
    std::vector<Item*> takeRegisteredItems();
    // Deletes the registered items that no container took (the builder's end).
    void dropOrphanItems();

    // The "a" elements around the element being read, innermost last.
    void openLink(LinkRecord link) { links.push_back(std::move(link)); }
    void closeLink() { links.pop_back(); }
    void closeLinks() { links.clear(); }
    const LinkRecord* innermostLink() const { return links.empty() ? nullptr : &links.back(); }

    // The items of the last "a" element, until its container takes them.
    const std::vector<Item*>& anchorItems() const { return anchorBuilt; }
    void clearAnchorItems() { anchorBuilt.clear(); }
    void addAnchorItem(Item* item) { anchorBuilt.push_back(item); }
    void setAnchorItems(std::vector<Item*> items) { anchorBuilt = std::move(items); }
    std::vector<Item*> takeAnchorItems();
    // The items built inside form elements, gathered until a container takes them.
    const std::vector<Item*>& formItems() const { return formBuilt; }
    void addFormItem(Item* item) { formBuilt.push_back(item); }
    void clearFormItems() { formBuilt.clear(); }
    std::vector<Item*> takeFormItems();

  private:
    PageBuilder& walker;
    const PageResult& result;
    const plat::FontPtr& pageFont;
    PageContext* browser = nullptr;        // not owned
    PageRecordView* pageRecord = nullptr;  // not owned
    int screenId = -1;
    plat::WString pageHostPort;
    std::vector<Item*> registered;  // not owned; the body places them
    std::vector<LinkRecord> links;
    std::vector<Item*> anchorBuilt;
    std::vector<Item*> formBuilt;
};
