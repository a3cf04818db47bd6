#include "page/TagTable.h"

#include <array>
#include <deque>
#include <unordered_map>

#include "page/PageBuilder.h"

namespace {

using N = NestedFlag;
constexpr bool kItem = true;
constexpr bool kNone = false;

constexpr std::array<TagRow, 62> kTags = {{
    {u"style", u"sy", &PageBuilder::styleTag, N::None, kNone},
    {u"body", u"by", &PageBuilder::bodyTag, N::None, kNone},
    {u"tabbody", u"ty", &PageBuilder::tabbodyTag, N::None, kNone},
    {u"head", u"hd", &PageBuilder::headTag, N::None, kNone},
    {u"session", u"se", &PageBuilder::sessionTag, N::None, kNone},
    {u"button", u"bt", &PageBuilder::buttonTag, N::Passed, kItem},
    {u"text", u"tx", &PageBuilder::textTag, N::Passed, kItem},
    {u"progressbar", u"", &PageBuilder::progressbarTag, N::AlwaysOff, kItem},
    {u"choicegroup", u"cg", &PageBuilder::choicegroupTag, N::Passed, kItem},
    {u"singlelinechoicegroup", u"scg", &PageBuilder::singlelinechoicegroupTag, N::Passed, kItem},
    {u"tab", u"", &PageBuilder::tabTag, N::None, kNone},
    {u"tree", u"te", &PageBuilder::treeTag, N::Passed, kItem},
    {u"a", u"", &PageBuilder::aTag, N::Passed, kNone},
    {u"grilmenu", u"gm", &PageBuilder::grilmenuTag, N::None, kNone},
    {u"simpletable", u"sta", &PageBuilder::simpletableTag, N::Passed, kItem},
    {u"table", u"ta", &PageBuilder::tableTag, N::Passed, kItem},
    {u"gif", u"", &PageBuilder::gifTag, N::None, kNone},
    {u"edit", u"ed", &PageBuilder::editTag, N::Passed, kItem},
    {u"combobox", u"cmb", &PageBuilder::comboboxTag, N::Passed, kItem},
    {u"ul", u"", &PageBuilder::ulTag, N::Passed, kItem},
    {u"nobr", u"nbr", &PageBuilder::nobrTag, N::Passed, kItem},
    {u"br", u"", &PageBuilder::brTag, N::Passed, kItem},
    {u"hr", u"", &PageBuilder::hrTag, N::Passed, kItem},
    {u"form", u"f", &PageBuilder::formTag, N::Passed, kNone},
    {u"img", u"", &PageBuilder::imgTag, N::Passed, kItem},
    {u"save", u"sv", &PageBuilder::saveTag, N::None, kNone},
    {u"fs", u"", &PageBuilder::ignoreTag, N::None, kNone},  // matches and does nothing
    {u"kline", u"kl", &PageBuilder::klineTag, N::Passed, kItem},
    {u"add", u"", &PageBuilder::addTag, N::None, kNone},
    {u"stockcode", u"sc", &PageBuilder::stockcodeTag, N::None, kNone},
    {u"des", u"", &PageBuilder::desTag, N::None, kNone},
    {u"down", u"do", &PageBuilder::downTag, N::None, kNone},
    {u"autodown", u"ad", &PageBuilder::autodownTag, N::None, kNone},
    {u"saveuser", u"su", &PageBuilder::saveuserTag, N::None, kNone},
    {u"marquee", u"mq", &PageBuilder::marqueeTag, N::AlwaysOn, kItem},
    {u"marqueeUpdate", u"mqd", &PageBuilder::marqueeUpdateTag, N::None, kNone},
    {u"padindex", u"pd", &PageBuilder::padindexTag, N::Passed, kItem},
    {u"mychoose", u"mc", &PageBuilder::mychooseTag, N::Passed, kItem},
    {u"tableconfig", u"tc", &PageBuilder::tableconfigTag, N::Passed, kItem},
    {u"stockTop", u"st", &PageBuilder::stockTopTag, N::Passed, kItem},
    {u"price", u"pc", &PageBuilder::priceTag, N::Passed, kItem},
    {u"datafs", u"df", &PageBuilder::datafsTag, N::Passed, kItem},
    {u"datakline", u"dk", &PageBuilder::dataklineTag, N::Passed, kItem},
    {u"detailed", u"dt", &PageBuilder::detailedTag, N::Passed, kItem},
    {u"trust", u"ts", &PageBuilder::trustTag, N::Passed, kItem},
    {u"futureindex", u"fi", &PageBuilder::futureindexTag, N::Passed, kItem},
    {u"futuredetail", u"fd", &PageBuilder::detailedTag, N::Passed, kItem},  // the detailed handler
    {u"futurefs", u"ffs", &PageBuilder::datafsTag, N::Passed, kItem},       // the datafs handler
    {u"futureprice", u"fpc", &PageBuilder::priceTag, N::Passed, kItem},     // the price handler
    {u"scommand", u"scom", &PageBuilder::scommandTag, N::None, kNone},
    {u"memsave", u"me", &PageBuilder::memsaveTag, N::None, kNone},
    {u"redirectfile", u"rf", &PageBuilder::redirectfileTag, N::None, kNone},
    {u"key", u"", &PageBuilder::keyTag, N::None, kNone},
    {u"affixImg", u"", &PageBuilder::affixImgTag, N::AlwaysOff, kNone},
    {u"fund", u"", &PageBuilder::fundTag, N::Passed, kItem},
    {u"richtext", u"rt", &PageBuilder::richtextTag, N::Passed, kItem},
    {u"hostset", u"", &PageBuilder::hostsetTag, N::Passed, kItem},
    {u"loginstatus", u"ls", &PageBuilder::loginstatusTag, N::None, kNone},
    {u"recentbrowser", u"rb", &PageBuilder::recentbrowserTag, N::Passed, kItem},
    {u"addrecent", u"acb", &PageBuilder::addrecentTag, N::None, kNone},
    // "te" is the tree's: the clock is reached by "time" only.
    {u"time", u"te", &PageBuilder::timeTag, N::None, kNone},
    {u"newmsg", u"msg", &PageBuilder::newmsgTag, N::None, kNone},
}};

plat::WString lowerName(plat::WStringView name) {
    return plat::toLowerAscii(name);
}

// Lower-cased names to their first row, built once from the table; the keys view names
// kept beside it, so that a look-up needs no string of its own.
const std::unordered_map<plat::WStringView, const TagRow*>& rowIndex() {
    static std::deque<plat::WString> names;
    static const auto index = [] {
        std::unordered_map<plat::WStringView, const TagRow*> map;
        auto add = [&](plat::WStringView name, const TagRow* row) {
            map.emplace(names.emplace_back(lowerName(name)), row);
        };
        for (const TagRow& row : kTags) {
            add(row.longName, &row);
            if (!row.alias.empty()) add(row.alias, &row);
        }
        return map;
    }();
    return index;
}

}  // namespace

std::span<const TagRow> tagTable() {
    return kTags;
}

const TagRow* findTagRow(plat::WStringView tagName) {
    if (tagName.empty()) return nullptr;
    const auto& index = rowIndex();
    // Lower-cased on the stack; a name longer than the buffer (none is in the table) still
    // gets its answer through a string.
    std::array<char16_t, 32> buffer;
    if (tagName.size() > buffer.size()) {
        const plat::WString lower = lowerName(tagName);
        const auto it = index.find(lower);
        return it == index.end() ? nullptr : it->second;
    }
    for (std::size_t i = 0; i < tagName.size(); ++i) buffer[i] = plat::toLowerAscii(tagName[i]);
    const auto it = index.find(plat::WStringView(buffer.data(), tagName.size()));
    return it == index.end() ? nullptr : it->second;
}

bool isTag(plat::WStringView tagName, plat::WStringView longName, plat::WStringView alias) {
    return plat::equalsNoCase(tagName, longName) ||
           (!alias.empty() && plat::equalsNoCase(tagName, alias));
}
