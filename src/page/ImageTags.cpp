// The picture tags: "img" (an image item or an image link), "gif", "affixImg" (the
// verification code), "grilmenu"/"gm" (the icon grid menu), and the loading of item
// pictures from the resource folder or a server.
#include "page/PageBuilder.h"
#include "page/PageContext.h"
#include "page/XmlDocument.h"
#include "platform/Image.h"
#include "ui/DefaultStyles.h"
#include "ui/ImageCache.h"
#include "ui/Screen.h"
#include "ui/ScreenHost.h"
#include "ui/Style.h"
#include "util/TextUtils.h"
#include "widgets/ButtonItem.h"
#include "widgets/CaptchaItem.h"
#include "widgets/GifItem.h"
#include "widgets/GridMenuItem.h"
#include "widgets/HyperlinkItem.h"
#include "widgets/ImageDataHandler.h"
#include "widgets/ImageItem.h"

namespace {

constexpr char16_t kFileScheme[] = u"file://";
constexpr char16_t kHttpScheme[] = u"http://";

bool contains(const plat::WString& text, plat::WStringView part) {
    return text.find(part) != plat::WString::npos;
}

// The resource-folder path of a "file://" source: the text after the scheme with every
// "/" as "\". The image loading refuses anything that would leave the folder.
plat::WString resourcePath(const plat::WString& source) {
    size_t at = source.find(kFileScheme);
    plat::WString path = source.substr(at == plat::WString::npos ? 0 : at + 7);
    for (char16_t& c : path)
        if (c == u'/') c = u'\\';
    return hostResourceFolder() + path;
}

// A relative source against the page base: a bare name after it, "/..." after its scheme
// and host.
plat::WString absoluteSource(const plat::WString& source, const plat::WString& base) {
    if (contains(source, u":")) return source;
    if (!contains(source, u"/")) return base + source;
    size_t slash = base.size() > 7 ? base.find(u'/', 7) : plat::WString::npos;
    return (slash == plat::WString::npos ? base : base.substr(0, slash)) + source;
}

}  // namespace

ImagePtr PageBuilder::fileImage(const plat::WString& source) {
    if (!contains(source, kFileScheme)) return nullptr;
    auto [it, fresh] = filePictures.try_emplace(source);
    if (fresh) it->second = getImage(resourcePath(source), true);
    return it->second;
}

void PageBuilder::loadItemImage(Item* item, const plat::WString& source) {
    if (!item || source.empty() || !browser) return;
    const plat::WString url = absoluteSource(source, browser->currentPageBase());
    ImagePtr picture;
    if (contains(url, kFileScheme)) {
        picture = fileImage(url);
    } else if (contains(url, kHttpScheme)) {
        // Each address is fetched once per page; later items take the same picture.
        auto [it, fresh] = imageQueue.try_emplace(url);
        if (fresh) {
            if (std::optional<std::string> bytes = browser->loadContent(url)) {
                auto image = plat::Image::createFromBuffer(
                    reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
                if (image) it->second = screenPicture(image->takeBitmap());
            }
        }
        picture = it->second;
    }
    if (!picture) return;
    if (auto* image = dynamic_cast<ImageItem*>(item))
        image->setPicture(picture);
    else
        item->imageLoaded(picture);
}

Item* PageBuilder::imgTag(XmlDocument& doc, bool nested) {
    const plat::WString src = getAttr(doc, u"src");
    const plat::WString id = getAttr(doc, u"id");
    const plat::WString styleClass = getAttr(doc, u"class", u"cl");
    const plat::WString tip = getAttr(doc, u"tip");
    Item* item = nullptr;
    if (!linkStack.empty()) {
        item = linkedItem(doc.getData(), styleClass);
        item->infoText = tip;
        loadItemImage(item, src);
    } else {
        const StyleRef style = createImageItemStyle();
        applyPageFont(style.get());
        StyleSheet::applyRule(style.get(), u"image");
        applyStyleClass(style.get(), styleClass);
        auto* image = new ImageItem(u"", nullptr, 0, u"image", style.get(), src);
        image->setStyle(style.get());
        image->id = id;
        image->infoText = tip;
        if (!contains(src, kHttpScheme)) {
            loadItemImage(image, src);
        } else if (screen) {
            // The picture comes on channel 3 once the page is shown; the receiver's place
            // in the screen's list is the "controlid" the item asks with.
            image->receiver = std::make_shared<ImageDataHandler>(image, kPictureChannel);
            if (browser) image->navigationHandler = browser->navigationHandler();
            screen->imageReceivers->push_back(image->receiver);
        }
        item = image;
    }
    if (!nested) attachItemListener(item);
    return item;
}

Item* PageBuilder::gifTag(XmlDocument& doc, bool) {
    const plat::WString id = getAttr(doc, u"id");
    const plat::WString src = getAttr(doc, u"src");
    if (!contains(src, kFileScheme)) return nullptr;
    auto* gif = new GifItem(resourcePath(src));
    // The GIF style is shared by every GIF: the page's rule goes into a copy.
    const StyleRef style = StyleRef(new Style(*gifItemStyle()));
    StyleSheet::applyRule(style.get(), u"gif");
    gif->setStyle(style.get());
    gif->id = id;
    attachItemListener(gif);
    return gif;
}

Item* PageBuilder::affixImgTag(XmlDocument& doc, bool) {
    const StyleRef buttonStyle = createButtonStyle();
    StyleSheet::applyRule(buttonStyle.get(), u"button");
    auto* captcha = new CaptchaItem(u"", nullptr, buttonStyle.get());
    captcha->url = getAttr(doc, u"durl");
    if (browser) captcha->navigationHandler = browser->navigationHandler();
    captcha->receiver = std::make_shared<ImageDataHandler>(captcha, kCaptchaChannel);
    attachItemListener(captcha);
    return nullptr;
}

Item* PageBuilder::grilmenuTag(XmlDocument& doc, bool) {
    const plat::WString styleClass = getAttr(doc, u"class", u"cl");
    const plat::WString id = getAttr(doc, u"id");
    const plat::WString defsel = getAttr(doc, u"defsel", u"ds");
    const plat::WString gid = getAttr(doc, u"gid");
    std::vector<ImagePtr> images, icons;
    std::vector<plat::WString> values;
    if (doc.intoElement()) {
        while (doc.findElement()) {  // every child is a cell, whatever its name
            images.push_back(fileImage(getAttr(doc, u"img")));
            icons.push_back(fileImage(getAttr(doc, u"icon")));
            values.push_back(getAttr(doc, u"value", u"v"));
        }
        doc.outOfElement();
    }
    const StyleRef style = createGridMenuStyle();
    auto* grid = new GridMenuItem(images, icons, gid, style.get());
    grid->setSelectedIndex(digitsOr(defsel, 0));
    StyleSheet::applyRule(style.get(), u"gridmenu");
    grid->id = id;
    grid->values = values;
    if (browser) grid->eventListener = browser->eventListener();
    grid->setImages(images);
    applyStyleClass(style.get(), styleClass);
    grid->setStyle(style.get());
    attachItemListener(grid);
    return nullptr;
}
