// Item construction, styles, layout, paint and positions. Focus, keys, commands and
// visibility are in ItemFocus.cpp.
#include "ui/Item.h"

#include <algorithm>

#include "ui/Background.h"
#include "ui/Border.h"
#include "ui/Container.h"
#include "ui/DefaultStyles.h"
#include "ui/Graphics.h"
#include "ui/ItemView.h"
#include "ui/Screen.h"
#include "ui/StringItem.h"
#include "ui/Style.h"
#include "ui/UiMetrics.h"

// Written into a pressed style when setStyle adopts it; a later change of this value does not
// reach styles adopted earlier.
int commandPadding = 0;

// The list is created on the first call, so it can be used whatever the order in which static
// objects are initialised. It holds plain pointers and does not own the commands.
std::vector<Command*>& softKeyCommandList() {
    static std::vector<Command*> list;
    return list;
}

Item::Item() {
    appearanceMode = PLAIN;
}

// The style is only stored here; its margins, paddings and border reach the item when the first
// layout calls setStyle.
Item::Item(Style* s) : style(s) {
    appearanceMode = PLAIN;
}

Item::Item(const plat::WString& label, int layout, int mode, Style* s)
    : style(s), layoutFlags(layout) {
    appearanceMode = mode;
    if (!label.empty()) setLabel(label);
}

Item::~Item() {
    labelItem.reset();  // the label goes first, while the item's own fields still stand
}

// Copies the style's metrics into the item's own fields, which layout and paint read, so changing
// a Style object later does not change those numbers until setStyle runs again. A null style
// counts as applied and leaves the earlier metrics in place.
void Item::setStyle(Style* s) {
    isLayoutValid = false;
    isStyleApplied = true;
    style = s;
    if (!s) return;
    // The default style leaves the item's own layout flags alone; another style replaces them,
    // including those given to the constructor.
    if (s != defaultItemStyle()) {
        layoutFlags = s->layout;
        isLayoutCenter = (s->layout & LAYOUT_CENTER) != 0;
        isLayoutRight = !isLayoutCenter && (s->layout & LAYOUT_RIGHT) != 0;
        isLayoutExpand = (s->layout & LAYOUT_EXPAND) != 0;
    }
    if (s->font && labelItem && labelItem->style) {
        labelItem->style->font = s->font;
        if (Style* f = labelItem->style->getStyleProperty(StylePropertyId::FocusedStyle))
            f->font = s->font;
    }
    background = s->background.get();
    border = s->border.get();
    // The border decides the inset, and the background's insets count only when there is no
    // border.
    borderWidth = border ? border->insets() : background ? background->insets() : 0;
    paddingLeft = uiScaled(s->paddingLeft);
    paddingTop = uiScaled(s->paddingTop);
    paddingRight = uiScaled(s->paddingRight);
    paddingBottom = uiScaled(s->paddingBottom);
    paddingVertical = uiScaled(s->paddingVertical);
    paddingHorizontal = uiScaled(s->paddingHorizontal);
    marginLeft = uiScaled(s->marginLeft);
    marginTop = uiScaled(s->marginTop);
    marginRight = uiScaled(s->marginRight);
    marginBottom = uiScaled(s->marginBottom);
    if (Style* f = s->getStyleProperty(StylePropertyId::FocusedStyle)) focusedStyle = f;
    // A pressed style is adopted only while the item has none, unlike the focused style, which
    // each style that brings one replaces.
    if (Style* p = s->getStyleProperty(StylePropertyId::PressedStyle); p && !pressedStyle) {
        pressedStyle = p;
        p->paddingLeft = commandPadding;
        p->paddingRight = commandPadding;
    }
    applyPropertyView(s);
    if (s->hasProperty(StylePropertyId::MakeVisible)) setVisible(true);
}

// Takes over the style's view, if it names a different one, and then passes the style to whichever
// view is current. A style without a view keeps the present view.
void Item::applyPropertyView(Style* s) {
    std::shared_ptr<ItemView> v = s->getViewProperty(StylePropertyId::View);
    if (v && v != view) {
        // A view serves one item; another item gets a fresh one of the same class.
        if (v->item && v->item != this) {
            if (auto fresh = v->newInstance()) v = fresh;
        }
        v->item = this;
        // On an item already shown, the old view is told it is hidden before the new one is told
        // it is shown; otherwise no notice is sent here.
        if (isShown) {
            if (view) view->hideNotify();
            v->showNotify();
        }
        view = v;
    }
    if (view) view->setStyle(s);
}

