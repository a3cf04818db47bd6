/*
 * Measures and paints the leaves of rich text. Layout calls calcContentSize with the room left on
 * the starting line; a text run wraps itself there and records its lines and the sizes of its
 * three parts, which paintContent later reads, so layout must come first. A result of 1 means that
 * the run stays on its starting line, 0 that the line is used up or left. Links add an event to
 * this: a key, a tap or their command ends in fire(), which tells the listener.
 */
#include "widgets/InlineRuns.h"

#include <algorithm>

#include "ui/Command.h"
#include "ui/Event.h"
#include "ui/Fonts.h"
#include "ui/Graphics.h"
#include "ui/Item.h"
#include "ui/Style.h"
#include "util/TextWrap.h"

InlineTextRun::InlineTextRun(int kind, const plat::WString& s, Style* st)
    : InlineItem(kind, st), text(s) {
    // Only the colour is taken here. The font stays null until setStyle or chooseFont sets it, and
    // measuring falls back to the default font.
    if (st) colour = st->getColor();
}

void InlineTextRun::setStyle(Style* s) {
    InlineItem::setStyle(s);
    // Without a style the colour is 0 and the font is dropped, so chooseFont decides again at the
    // next layout.
    colour = s ? s->getColor() : 0;
    font = s ? s->font : nullptr;
}

int InlineTextRun::lineHeight() const {
    return (font ? font : plat::defaultFont())->textExtent(lineSample()).cy;
}

int InlineTextRun::calcContentSize(int firstWidth, int fullWidth) {
    lines.clear();
    chooseFont();
    if (text.empty()) return 1;
    const plat::FontPtr f = font ? font : plat::defaultFont();
    if (wrap) {
        plat::WString wrapped = text;
        lines = wrapText(wrapped, *f, firstWidth, fullWidth, wrapOption);
    } else {
        lines.assign(1, text);
    }
    const int step = lineHeight() + lineSpacing;
    const int n = int(lines.size());
    int widest = 0;
    for (int i = 0; i < n; ++i) {
        const int w = f->textExtent(lines[size_t(i)]).cx;
        widest = std::max(widest, w);
        if (i == 0) {
            // A first line wider than the room left starts on the next line.
            if (firstWidth < w)
                startsOnNewLine = true;
            else
                firstContent = {w, step};
        }
        if (i == n - 1 && (i > 0 || startsOnNewLine)) lastContent = {w, step};
    }
    // What is left between the first and last lines: 4 lines with a step of 16 give 64 - 16 - 16 =
    // 32. The width is that of the widest line, the first and last included.
    middleContent = {widest, n * step - lastContent.height - firstContent.height};
    return n == 1 && !startsOnNewLine ? 1 : 0;
}

void InlineTextRun::paintContent(int px1, int py1, int px2, int py2, Graphics* g) {
    if (text.empty() || lines.empty()) return;
    plat::Dc* dc = g->getDC();
    const plat::FontPtr f = font ? font : plat::defaultFont();
    plat::FontPtr oldFont = dc->selectFont(f);
    const int oldMode = dc->setBkMode(plat::TRANSPARENT);
    const plat::COLORREF oldColour = dc->setTextColor(colour);
    plat::Pen oldPen = dc->selectPen(plat::Pen{plat::PenStyle::Solid, 1, colour});
    // Must be the same step as in calcContentSize, or the lines drift out of the measured box.
    const int step = lineHeight() + lineSpacing;
    auto drawLine = [&](const plat::WString& line, int x, int y, int w, int h) {
        plat::Rect r{x, y, x + w, y + h};
        dc->drawText(line, r, plat::DT_LEFT | plat::DT_SINGLELINE | plat::DT_NOPREFIX);
        if (!underline) return;
        dc->moveTo(x, y + h);
        dc->lineTo(x + w, y + h);
    };
    const size_t n = lines.size();
    size_t i = 0;
    if (!startsOnNewLine) {
        drawLine(lines[0], px1, py1, firstContent.width, firstContent.height);
        py1 += first.height;
        i = 1;
    }
    // The remaining lines start at px2, below the first line or at py2, whichever is lower. If the
    // run starts on a new line, i is still 0 and all its lines are drawn here.
    for (int y = std::max(py1, py2); i < n; ++i, y += step)
        drawLine(lines[i], px2, y, i + 1 == n ? lastContent.width : middleContent.width, step);
    dc->selectPen(oldPen);
    dc->setTextColor(oldColour);
    dc->setBkMode(oldMode);
    dc->selectFont(oldFont);
}

// --- text run ---

inLineStringItem::inLineStringItem(const plat::WString& s, Style* st) : InlineTextRun(0, s, st) {}

void inLineStringItem::chooseFont() {
    if (!font && text.empty()) font = getSystemFont();
}

// --- link run ---

InlineHypelinkItem::InlineHypelinkItem(const plat::WString& s, const plat::WString& target,
                                       Style* st)
    : InlineTextRun(3, s, st), href(target) {
    // The base constructor cannot reach this class's override, so underline and the link's command
    // are set up by this call.
    setStyle(st);
}

void InlineHypelinkItem::setStyle(Style* s) {
    InlineTextRun::setStyle(s);
    if (s) {
        if (std::optional<int> u = s->getIntProperty(StylePropertyId::Underline))
            underline = *u == 1;
    }
    // Runs at each style change; addCommand ignores the repeats.
    addCommand(inlineLinkOkCommand());
}

void InlineHypelinkItem::chooseFont() {
    if (!font && !text.empty()) font = getDefaultFont();
}

void InlineHypelinkItem::fire() {
    if (!eventListener) return;
    HyperEvent event(name, href, action);
    eventListener->handleEvent(&event);
}

int InlineHypelinkItem::keyReleased(int keyCode, int gameAction) {
    // Without a listener the release goes to InlineItem, which can still fire a default command.
    if (gameAction == FIRE && keyCode != KEY_NUM5 && actionable != 0 && pressed && eventListener) {
        release();
        fire();
        return 1;
    }
    return InlineItem::keyReleased(keyCode, gameAction);
}

int InlineHypelinkItem::commandAction(Command* command) {
    if (command != inlineLinkOkCommand()) return 0;
    fire();
    return 1;
}

// --- line break and spacer ---

int InlineLineBreak::calcContentSize(int firstWidth, int) {
    // Takes all the room left but no height: with 70 left the size is 70 by 0, and a negative
    // width counts as 0.
    firstContent = {std::max(firstWidth, 0), 0};
    return 0;
}

int InlineSpacer::calcContentSize(int firstWidth, int) {
    // With no room left the spacer takes no size and does not move to the next line. A width of 40
    // with 25 left is cut to 25; the height stays.
    if (firstWidth <= 0 || spacerWidth == 0) return 1;
    firstContent = {std::min(firstWidth, spacerWidth), spacerHeight};
    return 1;
}
