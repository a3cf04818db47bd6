// One picture on a page: a local one decoded when the page is built, or one the server
// sends on data channel 3 after the page is shown. Without a picture it shows its
// alternative text. A picture wider than the line shows through a window of the line's
// width that LEFT, RIGHT and stylus taps move sideways.
#pragma once

#include <memory>

#include "platform/Dc.h"
#include "ui/Item.h"

class ImageDataHandler;
class NavigationHandler;

class ImageItem : public Item {
  public:
    static constexpr int kScrollStep = 30;

    ImageItem(const plat::WString& label, ImagePtr picture, int layout,
              const plat::WString& altText, Style* style, const plat::WString& url);
    ~ImageItem() override;

    void setStyle(Style* style) override;
    // Takes the picture and repaints the shown screen with a new layout.
    void imageLoaded(ImagePtr picture) override;
    void calcContentSize(int firstLineWidth, int lineWidth) override;
    void paintContent(int x, int y, int leftBorder, int rightBorder, Graphics* g) override;
    int keyPressed(int keyCode, int gameAction) override;
    int pointerPressed(int x, int y) override;
    // Requests the picture of a download URL, every time the item is shown.
    void showNotify() override;
    // Keeps the shown flag: the picture request belongs to the showing.
    void hideNotify() override {}
    plat::WString dumpText() const override { return picture ? plat::WString() : altText; }

    // Only stores the picture and asks for a new layout.
    void setPicture(ImagePtr p);
    // The address showNotify requests: url with "controlid" = the receiver's position in
    // the screen's picture receivers (-1 when it is not there).
    plat::WString requestAddress() const;

    ImagePtr picture;
    std::shared_ptr<ImageDataHandler> receiver;  // set for pictures from the server
    NavigationHandler* navigationHandler = nullptr;
    plat::WString altText;
    plat::COLORREF textColour = 0;
    plat::FontPtr font;  // null until layout: then the system font
    int scrollX = 0;     // 0 or negative, at least -overflow
    int overflow = 0;    // picture width beyond the visible window
    plat::WString url;

  private:
    void paintPicture(int x, int y, int rightBorder, Graphics* g);
};
