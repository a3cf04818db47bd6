// The records of the configurable quote tables (and of the full quote panel): the column
// description kept between configuration packets (ColumnTable), the fixed data of a
// security (QuoteInitInfo), one quote record (a 32-byte head and a body whose length
// depends on the security's class) and the context in which one record is formatted
// (QuoteRow). All wire fields are little-endian; a field read beyond a record's bytes is 0.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "platform/Str.h"

// A little-endian integer or float of a fixed-size record, 0 beyond its end.
template <std::size_t N>
struct WireRecord {
    std::array<uint8_t, N> bytes{};

    int32_t i32(std::size_t offset) const;
    int16_t i16(std::size_t offset) const;
    float f32(std::size_t offset) const;
    // Copies the first min(length, N) bytes; the rest stays zero.
    void assign(const uint8_t* data, std::size_t length);
};

// The 32-byte header of a configuration packet.
struct ColumnTableHeader : WireRecord<32> {
    int pageNumber() const { return i16(0); }
    int lastPage() const { return i16(2); }
    int columnCount() const { return i16(4); }
    int extraSize() const { return i16(6); }
    int initSize() const { return i16(8); }
    int extraCount() const { return i16(10); }
    int valueSize() const { return i16(12); }
    int32_t recordCount() const { return i32(22); }
    int32_t recordSize() const { return i32(26); }
    int keyCount() const { return i16(30); }
};

// A column the packet describes itself (24 bytes): id, column flag, printf format (9 bytes,
// ASCII) and title (12 bytes, UTF-8).
struct ExtraColumnInfo : WireRecord<24> {
    int id() const { return i16(0); }
    int columnFlag() const { return bytes[2]; }
    std::string_view format() const;
    plat::WString title() const;
};

// One value of a packet-defined column inside a quote record (10 bytes).
struct ExtraColumnValue : WireRecord<10> {
    int id() const { return i16(0); }
    int32_t colour() const { return i32(2); }
    float value() const { return f32(6); }
};

// The fixed data of one security (56 bytes), with its name and code decoded.
struct QuoteInitInfo {
    explicit QuoteInitInfo(const WireRecord<56>& record);

    int32_t reference() const { return raw.i32(24); }  // previous close; 0: none
    int32_t averageVolume() const { return raw.i32(28); }
    float circulatingShares() const { return raw.f32(32); }
    float totalShares() const { return raw.f32(36); }
    float earningsPerShare() const { return raw.f32(40); }
    float netAssetsPerShare() const { return raw.f32(44); }
    float upperLimit() const { return raw.f32(48); }
    float lowerLimit() const { return raw.f32(52); }

    plat::WString name;  // UTF-8 through the GB code page
    plat::WString code;
    WireRecord<56> raw;
};

// One quote record: the head and the body, zero-filled beyond the class's body length.
struct QuoteRecord {
    static constexpr std::size_t kHeadSize = 32, kBodySize = 112;
    // The body length of a market class (marketTypeOf & 0xF000).
    static std::size_t bodyLength(int marketClass);

    int typeCode() const { return head.i16(0); }
    plat::WString code() const;
    int minutes() const { return head.i16(8); }
    int32_t currentVolume() const { return head.i32(12); }
    int32_t outerVolume() const { return head.i32(16); }  // 外盘: traded at the ask
    int32_t innerVolume() const { return head.i32(20); }  // 内盘: traded at the bid

    WireRecord<kHeadSize> head;
    WireRecord<kBodySize> body;
};

// What a column-table handler keeps from one configuration packet to the next.
class ColumnTable {
  public:
    void assign(const ColumnTableHeader& header, std::vector<ExtraColumnInfo> extraColumns,
                std::vector<int16_t> columnIds, std::vector<int16_t> keyIds);
    // The field id of table column `index`; 0x7FFF outside the columns.
    int columnId(int index) const;
    const ExtraColumnInfo* extraColumn(int index) const;
    // The first packet-defined column of that id; null when none.
    const ExtraColumnInfo* findExtraColumn(int id) const;
    bool isKeyListed(int id) const;
    int columnCount() const { return int(columnIds_.size()); }
    int extraCount() const { return int(extraColumns_.size()); }
    // The init records kept at most: the codes of many pages. They gather over the table's
    // life, so a page whose records would pass the bound first forgets those of earlier
    // pages (each page brings the records of its own codes), and records past it are not
    // kept.
    static constexpr std::size_t kMaxInitRecords = 4096;
    // Before the `count` init records of a page are added.
    void makeRoomForInitInfos(std::size_t count);
    // Keeps the first init record of a code.
    void addInitInfo(QuoteInitInfo info);
    const QuoteInitInfo* findInitInfo(const plat::WString& code) const;
    std::size_t initInfoCount() const { return initInfos_.size(); }

    ColumnTableHeader header;

  private:
    std::vector<ExtraColumnInfo> extraColumns_;
    std::unordered_map<int, std::size_t> firstExtraOf_;  // id -> its first description
    std::vector<int16_t> columnIds_;
    std::vector<int16_t> keyIds_;
    std::map<plat::WString, QuoteInitInfo> initInfos_;
};

// One quote record in the context of its column table, while its cells are formatted.
struct QuoteRow {
    QuoteRow(const ColumnTable* table, const QuoteRecord* record,
             std::vector<ExtraColumnValue> values = {});

    int marketClass() const { return kind & 0xF000; }
    int decimals() const { return kind & 0xF; }
    int32_t body(std::size_t offset) const { return record->body.i32(offset); }
    float bodyFloat(std::size_t offset) const { return record->body.f32(offset); }
    // The first of the record's values (as many as the column table describes) with the id.
    const ExtraColumnValue* findValue(int id) const;

    const ColumnTable* columnTable;
    const QuoteRecord* record;
    const QuoteInitInfo* initInfo = nullptr;
    std::vector<ExtraColumnValue> extraValues;
    plat::WString code;
    int kind = 0;               // marketTypeOf(type code)
    int32_t price = 0;          // P
    int32_t reference = 0;      // R: rise and fall are judged against it
    int32_t initReference = 0;  // R0: the init record's reference price
    bool resolved = false;      // an init record with a reference price was found

  private:
    void resolve();
    std::unordered_map<int, std::size_t> firstValueOf_;  // id -> index, for many values
};
