// The composite tags: "tab" (a TabItem among the page's items, every child a page) and
// "tree"/"te" with its "treeitem"/"ti" nodes (TabTags.cpp), and "richtext"/"rt", whose
// inline flow holds the runs of its children: "text"/"te", "space", "br" and "a" links
// (RichTextTags.cpp).
#pragma once

#include <vector>

#include "page/BuildContext.h"
#include "page/TagTable.h"
#include "platform/Str.h"

class InlineItem;
class Item;
class PageStyles;
class Tree;
class XmlDocument;

class TabTreeTextTags {
  public:
    TabTreeTextTags(BuildContext& context, PageStyles& styles) : context(context), styles(styles) {}
    void registerIn(TagHandlers& table);

    // Always registers the tab control, whatever encloses it, and returns nothing.
    Item* tabTag(XmlDocument& doc, bool nested);
    Item* treeTag(XmlDocument& doc, bool nested);
    // One node (under the parent node, or a root without one) and its subtree.
    void treeitemTag(XmlDocument& doc, Item* parentNode, Tree* tree);
    // Null when it holds nothing.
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

  private:
    // A link run with the page font; with a class, the rule "a" and the class as well.
    InlineItem* richTextLinkRun(const plat::WString& text, const BuildContext::LinkRecord& link,
                                const plat::WString* styleClass);

    BuildContext& context;
    PageStyles& styles;
    // The directory of the last rich-text link whose address holds two or more "/", which
    // completes later link addresses; empty at the start of a page.
    plat::WString linkBase;
};
