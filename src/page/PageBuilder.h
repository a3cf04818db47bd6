// Turns the text of one qdml page into a screen of widgets. The engine makes one builder
// per page (or command-menu file), calls parsePage once, reads the results from the
// PageResult fields and deletes the builder. The builder walks the document and hands each
// element to its handler through the ordered tag table (TagTable.h); the handlers live in
// tag groups of their kind, which share one BuildContext and keep their own state.
#pragma once

#include <map>
#include <memory>
#include <string_view>

#include "page/PageResult.h"
#include "platform/Dc.h"
#include "platform/Str.h"

class BuildContext;
class Item;
class MenuNode;
class PageContext;
class PageRecordView;
class PageStyles;
struct TagGroups;
class Screen;
class XmlDocument;

class PageBuilder : public PageResult {
  public:
    PageBuilder();
    ~PageBuilder();
    PageBuilder(const PageBuilder&) = delete;
    PageBuilder& operator=(const PageBuilder&) = delete;

    // Builds the page from its UTF-8 text (up to a zero byte; null gives 0): 1 when it had a
    // root element "qdml" or "qd", else 0. record and screenId name the shown page when the
    // markup was sent for its screen (-1 for a page load).
    int parsePage(const char* pageText, PageContext* engine, const plat::WString& hostPort = {},
                  PageRecordView* record = nullptr, int screenId = -1);
    // A command-menu file for the record's screen: replaces the screen's soft-key menu with
    // the file's "command"/"recommand" block. Always 0.
    int parseCommandFile(const char* text, PageContext* engine, PageRecordView* record);

    void buildChildren(XmlDocument& doc);
    // The item the tag's handler built and returned (handlers of item rows), else null.
    Item* dispatchTag(plat::WStringView tagName, XmlDocument& doc, bool nested);
    // Registers a top-level item (null is ignored) and puts an ItemActionListener in front
    // of its command listener. Registered items that no container took go with the builder.
    void attachItemListener(Item* item);

    // Page text: UTF-8 -> code page 936 -> wide, as the device converts it.
    static plat::WString decodePageText(std::string_view utf8);
    // "@name;" and "@Encode-name;" references to the engine's page variables, replaced by
    // their values (escaped, so that a value is always text and never markup).
    static plat::WString expandVariables(plat::WString page, PageContext* engine);
    // Label -> action of every usable node with a command (an existing label keeps its own).
    static void collectCommandActions(const MenuNode* node,
                                      std::map<plat::WString, plat::WString>& actions);

    // The page's screen, handed to the engine (which then owns it); null when the page
    // built none or the screen is the record's.
    std::unique_ptr<Screen> takeScreen();
    // The screen keeps the page's item commands from now on (listener adapters are kept by
    // their items and the command listener by its screen).
    void handOverListeners(Screen* target);

    // What the tags left for the containers around them, and the page's style rules.
    const BuildContext& buildContext() const;
    const PageStyles& pageStyles() const;
    // Key name -> action of the page's "key" tags.
    const std::map<plat::WString, plat::WString>& keyBindings() const;

    // Set by the engine before the parse: its page font; may be null.
    plat::FontPtr font;

  private:
    void readRootAttributes(XmlDocument& doc);

    std::unique_ptr<TagGroups> groups;
};
