/*
 * Describes a screen as lines of text by reading its objects. dumpScreen writes the screen's own
 * state, then passes the header, the content and an open menu to dumpItem, which recurses through
 * childrenOf and carries each item's absolute position down the tree. dumpCurrentScreen applies
 * this to the display's current screen and appends the paint counters; installScreenDumpHook hands
 * that function to the platform. Positions and sizes are read as the items hold them, so a dump
 * reflects the latest layout.
 */
#include "ui/ScreenDump.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/ScreenSurface.h"
#include "ui/Container.h"
#include "ui/Display.h"
#include "ui/Displayable.h"
#include "ui/EmptyContainer.h"
#include "ui/Screen.h"
#include "ui/StringItem.h"
#include "ui/WidgetInterfaces.h"

namespace {

// For a polymorphic object typeid sees through the reference to the actual class, so an Item
// reference prints as its derived type. The demangled buffer comes from malloc and needs
// std::free; if demangling fails the mangled name is used.
template <class T>
std::string className(const T& object) {
    const char* mangled = typeid(object).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

// Escaping byte by byte works on UTF-8 because the bytes of multi-byte characters are never equal
// to these ASCII ones. Backslashes are doubled so that a typed \n differs from a line break.
std::string quoted(const plat::WString& text) {
    std::string out = "\"";
    for (char c : plat::toUtf8(text)) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out + "\"";
}

// The two container types list their items directly; any other item decides through dumpChildren
// what counts as its children.
std::vector<Item*> childrenOf(Item* item) {
    if (auto* c = dynamic_cast<Container*>(item)) return c->getItems();
    if (auto* e = dynamic_cast<EmptyContainer*>(item)) return e->getItems();
    return item->dumpChildren();
}

// x and y are the item's absolute corner, worked out by the caller. The item must not be null.
void dumpItem(std::string& out, Item* item, int x, int y, int depth) {
    out.append(size_t(depth) * 2, ' ');
    out += className(*item);
    if (!item->id.empty()) out += " id=" + quoted(item->id);
    out += " @" + std::to_string(x) + "," + std::to_string(y) + " " +
           std::to_string(item->itemWidth) + "x" + std::to_string(item->itemHeight);
    if (item->isFocused) out += " focused";
    if (!item->isVisible()) out += " hidden";
    if (item->dumpSelected()) out += " selected";
    if (plat::WString label = item->getLabel(); !label.empty()) out += " label=" + quoted(label);
    plat::WString text = item->dumpText();
    // A StringItem without a dump text of its own still shows its string.
    if (auto* s = dynamic_cast<StringItem*>(item); s && text.empty()) text = s->getText();
    if (!text.empty()) out += " text=" + quoted(text);
    out += "\n";
    // A focused item can mark a part of itself, written one level deeper like a child. partY
    // counts from the top of the content area.
    int partY = 0, partHeight = 0;
    if (item->isFocused && item->focusedPart(partY, partHeight)) {
        out.append(size_t(depth + 1) * 2, ' ');
        out += "focus @" + std::to_string(x + item->contentX) + "," +
               std::to_string(y + item->contentY + partY) + " " +
               std::to_string(item->contentWidth) + "x" + std::to_string(partHeight) + "\n";
    }
    const std::vector<Item*> children = childrenOf(item);
    if (children.empty()) return;
    // Children are placed from the parent's content corner, and a Container adds its scroll
    // offset. With y 26, contentY 4, yOffset -30 and a child at 50, the child is written at 50.
    int cx = x + item->contentX;
    int cy = y + item->contentY;
    if (auto* c = dynamic_cast<Container*>(item)) cy += c->yOffset;
    for (Item* child : children)
        dumpItem(out, child, cx + child->relativeX, cy + child->relativeY, depth + 1);
}

// An open keypad: its kind, caption and place.
void dumpKeypad(std::string& out, const char* kind, const KeypadPopup* k) {
    // The pointer is null while the keypad has not been created, and mode 0 means it is closed.
    if (!k || !k->getMode()) return;
    const plat::Rect r = k->bounds();
    out += std::string(kind) + " " + quoted(k->caption()) + " @" + std::to_string(r.left) + "," +
           std::to_string(r.top) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height()) + "\n";
}

}  // namespace

std::string dumpScreen(const Displayable* d) {
    if (!d) return {};
    std::string out = "screen " + className(*d) + " " + quoted(d->title);
    auto* s = dynamic_cast<const Screen*>(d);
    // A displayable that is not a Screen has only this one line.
    if (!s) return out + "\n";
    out = "screen " + className(*d) + " " + quoted(s->getTitle()) +
          " id=" + std::to_string(s->screenId) + "\n";
    out += "softkeys " + quoted(s->softKeys.getLeftLabel()) + " " +
           quoted(s->softKeys.getRightLabel()) + "\n";
    if (s->menu.isMenuOpen()) out += "menu open\n";
    // A negative value means that no progress is shown; 0 is still written.
    if (int percent = s->progressStrip.shownProgress(); percent >= 0)
        out += "progress " + std::to_string(percent) + "%\n";
    if (Item* h = s->getHeaderItem()) dumpItem(out, h, h->relativeX, h->relativeY, 0);
    if (Container* c = s->getContent()) dumpItem(out, c, c->relativeX, c->relativeY, 0);
    if (s->menu.isMenuOpen() && s->menu.getMenu()) {
        // The menu is listed where it was last painted, whereas header and content use their
        // relative positions.
        Container* m = s->menu.getMenu();
        dumpItem(out, m, m->lastPaintX, m->lastPaintY, 0);
    }
    dumpKeypad(out, "keypad", s->keypads.getCharKeypad());
    dumpKeypad(out, "codekeypad", s->keypads.getCodeKeypad());
    return out;
}

// Without a display the result is empty; with a display but no current screen only the paint
// counts remain.
std::string dumpCurrentScreen() {
    Display* display = theDisplay();
    if (!display) return {};
    return dumpScreen(display->getCurrent()) +
           "paints screen=" + std::to_string(display->getScreenPaints()) +
           " items=" + std::to_string(display->getItemPaints()) + "\n";
}

void installScreenDumpHook() {
    plat::setScreenDumpHook(&dumpCurrentScreen);
}
