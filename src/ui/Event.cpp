/*
 * Gives a table cell event's readable text, column before row.
 */
#include "ui/Event.h"

plat::WString TableCellEvent::toString() const {
    return plat::format(u"(x,y):%d,%d value: %s", column, row, cellText);
}
