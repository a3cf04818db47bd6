/*
 * Decodes a packet into copies of the panel's texts and colours plus a fresh flag matrix, and
 * installs the three as one update. All fields are read before the model is copied, so a failed
 * read changes nothing. The name already in the table tells whether the packet continues the same
 * security.
 */
#include "quotes/TrustQuoteHandler.h"

#include "quotes/PacketReader.h"
#include "quotes/QuoteCells.h"
#include "quotes/QuoteDiagnostics.h"
#include "quotes/QuoteValues.h"

namespace {

constexpr int kRows = 5, kColumns = 4;

}  // namespace

TrustQuoteHandler::TrustQuoteHandler(TableModel* model, LargeCapIndex* table)
    : TableDataHandler(model, table) {
    channelId = kChannel;
}

void TrustQuoteHandler::handle(std::unique_ptr<uint8_t[]> data, std::size_t length) {
    markUpdated();
    if (!target || length < kPacketSize) return;
    // The page builds the panel's five rows of four cells; another shape has no cells to
    // write into.
    if (target->getRowCount() != kRows || target->getColumnCount() != kColumns) {
        reportTableProblem(u"the order-entry panel has another shape than its packets");
        return;
    }
    PacketReader in(data.get(), length);
    in.skip(2);
    int decimals = priceDecimalsOf(in.i16());
    in.skip(6);
    plat::WString name = in.fixedWide(16);
    int32_t reference = in.i32(), price = in.i32();
    int32_t bids[3], asks[3];
    for (int32_t& b : bids) b = in.i32();
    in.skip(8);
    for (int32_t& a : asks) a = in.i32();
    in.skip(8);
    int32_t upper = in.i32(), lower = in.i32();
    if (!in.ok()) return;

    TextMatrix rows = target->rows();
    ColourMatrix colours = target->colourRows();
    // The first resize only adds missing rows; the loop after it brings existing rows to four
    // colours, so the writes below stay in range.
    colours.resize(kRows, std::vector<int32_t>(kColumns, kNormalTextColour));
    for (auto& row : colours) row.resize(kColumns, kNormalTextColour);
    // Starting from zeros clears the marks of the previous packet.
    FlagMatrix flags(kRows, std::vector<int16_t>(kColumns, 0));
    bool newSecurity = false;
    if (!plat::equalsNoCase(name, rows[0][1])) {
        rows[0][1] = name;
        colours[0][1] = kNormalTextColour;
        newSecurity = true;  // nothing of another security counts as changed
    }
    // The comparison must come before the move, while the cell still holds the old text. The
    // colour is replaced even when the text stays the same.
    auto write = [&](int r, int c, plat::WString text, int32_t colour) {
        if (!newSecurity && text != rows[std::size_t(r)][std::size_t(c)]) flags[r][c] = 1;
        rows[std::size_t(r)][std::size_t(c)] = std::move(text);
        colours[std::size_t(r)][std::size_t(c)] = colour;
    };
    write(0, 3, priceOrDash(price, decimals), int32_t(riseFallThemeColourOf(price, reference)));
    // The limit prices bypass write, so they are never marked as changed and keep fixed colours.
    rows[1][1] = priceOrDash(upper, decimals);
    colours[1][1] = int32_t(kRiseColour);
    rows[1][3] = priceOrDash(lower, decimals);
    colours[1][3] = int32_t(kFallColour);
    // The page's own label decides the layout: with "卖一" in row 2 the asks go to column 1 and the
    // bids to column 3. Level k lands in row 2 + k either way.
    bool swapped = rows[2][0] == u"卖一";
    int bidColumn = swapped ? 3 : 1, askColumn = swapped ? 1 : 3;
    for (int k = 0; k < 3; ++k) {
        write(2 + k, bidColumn, priceOrDash(bids[k], decimals),
              int32_t(riseFallThemeColourOf(bids[k], reference)));
        write(2 + k, askColumn, priceOrDash(asks[k], decimals),
              int32_t(riseFallThemeColourOf(asks[k], reference)));
    }
    TableUpdate update;
    update.data = std::move(rows);
    update.colours = std::move(colours);
    update.flags = std::move(flags);
    install(std::move(update));
}
