// The widgets' own distances, given in pixels of the 240-pixel screen, on this screen.
#pragma once

#include "ui/UiMetrics.h"

inline int px(int length) {
    const int scale = int(uiMetrics().scale);
    return length * (scale < 1 ? 1 : scale);
}
