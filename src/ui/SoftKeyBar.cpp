/*
 * Draws a screen's bottom bar and turns taps and soft-key releases into commands or into opening
 * and closing the menu. updateSoftKeyLabels derives both labels from the state of SoftKeyMenu;
 * painting or measuring then turns the labels into leftEdge and rightEdge, which bound the middle
 * strip and decide what a tap means. The labels must therefore be current before the edges, and
 * the edges before pointer handling. Sizes and progress state come from the Screen, and commands
 * go out through its SoftKeyMenu.
 */
#include "ui/SoftKeyBar.h"

#include <algorithm>

#include "ui/Background.h"
#include "ui/Command.h"
#include "ui/CommandItem.h"
#include "ui/Container.h"
#include "ui/DefaultStyles.h"
#include "ui/Fonts.h"
#include "ui/Graphics.h"
#include "ui/ImageCache.h"
#include "ui/InlineContainer.h"
#include "ui/Screen.h"
#include "ui/ScreenHost.h"
#include "ui/UiMetrics.h"
#include "ui/WidgetInterfaces.h"

namespace {

constexpr plat::COLORREF kDefaultBarColour = 0xC0C0C0;

// Callers treat a null result as no image: they fall back to text or draw nothing.
ImagePtr softKeyImage(plat::WStringView name) {
    return getImage(hostResourceFolder() + plat::WString(name));
}

void drawImage(Graphics* g, const ImagePtr& image, int x, int y) {
    g->getDC()->alphaBlend(x, y, image->width(), image->height(), *image, 0, 0, image->width(),
                           image->height());
}

// Only an exact match has an image; an empty result means the label is drawn as text.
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

// Soft-key labels show at most four characters, measured before they are cut.
void drawLabel(plat::Dc* dc, const plat::WString& label, plat::Rect r) {
    // The callers size r from the full label, so a six-character right label starts six characters
    // from the screen's edge although four are drawn.
    plat::WString shown = label.size() > 4 ? label.substr(0, 4) : label;
    dc->drawText(shown, r, plat::DT_VCENTER | plat::DT_WORDBREAK);
}

}  // namespace

plat::COLORREF softKeyBarColour() {
    return hostThemeColour(u"sys-menu-bc", kDefaultBarColour);
}

SoftKeyBar::SoftKeyBar(Screen& s) : screen(s) {}

SoftKeyBar::~SoftKeyBar() = default;

// With the menu open, fixed labels replace those of the commands, because the left key then
// chooses an entry and the right one closes the menu. With it closed, a left command shows its own
// label and a filled menu without one shows the menu label. An empty menu leaves the left label
// blank.
void SoftKeyBar::updateSoftKeyLabels() {
    const SoftKeyMenu& menu = screen.menu;
    const bool open = menu.isMenuOpen();
    leftLabel.clear();
    rightLabel.clear();
    if (menu.getMenu() && menu.getMenu()->size() > 0) {
        Command* left = menu.getLeftCommand();
        leftLabel = open || !left ? plat::WString(u"菜单") : left->label;
        if (open) rightLabel = u"取消";
    }
    if (menu.getRightCommand() && !open) rightLabel = menu.getRightCommand()->label;
}

plat::Rect SoftKeyBar::softKeyBarRect() const {
    return plat::Rect{0, screen.fullHeight - screen.titleBarHeight, screen.width,
                      screen.fullHeight};
}

void SoftKeyBar::rememberSoftKeyEdges() {
    edgesMeasured = true;
    edgesLeftLabel = leftLabel;
    edgesRightLabel = rightLabel;
    edgesRemoving = screen.progressStrip.showsRemoveKey();
    edgesWidth = screen.width;
}

