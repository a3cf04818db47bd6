// Turns the text of one qdml page into a screen of widgets. The engine makes one builder
// per page (or command-menu file), calls parsePage once, reads the results from the public
// fields and deletes the builder. Elements go through one ordered tag table (TagTable.h):
// every handler reads its attributes with getAttr, builds widgets with their default style,
// the page font, the global rule of its widget kind and the tag's "class" (in this order),
// and registers top-level widgets with attachItemListener; the body appends them to the
// page's Form in registration order.
#pragma once

#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "page/MenuNode.h"
#include "page/StyleSheet.h"
#include "platform/Dc.h"
#include "platform/Str.h"
#include "ui/Item.h"

class Chart;
class Command;
class Form;
class FormDescriptor;
class HyperlinkItem;
class InlineItem;
class Item;
class LargeCapIndex;
class MarqueeBand;
class PageContext;
class PageRecordView;
class Screen;
class Style;
class TableModel;
class Tree;
class XmlDocument;

// A number of the digits 0-9 only, else the fallback (an empty text included).
int digitsOr(plat::WStringView text, int fallback);

// "sys-refresh" read as a decimal integer ("%d"): -1 when it does not start with one.
int refreshIntervalOf(plat::WStringView text);

// The value of the current element's attribute `longName`, or of `alias` when that is
// empty: the long name wins whenever it has a value. Names are case-sensitive.
plat::WString getAttr(const XmlDocument& doc, plat::WStringView longName,
                      plat::WStringView alias = {});

class PageBuilder {
  public:
    struct LinkRecord;
    PageBuilder();
    virtual ~PageBuilder();
    PageBuilder(const PageBuilder&) = delete;
    PageBuilder& operator=(const PageBuilder&) = delete;

    // Builds the page from its UTF-8 text (up to a zero byte; null gives 0): 1 when it had a
    // root element "qdml" or "qd", else 0. pageRecord and targetScreenId name the shown
    // page when the markup was sent for its screen (-1 for a page load).
    int parsePage(const char* pageText, PageContext* engine, const plat::WString& hostPort = {},
                  PageRecordView* record = nullptr, int screenId = -1);
    // A command-menu file for the record's screen: replaces the screen's soft-key menu with
    // the file's "command"/"recommand" block. Always 0.
    int parseCommandFile(const char* text, PageContext* engine, PageRecordView* record);

    void buildChildren(XmlDocument& doc);
    // The item the tag's handler built and returned (handlers of item rows), else null.
    Item* dispatchTag(plat::WStringView tagName, XmlDocument& doc, bool nested);
    // Registers a top-level item (null is ignored) and puts an ItemActionListener in front
    // of its command listener. Registered items that no container took are deleted with the
    // builder.
    void attachItemListener(Item* item);

    // Page text: UTF-8 -> code page 936 -> wide, as the device converts it.
    static plat::WString decodePageText(std::string_view utf8);
    // "@name;" and "@Encode-name;" references to page variables, replaced by their values
    // (escaped, so that a value is always text and never markup).
    plat::WString expandVariables(plat::WString page) const;

    // --- style sheets ---
    // A "class" value: a comma list of page rules, or one inline "name:value" property.
    Style* applyStyleClass(Style* style, plat::WStringView classText);
    const StyleRule* findPageRule(plat::WStringView name) const;
    // The rules as one: for a property several of them set, the earliest rule wins; the
    // properties then apply in name order.
    Style* mergeRules(const std::vector<const StyleRule*>& rules, Style* style);
    // "font-color"/"fc" of a page rule, for table cells; false when there is no such rule.
    bool cellFontColor(plat::COLORREF& colour, plat::WStringView className) const;
    // "align"/"an" of a page rule: 8 right, 1 centre, 4 otherwise.
    int cellAlign(plat::WStringView className) const;

    // --- command menus ---
    std::unique_ptr<MenuNode> buildCommandMenu(XmlDocument& doc);
    std::unique_ptr<MenuNode> commanditemTag(XmlDocument& doc);
    void makeCommandItem(std::unique_ptr<MenuNode> node);
    void installCommandMenu(Screen* target, MenuNode* node, Command* parentCommand);
    void buildCommandListener();
    void attachItemCommands(Item* item, MenuNode* node, Command* parentCommand);
    void addItemCommand(Item* item, Command* command, Command* parentCommand);
    // Label -> action of every usable node with a command (an existing label keeps its own).
    static void collectCommandActions(const MenuNode* node,
                                      std::map<plat::WString, plat::WString>& actions);

