// The process-wide texts of marquees by their id: the markup's "marqueeUpdate" stores a
// text under an id, and a marquee with that id shows it the next time it is shown.
// User-interface thread only.
#pragma once

#include <map>

#include "platform/Str.h"

using MarqueeTextMap = std::map<plat::WString, plat::WString>;

MarqueeTextMap& marqueeTexts();
