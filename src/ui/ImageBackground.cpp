#include "ui/ImageBackground.h"

#include <algorithm>

#include "ui/Graphics.h"
#include "ui/ImageCache.h"

namespace {

// The landscape variant: "320_240" before the file name.
plat::WString landscapePathOf(const plat::WString& path) {
    if (path.empty()) return plat::WString();
    size_t slash = path.rfind(u'\\');
    if (slash == plat::WString::npos) return u"320_240" + path;
    return path.substr(0, slash + 1) + u"320_240" + path.substr(slash + 1);
}

}  // namespace

ImageBackground::ImageBackground(const plat::WString& path, int repeatMode)
    : repeatMode_(repeatMode) {
    color_ = 0xFFFFFF;
    setImage(path);
}

void ImageBackground::setImage(const plat::WString& path) {
    if (plat::equalsNoCase(path, path_)) return;
    path_ = path;
    landscapePath_ = landscapePathOf(path);
    image_.reset();
    loaded_ = Loaded::None;
}

void ImageBackground::paint(int x, int y, int width, int height, Graphics* g) {
    // The surface is the window, which covers the screen: it tells the orientation.
    bool landscape = g->getHeight() < g->getWidth();
    Loaded wanted = landscape ? Loaded::Landscape : Loaded::Portrait;
    if (loaded_ != wanted) {
        image_ = getImage(landscape ? landscapePath_ : path_);
        loaded_ = wanted;
    }
    if (!image_ || image_->isNull()) return;
    GraphicsClip clip(g, x, y, width, height);
    // Drawn once at its natural size whatever the repeat mode, cut off by the box.
    int w = image_->width(), h = image_->height();
    g->getDC()->alphaBlend(x, y, w, h, *image_, 0, 0, w, h);
}
