// The page style sheets: a small CSS-like text of one rule per line, "name { prop: value;
// ... }", parsed into rule tables, and the code that applies a rule or one property to a
// Style. The default sheet's rules are named after widget kinds and apply to every widget
// of that kind; page rules apply through "class" attributes (PageBuilder).
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "platform/Str.h"

class Style;

struct StyleRule {
    plat::WString name;
    // Ordered by the names' code units; when a rule names a property twice the first wins.
    std::map<plat::WString, plat::WString> properties;
};

// Rules are never changed once parsed; tables share them.
using StyleRulePtr = std::shared_ptr<const StyleRule>;
// Rule name (case-sensitive) to rule.
// Looked up by view, without a copy of the name.
using StyleRuleTable = std::map<plat::WString, StyleRulePtr, std::less<>>;

// The default sheet's rules, filled once at start-up before the first page.
StyleRuleTable& globalStyleRules();
// The rules of the style file a page linked last; kept while pages name the same file.
StyleRuleTable& styleFileRules();

class StyleSheet {
  public:
    // Parses a whole sheet into globalStyleRules (a later rule of a known name is dropped).
    static void parseSheet(plat::WStringView text);
    // Calls `add` with every rule of the text that has a name, in line order.
    static void parseRules(plat::WStringView text, const std::function<void(StyleRulePtr)>& add);
    // One line; null when it holds no rule (no "{" or no name).
    static StyleRulePtr parseRule(plat::WStringView line);
    static void addRule(const plat::WString& name, StyleRulePtr rule);
    // Applies the global rule of that name, property by property in the rule's order.
    static void applyRule(Style* style, plat::WStringView name);
    static void applyRule(Style* style, const StyleRule& rule);

    // Changes the style according to one property (long name or alias; "focus-" and
    // "foc-" prefixed names change the focused sub-style). Unknown names and values that do
    // not parse change nothing.
    static void applyProperty(Style* style, plat::WStringView name, plat::WStringView value);
    // The six hexadecimal digits of a colour value ("#rrggbb" or a colour name), or empty
    // when the value is not a colour.
    static plat::WString normalizeColor(plat::WStringView value);

  private:
    static void applyFontProperty(Style* style, plat::WStringView name, plat::WStringView value);
    static void applyBackgroundProperty(Style* style, plat::WStringView name,
                                        plat::WStringView value);
    static void applyBorderProperty(Style* style, plat::WStringView name, plat::WStringView value);
    static void applyTableProperty(Style* style, plat::WStringView name, plat::WStringView value);
    static void applyStatusProperty(Style* style, plat::WStringView name, plat::WStringView value);
    static void applyMenuProperty(Style* style, plat::WStringView name, plat::WStringView value);
    static void applyFocusProperty(Style* style, plat::WStringView name, plat::WStringView value);
    static bool applyComboProperty(Style* style, plat::WStringView name, plat::WStringView value);
};
