/*
 * Derives a table's two paging scripts and its own new address from the address it had on entry; a
 * neighbour page that does not exist leaves its script empty.
 */
#include "quotes/PagingScripts.h"

#include "quotes/FixTableItem.h"
#include "util/UrlUtils.h"

plat::WString withParams(plat::WString url, const UrlParams& params) {
    for (const auto& [name, value] : params) url = setUrlParam(url, name, value);
    return url;
}

void setPagingScripts(FixTableItem& table, const PageLinks& links) {
    const plat::WString url = table.dataUrl;
    table.upPageScript =
        links.hasPrevious ? u"forward(" + withParams(url, links.previous) + u")" : plat::WString();
    table.downPageScript =
        links.hasNext ? u"forward(" + withParams(url, links.next) + u")" : plat::WString();
    table.dataUrl = withParams(url, links.current);
}
