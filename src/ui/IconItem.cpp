/*
 * Lays out and paints a text item together with a picture. calcContentSize stores the picture's
 * size and the offsets of picture and text for the current imagePosition, and paintContent draws
 * from these stored values. A layout must therefore run after the picture or its position changes,
 * which setImage and setImagePosition ask for. Without a picture the layout and painting are those
 * of StringItem.
 */
#include "ui/IconItem.h"

#include <algorithm>
#include <iterator>

#include "ui/Container.h"
#include "ui/Graphics.h"
#include "ui/ImageCache.h"
#include "ui/Style.h"

namespace {

// Style property 7 (0 left, 1 right, 2 top, 3 bottom, 4 centre) to imagePosition.
constexpr int kPositionOfProperty[] = {IconItem::IMAGE_LEFT, IconItem::IMAGE_RIGHT,
                                       IconItem::IMAGE_TOP, IconItem::IMAGE_BOTTOM,
                                       IconItem::IMAGE_CENTER};
// The property's value is the index into the table, so the order of the entries matters as much as
// their number.
static_assert(std::size(kPositionOfProperty) == 5, "one position per value of property 7");

bool isBeside(int position) {
    return position == IconItem::IMAGE_LEFT || position == IconItem::IMAGE_RIGHT;
}

}  // namespace

IconItem::IconItem(const plat::WString& label, const plat::WString& s, ImagePtr picture, Style* st)
    : StringItem(label, s, HYPERLINK, st), image(std::move(picture)) {
    // Called from a constructor, this runs IconItem's own imageLoaded even when a derived item is
    // being built.
    if (image) imageLoaded(image);
}

IconItem::IconItem(const plat::WString& s, ImagePtr picture, Style* st)
    : IconItem(u"", s, std::move(picture), st) {}

IconItem::IconItem(const plat::WString& s, int appearance, Style* st)
    : StringItem(u"", s, appearance, st) {}

void IconItem::setStyle(Style* s) {
    StringItem::setStyle(s);
    if (!s) return;
    // A missing or out-of-range value keeps the present position.
    if (std::optional<int> p = s->getIntProperty(StylePropertyId::IconPosition);
        p && *p >= 0 && *p < int(std::size(kPositionOfProperty))) {
        imagePosition = kPositionOfProperty[*p];
    }
    // An empty path, like a load that fails below, keeps the picture the item already has.
    plat::WString path = s->getPropertyText(StylePropertyId::IconFile);
    if (path.empty()) return;
    // Pictures come from the cache: a file is decoded once for every item that names it.
    if (ImagePtr loaded = ::getImage(resolveIndexPlaceholder(path))) image = std::move(loaded);
}

plat::WString IconItem::resolveIndexPlaceholder(const plat::WString& path) const {
    // The nearest Container above, and the child of it on the way up.
    const Item* child = this;
    // child trails p by one level, so an item nested deeper gets the index of whichever ancestor
    // is the container's direct child.
    for (Item* p = parent; p; child = p, p = p->parent) {
        if (auto* container = dynamic_cast<Container*>(p))
            return container->replaceIndexPlaceholder(path, child);
    }
    return path;
}

void IconItem::imageLoaded(ImagePtr) {
    requestInit();
}

void IconItem::setImage(ImagePtr picture) {
    image = std::move(picture);
    requestInit();
}

void IconItem::setImagePosition(int position) {
    imagePosition = position;
    isLayoutValid = false;
}

void IconItem::measureText(int firstLineWidth, int lineWidth) {
    if (showText) {
        StringItem::calcContentSize(firstLineWidth, lineWidth);
    } else {
        contentWidth = contentHeight = 0;
    }
}

void IconItem::calcContentSize(int firstLineWidth, int lineWidth) {
    if (!image) {
        StringItem::calcContentSize(firstLineWidth, lineWidth);
        return;
    }
    imageWidth = image->width();
    imageHeight = image->height();
    if (isBeside(imagePosition)) {
        layoutBeside(firstLineWidth, lineWidth);
    } else {
        layoutAboveOrBelow(firstLineWidth, lineWidth);
    }
}

void IconItem::layoutBeside(int firstLineWidth, int lineWidth) {
    // The text takes what the picture leaves of the line.
    measureText(firstLineWidth - imageWidth, lineWidth - imageWidth);
    // Without text the row is as tall as the picture, and both offsets below come out as 0.
    if (!showText) contentHeight = imageHeight;
    // LAYOUT_VCENTER serves as a mask here: what it keeps is compared with bottom and top, and any
    // other result centres.
    int vertical = layoutFlags & LAYOUT_VCENTER;
    auto offset = [vertical](int room) {
        if (vertical == LAYOUT_BOTTOM) return room;
        if (vertical == LAYOUT_TOP) return 0;
        return room / 2;
    };
    // The lower of the two is moved within the height of the taller. Centred, a text 20 high
    // beside a picture 32 high gets textYOffset 6; a text 40 high gives imageY 4 instead.
    if (contentHeight < imageHeight) {
        textYOffset = offset(imageHeight - contentHeight);
        contentHeight = imageHeight;
        imageY = 0;
    } else {
        textYOffset = 0;
        imageY = offset(contentHeight - imageHeight);
    }
    bool right = imagePosition == IMAGE_RIGHT;
    // The text part is widened to all that the picture leaves: on a line of 240 with a picture 32
    // wide, contentWidth and imageX become 208 and the total is 240 again.
    if (right && isLayoutExpand) contentWidth = firstLineWidth - imageWidth;
    // A right picture follows the text (an expanding item: at the end of the line).
    imageX = right ? contentWidth : 0;
    contentWidth += imageWidth;
}

void IconItem::layoutAboveOrBelow(int firstLineWidth, int lineWidth) {
    measureText(firstLineWidth, lineWidth);
    contentHeight += paddingVertical + imageHeight;
    contentWidth = std::max(contentWidth, imageWidth);
    // An expanding item centres the picture in the whole line, another one within the wider of
    // text and picture.
    imageX = ((isLayoutExpand ? firstLineWidth : contentWidth) - imageWidth) >> 1;
    // Only the bottom position moves the picture down; the top and centre positions keep it at 0.
    imageY = imagePosition == IMAGE_BOTTOM ? contentHeight - imageHeight : 0;
}

void IconItem::paintContent(int x, int y, int leftBorder, int rightBorder, Graphics* g) {
    if (image) {
        // The target size is the one stored by the last layout, the source size that of the
        // current picture, so the two agree only once the layout has run for this picture.
        g->getDC()->alphaBlend(x + imageX, y + imageY, imageWidth, imageHeight, *image, 0, 0,
                               image->width(), image->height());
        // Moves the text past the picture. Beside it, one border moves as well, so that the text
        // keeps to the width it was measured for.
        switch (imagePosition) {
            case IMAGE_LEFT:
                x += imageWidth;
                leftBorder += imageWidth;
                y += textYOffset;
                break;
            case IMAGE_RIGHT:
                rightBorder -= imageWidth;
                y += textYOffset;
                break;
            case IMAGE_TOP:
                y += imageHeight;
                break;
            default:
                break;
        }
    }
    if (showText) StringItem::paintContent(x, y, leftBorder, rightBorder, g);
}
