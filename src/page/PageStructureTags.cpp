// The tags that give a page its frame: the body (the page's Form), the head (its title) and
// the addresses to fetch after the page.
#include "page/PageBuilder.h"
#include "page/PageContext.h"
#include "page/TagTable.h"
#include "page/XmlDocument.h"
#include "ui/Command.h"
#include "ui/DataHandler.h"
#include "ui/DefaultStyles.h"
#include "ui/Form.h"
#include "ui/WidgetInterfaces.h"

Item* PageBuilder::bodyTag(XmlDocument& doc, bool) {
    // A body inside the body would delete the screen being built under it: it is skipped.
    if (bodyOpen) return nullptr;
    // A second body replaces the first one's screen (and the items placed in it).
    ownedScreen = std::make_unique<Form>(plat::WString(), createFormStyle().get());
    auto* page = static_cast<Form*>(ownedScreen.get());
    screen = page;
    const plat::WString styleClass = getAttr(doc, u"class", u"cl");
    onload = getAttr(doc, u"onload", u"on");
    unonload = getAttr(doc, u"unonload", u"un");
    commandMenu.reset();

    std::unique_ptr<MarqueeBand> marquee;
    readScreenChildren(doc, marquee, nullptr);
    if (marquee) page->infoLine.setMarqueeItem(marquee.release());
    finishScreen(page, u"body", styleClass, true);
    return nullptr;
}

// The children of body and tabbody: the last marquee, the last command block, the pages
// (of a tabbody, when pages is given) and every other element through the dispatcher.
void PageBuilder::readScreenChildren(XmlDocument& doc, std::unique_ptr<MarqueeBand>& marquee,
                                     std::vector<TabPage>* pages) {
    bodyOpen = true;
    if (doc.intoElement()) {
        while (doc.findElement()) {
            const plat::WString tag = doc.getTagName();
            if (pages && isTag(tag, u"page", u"pg")) {
                pages->push_back(readTabPage(doc, true));
            } else if (isTag(tag, u"marquee", u"mq")) {
                if (auto band = buildMarquee(tag, doc)) marquee = std::move(band);
            } else if (isTag(tag, u"command", u"cmd")) {
                commandMenu = buildCommandMenu(doc);
            } else {
                dispatchTag(tag, doc, false);
            }
        }
        doc.outOfElement();
    }
    bodyOpen = false;
}

std::unique_ptr<MarqueeBand> PageBuilder::buildMarquee(plat::WStringView tag, XmlDocument& doc) {
    std::unique_ptr<Item> built(dispatchTag(tag, doc, true));
    auto* band = dynamic_cast<MarqueeBand*>(built.get());
    if (band) built.release();
    return std::unique_ptr<MarqueeBand>(band);
}

// What body and tabbody do once their children are built: the title, the style (the page
// rule, then the class), the registered items, the soft-key menu, the listeners and the
// picture receivers of the page's image items on data channel 3.
void PageBuilder::finishScreen(Form* page, plat::WStringView rule, const plat::WString& styleClass,
                               bool bindKeys) {
    if (!title.empty()) page->setTitle(title);
    Style* style = page->style.get();
    StyleSheet::applyRule(style, rule);
    applyStyleClass(style, styleClass);
    page->applyStyle(style);

    for (Item* item : items)
        if (item && !item->getParent()) page->append(item);
    items.clear();

    if (extraCommand && extraCommand->isUsable() && extraCommand->getCommand())
        page->menu.addMenuCommand(extraCommand->releaseCommand().release(), nullptr,
                                  createMenuCommandStyle().get(), false);
    installCommandMenu(page, commandMenu.get(), nullptr);
    if (bindKeys)
        for (const auto& [key, action] : keyMap) page->keyBindings.bindKey(key, action);

    if (browser) {
        page->eventListener = browser->eventListener();
        page->menu.setCommandListener(browser->commandListener());
    }
    buildCommandListener();
    if (browser) page->cancelListener = browser->cancelListener();
    handOverListeners(page);
    // Pictures of the page's image items arrive on channel 3, picked by the frame's index.
    if (!page->imageReceivers->empty())
        dataChannelMap().insertList(kPictureChannel, page->imageReceivers);
    if (browser) browser->pageBodyBuilt();
}

Item* PageBuilder::headTag(XmlDocument& doc, bool) {
    title = getAttr(doc, u"title", u"t");
    if (title.empty()) title = u"标题栏";
    if (doc.intoElement()) {
        while (doc.findElement()) {
            const plat::WString tag = doc.getTagName();
            if (isTag(tag, u"style", u"sy"))
                styleTag(doc, false);
            else
                dispatchTag(tag, doc, false);
        }
        doc.outOfElement();
    }
    return nullptr;
}

Item* PageBuilder::redirectfileTag(XmlDocument& doc, bool) {
    plat::WString url = getAttr(doc, u"url");
    if (!url.empty()) redirectUrls.push_back(std::move(url));
    return nullptr;
}
