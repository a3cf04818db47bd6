// Screen painting: the content column with its background, header, scroll bar and border,
// the keypads and menu over it, the status bar, the soft-key bar and the progress strip.
#include <algorithm>

#include "ui/AnimationTicker.h"
#include "ui/Background.h"
#include "ui/Border.h"
#include "ui/Command.h"
#include "ui/CommandItem.h"
#include "ui/Container.h"
#include "ui/Display.h"
#include "ui/Fonts.h"
#include "ui/Graphics.h"
#include "ui/ImageCache.h"
#include "ui/InlineContainer.h"
#include "ui/Screen.h"
#include "ui/ScreenHost.h"
#include "ui/ScrollBar.h"
#include "ui/UiMetrics.h"
#include "ui/WidgetInterfaces.h"

namespace {

constexpr plat::COLORREF kNoBackground = 0x231009;
constexpr plat::COLORREF kDefaultBarColour = 0xC0C0C0;

plat::COLORREF menuBarColour() {
    return hostThemeColour(u"sys-menu-bc", kDefaultBarColour);
}

ImagePtr softKeyImage(plat::WStringView name) {
    return getImage(hostResourceFolder() + plat::WString(name));
}

void drawImage(Graphics* g, const ImagePtr& image, int x, int y) {
    g->getDC()->alphaBlend(x, y, image->width(), image->height(), *image, 0, 0, image->width(),
                           image->height());
}

// A repaint of part of the screen (Display::repaintRect) paints only the bands it meets.
bool meets(Graphics* g, const plat::Rect& r) {
    return !r.intersect(g->getDC()->clipBox()).isEmpty();
}

plat::WStringView leftLabelImage(const plat::WString& label) {
    return label == u"确定选择" ? u"images\\select.png"
           : label == u"菜单"   ? u"images\\menu.png"
                                : u"";
}

plat::WStringView rightLabelImage(const plat::WString& label) {
    return label == u"返" || label == u"取消" ? u"images\\back.png"
           : label == u"退"                   ? u"images\\quit.png"
                                              : u"";
}

}  // namespace

void Screen::paint(Graphics* g) {
    lastGraphics = g;
    if (!laidOut) {
        if (bounds.width() <= 0 || bounds.height() <= 0) return;
        setSize(bounds.width(), bounds.height());
    } else if (relayoutNeeded) {
        layout(0, 0, width, availableHeight);
        relayoutNeeded = false;
    }
    if (strip) strip->layout(width, width);
    paintColumn(g);
    if (infoLineShown && !marquee) paintInfoLine(g);
    paintKeypad(g);
    if (menuOpen) paintMenu(g);
    paintStatusBar(g);
    const bool bar = barsShown || menuOpen, barMet = bar && meets(g, softKeyBarRect());
    if (barMet)
        paintSoftKeyBar(g);
    else if (bar)
        measureSoftKeyEdges();
    if (progressActive && meets(g, softKeyBarRect())) paintProgress(g);
    if (barMet) rememberSoftKeyEdges();
    paintTimingOverlay(g);
    if (codeKeypad && codeKeypad->getMode()) codeKeypad->paint(fullHeight, width, g, true);
    if (pressedButton && paintCounter > 0) dismissPressedButton();
    ++paintCounter;
}

