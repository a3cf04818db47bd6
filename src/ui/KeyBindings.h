// A screen's key map: key names ("up", a character, "all" for every key) bound to action
// scripts. A key nothing else took runs its script through the screen's EventListener.
#pragma once

#include <map>

#include "platform/Str.h"

class Screen;

class KeyBindings {
  public:
    explicit KeyBindings(Screen& s) : screen(s) {}
    KeyBindings(const KeyBindings&) = delete;
    KeyBindings& operator=(const KeyBindings&) = delete;

    void bindKey(const plat::WString& keyName, const plat::WString& script);
    void dispatchBoundKey(int vk);

  private:
    Screen& screen;
    std::map<plat::WString, plat::WString> keyMap;
};
