// The interface of form inputs beside their item class: forms, input tags and action
// scripts read and set field values through it.
#pragma once

#include "platform/Str.h"

class Inputable {
  public:
    virtual ~Inputable() = default;
    // The field name under which the form submits the value.
    virtual plat::WString getName() const = 0;
    virtual void setName(const plat::WString& name) = 0;
    // The current value (a choice group: the chosen option's value).
    virtual plat::WString getValue() const = 0;
    virtual void setValue(const plat::WString& value) = 0;
    // Back to the initial value; lays the widget out again and notifies its state listener.
    virtual void reset() = 0;
    // The value reset returns to.
    virtual plat::WString getInitialValue() const { return getValue(); }
};