void SoftKeyBar::measureSoftKeyEdges() {
    const bool removing = screen.progressStrip.showsRemoveKey();
    // The edges are computed from these values, so equal ones keep the old result and save loading
    // images and measuring text.
    if (edgesMeasured && leftLabel == edgesLeftLabel && rightLabel == edgesRightLabel &&
        removing == edgesRemoving && screen.width == edgesWidth)
        return;
    rememberSoftKeyEdges();
    const int W = screen.width;
    plat::FontPtr font = getDefaultFont();
    plat::WStringView left = leftLabelImage(leftLabel), right = rightLabelImage(rightLabel);
    ImagePtr leftImage = left.empty() ? nullptr : softKeyImage(left);
    ImagePtr rightImage = right.empty() ? nullptr : softKeyImage(right);
    // These offsets must match what paintLeftLabel and paintRightLabel return, or taps would not
    // fit what is drawn. With a scale of 1, a 240-pixel screen and 40-pixel images, leftEdge is 40
    // + 8 = 48 and rightEdge is 240 - 40 - 4 = 196.
    leftEdge = leftImage ? leftImage->width() + uiScaled(8)
                         : (font ? font->textExtent(leftLabel).cx : 0) + uiScaled(2);
    rightEdge = rightImage ? W - rightImage->width() - uiScaled(4)
                           : W - (font ? font->textExtent(rightLabel).cx : 0);
    // The remove image takes the right label's place, so its edge, by the formula of
    // paintRemoveKey, overrides the one above.
    if (removing)
        if (ImagePtr image = softKeyImage(u"images\\remove.png"))
            rightEdge = W - image->width() - uiScaled(6);
}

void SoftKeyBar::paintSoftKeyBar(Graphics* g) {
    const int H = screen.fullHeight, W = screen.width, T = screen.titleBarHeight;
    if (screen.softKeyBarSwitch != -1) {
        // Made at the first paint that needs it and then kept, so later paints do not ask for the
        // theme colour again.
        if (!barBackground) barBackground = std::make_unique<ColorBackground>(softKeyBarColour());
        barBackground->paint(0, H - T, W, T, g);
    }
    plat::Dc* dc = g->getDC();
    dc->setBkMode(plat::TRANSPARENT);
    dc->setTextColor(screen.menuForeground);
    plat::FontPtr oldFont = dc->selectFont(getDefaultFont());
    leftEdge = paintLeftLabel(g);
    rightEdge = paintRightLabel(g);
    dc->selectFont(oldFont);
    // The strip comes last because the label painters have just returned its borders; std::max
    // stops the right border from falling left of the left one when long labels overlap.
    if (strip && !screen.menu.isMenuOpen())
        strip->paint(leftEdge, H - T, leftEdge, std::max(leftEdge, rightEdge), g, true);
}

