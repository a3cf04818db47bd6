// What both forms of the speed test get from the engine besides the sites: the transport
// mode recorded when a site address was last resolved (255 before the first), the carrier,
// the engine part that records the chosen site, and the program's message box; and the
// texts both show.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/Str.h"
#include "util/SiteEntry.h"

class BrowserSites;

struct SpeedTestContext {
    int mode = 255;
    plat::WString carrierName;
    BrowserSites* sites = nullptr;
    std::function<int(plat::WStringView text, plat::WStringView caption, unsigned type)> messageBox;
};

// A site's line: "当前站点( name )" for the current site, else its display name.
plat::WString speedTestSiteLabel(const SiteEntry& site, bool isCurrent);
// The question before a site becomes the default of the next start.
plat::WString defaultSiteQuestion(plat::WStringView name);
