// The paging of a quote list that the server pages: the table's previous-page and next-page
// scripts ("forward(<address>)") and its own address, each the table's address with the
// list's parameters set to the page they ask for.
#pragma once

#include <utility>
#include <vector>

#include "platform/Str.h"

class FixTableItem;

using UrlParams = std::vector<std::pair<const char16_t*, plat::WString>>;

struct PageLinks {
    UrlParams previous, next, current;
    bool hasPrevious = true, hasNext = true;
};

// Sets the table's paging scripts and address from its address as it stands.
void setPagingScripts(FixTableItem& table, const PageLinks& links);

// The address with each parameter set in turn.
plat::WString withParams(plat::WString url, const UrlParams& params);
