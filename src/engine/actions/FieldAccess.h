// The form fields that actions read and fill, found by their kind: text fields (which the
// keypads type into) and every form input (text fields, choice groups, filtered choice
// groups). Null for other items and for none.
#pragma once

#include "ui/Inputable.h"
#include "ui/Item.h"
#include "ui/WidgetInterfaces.h"

inline Inputable* textFieldOf(Item* item) {
    return dynamic_cast<KeypadTarget*>(item) ? dynamic_cast<Inputable*>(item) : nullptr;
}

inline Inputable* formFieldOf(Item* item) {
    return dynamic_cast<Inputable*>(item);
}
