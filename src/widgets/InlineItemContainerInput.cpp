// InlineItemContainer keys, stylus, focus and scrolling. The flow has no viewport of its
// own: it scrolls the form container around the RichText that shows it.
#include <algorithm>
#include <array>

#include "ui/DefaultStyles.h"
#include "ui/Item.h"
#include "ui/UiMetrics.h"
#include "widgets/InlineItemContainer.h"
#include "widgets/RichText.h"

namespace {

std::array<InlineExtent, 3> shapeOf(const InlineItem* c) {
    return {c->first, c->middle, c->last};
}

bool takesInlineFocus(const InlineItem* c) {
    return c->actionable != 0 && c->isVisible();
}

}  // namespace

RichText* InlineItemContainer::topHost() const {
    const InlineItemContainer* top = this;
    while (top->parent) top = top->parent;
    return top->ownerRichText;
}

int InlineItemContainer::offsetInHost() const {
    int y = contentY;
    for (const InlineItemContainer* p = this; p->parent; p = p->parent)
        y += p->y1 + p->parent->contentY;
    return y;
}

// --- keys ---

// Keys and commands reach the focused child only while it holds the focus: FIRE never
// follows a link that a scroll step took out of view.
int InlineItemContainer::keyPressed(int keyCode, int gameAction) {
    if (children.empty()) return 0;
    InlineItem* f = focusHolder();
    if (f && f->keyPressed(keyCode, gameAction)) return 1;
    return scrollByKey(keyCode, gameAction);
}

int InlineItemContainer::keyRepeated(int keyCode, int gameAction) {
    InlineItem* f = focusHolder();
    if (f && f->keyRepeated(keyCode, gameAction)) return 1;
    return scrollByKey(keyCode, gameAction);
}

int InlineItemContainer::keyReleased(int keyCode, int gameAction) {
    InlineItem* f = focusHolder();
    if (f && f->keyReleased(keyCode, gameAction)) return 1;
    return InlineItem::keyReleased(keyCode, gameAction);
}

int InlineItemContainer::commandAction(Command* command) {
    InlineItem* f = focusHolder();
    return f ? f->commandAction(command) : 0;
}

// DOWN: the next link while the focused one is wholly in view, else the view moves down
// by 30 pixels; UP the same upwards. What is left goes to the form container.
int InlineItemContainer::scrollByKey(int keyCode, int gameAction) {
    RichText* host = topHost();
    const int view = host ? host->viewHeight() : -1;
    const int top = host ? host->viewTop() + offsetInHost() : 0;
    InlineItem* f = focusHolder();
    if (f && !f->isVisible()) f = nullptr;
    if (gameAction == DOWN && keyCode != KEY_NUM8) {
        const bool below = f && view != -1 && top + f->bottom() > view;
        if (!below && moveFocus(true, 0)) return 1;
        if (!below) return 0;
        host->scrollViewBy(-uiScaled(kScrollStep));
        loseFocusOutOfView();
        return 1;
    }
    if (gameAction == UP && keyCode != KEY_NUM2) {
        const bool above = f && view != -1 && top + f->y1 < 0;
        if (!above && moveFocus(false, 0)) return 1;
        if (!above) return 0;
        host->scrollViewBy(uiScaled(kScrollStep));
        loseFocusOutOfView();
        return 1;
    }
    return 0;
}

// Without a focused child the search starts outside the list, so the first child is
// reached going forward and the last one going back. After a scroll step took the focus
// away, the search runs the same way over the links in view only.
int InlineItemContainer::moveFocus(bool forward, int offset) {
    const int n = getItemCount();
    if (n == 0) return 0;
    const bool scrolledOff = focusedItem && !focusedItem->focused;
    int start = forward ? -1 : n;
    if (focusedItem && focusedIndex != -1 && !scrolledOff)
        start = std::clamp(focusedIndex + offset, -1, n);
    const int step = forward ? 1 : -1;
    for (int i = start + step; i >= 0 && i < n; i += step) {
        InlineItem* c = children[size_t(i)];
        if (!takesInlineFocus(c) || (scrolledOff && !showsInView(c))) continue;
        if (c == focusedItem && c->focused) return 0;
        focusChild(i, c, forward ? DOWN : UP);
        return 1;
    }
    return 0;
}

// --- focus ---

void InlineItemContainer::relayoutIfReshaped(InlineItem* child) {
    const auto before = shapeOf(child);
    child->layout(child->firstLineWidth, child->lineWidth);
    if (shapeOf(child) != before) invalidate();
}

void InlineItemContainer::focusChild(int index, InlineItem* child, int direction) {
    if (!child) return;
    if (child == focusedItem && index == focusedIndex && child->focused) return;
    const bool valid = layoutValid;
    const int oldIndex = focusedIndex;
    if (focusedItem && focusedItem->focused) {
        focusedItem->focusLost(focusedChildStyle ? focusedChildStyle.get() : defaultItemStyle());
        if (valid) relayoutIfReshaped(focusedItem);
    }
    focusedChildStyle = child->focusGained(focusStyle.get(), direction);
    focusedIndex = index;
    focusedItem = child;
    if (!valid) return;
    relayoutIfReshaped(child);
    const bool down =
        direction == DOWN || direction == RIGHT || (direction == 0 && index > oldIndex);
    revealFocused(down ? DOWN : UP);
}

