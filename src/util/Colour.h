// Colour names and colour texts ("#rrggbb" or a name) to COLORREF values (0x00BBGGRR).
#pragma once

#include "platform/Gdi.h"
#include "platform/Str.h"

// Six hexadecimal digits "rrggbb" of one of the 17 named colours ("aqua" ... "yellow",
// matched case-sensitively); empty for an unknown or empty name.
plat::WString colourNameToHex(plat::WStringView name);

// At most the first six characters read as a hexadecimal number v ("%x"), returned with
// its outer bytes swapped so that "rrggbb" gives red rr, green gg, blue bb. A shorter text
// is a number ("fff" is 0x000fff). Empty text or no digits gives 0.
plat::COLORREF parseHex(plat::WStringView text);

// A text with "#" drops its first character; one without is looked up as a colour name.
// When the rest is hexadecimal, `colour` is set from it and the result is true; otherwise
// `colour` is left alone and the result is false.
bool parseColour(plat::WStringView text, plat::COLORREF& colour);