void Screen::paintColumn(Graphics* g) {
    int bw = border ? border->insets() : 0;
    int T = titleBarHeight;
    int x = marginLeft + bw, top = marginTop + bw;
    int d = width - marginLeft - marginRight - 2 * bw;
    int f = lastHeight - 2 * T - marginTop - marginBottom - 2 * bw - getInfoLineHeight();
    if (autoWidth) {
        int old = d;
        d = content ? content->getItemWidth(d, d) : contentWidth;
        if (alignRight)
            x = marginLeft + bw + old - d;
        else if (alignHCenter)
            x += (old - d) / 2;
    }
    if (autoHeight) {
        int h = content ? content->getItemHeight(d, d) : 0;
        f = std::min(h, visibleHeight);
        if (alignBottom)
            top = availableHeight - marginBottom - f - 1;
        else if (alignVCenter)
            top = (availableHeight - marginBottom - marginTop - f) / 2;
    }
    if (!meets(g, plat::Rect{x, top + T, x + d, top + T + f}))
        ;  // the background lies outside the repainted part
    else if (background)
        background->paint(x, top + T, d, f, g);
    else
        g->getDC()->fillRect(plat::Rect{x, top + T, x + d, top + T + f}, kNoBackground);
    if (header) {
        if (meets(g, plat::Rect{x, top + T, x + d, top + T + headerHeight}))
            header->paint(x, top + T, x, x + d, g, true);
        header->relativeY = top + T;
    }
    paintContent(g);
    if (marquee) marquee->paintBand(g);
    paintScrollBar(g, x, d);
    // The border follows the background's vertical offset below the status bar.
    if (border && meets(g, plat::Rect{marginLeft, top + T - bw, marginLeft + d + 2 * bw,
                                      top + T - bw + f + 2 * bw}))
        border->paint(marginLeft, top + T - bw, d + 2 * bw, f + 2 * bw, g);
}

// The bar row above the soft keys: its background, then what each item that reserved room
// in it shows there.
void Screen::paintInfoLine(Graphics* g) {
    int T = titleBarHeight, L = uiMetrics().lineHeight;
    plat::Rect row{0, fullHeight - T - L, width, fullHeight - T};
    if (row.intersect(g->getDC()->clipBox()).isEmpty()) return;  // a repaint elsewhere
    g->getDC()->fillRect(row, kNoBackground);
    for (const auto& reservation : infoLineReservations)
        if (reservation.first->isShown) reservation.first->paintReservation(g);
}

void Screen::paintScrollBar(Graphics* g, int, int d) {
    if (content && content->itemHeight > visibleHeight) {
        scrollBar->setRange(d, visibleHeight, content->itemHeight, content->getScrollYOffset());
        scrollBar->barX = marginLeft + d - scrollBar->barWidth;
        scrollBar->barY = contentY;
        plat::Rect bar{scrollBar->barX, scrollBar->barY, scrollBar->barX + scrollBar->itemWidth,
                       scrollBar->barY + visibleHeight};
        if (meets(g, bar))
            scrollBar->paint(scrollBar->barX, scrollBar->barY, scrollBar->barX,
                             scrollBar->barX + scrollBar->itemWidth, g, true);
    } else {
        scrollBar->scrollable = false;
    }
}

void Screen::paintContent(Graphics* g) {
    if (!content) return;
    GraphicsClip clip(g, contentX, contentY, contentWidth, visibleHeight);
    int h = content->getItemHeight(contentWidth, contentWidth);
    scrollBar->setVisibleHeight(visibleHeight);
    int x = contentX, y = contentY, w = contentWidth;
    if (h <= visibleHeight) {
        if (alignVCenter)
            y += (visibleHeight - h) / 2;
        else if (alignBottom)
            y += visibleHeight - h;
    }
    if (alignHCenter) {
        x += (contentWidth - content->itemWidth) / 2;
        w = content->itemWidth;
    } else if (alignRight) {
        x += contentWidth - content->itemWidth;
        w = content->itemWidth;
    }
    content->relativeX = x;
    content->relativeY = y;
    content->paint(x, y, x, x + w, g, true);
}

void Screen::paintKeypad(Graphics* g) {
    if (!charKeypad || !charKeypad->getMode()) return;
    int T = titleBarHeight;
    bool atBottom = true;
    if (keypadTarget) atBottom = keypadTarget->getCaretLineMiddle() <= T + availableHeight / 2;
    charKeypad->paint(atBottom ? T + availableHeight : T, width, g, atBottom);
}

