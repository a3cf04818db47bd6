/*
 * Adapts an inline flow to the item interface. Layout turns the flow's first line, middle block
 * and last line into one content box, and input, focus and visibility calls are passed on to the
 * flow when there is one. In the other direction the flow, which knows this item as its owner, can
 * query and scroll the surrounding container through the view methods, which fall back to neutral
 * answers without one.
 */
#include "widgets/RichText.h"

#include <algorithm>

#include "ui/Container.h"
#include "widgets/InlineItemContainer.h"

RichText::RichText(const plat::WString& label, Style* s) : Item(label, LAYOUT_LEFT, HYPERLINK, s) {}

RichText::~RichText() = default;

void RichText::setContent(InlineItemContainer* c) {
    content.reset(c);
    if (content) content->setOwner(this);
    requestInit();
}

void RichText::invalidateAll() {
    if (content) content->invalidateAll();
    requestInit();
}

void RichText::calcContentSize(int firstLineWidth, int lineWidth) {
    if (!content) return;
    // The first call carries the line widths; the two below take none, so they have to follow it.
    const InlineExtent f = content->getFirstSegment(firstLineWidth, lineWidth);
    const InlineExtent m = content->getMiddleBlock(), l = content->getLastSegment();
    // The three parts are stacked: widths of 180, 240 and 90 with heights of 20, 60 and 15 give a
    // box of 240 by 95.
    contentWidth = std::max({f.width, m.width, l.width});
    contentHeight = f.height + m.height + l.height;
    content->x1 = content->y1 = content->x2 = 0;
    // The pointer methods subtract this height to reach the following lines, so it must be renewed
    // with each layout.
    content->y2 = f.height;
}

void RichText::paintContent(int x, int y, int, int, Graphics* g) {
    if (content) content->paint(x, y, x, y, g);
}

int RichText::keyPressed(int keyCode, int gameAction) {
    return content ? content->keyPressed(keyCode, gameAction) : 0;
}

int RichText::keyRepeated(int keyCode, int gameAction) {
    return content ? content->keyRepeated(keyCode, gameAction) : 0;
}

int RichText::keyReleased(int keyCode, int gameAction) {
    return content ? content->keyReleased(keyCode, gameAction) : 0;
}

// Stylus points move into the content's coordinates; its following lines start below its
// first line.
int RichText::pointerDragged(int x, int y) {
    if (!content) return 0;
    const int px = x - contentX, py = y - contentY;
    return content->pointerDragged(px, py, px, py - content->y2);
}

int RichText::pointerPressed(int x, int y) {
    if (!content) return 0;
    const int px = x - contentX, py = y - contentY;
    return content->pointerPressed(px, py, px, py - content->y2);
}

int RichText::pointerReleased(int x, int y) {
    if (!content) return 0;
    const int px = x - contentX, py = y - contentY;
    return content->pointerReleased(px, py, px, py - content->y2);
}

// The item takes its focused look first, so that the focused run's tip is the one shown.
StyleRef RichText::focus(Style* focusedStyle, int direction) {
    StyleRef previous = Item::focus(focusedStyle, direction);
    // Kept because defocus() has to hand this style back to the content.
    if (content) contentFocusStyle = content->focusGained(focusedStyle, direction);
    return previous;
}

void RichText::defocus(Style* restoreStyle) {
    // The reverse of focus(): the content lets go before the item does.
    if (content) content->focusLost(contentFocusStyle.get());
    Item::defocus(restoreStyle);
}

int RichText::handleCommand(Command* command) {
    // The flow gets the command first; the item sees only what the flow did not take.
    if (content && content->commandAction(command)) return 1;
    return Item::handleCommand(command);
}

void RichText::showNotify() {
    Item::showNotify();
    if (content) content->showNotify();
}

void RichText::hideNotify() {
    Item::hideNotify();
    if (content) content->hideNotify();
}

bool RichText::focusedPart(int& y, int& height) const {
    return isFocused && content && content->focusedBand(y, height);
}

void RichText::loseFocusOutOfView() {
    if (isFocused && content) content->loseFocusOutOfView();
}

plat::WString RichText::dumpText() const {
    return content ? content->dumpText() : plat::WString();
}

// --- the view ---

Container* RichText::container() const {
    // Null when the parent is absent or of another type, so callers have to check.
    return dynamic_cast<Container*>(parent);
}

int RichText::viewHeight() const {
    Container* c = container();
    return c ? c->getScrollHeight() : -1;
}

int RichText::viewTop() const {
    Container* c = container();
    return (c ? c->getRelativeScrollYOffset() : 0) + relativeY + contentY;
}

void RichText::scrollViewBy(int delta) {
    Container* c = container();
    if (!c) return;
    Container* scroller = c->scrollingContainer();
    const int view = c->getScrollHeight();
    int offset = c->getScrollYOffset() + delta;
    // Offsets run from 0 at the top to negative values further down. With a view of 200 and
    // content of 500 the lowest is -300, so -280 moved by -40 stops there. Content shorter than
    // the view gives a limit of 0.
    offset = delta < 0 ? std::max(offset, std::min(0, view - scroller->itemHeight))
                       : std::min(offset, 0);
    c->setScrollYOffsetNow(offset);
}

void RichText::scrollIntoView(int direction, int y, int h) {
    if (Container* c = container())
        c->scroll(direction, relativeX, relativeY + contentY + y, itemWidth, h);
}

bool RichText::showsBand(int y, int h) const {
    Container* c = container();
    return !c || c->showsAnyOf(relativeY + contentY + y, h);
}