// Scrolls the form container so that the focused child and its neighbour in the direction
// of travel are in view (as far as the view's height allows).
void InlineItemContainer::revealFocused(int direction) {
    RichText* host = topHost();
    if (!host || !focusedItem || host->viewHeight() == -1) return;
    const InlineItem* neighbour = focusedItem;
    const int step = direction == DOWN ? 1 : -1;
    for (int i = focusedIndex + step; i >= 0 && i < getItemCount(); i += step) {
        if (children[size_t(i)]->isVisible()) {
            neighbour = children[size_t(i)];
            break;
        }
    }
    const int top = std::min(focusedItem->y1, neighbour->y1);
    const int bottom = std::max(focusedItem->bottom(), neighbour->bottom());
    const int offset = offsetInHost();
    host->scrollIntoView(direction, offset + top, std::min(bottom - top, host->viewHeight()));
}

bool InlineItemContainer::focusedBand(int& top, int& height) const {
    const InlineItem* f = focusHolder();
    if (!focused || !f || !f->isVisible()) return false;
    if (auto* inner = dynamic_cast<const InlineItemContainer*>(f))
        if (inner->focusedBand(top, height)) return true;
    top = offsetInHost() + f->y1;
    height = f->bottom() - f->y1;
    return true;
}

bool InlineItemContainer::showsInView(const InlineItem* child) const {
    RichText* host = topHost();
    return !host || host->showsBand(offsetInHost() + child->y1, child->bottom() - child->y1);
}

void InlineItemContainer::loseFocusOutOfView() {
    InlineItem* f = focusHolder();
    if (!focused || !f || !f->isVisible() || !layoutValid || showsInView(f)) return;
    f->focusLost(focusedChildStyle ? focusedChildStyle.get() : defaultItemStyle());
    relayoutIfReshaped(f);
}

StyleRef InlineItemContainer::focusGained(Style* given, int direction) {
    if (children.empty()) return InlineItem::focusGained(focusStyle.get(), direction);
    StyleRef previous = style;
    Style* own = getFocusStyle();
    ownFocusApplied = own && own != defaultFocusedStyle();
    if (ownFocusApplied) {
        ownFocusStyle = style;
        setStyle(own);
    }
    (void)given;
    focused = true;
    int index = focusedItem ? focusedIndex : -1;
    if (index == -1) {
        auto it = std::find_if(children.begin(), children.end(), takesInlineFocus);
        if (it != children.end()) index = int(it - children.begin());
    }
    // Without a link the flow is focused as a whole and keeps its look.
    if (index != -1) focusChild(index, children[size_t(index)], direction);
    fireFocusEvent(onFocusAction);
    return previous ? previous : defaultItemStyle();
}

void InlineItemContainer::focusLost(Style* previousStyle) {
    if (children.empty()) {
        InlineItem::focusLost(previousStyle);
        return;
    }
    if (ownFocusApplied) setStyle(ownFocusStyle.get());
    ownFocusApplied = false;
    focused = false;
    // The focused child is kept, so the same one has the focus next time.
    if (focusedItem && focusedItem->focused) {
        focusedItem->focusLost(focusedChildStyle.get());
        if (layoutValid) relayoutIfReshaped(focusedItem);
    }
    fireFocusEvent(onLoseFocusAction);
}

// --- stylus ---

// The point of a child from a point in this container's content: x1 from the first line's
// start or the line's left edge, as the child was placed.
namespace {

struct ChildPoint {
    int x1, y1, x2, y2;
};

ChildPoint pointIn(const InlineItem* c, int cx1, int cy, int cx2) {
    return {(c->placedOnFirstLine ? cx1 : cx2) - c->x1, cy - c->y1, cx2 - c->x2, cy - c->y2};
}

bool hits(const InlineItem* c, const ChildPoint& p) {
    return c->contains(p.x1, p.y1, p.x2, p.y2);
}

}  // namespace

int InlineItemContainer::childAt(int cx1, int cy, int cx2, const InlineItem* skip) const {
    for (size_t i = 0; i < children.size(); ++i) {
        const InlineItem* c = children[i];
        if (c != skip && takesInlineFocus(c) && hits(c, pointIn(c, cx1, cy, cx2))) return int(i);
    }
    return -1;
}

// The focused child gets the point first; then, inside the container and off the focused
// child, the first other link under the point (a press gives it the focus first).
int InlineItemContainer::routePointer(int px1, int py1, int px2, int py2, bool press) {
    const int cx1 = px1 - contentX, cy = py1 - contentY, cx2 = px2 - contentX;
    auto deliver = [press](InlineItem* c, const ChildPoint& p) {
        return press ? c->pointerPressed(p.x1, p.y1, p.x2, p.y2)
                     : c->pointerReleased(p.x1, p.y1, p.x2, p.y2);
    };
    InlineItem* f = focusHolder();
    if (f && !f->isVisible()) f = nullptr;
    if (f) {
        const ChildPoint p = pointIn(f, cx1, cy, cx2);
        if (deliver(f, p)) return 1;
        if (hits(f, p)) return 0;
    }
    if (!contains(px1, py1, px2, py2)) return 0;
    const int index = childAt(cx1, cy, cx2, f);
    if (index == -1) return 0;
    InlineItem* c = children[size_t(index)];
    if (press) focusChild(index, c, 0);
    deliver(c, pointIn(c, cx1, cy, cx2));
    return 1;
}
