// The tags of pages behind tabs: "tabbody"/"ty" (the page's TabbedForm, pages "page"/"pg")
// and "tab" (a TabItem among the page's items, every child a page). The items of each page
// are kept with their page, so an element that builds nothing (a "style", a nested "tab",
// which places itself among the top-level items) shifts nothing into another page.
#include "page/PageBuilder.h"
#include "page/PageContext.h"
#include "page/TagTable.h"
#include "page/XmlDocument.h"
#include "ui/DefaultStyles.h"
#include "ui/Style.h"
#include "ui/WidgetInterfaces.h"
#include "widgets/TabItem.h"
#include "widgets/TabbedForm.h"

namespace {

// The first page whose id equals the wanted one without regard to case (an absent id
// equals an absent one); -1 when none does.
int pageWithId(const std::vector<PageBuilder::TabPage>& pages, const plat::WString& id) {
    for (size_t i = 0; i < pages.size(); ++i)
        if (plat::equalsNoCase(pages[i].id, id)) return int(i);
    return -1;
}

std::vector<plat::WString> captionsOf(const std::vector<PageBuilder::TabPage>& pages) {
    std::vector<plat::WString> captions;
    for (const PageBuilder::TabPage& page : pages) captions.push_back(page.caption);
    return captions;
}

// Puts each page's items into its page of the control; an item the control refuses goes.
template <class Control>
void fillPages(Control* control, std::vector<PageBuilder::TabPage>& pages) {
    for (size_t i = 0; i < pages.size(); ++i)
        for (auto& item : pages[i].items)
            if (control->appendToPage(int(i), item.get()) != -1) item.release();
}

}  // namespace

PageBuilder::TabPage PageBuilder::readTabPage(XmlDocument& doc, bool withMarquee) {
    TabPage page;
    page.caption = getAttr(doc, u"caption", u"cp");
    page.id = getAttr(doc, u"id");
    page.turnpage = getAttr(doc, u"turnpage");
    if (!doc.intoElement()) return page;
    while (doc.findElement()) {
        const plat::WString tag = doc.getTagName();
        std::vector<Item*> built;
        if (isTag(tag, u"form", u"f")) {
            formItems.clear();
            dispatchTag(tag, doc, true);
            built = std::move(formItems);
            formItems.clear();
        } else if (isTag(tag, u"a")) {
            dispatchTag(tag, doc, true);
            built = std::move(anchorItems);
            anchorItems.clear();
        } else if (withMarquee && isTag(tag, u"marquee", u"mq")) {
            if (auto band = buildMarquee(tag, doc)) page.marquee = std::move(band);
        } else if (Item* item = dispatchTag(tag, doc, true)) {
            built.push_back(item);
        }
        for (Item* item : built) page.items.emplace_back(item);
    }
    doc.outOfElement();
    return page;
}

Item* PageBuilder::tabTag(XmlDocument& doc, bool) {
    const plat::WString selected = getAttr(doc, u"selectedpageid");
    const plat::WString visible = getAttr(doc, u"visible", u"vb");
    const plat::WString id = getAttr(doc, u"id");
    const plat::WString styleClass = getAttr(doc, u"class", u"cl");
    const plat::WString tip = getAttr(doc, u"tip");
    std::vector<TabPage> pages;
    if (doc.intoElement()) {
        while (doc.findElement()) pages.push_back(readTabPage(doc, false));
        doc.outOfElement();
    }
    // A tab control needs a page: without one nothing is built.
    if (pages.empty()) return nullptr;
    const StyleRef style = createTabItemStyle();
    auto* tab = new TabItem(u"", captionsOf(pages), {}, style.get());
    StyleSheet::applyRule(style.get(), u"tab");
    applyPageFont(style.get());
    applyStyleClass(style.get(), styleClass);
    tab->setStyle(style.get());
    tab->id = id;
    tab->infoText = tip;
    if (plat::equalsNoCase(visible, u"false")) tab->setVisible(false);
    fillPages(tab, pages);
    if (int index = pageWithId(pages, selected); index != -1) tab->selectPage(index);
    attachItemListener(tab);
    return nullptr;
}

Item* PageBuilder::tabbodyTag(XmlDocument& doc, bool) {
    // Like a body, a tabbody inside a body is skipped.
    if (bodyOpen) return nullptr;
    const plat::WString selected = getAttr(doc, u"selectedpageid");
    const plat::WString styleClass = getAttr(doc, u"class", u"cl");
    onload = getAttr(doc, u"onload", u"on");
    unonload = getAttr(doc, u"unonload", u"un");
    const bool turnsByDefault = plat::equalsNoCase(getAttr(doc, u"turnpage"), u"true");
    ownedScreen = std::make_unique<TabbedForm>(plat::WString());
    auto* form = static_cast<TabbedForm*>(ownedScreen.get());
    screen = form;
    commandMenu.reset();

    std::vector<TabPage> pages;
    std::unique_ptr<MarqueeBand> marquee;
    readScreenChildren(doc, marquee, &pages);

    const StyleRef pageStyle = createTabbedFormStyle();
    applyPageFont(pageStyle.get());
    form->createPages(u"", captionsOf(pages), {}, pageStyle.get());
    fillPages(form, pages);
    for (size_t i = 0; i < pages.size(); ++i) {
        form->setPageMarquee(int(i), pages[i].marquee.release());
        const plat::WString& turn = pages[i].turnpage;
        const bool turns = plat::equalsNoCase(turn, u"true")    ? true
                           : plat::equalsNoCase(turn, u"false") ? false
                                                                : turnsByDefault;
        form->setPageTurn(int(i), turns);
    }
    form->setMarquee(marquee.release());
    form->selectPage(std::max(pageWithId(pages, selected), 0));
    finishScreen(form, u"tabbody", styleClass, false);
    return nullptr;
}