// Measures the label, then the content in the width left after margins, borders and paddings, and
// last decides whether the label stands beside or above. The content offsets and background size
// set here are what painting and hit tests rely on.
void Item::layout(int firstLineWidth, int lineWidth) {
    isShown = true;
    if (isHidden) {
        itemWidth = itemHeight = 0;
        return;
    }
    if (!isStyleApplied) setStyle(style ? style.get() : defaultItemStyle());
    int labelWidth = 0, labelHeight = 0;
    if (labelItem) {
        if (!labelItem->isLayoutValid) labelItem->layout(firstLineWidth, lineWidth);
        labelWidth = adjustLabelWidth(labelItem->itemWidth);
        labelHeight = labelItem->itemHeight;
    }
    int noContentWidth = paddingLeft + paddingRight + marginLeft + marginRight + 2 * borderWidth;
    int noContentHeight = paddingTop + paddingBottom + marginTop + marginBottom + 2 * borderWidth;
    contentX = marginLeft + borderWidth + paddingLeft;
    contentY = marginTop + borderWidth + paddingTop;
    calcContentSize(firstLineWidth - noContentWidth, lineWidth - noContentWidth);
    // Without content the item shrinks to its label: margins, paddings, minimum sizes and
    // background all drop out.
    if (contentWidth == 0 && contentHeight == 0) {
        itemWidth = labelWidth;
        itemHeight = labelHeight;
        backgroundWidth = backgroundHeight = 0;
        isLayoutValid = true;
        return;
    }
    itemWidth = std::max(contentWidth + noContentWidth, minWidth);
    int h = contentHeight;
    // The label goes above when both do not fit on the line. With a line of 100, an item of 70 and
    // a label of 40 need 110, so the label moves up and adds to the height instead.
    bool labelAbove = itemWidth + labelWidth > lineWidth ||
                      (labelItem && (labelItem->layoutFlags & LAYOUT_NEWLINE_AFTER)) ||
                      (layoutFlags & LAYOUT_NEWLINE_BEFORE);
    if (labelAbove) {
        labelBeside = false;
        h += labelHeight;
        contentY += labelHeight;
    } else {
        labelBeside = true;
        itemWidth += labelWidth;
        contentX += labelWidth;
        // A label beside spans the full item height, so only what exceeds the margins, borders and
        // paddings can raise the content height. A label of 20 with 6 of these and a content
        // height of 10 gives 14, and an item height of 20.
        h = std::max(h, labelHeight - noContentHeight);
    }
    if (isLayoutExpand || itemWidth > lineWidth) itemWidth = lineWidth;
    h = std::max(h, minHeight - noContentHeight);
    itemHeight = noContentHeight + h;
    // The background never covers the label: its width is taken off when it stands beside, its
    // height when it stands above.
    backgroundWidth = itemWidth - marginLeft - marginRight - (labelBeside ? labelWidth : 0);
    backgroundHeight = itemHeight - marginTop - marginBottom - (labelBeside ? 0 : labelHeight);
    isLayoutValid = true;
}

int Item::getItemWidth(int firstLineWidth, int lineWidth) {
    // A valid layout is kept as long as it fits, so a wider line alone does not cause a new one.
    if (!isLayoutValid || itemWidth > lineWidth) layout(firstLineWidth, lineWidth);
    return itemWidth;
}

int Item::getItemHeight(int firstLineWidth, int lineWidth) {
    if (!isLayoutValid || itemWidth > lineWidth) layout(firstLineWidth, lineWidth);
    return itemHeight;
}

// Moves the caller's x and leftBorder past a label beside, or its y below a label above, so that
// the content is then painted where layout placed it.
void Item::paintLabel(int& x, int& y, int& leftBorder, int rightBorder, Graphics* g) {
    if (!labelItem) return;
    if (labelBeside) {
        labelItem->paint(x, y + marginTop, leftBorder,
                         rightBorder - contentWidth - paddingHorizontal, g, true);
        int w = adjustLabelWidth(labelItem->itemWidth);
        x += w;
        leftBorder += w;
    } else {
        labelItem->paint(x, y + marginTop, leftBorder, rightBorder, g, true);
        y += labelItem->itemHeight;
    }
}

// Joins the row between the borders of the last remembered paint with the area really drawn, so
// drawing that went beyond the item's box is included.
plat::Rect Item::lastPaintedBounds() const {
    plat::Rect box{std::min(lastPaintX, lastLeftBorder), lastPaintY,
                   std::max(lastRightBorder, lastPaintX + itemWidth), lastPaintY + itemHeight};
    return box.united(paintedArea);
}

