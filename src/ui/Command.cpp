/*
 * Implements the label handling of commands and defines the process-wide ones through a macro,
 * which expands to a function holding its own static pointer.
 */
#include "ui/Command.h"

Command::Command(const plat::WString& label, int type, int priority)
    : label(label), type(type), priority(priority) {}

// Replaces both labels, so an empty long label clears the old one. Commands are shared by pointer,
// and each holder of this one sees the change.
void Command::setLabels(const plat::WString& newLabel, const plat::WString& newLongLabel) {
    label = newLabel;
    longLabel = newLongLabel;
}

// Each command is made on first use and lives until the process ends; none is deleted by
// an item, whatever its priority.
#define QD_GLOBAL_COMMAND(name, text, type, priority)                \
    Command* name() {                                                \
        static Command* command = new Command(text, type, priority); \
        return command;                                              \
    }

// Entries may agree in text, type and priority, as choiceSelectCommand and gridSelectCommand do,
// yet they are separate objects, so comparing pointers tells them apart. C++ initialises a local
// static once even when two threads make the first call together.
QD_GLOBAL_COMMAND(okCommand, u"确定", Command::OK, 2)
QD_GLOBAL_COMMAND(exitCommand, u"退出", Command::CANCEL, 3)
QD_GLOBAL_COMMAND(backCommand, u"返", Command::BACK, 1)
QD_GLOBAL_COMMAND(choiceSelectCommand, u"确定选择", Command::ITEM, 3)
QD_GLOBAL_COMMAND(gridSelectCommand, u"确定选择", Command::ITEM, 3)
QD_GLOBAL_COMMAND(linkSelectCommand, u"确定选择", Command::ITEM, 1)
QD_GLOBAL_COMMAND(markCommand, u"Mark", Command::ITEM, 3)
QD_GLOBAL_COMMAND(unmarkCommand, u"Unmark", Command::ITEM, 3)
QD_GLOBAL_COMMAND(markAllCommand, u"全部选中", Command::ITEM, 3)
QD_GLOBAL_COMMAND(unmarkAllCommand, u"取消全选", Command::ITEM, 3)
QD_GLOBAL_COMMAND(inlineMarkCommand, u"Mark", Command::ITEM, 3)
QD_GLOBAL_COMMAND(inlineUnmarkCommand, u"Unmark", Command::ITEM, 3)
QD_GLOBAL_COMMAND(clearCommand, u"清除", Command::ITEM, 1)
QD_GLOBAL_COMMAND(deleteCommand, u"删除", Command::ITEM, 1)
QD_GLOBAL_COMMAND(inlineLinkOkCommand, u"确定", Command::ITEM, 1)

#undef QD_GLOBAL_COMMAND
