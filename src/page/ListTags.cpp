// The tags that group items: "ul" (a bullet list of "li" entries) and "nobr"/"nbr" (one
// line of items).
#include "page/PageBuilder.h"
#include "page/TagTable.h"
#include "page/XmlDocument.h"
#include "ui/DefaultStyles.h"
#include "ui/InlineContainer.h"
#include "ui/Style.h"
#include "widgets/BulletList.h"

namespace {

struct ListTypeName {
    const char16_t* name;
    int type;
};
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

// Matches the name without regard to case, and an unknown name gives a disc list.
int listTypeOf(const plat::WString& name) {
    for (const ListTypeName& t : kListTypes)
        if (plat::equalsNoCase(name, t.name)) return t.type;
    return BulletList::DISC;
}

// The items of one list entry's "text" or "a" element, in document order.
void collectEntry(PageBuilder& b, XmlDocument& doc, const plat::WString& tag,
                  std::vector<Item*>& out) {
    // Both tags are built as nested, so no item listener is attached for them here; the list gets
    // its own at the end of ulTag. Elements other than text and links are skipped.
    if (isTag(tag, u"text", u"tx")) {
        if (Item* text = b.textTag(doc, true)) out.push_back(text);
    } else if (isTag(tag, u"a")) {
        // A link can yield several items, which aTag leaves in anchorItems, so they are copied out
        // before another link is read.
        b.aTag(doc, true);
        out.insert(out.end(), b.anchorItems.begin(), b.anchorItems.end());
    }
}

}  // namespace

Item* PageBuilder::ulTag(XmlDocument& doc, bool nested) {
    const plat::WString id = getAttr(doc, u"id");
    plat::WString type = getAttr(doc, u"type", u"t");
    if (type.empty()) type = u"disc";
    const plat::WString styleClass = getAttr(doc, u"class", u"cl");
    const int start = plat::toInt(getAttr(doc, u"startnumber", u"sn"));
    auto* list = new BulletList();
    const StyleRef style = createListStyle();
    StyleSheet::applyRule(style.get(), u"ul");
    applyPageFont(style.get());
    applyStyleClass(style.get(), styleClass);
    list->setStyle(style.get());
    list->id = id;
    list->setListType(listTypeOf(type));
    list->setStartNumber(start);
    StyleSheet::applyRule(style.get(), u"ul");
    applyStyleClass(style.get(), styleClass);
    list->setStyle(style.get());
    // Entries keep the order of the document, links and texts alike.
    std::vector<Item*> entries;
    // Each successful intoElement is paired with an outOfElement, which brings the reader back to
    // the level of the caller; when there is nothing to enter, neither the loop nor the way out
    // runs.
    if (doc.intoElement()) {
        while (doc.findElement()) {
            const plat::WString tag = doc.getTagName();
            // Text and links directly under the list are taken just like those inside "li". The
            // borders of "li" are not kept: one "li" with two texts followed by a bare text gives
            // three entries.
            if (!isTag(tag, u"li")) {
                collectEntry(*this, doc, tag, entries);
            } else if (doc.intoElement()) {
                while (doc.findElement()) collectEntry(*this, doc, doc.getTagName(), entries);
                doc.outOfElement();
            }
        }
        doc.outOfElement();
    }
    for (Item* entry : entries) list->add(entry);
    if (!nested) attachItemListener(list);
    return list;
}

// Builds each child through dispatchTag and adds it to one inline container in document order, so
// a line can hold whatever items the page's tags produce.
Item* PageBuilder::nobrTag(XmlDocument& doc, bool nested) {
    auto* line = new InlineContainer();
    if (doc.intoElement()) {
        while (doc.findElement()) {
            const plat::WString tag = doc.getTagName();
            // Links are handled apart because their items come back through anchorItems, not as a
            // single return value.
            if (isTag(tag, u"a")) {
                aTag(doc, true);
                for (Item* item : anchorItems) line->add(item);
            } else if (Item* item = dispatchTag(tag, doc, true)) {
                line->add(item);
            }
        }
        doc.outOfElement();
    }
    // Only the outermost container attaches a listener, since the children were all built as
    // nested.
    if (!nested) attachItemListener(line);
    return line;
}
