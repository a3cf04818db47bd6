// What both forms of the speed test get from the engine besides the sites: the transport
// mode recorded when a site address was last resolved (255 before the first), the carrier,
// the engine part that records the chosen site, and the program's message box.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/Str.h"

class BrowserSites;

struct SpeedTestContext {
    int mode = 255;
    plat::WString carrierName;
    BrowserSites* sites = nullptr;
    std::function<int(plat::WStringView text, plat::WStringView caption, unsigned type)> messageBox;
};
