// The verification-code widget of login pages: on one line, the picture the server draws
// and the button "看不清楚 " that asks for a new one. The picture arrives on data channel 25;
// every showing registers the receiver there and requests a fresh picture, hiding removes
// the registration.
#pragma once

#include <memory>

#include "ui/Event.h"
#include "ui/InlineContainer.h"

class ButtonItem;
class Command;
class ImageDataHandler;
class ImageItem;

class CaptchaItem : public InlineContainer, public ItemCommandListener {
  public:
    // buttonStyle: the refresh button's style (the page gives it its "button" rule); null
    // gives the default button style.
    CaptchaItem(const plat::WString& label, ImagePtr picture, Style* buttonStyle = nullptr);
    ~CaptchaItem() override;

    // The new picture replaces the old one and the page goes back to its top.
    void imageLoaded(ImagePtr picture) override;
    void showNotify() override;
    void hideNotify() override;

    // The refresh button's default command requests the picture again.
    void commandAction(Command* command, Item* item) override;

    plat::WString url;
    NavigationHandler* navigationHandler = nullptr;
    std::shared_ptr<ImageDataHandler> receiver;
    ImageItem* image = nullptr;    // first child
    ButtonItem* button = nullptr;  // second child
    std::unique_ptr<Command> refreshCommand;

  private:
    void buildParts(const plat::WString& label, ImagePtr picture, Style* buttonStyle);
    void requestPicture();
};