    // --- tag handlers: rows of the tag table ---
    Item* styleTag(XmlDocument& doc, bool nested);
    Item* bodyTag(XmlDocument& doc, bool nested);
    Item* tabbodyTag(XmlDocument& doc, bool nested);
    Item* headTag(XmlDocument& doc, bool nested);
    Item* scommandTag(XmlDocument& doc, bool nested);
    Item* redirectfileTag(XmlDocument& doc, bool nested);
    // Tags whose widgets are not built (yet): the element and its children are skipped.
    Item* ignoreTag(XmlDocument& doc, bool nested);
    // Basic widgets (TextTags.cpp, ButtonTag.cpp, ImageTags.cpp, GridMenuTag.cpp,
    // ListTags.cpp, BasicTags.cpp).
    Item* textTag(XmlDocument& doc, bool nested);
    Item* aTag(XmlDocument& doc, bool nested);
    Item* buttonTag(XmlDocument& doc, bool nested);
    Item* imgTag(XmlDocument& doc, bool nested);
    Item* gifTag(XmlDocument& doc, bool nested);
    Item* affixImgTag(XmlDocument& doc, bool nested);
    Item* grilmenuTag(XmlDocument& doc, bool nested);
    Item* ulTag(XmlDocument& doc, bool nested);
    Item* nobrTag(XmlDocument& doc, bool nested);
    Item* progressbarTag(XmlDocument& doc, bool nested);
    Item* marqueeTag(XmlDocument& doc, bool nested);
    Item* brTag(XmlDocument& doc, bool nested);
    Item* hrTag(XmlDocument& doc, bool nested);
    // The status bar's clock ("time") and new-message icon ("newmsg").
    Item* timeTag(XmlDocument& doc, bool nested);
    Item* newmsgTag(XmlDocument& doc, bool nested);
    // Tabs, trees and rich text (TabTags.cpp, TreeTags.cpp, RichTextTags.cpp).
    Item* tabTag(XmlDocument& doc, bool nested);
    Item* treeTag(XmlDocument& doc, bool nested);
    // One node (under the parent node, or a root without one) and its subtree.
    void treeitemTag(XmlDocument& doc, Item* parentNode, Tree* tree);
    Item* richtextTag(XmlDocument& doc, bool nested);
    // Appends the runs of the current element's children, in order: each child's run, or
    // the runs of a rich-text link.
    void appendRichTextRuns(XmlDocument& doc, std::vector<InlineItem*>& runs);
    // The run of a rich-text child "text"/"te", "space" or "br"; null for other names.
    InlineItem* dispatchRichTextTag(XmlDocument& doc, plat::WStringView tagName);
    // Empties the list; for "a" fills it with the runs of that rich-text link.
    void collectRichTextLinks(std::vector<InlineItem*>& list, XmlDocument& doc,
                              plat::WStringView tagName);
    void richTextATag(std::vector<InlineItem*>& list, XmlDocument& doc);
    InlineItem* richTextTextTag(XmlDocument& doc);
    InlineItem* richTextSpaceTag(XmlDocument& doc);
    InlineItem* richTextBrTag(XmlDocument& doc);
    // A link run with the page font; with a class, the rule "a" and the class as well.
    InlineItem* richTextLinkRun(const plat::WString& text, const LinkRecord& link,
                                const plat::WString* styleClass);
    // Data and state tags (StateTags.cpp, FavouriteTags.cpp, DownloadTag.cpp): they change
    // the engine's state and build nothing.
    Item* sessionTag(XmlDocument& doc, bool nested);
    Item* saveTag(XmlDocument& doc, bool nested);
    Item* desTag(XmlDocument& doc, bool nested);
    Item* memsaveTag(XmlDocument& doc, bool nested);
    Item* keyTag(XmlDocument& doc, bool nested);
    Item* marqueeUpdateTag(XmlDocument& doc, bool nested);
    Item* loginstatusTag(XmlDocument& doc, bool nested);
    Item* addTag(XmlDocument& doc, bool nested);
    Item* autodownTag(XmlDocument& doc, bool nested);
    Item* stockcodeTag(XmlDocument& doc, bool nested);
    Item* saveuserTag(XmlDocument& doc, bool nested);
    Item* addrecentTag(XmlDocument& doc, bool nested);
    Item* downTag(XmlDocument& doc, bool nested);
    // Tables (TableTags.cpp, QuoteTableTags.cpp).
    Item* simpletableTag(XmlDocument& doc, bool nested);
    Item* tableTag(XmlDocument& doc, bool nested);
    // Quote tables (QuoteTableTags.cpp, QuotePanelTags.cpp).
    Item* padindexTag(XmlDocument& doc, bool nested);
    Item* mychooseTag(XmlDocument& doc, bool nested);
    Item* recentbrowserTag(XmlDocument& doc, bool nested);
    Item* detailedTag(XmlDocument& doc, bool nested);
    Item* futureindexTag(XmlDocument& doc, bool nested);
    Item* tableconfigTag(XmlDocument& doc, bool nested);
    Item* stockTopTag(XmlDocument& doc, bool nested);
    Item* priceTag(XmlDocument& doc, bool nested);
    Item* trustTag(XmlDocument& doc, bool nested);
    // What the quote tables share: the attributes each reads and the wiring to the engine.
    struct QuoteTableOptions {
        int lockedColumns = 2;
        bool sendRequestFlag = true;  // "sendreq" "false": no request on the first show
        bool rowClick = true;         // "onrowclick"
        bool timedRefresh = true;     // every "sys-refresh" seconds
        bool headLocked = true;
    };
    void setUpQuoteTable(XmlDocument& doc, LargeCapIndex* table, QuoteTableOptions options);
    template <class Handler, class... Args>
    LargeCapIndex* quoteList(XmlDocument& doc, bool nested, std::unique_ptr<TableModel> model,
                             int appearanceMode, QuoteTableOptions options, Args... args);
    // The quote tables' style with the page font.
    StyleRef quoteTableStyle() const;
    // Forms and input widgets (InputTags.cpp, ChoiceTags.cpp).
    Item* formTag(XmlDocument& doc, bool nested);
    Item* editTag(XmlDocument& doc, bool nested);
    Item* choicegroupTag(XmlDocument& doc, bool nested);
    Item* singlelinechoicegroupTag(XmlDocument& doc, bool nested);
    Item* comboboxTag(XmlDocument& doc, bool nested);
    // The server-site chooser (HostSetTag.cpp): a carrier selector switching between the
    // carriers' site lists.
    Item* hostsetTag(XmlDocument& doc, bool nested);
    // A text holding "#system" is replaced as a whole by the values of the settings its
    // comma pieces name (with every "#system." removed), joined by ","; other text stays.
    plat::WString resolveSettingReferences(const plat::WString& text) const;
    // An initial value the page sent scrambled: with the fixed keys, else with the page
    // keys once a form has begun (before any, the value stays as it is).
    plat::WString unscrambleValue(const plat::WString& value, bool fixedKeys) const;
    // Charts (ChartTags.cpp).
    Item* klineTag(XmlDocument& doc, bool nested);
    Item* dataklineTag(XmlDocument& doc, bool nested);
    Item* datafsTag(XmlDocument& doc, bool nested);
    Item* fundTag(XmlDocument& doc, bool nested);
    void setUpChart(XmlDocument& doc, Chart* chart);
    void applyChartLayout(XmlDocument& doc, Chart* chart);
    // "sys-refresh" as the seconds of a timed refresh; -1 without a number.
    int chartRefreshInterval();
    // Resolves a picture source against the page base and gives the picture to an image
    // item or an image link: "file://" from the resource folder, "http://" fetched once per
    // page and address.
    void loadItemImage(Item* item, const plat::WString& source);
    // The picture of the resource folder that a "file://" source names (the text after the
    // scheme, "/" read as "\"); null for other sources and pictures that do not load. Read
    // once per page build and source (`filePictures`), shared by every item that names it.
    ImagePtr fileImage(const plat::WString& source);
    // The page font as the font of a style and of its focused sub-style (when there is one).
    void applyPageFont(Style* style) const;
    // The link a "text" or "img" inside an "a" becomes: the innermost link's target, script
    // and name, with the page font, the rule "a" and the class.
    HyperlinkItem* linkedItem(const plat::WString& text, plat::WStringView styleClass);

