// The tags of the basic widgets: texts and links (TextTags.cpp: "text"/"tx", "a",
// "button"/"bt"), pictures (ImageTags.cpp: "img", "gif", "affixImg", "grilmenu"/"gm"), and
// lists, lines and passive widgets (BasicWidgetTags.cpp: "ul", "nobr"/"nbr",
// "progressbar", "marquee"/"mq", "br", "hr"). Each builds its widget with its default
// style, the page font, the rule of its kind and its class, and registers it when it is
// not nested.
#pragma once

#include <optional>
#include <vector>

#include "page/TagTable.h"
#include "platform/Str.h"

class BuildContext;
class CommandMenus;
class HyperlinkItem;
class Item;
class ItemImages;
class PageStyles;
class XmlDocument;

class BasicWidgetTags {
  public:
    BasicWidgetTags(BuildContext& context, PageStyles& styles, CommandMenus& menus,
                    ItemImages& images)
        : context(context), styles(styles), menus(menus), images(images) {}
    void registerIn(TagHandlers& table);

    Item* textTag(XmlDocument& doc, bool nested);
    // Its items go to the context's anchor items, not to its result.
    Item* aTag(XmlDocument& doc, bool nested);
    Item* buttonTag(XmlDocument& doc, bool nested);
    Item* imgTag(XmlDocument& doc, bool nested);
    Item* gifTag(XmlDocument& doc, bool nested);
    Item* affixImgTag(XmlDocument& doc, bool nested);
    Item* grilmenuTag(XmlDocument& doc, bool nested);
    Item* ulTag(XmlDocument& doc, bool nested);
    Item* nobrTag(XmlDocument& doc, bool nested);
    Item* progressbarTag(XmlDocument& doc, bool nested);
    Item* marqueeTag(XmlDocument& doc, bool nested);
    Item* brTag(XmlDocument& doc, bool nested);
    Item* hrTag(XmlDocument& doc, bool nested);

  private:
    // The link a "text" or "img" inside an "a" becomes: the innermost link's target, script
    // and name, with the page font, and with a class also the rule "a" and the class (the
    // text of the "a" itself has neither).
    HyperlinkItem* linkedItem(const plat::WString& text,
                              std::optional<plat::WStringView> styleClass);
    // The items of one list entry's "text" or "a" element, in document order.
    void collectEntry(XmlDocument& doc, const plat::WString& tag, std::vector<Item*>& out);

    BuildContext& context;
    PageStyles& styles;
    CommandMenus& menus;
    ItemImages& images;
};
