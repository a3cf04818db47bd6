// Every tag group of one page build, registered in one table: the builder's own parts.
// Each group gets the shared BuildContext and the few other groups whose operations it
// uses; the rest of its state is its own.
#pragma once

#include "page/BasicWidgetTags.h"
#include "page/BuildContext.h"
#include "page/ChartTags.h"
#include "page/CommandMenus.h"
#include "page/DataTags.h"
#include "page/FormTags.h"
#include "page/InputTags.h"
#include "page/ItemImages.h"
#include "page/PageStyles.h"
#include "page/QuoteWidgetTags.h"
#include "page/StructureTags.h"
#include "page/TabTreeTextTags.h"
#include "page/TableTags.h"
#include "page/TagTable.h"

class PageBuilder;

struct TagGroups {
    // The groups of the builder's page, each registered in the table.
    explicit TagGroups(PageBuilder& builder);

    BuildContext context;
    PageStyles styles;
    CommandMenus menus;
    ItemImages images;
    DataTags data;
    StructureTags structure;
    BasicWidgetTags basics;
    FormTags forms;
    InputTags inputs;
    TabTreeTextTags composites;
    TableTags tables;
    QuoteWidgetTags quotes;
    ChartTags charts;
    TagHandlers handlers;
};