    // A page of "tab" or "tabbody": its attributes and what its children built.
    struct TabPage {
        plat::WString caption, id, turnpage;
        std::vector<std::unique_ptr<Item>> items;
        std::unique_ptr<MarqueeBand> marquee;  // tabbody pages only
    };
    // Reads the current element as a page: "form" and "a" give their items, a "marquee"
    // (with withMarquee) the page's marquee, any other element its item, if it builds one.
    TabPage readTabPage(XmlDocument& doc, bool withMarquee);
    void readScreenChildren(XmlDocument& doc, std::unique_ptr<MarqueeBand>& marquee,
                            std::vector<TabPage>* pages);
    // The marquee item of a "marquee" element; null when it built none.
    std::unique_ptr<MarqueeBand> buildMarquee(plat::WStringView tag, XmlDocument& doc);
    // The end of body and tabbody (title, style, items, menus, listeners, pictures).
    void finishScreen(Form* page, plat::WStringView rule, const plat::WString& styleClass,
                      bool bindKeys);

    // The page's screen, handed to the engine (which then owns it); null when the page
    // built none or the screen is the record's.
    std::unique_ptr<Screen> takeScreen();
    // The screen keeps the page's item commands from now on (listener adapters are kept by
    // their items and the command listener by its screen).
    void handOverListeners(Screen* target);

