// The base of the handlers of a security's quote panel ("price", "futureprice"): two quote
// tables, the panel of label and value pairs (four columns: label, value, label, value) and
// the order book, both filled by one handler from one packet. The handler is kept by both
// models, so whichever table goes first detaches it from both.
#pragma once

#include "quotes/QuoteRecords.h"
#include "quotes/QuoteValues.h"
#include "quotes/TableDataHandler.h"

class QuotePanelHandler : public TableDataHandler {
  public:
    static constexpr int kStockLayout = 1060, kFuturesLayout = 1120;

    QuotePanelHandler(TableModel* panel, LargeCapIndex* panelTable, TableModel* depth,
                      LargeCapIndex* depthTable);
    void detach() override;

    TableModel* depthModel;    // the order book's model; may be null
    LargeCapIndex* depthItem;  // may be null
    int layout() const { return layoutType; }

  protected:
    // The panel's cells, the labels in place.
    struct Cells {
        TextMatrix rows;
        ColourMatrix colours;
        void set(int row, int column, plat::WString text, int32_t colour);
        void setText(int row, int column, plat::WString text);
        bool has(int row, int column) const;
    };

    void markBothUpdated();
    // The six fixed rows of the stock layout and the eleven rows of the futures layout,
    // with white labels and value cells of the table's own colour.
    static Cells stockLayout();
    static Cells futuresLayout();
    // Label rows appended to a layout.
    static void appendRow(Cells& cells, const char16_t* left, const char16_t* right);
    // The model's cells when they hold at least `rows` rows of `columns` cells; else none.
    static bool copyOf(const TableModel* model, int rows, int columns, Cells& out);
    static bool write(TableModel* model, Cells cells);
    // The values of the stock layout's six rows: the quote against the reference price,
    // volumes in lots of `lot` shares, the amount as given.
    void stockRows(Cells& panel, const QuoteRecord& quote, int32_t lot, float amount) const;
    // The order book's 委比 (bid against ask volume) and 均价 (amount per share).
    struct BookFigures {
        plat::WString ratio, average;
        int32_t ratioColour = kHighlightTextColour, averageColour = kHighlightTextColour;
    };
    // With `lotPrices` the average of types 0x1103 and 0x110A is per 10 and 100 shares.
    BookFigures bookFigures(const QuoteRecord& quote, int64_t bids, int64_t asks,
                            bool lotPrices) const;
    // Empties the order book (a futures quote has none).
    void clearDepth();

    int layoutType = 0;
    plat::WString securityName;
    int32_t referencePrice = 0;
};
