// The process-wide texts of marquees by their id: the markup's "marqueeUpdate" stores a
// text under an id, and a marquee with that id shows it the next time it is shown.
// User-interface thread only.
#pragma once

#include <cstddef>
#include <map>

#include "platform/Str.h"

using MarqueeTextMap = std::map<plat::WString, plat::WString>;

// The marquee texts kept at most: pages name the ids, so without a bound a server would
// grow the map for the whole run. Past it a new id is not kept (ids kept still change).
constexpr std::size_t kMaxMarqueeTexts = 1000;

MarqueeTextMap& marqueeTexts();
