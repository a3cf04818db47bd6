// The text, link and button tags ("text"/"tx", "a", "button"/"bt").
#include "page/BasicWidgetTags.h"
#include "page/BuildContext.h"
#include "page/CommandMenus.h"
#include "page/PageContext.h"
#include "page/PageStyles.h"
#include "page/XmlDocument.h"
#include "ui/DefaultStyles.h"
#include "ui/StringItem.h"
#include "ui/Style.h"
#include "ui/UiMetrics.h"
#include "widgets/ButtonItem.h"
#include "widgets/HyperlinkItem.h"

namespace {

// Only "false", in any case, hides the item; a missing or different value leaves it visible.
bool saysHidden(plat::WStringView visible) {
    return plat::equalsNoCase(visible, u"false");
}

// A text of more than two characters that opens with two blanks keeps one pair of them.
plat::WString displayText(const plat::WString& content) {
    // Up to two characters are kept untrimmed, so a text of one blank and a letter keeps its
    // blank. Longer texts are trimmed: three blanks before "Price" become two, one blank becomes
    // none.
    if (content.size() <= 2) return content;
    plat::WString trimmed = plat::trim(content);
    if (content.compare(0, 2, u"  ") == 0) return u"  " + trimmed;
    return trimmed;
}

}  // namespace

// A link record must be open, since innermostLink() is dereferenced untested: textTag() checks for
// one first and aTag() has just opened one. Without a styleClass, as for text directly inside "a",
// both the "a" rule and the class are left out; an empty class still brings the rule. The caller
// takes over the new item.
HyperlinkItem* BasicWidgetTags::linkedItem(const plat::WString& text,
                                           std::optional<plat::WStringView> styleClass) {
    const BuildContext::LinkRecord& link = *context.innermostLink();
    const StyleRef style = createHyperlinkStyle();
    context.applyPageFont(style.get());
    if (styleClass) {
        StyleSheet::applyRule(style.get(), u"a");
        styles.applyStyleClass(style.get(), *styleClass);
    }
    auto* linked = new HyperlinkItem(text, link.href, style.get());
    linked->script = link.onclick;
    linked->id = link.name;
    if (PageContext* browser = context.engine()) linked->eventListener = browser->eventListener();
    return linked;
}

Item* BasicWidgetTags::textTag(XmlDocument& doc, bool nested) {
    const plat::WString id = getAttr(doc, u"id");
    // Only read here, so views into the document serve.
    const plat::WStringView visible = doc.getAttributeViewOr(u"visible", u"vb");
    const plat::WStringView styleClass = doc.getAttributeViewOr(u"class", u"cl");
    const plat::WString tip = getAttr(doc, u"tip");
    const plat::WString content = doc.getData();
    if (content.find_first_not_of(u" \t\r\n") == plat::WString::npos) return nullptr;  // blank
    Item* item = nullptr;
    // Inside an open link the text becomes a hyperlink whose id is the link's name; the element's
    // own id goes only to a plain text.
    if (context.innermostLink()) {
        item = linkedItem(content, styleClass);
    } else {
        const StyleRef style = createStringItemStyle();
        StyleSheet::applyRule(style.get(), u"text");
        context.applyPageFont(style.get());
        styles.applyStyleClass(style.get(), styleClass);
        item = new StringItem(u"", displayText(content), style.get());
        item->setStyle(style.get());
        item->id = id;
    }
    item->infoText = tip;
    if (saysHidden(visible)) item->setVisible(false);
    if (!nested) context.attachItemListener(item);
    return item;
}

Item* BasicWidgetTags::aTag(XmlDocument& doc, bool nested) {
    // An empty link must not hand on the items of an earlier one.
    context.clearAnchorItems();
    BuildContext::LinkRecord link{getAttr(doc, u"href", u"hf"), getAttr(doc, u"name", u"n"),
                                  getAttr(doc, u"onclick", u"oc")};
    // While this record is open, textTag() builds hyperlinks from it, which is how the children
    // learn of the link.
    context.openLink(std::move(link));
    const plat::WString text = doc.getData();
    if (!text.empty()) {
        HyperlinkItem* item = linkedItem(text, std::nullopt);
        context.addAnchorItem(item);
        if (!nested) context.attachItemListener(item);
    } else if (doc.intoElement()) {
        std::vector<Item*> built;
        while (doc.findElement()) {
            const plat::WString tag = doc.getTagName();
            // Children are built as nested, so they attach no listener themselves; the outermost
            // link does that below, once per item.
            if (Item* child = context.dispatchTag(tag, doc, true)) built.push_back(child);
            // A link inside the link leaves its items as the anchor items: they are kept too.
            if (isTag(tag, u"a")) {
                const std::vector<Item*>& inner = context.anchorItems();
                // Copied at once, because the next "a" clears the list. For a link holding a text
                // and an inner link with its own text, built ends with two items.
                built.insert(built.end(), inner.begin(), inner.end());
            }
        }
        doc.outOfElement();
        if (!nested)
            for (Item* item : built) context.attachItemListener(item);
        // Replaces what an inner link left, so the caller finds the items of the whole link.
        context.setAnchorItems(std::move(built));
    }
    // The records of enclosing links go too: what follows a nested link is no link.
    context.closeLinks();
    return nullptr;
}

Item* BasicWidgetTags::buttonTag(XmlDocument& doc, bool nested) {
    const plat::WString visible = getAttr(doc, u"visible", u"vb");
    const plat::WString id = getAttr(doc, u"id");
    const plat::WString styleClass = getAttr(doc, u"class", u"cl");
    const plat::WString caption = getAttr(doc, u"caption", u"cp");
    const plat::WString onclick = getAttr(doc, u"onclick", u"oc");
    const plat::WString tip = getAttr(doc, u"tip");
    const plat::WString onfocus = getAttr(doc, u"onfocus", u"of");
    const plat::WString onlosefocus = getAttr(doc, u"onlosefocus", u"lf");
    std::unique_ptr<MenuNode> menu;
    // The attributes are read before this step because getAttr() reads the current element, which
    // becomes a child inside the loop.
    if (doc.intoElement()) {
        // Children other than "command" are passed over; with several commands the last menu
        // replaces the earlier ones.
        while (doc.findElement())
            if (isTag(doc.getTagName(), u"command", u"cmd")) menu = menus.buildCommandMenu(doc);
        doc.outOfElement();
    }
    const StyleRef style = createButtonStyle();
    StyleSheet::applyRule(style.get(), u"button");
    context.applyPageFont(style.get());
    styles.applyStyleClass(style.get(), styleClass);
    auto* button = new ButtonItem(caption, style.get());
    if (plat::equalsNoCase(visible, u"false")) button->setVisible(false);
    button->id = id;
    button->infoText = tip;
    button->script = onclick;
    if (PageContext* browser = context.engine()) button->eventListener = browser->eventListener();
    button->onFocusAction = onfocus;
    button->onLoseFocusAction = onlosefocus;
    // The minimum size follows the display scale and is cut to whole pixels: at 1.5, 75 gives 112
    // and 23 gives 34.
    button->minWidth = int(75 * uiMetrics().scale);
    button->minHeight = int(23 * uiMetrics().scale);
    // The menu is null without a "command" child. It stays owned by this method and is freed on
    // return.
    menus.attachItemCommands(button, menu.get(), nullptr);
    if (!nested) context.attachItemListener(button);
    return button;
}
