/*
 * Keeps a table of market indexes current along two paths. An update whose indexes all have a name
 * and a row is written into buffers kept between packets and handed to the model as row patches;
 * anything else is decoded into a whole table and installed. Both paths build their cells with
 * indexRow and take names and reference prices from the map that the last accepted list filled, so
 * a record for an index outside that list makes the packet fail.
 */
#include "quotes/IndexListHandler.h"

#include <unordered_map>
#include <utility>

#include "quotes/PacketReader.h"
#include "quotes/QuoteCells.h"
#include "quotes/QuoteValues.h"

namespace {

constexpr int kColumns = 6;
constexpr int kCodeColumn = 5;
// A name entry is 16 + 4 bytes, a record 2 + 6 + 4 + 4, and the head an i16 and an i32.
constexpr std::size_t kNameEntry = 20, kRecord = 16, kHead = 6;

}  // namespace

void indexRow(const plat::WString& name, const plat::WString& code, int32_t value,
              int32_t reference, float amount, TableRow& cells, std::vector<int32_t>& colours) {
    int32_t c = int32_t(riseFallColourOf(value, reference));
    // The vectors may be buffers from an earlier packet; assign clears them to six cells. Price
    // and both changes keep the colour c, the other three get their own below.
    cells.assign(kColumns, {});
    colours.assign(kColumns, c);
    cells[0] = name;
    colours[0] = kHighlightTextColour;
    if (value == 0) {
        cells[1] = cells[2] = cells[3] = u"--";
    } else {
        cells[1] = thousandthsText(value, 2);
        // The change of an index without a reference price cannot be given.
        cells[2] = u"--";
        if (reference != 0) {
            float ratio = static_cast<float>(double(value - int64_t(reference)) / reference);
            cells[2] = formatFloat(ratio, 2, u"%", 2);
        }
        cells[3] = thousandthsText(int64_t(value) - reference, 2);
    }
    cells[4] = amountText(amount);
    colours[4] = int32_t(kAmountColour);
    cells[kCodeColumn] = code;
    colours[kCodeColumn] = kHighlightTextColour;
}

IndexListHandler::IndexListHandler(TableModel* model, LargeCapIndex* table)
    : TableDataHandler(model, table) {
    channelId = kChannel;
}

void IndexListHandler::handle(std::unique_ptr<uint8_t[]> data, std::size_t length) {
    markUpdated();
    if (!target) return;
    // Tried first because it spares rebuilding the table. On false, decode reads the same packet
    // again from its start.
    if (patchKnownRows(data.get(), length)) return;
    TableUpdate update;
    if (decode(data.get(), length, update))
        install(std::move(update));
    else
        stampParseEnd();
}

// A remembered row is used only if it still holds the code. Otherwise the whole map is rebuilt,
// where emplace keeps the first row of a repeated code.
int IndexListHandler::rowOf(const plat::WString& code) {
    const TextMatrix& rows = target->rows();
    auto holds = [&](std::size_t k) {
        return k < rows.size() && rows[k].size() > kCodeColumn &&
               plat::equalsNoCase(rows[k][kCodeColumn], code);
    };
    const plat::WString key = plat::toLowerAscii(code);
    auto it = rowOfCode.find(key);
    if (it != rowOfCode.end() && holds(it->second)) return int(it->second);
    // Rows were added, removed or moved since: look them up again.
    rowOfCode.clear();
    for (std::size_t k = 0; k < rows.size(); ++k)
        if (rows[k].size() > kCodeColumn)
            rowOfCode.emplace(plat::toLowerAscii(rows[k][kCodeColumn]), k);
    it = rowOfCode.find(key);
    return it != rowOfCode.end() && holds(it->second) ? int(it->second) : -1;
}

