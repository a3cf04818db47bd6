// The working list of server sites that the connect flow tries in order: the list of the
// carrier that holds the preferred site (else the CM list, else the list of a site drawn
// by the tick count) first with that site at its head, then the other carriers' sites.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Str.h"
#include "util/SiteEntry.h"

class SiteList {
  public:
    SiteList() = default;
    virtual ~SiteList() = default;
    SiteList(const SiteList&) = default;
    SiteList& operator=(const SiteList&) = default;

    // Rebuilds the list from the preferred site text and the three carriers' list texts
    // ("sys-cm-iplist", "sys-ct-iplist", "sys-uni-iplist"). `tick` draws the start site
    // when no list holds the preferred one.
    void load(plat::WStringView preferred, plat::WStringView cm, plat::WStringView ct,
              plat::WStringView uni, uint32_t tick);

    int count() const { return built_ ? count_ : 0; }
    // A copy of the site, or an empty entry outside 0 .. count - 1.
    SiteEntry siteAt(int index) const;
    // Copies of the sites 0 .. count - 1.
    std::vector<SiteEntry> sites() const;
    int startIndex() const { return startIndex_; }
    bool built() const { return built_; }
    const plat::WString& carrierName() const { return carrierName_; }

  private:
    struct CarrierList {
        std::vector<SiteEntry> sites;
        const char16_t* name;
    };
    // Moves the chosen list to the front and returns the start position in it; -1 when
    // there is no site at all.
    int selectStart(std::vector<CarrierList>& lists, const SiteEntry& preferred, bool hasPreferred,
                    uint32_t tick);

    std::vector<SiteEntry> sites_;
    int startIndex_ = -1;
    int count_ = 0;
    bool built_ = false;
    plat::WString carrierName_ = u"中国移动(CM)";
};
