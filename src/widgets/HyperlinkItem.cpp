/*
 * Shows a link as an optional picture and wrapped text, and reports its activation. The layout
 * step wraps the text into `lines`, which painting then draws, so text appears only after a
 * layout. Releasing FIRE and the link command both end in fireEvent, which hands the target and
 * script to the event listener. Without a listener nothing is reported.
 */
#include "widgets/HyperlinkItem.h"

#include <algorithm>

#include "ui/Command.h"
#include "ui/Fonts.h"
#include "ui/Graphics.h"
#include "ui/Style.h"
#include "util/TextWrap.h"

HyperlinkItem::HyperlinkItem(const plat::WString& s, const plat::WString& target, Style* st)
    : Item(u"", 0, INTERACTIVE, st) {
    init(s, target, nullptr, st);
}

HyperlinkItem::HyperlinkItem(const plat::WString& s, const plat::WString& target, ImagePtr picture,
                             Style* st)
    : Item(u"", 0, INTERACTIVE, st) {
    init(s, target, std::move(picture), st);
}

// The order matters: setStyle comes last because it may turn on the underline that is cleared just
// before. The listener starts as null, so whoever builds the link has to set it afterwards.
void HyperlinkItem::init(const plat::WString& s, const plat::WString& target, ImagePtr picture,
                         Style* st) {
    text = s;
    image = std::move(picture);
    href = target;
    lines.clear();
    eventListener = nullptr;
    underline = 0;
    setStyle(st);
}

void HyperlinkItem::setStyle(Style* s) {
    Item::setStyle(s);
    if (s) {
        textColour = s->getColor();
        font = s->font;
        if (std::optional<int> u = s->getIntProperty(StylePropertyId::Underline)) underline = *u;
    }
    Item::addCommand(linkSelectCommand());
    // A listener chained in front of the link by the page stays in front.
    if (!itemCommandListener) itemCommandListener = this;
}

// The picture's size affects both the wrapping and the content box, so a new layout is requested.
void HyperlinkItem::imageLoaded(ImagePtr picture) {
    image = std::move(picture);
    requestInit();
}

void HyperlinkItem::calcContentSize(int firstLineWidth, int lineWidth) {
    contentWidth = contentHeight = 0;
    if (!text.empty() && !font) font = getDefaultFont();
    int pictureWidth = 0;
    if (image) {
        pictureWidth = image->width();
        contentWidth = pictureWidth;
        contentHeight = image->height();
        // The text starts one pixel after the picture.
        firstLineWidth -= pictureWidth + 1;
    }
    if (text.empty()) {
        lines.clear();
        return;
    }
    int h = font->textExtent(u" ").cy;
    plat::WString wrapped = text;
    lines = wrapText(wrapped, *font, firstLineWidth, lineWidth, 0);
    int n = int(lines.size());
    // The gap lies between lines and not after the last: 3 lines of 16 with a padding of 2 take 3
    // * 18 - 2 = 52.
    int textHeight = n > 0 ? n * (h + paddingVertical) - paddingVertical : 0;
    contentHeight = std::max(contentHeight, textHeight);
    int widest = 0;
    for (const plat::WString& line : lines) widest = std::max(widest, font->textExtent(line).cx);
    int first = lines.empty() ? 0 : font->textExtent(lines.front()).cx;
    contentWidth = std::max(pictureWidth + first + 1, widest);
}

void HyperlinkItem::paintContent(int x, int y, int, int, Graphics* g) {
    plat::Dc* dc = g->getDC();
    if (image) {
        dc->alphaBlend(x, y, image->width(), image->height(), *image, 0, 0, image->width(),
                       image->height());
        x += image->width() + 1;
    }
    if (text.empty() || lines.empty() || !font) return;
    plat::COLORREF oldColour = dc->setTextColor(textColour);
    plat::Pen oldPen = dc->selectPen(plat::Pen{plat::PenStyle::Solid, 1, textColour});
    plat::FontPtr oldFont = dc->selectFont(font);
    int oldMode = dc->setBkMode(plat::TRANSPARENT);
    // Must equal the line step used in calcContentSize, or the text would not match the height
    // laid out there.
    int step = font->textExtent(u" ").cy + paddingVertical;
    int top = y;
    for (const plat::WString& line : lines) {
        plat::Size size = font->textExtent(line);
        plat::Rect r{x, top, x + size.cx, top + size.cy};
        dc->drawText(line, r, plat::DT_SINGLELINE | plat::DT_VCENTER);
        if (underline) {
            dc->moveTo(x, top + size.cy);
            dc->lineTo(x + size.cx, top + size.cy);
        }
        top += step;
    }
    // The drawing context is shared with whatever is painted next, so each setting changed above
    // is put back.
    dc->setBkMode(oldMode);
    dc->selectFont(oldFont);
    dc->selectPen(oldPen);
    dc->setTextColor(oldColour);
}

void HyperlinkItem::fireEvent() {
    if (!eventListener) return;
    // The event lives on the stack, so it is valid just for the duration of the call.
    HyperEvent event(id, href, script);
    eventListener->handleEvent(&event);
}

// A release counts when the press began on this link. Key 5, a plain item or a link without a
// listener falls through to Item.
int HyperlinkItem::keyReleased(int keyCode, int gameAction) {
    if (gameAction == FIRE && keyCode != KEY_NUM5 && appearanceMode != PLAIN && isPressed &&
        eventListener) {
        endPress();
        fireEvent();
        return 1;
    }
    return Item::keyReleased(keyCode, gameAction);
}

int HyperlinkItem::handleCommand(Command* command) {
    // Other commands go on to Item; the link's own is consumed and reported as handled even when
    // no listener is set.
    if (command != linkSelectCommand()) return Item::handleCommand(command);
    fireEvent();
    return 1;
}

void HyperlinkItem::commandAction(Command* command, Item* item) {
    // Only the activation command: handing any other back to handleCommand would come
    // straight back here through Item::handleCommand.
    if (item == this && command == linkSelectCommand()) fireEvent();
}
