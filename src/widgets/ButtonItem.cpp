/*
 * Measures and paints a captioned button and handles its key and stylus input. A new caption or
 * picture marks the layout invalid; calcContentSize then measures both, and paintContent relies on
 * the sizes and the font it left. The stylus methods keep pressedLook, which picks the fill and
 * text colours, and pass a press or release inside the button on to Item.
 */
#include "widgets/ButtonItem.h"

#include <algorithm>

#include "ui/Background.h"
#include "ui/Border.h"
#include "ui/Command.h"
#include "ui/Event.h"
#include "ui/Fonts.h"
#include "ui/Graphics.h"
#include "ui/Screen.h"
#include "ui/StyleBuilder.h"
#include "ui/UiMetrics.h"

namespace {

constexpr plat::COLORREF kPressedFill = 0x030303;
constexpr plat::COLORREF kPressedText = 0xFFFFFF;

}  // namespace

StyleRef createButtonStyle() {
    using namespace stylebuild;
    constexpr Spacing sp{0, 0, 0, 0, 1, 1, 1, 1, 1, 1};
    // Made first because the returned style carries it as a property.
    StyleRef focused =
        make(sp, {.layout = 0x1, .background = solid(0xD7E0E0), .border = line(0x00CAFF, 2)});
    return make(sp, {.layout = 0x1, .background = solid(0xF7F7F7), .border = line(0x743C00, 2)},
                {focusedProp(focused)});
}

ButtonItem::ButtonItem(const plat::WString& text, Style* s) : Item(u"", 0, INTERACTIVE, s) {
    init(text, s);
}

ButtonItem::ButtonItem(const plat::WString& text, Style* s, int minW, int minH,
                       EventListener* listener)
    : ButtonItem(text, s) {
    // Set after the delegated constructor, whose init resets eventListener to null.
    minWidth = minW;
    minHeight = minH;
    eventListener = listener;
}

void ButtonItem::init(const plat::WString& text, Style* s) {
    caption = text;
    // The id is the first caption. setCaption does not touch it, so events keep reporting the same
    // id after the caption changes.
    id = text;
    image = nullptr;
    eventListener = nullptr;
    imageWidth = imageHeight = 0;
    setStyle(s);
}

// A null style is ignored and the previous look stays. A style without a font leaves it null until
// calcContentSize picks the default.
void ButtonItem::setStyle(Style* s) {
    if (!s) return;
    Item::setStyle(s);
    textColour = s->getColor();
    font = s->font;
}

void ButtonItem::setCaption(const plat::WString& text) {
    caption = text;
    isLayoutValid = false;
}

void ButtonItem::setDefaultCommand(Command* command) {
    if (!command) return;
    if (!defaultCommand) {
        defaultCommand = command;
    } else if (defaultCommand->label != command->label) {
        // The first command stays the default. It is added here when a command with another label
        // arrives, which is how a default without a label gets into the commands.
        Item::addCommand(defaultCommand);
    }
    if (!command->label.empty()) Item::addCommand(command);
}

void ButtonItem::imageLoaded(ImagePtr picture) {
    image = std::move(picture);
    isLayoutValid = false;
}

void ButtonItem::calcContentSize(int firstLineWidth, int) {
    contentWidth = contentHeight = 0;
    if (!caption.empty() && !font) font = getDefaultFont();
    if (image) {
        imageWidth = image->width();
        imageHeight = image->height();
        contentWidth = imageWidth;
        contentHeight = imageHeight;
    } else {
        imageWidth = imageHeight = 0;
    }
    // A button with just a picture keeps the picture's full width; the limit of firstLineWidth
    // below applies when there is a caption.
    if (caption.empty()) return;
    int lineHeight = font->textExtent(u"T").cy + uiScaled(4);
    // With a picture 16 wide, a caption 40 wide and uiScaled(1) giving 1, the content is 57 wide,
    // or 50 if the line has just 50.
    contentWidth =
        std::min(imageWidth + font->textExtent(caption).cx + uiScaled(1), firstLineWidth);
    contentHeight = std::max(imageHeight, lineHeight);
}

