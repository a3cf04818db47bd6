/*
 * Turns the outer elements of a page into one screen: a body becomes a Form and a tabbody a
 * TabbedForm. Both create the screen, read their children through the shared dispatcher and end in
 * finishScreen, which adds the title, style, items, menus and listeners. The head's title and the
 * key bindings count only if they were read before finishScreen runs. The screen stays owned here
 * until takeScreen hands it over, while PageResult carries a plain pointer to it, the load
 * scripts, the command menu and the redirect addresses.
 */
#include "page/StructureTags.h"

#include <algorithm>

#include "page/BuildContext.h"
#include "page/CommandMenus.h"
#include "page/PageContext.h"
#include "page/PageResult.h"
#include "page/PageStyles.h"
#include "page/TabPages.h"
#include "page/XmlDocument.h"
#include "ui/Command.h"
#include "ui/DataHandler.h"
#include "ui/DefaultStyles.h"
#include "ui/Form.h"
#include "ui/Style.h"
#include "widgets/TabbedForm.h"

namespace {

using S = StructureTags;

constexpr TagBinding<S> kBindings[] = {
    {TagId::Body, &S::bodyTag},     {TagId::Tabbody, &S::tabbodyTag},
    {TagId::Head, &S::headTag},     {TagId::Redirectfile, &S::redirectfileTag},
    {TagId::Ignore, &S::ignoreTag},
};

}  // namespace

// Everything is held by reference and must outlive this object. That includes the key map, so
// bindings added after construction are still seen when a body is finished.
StructureTags::StructureTags(BuildContext& context, PageStyles& styles, CommandMenus& menus,
                             PageResult& result, const KeyBindings& keys)
    : context(context), styles(styles), menus(menus), result(result), keyMap(keys) {}

// Defined here because the header only forward declares Screen, and the owning pointer needs the
// complete type to delete it.
StructureTags::~StructureTags() = default;

void StructureTags::registerIn(TagHandlers& table) {
    table.add(*this, kBindings);
}

Item* StructureTags::bodyTag(XmlDocument& doc, bool) {
    // A body inside the body would delete the screen being built under it: it is skipped.
    if (bodyOpen) return nullptr;
    // A second body replaces the first one's screen (and the items placed in it).
    ownedScreen = std::make_unique<Form>(plat::WString(), createFormStyle().get());
    auto* page = static_cast<Form*>(ownedScreen.get());
    // This pointer doesn't own the form. Replacing ownedScreen deletes the earlier screen, so the
    // pointer has to be set again right after it.
    result.screen = page;
    const plat::WString styleClass = getAttr(doc, u"class", u"cl");
    result.onload = getAttr(doc, u"onload", u"on");
    result.unonload = getAttr(doc, u"unonload", u"un");
    // Drops the menu of an earlier screen, which finishScreen would otherwise install on this one.
    result.commandMenu.reset();

    std::unique_ptr<MarqueeBand> marquee;
    readScreenChildren(doc, marquee, nullptr);
    if (marquee) page->infoLine.setMarqueeItem(marquee.release());
    finishScreen(page, u"body", styleClass, true);
    return nullptr;
}

Item* StructureTags::tabbodyTag(XmlDocument& doc, bool) {
    // Like a body, a tabbody inside a body is skipped.
    if (bodyOpen) return nullptr;
    const plat::WString selected = getAttr(doc, u"selectedpageid");
    const plat::WString styleClass = getAttr(doc, u"class", u"cl");
    result.onload = getAttr(doc, u"onload", u"on");
    result.unonload = getAttr(doc, u"unonload", u"un");
    const bool turnsByDefault = plat::equalsNoCase(getAttr(doc, u"turnpage"), u"true");
    ownedScreen = std::make_unique<TabbedForm>(plat::WString());
    auto* form = static_cast<TabbedForm*>(ownedScreen.get());
    result.screen = form;
    result.commandMenu.reset();

    // The pages are collected first because createPages needs all their captions at once. From
    // then on, index i means the same page in this list and in the form.
    std::vector<TabPage> pages;
    std::unique_ptr<MarqueeBand> marquee;
    readScreenChildren(doc, marquee, &pages);

    const StyleRef pageStyle = createTabbedFormStyle();
    context.applyPageFont(pageStyle.get());
    form->createPages(u"", captionsOf(pages), {}, pageStyle.get());
    fillPages(form, pages);
    for (size_t i = 0; i < pages.size(); ++i) {
        // A page without a marquee passes null here, since release() on an empty pointer returns
        // null.
        form->setPageMarquee(int(i), pages[i].marquee.release());
        const plat::WString& turn = pages[i].turnpage;
        // The page's own "true" or "false" wins, and any other value falls back to the tabbody's.
        // With "true" on the tabbody, a page saying "false" doesn't turn, while one with an empty
        // value does.
        const bool turns = plat::equalsNoCase(turn, u"true")    ? true
                           : plat::equalsNoCase(turn, u"false") ? false
                                                                : turnsByDefault;
        form->setPageTurn(int(i), turns);
    }
    form->setMarquee(marquee.release());
    // A negative result from pageWithId becomes 0, which selects the first page.
    form->selectPage(std::max(pageWithId(pages, selected), 0));
    finishScreen(form, u"tabbody", styleClass, false);
    return nullptr;
}