void Item::paint(int x, int y, int leftBorder, int rightBorder, Graphics* g,
                 bool rememberPosition) {
    if (isHidden) return;
    if (rememberPosition) {
        lastPaintX = x;
        lastPaintY = y;
        lastLeftBorder = leftBorder;
        lastRightBorder = rightBorder;
    }
    plat::Dc* dc = g->getDC();
    const plat::Rect clip = dc->clipBox();
    // The area touched so far is set aside so that the next take covers this item alone. Both are
    // put back at the end, which lets an enclosing item count its children's drawing as its own.
    const plat::Rect outer = dc->takeTouched();
    paintBody(x, y, leftBorder, rightBorder, g);
    const plat::Rect drawn = dc->takeTouched();
    // A paint cut short by the clip keeps what the item drew outside it before.
    paintedArea = clip.intersect(paintedArea) == paintedArea ? drawn : paintedArea.united(drawn);
    dc->addTouched(outer.united(drawn));
}

void Item::paintBody(int x, int y, int leftBorder, int rightBorder, Graphics* g) {
    // Taken before paintLabel moves leftBorder, because itemWidth includes a label that stands
    // beside.
    int available = rightBorder - leftBorder;
    if (!isLayoutValid || itemWidth > available) layout(rightBorder - x, available);
    paintLabel(x, y, leftBorder, rightBorder, g);
    int contentLeft = leftBorder + marginLeft + borderWidth + paddingLeft;
    int contentRight = rightBorder - marginRight - borderWidth - paddingRight;
    // With 100 available and an item of 60, extra is 40: a centred item moves right by 20 and a
    // right-aligned one by 40. With the shrink flag, the borders handed to the content close in by
    // the same space.
    int extra = std::max(0, available - itemWidth);
    bool shrink = (layoutFlags & LAYOUT_SHRINK) != 0;
    if (isLayoutCenter) {
        x += extra >> 1;
        if (shrink) {
            contentLeft += extra >> 1;
            contentRight -= extra >> 1;
        }
    } else if (isLayoutRight) {
        x += extra;
        if (shrink) contentLeft += extra;
    } else if (shrink) {
        contentRight -= extra;
    }
    paintBackgroundAndBorder(x + marginLeft, y + marginTop, backgroundWidth, backgroundHeight, g);
    int cx = x + marginLeft + borderWidth + paddingLeft;
    int cy = y + marginTop + borderWidth + paddingTop;
    if (view)
        view->paintContent(this, cx, cy, contentLeft, contentRight, g);
    else
        paintContent(cx, cy, contentLeft, contentRight, g);
}

// With a border, the background is inset by its width on each side; without one it gets the full
// rectangle, even when borderWidth comes from its own insets.
void Item::paintBackgroundAndBorder(int x, int y, int w, int h, Graphics* g) {
    if (background) {
        if (border)
            background->paint(x + borderWidth, y + borderWidth, w - 2 * borderWidth,
                              h - 2 * borderWidth, g);
        else
            background->paint(x, y, w, h, g);
    }
    if (border) border->paint(x, y, w, h, g);
}

// The size of each ancestor may depend on this item, so the whole chain up to the root is
// invalidated before the screen is told.
void Item::requestInit() {
    for (Item* i = this; i; i = i->parent) i->isLayoutValid = false;
    if (Screen* s = getScreen()) s->noteContentResized();
}

bool Item::isInItemArea(int x, int y) const {
    if (y < 0 || y > itemHeight || x < 0) return false;
    // Content can be wider than itemWidth, which layout cuts to the line, so the widest of the
    // three extents counts. Both edges belong to the area.
    return x <= std::max({itemWidth, backgroundWidth, contentX + contentWidth});
}

bool Item::isInChildArea(int x, int y, const Item* child) const {
    return child && child->isInItemArea(x - child->relativeX, y - child->relativeY);
}

int Item::getAbsoluteX() const {
    int x = relativeX;
    if (labelBeside && labelItem && !isLayoutCenter && !isLayoutRight) x += contentX;
    // A label lies outside its parent's content, so the parent's content offset, which the loop
    // below adds, is taken off beforehand.
    if (parent && parent->labelItem.get() == this) x -= parent->contentX;
    for (const Item* a = parent; a; a = a->parent) x += a->relativeX + a->contentX;
    return x;
}

int Item::getAbsoluteY() const {
    int y = relativeY;
    if (parent && parent->labelItem.get() == this) y -= parent->contentY;
    for (const Item* a = parent; a; a = a->parent) y += a->relativeY + a->contentY;
    return y;
}

