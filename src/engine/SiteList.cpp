/*
 * Merges three carriers' site texts into one flat order of connection attempts. load parses the
 * texts, selectStart picks the start site and moves its carrier's list to the front, and load then
 * flattens the lists; siteAt and sites hand out copies bounded by count.
 */
#include "engine/SiteList.h"

#include <algorithm>

#include "net/NetGlobals.h"

// Expects the lists in the order CM, CT, UNI. carrierName_ is set before a rotation because the
// names move with their lists; a result of -1 leaves it as it was.
int SiteList::selectStart(std::vector<CarrierList>& lists, const SiteEntry& preferred,
                          bool hasPreferred, uint32_t tick) {
    if (hasPreferred) {
        for (size_t i = 0; i < lists.size(); ++i) {
            int at = findSiteIndex(lists[i].sites, preferred);
            if (at < 0) continue;
            carrierName_ = lists[i].name;
            std::rotate(lists.begin(), lists.begin() + long(i), lists.begin() + long(i) + 1);
            return at;
        }
    }
    if (!lists[0].sites.empty()) {
        carrierName_ = lists[0].name;
        return int(tick % lists[0].sites.size());
    }
    uint32_t total = uint32_t(lists[1].sites.size() + lists[2].sites.size());
    if (total == 0) return -1;
    // CT and UNI form one range here: with 3 CT and 2 UNI sites, tick 9 gives r = 4, past the CT
    // part, so it becomes 1 and picks the second UNI site.
    uint32_t r = tick % total;
    size_t chosen = 1;
    if (r >= lists[1].sites.size()) {
        r -= uint32_t(lists[1].sites.size());
        chosen = 2;
    }
    carrierName_ = lists[chosen].name;
    std::rotate(lists.begin(), lists.begin() + long(chosen), lists.begin() + long(chosen) + 1);
    return int(r);
}

void SiteList::load(plat::WStringView preferred, plat::WStringView cm, plat::WStringView ct,
                    plat::WStringView uni, uint32_t tick) {
    sites_.clear();
    std::vector<CarrierList> lists = {{{}, kCarrierCM}, {{}, kCarrierCT}, {{}, kCarrierUNI}};
    parseSiteList(cm, lists[0].sites);
    parseSiteList(ct, lists[1].sites);
    parseSiteList(uni, lists[2].sites);
    std::vector<SiteEntry> preferredSites;
    bool hasPreferred = parseSiteList(preferred, preferredSites);
    // Only the first preferred site counts, and one that no carrier lists is not added to the
    // result.
    SiteEntry p = hasPreferred ? preferredSites.front() : SiteEntry{};
    int start = selectStart(lists, p, hasPreferred, tick);
    if (start >= 0) {
        const std::vector<SiteEntry>& first = lists[0].sites;
        sites_.push_back(first[size_t(start)]);
        for (size_t i = 0; i < first.size(); ++i)
            if (int(i) != start) sites_.push_back(first[i]);
        for (size_t l = 1; l < lists.size(); ++l)
            sites_.insert(sites_.end(), lists[l].sites.begin(), lists[l].sites.end());
    }
    startIndex_ = 0;
    count_ = int(sites_.size());
    built_ = count_ > 0;
}

SiteEntry SiteList::siteAt(int index) const {
    if (index < 0 || index >= count()) return SiteEntry{};
    return sites_[size_t(index)];
}

std::vector<SiteEntry> SiteList::sites() const {
    return {sites_.begin(), sites_.begin() + count()};
}
