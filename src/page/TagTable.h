// The ordered table of qdml tags: a long name, an alias, the handler, how the handler is
// told whether the element is nested, and whether its result is an item. A tag name is
// compared without regard to case with every row in order; the first match wins (so "te"
// is the tree and "time" is reached only by its long name). Unknown tags are ignored with
// their children.
//
// The handlers live in their tag groups (TagGroups.h); each group registers its own in a
// TagHandlers table from a list of TagBindings. Adding a tag's widget: a TagId, the tag's
// row in TagTable.cpp, and the handler with its binding in the group of its kind.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/Str.h"

class Item;
class XmlDocument;

// One id per handler; rows that share a handler ("futuredetail" and "detailed") share its id.
enum class TagId : uint8_t {
    Style,
    Body,
    Tabbody,
    Head,
    Session,
    Button,
    Text,
    Progressbar,
    Choicegroup,
    Singlelinechoicegroup,
    Tab,
    Tree,
    A,
    Grilmenu,
    Simpletable,
    Table,
    Gif,
    Edit,
    Combobox,
    Ul,
    Nobr,
    Br,
    Hr,
    Form,
    Img,
    Save,
    Ignore,
    Kline,
    Add,
    Stockcode,
    Des,
    Down,
    Autodown,
    Saveuser,
    Marquee,
    MarqueeUpdate,
    Padindex,
    Mychoose,
    Tableconfig,
    StockTop,
    Price,
    Datafs,
    Datakline,
    Detailed,
    Trust,
    Futureindex,
    Scommand,
    Memsave,
    Redirectfile,
    Key,
    AffixImg,
    Fund,
    Richtext,
    Hostset,
    Loginstatus,
    Recentbrowser,
    Addrecent,
    Time,
    Newmsg,
    Count,  // not a handler: the number of them
};
inline constexpr std::size_t kTagIdCount = std::size_t(TagId::Count);

enum class NestedFlag : uint8_t {
    None,       // the handler ignores it (it gets 0)
    Passed,     // the caller's flag
    AlwaysOff,  // always 0
    AlwaysOn,   // always 1
};

struct TagRow {
    plat::WStringView longName;
    plat::WStringView alias;  // empty: none
    TagId handler;
    NestedFlag nested;
    bool returnsItem;
};

std::span<const TagRow> tagTable();
// The first row whose long name or alias equals the name without regard to case.
const TagRow* findTagRow(plat::WStringView tagName);
// Whether the name is one of the two, without regard to case (child tags their parent reads).
bool isTag(plat::WStringView tagName, plat::WStringView longName, plat::WStringView alias = {});

// The value of the current element's attribute `longName`, or of `alias` when that is
// empty: the long name wins whenever it has a value. Names are case-sensitive.
plat::WString getAttr(const XmlDocument& doc, plat::WStringView longName,
                      plat::WStringView alias = {});
// A number of the digits 0-9 only, else the fallback (an empty text included).
int digitsOr(plat::WStringView text, int fallback);
// "sys-refresh" read as a decimal integer ("%d"): -1 when it does not start with one.
int refreshIntervalOf(plat::WStringView text);

// A group's handler of one tag, as the group's registration list names it.
template <class Group>
struct TagBinding {
    TagId id;
    Item* (Group::*handler)(XmlDocument& doc, bool nested);
};

// The handler of every tag id, each run on the group that registered it.
class TagHandlers {
  public:
    // A group's bindings; the list must outlive the table (a constant of the group's file).
    template <class Group, std::size_t N>
    void add(Group& group, const TagBinding<Group> (&bindings)[N]) {
        for (const TagBinding<Group>& b : bindings) add(b.id, &group, &b, &call<Group>);
    }
    // What the handler returns; null for an id without one.
    Item* run(TagId id, XmlDocument& doc, bool nested) const;
    bool has(TagId id) const;
    // The ids that have no handler.
    std::vector<TagId> missing() const;

  private:
    using Thunk = Item* (*)(void* group, const void* binding, XmlDocument& doc, bool nested);
    template <class Group>
    static Item* call(void* group, const void* binding, XmlDocument& doc, bool nested) {
        const auto* b = static_cast<const TagBinding<Group>*>(binding);
        return (static_cast<Group*>(group)->*(b->handler))(doc, nested);
    }
    // The first registration of an id is kept.
    void add(TagId id, void* group, const void* binding, Thunk thunk);

    struct Slot {
        void* group = nullptr;
        const void* binding = nullptr;
        Thunk thunk = nullptr;
    };
    std::array<Slot, kTagIdCount> slots{};
};
