// InlineItem: style, layout into the three parts of its shape, paint, hit test, visibility
// and invalidation. Keys, stylus, focus and commands are in InlineItemInput.cpp.
#include "widgets/InlineItem.h"

#include <algorithm>

#include "ui/DefaultStyles.h"
#include "ui/Item.h"
#include "ui/Screen.h"
#include "ui/Style.h"
#include "ui/UiMetrics.h"
#include "widgets/InlineItemContainer.h"

namespace {

// Property 311: a box is hidden by the value "false" (or 0) and shown by any other value.
bool visibilityOf(const StyleValue& v) {
    // Case is ignored, so "FALSE" hides too. The text "0" shows the box, because only the number
    // kinds are compared with 0.
    if (auto* text = std::get_if<plat::WString>(&v)) return !plat::equalsNoCase(*text, u"false");
    if (auto* n = std::get_if<StyleIntValue>(&v)) return n->value != 0;
    if (auto* n = std::get_if<StyleBoxedInt>(&v)) return n->value != 0;
    return true;
}

}  // namespace

// The style is only stored here; layout applies it later through the virtual setStyle, which a
// constructor could not dispatch to a subclass.
InlineItem::InlineItem(int kind, Style* s) : style(s), actionable(kind) {}

// Everything taken from the old style is reset before the null check, so a null style leaves a box
// without painters, margins, border or paddings.
void InlineItem::setStyle(Style* s) {
    layoutValid = false;
    styleApplied = true;
    style = s;
    backgroundPainter.reset();
    borderPainter.reset();
    borderWidth = 0;
    paddingLeft = paddingTop = paddingRight = paddingBottom = 0;
    marginLeft = marginTop = marginRight = marginBottom = 0;
    lineSpacing = itemGap = 0;
    if (!s) return;
    using Id = StylePropertyId;
    // A background or border that has no inline painter casts to null and is not drawn; such a
    // border also keeps borderWidth at 0.
    if (auto* bg = s->get<std::shared_ptr<Background>>(Id::InlineBackground))
        backgroundPainter = std::dynamic_pointer_cast<InlineBackgroundPainter>(*bg);
    if (auto* b = s->get<std::shared_ptr<Border>>(Id::InlineBorder))
        borderPainter = std::dynamic_pointer_cast<InlineBorderPainter>(*b);
    if (borderPainter) borderWidth = borderPainter->insets();
    paddingLeft = uiScaled(s->paddingLeft);
    paddingTop = uiScaled(s->paddingTop);
    paddingRight = uiScaled(s->paddingRight);
    paddingBottom = uiScaled(s->paddingBottom);
    // The style's vertical and horizontal paddings are gaps between a container's children, not
    // part of this box's own decoration.
    lineSpacing = uiScaled(s->paddingVertical);
    itemGap = uiScaled(s->paddingHorizontal);
    marginLeft = uiScaled(s->marginLeft);
    marginTop = uiScaled(s->marginTop);
    marginRight = uiScaled(s->marginRight);
    marginBottom = uiScaled(s->marginBottom);
    if (Style* f = s->getStyleProperty(Id::FocusedStyle)) focusStyle = f;
    // A style without this property leaves the visibility as it was.
    if (const StyleValue* v = s->getProperty(Id::MakeVisible)) setVisible(visibilityOf(*v));
}

// The width lost to everything around the content: margins of 2, paddings of 3 and a border of 1
// on both sides make 12.
int InlineItem::horizontalDecoration() const {
    return marginLeft + marginRight + paddingLeft + paddingRight + 2 * borderWidth;
}

int InlineItem::verticalDecoration() const {
    return marginTop + marginBottom + paddingTop + paddingBottom + 2 * borderWidth;
}

// Turns the two widths into the box's shape: calcContentSize fills the content extents and
// buildSegments adds the decoration. The extents are cleared first, so a part that calcContentSize
// leaves alone stays empty.
void InlineItem::layout(int firstWidth, int fullWidth) {
    firstLineWidth = firstWidth;
    lineWidth = fullWidth;
    shown = true;
    contentWidth = 0;
    first = middle = last = {};
    firstPadded = middlePadded = lastPadded = {};
    firstContent = middleContent = lastContent = {};
    startsOnNewLine = false;
    // A hidden box counts as laid out with no size, so the getters return empty extents without
    // another layout.
    if (hidden) {
        width = height = 0;
        fitsOnLine = 1;
        layoutValid = true;
        return;
    }
    // Must come before the offsets and widths below, which read the margins, border and paddings
    // that setStyle fills in.
    if (!styleApplied) setStyle(style ? style.get() : defaultItemStyle());
    contentX = marginLeft + borderWidth + paddingLeft;
    contentY = marginTop + borderWidth + paddingTop;
    const int h = horizontalDecoration();
    // Either width can be negative when the room is smaller than the decoration; calcContentSize
    // has to cope with that.
    fitsOnLine = calcContentSize(firstWidth - h, fullWidth - h);
    buildSegments();
    layoutValid = true;
}

