// The tags of pages behind tabs: "tab" (a TabItem among the page's items, every child a
// page), and the page reading that "tabbody" shares. The items of each page are kept with
// their page, so an element that builds nothing (a "style", a nested "tab", which places
// itself among the top-level items) shifts nothing into another page.
#include "page/BuildContext.h"
#include "page/PageStyles.h"
#include "page/TabPages.h"
#include "page/TabTreeTextTags.h"
#include "page/XmlDocument.h"
#include "ui/DefaultStyles.h"
#include "ui/Style.h"
#include "widgets/TabItem.h"

namespace {

using C = TabTreeTextTags;

constexpr TagBinding<C> kBindings[] = {
    {TagId::Tab, &C::tabTag},
    {TagId::Tree, &C::treeTag},
    {TagId::Richtext, &C::richtextTag},
};

}  // namespace

void TabTreeTextTags::registerIn(TagHandlers& table) {
    table.add(*this, kBindings);
}

int pageWithId(const std::vector<TabPage>& pages, const plat::WString& id) {
    for (size_t i = 0; i < pages.size(); ++i)
        if (plat::equalsNoCase(pages[i].id, id)) return int(i);
    return -1;
}

std::vector<plat::WString> captionsOf(const std::vector<TabPage>& pages) {
    std::vector<plat::WString> captions;
    for (const TabPage& page : pages) captions.push_back(page.caption);
    return captions;
}

std::unique_ptr<MarqueeBand> buildMarquee(BuildContext& context, plat::WStringView tag,
                                          XmlDocument& doc) {
    // Owned at once, so an item that is not a MarqueeBand is deleted on return; only a successful
    // cast lets go of it and passes it on.
    std::unique_ptr<Item> built(context.dispatchTag(tag, doc, true));
    auto* band = dynamic_cast<MarqueeBand*>(built.get());
    if (band) built.release();
    return std::unique_ptr<MarqueeBand>(band);
}

TabPage readTabPage(BuildContext& context, XmlDocument& doc, bool withMarquee) {
    TabPage page;
    // The attributes belong to the page element itself, so they are read before the document moves
    // to its children.
    page.caption = getAttr(doc, u"caption", u"cp");
    page.id = getAttr(doc, u"id");
    page.turnpage = getAttr(doc, u"turnpage");
    if (!doc.intoElement()) return page;
    while (doc.findElement()) {
        const plat::WString tag = doc.getTagName();
        std::vector<Item*> built;
        if (isTag(tag, u"form", u"f")) {
            // Form items are collected in the context rather than returned. Clearing first keeps
            // items left from an earlier form out of this page.
            context.clearFormItems();
            context.dispatchTag(tag, doc, true);
            built = context.takeFormItems();
        } else if (isTag(tag, u"a")) {
            context.dispatchTag(tag, doc, true);
            built = context.takeAnchorItems();
        } else if (withMarquee && isTag(tag, u"marquee", u"mq")) {
            // A later marquee replaces an earlier one; one that builds nothing leaves it. With
            // withMarquee false the tag falls to the next branch and is kept like an ordinary
            // item.
            if (auto band = buildMarquee(context, tag, doc)) page.marquee = std::move(band);
        } else if (Item* item = context.dispatchTag(tag, doc, true)) {
            built.push_back(item);
        }
        for (Item* item : built) page.items.emplace_back(item);
    }
    // Pairs with intoElement, so that the caller's findElement goes on with the next page.
    doc.outOfElement();
    return page;
}

Item* TabTreeTextTags::tabTag(XmlDocument& doc, bool) {
    const plat::WString selected = getAttr(doc, u"selectedpageid");
    const plat::WString visible = getAttr(doc, u"visible", u"vb");
    const plat::WString id = getAttr(doc, u"id");
    const plat::WString styleClass = getAttr(doc, u"class", u"cl");
    const plat::WString tip = getAttr(doc, u"tip");
    std::vector<TabPage> pages;
    if (doc.intoElement()) {
        while (doc.findElement()) pages.push_back(readTabPage(context, doc, false));
        doc.outOfElement();
    }
    // A tab control needs a page: without one nothing is built.
    if (pages.empty()) return nullptr;
    const StyleRef style = createTabItemStyle();
    auto* tab = new TabItem(u"", captionsOf(pages), {}, style.get());
    // The class is applied last, over the default style, the "tab" rule and the page font, so its
    // properties win.
    StyleSheet::applyRule(style.get(), u"tab");
    context.applyPageFont(style.get());
    styles.applyStyleClass(style.get(), styleClass);
    // The constructor got the style before these changes, so the finished style is handed over
    // again.
    tab->setStyle(style.get());
    tab->id = id;
    tab->infoText = tip;
    if (plat::equalsNoCase(visible, u"false")) tab->setVisible(false);
    fillPages(tab, pages);
    // Without a match the control stays on the page it starts with.
    if (int index = pageWithId(pages, selected); index != -1) tab->selectPage(index);
    context.attachItemListener(tab);
    // The tab has gone to the context above; returning it as well would make readTabPage, when a
    // tab is nested, put it into the enclosing page too.
    return nullptr;
}