void Screen::paintMenu(Graphics* g) {
    if (!menu) return;
    int T = titleBarHeight;
    menu->getItemWidth(width, width);
    for (Item* entry : menu->getItems()) {
        entry->minWidth = menu->itemWidth - uiScaled(4);
        entry->isLayoutValid = false;
    }
    menu->isLayoutValid = false;
    int menuHeight = menu->getItemHeight(width, width);
    int y1 = marginTop + T + headerHeight;
    {
        GraphicsClip clip(g, 0, y1, width, fullHeight - y1);
        menu->setScrollHeight(fullHeight - T - y1);
        int y = std::max(fullHeight - T - menuHeight, y1);
        menu->relativeX = 0;
        menu->relativeY = y;
        menu->paint(0, y, 0, width, g, true);
    }
    g->setClip(0, 0, width, lastHeight);
}

void Screen::paintStatusBar(Graphics* g) {
    if (ScreenHost* host = screenHost()) host->setWindowCaption(titleText);
    StatusBar* bar = statusBarItem();
    if (!bar) return;
    bar->setTitle(titleText);
    bar->setBackgroundColor(menuBarColour());
    if (meets(g, plat::Rect{0, 0, width, titleBarHeight})) bar->paint(0, 0, 0, width, g, true);
}

// The labels and the progress state the edges stand for (measured or painted).
void Screen::rememberSoftKeyEdges() {
    edgesMeasured = true;
    edgesLeftLabel = leftLabel;
    edgesRightLabel = rightLabel;
    edgesRemoving = progressActive && loadingState != 0;
    edgesWidth = width;
}

plat::Rect Screen::softKeyBarRect() const {
    return plat::Rect{0, fullHeight - titleBarHeight, width, fullHeight};
}

// The label edges as paintSoftKeyBar leaves them, for a repaint that leaves the bar alone.
void Screen::measureSoftKeyEdges() {
    const bool removing = progressActive && loadingState != 0;
    if (edgesMeasured && leftLabel == edgesLeftLabel && rightLabel == edgesRightLabel &&
        removing == edgesRemoving && width == edgesWidth)
        return;
    rememberSoftKeyEdges();
    const int W = width;
    plat::FontPtr font = getDefaultFont();
    plat::WStringView left = leftLabelImage(leftLabel), right = rightLabelImage(rightLabel);
    ImagePtr leftImage = left.empty() ? nullptr : softKeyImage(left);
    ImagePtr rightImage = right.empty() ? nullptr : softKeyImage(right);
    leftEdge = leftImage ? leftImage->width() + uiScaled(8)
                         : (font ? font->textExtent(leftLabel).cx : 0) + uiScaled(2);
    rightEdge = rightImage ? W - rightImage->width() - uiScaled(4)
                           : W - (font ? font->textExtent(rightLabel).cx : 0);
    if (removing)
        if (ImagePtr image = softKeyImage(u"images\\remove.png"))
            rightEdge = W - image->width() - uiScaled(6);
}

void Screen::paintSoftKeyBar(Graphics* g) {
    int H = fullHeight, W = width, T = titleBarHeight;
    if (softKeyBarSwitch != -1) {
        if (!softKeyBarBackground)
            softKeyBarBackground = std::make_unique<ColorBackground>(menuBarColour());
        softKeyBarBackground->paint(0, H - T, W, T, g);
    }
    plat::Dc* dc = g->getDC();
    dc->setBkMode(plat::TRANSPARENT);
    dc->setTextColor(menuForeground);
    plat::FontPtr oldFont = dc->selectFont(getDefaultFont());
    leftEdge = paintLeftLabel(g);
    rightEdge = paintRightLabel(g);
    dc->selectFont(oldFont);
    if (strip && !menuOpen)
        strip->paint(leftEdge, H - T, leftEdge, std::max(leftEdge, rightEdge), g, true);
}

