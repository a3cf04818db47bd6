// The text and link tags ("text"/"tx", "a") and the page font every widget style takes.
#include "page/PageBuilder.h"
#include "page/PageContext.h"
#include "page/TagTable.h"
#include "page/XmlDocument.h"
#include "ui/DefaultStyles.h"
#include "ui/StringItem.h"
#include "ui/Style.h"
#include "widgets/HyperlinkItem.h"

namespace {

bool saysHidden(plat::WStringView visible) {
    return plat::equalsNoCase(visible, u"false");
}

// A text of more than two characters that opens with two blanks keeps one pair of them.
plat::WString displayText(const plat::WString& content) {
    if (content.size() <= 2) return content;
    plat::WString trimmed = plat::trim(content);
    if (content.compare(0, 2, u"  ") == 0) return u"  " + trimmed;
    return trimmed;
}

}  // namespace

void PageBuilder::applyPageFont(Style* style) const {
    if (!style || !font) return;
    style->font = font;
    if (Style* focused = style->getStyleProperty(StylePropertyId::FocusedStyle))
        focused->font = font;
}

HyperlinkItem* PageBuilder::linkedItem(const plat::WString& text, plat::WStringView styleClass) {
    const LinkRecord& link = linkStack.back();
    const StyleRef style = createHyperlinkStyle();
    applyPageFont(style.get());
    StyleSheet::applyRule(style.get(), u"a");
    applyStyleClass(style.get(), styleClass);
    auto* linked = new HyperlinkItem(text, link.href, style.get());
    linked->script = link.onclick;
    linked->id = link.name;
    if (browser) linked->eventListener = browser->eventListener();
    return linked;
}

Item* PageBuilder::textTag(XmlDocument& doc, bool nested) {
    const plat::WString id = getAttr(doc, u"id");
    // Only read here, so views into the document serve.
    const plat::WStringView visible = doc.getAttributeViewOr(u"visible", u"vb");
    const plat::WStringView styleClass = doc.getAttributeViewOr(u"class", u"cl");
    const plat::WString tip = getAttr(doc, u"tip");
    const plat::WString content = doc.getData();
    if (content.find_first_not_of(u" \t\r\n") == plat::WString::npos) return nullptr;  // blank
    Item* item = nullptr;
    if (!linkStack.empty()) {
        item = linkedItem(content, styleClass);
    } else {
        const StyleRef style = createStringItemStyle();
        StyleSheet::applyRule(style.get(), u"text");
        applyPageFont(style.get());
        applyStyleClass(style.get(), styleClass);
        item = new StringItem(u"", displayText(content), style.get());
        item->setStyle(style.get());
        item->id = id;
    }
    item->infoText = tip;
    if (saysHidden(visible)) item->setVisible(false);
    if (!nested) attachItemListener(item);
    return item;
}

Item* PageBuilder::aTag(XmlDocument& doc, bool nested) {
    anchorItems.clear();
    LinkRecord link{getAttr(doc, u"href", u"hf"), getAttr(doc, u"name", u"n"),
                    getAttr(doc, u"onclick", u"oc")};
    linkStack.push_back(link);
    const plat::WString text = doc.getData();
    if (!text.empty()) {
        const StyleRef style = createHyperlinkStyle();
        applyPageFont(style.get());
        auto* item = new HyperlinkItem(text, link.href, style.get());
        item->script = link.onclick;
        item->id = link.name;
        if (browser) item->eventListener = browser->eventListener();
        anchorItems.push_back(item);
        if (!nested) attachItemListener(item);
    } else if (doc.intoElement()) {
        std::vector<Item*> built;
        while (doc.findElement()) {
            const plat::WString tag = doc.getTagName();
            if (Item* child = dispatchTag(tag, doc, true)) built.push_back(child);
            // A link inside the link leaves its items in anchorItems: they are kept too.
            if (isTag(tag, u"a")) built.insert(built.end(), anchorItems.begin(), anchorItems.end());
        }
        doc.outOfElement();
        anchorItems = std::move(built);
        if (!nested)
            for (Item* item : anchorItems) attachItemListener(item);
    }
    // The records of enclosing links go too: what follows a nested link is no link.
    linkStack.clear();
    return nullptr;
}
