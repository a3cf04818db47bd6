/*
 * Reads site entries from settings text, writes them back and looks them up. parseSiteList splits
 * the text at commas, lets SiteEntry::parse fill each entry, and sets the display name, which
 * parse leaves alone.
 */
#include "util/SiteEntry.h"

#include "util/TextUtils.h"

bool SiteEntry::parse(plat::WStringView text) {
    if (text.find(u':') == plat::WStringView::npos) return false;
    // These stand in the order of the text, not of the declarations. "h:80" sets host and httpPort
    // and returns; only a fourth colon lets the extra be written.
    plat::WString* fields[4] = {&host, &httpPort, &socketPort, &name};
    size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        size_t colon = text.find(u':', start);
        if (colon == plat::WStringView::npos) {
            *fields[i] = plat::WString(text.substr(start));
            return true;
        }
        *fields[i] = plat::WString(text.substr(start, colon - start));
        start = colon + 1;
    }
    extra = plat::WString(text.substr(start));
    return true;
}

plat::WString SiteEntry::toText() const {
    return host + u":" + httpPort + u":" + socketPort + u":" + name + u":" + extra;
}

// The socket port takes no part, so entries that differ only there count as the same site.
bool isSameSite(const SiteEntry& a, const SiteEntry& b) {
    return plat::equalsNoCase(a.host, b.host) && plat::equalsNoCase(a.httpPort, b.httpPort) &&
           plat::equalsNoCase(a.name, b.name);
}

bool parseSiteList(plat::WStringView text, std::vector<SiteEntry>& sites) {
    for (const plat::WString& piece : splitAtChar(text, u',')) {
        SiteEntry site;
        if (!site.parse(piece)) continue;
        site.displayName = plat::format(u"主站( %s )", site.name);
        site.speed = -1;
        sites.push_back(std::move(site));
    }
    return !sites.empty();
}

int findSiteIndex(const std::vector<SiteEntry>& sites, const SiteEntry& site) {
    // The index is signed so that it can fall below 0 and end the loop, at once for an empty
    // vector.
    for (int i = int(sites.size()) - 1; i >= 0; --i)
        if (isSameSite(sites[size_t(i)], site)) return i;
    return -1;
}
