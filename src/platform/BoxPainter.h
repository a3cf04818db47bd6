// Layout and painting of the layer's own boxes (message boxes and the notification bubble):
// a caption bar, an optional icon mark, wrapped text and a row of buttons.
#pragma once

#include <vector>

#include "platform/Dc.h"
#include "platform/Gdi.h"
#include "platform/Str.h"

namespace plat {

struct BoxContent {
    WString caption;
    WString text;
    std::vector<WString> buttons;
    char16_t mark = 0;  // icon mark, 0 for none
    COLORREF markColour = 0;
};

// Positions are relative to the box's top-left corner, except `box` (screen coordinates).
struct BoxLayout {
    Rect box;
    Rect caption;
    Rect icon;
    Point text;
    int lineHeight = 0;
    int scale = 1;  // the screen's: lines and gaps are that many pixels
    std::vector<WString> lines;
    std::vector<Rect> buttons;

    // Centred on the screen (`bottom`: near its bottom edge instead).
    static BoxLayout make(const BoxContent& content, Size screen, const Font& font,
                          bool bottom = false);
    int buttonAt(Point p) const;  // -1 when none
};

// Paints the box with its top-left corner at `origin` of dc's coordinates.
void paintBox(Dc& dc, Point origin, const BoxContent& content, const BoxLayout& layout, int focused,
              int pressed);

}  // namespace plat
