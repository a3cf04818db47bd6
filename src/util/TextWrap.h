// Indentation and line wrapping of display text.
#pragma once

#include "platform/Dc.h"
#include "util/TextUtils.h"

// Rewrites `text`: `indent` pairs of blanks open the text and every line after a line
// feed; leading blanks of each line, tabs and carriage returns are dropped, and with no
// indent an empty line is dropped. Applying it twice with the same indent changes nothing.
void indentText(plat::WString& text, int indent);

// Lines of `text` for a first line of `firstWidth` pixels and further lines of `lineWidth`
// pixels, measured with `font`; no lines for empty text. When both widths are 0 or less
// the text is one line as it is; otherwise `text` is first rewritten in place by
// indentText, and when all of it fits `firstWidth` it stays one line (line feeds
// included). A line never reaches its limit: the character that makes the width reach it
// opens the next line. A character wider than the line width ends the wrapping and the
// rest of the text becomes the last line.
WStringList wrapText(plat::WString& text, const plat::Font& font, int firstWidth, int lineWidth,
                     int indent);