namespace {

// Soft-key labels show at most four characters, measured before they are cut.
void drawLabel(plat::Dc* dc, const plat::WString& label, plat::Rect r) {
    plat::WString shown = label.size() > 4 ? label.substr(0, 4) : label;
    dc->drawText(shown, r, plat::DT_VCENTER | plat::DT_WORDBREAK);
}

}  // namespace

int Screen::paintLeftLabel(Graphics* g) {
    int H = fullHeight;
    plat::WStringView file = leftLabelImage(leftLabel);
    if (!file.empty()) {
        if (ImagePtr image = softKeyImage(file)) {
            drawImage(g, image, uiScaled(4), H - image->height() - uiScaled(2));
            return image->width() + uiScaled(8);
        }
    }
    plat::Size s = g->getDC()->textExtent(leftLabel);
    drawLabel(g->getDC(), leftLabel, plat::Rect{0, H - s.cy - uiScaled(4), s.cx, H - uiScaled(4)});
    return s.cx + uiScaled(2);
}

int Screen::paintRightLabel(Graphics* g) {
    int H = fullHeight, W = width;
    plat::WStringView file = rightLabelImage(rightLabel);
    if (!file.empty()) {
        if (ImagePtr image = softKeyImage(file)) {
            drawImage(g, image, W - image->width() - uiScaled(4),
                      H - image->height() - uiScaled(2));
            return W - image->width() - uiScaled(4);
        }
    }
    plat::Size s = g->getDC()->textExtent(rightLabel);
    drawLabel(g->getDC(), rightLabel,
              plat::Rect{W - s.cx, H - s.cy - uiScaled(4), W, H - uiScaled(4)});
    return W - s.cx;
}

void Screen::paintProgress(Graphics* g) {
    if (!progressActive) return;
    int H = fullHeight, W = width, T = titleBarHeight;
    plat::Dc* dc = g->getDC();
    {
        GraphicsClip clip(g, 0, H - T, W, progressStripHeight);
        dc->fillRect(plat::Rect{0, H - T, progressPercent * W / 100, H - T + progressStripHeight},
                     hostThemeColour(u"sys-progress-bc", 0x00FF00));
    }
    g->setClip(0, 0, W, lastHeight);
    if (loadingState != 0) {
        if (ImagePtr image = softKeyImage(u"images\\remove.png")) {
            const int four = uiScaled(4), two = uiScaled(2);
            plat::Rect r{W - image->width() - four, H - image->height() - two, W - four, H - two};
            plat::COLORREF bar =
                softKeyBarBackground ? softKeyBarBackground->getColor() : menuBarColour();
            dc->fillRect(r, bar);
            drawImage(g, image, r.left, r.top);
            rightEdge = W - image->width() - uiScaled(6);
        }
    }
    if (codeKeypad && codeKeypad->getMode()) codeKeypad->paint(fullHeight, width, g, true);
}

void Screen::paintTimingOverlay(Graphics* g) {
    ScreenHost* host = screenHost();
    plat::WString line1, line2;
    if (!host || !meets(g, plat::Rect{0, 1, width, 72}) || !host->timingOverlay(line1, line2))
        return;
    plat::Dc* dc = g->getDC();
    dc->fillRect(plat::Rect{0, 1, width, 72}, 0x0000FF);
    dc->setBkMode(plat::TRANSPARENT);
    dc->setTextColor(0xFFFFFF);
    plat::Rect r1{0, 24, width, 44}, r2{0, 48, width, 68};
    dc->drawText(line1, r1, plat::DT_BOTTOM | plat::DT_VCENTER);
    dc->drawText(line2, r2, plat::DT_BOTTOM | plat::DT_VCENTER);
}

void Screen::dismissPressedButton() {
    Item* button = pressedButton;
    pressedButton = nullptr;
    // Only the look ends here: the FIRE press must survive so that the release fires.
    if (!button || !button->endPressedLook()) return;
    repaintItem(button->lastPaintX, button->lastPaintY, button->lastLeftBorder,
                button->lastRightBorder, button);
}
