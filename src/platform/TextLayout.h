// Line breaking for Dc::drawText: paragraphs at line breaks, word wrap at blanks and
// between CJK characters, tab expansion and the end ellipsis. Internal to the platform.
#pragma once

#include <vector>

#include "platform/Dc.h"

namespace plat {

struct TextLine {
    WString text;
    int width = 0;  // pixels, tabs expanded when DT_EXPANDTABS
};

// Tab stops of DT_EXPANDTABS: every eight average character widths.
int tabStopWidth(const Font& font);

// Width of one line as drawText paints it (tabs expanded when `expandTabs`).
int lineWidth(const Font& font, WStringView line, bool expandTabs);

// Lays the text out for a rectangle `maxWidth` wide with the DT_ flags.
std::vector<TextLine> layoutText(const Font& font, WStringView text, unsigned flags, int maxWidth);

// True when a line may break between the characters a and b (one of them is CJK).
bool cjkBreakBetween(char16_t a, char16_t b);

}  // namespace plat
