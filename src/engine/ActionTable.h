// Action scripts: calls such as forward(/a.jsp)|refresh(10), separated by "|". Each call's
// command word (its first run of ASCII letters and digits) is looked up, case ignored, among
// the 41 actions by long name or alias, in table order; an empty piece ends the script and
// an unknown word is skipped. Handlers get the whole call text and cut their own arguments;
// the action groups (src/engine/actions/) register them in an ActionHandlers table.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "platform/Str.h"

enum class ActionId {
    Alert,
    Confirm,
    Submit,
    Forward,
    VelaForward,
    Back,
    ForBack,
    GoHome,
    Refresh,
    GetTableRow,
    SetFont,
    KeyboardInput,
    ClearApp,
    Zhibiao,
    Update,
    Focus,
    Reset,
    Hide,
    Show,
    Save,
    SpecialSubmit,
    DelMyStockAll,
    DelMyStockList,
    DelMyStock,
    OpenSystemBrowser,
    ExitApp,
    MinApp,
    StockSumbit,
    ChangeCgp,
    GetData,
    GetTableValueToId,
    SwitchForward,
    SpeedTest,
    QuickInput,
    ResetNetData,
    MoveUp,
    MoveDown,
    GetOutLookToID,
    GetValueToSms,
    Connect,
    CtrlRefresh,
};

struct ActionEntry {
    const char16_t* longName;
    const char16_t* alias;  // empty when the action has none
    ActionId id;
};

inline constexpr size_t kActionCount = 41;
const std::array<ActionEntry, kActionCount>& actionTable();
const ActionEntry& actionEntry(ActionId id);

// The action a command word names.
std::optional<ActionId> findAction(plat::WStringView word);

struct ActionCall {
    ActionId id;
    plat::WString text;  // the whole trimmed piece, "back(2)"
};

// The calls a script runs, in order. The split at "|" does not look at brackets.
std::vector<ActionCall> parseActionScript(plat::WStringView script);

// The argument of a call written "name(arguments)": the text after the long name (or, when
// the call does not start with it, the alias) and "(", without the last character. Empty
// when the call is too short.
plat::WString namedArgument(plat::WStringView call, ActionId id);
// The text between the first "(" and the first ")"; empty when either is missing or the
// ")" comes first.
plat::WString bracketedArgument(plat::WStringView call);
// A leading decimal integer after optional blanks ("%d"); nothing when there is none.
std::optional<int> leadingInt(plat::WStringView text);

// A group's handler of one action, as the group's registration table lists it.
template <class Group>
struct ActionBinding {
    ActionId id;
    void (Group::*handler)(const plat::WString& call);
};

// The handler each action runs. Every action has exactly one, registered by its group.
class ActionHandlers {
  public:
    using Handler = std::function<void(const plat::WString& call)>;

    // False, and the first handler kept, when the action has one already.
    bool add(ActionId id, Handler handler);
    // A group's registration table, each entry run on that group.
    template <class Group, size_t N>
    bool add(Group& group, const ActionBinding<Group> (&table)[N]) {
        bool ok = true;
        for (const ActionBinding<Group>& b : table)
            ok &=
                add(b.id, [&group, h = b.handler](const plat::WString& call) { (group.*h)(call); });
        return ok;
    }
    // Runs the call's handler; an action without one does nothing.
    void run(const ActionCall& call) const;
    // The actions that have no handler.
    std::vector<ActionId> missing() const;

  private:
    std::array<Handler, kActionCount> handlers_;
};
