// Container construction, children, style, notifications and commands. Focus is in
// ContainerFocus.cpp, layout, paint and scrolling in ContainerLayout.cpp, keys and stylus
// in ContainerInput.cpp.
#include "ui/Container.h"

#include <algorithm>

#include "ui/Background.h"
#include "ui/Border.h"
#include "ui/ItemView.h"
#include "ui/Screen.h"
#include "ui/Style.h"

// The -1 means that the container has no scroll height of its own and so does not scroll itself.
Container::Container(bool autoFocusFlag) : Container(u"", autoFocusFlag, nullptr, -1) {}

Container::Container(bool autoFocusFlag, Style* s) : Container(u"", autoFocusFlag, s, -1) {}

Container::Container(const plat::WString& label, bool autoFocusFlag, Style* s, int height)
    : Item(label, 0, INTERACTIVE, s) {
    initFields(autoFocusFlag, height);
}

void Container::initFields(bool autoFocusFlag, int height) {
    layoutFlags |= LAYOUT_NEWLINE_BEFORE;
    isShown = false;
    autoFocus = autoFocusFlag;
    // An empty list gives size() 0, while a missing one, as after clear or takeItems, gives -1.
    // Code that loops or compares has to cope with both.
    items = std::make_unique<OwningList<Item>>();
    setScrollHeight(height);
}

Container::~Container() {
    items.reset();  // the children go first, while the container's own fields still stand
}

// Needed because clear and takeItems leave no list behind; the next insert makes a new one here.
OwningList<Item>& Container::ensureItems() {
    if (!items) items = std::make_unique<OwningList<Item>>();
    return *items;
}

// Null for a bad index or a missing list, so callers can probe positions such as start - d without
// checking the range first.
Item* Container::get(int index) const {
    if (!items || index < 0 || index >= int(items->size())) return nullptr;
    return (*items)[size_t(index)];
}

// Returns a cached copy of the list, rebuilt while the layout is invalid or after the children
// changed. The reference shows later rebuilds, so callers that run handlers while walking it take
// their own copy.
const std::vector<Item*>& Container::getItems() {
    if (!isLayoutValid || !layoutItemsFresh) {
        if (items)
            layoutItems = items->view();
        else
            layoutItems.clear();
        layoutItemsFresh = true;
    }
    return layoutItems;
}

void Container::add(Item* item) {
    // insert treats an index past the end as an append.
    insert(INT_MAX, item);
}

void Container::insert(int index, Item* item) {
    if (!item) return;
    // Takes ownership at once, so the caller must not delete the item after this call. The
    // position left from an earlier place is reset, as the next layout sets it anew.
    std::unique_ptr<Item> adopted(item);
    item->internalX = NO_INTERNAL_AREA;
    item->relativeY = 0;
    item->parent = this;
    auto& list = ensureItems();
    if (index < 0) index = 0;
    if (index >= int(list.size())) {
        list.push_back(std::move(adopted));
    } else {
        list.insert(size_t(index), std::move(adopted));
        // Keeps the focus on the same child: with focus on 2, an insert at 1 moves it to 3. The
        // view holds its own copy of the index, which has to move in step.
        if (focusedIndex >= index) {
            ++focusedIndex;
            if (containerView) ++containerView->focusedIndex;
        }
    }
    isLayoutValid = false;
    layoutItemsFresh = false;
    if (parent) parent->isLayoutValid = false;
    // A child that joins a visible container gets the notice its siblings received in showNotify.
    if (isShown) item->showNotify();
}

std::unique_ptr<Item> Container::set(int index, Item* item, Style* s) {
    // On this refusal the item has not been adopted and still belongs to the caller.
    if (size() <= 0 || index < 0 || index >= size() || !item) return nullptr;
    if (s) item->setStyle(s);
    item->parent = this;
    // The replaced child is not notified: the caller takes it (none when the item is the
    // child already there).
    std::unique_ptr<Item> replaced;
    // Wrapping the child already in the list in a second unique_ptr would delete it twice.
    if (get(index) != item) replaced = items->replace(size_t(index), std::unique_ptr<Item>(item));
    layoutItemsFresh = false;
    // focusedItem may still point to the replaced child. That child lives on in `replaced`, so it
    // can be defocused while the focus moves to the new item or, if that is PLAIN, is dropped.
    if (index == focusedIndex) {
        item->defocus(s);
        if (item->appearanceMode != PLAIN) {
            if (isFocused)
                focusChild(index, item, 0);
            else
                focusedItem = item;
        } else {
            setFocusIndex(-1);
        }
    }
    isLayoutValid = false;
    return replaced;
}

