/*
 * Decodes little-endian wire records and joins each quote with the column and init data kept from
 * configuration packets. Init records gather in ColumnTable under their security code; a QuoteRow
 * looks up its record's code there on construction and takes its reference price from the match.
 * QuoteRow only borrows the table, the record and the init record, so the first two must outlive
 * it, and the table must not drop its init records meanwhile.
 */
#include "quotes/QuoteRecords.h"

#include <algorithm>
#include <cstring>

#include "platform/CodePage.h"
#include "quotes/PacketReader.h"
#include "quotes/QuoteValues.h"

namespace {

// The bytes of a fixed-width text up to its first zero (all of them when none is zero).
std::string_view fixedField(const uint8_t* p, std::size_t width) {
    const void* zero = std::memchr(p, 0, width);
    std::size_t n = zero ? std::size_t(static_cast<const uint8_t*>(zero) - p) : width;
    return std::string_view(reinterpret_cast<const char*>(p), n);
}

// A UTF-8 text as the device shows it: through the GB code page.
plat::WString utf8Text(std::string_view text) {
    return plat::utf8ThroughCodePage(text, plat::CP_GBK);
}

}  // namespace

template <std::size_t N>
int32_t WireRecord<N>::i32(std::size_t offset) const {
    // Subtracting from N avoids the wrap that offset + 4 could suffer. In a 112-byte record,
    // offset 108 is the last that can be read; 109 gives 0.
    if (offset > N || N - offset < 4) return 0;
    const uint8_t* p = bytes.data() + offset;
    return int32_t(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) |
                   (uint32_t(p[3]) << 24));
}

template <std::size_t N>
int16_t WireRecord<N>::i16(std::size_t offset) const {
    if (offset > N || N - offset < 2) return 0;
    // The result is signed, so a type code of 0x8000 or above comes out negative; marketTypeOf
    // masks it before comparing classes.
    return int16_t(uint16_t(bytes[offset] | (bytes[offset + 1] << 8)));
}

