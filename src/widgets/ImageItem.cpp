/*
 * Sizes, draws and scrolls a picture, or draws the alternative text while there is none. Layout
 * derives overflow and keeps scrollX within it; painting and the key and stylus handlers then work
 * from these two values. For a picture from the server, showNotify requests the address, and the
 * later imageLoaded call stores the picture and invalidates the screen's layout, so that the size
 * is worked out again.
 */
#include "widgets/ImageItem.h"

#include <algorithm>

#include "ui/Event.h"
#include "ui/Fonts.h"
#include "ui/Graphics.h"
#include "ui/Screen.h"
#include "ui/Style.h"
#include "widgets/ImageDataHandler.h"

ImageItem::ImageItem(const plat::WString& label, ImagePtr p, int layout, const plat::WString& alt,
                     Style* s, const plat::WString& address)
    : Item(label, layout, PLAIN, s), picture(std::move(p)), altText(alt), url(address) {}

ImageItem::~ImageItem() {
    // The receiver is shared and may outlive this item, so its raw target pointer must be cleared
    // here.
    if (receiver) receiver->detach();
}

void ImageItem::setStyle(Style* s) {
    Item::setStyle(s);
    if (!s) return;
    textColour = s->getColor();
    font = s->font;
}

void ImageItem::setPicture(ImagePtr p) {
    picture = std::move(p);
    requestInit();
}

void ImageItem::imageLoaded(ImagePtr p) {
    setPicture(std::move(p));
    Screen* s = getScreen();
    // Without a screen the picture is still stored, and the next layout picks it up.
    if (!s) return;
    s->invalidateLayout();
    if (s->isShown()) s->repaint();
}

plat::WString ImageItem::requestAddress() const {
    // A '#' counts like a '?'. For the third receiver, "a.png" becomes "a.png?controlid=2" and
    // "a.png?x=1" becomes "a.png?x=1&controlid=2".
    bool hasQuery = url.find(u'?') != plat::WString::npos || url.find(u'#') != plat::WString::npos;
    int position = -1;
    if (Screen* s = getScreen(); s && receiver && s->imageReceivers) {
        const DataHandlerList& list = *s->imageReceivers;
        auto it = std::find(list.begin(), list.end(), receiver);
        if (it != list.end()) position = int(it - list.begin());
    }
    return url + (hasQuery ? u"&controlid=" : u"?controlid=") + plat::format(u"%d", position);
}

void ImageItem::showNotify() {
    Item::showNotify();
    if (url.empty() || !receiver || !navigationHandler) return;
    navigationHandler->openUrl(requestAddress(), 1, 0);
}

void ImageItem::calcContentSize(int, int lineWidth) {
    overflow = 0;
    if (picture) {
        contentWidth = picture->width();
        contentHeight = picture->height();
        if (contentWidth > lineWidth) {
            appearanceMode = INTERACTIVE;  // it takes the focus and the arrow keys
            // A picture 300 wide on a line of 240 gives overflow 60 and contentWidth 240, so
            // scrollX may run from -60 to 0.
            overflow = contentWidth - lineWidth;
            contentWidth = lineWidth;
        }
    } else if (!altText.empty()) {
        if (!font) font = getDefaultFont();
        plat::Size size = font->textExtent(altText);
        contentWidth = size.cx;
        contentHeight = size.cy;
    } else {
        contentWidth = contentHeight = 0;
    }
    // A new picture or line width can leave the old offset out of range; with overflow 0 it goes
    // back to 0.
    scrollX = std::clamp(scrollX, -overflow, 0);
}

void ImageItem::paintPicture(int x, int y, int rightBorder, Graphics* g) {
    x += scrollX;
    // The full picture width again (60 + 240 = 300), as the picture is drawn whole and the
    // caller's clip cuts it to the window.
    int w = overflow + contentWidth;
    int left = x;
    if (isLayoutExpand && isLayoutCenter)
        left = (x + rightBorder - w) / 2;
    else if (isLayoutExpand && isLayoutRight)
        left = rightBorder - w;
    g->getDC()->alphaBlend(left, y, w, contentHeight, *picture, 0, 0, picture->width(),
                           picture->height());
}

void ImageItem::paintContent(int x, int y, int, int rightBorder, Graphics* g) {
    if (picture) {
        if (overflow > 0) {
            GraphicsClip window(g, x, g->getClipY(), contentWidth, g->getClipHeight());
            paintPicture(x, y, rightBorder, g);
        } else {
            paintPicture(x, y, rightBorder, g);
        }
        return;
    }
    if (altText.empty() || !font) return;
    plat::Dc* dc = g->getDC();
    plat::COLORREF oldColour = dc->setTextColor(textColour);
    plat::FontPtr oldFont = dc->selectFont(font);
    int oldMode = dc->setBkMode(plat::TRANSPARENT);
    plat::Rect r{x, y, x + contentWidth, y + contentHeight};
    dc->drawText(altText, r, plat::DT_WORDBREAK | plat::DT_VCENTER);
    dc->setBkMode(oldMode);
    dc->selectFont(oldFont);
    dc->setTextColor(oldColour);
}

int ImageItem::keyPressed(int keyCode, int gameAction) {
    if (overflow > 0) {
        // overflow + scrollX is what is still hidden on the right: 60 and -30 leave 30, one more
        // step reaches -60, and after that the key goes to Item::keyPressed. The digit key 6 goes
        // there at once.
        if (gameAction == RIGHT && keyCode != KEY_NUM6 && overflow + scrollX > 0) {
            scrollX = std::max(scrollX - kScrollStep, -overflow);
            return 1;
        }
        if (gameAction == LEFT && keyCode != KEY_NUM4 && scrollX < 0) {
            scrollX = std::min(scrollX + kScrollStep, 0);
            return 1;
        }
    }
    return Item::keyPressed(keyCode, gameAction);
}

int ImageItem::pointerPressed(int x, int y) {
    if (overflow <= 0) return Item::pointerPressed(x, y);
    // The tapped column moves to the middle of the window.
    scrollX = std::clamp(scrollX + (contentWidth / 2 - x), -overflow, 0);
    return 1;
}
