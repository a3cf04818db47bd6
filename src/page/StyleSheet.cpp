/*
 * Turns sheet text into StyleRule objects and applies them to a Style. Text is cut at line ends,
 * each line goes through parseRule, and parseRules hands each result to a callback; parseSheet's
 * callback files it in the global table. applyRule then looks a name up there and passes its
 * properties one at a time to applyProperty, so a sheet must be parsed before its rules can take
 * effect.
 */
#include "page/StyleSheet.h"

namespace {

plat::WStringView trimmed(plat::WStringView v) {
    auto space = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    size_t b = 0, e = v.size();
    while (b < e && space(v[b])) ++b;
    while (e > b && space(v[e - 1])) --e;
    return v.substr(b, e - b);
}

}  // namespace

StyleRuleTable& globalStyleRules() {
    static StyleRuleTable table;
    return table;
}

StyleRuleTable& styleFileRules() {
    static StyleRuleTable table;
    return table;
}

StyleRulePtr StyleSheet::parseRule(plat::WStringView line) {
    line = trimmed(line);
    const size_t open = line.find(u'{');
    if (open == plat::WStringView::npos) return nullptr;
    auto rule = std::make_shared<StyleRule>();
    rule->name = plat::WString(trimmed(line.substr(0, open)));
    if (rule->name.empty()) return nullptr;
    const size_t close = line.find(u'}');
    // Without a "}" after the "{" the rule is kept with its name and no properties, so it still
    // takes its place in a table.
    if (close == plat::WStringView::npos || close < open) return rule;
    const plat::WStringView body = line.substr(open + 1, close - open - 1);
    // The bound is inclusive and start moves one past the separator: with "a:1" as the body, end
    // is 3 and start becomes 4, which ends the loop.
    for (size_t start = 0; start <= body.size();) {
        size_t end = body.find(u';', start);
        if (end == plat::WStringView::npos) end = body.size();
        const plat::WStringView piece = trimmed(body.substr(start, end - start));
        start = end + 1;
        if (piece.empty()) continue;
        const size_t colon = piece.find(u':');
        if (colon == plat::WStringView::npos) {
            // Filed under an empty name, which applyProperty ignores.
            rule->properties.emplace(plat::WString(), plat::WString(piece));
        } else {
            rule->properties.emplace(plat::WString(trimmed(piece.substr(0, colon))),
                                     plat::WString(trimmed(piece.substr(colon + 1))));
        }
    }
    return rule;
}

void StyleSheet::parseRules(plat::WStringView text, const std::function<void(StyleRulePtr)>& add) {
    if (text.empty()) return;
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find(u'\n', start);
        if (end == plat::WStringView::npos) end = text.size();
        StyleRulePtr rule = parseRule(text.substr(start, end - start));
        start = end + 1;
        if (rule) add(std::move(rule));
    }
}

void StyleSheet::parseSheet(plat::WStringView text) {
    parseRules(text, [](StyleRulePtr rule) { addRule(rule->name, rule); });
}

void StyleSheet::addRule(const plat::WString& name, StyleRulePtr rule) {
    globalStyleRules().emplace(name, std::move(rule));
}

void StyleSheet::applyRule(Style* style, plat::WStringView name) {
    if (!style || name.empty()) return;
    const StyleRuleTable& rules = globalStyleRules();
    const auto it = rules.find(name);
    if (it != rules.end()) applyRule(style, *it->second);
}

void StyleSheet::applyRule(Style* style, const StyleRule& rule) {
    for (const auto& [property, value] : rule.properties) applyProperty(style, property, value);
}
