// A text dump of a Style for golden tests: one line per field that differs from a fresh
// Style, then the property bag in its order; sub-styles are dumped indented below their
// line. Colours are written "#rrggbb" (as style sheets write them).
#pragma once

#include <string>

#include "platform/Gdi.h"

class Style;

namespace testsupport {

std::string dumpStyle(const Style* style, int indent = 0);
std::string colourText(plat::COLORREF c);

}  // namespace testsupport
