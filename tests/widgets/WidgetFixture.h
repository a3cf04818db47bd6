// Helpers for widget tests: a shown form on the toolkit environment, listeners that keep
// copies of the events they hear, a navigation handler that records its requests, and
// pictures of one colour.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/Display.h"
#include "ui/Form.h"
#include "ui/Screen.h"
#include "ui/ToolkitFixture.h"

namespace widgettest {

constexpr int VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_RETURN = 0x0D;

// What one event carried.
struct HeardEvent {
    std::string type;  // "Event", "ButtonEvent" or "HyperEvent"
    std::string name, href, script, text, kind, secondText;
};

class EventRecorder : public EventListener {
  public:
    void handleEvent(Event* e) override {
        HeardEvent h;
        h.type = "Event";
        h.name = plat::toUtf8(e->name);
        h.kind = plat::toUtf8(e->kind);
        h.secondText = plat::toUtf8(e->secondText);
        if (auto* b = dynamic_cast<ButtonEvent*>(e)) {
            h.type = "ButtonEvent";
            h.href = plat::toUtf8(b->href);
            h.script = plat::toUtf8(b->script);
            h.text = plat::toUtf8(b->text);
        } else if (auto* l = dynamic_cast<HyperEvent*>(e)) {
            h.type = "HyperEvent";
            h.href = plat::toUtf8(l->href);
            h.script = plat::toUtf8(l->script);
        }
        events.push_back(h);
    }
    std::vector<HeardEvent> events;
};

class RecordingNavigation : public NavigationHandler {
  public:
    void openUrl(const plat::WString& url, int showBusy, int busyState) override {
        urls.push_back(plat::toUtf8(url));
        lastShowBusy = showBusy;
        lastBusyState = busyState;
    }
    int getRefreshMode() override { return 2; }
    std::vector<std::string> urls;
    int lastShowBusy = -1, lastBusyState = -1;
};

inline ImagePtr solidPicture(int w, int h, plat::COLORREF colour) {
    return std::make_shared<plat::Bitmap>(w, h, plat::Bitmap::toPixel(colour));
}

// A form with the given items, shown on a display of the given size.
class ShownForm {
  public:
    explicit ShownForm(std::vector<Item*> items, int w = 240, int h = 320) : env(w, h) {
        form = std::make_unique<Form>(u"t", new Style());
        for (Item* i : items) form->append(i);
        env.show(form.get());
    }
    void key(int vk) {
        form->keyPressed(vk);
        form->keyReleased(vk);
    }
    // A tap at a point of an item, in its own coordinates.
    void tap(Item* item, int x, int y) {
        int sx = item->lastPaintX + x, sy = item->lastPaintY + y;
        form->pointerPressed(sx, sy);
        form->pointerReleased(sx, sy);
    }
    void repaint() { env.display.repaintNow(); }
    // CLR_INVALID outside the screen.
    plat::COLORREF pixel(int x, int y) const {
        const plat::Bitmap* b = env.display.getBackBuffer();
        if (!b || x < 0 || y < 0 || x >= b->width() || y >= b->height()) {
            ADD_FAILURE() << "pixel (" << x << ", " << y << ") is off the screen";
            return plat::CLR_INVALID;
        }
        return env.pixel(x, y);
    }

    uitest::ToolkitEnv env;
    std::unique_ptr<Form> form;
};

}  // namespace widgettest
