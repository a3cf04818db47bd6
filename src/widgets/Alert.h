// A full-screen message in the manner of the MIDP alert: a title, one text (optionally with
// a picture), soft-key commands, an optional time-out, and the screen to return to when
// it is dismissed. The alert is its own command listener: any of its commands dismisses
// it, whatever the command's label. An alert always has a command (the OK command "确定"
// when the caller added none).
#pragma once

#include <cstdint>

#include "ui/Event.h"
#include "ui/ImageCache.h"
#include "ui/Screen.h"

class Display;
class IconItem;

class Alert : public Screen {
  public:
    static constexpr int FOREVER = -2;

    // `textStyle` styles the text item (null: the default text style). The type has no
    // effect.
    Alert(const plat::WString& title, const plat::WString& text, ImagePtr picture, int type,
          Style* style, Style* textStyle = nullptr);

    // The caller's command replaces the OK command; from a second command on the alert
    // stays until a command dismisses it.
    void addCommand(Command* command);
    void removeCommand(Command* command) override;
    void setText(const plat::WString& text, ImagePtr picture, Style* style);

    // Shows the alert; it returns to `next`, or to the display's current displayable.
    static void setCurrent(Display* display, Alert* alert, Displayable* next);
    // Makes returnTo current again; with none the alert stays.
    void dismiss();

    void showNotify() override;
    void tick() override;

    Displayable* getReturnTo() const { return returnTo; }
    int getTimeout() const { return timeout; }
    void setTimeout(int ms) { timeout = ms; }
    IconItem* getTextItem() const { return textItem; }

  private:
    // The alert's own command listener.
    class Dismisser : public CommandListener {
      public:
        explicit Dismisser(Alert& alert) : alert(alert) {}
        void commandAction(Command*, Displayable*) override { alert.dismiss(); }

      private:
        Alert& alert;
    };

    Displayable* returnTo = nullptr;
    int timeout = FOREVER;  // until a second command: the safe choice
    uint32_t shownAt = 0;
    IconItem* textItem = nullptr;  // owned by the content container
    int commandCount = 0;
    Dismisser dismisser{*this};
};
