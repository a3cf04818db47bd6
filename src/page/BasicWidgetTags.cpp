// The tags that group items, "ul" (a bullet list of "li" entries) and "nobr"/"nbr" (one
// line of items), and those of passive and self-running widgets: "progressbar",
// "marquee"/"mq", "br" and "hr".
#include "page/BasicWidgetTags.h"

#include <algorithm>

#include "page/BuildContext.h"
#include "page/PageContext.h"
#include "page/PageStyles.h"
#include "page/XmlDocument.h"
#include "ui/DefaultStyles.h"
#include "ui/InlineContainer.h"
#include "ui/Screen.h"
#include "ui/Style.h"
#include "ui/UiMetrics.h"
#include "widgets/BulletList.h"
#include "widgets/MarqueeItem.h"
#include "widgets/ProgressBarItem.h"
#include "widgets/RuleItem.h"
#include "widgets/Spacer.h"

namespace {

using B = BasicWidgetTags;

// Pairs each tag id with the member that builds its item. registerIn passes on the whole table, so
// a new handler needs a row here to be registered with the others.
constexpr TagBinding<B> kBindings[] = {
    {TagId::Button, &B::buttonTag},
    {TagId::Text, &B::textTag},
    {TagId::Progressbar, &B::progressbarTag},
    {TagId::A, &B::aTag},
    {TagId::Grilmenu, &B::grilmenuTag},
    {TagId::Gif, &B::gifTag},
    {TagId::Ul, &B::ulTag},
    {TagId::Nobr, &B::nobrTag},
    {TagId::Br, &B::brTag},
    {TagId::Hr, &B::hrTag},
    {TagId::Img, &B::imgTag},
    {TagId::Marquee, &B::marqueeTag},
    {TagId::AffixImg, &B::affixImgTag},
};

struct ListTypeName {
    const char16_t* name;
    int type;
};
// The marker names a page may give as the list's type. listTypeOf searches them in order and
// ignores case, so "Disc" and "disc" are the same.
constexpr ListTypeName kListTypes[] = {
    {u"disc", BulletList::DISC},
    {u"circle", BulletList::CIRCLE},
    {u"square", BulletList::SQUARE},
    {u"decimal", BulletList::DECIMAL},
    {u"lower-roman", BulletList::LOWER_ROMAN},
    {u"upper-roman", BulletList::UPPER_ROMAN},
    {u"lower-alpha", BulletList::LOWER_ALPHA},
    {u"upper-alpha", BulletList::UPPER_ALPHA},
    {u"none", BulletList::NONE},
    {u"img", BulletList::IMAGE},
};

int listTypeOf(const plat::WString& name) {
    for (const ListTypeName& t : kListTypes)
        if (plat::equalsNoCase(name, t.name)) return t.type;
    // An unknown name is not an error: a type of "star" gives the disc marker.
    return BulletList::DISC;
}

// Sizes from a page are kept within what a screen can use, so that sums of item heights
// stay far from overflowing.
constexpr int kMaxTagPixels = 4096;

// A page's pixels are those of the 240-pixel screen.
int pixelsOf(const plat::WString& text, int fallback) {
    // The cap applies before scaling, so it is in page pixels: a fallback or page value of 9000
    // goes into uiScaled as 4096. Only the upper end is limited here.
    return uiScaled(std::min(digitsOr(text, fallback), kMaxTagPixels));
}

}  // namespace

void BasicWidgetTags::registerIn(TagHandlers& table) {
    table.add(*this, kBindings);
}

// Appends what one child of a list yields. Tags other than text and links are skipped, and a text
// handler that returns null adds nothing. Both handlers are called as nested, since the items
// belong to the list being built.
void BasicWidgetTags::collectEntry(XmlDocument& doc, const plat::WString& tag,
                                   std::vector<Item*>& out) {
    if (isTag(tag, u"text", u"tx")) {
        if (Item* text = textTag(doc, true)) out.push_back(text);
    } else if (isTag(tag, u"a")) {
        // The return value is not used: one link can yield several items, so they are read from
        // the context straight after the call and all appended.
        aTag(doc, true);
        const std::vector<Item*>& links = context.anchorItems();
        out.insert(out.end(), links.begin(), links.end());
    }
}

Item* BasicWidgetTags::ulTag(XmlDocument& doc, bool nested) {
    // The attributes are read before intoElement, while the document still stands on the ul
    // element; later the position moves to its children.
    const plat::WString id = getAttr(doc, u"id");
    plat::WString type = getAttr(doc, u"type", u"t");
    if (type.empty()) type = u"disc";
    const plat::WString styleClass = getAttr(doc, u"class", u"cl");
    const int start = plat::toInt(getAttr(doc, u"startnumber", u"sn"));
    auto* list = new BulletList();
    const StyleRef style = createListStyle();
    StyleSheet::applyRule(style.get(), u"ul");
    context.applyPageFont(style.get());
    styles.applyStyleClass(style.get(), styleClass);
    list->setStyle(style.get());
    list->id = id;
    list->setListType(listTypeOf(type));
    list->setStartNumber(start);
    // The first pass applied the ul rule before the page font. This one applies the rule after the
    // font, then the class again, so that the class still comes last. The list is then given the
    // finished style.
    StyleSheet::applyRule(style.get(), u"ul");
    styles.applyStyleClass(style.get(), styleClass);
    list->setStyle(style.get());
    // Entries keep the order of the document, links and texts alike.
    std::vector<Item*> entries;
    if (doc.intoElement()) {
        while (doc.findElement()) {
            const plat::WString tag = doc.getTagName();
            // An li makes no item of its own: its children join the same flat list, so an li
            // holding a text and a link with two items gives three entries. Texts and links placed
            // directly under the ul are taken as well.
            if (!isTag(tag, u"li")) {
                collectEntry(doc, tag, entries);
            } else if (doc.intoElement()) {
                while (doc.findElement()) collectEntry(doc, doc.getTagName(), entries);
                // Steps back out only after a successful intoElement. Without it the outer
                // findElement would go on among this li's children instead of moving to the next
                // li.
                doc.outOfElement();
            }
        }
        doc.outOfElement();
    }
    for (Item* entry : entries) list->add(entry);
    // Only an outermost list gets the listener here; a nested one is returned to the enclosing
    // handler without it. The other handlers below follow the same rule.
    if (!nested) context.attachItemListener(list);
    return list;
}

