// The static table tags: "simpletable"/"sta" (a TableItem of texts) and "table"/"ta" (a
// FixTableItem over a TableModel). Cell colours and alignments come from the page's class
// rules; a "command"/"cmd" child is the table's own menu.
#pragma once

#include "page/TagTable.h"

class BuildContext;
class CommandMenus;
class Item;
class PageStyles;
class XmlDocument;

class TableTags {
  public:
    TableTags(BuildContext& context, PageStyles& styles, CommandMenus& menus)
        : context(context), styles(styles), menus(menus) {}
    void registerIn(TagHandlers& table);

    Item* simpletableTag(XmlDocument& doc, bool nested);
    Item* tableTag(XmlDocument& doc, bool nested);

  private:
    BuildContext& context;
    PageStyles& styles;
    CommandMenus& menus;
};
