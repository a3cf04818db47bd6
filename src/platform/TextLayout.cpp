#include "platform/TextLayout.h"

#include <algorithm>

namespace plat {

namespace {

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == 0x3000;
}

// Ideographs, kana, hangul, CJK punctuation and full-width forms: text in which a line may
// break between any two characters.
bool isCjk(char16_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0xD800 && c <= 0xDBFF);
}

bool isLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Advance of the character at i (a surrogate pair as one), with tabs expanded from the
// line's start at `x`.
int advanceAt(const Font& font, WStringView s, size_t i, int x, int tab, bool expandTabs) {
    if (s[i] == u'\t' && expandTabs) return tab > 0 ? (x / tab + 1) * tab - x : 0;
    if (i + 1 < s.size() && s[i] >= 0xD800 && s[i] <= 0xDBFF && isLowSurrogate(s[i + 1]))
        return font.textExtent(s.substr(i, 2)).cx;
    if (isLowSurrogate(s[i]) && i > 0 && s[i - 1] >= 0xD800 && s[i - 1] <= 0xDBFF) return 0;
    return font.charWidth(s[i]);
}

// Breaks one paragraph into lines no wider than maxWidth where it can: at blanks (which
// are dropped at the break) and between CJK characters. A word wider than the line stays
// whole.
void wrapParagraph(const Font& font, WStringView p, int maxWidth, bool expandTabs,
                   std::vector<TextLine>& out) {
    const int tab = tabStopWidth(font);
    size_t start = 0;
    while (true) {
        int w = 0;
        size_t breakAt = WString::npos;  // the last place the line may end
        bool mustBreak = false;
        for (size_t i = start; i < p.size(); ++i) {
            const bool blank = isBlank(p[i]);
            if (i > start &&
                (blank || (!isLowSurrogate(p[i]) && cjkBreakBetween(p[i - 1], p[i])))) {
                breakAt = i;
                if (w > maxWidth) {  // the end of a word that was too long by itself
                    mustBreak = true;
                    break;
                }
            }
            const int cw = advanceAt(font, p, i, w, tab, expandTabs);
            if (!blank && i > start && w + cw > maxWidth && breakAt != WString::npos) {
                mustBreak = true;
                break;
            }
            w += cw;
        }
        if (!mustBreak) {
            const WStringView rest = p.substr(start);
            out.push_back(TextLine{WString(rest), lineWidth(font, rest, expandTabs)});
            return;
        }
        WStringView line = p.substr(start, breakAt - start);
        while (!line.empty() && isBlank(line.back())) line.remove_suffix(1);
        out.push_back(TextLine{WString(line), lineWidth(font, line, expandTabs)});
        start = breakAt;
        while (start < p.size() && isBlank(p[start])) ++start;
        if (start >= p.size()) return;
    }
}

// Cuts a line that is wider than maxWidth and ends it with "...".
void addEllipsis(const Font& font, TextLine& line, int maxWidth, bool expandTabs) {
    if (line.width <= maxWidth) return;
    const WStringView dots = u"...";
    const int dotsWidth = font.textExtent(dots).cx;
    WString& t = line.text;
    while (!t.empty() && lineWidth(font, t, expandTabs) + dotsWidth > maxWidth) {
        t.pop_back();
        if (!t.empty() && t.back() >= 0xD800 && t.back() <= 0xDBFF) t.pop_back();
    }
    t += dots;
    line.width = lineWidth(font, t, expandTabs);
}

}  // namespace

bool cjkBreakBetween(char16_t a, char16_t b) {
    return isCjk(a) || isCjk(b);
}

int tabStopWidth(const Font& font) {
    return 8 * std::max(1, font.metrics().aveCharWidth);
}

int lineWidth(const Font& font, WStringView line, bool expandTabs) {
    if (!expandTabs || line.find(u'\t') == WStringView::npos) return font.textExtent(line).cx;
    const int tab = tabStopWidth(font);
    int w = 0;
    for (size_t i = 0; i < line.size(); ++i) w += advanceAt(font, line, i, w, tab, true);
    return w;
}

std::vector<TextLine> layoutText(const Font& font, WStringView text, unsigned flags, int maxWidth) {
    const bool expandTabs = flags & DT_EXPANDTABS;
    std::vector<TextLine> lines;
    if (flags & DT_SINGLELINE) {
        lines.push_back(TextLine{WString(text), lineWidth(font, text, expandTabs)});
    } else {
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find_first_of(u"\r\n", start);
            if (end == WStringView::npos) end = text.size();
            const WStringView para = text.substr(start, end - start);
            if (flags & DT_WORDBREAK)
                wrapParagraph(font, para, maxWidth, expandTabs, lines);
            else
                lines.push_back(TextLine{WString(para), lineWidth(font, para, expandTabs)});
            if (end >= text.size()) break;
            start =
                end +
                ((text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') ? 2 : 1);
            if (start == text.size()) break;  // a final line break starts no further line
        }
    }
    if (flags & DT_END_ELLIPSIS) {
        for (TextLine& line : lines) addEllipsis(font, line, maxWidth, expandTabs);
    }
    return lines;
}

}  // namespace plat
