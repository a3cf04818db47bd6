/*
 * Turns the picture source of an item into an absolute address, obtains the picture and hands it
 * to the item. The scheme found in the address selects the resource folder or the server, and each
 * has a map that remembers results, failures included, for as long as the object lives.
 */
#include "page/ItemImages.h"

#include <optional>
#include <string>

#include "page/BuildContext.h"
#include "page/PageContext.h"
#include "platform/Image.h"
#include "ui/ImageCache.h"
#include "ui/ScreenHost.h"
#include "widgets/ImageItem.h"

namespace {

constexpr char16_t kFileScheme[] = u"file://";
constexpr char16_t kHttpScheme[] = u"http://";

bool contains(const plat::WString& text, plat::WStringView part) {
    return text.find(part) != plat::WString::npos;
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

bool isFileSource(const plat::WString& source) {
    return contains(source, kFileScheme);
}

bool isHttpSource(const plat::WString& source) {
    return contains(source, kHttpScheme);
}

plat::WString resourcePath(const plat::WString& source) {
    size_t at = source.find(kFileScheme);
    plat::WString path = source.substr(at == plat::WString::npos ? 0 : at + 7);
    for (char16_t& c : path)
        if (c == u'/') c = u'\\';
    return hostResourceFolder() + path;
}

ImagePtr ItemImages::fileImage(const plat::WString& source) {
    if (!isFileSource(source)) return nullptr;
    // The entry is created as null before loading, so a picture that fails to load is not tried
    // again.
    auto [it, fresh] = filePictures.try_emplace(source);
    if (fresh) it->second = getImage(resourcePath(source), true);
    return it->second;
}

void ItemImages::loadItemImage(Item* item, const plat::WString& source) {
    PageContext* browser = context.engine();
    if (!item || source.empty() || !browser) return;
    // The maps are keyed by the absolute address, so a relative and a full spelling of one picture
    // share an entry.
    const plat::WString url = absoluteSource(source, browser->currentPageBase());
    ImagePtr picture;
    if (isFileSource(url)) {
        picture = fileImage(url);
    } else if (isHttpSource(url)) {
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
    // A failed load or a source with another scheme leaves the item as it was.
    if (!picture) return;
    if (auto* image = dynamic_cast<ImageItem*>(item))
        image->setPicture(picture);
    else
        item->imageLoaded(picture);
}
