/*
 * Looks up how a quote column is titled, keyed and aligned, and formats the columns that only the
 * packet describes. Ids 1 to 44 index a constant table directly; other ids are searched in the
 * packet's column table. The output parameters are written only on success, so callers must preset
 * them. A number format that arrives with the packet passes isFloatFormat() before it is applied.
 */
#include "quotes/QuoteFieldTable.h"

#include <array>

#include "quotes/PacketReader.h"
#include "quotes/QuoteValues.h"

namespace {

// The entry for an id sits at id - 1. The formatter table in QuoteFormatters.cpp follows the same
// order, so a field added or moved here needs the same change there.
constexpr std::array<QuoteField, 44> kFields = {{
    {1, {u"名称", u"name", 4}},           {2, {u"代码", u"code", 8}},
    {3, {u"现价", u"price", 8}},          {4, {u"涨跌", u"zhangdie", 8}},
    {5, {u"涨幅", u"zhangdiee", 8}},      {6, {u"振幅", u"zhenfu", 8}},
    {7, {u"总手", u"totalhand", 8}},      {8, {u"现手", u"currhand", 8}},
    {9, {u"昨收", u"preclose", 8}},       {10, {u"开盘", u"open", 8}},
    {11, {u"最高", u"maxprice", 8}},      {12, {u"最低", u"minprice", 8}},
    {13, {u"买价", u"buyprice", 8}},      {14, {u"卖价", u"sellprice", 8}},
    {15, {u"总额", u"amount", 8}},        {16, {u"量比", u"liangbi", 8}},
    {17, {u"换手率", u"chand", 8}},       {18, {u"委比", u"weibi", 8}},
    {19, {u"委差", u"weicha", 8}},        {20, {u"均价", u"junjia", 8}},
    {21, {u"外盘", u"outside", 8}},       {22, {u"内盘", u"inside", 8}},
    {23, {u"市盈", u"syl", 8}},           {24, {u"市净率", u"sjl", 8}},
    {25, {u"买量", u"buycount", 8}},      {26, {u"卖量", u"sellcount", 8}},
    {27, {u"总市值", u"tshares", 8}},     {28, {u"流通值", u"shares", 8}},
    {29, {u"贡献度", u"gxd", 8}},         {30, {u"均比额", u"jbe", 8}},
    {31, {u"涨速", u"zhangsu", 8}},       {32, {u"总笔", u"tstick", 8}},
    {33, {u"每笔", u"mstick", 8}},        {34, {u"涨停价", u"uplimit", 8}},
    {35, {u"跌停价", u"downlimit", 8}},   {36, {u"上涨股数", u"risecount", 8}},
    {37, {u"平盘股数", u"pingcount", 8}}, {38, {u"下跌股数", u"fallcount", 8}},
    {39, {u"日增", u"dayup", 8}},         {40, {u"总持", u"tongchi", 8}},
    {41, {u"昨结", u"presetprice", 8}},   {42, {u"现结", u"setprice", 8}},
    {43, {u"利息", u"lixi", 8}},          {44, {u"全价", u"qj", 8}},
}};

// Runs at compile time, so a gap or a swapped entry stops the build instead of giving a column
// another field's title.
constexpr bool idsInOrder() {
    for (std::size_t i = 0; i < kFields.size(); ++i)
        if (kFields[i].id != int(i) + 1) return false;
    return true;
}
static_assert(idsInOrder(), "the dictionary is indexed by id - 1");

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Up to two digits at `i`; false when there are more.
bool shortNumber(std::string_view f, std::size_t& i) {
    std::size_t start = i;
    while (i < f.size() && isDigit(f[i])) ++i;
    // No digits at all also pass, so "%f" and "%.f" are accepted; "%100f" is not.
    return i - start <= 2;
}

}  // namespace

std::span<const QuoteField> quoteFieldTable() {
    return kFields;
}

void describeExtraColumn(const ExtraColumnInfo& info, plat::WString& label, plat::WString& key,
                         int& columnFlag) {
    label = info.title();
    key = plat::format(u"reserved%d", info.id());
    columnFlag = info.columnFlag();
}

void lookupQuoteField(int id, const ColumnTable& columns, plat::WString& label, plat::WString& key,
                      int& columnFlag) {
    if (id >= 1 && id <= int(kFields.size())) {
        const QuoteFieldInfo& f = kFields[std::size_t(id - 1)].info;
        label = f.label;
        key = f.key;
        columnFlag = f.columnFlag;
        return;
    }
    if (const ExtraColumnInfo* info = columns.findExtraColumn(id))
        describeExtraColumn(*info, label, key, columnFlag);
}

// Walks the format one conversion at a time. "%6.2f%%" passes with one conversion. "%d", "%lf" and
// "%*f" fail at the letter check, and "%f %f" fails at the count. The caller supplies exactly one
// double, and a conversion expecting anything else would read an argument that is not there.
bool isFloatFormat(std::string_view f) {
    int conversions = 0;
    for (std::size_t i = 0; i < f.size(); ++i) {
        if (f[i] != '%') continue;
        // For "%%" the index stays on the second sign and the loop steps past it, so it cannot
        // start a conversion.
        if (++i < f.size() && f[i] == '%') continue;
        while (i < f.size() &&
               (f[i] == '-' || f[i] == '+' || f[i] == ' ' || f[i] == '#' || f[i] == '0'))
            ++i;
        if (!shortNumber(f, i)) return false;
        if (i < f.size() && f[i] == '.' && !shortNumber(f, ++i)) return false;
        // A format that ends inside a conversion, such as "%5", is refused before f[i] is read.
        if (i >= f.size()) return false;
        char c = f[i];
        if (c != 'f' && c != 'e' && c != 'E' && c != 'g' && c != 'G') return false;
        ++conversions;
    }
    // Text without a conversion is refused too, since it would hide the value.
    return conversions == 1;
}

void formatPacketColumn(const QuoteRow& row, int id, plat::WString& text, int32_t& colour) {
    const ColumnTable* columns = row.columnTable;
    const ExtraColumnInfo* info = columns ? columns->findExtraColumn(id) : nullptr;
    const ExtraColumnValue* v = info ? row.findValue(id) : nullptr;
    // Both the column's description and this record's value are needed; without either the
    // caller's text and colour stand.
    if (!v) return;
    // The format comes from the server: only one floating conversion is applied.
    std::string_view format = info->format();
    if (!isFloatFormat(format)) return;
    text = plat::format(narrowToWide(format), double(v->value()));
    colour = v->colour();
}
