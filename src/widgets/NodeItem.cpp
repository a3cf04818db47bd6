/*
 * Wraps an item as the head of a tree node, with a container of children that shows while the node
 * is expanded. Focus is either on the head or among the children, and childrenFocused decides
 * where keys go. Key and stylus handlers run an "Inside" method and pass its result through
 * followInner(), which requests a new layout if the head or children lost theirs.
 * calcContentSize() sets the offsets that painting and the stylus then share. A press on the head
 * is only noted; the release toggles the node.
 */
#include "widgets/NodeItem.h"

#include <algorithm>

#include "ui/Container.h"
#include "ui/DefaultStyles.h"
#include "ui/Graphics.h"
#include "ui/UiMetrics.h"
#include "widgets/Tree.h"

namespace {

int widthOf(const ImagePtr& image) {
    return image ? image->width() : 0;
}

}  // namespace

NodeItem::NodeItem(Item* h)
    : Item(u"", 0, INTERACTIVE, nullptr),
      indent(uiScaled(kIndent)),
      head(h),
      children(std::make_unique<Container>(false)) {
    head->parent = this;
    children->parent = this;
}

NodeItem* NodeItem::replaceEntry(Container& holder, int index, Tree* tree) {
    Item* entry = holder.get(index);
    if (!entry) return nullptr;
    // The node shows the entry before it takes its place, as the holder may focus the node
    // in the entry's stead.
    auto* node = new NodeItem(entry);
    node->tree = tree;
    // The entry that the holder gives back moves into ownedHead, so the node deletes its head with
    // itself.
    node->ownedHead = holder.set(index, node, node->style.get());
    return node;
}

NodeItem::~NodeItem() {
    // Head, then children, while the node's own fields still stand.
    ownedHead.reset();
    children.reset();
}

int NodeItem::headX() const {
    // iconWidth is shared through the tree, so heads line up whichever mark they show. An icon 12
    // wide with padding 4 puts the head at 16; without icons it starts at 0.
    const int icon = tree ? tree->iconWidth : 0;
    return icon ? icon + paddingHorizontal : 0;
}

bool NodeItem::childrenTakeFocus() const {
    return nextFocusIndex(children->getItems(), -1, true, false, takesFocus) != -1;
}

// The head row (mark and head), then, while expanded, the children below a gap of the
// line spacing and indented; paint and the stylus use the same places.
void NodeItem::calcContentSize(int firstLineWidth, int lineWidth) {
    // The width must be refreshed before headX() reads it on the next line.
    if (tree) tree->iconWidth = std::max(widthOf(tree->expandIcon), widthOf(tree->collapseIcon));
    const int hx = headX();
    const int headWidth =
        head->getItemWidth(std::max(0, firstLineWidth - hx), std::max(0, lineWidth - hx));
    head->relativeX = hx;
    head->relativeY = 0;
    children->relativeX = indent;
    children->relativeY = head->itemHeight + paddingVertical;
    contentWidth = hx + headWidth;
    contentHeight = head->itemHeight;
    // Collapsed children are not laid out and add nothing to the size.
    if (!expanded) return;
    const int width = std::max(0, lineWidth - indent);
    // Called for the layout it performs; the width and height are read from the container
    // afterwards.
    children->getItemHeight(width, width);
    contentWidth = std::max(contentWidth, indent + children->itemWidth);
    // A head 20 high, padding 2 and children 60 high put the children at 22 and make the content
    // 82 high.
    contentHeight = children->relativeY + children->itemHeight;
}

void NodeItem::paintContent(int x, int y, int, int rightBorder, Graphics* g) {
    const int hx = x + head->relativeX;
    head->paint(hx, y, hx, rightBorder, g, true);
    // The mark shows what a toggle would do, so an expanded node carries the collapse icon.
    const ImagePtr& mark = !tree ? nullptr : expanded ? tree->collapseIcon : tree->expandIcon;
    if (mark) {
        // A mark 12 high beside a head 20 high starts 4 pixels down.
        const int top = y + (head->itemHeight - mark->height()) / 2;
        g->getDC()->alphaBlend(x, top, mark->width(), mark->height(), *mark, 0, 0, mark->width(),
                               mark->height());
    }
    if (!expanded) return;
    const int cx = x + children->relativeX;
    children->paint(cx, y + children->relativeY, cx, rightBorder, g, true);
}

