#include "util/TextWrap.h"

#include <algorithm>

namespace {

// Units that are skipped at the start of a line. Tabs and carriage returns are dropped
// anyway; skipping them together with the blanks keeps the rewrite idempotent.
bool isSkippedAtLineStart(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r';
}

// Breaks indented text into lines.
WStringList wrapLines(plat::WStringView text, const plat::Font& font, int firstWidth,
                      int lineWidth) {
    WStringList lines;
    int limit = firstWidth;
    bool first = true;
    size_t start = 0;
    int sum = 0;
    for (size_t i = 0; i < text.size();) {
        const int w = font.charWidth(text[i]);
        if (w > limit) {
            if (first) first = false, limit = lineWidth;
            if (w > limit) break;
        }
        if (text[i] == u'\n') {
            lines.push_back(plat::trimRight(text.substr(start, i - start)));
            start = ++i;
            sum = 0;
            limit = lineWidth;
            continue;
        }
        if (sum + w >= limit && i > start) {
            // Character i opens the next line and is examined again there; a line that
            // breaks at blanks starts after them.
            lines.emplace_back(text.substr(start, i - start));
            first = false;
            while (i < text.size() && text[i] == u' ') ++i;
            start = i;
            sum = 0;
            limit = lineWidth;
            continue;
        }
        sum += w;
        ++i;
    }
    plat::WString last = plat::trimRight(text.substr(start));
    if (!last.empty()) lines.push_back(std::move(last));
    return lines;
}

}  // namespace

void indentText(plat::WString& text, int indent) {
    // Nothing to indent, skip or drop: the text stays as it is.
    if (indent <= 0 && (text.empty() || !isSkippedAtLineStart(text[0])) &&
        std::none_of(text.begin(), text.end(),
                     [](char16_t c) { return c == u'\t' || c == u'\r' || c == u'\n'; }))
        return;
    const plat::WString pad(size_t(indent > 0 ? indent : 0) * 2, u' ');
    plat::WString out = pad;
    out.reserve(text.size() + pad.size() * 2);
    size_t i = 0;
    while (i < text.size() && isSkippedAtLineStart(text[i])) ++i;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\t' || c == u'\r') continue;
        if (c != u'\n') {
            out.push_back(c);
            continue;
        }
        if (out.empty() || out.back() != u'\n') out.push_back(u'\n');
        while (i + 1 < text.size() && isSkippedAtLineStart(text[i + 1])) ++i;
        out += pad;
    }
    text = std::move(out);
}

WStringList wrapText(plat::WString& text, const plat::Font& font, int firstWidth, int lineWidth,
                     int indent) {
    if (text.empty()) return {};
    if (firstWidth <= 0 && lineWidth <= 0) return {text};
    indentText(text, indent);
    if (font.textExtent(text).cx <= firstWidth) return {text};
    return wrapLines(text, font, firstWidth, lineWidth);
}
