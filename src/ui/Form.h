// The Screen that a markup page body becomes: a content Container of appended items.
#pragma once

#include "ui/Screen.h"

class Form : public Screen {
  public:
    explicit Form(const plat::WString& title) : Screen(title, true) {}
    Form(const plat::WString& title, Style* style) : Screen(title, style, true) {}

    // Appends the item to the content (and styles it); -1 for a null item, else its index.
    int append(Item* item, Style* itemStyle = nullptr);
};
