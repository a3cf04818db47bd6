/*
 * Keeps the ordered list of children and moves one focus among them. focusedIndex, focusedItem and
 * focusedChildRestoreStyle belong together: focusChild sets all three, while insert and remove
 * keep the index on the same child. The list is null after clear took it, so readers test for that
 * and insert makes a new one first. Adding or removing children clears isLayoutValid or asks for a
 * new init; a focus change clears it only when a child's measures differ.
 */
#include "ui/EmptyContainer.h"

#include "ui/DefaultStyles.h"
#include "ui/Screen.h"

EmptyContainer::EmptyContainer(const plat::WString& label, int layout, int appearance, Style* s)
    : Item(label, layout, appearance, s), items(std::make_unique<OwningList<Item>>()) {}

EmptyContainer::~EmptyContainer() {
    items.reset();  // the children go first, while the container's own fields still stand
}

const std::vector<Item*>& EmptyContainer::getItems() {
    if (!items) items = std::make_unique<OwningList<Item>>();
    return items->view();
}

void EmptyContainer::add(Item* item) {
    insert(size(), item);
}

void EmptyContainer::insert(int index, Item* item) {
    if (!item) return;
    std::unique_ptr<Item> adopted(item);
    item->internalX = NO_INTERNAL_AREA;
    item->relativeY = 0;
    item->parent = this;
    // Called for its side effect: it makes the list again after clear, since the lines below
    // dereference it.
    getItems();
    // With three children, -1 becomes 0 and 9 becomes 3, an append.
    int at = index < 0 ? 0 : index;
    if (at >= int(items->size())) at = int(items->size());
    items->insert(size_t(at), std::move(adopted));
    // An insertion in front of the focused child moves its index along.
    if (focusedIndex >= at) ++focusedIndex;
    isLayoutValid = false;
    if (parent) parent->isLayoutValid = false;
    if (isShown) item->showNotify();
}

int EmptyContainer::remove(int index) {
    if (!get(index)) return 0;
    Screen* s = getScreen();
    std::unique_ptr<Item> removed = items->take(size_t(index));
    Item* child = removed.get();
    // The list has already let go of the child, but `removed` keeps it alive for the calls below,
    // which still need the pointer.
    if (child == focusedItem) {
        focusedItem = nullptr;
        focusedIndex = -1;
        if (s) s->menu.removeItemCommands(child);
    } else if (focusedIndex > index) {
        // With the focus on 3, removing 1 leaves the same child focused at 2.
        --focusedIndex;
    }
    child->hideNotify();
    if (s) s->forgetItem(child);
    removed.reset();  // the child goes before the layout is asked for again
    requestInit();
    return 1;
}

Item* EmptyContainer::get(int index) const {
    if (!items || index < 0 || index >= int(items->size())) return nullptr;
    return (*items)[size_t(index)];
}

void EmptyContainer::focusChild(int index, Item* item, int direction) {
    // The isFocused test lets the call through for the same child when it has lost its focus but
    // kept its index.
    if (!item || (index == focusedIndex && item == focusedItem && item->isFocused)) return;
    bool changed = false;
    if (Item* old = focusedItem) {
        // Measures are taken before the style changes, as a focus style may give the child another
        // size.
        int w = old->itemWidth, h = old->itemHeight, l = old->layoutFlags;
        old->defocus(focusedChildRestoreStyle ? focusedChildRestoreStyle.get()
                                              : defaultItemStyle());
        if (isLayoutValid) changed |= measureChanged(old, w, h, l);
    }
    int w = item->itemWidth, h = item->itemHeight, l = item->layoutFlags;
    // This overwrites the restore style, so the old child must have been defocused with it before.
    focusedChildRestoreStyle = item->focus(focusedStyle.get(), direction);
    focusedIndex = index;
    focusedItem = item;
    if (isLayoutValid) {
        changed |= measureChanged(item, w, h, l);
        takeInternalAreaOf(item);
        // The layout stays valid only if neither the old nor the new child changed its measures.
        isLayoutValid = !changed;
    }
}

int EmptyContainer::shiftFocus(bool forward, int offset) {
    int count = size();
    if (count <= 0) return 0;
    int start = focusSearchStart(focusedItem, focusedIndex, offset, count, forward);
    int i = nextFocusIndex(items->view(), start, forward, false, takesFocus);
    // 0 tells the caller that the focus stayed where it was.
    if (i == -1 || get(i) == focusedItem) return 0;
    focusChild(i, get(i), forward ? DOWN : UP);
    focusChanged();
    return 1;
}

void EmptyContainer::clear() {
    if (focusedIndex != -1) {
        focusedIndex = -1;
        if (Item* old = focusedItem) {
            if (focusedChildRestoreStyle) old->defocus(focusedChildRestoreStyle.get());
            if (old->hasCommands())
                if (Screen* s = getScreen()) s->menu.removeItemCommands(old);
        }
        focusedItem = nullptr;
    }
    // Children of a container that is not shown stay: they may still be shown later.
    if (isShown && items) {
        // Moved into a local first, so a hideNotify that looks back at this container finds it
        // empty instead of half cleared.
        const std::unique_ptr<OwningList<Item>> children = std::move(items);
        children->clear([](Item* child) { child->hideNotify(); });
    }
    if (internalX != NO_INTERNAL_AREA) {
        internalX = NO_INTERNAL_AREA;
        internalY = 0;
    }
    isLayoutValid = false;
}

void EmptyContainer::requestFullInit() {
    if (items)
        for (Item* child : *items) child->requestFullInit();
    isLayoutValid = false;
    requestInit();
}

void EmptyContainer::defocusKeepingFocusedChild() {
    isFocused = false;
    if (focusedItem) focusedItem->defocus(focusedChildRestoreStyle.get());
    if (focusedItem && !focusedItem->hasCommands() && hasCommands())
        if (Screen* s = getScreen()) s->menu.removeItemCommands(this);
    fireLoseFocusEvent();
}

// With heights 20, 30 and 40, a gap of 2 and the second child focused, the result is 22 + 32 = 54.
// Without a focused child it is the sum of them all, 96.
int EmptyContainer::getFocusedItemBottom() {
    int bottom = 0;
    if (!items) return 0;
    for (Item* child : *items) {
        bottom += child->itemHeight + paddingVertical;
        if (child == focusedItem) break;
    }
    return bottom;
}

void EmptyContainer::hideNotify() {
    Item::hideNotify();
    if (items)
        for (Item* child : *items) child->hideNotify();
}

Item* EmptyContainer::findById(plat::WStringView wantedId) {
    if (items) {
        for (Item* child : *items) {
            if (!child) continue;
            // Depth first: a match below a child wins over the container's own.
            if (Item* hit = child->findById(wantedId)) return hit;
        }
    }
    return Item::findById(wantedId);
}

int EmptyContainer::handleCommand(Command* command) {
    // Commands go to the container before the focused child, the reverse of the order for keys.
    if (Item::handleCommand(command)) return 1;
    return focusedItem ? focusedItem->handleCommand(command) : 0;
}