int SoftKeyBar::paintLeftLabel(Graphics* g) {
    const int H = screen.fullHeight;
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

int SoftKeyBar::paintRightLabel(Graphics* g) {
    const int H = screen.fullHeight, W = screen.width;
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

// Call it after paintSoftKeyBar, which would otherwise set rightEdge back to the label's. The fill
// wipes the image's area in the bar's colour before the image is drawn. With a scale of 1, W = 240
// and a 40-pixel image, the image covers 196 to 236 and rightEdge becomes 194.
void SoftKeyBar::paintRemoveKey(Graphics* g) {
    ImagePtr image = softKeyImage(u"images\\remove.png");
    if (!image) return;
    const int H = screen.fullHeight, W = screen.width;
    const int four = uiScaled(4), two = uiScaled(2);
    plat::Rect r{W - image->width() - four, H - image->height() - two, W - four, H - two};
    g->getDC()->fillRect(r, barBackground ? barBackground->getColor() : softKeyBarColour());
    drawImage(g, image, r.left, r.top);
    rightEdge = W - image->width() - uiScaled(6);
}

void SoftKeyBar::rebuildMenu(std::vector<Item*> items) {
    stripItems = std::move(items);
    // An empty list leaves the present strip in place.
    if (stripItems.empty()) return;
    // The replaced strip lives on until the next rebuild, so a handler of one of its items that
    // leads here does not lose the item it runs in.
    previousStrip = std::move(strip);
    strip = std::make_unique<InlineContainer>(softKeyBarStyle());
    strip->screen = &screen;
    for (Item* i : stripItems) strip->add(i);
    screen.relayoutNeeded = true;
}

void SoftKeyBar::layoutStrip() {
    if (strip) strip->layout(screen.width, screen.width);
}

// The strip works in its own coordinates: with leftEdge at 48, a press at x = 60 reaches it as 12.
// The edges themselves belong to the soft keys, so both are excluded.
void SoftKeyBar::pointerPressedInStrip(int x, int y) {
    const int top = softKeyBarRect().top;
    if (!strip || screen.menu.isMenuOpen() || x <= leftEdge || x >= rightEdge) return;
    if (strip->pointerPressed(x - leftEdge, y - top)) {
        stripPressed = true;
        screen.repaintItem(leftEdge, top, leftEdge, rightEdge, strip.get());
    }
}

bool SoftKeyBar::pointerReleasedInStrip(int x, int y) {
    const int top = softKeyBarRect().top;
    if (!strip || screen.menu.isMenuOpen()) return false;
    // A release outside the edges is not passed on, but it still ends a press that began in the
    // strip, so no item stays drawn as pressed.
    bool taken = x > leftEdge && x < rightEdge && strip->pointerReleased(x - leftEdge, y - top);
    if (stripPressed || taken) {
        for (Item* i : strip->getItems()) i->endPress();
        bool wasPressed = stripPressed;
        stripPressed = false;
        if (wasPressed) screen.repaint();
    }
    return taken;
}

// The order of the tests settles the borders: x equal to rightEdge counts as the right key, x
// equal to leftEdge as the left. While the menu is open, a tap in any area closes it, and one on
// the left key first sends FIRE to the menu.
void SoftKeyBar::pressInSoftKeyBar(int x) {
    SoftKeyMenu& menu = screen.menu;
    const bool open = menu.isMenuOpen();
    if (x >= rightEdge) {
        if (open)
            menu.openMenu(false);
        else if (menu.getRightCommand())
            menu.fireCommand(menu.getRightCommand());
    } else if (x > leftEdge) {
        if (open) menu.openMenu(false);
    } else if (open) {
        if (menu.getMenu()) menu.getMenu()->keyPressed(0, FIRE);
        menu.openMenu(false);
    } else if (menu.getLeftCommand()) {
        menu.fireCommand(menu.getLeftCommand());
    } else if (menu.getMenu() && menu.getMenu()->size() > 0) {
        menu.openMenu(true);
    }
    screen.repaint();
}

// Unlike a tap, the key tests the left command before the menu's state, so that command fires even
// with the menu open; fireCommand then closes the menu.
bool SoftKeyBar::leftSoftKeyReleased(int& action) {
    SoftKeyMenu& menu = screen.menu;
    Container* popup = menu.getMenu();
    if (menu.getLeftCommand()) {
        menu.fireCommand(menu.getLeftCommand());
        screen.repaint();
        return true;
    }
    if (!menu.isMenuOpen() && popup && popup->size() > 0) {
        menu.openMenu(true);
        screen.repaint();
        return true;
    }
    if (menu.isMenuOpen() && popup) {
        popup->keyPressed(VK_SOFT_LEFT, FIRE);
        popup->keyReleased(VK_SOFT_LEFT, FIRE);
        auto* entry = dynamic_cast<CommandItem*>(popup->getFocusedItem());
        // The entry's command may already have closed the menu, hence the second test. An entry
        // with children keeps it open so that the sub-commands can be reached.
        if (menu.isMenuOpen() && entry && !entry->hasChildren) menu.openMenu(false);
        screen.repaint();
        return true;
    }
    action = FIRE;
    return false;
}

bool SoftKeyBar::rightSoftKeyReleased() {
    SoftKeyMenu& menu = screen.menu;
    // With the menu open the release is reported as unused, which leaves it to the caller.
    if (menu.isMenuOpen() || !menu.getRightCommand()) return false;
    menu.fireCommand(menu.getRightCommand());
    screen.repaint();
    return true;
}
