/*
 * Compares a screen before and after one input and asks for the repaint of the difference. The
 * constructor captures a State, taken notes that the input was used, and the destructor gives the
 * earlier State to changedParts, which captures the screen again and either lists rectangles or
 * gives up. Item pointers in the earlier State may have outlived their items, so they are only
 * compared until holds finds them among the children of an item on the current path.
 */
#include "ui/InputRepaint.h"

#include <algorithm>

#include "ui/Container.h"
#include "ui/Display.h"
#include "ui/EmptyContainer.h"
#include "ui/InlineContainer.h"
#include "ui/Screen.h"
#include "ui/WidgetInterfaces.h"

namespace {

constexpr size_t kMaxDepth = 64;

// Container and EmptyContainer keep their focused child in different places, so both are tried;
// for other items the null ends the focus path.
Item* focusedChildOf(Item* item) {
    if (auto* c = dynamic_cast<Container*>(item)) return c->getFocusedItem();
    if (auto* e = dynamic_cast<EmptyContainer*>(item)) return e->focusedItem;
    return nullptr;
}

// Whether `child` is still one of the parent's children: an item that left its container
// during the input may be gone, and is then not looked at.
bool holds(Item* parent, const Item* child) {
    if (auto* c = dynamic_cast<Container*>(parent)) {
        const auto& items = c->getItems();
        return std::find(items.begin(), items.end(), child) != items.end();
    }
    if (auto* e = dynamic_cast<EmptyContainer*>(parent)) {
        const auto& items = e->getItems();
        return std::find(items.begin(), items.end(), child) != items.end();
    }
    return false;
}

}  // namespace

// The focus path, scroll offsets, soft-key labels and validity flags are left out because
// changedParts judges them itself. A field added to State must be compared here or there, or its
// change goes unnoticed.
bool InputRepaint::State::sameApartFromFocusAndLabels(const State& o) const {
    return content == o.content && header == o.header && contentWidth == o.contentWidth &&
           contentHeight == o.contentHeight && laidOut == o.laidOut && relayout == o.relayout &&
           title == o.title && menuOpen == o.menuOpen && progress == o.progress &&
           infoLine == o.infoLine && stripPressed == o.stripPressed && overlays == o.overlays &&
           charKeypad == o.charKeypad && codeKeypad == o.codeKeypad &&
           infoLineTotal == o.infoLineTotal;
}

InputRepaint::State InputRepaint::capture(const Screen& s) {
    State st;
    Container* content = s.getContent();
    Item* header = s.getHeaderItem();
    st.content = content;
    st.header = header;
    for (Item* i = content; i && st.focusPath.size() < kMaxDepth; i = focusedChildOf(i)) {
        st.focusPath.push_back(i);
        auto* c = dynamic_cast<Container*>(i);
        // Each path entry adds exactly two offsets, zeros for an item that does not scroll, so
        // entry i has its offsets at 2i and 2i + 1.
        st.pathOffsets.push_back(c ? c->yOffset : 0);
        st.pathOffsets.push_back(c ? c->targetYOffset : 0);
    }
    if (content) {
        st.contentWidth = content->itemWidth;
        st.contentHeight = content->itemHeight;
        st.contentValid = content->isLayoutValid;
    }
    st.headerValid = !header || header->isLayoutValid;
    st.laidOut = s.laidOut;
    st.relayout = s.relayoutNeeded;
    st.leftLabel = s.softKeys.getLeftLabel();
    st.rightLabel = s.softKeys.getRightLabel();
    st.title = s.getTitle();
    st.menuOpen = s.menu.isMenuOpen();
    st.progress = s.progressStrip.isActive();
    st.infoLine = s.infoLine.isShown();
    st.infoLineTotal = s.infoLine.getTotal();
    st.stripPressed = s.softKeys.isStripPressed();
    const KeypadHost& keypads = s.keypads;
    st.overlays = keypads.getOverlayFlags();
    st.charKeypad = keypads.getCharKeypad() ? keypads.getCharKeypad()->getMode() : 0;
    st.codeKeypad = keypads.getCodeKeypad() ? keypads.getCodeKeypad()->getMode() : 0;
    return st;
}

bool InputRepaint::changedParts(const Screen& s, const State& before, Item* by,
                                std::vector<plat::Rect>& parts) {
    if (!s.isShown() || !s.laidOut) return false;
    const State after = capture(s);
    // A layout still pending would move items away from where they were painted, so invalid
    // content or an invalid header also means the whole screen.
    if (!before.sameApartFromFocusAndLabels(after) || !after.contentValid || !after.headerValid ||
        after.menuOpen || after.focusPath.empty() || before.focusPath.empty())
        return false;
    const std::vector<Item*>& was = before.focusPath;
    const std::vector<Item*>& now = after.focusPath;
    // k counts the shared start of both paths. For content, A, a1 before and content, B now, k is
    // 1 and the changed items are A and B. It is at least 1 here, as both paths begin with the
    // same content.
    size_t k = 0;
    while (k < was.size() && k < now.size() && was[k] == now[k]) ++k;
    for (size_t i = 0; i < 2 * k; ++i)
        if (before.pathOffsets[i] != after.pathOffsets[i]) return false;  // a scroll
    std::vector<Item*> changed;
    if (k == was.size() && k == now.size()) {
        // Entry 1 is the content's focused child; when the path holds the content alone, the index
        // falls back to 0.
        Item* user = by ? by : now[std::min<size_t>(1, now.size() - 1)];
        if (user != now[0] && user->repaintAlone()) {
            if (before.leftLabel != after.leftLabel || before.rightLabel != after.rightLabel)
                parts.push_back(s.softKeys.softKeyBarRect());
            return true;
        }
        changed.push_back(user);
    } else if (k < was.size() && k < now.size()) {
        // now[k - 1] is the deepest item both paths share. If it no longer holds the item the
        // focus left, that pointer must not be followed.
        if (!holds(now[k - 1], was[k])) return false;
        changed = {was[k], now[k]};
    } else {
        changed.push_back(now[k - 1]);  // the focus went into or out of a child of it
    }
    const plat::Rect screen{0, 0, s.width, s.fullHeight};
    for (Item* item : changed) {
        if (item->paintedArea.isEmpty()) return false;  // never painted: its place is unknown
        parts.push_back(item->lastPaintedBounds().intersect(screen));
        // The bar row, once for each room an item inside it keeps there.
        for (int n = s.infoLine.reservationsWithin(item); n > 0; --n)
            parts.push_back(s.infoLine.rowRect());
    }
    if (before.leftLabel != after.leftLabel || before.rightLabel != after.rightLabel)
        parts.push_back(s.softKeys.softKeyBarRect());
    return true;
}

// The State is captured on construction, so the object must be created before the screen handles
// the input.
InputRepaint::InputRepaint(Screen& screen)
    : screen_(screen), display_(screen.getDisplay()), before_(capture(screen)) {
    if (display_) display_->beginBatch();
}

InputRepaint::~InputRepaint() {
    if (taken_) {
        std::vector<plat::Rect> parts;
        if (changedParts(screen_, before_, by_, parts)) {
            for (const plat::Rect& r : parts) screen_.repaintRect(r);
        } else {
            screen_.repaint();
        }
    }
    // The batch is closed last so that the repaints asked for above still belong to it, and it is
    // closed even when the input was not taken.
    if (display_) display_->endBatch();
}

void InputRepaint::taken(Item* by) {
    taken_ = true;
    // A later call without an item keeps the one already named.
    if (by) by_ = by;
}
