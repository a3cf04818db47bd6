// The quote field dictionary: the 44 fields a configurable quote table may show, each with
// its protocol key, its Chinese column title and its alignment, and the formatter that
// turns one quote record into the field's cell text and colour. Columns the dictionary does
// not know are described by the packet itself (ExtraColumnInfo) and carry their values in
// each record.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/Str.h"
#include "quotes/QuoteRecords.h"

struct QuoteFieldInfo {
    const char16_t* label;  // the column title
    const char16_t* key;    // the column key of the table model
    int columnFlag;         // 4 left (the name only), 8 right
};

struct QuoteField {
    int id;  // 1 to 44
    QuoteFieldInfo info;
};

// The 44 fields in id order.
std::span<const QuoteField> quoteFieldTable();

// The title, key and column flag of a column: the dictionary's, else the packet's own
// description, else left as the caller preset them (empty, empty, 4).
void lookupQuoteField(int id, const ColumnTable& columns, plat::WString& label, plat::WString& key,
                      int& columnFlag);
// A packet-defined column: its title, the key "reserved<id>" and its flag byte.
void describeExtraColumn(const ExtraColumnInfo& info, plat::WString& label, plat::WString& key,
                         int& columnFlag);

// The text and colour of one cell of a row: "--" and -1 (the table's highlight colour)
// unless the field's formatter or the packet's column says otherwise.
void formatQuoteField(const QuoteRow& row, int id, plat::WString& text, int32_t& colour);
// The part of formatQuoteField for ids outside the dictionary.
void formatPacketColumn(const QuoteRow& row, int id, plat::WString& text, int32_t& colour);

// Whether a number format sent by the server may be applied to one floating-point value:
// plain text, "%%" and exactly one conversion f, e, E, g or G with optional flags, a width
// and a precision (each of at most two digits, so a cell stays short).
bool isFloatFormat(std::string_view format);