int Container::remove(int index) {
    if (!get(index)) return 0;
    // Holds the child until the method returns, as the steps below still read its size and notify
    // it.
    const std::unique_ptr<Item> removed = items->take(size_t(index));
    Item* child = removed.get();
    layoutItemsFresh = false;
    if (itemToReveal == child) itemToReveal = nullptr;
    int gap = child->itemHeight + paddingVertical;
    // Moves the later siblings up without waiting for a layout: height 20 and padding 2 take a
    // child from 66 to 44. With a view the positions are left alone.
    if (!containerView)
        for (size_t i = size_t(index); i < items->size(); ++i) (*items)[i]->relativeY -= gap;
    if (child == focusedItem) {
        // Cleared before a new child is chosen, otherwise focusChild would defocus the one that is
        // leaving.
        focusedItem = nullptr;
        focusedIndex = -1;
        if (containerView) containerView->forgetFocus();
        dropChildCommands(child);
        int n = size();
        if (n > 0) {
            // The child that slid into the gap comes next, or the new last one: removing index 4
            // of 5 gives 3. If it cannot take the focus, focusClosest searches outwards on both
            // sides.
            int next = std::min(index, n - 1);
            Item* candidate = get(next);
            if (candidate->appearanceMode != PLAIN && candidate->isVisible())
                focusChild(next, candidate, DOWN);
            else
                focusClosest(next);
        }
    } else if (index < focusedIndex) {
        if (containerView)
            --containerView->focusedIndex;
        else
            setScrollYOffsetNow(std::min(0, getScrollYOffset() + child->itemHeight));
        --focusedIndex;
    }
    isLayoutValid = false;
    if (parent) parent->isLayoutValid = false;
    if (isShown) child->hideNotify();
    // The screen must drop its pointers to the child before it is destroyed at the return.
    if (Screen* sc = getScreen()) sc->forgetItem(child);
    return 1;  // the child goes with `removed`
}

// Takes the child's commands off the screen's menu. It skips this only if the child has none, this
// container is not focused and it has a parent.
void Container::dropChildCommands(Item* child) {
    // The screen shows the commands of the focused chain: when this container is on it, the
    // child's subtree may hold them even though the child itself has none.
    if (!child->hasCommands() && !isFocused && parent) return;
    if (Screen* s = getScreen()) s->menu.removeItemCommands(child);
}

// Must run while the children are still alive, because the focused one is defocused and its
// commands removed. takeItems and clear both call it before they touch the list.
void Container::forgetChildren() {
    if (containerView) containerView->forgetFocus();
    itemToReveal = nullptr;
    layoutItems.clear();
    layoutItemsFresh = true;
    scrolledOffIndex = -1;
    if (focusedIndex != -1 || focusedItem) {
        autoFocusIndex = 0;
        // A container that holds the focus now will focus a child again once it is refilled and
        // laid out; an unfocused one will not.
        autoFocus = isFocused;
        focusedIndex = -1;
        if (focusedItem) {
            if (focusedChildRestoreStyle) focusedItem->defocus(focusedChildRestoreStyle.get());
            dropChildCommands(focusedItem);
        }
        focusedItem = nullptr;
    }
    if (internalX != NO_INTERNAL_AREA) {
        internalX = NO_INTERNAL_AREA;
        internalY = 0;
    }
    yOffset = targetYOffset = 0;
    if (auto* p = dynamic_cast<Container*>(parent); p && isFocused) {
        // If the parent had scrolled past the top of this container, it is brought back into view:
        // at relativeY 40 with a parent offset of -100, the offset becomes -40.
        if (relativeY + p->getScrollYOffset() < 0) p->setScrollYOffsetNow(-relativeY);
    }
    isLayoutValid = false;
}

// The children leave without hideNotify, and the container is left without a list until the next
// insert.
std::vector<std::unique_ptr<Item>> Container::takeItems() {
    forgetChildren();
    std::vector<std::unique_ptr<Item>> children;
    if (items) children = items->takeAll();
    items.reset();
    return children;
}

void Container::clear() {
    Screen* sc = getScreen();
    forgetChildren();
    // The list leaves the container before its children go, as each one is told.
    const std::unique_ptr<OwningList<Item>> children = std::move(items);
    if (!children) return;
    // Each child hears hideNotify while it still exists, and then the screen forgets it. Unlike
    // remove, this does not depend on isShown.
    children->clear([sc](Item* child) {
        child->hideNotify();
        if (sc) sc->forgetItem(child);
    });
}