// Builds one line from whatever child tags the context can dispatch, unlike ulTag, which takes
// only texts and links. An empty element still gives a line, with no items in it.
Item* BasicWidgetTags::nobrTag(XmlDocument& doc, bool nested) {
    auto* line = new InlineContainer();
    if (doc.intoElement()) {
        while (doc.findElement()) {
            const plat::WString tag = doc.getTagName();
            // Links bypass dispatchTag because it returns a single item, while a link's items come
            // as a list from the context.
            if (isTag(tag, u"a")) {
                aTag(doc, true);
                for (Item* item : context.anchorItems()) line->add(item);
            } else if (Item* item = context.dispatchTag(tag, doc, true)) {
                // A null result is left out of the line, as when marqueeTag builds nothing because
                // marquees are hidden.
                line->add(item);
            }
        }
        doc.outOfElement();
    }
    if (!nested) context.attachItemListener(line);
    return line;
}

Item* BasicWidgetTags::progressbarTag(XmlDocument& doc, bool nested) {
    plat::WString maximum = getAttr(doc, u"maxvalue", u"mv");
    plat::WString value = getAttr(doc, u"value", u"v");
    // Each default stands on its own: with neither attribute the bar shows 60 of 100, and with
    // only a value of 30 it shows 30 of 100.
    if (maximum.empty()) maximum = u"100";
    if (value.empty()) value = u"60";
    const StyleRef style = createProgressBarStyle();
    // The page font goes in before the progressbar rule and the class, so both are applied on top
    // of it. hrTag differs: there the font follows the rule.
    context.applyPageFont(style.get());
    StyleSheet::applyRule(style.get(), u"progressbar");
    styles.applyStyleClass(style.get(), getAttr(doc, u"class", u"cl"));
    auto* bar =
        new ProgressBarItem(u"", true, plat::toInt(maximum), plat::toInt(value), style.get());
    bar->id = getAttr(doc, u"id");
    bar->infoText = getAttr(doc, u"tip");
    bar->name = getAttr(doc, u"name", u"n");
    if (!nested) context.attachItemListener(bar);
    return bar;
}

Item* BasicWidgetTags::marqueeTag(XmlDocument& doc, bool nested) {
    // Without an engine there is no page setting to ask, so the marquee is built. When the setting
    // hides it the result is null, which callers must allow for.
    PageContext* browser = context.engine();
    if (browser && plat::equalsNoCase(browser->pageSetting(u"sys-marquee"), u"hide"))
        return nullptr;
    const StyleRef style = createMarqueeStyle();
    styles.applyStyleClass(style.get(), getAttr(doc, u"class", u"cl"));
    // getAttr takes a long and a short name; this attribute has one spelling, so it fills both
    // places.
    auto* marquee = new MarqueeItem(getAttr(doc, u"defaultStr", u"defaultStr"), getAttr(doc, u"id"),
                                    style.get());
    if (!nested) context.attachItemListener(marquee);
    return marquee;
}

Item* BasicWidgetTags::brTag(XmlDocument& doc, bool nested) {
    Screen* screen = context.screen();
    // With no screen at all the width stays 0; the display's width is used only for a screen that
    // reports 0.
    int width = screen ? screen->getWidth() : 0;
    // A screen that is not shown yet has no size: the display's width stands in.
    if (screen && width == 0) width = uiMetrics().screenWidth;
    // The default height is in page pixels too, so it is capped and scaled like a height from the
    // page.
    auto* gap = new Spacer(width, pixelsOf(getAttr(doc, u"height", u"h"), Spacer::kDefaultHeight));
    if (!nested) context.attachItemListener(gap);
    return gap;
}

Item* BasicWidgetTags::hrTag(XmlDocument& doc, bool nested) {
    // Without the attribute the rule is one page pixel thick, scaled like any other size.
    const int thickness = pixelsOf(getAttr(doc, u"thickness", u"tk"), 1);
    const StyleRef style = createRuleStyle();
    StyleSheet::applyRule(style.get(), u"hr");
    context.applyPageFont(style.get());
    styles.applyStyleClass(style.get(), getAttr(doc, u"class", u"cl"));
    auto* rule = new RuleItem(0, thickness, 0xFFFFFF, style.get());
    rule->id = getAttr(doc, u"id");
    if (!nested) context.attachItemListener(rule);
    return rule;
}
