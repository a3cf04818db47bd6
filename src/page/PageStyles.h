// The page's own style rules: the "style" tag (a linked file and inline text), "class"
// values applied to widget styles, and the two rule lookups of the table tags. The rules
// live for one page.
#pragma once

#include <vector>

#include "page/StyleSheet.h"
#include "page/TagTable.h"
#include "platform/Dc.h"
#include "platform/Str.h"

class BuildContext;
class Item;
class Style;
class XmlDocument;

class PageStyles {
  public:
    explicit PageStyles(BuildContext& context) : context(context) {}
    void registerIn(TagHandlers& table);

    Item* styleTag(XmlDocument& doc, bool nested);
    // A "class" value: a comma list of page rules, or one inline "name:value" property.
    Style* applyStyleClass(Style* style, plat::WStringView classText) const;
    const StyleRule* findPageRule(plat::WStringView name) const;
    // The rules as one: for a property several of them set, the earliest rule wins; the
    // properties then apply in name order.
    static Style* mergeRules(const std::vector<const StyleRule*>& rules, Style* style);
    // "font-color"/"fc" of a page rule, for table cells; false when there is no such rule.
    bool cellFontColor(plat::COLORREF& colour, plat::WStringView className) const;
    // "align"/"an" of a page rule: 8 right, 1 centre, 4 otherwise.
    int cellAlign(plat::WStringView className) const;
    // A new page starts without rules.
    void clearRules() { pageRules.clear(); }

  private:
    BuildContext& context;
    StyleRuleTable pageRules;
};
