// What every action group may ask of the engine about the page it acts on: the shown page,
// its screen and items, and opening an address for a screen. The groups' own interfaces
// add what else they need; the engine implements this one once for all of them.
#pragma once

#include "platform/Str.h"

class Item;
class PageRecord;
class Screen;

class PageAccess {
  public:
    virtual ~PageAccess() = default;
    virtual void navigate(const plat::WString& url, int screenId, int mode, bool showBusy,
                          int busyState, int extra) = 0;
    virtual PageRecord* getCurrentPage() const = 0;
    virtual Screen* currentScreen() const = 0;
    // The current page's screen id; -1 without one.
    virtual int currentScreenId() const = 0;
    // An item of the current screen by its id; null for an empty id or without a screen.
    virtual Item* findItemById(plat::WStringView id) const = 0;
};