void StructureTags::readScreenChildren(XmlDocument& doc, std::unique_ptr<MarqueeBand>& marquee,
                                       std::vector<TabPage>* pages) {
    // Set while children are dispatched, because the dispatcher can reach bodyTag and tabbodyTag
    // again from inside the screen.
    bodyOpen = true;
    if (doc.intoElement()) {
        while (doc.findElement()) {
            const plat::WString tag = doc.getTagName();
            if (pages && isTag(tag, u"page", u"pg")) {
                pages->push_back(readTabPage(context, doc, true));
            } else if (isTag(tag, u"marquee", u"mq")) {
                // Only a marquee that was really built replaces the earlier one. The command block
                // below is assigned whatever its builder returns.
                if (auto band = buildMarquee(context, tag, doc)) marquee = std::move(band);
            } else if (isTag(tag, u"command", u"cmd")) {
                result.commandMenu = menus.buildCommandMenu(doc);
            } else {
                // The returned item is not used: finishScreen later collects the items registered
                // with the context.
                context.dispatchTag(tag, doc, false);
            }
        }
        doc.outOfElement();
    }
    bodyOpen = false;
}

// The title, the style (the page rule, then the class), the registered items, the
// soft-key menu, the listeners and the picture receivers of the page's image items on data
// channel 3.
void StructureTags::finishScreen(Form* page, plat::WStringView rule,
                                 const plat::WString& styleClass, bool bindKeys) {
    PageContext* browser = context.engine();
    // The title is empty only when no head was read, since headTag puts in a fallback. The form
    // then keeps its own title.
    if (!title.empty()) page->setTitle(title);
    Style* style = page->style.get();
    StyleSheet::applyRule(style, rule);
    styles.applyStyleClass(style, styleClass);
    page->applyStyle(style);

    // An item with a parent was already placed in a container, and appending it too would put it
    // in two places.
    for (Item* item : context.takeRegisteredItems())
        if (item && !item->getParent()) page->append(item);

    // The command's ownership passes from the node to the page's menu, so the node must exist, be
    // usable and still hold a command. It is added before the page's own command menu.
    MenuNode* extra = result.extraCommand.get();
    if (extra && extra->isUsable() && extra->getCommand())
        page->menu.addMenuCommand(extra->releaseCommand().release(), nullptr,
                                  createMenuCommandStyle().get(), false);
    menus.installCommandMenu(page, result.commandMenu.get(), nullptr);
    if (bindKeys)
        for (const auto& [key, action] : keyMap) page->keyBindings.bindKey(key, action);

    if (browser) {
        page->eventListener = browser->eventListener();
        page->menu.setCommandListener(browser->commandListener());
    }
    menus.buildCommandListener();
    if (browser) page->cancelListener = browser->cancelListener();
    menus.handOverCommands(page);
    // Pictures of the page's image items arrive on channel 3, picked by the frame's index.
    if (!page->imageReceivers->empty())
        dataChannelMap().insertList(kPictureChannel, page->imageReceivers);
    // Told last, when the page is fully wired. The screen is still owned here at this point.
    if (browser) browser->pageBodyBuilt();
}

Item* StructureTags::headTag(XmlDocument& doc, bool) {
    title = getAttr(doc, u"title", u"t");
    if (title.empty()) title = u"标题栏";
    if (doc.intoElement()) {
        while (doc.findElement()) {
            const plat::WString tag = doc.getTagName();
            if (isTag(tag, u"style", u"sy"))
                styles.styleTag(doc, false);
            else
                context.dispatchTag(tag, doc, false);
        }
        doc.outOfElement();
    }
    return nullptr;
}

Item* StructureTags::redirectfileTag(XmlDocument& doc, bool) {
    plat::WString url = getAttr(doc, u"url");
    // Addresses keep document order and duplicates are not removed; an empty one is dropped.
    if (!url.empty()) result.redirectUrls.push_back(std::move(url));
    return nullptr;
}

Item* StructureTags::ignoreTag(XmlDocument&, bool) {
    return nullptr;
}

// The move leaves null behind, so a second call returns null unless another screen was built.
// PageResult's pointer still refers to the screen, which the caller now owns.
std::unique_ptr<Screen> StructureTags::takeScreen() {
    return std::move(ownedScreen);
}
