// The bar at the top of every screen: the page title, a clock, the new-message icon and the
// operator icon, whose left half minimises the program and right half asks to exit. One for
// the whole program, made by the screen code with the metrics. The clock shows the time of
// the last setTime and then follows the host clock: each tick of its own ticker reads it,
// and a new minute is shown (and the bar repainted) as soon as the host clock reaches it.
// Between minutes its ticker sleeps (tickDelay).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/Str.h"
#include "ui/WidgetInterfaces.h"

class AnimationTicker;
class Displayable;

class StatusBarItem : public StatusBar {
  public:
    // The two pictures are files of the resource folder's "images\" folder.
    StatusBarItem(const plat::WString& operatorFile, const plat::WString& messageFile);
    ~StatusBarItem() override;

    void setTitle(const plat::WString& text) override { title = text; }
    void setBackgroundColor(plat::COLORREF colour) override { backgroundColour = colour; }
    // Seconds since 1970; (re)starts the clock.
    void setTime(int64_t secondsSince1970) override;
    // Null removes the icon.
    void setMessageIcon(ImagePtr icon) override { messageIcon = std::move(icon); }

    void calcContentSize(int firstLineWidth, int lineWidth) override;
    void paintContent(int x, int y, int leftBorder, int rightBorder, Graphics* g) override;
    int pointerPressed(int x, int y) override;
    int tick() override;
    // Until the host clock's next minute (never before it; within a second after it).
    uint32_t tickDelay() const override;

    // "HH:MM" of the clock's local time ("-1:-1" when it cannot be converted).
    plat::WString clockText() const;
    int64_t getTime() const { return time; }
    const ImagePtr& messagePicture() const { return messageIcon; }
    const plat::WString& getTitle() const { return title; }
    plat::WString dumpText() const override { return title + u" " + clockText(); }

  private:
    int iconWidth(const ImagePtr& icon) const { return icon ? icon->width() : 0; }
    void drawIcon(Graphics* g, const ImagePtr& icon, int x, int y) const;

    ImagePtr operatorIcon;
    ImagePtr messageIcon;
    int clockWidth = 0;
    int titleRight = 0;
    int64_t time = 0;
    plat::COLORREF textColour;
    plat::COLORREF backgroundColour;
    plat::WString title;
    std::unique_ptr<AnimationTicker> ticker;
    const Displayable* paintedOn = nullptr;  // the screen of the last paint
};