template <std::size_t N>
float WireRecord<N>::f32(std::size_t offset) const {
    uint32_t bits = uint32_t(i32(offset));
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

template <std::size_t N>
void WireRecord<N>::assign(const uint8_t* data, std::size_t length) {
    // Clearing first keeps bytes of an earlier, longer record from showing through a shorter one.
    bytes.fill(0);
    if (data) std::memcpy(bytes.data(), data, std::min(length, N));
}

// The member templates are defined in this source file, so a record of another size needs its own
// instantiation here to link.
template struct WireRecord<10>;
template struct WireRecord<24>;
template struct WireRecord<32>;
template struct WireRecord<56>;
template struct WireRecord<112>;

// The view points into this record and has no terminating zero when all nine bytes are used.
std::string_view ExtraColumnInfo::format() const {
    return fixedField(bytes.data() + 3, 9);
}

plat::WString ExtraColumnInfo::title() const {
    return utf8Text(fixedField(bytes.data() + 12, 12));
}

QuoteInitInfo::QuoteInitInfo(const WireRecord<56>& record) : raw(record) {
    name = utf8Text(fixedField(raw.bytes.data(), 16));
    code = narrowToWide(fixedField(raw.bytes.data() + 18, 6));
}

// A type code must go through marketTypeOf first: 0x1100 maps to 0x0002, whose class is 0, hence
// 80 bytes.
std::size_t QuoteRecord::bodyLength(int marketClass) {
    switch (marketClass) {
        case 0:
            return 80;
        case 0x4000:
            return 96;
        case 0x8000:
            return 88;
        default:
            return kBodySize;
    }
}

// Decoded the same way as QuoteInitInfo::code, so that the two match as lookup keys.
plat::WString QuoteRecord::code() const {
    return narrowToWide(fixedField(head.bytes.data() + 2, 6));
}

// Replaces the columns and key ids but keeps the init records. The index holds positions in
// extraColumns_, so it is rebuilt with it; on a duplicate id the first entry stays.
void ColumnTable::assign(const ColumnTableHeader& h, std::vector<ExtraColumnInfo> extraColumns,
                         std::vector<int16_t> columnIds, std::vector<int16_t> keyIds) {
    header = h;
    extraColumns_ = std::move(extraColumns);
    firstExtraOf_.clear();
    for (std::size_t i = 0; i < extraColumns_.size(); ++i)
        firstExtraOf_.try_emplace(extraColumns_[i].id(), i);
    columnIds_ = std::move(columnIds);
    keyIds_ = std::move(keyIds);
}

int ColumnTable::columnId(int index) const {
    if (index < 0 || std::size_t(index) >= columnIds_.size()) return 0x7FFF;
    return columnIds_[std::size_t(index)];
}

const ExtraColumnInfo* ColumnTable::extraColumn(int index) const {
    if (index < 0 || std::size_t(index) >= extraColumns_.size()) return nullptr;
    return &extraColumns_[std::size_t(index)];
}

const ExtraColumnInfo* ColumnTable::findExtraColumn(int id) const {
    auto it = firstExtraOf_.find(id);
    return it == firstExtraOf_.end() ? nullptr : &extraColumns_[it->second];
}

// The id is narrowed to the stored 16 bits, so 0xFFFF matches a listed -1.
bool ColumnTable::isKeyListed(int id) const {
    return std::find(keyIds_.begin(), keyIds_.end(), int16_t(id)) != keyIds_.end();
}

// With 4000 records kept and 200 announced, all 4000 are dropped. Codes already present count too.
// Pointers from findInitInfo do not survive the clearing.
void ColumnTable::makeRoomForInitInfos(std::size_t count) {
    if (initInfos_.size() + count > kMaxInitRecords) initInfos_.clear();
}

void ColumnTable::addInitInfo(QuoteInitInfo info) {
    if (initInfos_.size() >= kMaxInitRecords) return;
    initInfos_.try_emplace(info.code, std::move(info));
}

const QuoteInitInfo* ColumnTable::findInitInfo(const plat::WString& code) const {
    auto it = initInfos_.find(code);
    return it == initInfos_.end() ? nullptr : &it->second;
}

QuoteRow::QuoteRow(const ColumnTable* table, const QuoteRecord* r,
                   std::vector<ExtraColumnValue> values)
    : columnTable(table), record(r), extraValues(std::move(values)) {
    resolve();
}

// An early return leaves code, kind and price at their defaults. Values missing although the table
// describes extra columns count as an incomplete row.
void QuoteRow::resolve() {
    resolved = false;
    if (!columnTable || !record) return;
    if (extraValues.empty() && columnTable->extraCount() != 0) return;
    code = record->code();
    kind = marketTypeOf(record->typeCode());
    if (const QuoteInitInfo* info = columnTable->findInitInfo(code)) {
        initReference = reference = info->reference();
        // A zero reference leaves the row unresolved and initInfo null, even though an init record
        // exists.
        if (initReference != 0) {
            resolved = true;
            initInfo = info;
        }
    }
    price = body(12);
    // This class takes its reference from the record itself, so it must follow the lookup;
    // initReference keeps the init record's price.
    if (marketClass() == 0x4000) reference = body(40);
    // A record of many values is looked up through an index, so a cell costs no scan.
    std::size_t n = std::min(extraValues.size(), std::size_t(columnTable->extraCount()));
    if (n > 16)
        for (std::size_t i = 0; i < n; ++i) firstValueOf_.try_emplace(extraValues[i].id(), i);
}

// The count and the limit of 16 must stay equal to those in resolve(), or a search would consult
// an index that was never filled.
const ExtraColumnValue* QuoteRow::findValue(int id) const {
    std::size_t n =
        columnTable ? std::min(extraValues.size(), std::size_t(columnTable->extraCount())) : 0;
    if (n > 16) {
        auto it = firstValueOf_.find(id);
        return it == firstValueOf_.end() ? nullptr : &extraValues[it->second];
    }
    for (std::size_t i = 0; i < n; ++i)
        if (extraValues[i].id() == id) return &extraValues[i];
    return nullptr;
}
