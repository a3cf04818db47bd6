/*
 * Draws a value as a row of coloured segments with an optional number. setValue() keeps the value
 * and its text in step, calcContentSize() settles the text's width and place, and paintContent()
 * relies on both, so a layout has to come first. An indefinite bar reads the value as a state
 * instead: setValue() and animate() then move the step, and the first layout swaps its maximum for
 * a working range.
 */
#include "widgets/ProgressBarItem.h"

#include <algorithm>

#include "ui/Fonts.h"
#include "ui/Graphics.h"
#include "ui/Style.h"

namespace {

constexpr int kBarHeight = 10;
constexpr int kMinShrunkWidth = 10;
constexpr int kIndefiniteRange = 20;

}  // namespace

ProgressBarItem::ProgressBarItem(const plat::WString& label, bool isInteractive, int maximum, int v,
                                 Style* s)
    : Item(label, 0, PLAIN, s), maxValue(maximum), interactive(isInteractive) {
    if (interactive) appearanceMode = INTERACTIVE;
    indefinite = maxValue == kIndefinite;
    // A negative maximum other than the indefinite one holds nothing.
    if (!indefinite && maxValue < 0) maxValue = 0;
    setValue(v);
    setStyle(s);
}

void ProgressBarItem::setValue(int v) {
    if (indefinite) {
        if (v == 0 || v == 1) {
            step = 0;
        } else if (v == 3) {
            if (++step > maxValue) step = 0;
        }
    } else {
        // The constructor has already raised other negative maximums to 0, so the bounds are in
        // order here; with a maximum of 5, 9 becomes 5 and -2 becomes 0.
        v = std::clamp(v, 0, maxValue);
    }
    value = v;
    valueText = plat::format(u"%d", v);
}

void ProgressBarItem::setStyle(Style* s) {
    Item::setStyle(s);
    // The maximum equals kIndefinite only until the first layout replaces it, so the flag
    // `indefinite` is the lasting mark of such a bar.
    if (!s || maxValue == kIndefinite) return;
    if (s->font) font = s->font;
    textColour = s->getColor();
}

void ProgressBarItem::calcContentSize(int firstLineWidth, int lineWidth) {
    textWidth = 0;
    if (indefinite) showValue = false;
    int textHeight = 0;
    if (showValue) {
        if (!font) font = getDefaultFont();
        plat::Size size = font->textExtent(valueText);
        // Stays 0 without text, which leaves the whole content width to the segments.
        textWidth = size.cx + paddingHorizontal;
        textPosition = isLayoutCenter ? 2 : isLayoutRight ? 1 : 0;
        textHeight = size.cy;
    }
    contentHeight = std::max(kBarHeight, textHeight);
    if (isLayoutExpand)
        contentWidth = lineWidth;
    else if (layoutFlags & LAYOUT_SHRINK)
        contentWidth = std::max(lineWidth / 3, kMinShrunkWidth);
    else
        contentWidth = firstLineWidth;
    if (indefinite) maxValue = kIndefiniteRange;
}

void ProgressBarItem::paintValueText(plat::Dc* dc, plat::Rect r, unsigned format) const {
    plat::FontPtr oldFont = dc->selectFont(font);
    plat::COLORREF oldColour = dc->setTextColor(textColour);
    int oldMode = dc->setBkMode(plat::TRANSPARENT);
    dc->drawText(valueText, r, format);
    dc->setBkMode(oldMode);
    dc->setTextColor(oldColour);
    dc->selectFont(oldFont);
}

void ProgressBarItem::paintSegments(int x, int y, int barWidth, plat::Dc* dc) const {
    // A maximum of 0 holds no progress: the bar stays empty. An indefinite bar keeps the
    // page's value unclamped; past its range it is simply full.
    int64_t percent =
        maxValue > 0 ? std::clamp<int64_t>(int64_t(value) * 100 / maxValue, 0, 100) : 0;
    // In 64 bits, so that a wide bar times the percentage cannot overflow.
    int filled = std::max(1, int(int64_t(barWidth) * percent / 100));
    int pitch = segmentWidth + gapWidth;
    // Has to precede the remainder and division below, which a pitch of 0 would break.
    if (pitch <= 0) return;
    // Rounds to the nearest whole segment: with a pitch of 9, 49 filled pixels leave 4 and give 53
    // / 9 = 5 segments, while 50 leave 5 and give 55 / 9 = 6.
    int count = (filled + filled % pitch) / pitch;
    // The rounded-up last segment may reach past the bar; it is cut at the bar's end.
    int right = x + std::max(0, barWidth);
    for (int i = 0; i < count; ++i) {
        int left = x + pitch * i;
        int mid = std::min(left + segmentWidth, right);
        dc->fillRect(plat::Rect{left, y, mid, y + contentHeight}, barColour);
        dc->fillRect(plat::Rect{mid, y, std::min(left + pitch, right), y + contentHeight},
                     gapColour);
    }
}

void ProgressBarItem::paintContent(int x, int y, int leftBorder, int rightBorder, Graphics* g) {
    plat::Dc* dc = g->getDC();
    bool text = showValue && font;
    if (text && textPosition == 0) {
        paintValueText(dc, plat::Rect{x, y, x + textWidth, y + contentHeight},
                       plat::DT_WORDBREAK | plat::DT_VCENTER);
        x += textWidth;
    }
    paintSegments(x, y, contentWidth - textWidth, dc);
    if (text && textPosition == 1) {
        paintValueText(dc, plat::Rect{rightBorder - textWidth, y, rightBorder, y + contentHeight},
                       plat::DT_RIGHT);
    } else if (text && textPosition == 2) {
        // Painted after the segments, so the number lies over them.
        int left = (leftBorder + rightBorder) / 2;
        paintValueText(dc, plat::Rect{left, y, left + textWidth, y + contentHeight},
                       plat::DT_CENTER);
    }
}

int ProgressBarItem::keyPressed(int, int gameAction) {
    if (!interactive) return 0;
    if (gameAction != RIGHT && gameAction != LEFT) return 0;
    int next = gameAction == RIGHT ? std::min(value + 1, maxValue) : std::max(value - 1, 0);
    if (next != value) {
        setValue(next);
        notifyStateChanged();
    }
    // A key at either limit still counts as handled, but only a real change is notified.
    return 1;
}

int ProgressBarItem::pointerPressed(int x, int y) {
    if (!interactive || indefinite || !isInItemArea(x, y)) return 0;
    // Taps only count up and wrap: with a maximum of 3 the values run 0, 1, 2, 3, 0.
    setValue(value >= maxValue ? 0 : value + 1);
    return 1;
}

int ProgressBarItem::animate() {
    if (!indefinite || value != 2 || !isLayoutValid) return 0;
    if (++step > segmentWidth + gapWidth) step = 0;
    return 1;
}
