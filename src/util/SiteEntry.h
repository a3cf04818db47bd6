// A server site: the colon-separated text "host:HTTP port:socket port:name:extra" kept in
// the settings, one list per mobile carrier.
#pragma once

#include <vector>

#include "platform/Str.h"

struct SiteEntry {
    plat::WString host;
    plat::WString httpPort;     // through the carrier's gateway (proxy modes)
    plat::WString socketPort;   // direct connections
    plat::WString extra;        // the fifth field, kept and written back unchanged
    plat::WString displayName;  // "主站( name )" for entries of a site-list setting
    plat::WString name;
    int speed = -1;  // measured response time; -1 until measured

    // Splits at the first four colons (the extra keeps any further ones). Fails only for
    // a text without a colon; fields the text lacks keep their values.
    bool parse(plat::WStringView text);
    plat::WString toText() const;
};

// Host, HTTP port and name equal without regard to case.
bool isSameSite(const SiteEntry& a, const SiteEntry& b);

// Appends the entries of a "site,site,..." text (pieces that do not parse are skipped),
// each with its display name and speed -1. True when the vector is not empty afterwards.
bool parseSiteList(plat::WStringView text, std::vector<SiteEntry>& sites);
// Index of the last entry equal to the site; -1 when none.
int findSiteIndex(const std::vector<SiteEntry>& sites, const SiteEntry& site);