// Matches by id, not by address, so among children with equal ids the first one's index is
// returned.
int Container::indexOf(const Item* item) const {
    if (!items || !item) return -1;
    for (size_t i = 0; i < items->size(); ++i)
        if ((*items)[i]->id == item->id) return int(i);
    return -1;
}

// Replaces only the first placeholder, counting from 0: the third child turns "Row %INDEX%" into
// "Row 2". An item that is not a child gives -1.
plat::WString Container::replaceIndexPlaceholder(const plat::WString& text,
                                                 const Item* item) const {
    static constexpr plat::WStringView kPlaceholder = u"%INDEX%";
    size_t at = text.find(kPlaceholder);
    if (at == plat::WString::npos) return text;
    // The item's own position: matching by id would give every item without an id the
    // index of the first such child.
    int index = -1;
    if (items) {
        auto it = std::find(items->begin(), items->end(), item);
        if (it != items->end()) index = int(it - items->begin());
    }
    plat::WString out = text;
    out.replace(at, kPlaceholder.size(), plat::format(u"%d", index));
    return out;
}

// Item::setStyle has to come first, since the decoration is cleared and the view taken over from
// what it leaves in the fields.
void Container::applyStyle(Style* s, bool dropDecoration) {
    Item::setStyle(s);
    if (dropDecoration) {
        background = nullptr;
        border = nullptr;
        borderWidth = 0;
        marginLeft = marginTop = marginRight = marginBottom = 0;
    }
    if (auto cv = std::dynamic_pointer_cast<ContainerView>(view)) {
        containerView = cv;
        // The view moves to containerView, and `view` is emptied so that the Item code does not
        // use it as a plain item view.
        view = nullptr;
    } else {
        containerView = nullptr;
    }
    if (!s) return;
    // Two or more columns need a view even if the style names none; 1 or no value keeps the simple
    // vertical stack.
    if (!containerView && s->getIntProperty(StylePropertyId::Columns).value_or(0) > 1)
        containerView = std::make_shared<ContainerView>();
    if (containerView) {
        containerView->container = this;
        // These flags are copied, not linked: changing the container's fields later does not alter
        // the view by itself.
        containerView->autoFocus = autoFocus;
        containerView->allowCycling = allowCycling;
        containerView->setStyle(s);
    }
    property85Flag = s->getIntProperty(StylePropertyId::ContainerFlag) == 1;
}

void Container::paintBackgroundAndBorder(int x, int y, int w, int h, Graphics* g) {
    if (!containerView) {
        Item::paintBackgroundAndBorder(x, y, w, h, g);
        return;
    }
    if (background) {
        // The background stays inside the border: with a border 2 wide, a width of 100 leaves 96.
        // Without a border, borderWidth is ignored.
        int inset = border ? borderWidth : 0;
        containerView->paintBackground(background, x + inset, y + inset, w - 2 * inset,
                                       h - 2 * inset, g);
    }
    if (border) containerView->paintBorder(border, x, y, w, h, g);
}

void Container::showNotify() {
    Item::showNotify();
    // The container's own style goes first because applying it can create or replace
    // containerView, which is notified next.
    if (style && !isStyleApplied) setStyle(style.get());
    if (containerView) containerView->showNotify();
    // A copy, because a child's handler may change the list and make getItems rebuild the vector
    // during the walk.
    std::vector<Item*> children = getItems();
    for (Item* child : children) {
        if (child->style && !child->isStyleApplied) child->setStyle(child->style.get());
        child->showNotify();
    }
}

void Container::hideNotify() {
    Item::hideNotify();
    if (containerView) containerView->hideNotify();
    std::vector<Item*> children = getItems();
    for (Item* child : children) child->hideNotify();
}

void Container::collectCommands(std::vector<Command*>& list) {
    // focus clears this flag before it focuses a child and shows the container's commands itself
    // if the flag is still unset afterwards.
    commandsCollected = true;
    Item::collectCommands(list);
}

// The container tries first, then the command goes down the focused child; unfocused children are
// not asked.
int Container::handleCommand(Command* command) {
    if (Item::handleCommand(command)) return 1;
    return focusedItem ? focusedItem->handleCommand(command) : 0;
}

// Searches depth first with the children ahead of the container, so a descendant with the same id
// wins.
Item* Container::findById(plat::WStringView wantedId) {
    if (items)
        for (Item* child : items->view())
            if (Item* hit = child->findById(wantedId)) return hit;
    return Item::findById(wantedId);
}

void Container::requestFullInit() {
    if (items) {
        // Works on a copy of the list, and the children ask for their init before the container
        // does.
        std::vector<Item*> children = items->view();
        for (Item* child : children) child->requestFullInit();
    }
    requestInit();
}
