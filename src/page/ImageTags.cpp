// The picture tags: "img" (an image item or an image link), "gif", "affixImg" (the
// verification code) and "grilmenu"/"gm" (the icon grid menu).
#include "page/BasicWidgetTags.h"
#include "page/BuildContext.h"
#include "page/ItemImages.h"
#include "page/PageContext.h"
#include "page/PageStyles.h"
#include "page/XmlDocument.h"
#include "ui/DefaultStyles.h"
#include "ui/Screen.h"
#include "ui/Style.h"
#include "widgets/ButtonItem.h"
#include "widgets/CaptchaItem.h"
#include "widgets/GifItem.h"
#include "widgets/GridMenuItem.h"
#include "widgets/HyperlinkItem.h"
#include "widgets/ImageDataHandler.h"
#include "widgets/ImageItem.h"

// Inside a link the picture goes into a linked item; elsewhere it becomes an ImageItem with a
// style of its own. The listener is attached here only when the item is not nested.
Item* BasicWidgetTags::imgTag(XmlDocument& doc, bool nested) {
    const plat::WString src = getAttr(doc, u"src");
    const plat::WString id = getAttr(doc, u"id");
    const plat::WString styleClass = getAttr(doc, u"class", u"cl");
    const plat::WString tip = getAttr(doc, u"tip");
    Item* item = nullptr;
    if (context.innermostLink()) {
        item = linkedItem(doc.getData(), styleClass);
        item->infoText = tip;
        images.loadItemImage(item, src);
    } else {
        const StyleRef style = createImageItemStyle();
        // The style is filled from the general to the particular: page font, the "image" rule,
        // then the element's own class.
        context.applyPageFont(style.get());
        StyleSheet::applyRule(style.get(), u"image");
        styles.applyStyleClass(style.get(), styleClass);
        auto* image = new ImageItem(u"", nullptr, 0, u"image", style.get(), src);
        image->setStyle(style.get());
        image->id = id;
        image->infoText = tip;
        // Other sources are loaded at once. An http source only gets a receiver here, and without
        // a screen not even that, so the item is then returned with no load prepared.
        if (!isHttpSource(src)) {
            images.loadItemImage(image, src);
        } else if (Screen* screen = context.screen()) {
            // The picture comes on channel 3 once the page is shown; the receiver's place
            // in the screen's list is the "controlid" the item asks with.
            image->receiver = std::make_shared<ImageDataHandler>(image, kPictureChannel);
            if (PageContext* browser = context.engine())
                image->navigationHandler = browser->navigationHandler();
            // The item and the screen's list share ownership of the receiver. Its position in the
            // list matters, so entries must not be reordered or removed while requests can still
            // refer to them.
            screen->imageReceivers->push_back(image->receiver);
        }
        item = image;
    }
    if (!nested) context.attachItemListener(item);
    return item;
}

Item* BasicWidgetTags::gifTag(XmlDocument& doc, bool) {
    const plat::WString id = getAttr(doc, u"id");
    const plat::WString src = getAttr(doc, u"src");
    // Only file sources make a GIF; for anything else no item is built and nothing is attached.
    if (!isFileSource(src)) return nullptr;
    auto* gif = new GifItem(resourcePath(src));
    // The GIF style is shared by every GIF: the page's rule goes into a copy.
    const StyleRef style = StyleRef(new Style(*gifItemStyle()));
    StyleSheet::applyRule(style.get(), u"gif");
    gif->setStyle(style.get());
    gif->id = id;
    context.attachItemListener(gif);
    return gif;
}

// The caller gets null, so the captcha is handed to the page through attachItemListener alone. Its
// receiver is held by the item and, unlike that of an http "img", is not put in the screen's list.
Item* BasicWidgetTags::affixImgTag(XmlDocument& doc, bool) {
    const StyleRef buttonStyle = createButtonStyle();
    StyleSheet::applyRule(buttonStyle.get(), u"button");
    auto* captcha = new CaptchaItem(u"", nullptr, buttonStyle.get());
    captcha->url = getAttr(doc, u"durl");
    if (PageContext* browser = context.engine())
        captcha->navigationHandler = browser->navigationHandler();
    captcha->receiver = std::make_shared<ImageDataHandler>(captcha, kCaptchaChannel);
    context.attachItemListener(captcha);
    return nullptr;
}

Item* BasicWidgetTags::grilmenuTag(XmlDocument& doc, bool) {
    const plat::WString styleClass = getAttr(doc, u"class", u"cl");
    const plat::WString id = getAttr(doc, u"id");
    const plat::WString defsel = getAttr(doc, u"defsel", u"ds");
    const plat::WString gid = getAttr(doc, u"gid");
    std::vector<ImagePtr> pictures, icons;
    std::vector<plat::WString> values;
    if (doc.intoElement()) {
        while (doc.findElement()) {  // every child is a cell, whatever its name
            // The three lists run in parallel: entry i of each belongs to cell i. Every child adds
            // to all three, even when an attribute is missing, so a cell's value stays at the
            // index of its picture.
            pictures.push_back(images.fileImage(getAttr(doc, u"img")));
            icons.push_back(images.fileImage(getAttr(doc, u"icon")));
            values.push_back(getAttr(doc, u"value", u"v"));
        }
        doc.outOfElement();
    }
    const StyleRef style = createGridMenuStyle();
    auto* grid = new GridMenuItem(pictures, icons, gid, style.get());
    // A defsel that gives no number falls back to index 0.
    grid->setSelectedIndex(digitsOr(defsel, 0));
    StyleSheet::applyRule(style.get(), u"gridmenu");
    grid->id = id;
    grid->values = values;
    if (PageContext* browser = context.engine()) grid->eventListener = browser->eventListener();
    grid->setImages(pictures);
    styles.applyStyleClass(style.get(), styleClass);
    // The rule and the class change the style object in place, so it is set on the grid after both
    // have been applied.
    grid->setStyle(style.get());
    context.attachItemListener(grid);
    return nullptr;
}