// The outer and padded parts from the content parts; the vertical decoration goes to one
// part only: the middle block, else the last segment, else the first segment.
void InlineItem::buildSegments() {
    const int h = horizontalDecoration(), v = verticalDecoration();
    const int padH = paddingLeft + paddingRight, padV = paddingTop + paddingBottom;
    const bool hasMiddle = middleContent.height != 0;
    const bool hasLast = lastContent.height != 0 || lastContent.width != 0;
    auto grow = [&](InlineExtent c, InlineExtent& outer, InlineExtent& padded, bool vertical) {
        outer = {c.width + h, c.height + (vertical ? v : 0)};
        padded = {c.width + padH, c.height + (vertical ? padV : 0)};
    };
    if (!hasMiddle && !hasLast) {
        grow(firstContent, first, firstPadded, true);
    } else {
        // A box that starts on a new line keeps an empty first segment and takes no room on the
        // line before it.
        if (!startsOnNewLine) grow(firstContent, first, firstPadded, false);
        if (hasMiddle) grow(middleContent, middle, middlePadded, true);
        grow(lastContent, last, lastPadded, !hasMiddle);
    }
    contentWidth = std::max(firstContent.width, hasLast ? lastContent.width : 0);
    if (hasMiddle) contentWidth = std::max(contentWidth, middleContent.width);
    contentHeight = firstContent.height + middleContent.height + lastContent.height;
    // Each part carries its own share of the decoration, so the box is their sum.
    if (contentWidth != 0 || contentHeight != 0) {
        // With 10 of decoration each way, a first line of 50x12 and a last line of 30x12 become
        // 60x12 and 40x22, so the box is 60 wide and 12 + 22 = 34 high.
        width = contentWidth + h;
        height = first.height + middle.height + last.height;
    }
}

// The container calls this one first for each child: it stores the widths that the getters without
// arguments reuse. Other widths force a new layout, since the text may wrap elsewhere.
InlineExtent InlineItem::getFirstSegment(int firstWidth, int fullWidth) {
    if (!layoutValid || firstWidth != firstLineWidth || fullWidth != lineWidth)
        layout(firstWidth, fullWidth);
    return first;
}

InlineExtent InlineItem::getFirstSegment() {
    if (!layoutValid) layout(firstLineWidth, lineWidth);
    return first;
}

InlineExtent InlineItem::getMiddleBlock() {
    if (!layoutValid) layout(firstLineWidth, lineWidth);
    return middle;
}

InlineExtent InlineItem::getLastSegment() {
    if (!layoutValid) layout(firstLineWidth, lineWidth);
    return last;
}

// For a box on one line both terms are equal, as the container sets y2 to the bottom of that line;
// for a wrapped box the second term counts the following lines.
int InlineItem::bottom() const {
    return std::max(y1 + first.height, y2 + middle.height + last.height);
}

InlineShape InlineItem::paddedShape(int px1, int py1, int px2, int py2) const {
    return InlineShape{px1,
                       py1,
                       px2,
                       py2,
                       firstPadded.width,
                       firstPadded.height,
                       middlePadded.width,
                       middlePadded.height,
                       lastPadded.width,
                       lastPadded.height,
                       startsOnNewLine};
}

// Takes the outer corners and moves both reference points inwards, first past the margins, then
// past border and padding. The background goes first so that the content lies over it.
void InlineItem::paint(int px1, int py1, int px2, int py2, Graphics* g) {
    if (hidden) return;
    if (!layoutValid) layout(firstLineWidth, lineWidth);
    px1 += marginLeft;
    px2 += marginLeft;
    py1 += marginTop;
    py2 += marginTop;
    paintBackgroundAndBorder(px1, py1, px2, py2, g);
    const int dx = borderWidth + paddingLeft, dy = borderWidth + paddingTop;
    paintContent(px1 + dx, py1 + dy, px2 + dx, py2 + dy, g);
}

// Both painters get the padded sizes, which leave out border and margins. Only the origin differs:
// the background starts inside the border, the border at its outer corner.
void InlineItem::paintBackgroundAndBorder(int px1, int py1, int px2, int py2, Graphics* g) {
    const int b = borderWidth;
    if (backgroundPainter)
        backgroundPainter->paintInline(paddedShape(px1 + b, py1 + b, px2 + b, py2 + b), g);
    if (borderPainter) borderPainter->paintInline(paddedShape(px1, py1, px2, py2), g);
}

bool InlineItem::contains(int px1, int py1, int px2, int py2) const {
    if (px1 > 0 && px1 < first.width && py1 > 0 && py1 < first.height) return true;
    if (px2 <= 0) return false;
    if (px2 < middle.width && py2 > 0 && py2 < middle.height) return true;
    // The last segment lies under the middle block: with a middle of 100x40 and a last of 30x12,
    // the point (20, 45) is inside and (50, 45) is not.
    return px2 < last.width && py2 > middle.height && py2 < middle.height + last.height;
}

void InlineItem::setVisible(bool visible) {
    // Hiding twice must do nothing, or savedActionable would be overwritten with 0 and the box
    // could not take the focus after being shown again.
    if (visible == !hidden) return;
    if (visible) {
        actionable = savedActionable;
    } else {
        savedActionable = actionable;
        actionable = 0;
        savedHeight = height;
    }
    hidden = !visible;
    invalidate();
}

// The flags are cleared all the way up because a parent with a valid layout would return its
// cached extents and never reach this box.
void InlineItem::invalidate() {
    InlineItem* top = this;
    for (InlineItem* i = this; i; i = i->parent) {
        i->layoutValid = false;
        top = i;
    }
    // The item that shows the flow lays it out again (which notes the screen's change).
    if (Item* host = top->hostItem()) {
        host->requestInit();
    } else if (Screen* s = top->ownerScreen) {
        s->noteContentResized();
    }
}

// Only the topmost box needs to know its screen; its own pointer comes before the host item's, and
// without either the result is null.
Screen* InlineItem::getOwnerScreen() const {
    const InlineItem* top = this;
    while (top->parent) top = top->parent;
    if (top->ownerScreen) return top->ownerScreen;
    Item* host = top->hostItem();
    return host ? host->getScreen() : nullptr;
}

Style* InlineItem::getFocusStyle() const {
    // The nearest focus style wins, starting with the box's own, so a container's style serves the
    // children that have none.
    for (const InlineItem* i = this; i; i = i->parent)
        if (i->focusStyle) return i->focusStyle.get();
    return defaultFocusedStyle();
}