void NodeItem::noteHeadArea() {
    internalX = head->relativeX;
    internalY = 0;
    internalWidth = head->itemWidth;
    internalHeight = head->itemHeight;
    // Collapsed, the line below comes into view with the head: the first child's, or 30
    // pixels before the children were ever laid out.
    if (!expanded && children->size() > 0) {
        Item* first = children->get(0);
        const int below = first->itemHeight > 0 ? first->itemHeight : uiScaled(30);
        // A head 20 high, padding 2 and a first child 18 high give an area of 40.
        internalHeight += paddingVertical + below;
    }
}

bool NodeItem::onHead(int x, int y) const {
    const int py = y - contentY;
    // The row counts across the item's full width, so the mark and the blank space beside the head
    // toggle too.
    return x >= 0 && x <= itemWidth && py >= 0 && py <= head->itemHeight;
}

// A focus change inside the node may change the size of its head or children: the node
// (and what holds it) lays out again, so that paint and the stylus keep to one place.
int NodeItem::followInner(int result) {
    if (!head->isLayoutValid || !children->isLayoutValid) requestInit();
    return result;
}

void NodeItem::focusHead() {
    if (childrenFocused) {
        children->defocus(children->style.get());
        // No child may stay selected while the head has the focus.
        children->setFocusIndex(-1);
        childrenFocused = false;
    }
    noteHeadArea();
    // The style returned here is what the head gets back when it loses the focus, so it must be
    // kept.
    headPreviousStyle = head->focus(focusStyle ? focusStyle.get() : getFocusedStyle(), UP);
}

int NodeItem::keyPressed(int keyCode, int gameAction) {
    return followInner(keyPressedInside(keyCode, gameAction));
}

int NodeItem::keyPressedInside(int keyCode, int gameAction) {
    if (expanded && childrenFocused) {
        // Children see the key first; an UP they leave unused moves the focus to the head, and
        // other unused keys go back to the caller.
        if (children->keyPressed(keyCode, gameAction)) {
            takeInternalAreaOf(children.get());
            return 1;
        }
        // The digit 2 does not move the focus even when it arrives as UP; 8 and 5 are excluded
        // likewise below.
        if (gameAction != UP || keyCode == KEY_NUM2) return 0;
        focusHead();
        return 1;
    }
    if (expanded && gameAction == DOWN && keyCode != KEY_NUM8) {
        // With no child to focus, the key is left unused so that the holder can move on past this
        // node.
        if (!childrenTakeFocus()) return 0;
        head->defocus(headPreviousStyle.get());
        childrenFocused = true;
        children->focus(focusStyle.get(), DOWN);
        takeInternalAreaOf(children.get());
        return 1;
    }
    if (gameAction == FIRE && keyCode != KEY_NUM5) {
        const int taken = head->beginPress();
        noteHeadArea();
        // A node with children takes the key even if the head does not react, as the release will
        // toggle it.
        return taken || children->size() > 0 ? 1 : 0;
    }
    return 0;
}

int NodeItem::keyReleased(int keyCode, int gameAction) {
    return followInner(keyReleasedInside(keyCode, gameAction));
}

int NodeItem::keyReleasedInside(int keyCode, int gameAction) {
    if (expanded && childrenFocused) {
        const int taken = children->keyReleased(keyCode, gameAction);
        if (taken) takeInternalAreaOf(children.get());
        return taken;
    }
    // A release toggles only if the head is pressed, so one whose press went elsewhere changes
    // nothing.
    if (gameAction != FIRE || keyCode == KEY_NUM5 || !head->isPressed) return 0;
    head->endPress();
    setExpanded(!expanded);
    return 1;
}

int NodeItem::pointerPressed(int x, int y) {
    return followInner(pointerPressedInside(x, y));
}