void ButtonItem::paintBackgroundAndBorder(int x, int y, int w, int h, Graphics* g) {
    if (background) {
        // The fill stays inside the frame: a 60 by 24 button with a border of 2 fills 56 by 20.
        // Without a background there is no pressed fill either, and a press shows in the text
        // colour alone.
        int inset = border ? borderWidth : 0;
        int bx = x + inset, by = y + inset, bw = w - 2 * inset, bh = h - 2 * inset;
        if (pressedLook)
            ColorBackground(kPressedFill).paint(bx, by, bw, bh, g);
        else
            background->paint(bx, by, bw, bh, g);
    }
    if (border) border->paint(x, y, w, h, g);
}

void ButtonItem::paintContent(int x, int y, int, int rightBorder, Graphics* g) {
    plat::Dc* dc = g->getDC();
    if (image) {
        int iy = imageHeight < contentHeight ? y + (contentHeight - imageHeight) / 2 : y;
        dc->alphaBlend(x, iy, imageWidth, imageHeight, *image, 0, 0, image->width(),
                       image->height());
    }
    if (caption.empty() || !font) return;
    plat::FontPtr oldFont = dc->selectFont(font);
    int oldMode = dc->setBkMode(plat::TRANSPARENT);
    plat::COLORREF oldColour = dc->setTextColor(pressedLook ? kPressedText : textColour);
    // Measured from the button's full width and not from contentWidth, so that the caption is
    // centred in a button stretched beyond its content. With a width of 80, borders of 2 and
    // paddings of 3, the text ends at x + 70.
    int right =
        std::min(rightBorder, x + backgroundWidth - 2 * borderWidth - paddingLeft - paddingRight);
    plat::Rect r{x + imageWidth, y, right, y + contentHeight};
    dc->drawText(caption, r, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
    dc->setTextColor(oldColour);
    dc->setBkMode(oldMode);
    dc->selectFont(oldFont);
}

int ButtonItem::keyReleased(int keyCode, int gameAction) {
    if (gameAction == FIRE && keyCode != KEY_NUM5 && appearanceMode != PLAIN && isPressed &&
        eventListener) {
        // Ends the press before the handler runs, so the handler finds the button already
        // released.
        endPress();
        ButtonEvent event(id, u"", script, caption);
        eventListener->handleEvent(&event);
        return 1;
    }
    return Item::keyReleased(keyCode, gameAction);
}

void ButtonItem::pressLook() {
    pressedLook = true;
    // Lifting the stylus outside leaves pressedLook set, as pointerReleased returns early then.
    // The column therefore gets to know the button, and endPressedLook can clear the look.
    if (Screen* s = getScreen()) s->column.setPressedButton(this);
    repaintButton();
}

int ButtonItem::pointerPressed(int x, int y) {
    if (!isInItemArea(x, y)) return 0;
    pressLook();
    return Item::pointerPressed(x, y);
}

// Entering the button turns the pressed look on, while leaving it does not turn it off. The result
// is 0 even when the look changes.
int ButtonItem::pointerDragged(int x, int y) {
    if (isInItemArea(x, y) && !pressedLook) pressLook();
    return 0;
}

int ButtonItem::pointerReleased(int x, int y) {
    if (!isInItemArea(x, y)) return 0;
    // The normal look is back before Item handles the release and whatever that sets off.
    pressedLook = false;
    repaintButton();
    return Item::pointerReleased(x, y);
}

// Does not repaint; the result tells the caller whether the look changed.
bool ButtonItem::endPressedLook() {
    bool was = pressedLook;
    pressedLook = false;
    return was;
}

void ButtonItem::repaintButton() {
    Screen* s = getScreen();
    // With an invalid layout the last painted position may no longer fit the button, so nothing is
    // drawn.
    if (!s || !s->isShown() || !isLayoutValid) return;
    s->repaintItem(lastPaintX, lastPaintY, lastLeftBorder, lastRightBorder, this);
}
