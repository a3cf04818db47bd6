// The toolkit's cached fonts, each made on first request and kept until the process ends.
// None follows later changes of the settings.
#pragma once

#include "platform/Dc.h"

// The system font.
plat::FontPtr getDefaultFont();
// The system font again, in a cache of its own.
plat::FontPtr getSystemFont();
// The system font at (int)(font height x 0.83) and at font height + 1, the font height
// being that of the UI metrics when the font is first asked for.
plat::FontPtr getSmallFont();
plat::FontPtr getLargeFont();

// A font's smallest step: three quarters of its cell height, in whole pixels of the 240-pixel
// screen, so a larger screen steps as the small one.
int smallestFontStep(int height);
// The font's description at another cell height.
plat::FontPtr fontOfCell(const plat::FontPtr& font, int height);
// The largest step of the font, from itself down to its smallest step, in which the text is
// at most `room` wide; null when none is.
plat::FontPtr fittingFont(const plat::FontPtr& font, plat::WStringView text, int room);
