// Soft-key and menu commands in the manner of MIDP: a label, a placement type and a
// priority (a lower value is placed first and preferred). Commands are shared: items and
// screens keep plain pointers; only a CommandItem made with an owned command deletes it.
#pragma once

#include "platform/Str.h"
#include "util/LiveCount.h"

class Command {
  public:
    // Placement types (numbers as in MIDP).
    static constexpr int SCREEN = 1;  // page menu commands
    static constexpr int BACK = 2;
    static constexpr int CANCEL = 3;  // also what key code -8 fires on an item
    static constexpr int OK = 4;
    static constexpr int EXIT = 7;  // placed like BACK
    static constexpr int ITEM = 8;  // item commands shown in the menu

    Command(const plat::WString& label, int type, int priority);
    virtual ~Command() = default;

    // Commands alive in the process, the shared ones included.
    static size_t liveCount() { return LiveCount<Command>::alive(); }

    void setLabels(const plat::WString& label, const plat::WString& longLabel);
    plat::WString getLabel() const { return label; }
    int getPriority() const { return priority; }
    // True when this command is placed before `other`: its priority value is smaller. Equal
    // priorities keep their order of arrival.
    bool precedes(const Command& other) const { return priority < other.priority; }

    int id = -1;  // identity for Item::removeCommand; -1 = none
    plat::WString label;
    plat::WString longLabel;
    int type;
    int priority;

  private:
    LiveCount<Command> liveCount_;
};

// The commands made once for the whole process and shared by every screen and widget.
// Each call returns the same object; none of them is ever deleted by an item.
Command* okCommand();            // "确定" OK 2: popup forms, screen key release
Command* exitCommand();          // "退出" CANCEL 3: text entry
Command* backCommand();          // "返" BACK 1: the filtered choice list's popup form
Command* choiceSelectCommand();  // "确定选择" ITEM 3: choice groups
Command* gridSelectCommand();    // "确定选择" ITEM 3: the icon grid menu
Command* linkSelectCommand();    // "确定选择" ITEM 1: hyperlinks
Command* markCommand();          // "Mark" ITEM 3: multiple-choice groups
Command* unmarkCommand();        // "Unmark" ITEM 3
Command* markAllCommand();       // "全部选中" ITEM 3
Command* unmarkAllCommand();     // "取消全选" ITEM 3
Command* inlineMarkCommand();    // "Mark" ITEM 3: inline choice groups
Command* inlineUnmarkCommand();  // "Unmark" ITEM 3
Command* clearCommand();         // "清除" ITEM 1: text entry
Command* deleteCommand();        // "删除" ITEM 1: text entry
Command* inlineLinkOkCommand();  // "确定" ITEM 1: links inside rich text
