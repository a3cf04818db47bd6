// The live quote widgets: the quote lists ("padindex", "mychoose", "recentbrowser",
// "detailed"/"futuredetail", "futureindex", "tableconfig", "stockTop"; QuoteTableTags.cpp)
// and the quote panels of one security ("price"/"futureprice", "trust"; QuotePanelTags.cpp).
// Each builds a LargeCapIndex over an empty model and the handler that fills it from its
// data channel.
#pragma once

#include <memory>

#include "page/TagTable.h"
#include "ui/StyleRef.h"

class BuildContext;
class Item;
class LargeCapIndex;
class PageStyles;
class TableModel;
class XmlDocument;

class QuoteWidgetTags {
  public:
    QuoteWidgetTags(BuildContext& context, PageStyles& styles) : context(context), styles(styles) {}
    void registerIn(TagHandlers& table);

    Item* padindexTag(XmlDocument& doc, bool nested);
    Item* mychooseTag(XmlDocument& doc, bool nested);
    Item* recentbrowserTag(XmlDocument& doc, bool nested);
    Item* detailedTag(XmlDocument& doc, bool nested);
    Item* futureindexTag(XmlDocument& doc, bool nested);
    Item* tableconfigTag(XmlDocument& doc, bool nested);
    Item* stockTopTag(XmlDocument& doc, bool nested);
    Item* priceTag(XmlDocument& doc, bool nested);
    Item* trustTag(XmlDocument& doc, bool nested);

  private:
    // What the quote tables share: the attributes each reads and the wiring to the engine.
    struct QuoteTableOptions {
        int lockedColumns = 2;
        bool sendRequestFlag = true;  // "sendreq" "false": no request on the first show
        bool rowClick = true;         // "onrowclick"
        bool timedRefresh = true;     // every "sys-refresh" seconds
        bool headLocked = true;
    };
    void setUpQuoteTable(XmlDocument& doc, LargeCapIndex* table, QuoteTableOptions options);
    template <class Handler, class... Args>
    LargeCapIndex* quoteList(XmlDocument& doc, bool nested, std::unique_ptr<TableModel> model,
                             int appearanceMode, QuoteTableOptions options, Args... args);
    // The quote tables' style with the page font.
    StyleRef quoteTableStyle() const;

    BuildContext& context;
    PageStyles& styles;
};
