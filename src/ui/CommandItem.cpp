/*
 * Builds and draws one menu entry whose label comes from a command. The first added child creates
 * a Container of further entries, which then hangs below this item as its sub-menu. Layout
 * reserves room for an indicator at the right end. Painting draws label, indicator and, while the
 * sub-menu is open, the list on top. showChildren switches that open state, which the key and
 * stylus handlers read to decide who gets an event.
 */
#include "ui/CommandItem.h"

#include <algorithm>

#include "ui/Command.h"
#include "ui/Container.h"
#include "ui/Fonts.h"
#include "ui/Graphics.h"
#include "ui/ImageCache.h"
#include "ui/Style.h"

// Both public constructors end here. A null command gives an empty label, and for a shared command
// ownedCommand_ stays empty, so the destructor leaves that command alone.
CommandItem::CommandItem(Command* c, std::unique_ptr<Command> owned, Item* owner, Style* s)
    : IconItem(u"", c ? c->label : plat::WString(), nullptr, s),
      command(c),
      ownedCommand_(std::move(owned)) {
    appearanceMode = -1;  // takes the focus and FIRE like any interactive item
    parent = owner;
}

CommandItem::CommandItem(Command* sharedCommand, Item* owner, Style* s)
    : CommandItem(sharedCommand, nullptr, owner, s) {}

CommandItem::CommandItem(std::unique_ptr<Command> owned, Item* owner, Style* s)
    : CommandItem(owned.get(), std::move(owned), owner, s) {}

// Defined here because the header only forward-declares Command and Container, and destroying a
// unique_ptr needs the complete type.
CommandItem::~CommandItem() = default;

void CommandItem::setStyle(Style* s) {
    if (!s) return;
    IconItem::setStyle(s);
    font = s->font;
    textColor = s->fontColor;
    // The indicator is read only once hasChildren is set, so a style applied before the first
    // child was added brings none.
    if (!hasChildren) return;
    plat::WString indicator = s->getPropertyText(StylePropertyId::SubMenuIndicator);
    if (!indicator.empty()) {
        if (ImagePtr picture = ::getImage(indicator)) {
            indicatorImage = picture;
            indicatorWidth = picture->width();
            indicatorHeight = picture->height();
        }
    }
    if (!indicatorImage && !font) font = getSystemFont();
}

CommandItem* CommandItem::addChildCommand(Command* sharedCommand, Style* s) {
    auto* item = new CommandItem(sharedCommand, this, s);
    addChildItem(item);
    return item;
}

CommandItem* CommandItem::addChildCommand(std::unique_ptr<Command> owned, Style* s) {
    auto* item = new CommandItem(std::move(owned), this, s);
    addChildItem(item);
    return item;
}

void CommandItem::addChildItem(CommandItem* item) {
    if (!item) return;
    if (!children) {
        // The list points back to this item, and insert later makes the list the parent of each
        // entry, so the parent chain runs entry, list, owning item.
        children = std::make_unique<Container>(true, parent ? parent->style.get() : nullptr);
        children->parent = this;
        children->allowCycling = true;
        hasChildren = true;
    }
    // size() is -1 when the container has no list, hence the clamp.
    int count = std::max(0, children->size());
    int at = count;
    for (int i = 0; i < count; ++i) {
        CommandItem* entry = childAt(i);
        // The strict comparison keeps arrival order: with priorities 1, 3, 3 a new 2 goes to index
        // 1, while a new 3 goes to the end.
        if (entry && entry->command && item->command && item->command->precedes(*entry->command)) {
            at = i;
            break;
        }
    }
    children->insert(at, item);
}

// An index out of range yields null, since get returns null and dynamic_cast passes it on.
CommandItem* CommandItem::childAt(int index) const {
    return children ? dynamic_cast<CommandItem*>(children->get(index)) : nullptr;
}

int CommandItem::childCount() const {
    return children ? std::max(0, children->size()) : 0;
}

// Compares addresses, and tests only the entries below this item, not its own command.
CommandItem* CommandItem::findCommandItem(const Command* wanted) const {
    for (int i = 0; i < childCount(); ++i) {
        CommandItem* entry = childAt(i);
        if (!entry) continue;
        if (entry->command == wanted) return entry;
        if (CommandItem* deeper = entry->findCommandItem(wanted)) return deeper;
    }
    return nullptr;
}

// The flag is set even without a list, which is why callers test children as well. On opening,
// showNotify comes before focus so that pending entry styles are applied first; closing rewinds
// focus and scroll for the next opening.
void CommandItem::showChildren(bool open) {
    childrenShown = open;
    if (!children) return;
    if (open) {
        children->showNotify();
        children->focus(getFocusedStyle(), 0);
    } else {
        children->hideNotify();
        children->setFocusIndex(0);
        children->setScrollYOffset(0, false);
    }
}

void CommandItem::calcContentSize(int firstLineWidth, int lineWidth) {
    // With padding 4 and an indicator 10 wide, a 100 pixel line leaves 86 for the label; the 14
    // are added back to contentWidth below.
    int reserve = hasChildren ? paddingHorizontal + indicatorWidth : 0;
    IconItem::calcContentSize(firstLineWidth - reserve, lineWidth - reserve);
    if (!hasChildren) return;
    contentWidth += indicatorWidth + paddingHorizontal;
    if (contentHeight < indicatorHeight) {
        contentHeight = indicatorHeight;
    } else {
        indicatorY = (contentHeight - indicatorHeight) / 2;
    }
}

void CommandItem::paintContent(int x, int y, int leftBorder, int rightBorder, Graphics* g) {
    IconItem::paintContent(x, y, leftBorder, rightBorder, g);
    if (hasChildren) paintIndicator(y, rightBorder, g);
    // Painted last so that the list covers what this entry has drawn.
    if (childrenShown && children) paintSubMenu(y, leftBorder, rightBorder, g);
}

void CommandItem::paintIndicator(int y, int rightBorder, Graphics* g) {
    plat::Dc* dc = g->getDC();
    int left = rightBorder - indicatorWidth;  // inside the content box, at its right end
    if (indicatorImage) {
        int w = indicatorImage->width(), h = indicatorImage->height();
        dc->alphaBlend(left, y + (contentHeight - h) / 2, w, h, *indicatorImage, 0, 0, w, h);
        return;
    }
    // A triangle pointing right, one vertical line per column.
    plat::Pen old = dc->selectPen(plat::Pen{plat::PenStyle::Solid, 1, textColor});
    int top = y + indicatorY;
    // For a width of 10 there are five columns: the first line spans top to top + 10, the fifth
    // top + 4 to top + 6.
    for (int i = 0; i < indicatorWidth / 2; ++i) {
        dc->moveTo(left + i, top + i);
        dc->lineTo(left + i, top + indicatorWidth - i);
    }
    dc->selectPen(old);
}
