/*
 * Checks the text form of a site, the comparison of two sites, and the order in which
 * SiteList::load merges its lists. The load takes a preferred site, the CM, CT and UNI lists and a
 * tick. It settles on a start site, puts that site first and the rest of its list after it, then
 * appends the other lists in the order CM, CT, UNI. The carrier name follows the list the start
 * site came from.
 */
#include <gtest/gtest.h>

#include "engine/SiteList.h"

namespace {

std::vector<std::string> hosts(const SiteList& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.count(); ++i) out.push_back(plat::toUtf8(list.siteAt(i).host));
    return out;
}

TEST(SiteEntry, ParsesFiveFieldsAndWritesThemBack) {
    SiteEntry site;
    ASSERT_TRUE(site.parse(u"h.example:80:8000:主站:x:y"));
    EXPECT_EQ(site.host, u"h.example");
    EXPECT_EQ(site.httpPort, u"80");
    EXPECT_EQ(site.socketPort, u"8000");
    EXPECT_EQ(site.name, u"主站");
    // The text is split at the first four colons, so any later colon stays inside the last field.
    EXPECT_EQ(site.extra, u"x:y");
    EXPECT_EQ(site.toText(), u"h.example:80:8000:主站:x:y");
    // Fewer fields set those present and keep the rest.
    ASSERT_TRUE(site.parse(u"other:81"));
    EXPECT_EQ(site.toText(), u"other:81:8000:主站:x:y");
    EXPECT_FALSE(site.parse(u"no colon"));
}

TEST(SiteEntry, ListTextSkipsPiecesWithoutColonAndNamesTheSites) {
    std::vector<SiteEntry> sites;
    EXPECT_TRUE(parseSiteList(u"a:80:8000:甲:,broken,b:80:8001:乙:", sites));
    ASSERT_EQ(sites.size(), 2u);
    EXPECT_EQ(sites[0].displayName, u"主站( 甲 )");
    EXPECT_EQ(sites[1].host, u"b");
    EXPECT_EQ(sites[1].speed, -1);
    std::vector<SiteEntry> none;
    EXPECT_FALSE(parseSiteList(u"", none));
}

TEST(SiteEntry, SameSiteIgnoresCaseAndTheSocketPort) {
    SiteEntry a, b;
    a.parse(u"Host:80:8000:Name:");
    b.parse(u"host:80:9999:NAME:other");
    EXPECT_TRUE(isSameSite(a, b));
    b.parse(u"host:81:8000:Name:");
    EXPECT_FALSE(isSameSite(a, b));
    std::vector<SiteEntry> sites;
    // Entries 1 and 2 both match, as the socket port is not compared. The expected index is 2, so
    // the last match wins.
    parseSiteList(u"x:1:1:n:,Host:80:1:name:,Host:80:2:name:", sites);
    EXPECT_EQ(findSiteIndex(sites, a), 2);
}

TEST(SiteList, PreferredSiteLeadsItsCarrierListFirst) {
    SiteList list;
    // The preferred entry has socket port 9 and the listed one 1, yet they match, and the tick
    // then has no influence on the start.
    list.load(u"u2:80:9:u2:", u"c1:80:1:c1:,c2:80:2:c2:", u"t1:80:1:t1:",
              u"u1:80:1:u1:,u2:80:1:u2:,u3:80:1:u3:", 12345);
    EXPECT_EQ(hosts(list), (std::vector<std::string>{"u2", "u1", "u3", "c1", "c2", "t1"}));
    EXPECT_EQ(list.carrierName(), u"中国联通(UNI)");
    EXPECT_EQ(list.startIndex(), 0);
    EXPECT_TRUE(list.built());
}

TEST(SiteList, WithoutPreferredSiteTheTickDrawsFromTheCmList) {
    SiteList list;
    // With three CM sites, tick 4 gives 4 % 3 = 1, which is c2. It moves to the front and c1 and
    // c3 keep their order.
    list.load(u"", u"c1:80:1:c1:,c2:80:2:c2:,c3:80:3:c3:", u"t1:80:1:t1:", u"", 4);
    EXPECT_EQ(hosts(list), (std::vector<std::string>{"c2", "c1", "c3", "t1"}));
    EXPECT_EQ(list.carrierName(), u"中国移动(CM)");
}

TEST(SiteList, AnEmptyCmListDrawsFromCtAndUniTogether) {
    SiteList list;
    // 3 sites in CT and UNI together: tick 4 gives r = 1 -> the second CT site.
    list.load(u"", u"", u"t1:80:1:t1:,t2:80:1:t2:", u"u1:80:1:u1:", 4);
    EXPECT_EQ(hosts(list), (std::vector<std::string>{"t2", "t1", "u1"}));
    EXPECT_EQ(list.carrierName(), u"中国电信(CT)");
    // Tick 5 gives 5 % 3 = 2, which lies past the two CT sites and so lands on the first UNI site.
    list.load(u"", u"", u"t1:80:1:t1:,t2:80:1:t2:", u"u1:80:1:u1:", 5);
    EXPECT_EQ(hosts(list), (std::vector<std::string>{"u1", "t1", "t2"}));
    EXPECT_EQ(list.carrierName(), u"中国联通(UNI)");
}

TEST(SiteList, NoSitesAtAll) {
    SiteList list;
    EXPECT_EQ(list.count(), 0);
    // A preferred site alone does not make a list. Asking for an index out of range yields an
    // empty entry, written as four colons.
    list.load(u"a:1:1:a:", u"", u"", u"", 0);
    EXPECT_EQ(list.count(), 0);
    EXPECT_FALSE(list.built());
    EXPECT_EQ(list.siteAt(0).toText(), u"::::");
}

}  // namespace