bool IndexListHandler::patchKnownRows(const uint8_t* data, std::size_t length) {
    PacketReader in(data, length);
    int16_t type = in.i16();
    int32_t n = in.count();
    if (!in.ok() || type == kListType || !isExactLength(length, kHead, n, kRecord) ||
        target->getColumnCount() != kColumns)
        return false;
    // The buffers must reach their full size before the loop: patches keeps pointers to their
    // elements, and growing them later would leave those pointers dangling. They never shrink, so
    // their capacity is used again.
    if (patchCells.size() < std::size_t(n)) {
        patchCells.resize(std::size_t(n));
        patchColours.resize(std::size_t(n));
    }
    patches.clear();
    for (int32_t i = 0; i < n; ++i) {
        in.skip(2);
        plat::WString code = in.fixedWide(6);
        int32_t value = in.i32();
        float amount = in.f32();
        auto it = indexEntries.find(code);
        // Leaving here or below is harmless to the table, as nothing has reached the model yet.
        if (!in.ok() || it == indexEntries.end() || it->second.name.empty()) return false;
        int row = rowOf(code);
        if (row < 0) return false;  // a new row: the table grows
        TableRow& cells = patchCells[std::size_t(i)];
        std::vector<int32_t>& colours = patchColours[std::size_t(i)];
        indexRow(it->second.name, code, value, it->second.reference, amount, cells, colours);
        patches.push_back(TableModel::RowPatch{std::size_t(row), &cells, &colours});
    }
    return patch(patches);
}

bool IndexListHandler::decode(const uint8_t* data, std::size_t length, TableUpdate& update) {
    PacketReader in(data, length);
    int16_t type = in.i16();
    int32_t n = in.count();
    bool list = type == kListType;
    // Two indexes make 6 + 2 * 36 = 78 bytes as a list and 6 + 2 * 16 = 38 as an update.
    if (!in.ok() || !isExactLength(length, kHead, n, list ? kNameEntry + kRecord : kRecord))
        return false;
    std::size_t columns = std::size_t(target->getColumnCount());
    TextMatrix rows;
    ColourMatrix colours;
    FlagMatrix flags;
    std::map<plat::WString, Entry> entries;
    if (list) {
        // Names first, then the records whose codes they belong to.
        for (int32_t i = 0; i < n; ++i) {
            in.seek(kHead + std::size_t(i) * kNameEntry);
            plat::WString name = in.fixedWide(16);
            int32_t reference = in.i32();
            in.seek(kHead + std::size_t(n) * kNameEntry + std::size_t(i) * kRecord + 2);
            // The entries stay local until every record has been read, so a list that fails leaves
            // the known names as they were.
            entries.emplace(in.fixedWide(6), Entry{std::move(name), reference});
            flags.emplace_back(columns, int16_t(0));
        }
        in.seek(kHead + std::size_t(n) * kNameEntry);
    } else {
        rows = target->rows();
        colours = target->colourRows();
        // Rows without stored colours get the normal ones, so that colours[k] exists for every row
        // k.
        colours.resize(rows.size(), std::vector<int32_t>(kColumns, kNormalTextColour));
        flags.assign(rows.size(), std::vector<int16_t>(columns, 0));
    }
    const std::map<plat::WString, Entry>& names = list ? entries : indexEntries;
    // The first row of each code (letter case aside), among the rows the table had.
    std::unordered_map<plat::WString, std::size_t> rowOf;
    for (std::size_t k = 0; k < rows.size(); ++k)
        if (rows[k].size() > kCodeColumn)
            rowOf.emplace(plat::toLowerAscii(rows[k][kCodeColumn]), k);
    for (int32_t i = 0; i < n; ++i) {
        in.skip(2);
        plat::WString code = in.fixedWide(6);
        int32_t value = in.i32();
        float amount = in.f32();
        auto it = names.find(code);
        if (!in.ok() || it == names.end() || it->second.name.empty()) return false;
        TableRow cells;
        std::vector<int32_t> cellColours;
        indexRow(it->second.name, code, value, it->second.reference, amount, cells, cellColours);
        auto found = rowOf.find(plat::toLowerAscii(code));
        // Appended rows are not entered in rowOf, so a found k is always a row the table had, with
        // flags and colours of its own. In a list every record is appended.
        if (found == rowOf.end()) {
            rows.push_back(std::move(cells));
            colours.push_back(std::move(cellColours));
            continue;
        }
        std::size_t k = found->second;
        // Compared before the new cells are moved in, while the old text is still there. A cell
        // the old row lacked counts as changed.
        for (std::size_t c = 0; c < columns && c < cells.size(); ++c)
            if (c >= rows[k].size() || !plat::equalsNoCase(rows[k][c], cells[c])) flags[k][c] = 1;
        rows[k] = std::move(cells);
        colours[k] = std::move(cellColours);
    }
    update.data = std::move(rows);
    update.colours = std::move(colours);
    update.flags = std::move(flags);
    // Only an accepted list replaces the names; an update leaves them alone.
    if (list) {
        indexEntries = std::move(entries);
        target->pageLoaded = 1;
    }
    return true;
}
