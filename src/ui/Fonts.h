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
