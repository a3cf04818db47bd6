// Layout and painting of the layer's own boxes (message boxes and the notification bubble):
// a caption bar, an optional icon mark, wrapped text and a row of buttons.
#pragma once

#include <vector>

#include "platform/Dc.h"
#include "platform/Gdi.h"
#include "platform/Str.h"

namespace plat {

// The look of the layer's own boxes, dialogs and dialog controls.
namespace boxlook {
constexpr COLORREF kFace = RGB(255, 255, 255);
constexpr COLORREF kFrame = RGB(64, 64, 64);
constexpr COLORREF kText = RGB(0, 0, 0);
// Caption bars, the focused button, the selected list line.
constexpr COLORREF kHighlight = RGB(0, 80, 160);
constexpr COLORREF kHighlightText = RGB(255, 255, 255);
constexpr COLORREF kButton = RGB(224, 224, 224);
constexpr COLORREF kButtonPressed = RGB(0, 48, 100);
}  // namespace boxlook

// The selected pen's outline of r (a pen `width` wide), kept inside r.
void frameInside(Dc& dc, const Rect& r, int width);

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
