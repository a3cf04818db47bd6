/*
 * Joins a picture and a button that asks for a new picture. Showing the item registers its
 * receiver under a channel and requests url; the button's command repeats the request, and hiding
 * removes the channel again. A picture that reaches imageLoaded replaces the old one and starts a
 * new layout.
 */
#include "widgets/CaptchaItem.h"

#include "ui/Command.h"
#include "ui/DefaultStyles.h"
#include "ui/Screen.h"
#include "widgets/ButtonItem.h"
#include "widgets/ImageDataHandler.h"
#include "widgets/ImageItem.h"

CaptchaItem::CaptchaItem(const plat::WString& label, ImagePtr picture, Style* buttonStyle) {
    buildParts(label, std::move(picture), buttonStyle);
}

CaptchaItem::~CaptchaItem() {
    // The channel map may still hold the receiver after this item is gone, so its link is cut
    // here.
    if (receiver) receiver->detach();
}

void CaptchaItem::buildParts(const plat::WString& label, ImagePtr picture, Style* buttonStyle) {
    image =
        new ImageItem(label, std::move(picture), 0, u"image", createImageItemStyle().get(), u"");
    const StyleRef ownStyle = buttonStyle ? StyleRef() : createButtonStyle();
    button = new ButtonItem(u"看不清楚 ", buttonStyle ? buttonStyle : ownStyle.get());
    refreshCommand = std::make_unique<Command>(u"看不清楚", Command::OK, 2);
    // The button gets a bare pointer; the command belongs to this item.
    button->setDefaultCommand(refreshCommand.get());
    button->setItemCommandListener(this);
    add(image);
    add(button);
}

void CaptchaItem::requestPicture() {
    if (!url.empty() && navigationHandler && receiver) navigationHandler->openUrl(url, 1, 0);
}

void CaptchaItem::showNotify() {
    if (!url.empty() && receiver) {
        // Registered before the request, so that the answer finds its channel.
        dataChannelMap().insert(receiver->channelId, receiver);
        requestPicture();
    }
    InlineContainer::showNotify();
}

void CaptchaItem::hideNotify() {
    if (receiver) dataChannelMap().erase(receiver->channelId);
    InlineContainer::hideNotify();
}

void CaptchaItem::imageLoaded(ImagePtr picture) {
    if (image) image->setPicture(std::move(picture));
    Screen* s = getScreen();
    // Outside a screen the picture is still replaced, but there is nothing to lay out or scroll.
    if (!s) return;
    s->invalidateLayout();
    s->column.setScrollOffset(0, false);
    if (s->isShown()) s->repaint();
}

void CaptchaItem::commandAction(Command* command, Item*) {
    if (command == refreshCommand.get()) requestPicture();
}
