// A push button: a caption, optionally after a picture, on the style's background inside
// its border. FIRE or a stylus tap reports a ButtonEvent (the button's id, its onclick
// script and caption) to its event listener; without one the release goes to the default
// command. While the stylus is down on it the button is drawn pressed.
#pragma once

#include "platform/Dc.h"
#include "ui/Item.h"

class Command;

// The button look before any style sheet: a light fill in a dark blue frame, and under
// property 1 a focused look with a yellow frame.
StyleRef createButtonStyle();

class ButtonItem : public Item {
  public:
    ButtonItem(const plat::WString& caption, Style* style);
    ButtonItem(const plat::WString& caption, Style* style, int minWidth, int minHeight,
               EventListener* listener);

    void setStyle(Style* style) override;
    void paintBackgroundAndBorder(int x, int y, int width, int height, Graphics* g) override;
    void imageLoaded(ImagePtr picture) override;
    void calcContentSize(int firstLineWidth, int lineWidth) override;
    void paintContent(int x, int y, int leftBorder, int rightBorder, Graphics* g) override;
    int keyReleased(int keyCode, int gameAction) override;
    int pointerDragged(int x, int y) override;
    int pointerPressed(int x, int y) override;
    int pointerReleased(int x, int y) override;
    bool endPressedLook() override;
    plat::WString dumpText() const override { return caption; }

    void setCaption(const plat::WString& text);
    const plat::WString& getCaption() const { return caption; }
    // The first command given becomes the default; a later one with another label is
    // only added to the commands. Commands with a label show in the menu.
    void setDefaultCommand(Command* command);
    // Paints the button again where it was last painted, without a full screen repaint.
    void repaintButton();

    plat::WString caption;
    plat::FontPtr font;  // null until layout: then the system font
    plat::COLORREF textColour = 0;
    ImagePtr image;
    plat::WString script;      // the onclick script the event carries
    bool pressedLook = false;  // the stylus is down on the button
    int imageWidth = 0, imageHeight = 0;

  private:
    void init(const plat::WString& text, Style* style);
    void pressLook();
};