int NodeItem::pointerPressedInside(int x, int y) {
    childrenTookPress = false;
    if (expanded) {
        // The container expects positions relative to itself: with contentX 4 and indent 20, x 50
        // becomes 26.
        const int cx = x - contentX - children->relativeX;
        const int cy = y - contentY - children->relativeY;
        if (children->pointerPressed(cx, cy)) {
            // Remembered so that the release goes to the children too, even if the stylus has
            // moved off them.
            childrenTookPress = true;
            if (!childrenFocused) {
                head->defocus(headPreviousStyle.get());
                childrenFocused = true;
            }
            return 1;
        }
        // The focus must return to the head first, or keyPressedInside() would send the FIRE below
        // to the children.
        if (childrenFocused && onHead(x, y)) focusHead();
    }
    // Only the head row toggles: a tap on a child that takes no focus does nothing.
    return onHead(x, y) ? keyPressedInside(KEY_STYLUS, FIRE) : 0;
}

int NodeItem::pointerReleased(int x, int y) {
    return followInner(pointerReleasedInside(x, y));
}

int NodeItem::pointerReleasedInside(int x, int y) {
    if (expanded && childrenTookPress) {
        childrenTookPress = false;
        children->pointerReleased(x - contentX - children->relativeX,
                                  y - contentY - children->relativeY);
        return 1;
    }
    // A stylus lifted outside the head row does not toggle the node.
    return onHead(x, y) ? keyReleasedInside(KEY_STYLUS, FIRE) : 0;
}

StyleRef NodeItem::focus(Style* focused, int direction) {
    isFocused = true;
    focusStyle = focused;
    // Coming from below, the focus enters an expanded node through its children; otherwise it
    // starts at the head.
    if (expanded && direction == UP && childrenTakeFocus()) {
        childrenFocused = true;
        children->focus(focused, UP);
        takeInternalAreaOf(children.get());
    } else {
        childrenFocused = false;
        headPreviousStyle = head->focus(focused, direction);
        noteHeadArea();
    }
    followInner(0);
    // The node's own style is returned for the holder to give back later; the highlight itself
    // went to the head or a child.
    return style ? style : defaultItemStyle();
}

void NodeItem::defocus(Style*) {
    isFocused = false;
    if (childrenFocused)
        children->defocus(children->style.get());
    else
        head->defocus(headPreviousStyle.get());
    followInner(0);
}

void NodeItem::setExpanded(bool flag) {
    if (!flag) {
        // Nested nodes collapse as well, before the test for a change, so they are closed when
        // this node opens again.
        for (Item* child : children->getItems())
            if (auto* node = dynamic_cast<NodeItem*>(child)) node->setExpanded(false);
        internalX = NO_INTERNAL_AREA;
    }
    // An unchanged state asks for no new layout.
    if (flag == expanded) return;
    expanded = flag;
    requestInit();
}

void NodeItem::showNotify() {
    Item::showNotify();
    // A style not yet applied is set before the head is told that it is shown.
    if (head->style && !head->isStyleApplied) head->setStyle(head->style.get());
    head->showNotify();
    // Children are told even while collapsed, because setExpanded() sends them no notice when it
    // opens the node.
    children->showNotify();
}

void NodeItem::hideNotify() {
    Item::hideNotify();
    head->hideNotify();
    children->hideNotify();
}

Item* NodeItem::findById(plat::WStringView wantedId) {
    if (Item* hit = head->findById(wantedId)) return hit;
    // Collapsed children are searched too, so an item can be found before it is visible.
    if (Item* hit = children->findById(wantedId)) return hit;
    return Item::findById(wantedId);
}

void NodeItem::requestFullInit() {
    head->requestFullInit();
    // Collapsed children are included, so no old layout of theirs survives until the node is
    // opened.
    children->requestFullInit();
    requestInit();
}

plat::WString NodeItem::dumpText() const {
    return expanded ? u"-" : u"+";
}

std::vector<Item*> NodeItem::dumpChildren() const {
    // The dump follows what is on screen, so collapsed children are left out.
    if (!expanded) return {head};
    return {head, children.get()};
}
