#include "page/PageStyles.h"

#include <algorithm>

#include "page/BuildContext.h"
#include "page/PageBuilder.h"
#include "page/PageContext.h"
#include "page/XmlDocument.h"
#include "util/Colour.h"
#include "util/TextUtils.h"

namespace {

constexpr TagBinding<PageStyles> kBindings[] = {
    {TagId::Style, &PageStyles::styleTag},
};

}  // namespace

void PageStyles::registerIn(TagHandlers& table) {
    table.add(*this, kBindings);
}

Item* PageStyles::styleTag(XmlDocument& doc, bool) {
    PageContext* browser = context.engine();
    const plat::WString href = getAttr(doc, u"href", u"hf");
    if (!href.empty() && browser) {
        if (!plat::equalsNoCase(href, browser->lastStyleHref())) {
            StyleRuleTable& fileRules = styleFileRules();
            fileRules.clear();
            const std::optional<std::string> bytes = browser->loadContent(href);
            // Remembered even when the read failed: the same file is not tried again until
            // another one was named.
            browser->setLastStyleHref(href);
            if (bytes) {
                StyleSheet::parseRules(PageBuilder::decodePageText(*bytes), [&](StyleRulePtr rule) {
                    fileRules.emplace(rule->name, rule);
                });
            }
        }
        for (const auto& [name, rule] : styleFileRules()) pageRules.emplace(name, rule);
    }
    const plat::WString text = doc.getData();
    if (!text.empty())
        StyleSheet::parseRules(text, [&](StyleRulePtr rule) { pageRules[rule->name] = rule; });
    return nullptr;
}

Style* PageStyles::applyStyleClass(Style* style, plat::WStringView classText) const {
    if (!style || classText.empty()) return style;
    const size_t colon = classText.find(u':');
    if (colon != plat::WStringView::npos) {
        // One inline property; blanks around the colon stay part of the name or value.
        StyleSheet::applyProperty(style, classText.substr(0, colon), classText.substr(colon + 1));
        return style;
    }
    // The comma list as splitString cuts it (each name trimmed), without copying the names.
    std::vector<const StyleRule*> rules;
    for (size_t start = 0;;) {
        const size_t comma = classText.find(u',', start);
        if (const StyleRule* rule =
                findPageRule(plat::trimView(classText.substr(start, comma - start))))
            rules.push_back(rule);
        if (comma == plat::WStringView::npos) break;
        start = comma + 1;
    }
    return mergeRules(rules, style);
}

const StyleRule* PageStyles::findPageRule(plat::WStringView name) const {
    const auto it = pageRules.find(name);
    return it == pageRules.end() ? nullptr : it->second.get();
}

Style* PageStyles::mergeRules(const std::vector<const StyleRule*>& rules, Style* style) {
    if (!style) return nullptr;
    if (rules.size() == 1) {
        // A rule's own properties are already unique and in name order.
        StyleSheet::applyRule(style, *rules.front());
        return style;
    }
    using Property = std::map<plat::WString, plat::WString>::value_type;
    std::vector<const Property*> merged;
    for (const StyleRule* rule : rules)
        for (const Property& property : rule->properties) merged.push_back(&property);
    // Stable, so that of the entries of one name the earliest rule's comes first and stays.
    std::stable_sort(merged.begin(), merged.end(),
                     [](const Property* a, const Property* b) { return a->first < b->first; });
    const Property* last = nullptr;
    for (const Property* property : merged) {
        if (last && last->first == property->first) continue;
        last = property;
        StyleSheet::applyProperty(style, property->first, property->second);
    }
    return style;
}

namespace {

// The property's value, or the alias's when that is empty or absent (exact names).
plat::WString ruleValue(const StyleRule& rule, const plat::WString& name,
                        const plat::WString& alias) {
    auto it = rule.properties.find(name);
    if (it != rule.properties.end() && !it->second.empty()) return it->second;
    it = rule.properties.find(alias);
    return it == rule.properties.end() ? plat::WString() : it->second;
}

}  // namespace

bool PageStyles::cellFontColor(plat::COLORREF& colour, plat::WStringView className) const {
    const StyleRule* rule = findPageRule(className);
    if (!rule) return false;
    parseColour(ruleValue(*rule, u"font-color", u"fc"), colour);
    return true;
}

int PageStyles::cellAlign(plat::WStringView className) const {
    const StyleRule* rule = findPageRule(className);
    if (!rule) return 4;
    const plat::WString value = ruleValue(*rule, u"align", u"an");
    if (plat::equalsNoCase(value, u"right")) return 8;
    if (plat::equalsNoCase(value, u"center")) return 1;
    return 4;
}
