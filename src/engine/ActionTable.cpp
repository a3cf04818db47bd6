/*
 * Maps the words of action scripts to ids and runs the handlers registered for them. A script is
 * split at "|", each piece is looked up by its first word, and the resulting calls keep their full
 * text, from which handlers can cut arguments with the helpers here. The table and the handler
 * slots are both indexed by the numeric id, so the order of ActionId, the table and kActionCount
 * must change together.
 */
#include "engine/ActionTable.h"

#include <climits>

#include "util/TextUtils.h"

namespace {

using A = ActionId;

// The order of comparison is the order of this table.
constexpr std::array<ActionEntry, kActionCount> kTable{{
    {u"alert", u"al", A::Alert},
    {u"confirm", u"cf", A::Confirm},
    {u"submit", u"st", A::Submit},
    {u"forward", u"fw", A::Forward},
    {u"velaforward", u"vfw", A::VelaForward},
    {u"back", u"bk", A::Back},
    {u"forback", u"fbk", A::ForBack},
    {u"gohome", u"gh", A::GoHome},
    {u"refresh", u"rf", A::Refresh},
    {u"gettablerow", u"gw", A::GetTableRow},
    {u"setfont", u"sf", A::SetFont},
    {u"keyboardinput", u"kp", A::KeyboardInput},
    {u"clearapp", u"cr", A::ClearApp},
    {u"zhibiao", u"zb", A::Zhibiao},
    {u"update", u"ud", A::Update},
    {u"focus", u"fc", A::Focus},
    {u"reset", u"rs", A::Reset},
    {u"hide", u"", A::Hide},
    {u"show", u"", A::Show},
    {u"save", u"", A::Save},
    {u"SpecialSubmit", u"sm", A::SpecialSubmit},
    {u"delmystockall", u"da", A::DelMyStockAll},
    {u"delmystocklist", u"dl", A::DelMyStockList},
    {u"delmystock", u"ds", A::DelMyStock},
    {u"opensystembrowser", u"os", A::OpenSystemBrowser},
    {u"exitapp", u"", A::ExitApp},
    {u"minapp", u"", A::MinApp},
    {u"stocksumbit", u"ss", A::StockSumbit},
    {u"changecgp", u"", A::ChangeCgp},
    {u"getdata", u"gd", A::GetData},
    {u"gettablevaluetoid", u"gvtd", A::GetTableValueToId},
    {u"switchforward", u"sd", A::SwitchForward},
    {u"speedtest", u"spt", A::SpeedTest},
    {u"quickinput", u"qp", A::QuickInput},
    {u"resetnetdata", u"rnd", A::ResetNetData},
    {u"moveup", u"mvp", A::MoveUp},
    {u"movedown", u"mvd", A::MoveDown},
    {u"GetOutLookToID", u"gotd", A::GetOutLookToID},
    {u"GetValueToSms", u"gvts", A::GetValueToSms},
    {u"connect", u"", A::Connect},
    {u"ctrlrefresh", u"crf", A::CtrlRefresh},
}};

// Handlers index the table by id: the table must list the ids in their order.
constexpr bool tableInIdOrder() {
    // Evaluated at compile time: an entry out of place stops the build instead of making
    // actionEntry() return a different action.
    for (size_t i = 0; i < kTable.size(); ++i)
        if (static_cast<size_t>(kTable[i].id) != i) return false;
    return true;
}
static_assert(tableInIdOrder(), "the action table must follow ActionId");
// Ties the count to the last id, so an id added after CtrlRefresh needs this line changed too.
static_assert(static_cast<size_t>(ActionId::CtrlRefresh) + 1 == kActionCount);

}  // namespace

const std::array<ActionEntry, kActionCount>& actionTable() {
    return kTable;
}

const ActionEntry& actionEntry(ActionId id) {
    return kTable[static_cast<size_t>(id)];
}

std::optional<ActionId> findAction(plat::WStringView word) {
    if (word.empty()) return std::nullopt;
    // Case is ignored and the first matching entry wins. Entries with an empty alias can be found
    // by their long name only.
    for (const ActionEntry& e : kTable)
        if (plat::equalsNoCase(word, e.longName) || (*e.alias && plat::equalsNoCase(word, e.alias)))
            return e.id;
    return std::nullopt;
}

// An unknown word is skipped and the script goes on, but an empty piece stops it: "back||refresh"
// yields only the call to back. Calls keep the order of the script.
std::vector<ActionCall> parseActionScript(plat::WStringView script) {
    std::vector<ActionCall> calls;
    for (plat::WString& piece : splitString(u'|', script)) {
        plat::WString word = extractFirstWord(piece);
        if (word.empty()) break;  // an empty piece (or one without a word) ends the script
        if (std::optional<ActionId> id = findAction(word)) calls.push_back({*id, std::move(piece)});
    }
    return calls;
}

// Cuts by position: the name, one character after it and the last character are dropped without
// checking that they are brackets. "bk(5)" does not start with "back", so the alias length gives
// cut 3 and the result is "5". A call that starts with neither name is cut as if it began with the
// alias.
plat::WString namedArgument(plat::WStringView call, ActionId id) {
    const ActionEntry& e = actionEntry(id);
    plat::WStringView longName = e.longName;
    size_t cut = call.size() >= longName.size() &&
                         plat::equalsNoCase(call.substr(0, longName.size()), longName)
                     ? longName.size() + 1
                     : plat::WStringView(e.alias).size() + 1;
    // Keeps the unsigned length below from wrapping around; "back(" ends here with an empty
    // result.
    if (call.size() < cut + 1) return {};
    return plat::WString(call.substr(cut, call.size() - cut - 1));
}

// Takes the text from the first "(" to the first ")" of the whole call, so nested brackets end
// early: "f(a(b)c)" gives "a(b". A ")" ahead of the "(" gives an empty result.
plat::WString bracketedArgument(plat::WStringView call) {
    size_t open = call.find(u'(');
    if (open == plat::WStringView::npos) return {};
    size_t close = call.find(u')');
    if (close == plat::WStringView::npos || close < open) return {};
    return plat::WString(call.substr(open + 1, close - open - 1));
}

// Lets the caller tell a missing number from a real 0: "abc", "" and a lone "-" give no value.
// White space and one sign may precede the first digit.
std::optional<int> leadingInt(plat::WStringView text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\r' ||
                               text[i] == u'\n' || text[i] == u'\v' || text[i] == u'\f'))
        ++i;
    size_t digits = i;
    if (digits < text.size() && (text[digits] == u'+' || text[digits] == u'-')) ++digits;
    if (digits >= text.size() || text[digits] < u'0' || text[digits] > u'9') return std::nullopt;
    return plat::toInt(text.substr(i));
}

// The first handler for an id stays; a later one is refused with false.
bool ActionHandlers::add(ActionId id, Handler handler) {
    Handler& slot = handlers_[static_cast<size_t>(id)];
    if (slot) return false;
    slot = std::move(handler);
    return true;
}

// The handler gets the whole piece, action word included. An id without a handler does nothing,
// which missing() can reveal beforehand.
void ActionHandlers::run(const ActionCall& call) const {
    if (const Handler& h = handlers_[static_cast<size_t>(call.id)]) h(call.text);
}

std::vector<ActionId> ActionHandlers::missing() const {
    std::vector<ActionId> ids;
    for (size_t i = 0; i < handlers_.size(); ++i)
        if (!handlers_[i]) ids.push_back(static_cast<ActionId>(i));
    return ids;
}
