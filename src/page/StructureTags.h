// The tags that give a page its frame: the body (the page's Form), the tabbody (a
// TabbedForm of pages), the head (the title) and the addresses to fetch after the page;
// "fs" matches and does nothing.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "page/TagTable.h"
#include "platform/Str.h"

class BuildContext;
class CommandMenus;
class Form;
class Item;
class MarqueeBand;
class PageStyles;
class Screen;
class XmlDocument;
struct PageResult;
struct TabPage;

class StructureTags {
  public:
    using KeyBindings = std::map<plat::WString, plat::WString>;
    // `keys`: the page's key bindings ("key" tags), which the body gives its form.
    StructureTags(BuildContext& context, PageStyles& styles, CommandMenus& menus,
                  PageResult& result, const KeyBindings& keys);
    ~StructureTags();
    StructureTags(const StructureTags&) = delete;
    StructureTags& operator=(const StructureTags&) = delete;
    void registerIn(TagHandlers& table);

    Item* bodyTag(XmlDocument& doc, bool nested);
    Item* tabbodyTag(XmlDocument& doc, bool nested);
    Item* headTag(XmlDocument& doc, bool nested);
    Item* redirectfileTag(XmlDocument& doc, bool nested);
    // Tags whose widgets are not built: the element and its children are skipped.
    Item* ignoreTag(XmlDocument& doc, bool nested);

    // The screen body or tabbody built, for the engine (which then owns it); null when the
    // page built none.
    std::unique_ptr<Screen> takeScreen();

  private:
    // The children of body and tabbody: the last marquee, the last command block, the pages
    // (of a tabbody, when pages is given) and every other element through the dispatcher.
    void readScreenChildren(XmlDocument& doc, std::unique_ptr<MarqueeBand>& marquee,
                            std::vector<TabPage>* pages);
    // The end of body and tabbody (title, style, items, menus, listeners, pictures).
    void finishScreen(Form* page, plat::WStringView rule, const plat::WString& styleClass,
                      bool bindKeys);

    BuildContext& context;
    PageStyles& styles;
    CommandMenus& menus;
    PageResult& result;
    const KeyBindings& keyMap;
    std::unique_ptr<Screen> ownedScreen;
    bool bodyOpen = false;  // a body's children are being built
    plat::WString title;    // the head's, for a body or tabbody after it
};
