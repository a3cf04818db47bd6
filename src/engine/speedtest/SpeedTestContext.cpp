/*
 * Formats the speed test's texts; NetScanDlg finds the name by the "( " and " )" marks.
 */
#include "engine/speedtest/SpeedTestContext.h"

plat::WString speedTestSiteLabel(const SiteEntry& site, bool isCurrent) {
    return isCurrent ? u"当前站点( " + site.name + u" )" : site.displayName;
}

plat::WString defaultSiteQuestion(plat::WStringView name) {
    return plat::format(u"是否在下次启动时使用 %s 作为默认主站？", name);
}
