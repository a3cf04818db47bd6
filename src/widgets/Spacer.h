// An empty item of a fixed size: the vertical gap of the markup's "br". Item's content-size
// and paint operations do nothing, so it keeps its size through every layout and draws
// nothing.
#pragma once

#include "ui/Item.h"

class Spacer : public Item {
  public:
    static constexpr int kDefaultHeight = 14;

    explicit Spacer(int width, int height = kDefaultHeight);
};
