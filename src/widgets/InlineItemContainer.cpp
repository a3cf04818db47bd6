// InlineItemContainer: children, the line layout that places them, and paint at those
// places. Keys, stylus, focus and scrolling are in InlineItemContainerInput.cpp.
#include "widgets/InlineItemContainer.h"

#include <algorithm>

#include "ui/Graphics.h"
#include "widgets/RichText.h"

InlineItemContainer::InlineItemContainer(bool autoFocusFlag, Style* s)
    : InlineItem(3, s), autoFocus(autoFocusFlag) {
    shown = false;
}

InlineItemContainer::~InlineItemContainer() {
    children.clear();  // the children go first, while the container's own fields still stand
}

void InlineItemContainer::setStyle(Style* s) {
    InlineItem::setStyle(s);
}

void InlineItemContainer::append(InlineItem* child) {
    if (!child) return;
    children.push_back(std::unique_ptr<InlineItem>(child));
    child->y2 = 0;
    child->parent = this;
    invalidate();
    if (shown) child->showNotify();
}

InlineItem* InlineItemContainer::get(int index) const {
    return index >= 0 && index < getItemCount() ? children[size_t(index)] : nullptr;
}

Item* InlineItemContainer::hostItem() const {
    return ownerRichText;
}

void InlineItemContainer::invalidateAll() {
    for (InlineItem* child : children) {
        if (auto* c = dynamic_cast<InlineItemContainer*>(child))
            c->invalidateAll();
        else
            child->layoutValid = false;
    }
    invalidate();
}

// The line layout. Each visible child is laid out for the room left on the current line
// and placed: (x1, y1) where its first segment starts (bottom-aligned with what the line
// holds so far), y2 where its following lines start. A child that wrapped closes the line;
// the next one starts right of its last segment.
int InlineItemContainer::calcContentSize(int firstWidth, int fullWidth) {
    firstContent = middleContent = lastContent = {};
    if (children.empty()) return 1;
    if (autoFocus && autoFocusIndex >= getItemCount()) autoFocusIndex = 0;
    int lineTop = 0, lineHeight = 0, cursor = 0, lineExtent = 0;
    bool onFirstLine = true, anyActionable = false;
    for (size_t i = 0; i < children.size(); ++i) {
        InlineItem* c = children[i];
        if (!c->isVisible()) continue;
        const int room = std::max(0, (onFirstLine ? firstWidth : fullWidth) - cursor);
        const InlineExtent fs = c->getFirstSegment(room, fullWidth);
        const InlineExtent ms = c->getMiddleBlock(), ls = c->getLastSegment();
        const int closing = std::max(lineHeight, fs.height);
        c->placedOnFirstLine = onFirstLine;
        c->x1 = cursor;
        c->y1 = lineTop + std::max(lineHeight - fs.height, 0);
        c->x2 = 0;
        if (fs.width > 0) lineExtent = std::max(lineExtent, cursor + fs.width);
        if (c->fitsOnLine) {
            c->y2 = lineTop + closing;
            cursor += fs.width + itemGap;
            lineHeight = closing;
        } else {
            if (onFirstLine) firstContent = {lineExtent, closing};
            c->y2 = lineTop + closing + lineSpacing;
            lineTop = c->y2 + ms.height;
            lineHeight = ls.height;
            lineExtent = ls.width;
            cursor = ls.width > 0 ? ls.width + itemGap : 0;
            onFirstLine = false;
        }
        if (c->actionable == 0) continue;
        anyActionable = true;
        if (autoFocus && int(i) >= autoFocusIndex) {
            autoFocus = false;
            focusChild(int(i), c, 0);
        }
    }
    actionable = anyActionable ? 3 : 0;
    if (onFirstLine) {
        firstContent = {lineExtent, lineHeight};
        return 1;
    }
    if (lineTop > firstContent.height) middleContent = {fullWidth, lineTop - firstContent.height};
    lastContent = {lineExtent, lineHeight};
    return 0;
}

InlineItemContainer::Origins InlineItemContainer::originsOf(const InlineItem* c, int cx1, int cy,
                                                            int cx2) const {
    return Origins{(c->placedOnFirstLine ? cx1 : cx2) + c->x1, cy + c->y1, cx2 + c->x2, cy + c->y2};
}

// Every child at the place the layout gave it; the focused one last, so that its focus
// look lies over its neighbours.
void InlineItemContainer::paintContent(int px1, int py1, int px2, int, Graphics* g) {
    const int clipTop = g->getClipY(), clipBottom = clipTop + g->getClipHeight();
    auto paintChild = [&](InlineItem* c) {
        if (py1 + c->bottom() < clipTop || py1 + c->y1 >= clipBottom) return;
        const Origins o = originsOf(c, px1, py1, px2);
        c->paint(o.x1, o.y1, o.x2, o.y2, g);
    };
    for (InlineItem* c : children)
        if (c->isVisible() && c != focusedItem) paintChild(c);
    if (focusedItem && focusedItem->isVisible()) paintChild(focusedItem);
}

void InlineItemContainer::showNotify() {
    shown = true;
    if (style && !styleApplied) setStyle(style.get());
    for (InlineItem* c : children) {
        if (c->style && !c->styleApplied) c->setStyle(c->style.get());
        c->showNotify();
    }
}

void InlineItemContainer::hideNotify() {
    shown = false;
    for (InlineItem* c : children) c->hideNotify();
}

plat::WString InlineItemContainer::dumpText() const {
    plat::WString out;
    for (const InlineItem* c : children)
        if (c->isVisible()) out += c->dumpText();
    return out;
}
