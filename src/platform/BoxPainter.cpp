/*
 * Boxes are drawn in two steps that share a BoxLayout: make() measures the content and places its
 * parts relative to the box's corner, then paintBox() draws them shifted to an origin, while
 * buttonAt() tests points against the same button rectangles. Painting reads the caption and
 * button labels from the content again, so it needs the content the layout was made from.
 */
#include "platform/BoxPainter.h"

#include <algorithm>

#include "platform/TextLayout.h"

namespace plat {

namespace {

using namespace boxlook;

constexpr int kMaxLines = 12;

void drawCentred(Dc& dc, const Rect& r, WStringView text) {
    Rect box = r;
    dc.drawText(text, box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace

// The sides move in by about half the pen: width 3 moves each by 1, width 2 moves left and top by
// 1 and right and bottom by 0.
void frameInside(Dc& dc, const Rect& r, int width) {
    const int a = width / 2, b = (width - 1) / 2;
    dc.rectangle(r.left + a, r.top + a, r.right - b, r.bottom - b);
}

BoxLayout BoxLayout::make(const BoxContent& c, Size screen, const Font& font, bool bottom) {
    BoxLayout l;
    // The shorter side decides: a 480x800 screen gives scale 2, and the box is then min(480 - 32,
    // 640) = 448 wide.
    const int scale = std::max(1, std::min(screen.cx, screen.cy) / 240);
    l.scale = scale;
    const int fh = std::max(font.metrics().height, 8);
    const int margin = 8 * scale, pad = 6 * scale;
    const int width = std::min(screen.cx - 2 * margin, 320 * scale);
    l.lineHeight = fh + 2 * scale;
    l.caption = Rect{0, 0, width, fh + 8 * scale};

    const int iconSize = c.mark ? fh + 6 * scale : 0;
    const int textLeft = pad + (iconSize ? iconSize + pad : 0);
    for (TextLine& line :
         layoutText(font, c.text, DT_WORDBREAK | DT_NOPREFIX, width - textLeft - pad))
        l.lines.push_back(std::move(line.text));
    if (l.lines.size() > size_t(kMaxLines)) {
        l.lines.resize(kMaxLines);
        l.lines.back() += u"…";
    }
    const int top = l.caption.bottom + pad;
    // Even a single line of text leaves room for the icon, which is taller than a line.
    const int textHeight = std::max(int(l.lines.size()) * l.lineHeight, iconSize);
    l.icon = Rect{pad, top, pad + iconSize, top + iconSize};
    l.text = Point{textLeft, top};

    const int buttonTop = top + textHeight + pad, buttonHeight = fh + 10 * scale;
    int total = 0;
    std::vector<int> widths;
    for (const WString& b : c.buttons) {
        widths.push_back(std::max(font.textExtent(b).cx + 16 * scale, 56 * scale));
        total += widths.back();
    }
    total += pad * std::max(0, int(c.buttons.size()) - 1);
    // At scale 1 in a box 224 wide, two buttons of 56 make a total of 56 + 56 + 6 = 118, so they
    // start at 53 and 115.
    int x = (width - total) / 2;
    for (int w : widths) {
        l.buttons.push_back(Rect{x, buttonTop, x + w, buttonTop + buttonHeight});
        x += w + pad;
    }
    const int height = buttonTop + (c.buttons.empty() ? 0 : buttonHeight + pad);
    const int left = (screen.cx - width) / 2;
    // The clamp to 0 keeps the caption visible when the box is too tall for the screen.
    const int y = bottom ? std::max(0, screen.cy - height - margin * 4)
                         : std::max(0, (screen.cy - height) / 2);
    l.box = Rect{left, y, left + width, y + height};
    return l;
}

// p is relative to the box's corner, so a screen point needs box.left and box.top subtracted
// first.
int BoxLayout::buttonAt(Point p) const {
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i].contains(p.x, p.y)) return int(i);
    return -1;
}

void paintBox(Dc& dc, Point o, const BoxContent& c, const BoxLayout& l, int focused, int pressed) {
    auto at = [&](Rect r) {
        r.offset(o.x, o.y);
        return r;
    };
    const Rect box = at(Rect{0, 0, l.box.width(), l.box.height()});
    dc.fillRect(box, kFace);
    dc.fillRect(at(l.caption), kHighlight);
    dc.setBkMode(TRANSPARENT);
    dc.setTextColor(kHighlightText);
    Rect cap = at(l.caption);
    cap.left += 4 * l.scale;
    dc.drawText(c.caption, cap, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (c.mark) {
        Pen oldPen = dc.selectPen(Pen{PenStyle::Null, 1, 0});
        Brush oldBrush = dc.selectBrush(Brush{false, c.markColour});
        Rect i = at(l.icon);
        dc.ellipse(i.left, i.top, i.right, i.bottom);
        // The mark is drawn in kHighlightText, still set from the caption.
        drawCentred(dc, i, WStringView(&c.mark, 1));
        dc.selectPen(oldPen);
        dc.selectBrush(oldBrush);
    }
    dc.setTextColor(kText);
    for (size_t i = 0; i < l.lines.size(); ++i)
        dc.textOut(o.x + l.text.x, o.y + l.text.y + int(i) * l.lineHeight, l.lines[i]);
    // Outlines inside their boxes, as wide as the screen's scale.
    Pen oldPen = dc.selectPen(Pen{PenStyle::Solid, l.scale, kFrame});
    // The box's own frame comes last, over the finished contents, so this brush must leave a
    // rectangle's inside unpainted.
    Brush oldBrush = dc.selectBrush(Brush{true, 0});
    for (size_t i = 0; i < l.buttons.size(); ++i) {
        const bool isFocus = int(i) == focused, isPressed = int(i) == pressed;
        Rect b = at(l.buttons[i]);
        // Pressed wins over focused when a button is both.
        dc.fillRect(b, isPressed ? kButtonPressed : isFocus ? kHighlight : kButton);
        frameInside(dc, b, l.scale);
        dc.setTextColor(isFocus || isPressed ? kHighlightText : kText);
        drawCentred(dc, b, c.buttons[i]);
    }
    frameInside(dc, box, l.scale);
    dc.selectPen(oldPen);
    dc.selectBrush(oldBrush);
}

}  // namespace plat