void Item::setLayout(int flags) {
    if (flags == layoutFlags) return;
    layoutFlags = flags;
    if (isLayoutValid) {
        isLayoutValid = false;
    } else if (style && !isStyleApplied) {
        // The pending style is applied now, because the next layout would otherwise apply it and
        // overwrite the new flags. They are set again afterwards since setStyle has just replaced
        // them.
        setStyle(style.get());
        layoutFlags = flags;
    }
    isLayoutCenter = (flags & LAYOUT_CENTER) != 0;
    isLayoutRight = !isLayoutCenter && (flags & LAYOUT_RIGHT) != 0;
    isLayoutExpand = (flags & LAYOUT_EXPAND) != 0;
}

Screen* Item::getScreen() const {
    for (const Item* i = this; i; i = i->parent)
        if (i->screen) return i->screen;
    return nullptr;
}

// The nearest focused style on the way up wins, so children without one inherit their container's.
Style* Item::getFocusedStyle() const {
    for (const Item* i = this; i; i = i->parent)
        if (i->focusedStyle) return i->focusedStyle.get();
    return defaultFocusedStyle();
}

void Item::setLabel(const plat::WString& text) {
    if (labelItem) {
        labelItem->setText(text);
    } else {
        labelItem = std::make_unique<StringItem>(u"", text, createLabelStyle().get());
        labelItem->parent = this;
    }
    // An item not yet laid out needs no request, as its next layout measures the label anyway.
    if (isLayoutValid) requestInit();
}

plat::WString Item::getLabel() const {
    return labelItem ? labelItem->getText() : plat::WString();
}

Item* Item::findById(plat::WStringView wantedId) {
    return plat::equalsNoCase(id, wantedId) ? this : nullptr;
}

void Item::animateAndInvalidate(int64_t currentTime, RepaintRegion& region) {
    if (labelItem) labelItem->animateAndInvalidate(currentTime, region);
    if (animate()) region.add(getAbsoluteX(), getAbsoluteY(), itemWidth, itemHeight);
}

// Gives the index before the first one to test, since nextFocusIndex steps first. With 5 items,
// index 4 and offset 3, the 7 becomes 3 and a forward search tests the last item first; a negative
// result becomes 1, so a backward search begins at 0.
int Item::focusSearchStart(const Item* focused, int focusedIndex, int offset, int count,
                           bool forward) {
    if (!focused || focusedIndex == -1) return forward ? -1 : count;
    int i = focusedIndex + offset;
    if (i > count) i = count - 2;
    if (i < 0) i = 1;
    return i;
}

// Measures the child again and compares it with the size and flags the caller noted earlier. On a
// difference the child is left invalid, so that the next layout measures it afresh.
bool Item::measureChanged(Item* child, int beforeWidth, int beforeHeight, int beforeLayout) {
    child->getItemWidth(contentWidth, contentWidth);
    if (child->itemWidth == beforeWidth && child->itemHeight == beforeHeight &&
        child->layoutFlags == beforeLayout)
        return false;
    child->isLayoutValid = false;
    return true;
}

int nextFocusIndex(const std::vector<Item*>& items, int from, bool forward, bool wrap,
                   bool (*takes)(const Item*)) {
    int count = int(items.size());
    bool wrapped = false;
    for (int i = from;;) {
        i += forward ? 1 : -1;
        if (i < 0 || i >= count) {
            // Passing an end a second time stops the search, so it finishes even when no item
            // qualifies. With wrap, the starting item itself is tested last and may be returned.
            if (!wrap || wrapped || count == 0) return -1;
            wrapped = true;
            i = forward ? 0 : count - 1;
        }
        if (takes(items[size_t(i)])) return i;
    }
}

bool takesFocus(const Item* item) {
    return item && item->isVisible() && item->appearanceMode != PLAIN;
}

// Unlike takesFocus, this also accepts a hidden item.
bool isInteractiveItem(const Item* item) {
    return item && item->appearanceMode != PLAIN;
}

// Translates the child's inner area into this item's content coordinates, or takes the child's
// whole box when it has none. A child at relativeX 10 with contentX 3 and internalX 5 gives 18.
void Item::takeInternalAreaOf(const Item* child) {
    if (child->internalX == NO_INTERNAL_AREA) {
        internalX = child->relativeX;
        internalY = child->relativeY;
        internalWidth = child->itemWidth;
        internalHeight = child->itemHeight;
    } else {
        internalX = child->relativeX + child->contentX + child->internalX;
        internalY = child->relativeY + child->contentY + child->internalY;
        internalWidth = child->internalWidth;
        internalHeight = child->internalHeight;
    }
}
