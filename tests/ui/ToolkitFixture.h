// Helpers for toolkit tests: an item of a fixed content size, recording listeners, and an
// environment with a Display back buffer and the UI metrics of a given screen size.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Str.h"
#include "support/ui/HeldStyles.h"
#include "ui/Command.h"
#include "ui/Display.h"
#include "ui/Event.h"
#include "ui/Graphics.h"
#include "ui/Item.h"
#include "ui/Screen.h"
#include "ui/Style.h"
#include "ui/UiMetrics.h"

namespace uitest {

// An item whose content is a box of a fixed size, filled with its colour when painted.
class BoxItem : public Item {
  public:
    BoxItem(int w, int h, int mode = INTERACTIVE, Style* s = nullptr) : Item(s), w_(w), h_(h) {
        appearanceMode = mode;
    }
    void calcContentSize(int, int) override {
        contentWidth = w_;
        contentHeight = h_;
    }
    void paintContent(int x, int y, int, int, Graphics* g) override {
        ++paints;
        g->getDC()->fillRect(plat::Rect{x, y, x + w_, y + h_}, colour);
    }
    int keyPressed(int keyCode, int gameAction) override {
        keys.push_back(gameAction);
        return takeKeys ? 1 : Item::keyPressed(keyCode, gameAction);
    }
    void setSize(int w, int h) {
        w_ = w;
        h_ = h;
        requestInit();
    }

    plat::COLORREF colour = 0x808080;
    bool takeKeys = false;
    int paints = 0;
    std::vector<int> keys;

  private:
    int w_, h_;
};

class RecordingEvents : public EventListener {
  public:
    void handleEvent(Event* e) override {
        names.push_back(plat::toUtf8(e->name));
        if (auto* k = dynamic_cast<KeyEvent*>(e)) keyLabels.push_back(plat::toUtf8(k->keyLabel));
    }
    std::vector<std::string> names;
    std::vector<std::string> keyLabels;
};

class RecordingCommands : public CommandListener {
  public:
    void commandAction(Command* c, Displayable*) override { commands.push_back(c); }
    std::vector<Command*> commands;
};

// A style with all spacing 0 and no painters: focusing with it changes no size.
inline Style* plainStyle() {
    return testsupport::heldForTest(new Style());
}

// The UI metrics and a Display back buffer of a screen size, for the scope of a test.
class ToolkitEnv {
  public:
    explicit ToolkitEnv(int w = 240, int h = 320) {
        display.createBackBuffer(w, h);
        setTheDisplay(&display);
        initScreenMetrics(w, h);
        displayRect() = plat::Rect{0, 0, w, h};
    }
    ~ToolkitEnv() {
        setTheDisplay(nullptr);
        uiMetrics() = UiMetrics{};
        displayRect() = plat::Rect{0, 0, 240, 320};
    }
    ToolkitEnv(const ToolkitEnv&) = delete;

    // Makes the screen current with notification, fits it to the display and paints it.
    void show(Screen* s) {
        display.setCurrent(s, true);
        fitCurrentScreen();
        display.repaintNow();
    }
    plat::COLORREF pixel(int x, int y) const {
        return plat::Bitmap::fromPixel(display.getBackBuffer()->pixel(x, y));
    }

    Display display;
};

}  // namespace uitest