    // --- what the engine reads after a parse ---
    Screen* screen = nullptr;  // the page's screen (the record's, or the one built here)
    int cacheFlag = 1;
    int updateFlag = 0;
    plat::WString redirect, pageBase, cacheId, title, onload, unonload;
    std::vector<plat::WString> redirectUrls;
    std::vector<std::shared_ptr<FormDescriptor>> forms;  // every form, in document order
    std::unique_ptr<MenuNode> commandMenu;               // the page's soft-key menu
    std::unique_ptr<MenuNode> extraCommand;              // one further soft key (favourites)

    // --- set by the engine before the parse ---
    plat::FontPtr font;  // the engine's page font; may be null

    // --- state of the build, used by the tag handlers ---
    PageContext* browser = nullptr;        // not owned
    PageRecordView* pageRecord = nullptr;  // not owned
    int targetScreenId = -1;
    plat::WString pageHostPort;
    std::map<plat::WString, plat::WString> keyMap;  // key name -> action ("key" tags)
    std::vector<Item*> items;                       // registered top-level items, not owned
    std::vector<Item*> anchorItems;                 // the items of the last "a" element
    std::vector<Item*> formItems;                   // the items built inside form tags
    std::vector<std::shared_ptr<FormDescriptor>> formStack;  // forms opened so far
    struct LinkRecord {
        plat::WString href, name, onclick;
    };
    std::vector<LinkRecord> linkStack;  // the enclosing "a" elements, innermost last
    plat::WString linkBase;
    std::vector<std::unique_ptr<MenuNode>> menuNodes;  // the on-screen command buttons
    std::vector<Item*> commandItems;                   // their items, until the screen takes them
    StyleRuleTable pageRules;
    bool downloadsOk = true;  // no "down" of this page failed ("save" of "sys-tempver")
    // The "http://" pictures fetched while this page is built (null: the fetch failed).
    std::map<plat::WString, ImagePtr> imageQueue;
    // The "file://" pictures read while this page is built, by source (null: none), so
    // that a file named by many items is read and decoded once.
    std::map<plat::WString, ImagePtr> filePictures;

  private:
    struct GroupAttributes;
    GroupAttributes readGroupAttributes(XmlDocument& doc);
    template <class Group>
    Group* newChoiceGroup(const GroupAttributes& a, const plat::WString& caption);
    template <class Group>
    std::unique_ptr<MenuNode> buildOptions(XmlDocument& doc, Group* group, int layout, bool wrap);
    template <class Group>
    void finishGroup(Group* group, const GroupAttributes& a, MenuNode* menu, bool nested);
    void readRootAttributes(XmlDocument& doc);
    void dropOrphanItems();

    std::unique_ptr<Screen> ownedScreen;
    bool bodyOpen = false;  // a body's children are being built
    // Item commands made since the last hand-over to a screen.
    std::vector<std::unique_ptr<Command>> commands;
};
