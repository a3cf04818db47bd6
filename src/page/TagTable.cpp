/*
 * Maps a tag name to its row, and a row's handler id to the code that runs it. kTags is the
 * compile-time source; rowIndex() turns it once into a hash of lower-cased names, which
 * findTagRow() queries. The row's handler id selects a slot in TagHandlers, where run() calls the
 * thunk with the group and binding that add() recorded, so a group must have registered and still
 * be alive when its tags run. The other functions are small helpers for tag names and attribute
 * values.
 */
#include "page/TagTable.h"

#include <array>
#include <cassert>
#include <deque>
#include <unordered_map>

#include "page/XmlDocument.h"
#include "util/TextUtils.h"

namespace {

using N = NestedFlag;
using T = TagId;
// Values of returnsItem. The "a" row has kNone because its handler returns null and leaves its
// items with the context as anchor items.
constexpr bool kItem = true;
constexpr bool kNone = false;

// The size must equal the number of rows. Too small does not compile; too large leaves trailing
// rows with empty names and the handler Style, whose value is 0.
constexpr std::array<TagRow, 62> kTags = {{
    {u"style", u"sy", T::Style, N::None, kNone},
    {u"body", u"by", T::Body, N::None, kNone},
    {u"tabbody", u"ty", T::Tabbody, N::None, kNone},
    {u"head", u"hd", T::Head, N::None, kNone},
    {u"session", u"se", T::Session, N::None, kNone},
    {u"button", u"bt", T::Button, N::Passed, kItem},
    {u"text", u"tx", T::Text, N::Passed, kItem},
    {u"progressbar", u"", T::Progressbar, N::AlwaysOff, kItem},
    {u"choicegroup", u"cg", T::Choicegroup, N::Passed, kItem},
    {u"singlelinechoicegroup", u"scg", T::Singlelinechoicegroup, N::Passed, kItem},
    {u"tab", u"", T::Tab, N::None, kNone},
    {u"tree", u"te", T::Tree, N::Passed, kItem},
    {u"a", u"", T::A, N::Passed, kNone},
    {u"grilmenu", u"gm", T::Grilmenu, N::None, kNone},
    {u"simpletable", u"sta", T::Simpletable, N::Passed, kItem},
    {u"table", u"ta", T::Table, N::Passed, kItem},
    {u"gif", u"", T::Gif, N::None, kNone},
    {u"edit", u"ed", T::Edit, N::Passed, kItem},
    {u"combobox", u"cmb", T::Combobox, N::Passed, kItem},
    {u"ul", u"", T::Ul, N::Passed, kItem},
    {u"nobr", u"nbr", T::Nobr, N::Passed, kItem},
    {u"br", u"", T::Br, N::Passed, kItem},
    {u"hr", u"", T::Hr, N::Passed, kItem},
    {u"form", u"f", T::Form, N::Passed, kNone},
    {u"img", u"", T::Img, N::Passed, kItem},
    {u"save", u"sv", T::Save, N::None, kNone},
    {u"fs", u"", T::Ignore, N::None, kNone},  // matches and does nothing
    {u"kline", u"kl", T::Kline, N::Passed, kItem},
    {u"add", u"", T::Add, N::None, kNone},
    {u"stockcode", u"sc", T::Stockcode, N::None, kNone},
    {u"des", u"", T::Des, N::None, kNone},
    {u"down", u"do", T::Down, N::None, kNone},
    {u"autodown", u"ad", T::Autodown, N::None, kNone},
    {u"saveuser", u"su", T::Saveuser, N::None, kNone},
    {u"marquee", u"mq", T::Marquee, N::AlwaysOn, kItem},
    {u"marqueeUpdate", u"mqd", T::MarqueeUpdate, N::None, kNone},
    {u"padindex", u"pd", T::Padindex, N::Passed, kItem},
    {u"mychoose", u"mc", T::Mychoose, N::Passed, kItem},
    {u"tableconfig", u"tc", T::Tableconfig, N::Passed, kItem},
    {u"stockTop", u"st", T::StockTop, N::Passed, kItem},
    {u"price", u"pc", T::Price, N::Passed, kItem},
    {u"datafs", u"df", T::Datafs, N::Passed, kItem},
    {u"datakline", u"dk", T::Datakline, N::Passed, kItem},
    {u"detailed", u"dt", T::Detailed, N::Passed, kItem},
    {u"trust", u"ts", T::Trust, N::Passed, kItem},
    {u"futureindex", u"fi", T::Futureindex, N::Passed, kItem},
    {u"futuredetail", u"fd", T::Detailed, N::Passed, kItem},  // the detailed handler
    {u"futurefs", u"ffs", T::Datafs, N::Passed, kItem},       // the datafs handler
    {u"futureprice", u"fpc", T::Price, N::Passed, kItem},     // the price handler
    {u"scommand", u"scom", T::Scommand, N::None, kNone},
    {u"memsave", u"me", T::Memsave, N::None, kNone},
    {u"redirectfile", u"rf", T::Redirectfile, N::None, kNone},
    {u"key", u"", T::Key, N::None, kNone},
    {u"affixImg", u"", T::AffixImg, N::AlwaysOff, kNone},
    {u"fund", u"", T::Fund, N::Passed, kItem},
    {u"richtext", u"rt", T::Richtext, N::Passed, kItem},
    {u"hostset", u"", T::Hostset, N::Passed, kItem},
    {u"loginstatus", u"ls", T::Loginstatus, N::None, kNone},
    {u"recentbrowser", u"rb", T::Recentbrowser, N::Passed, kItem},
    {u"addrecent", u"acb", T::Addrecent, N::None, kNone},
    // "te" is the tree's: the clock is reached by "time" only.
    {u"time", u"te", T::Time, N::None, kNone},
    {u"newmsg", u"msg", T::Newmsg, N::None, kNone},
}};

// Every handler id names the handler of at least one row.
constexpr bool everyHandlerHasARow() {
    for (std::size_t id = 0; id < kTagIdCount; ++id) {
        bool found = false;
        for (const TagRow& row : kTags) found = found || std::size_t(row.handler) == id;
        if (!found) return false;
    }
    return true;
}
// A TagId added without a row stops the build here. Names used twice are not checked; there the
// row order decides.
static_assert(everyHandlerHasARow(), "a tag handler id that no row names");

plat::WString lowerName(plat::WStringView name) {
    return plat::toLowerAscii(name);
}

// Lower-cased names to their first row, built once from the table; the keys view names
// kept beside it, so that a look-up needs no string of its own.
const std::unordered_map<plat::WStringView, const TagRow*>& rowIndex() {
    // Owns the text behind the map's keys. A deque leaves its elements in place when it grows at
    // the end, so the views stay valid; a vector would move the strings.
    static std::deque<plat::WString> names;
    static const auto index = [] {
        std::unordered_map<plat::WStringView, const TagRow*> map;
        auto add = [&](plat::WStringView name, const TagRow* row) {
            // emplace leaves an existing key alone, which gives the first row precedence: "te" is
            // stored for the tree, and the later "te" of "time" changes nothing.
            map.emplace(names.emplace_back(lowerName(name)), row);
        };
        for (const TagRow& row : kTags) {
            add(row.longName, &row);
            // Without this test the rows lacking an alias would put an empty name in the map,
            // pointing at "progressbar", the first of them.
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

// The returned pointer is into the constant table, so it stays valid for the whole run and needs
// no freeing.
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
    // The view covers just the units written above; the rest of the buffer is uninitialised.
    const auto it = index.find(plat::WStringView(buffer.data(), tagName.size()));
    return it == index.end() ? nullptr : it->second;
}

plat::WString getAttr(const XmlDocument& doc, plat::WStringView longName, plat::WStringView alias) {
    return plat::WString(doc.getAttributeViewOr(longName, alias));
}

int digitsOr(plat::WStringView text, int fallback) {
    return isDigits(text) ? plat::toInt(text) : fallback;
}

// Skips leading blanks and tabs, then looks past one optional sign for a digit. The text goes to
// toInt from the sign on: "  -5" is passed as "-5", while "+x" and an empty text give -1 without a
// conversion.
int refreshIntervalOf(plat::WStringView text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    std::size_t start = i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
    if (i >= text.size() || text[i] < u'0' || text[i] > u'9') return -1;
    return plat::toInt(text.substr(start));
}

bool isTag(plat::WStringView tagName, plat::WStringView longName, plat::WStringView alias) {
    // The alias counts only when there is one; otherwise an empty tag name would equal the missing
    // alias.
    return plat::equalsNoCase(tagName, longName) ||
           (!alias.empty() && plat::equalsNoCase(tagName, alias));
}

Item* TagHandlers::run(TagId id, XmlDocument& doc, bool nested) const {
    // The id must be below TagId::Count, as the slot is indexed without a test; has() does test
    // the range.
    const Slot& slot = slots[std::size_t(id)];
    return slot.thunk ? slot.thunk(slot.group, slot.binding, doc, nested) : nullptr;
}

bool TagHandlers::has(TagId id) const {
    return id < TagId::Count && slots[std::size_t(id)].thunk != nullptr;
}

std::vector<TagId> TagHandlers::missing() const {
    std::vector<TagId> ids;
    for (std::size_t i = 0; i < kTagIdCount; ++i)
        if (!slots[i].thunk) ids.push_back(TagId(i));
    return ids;
}

void TagHandlers::add(TagId id, void* group, const void* binding, Thunk thunk) {
    assert(id < TagId::Count && !slots[std::size_t(id)].thunk);
    Slot& slot = slots[std::size_t(id)];
    // With asserts compiled out, a second registration ends here and the first handler stays in
    // place.
    if (slot.thunk) return;
    slot = Slot{group, binding, thunk};
}
