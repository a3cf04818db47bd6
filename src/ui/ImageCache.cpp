/*
 * Loads pictures from the resource folder, enlarges them to the screen's pixel scale and keeps
 * them in a process-wide table. getImage looks there first and otherwise calls loadImage, which
 * has the path checked by resourceHostPath and the result scaled by screenPicture. The mutex
 * guards only the table, so file access and decoding do not hold up other threads. Pictures are
 * shared, so those in use outlive clearImageCache.
 */
#include "ui/ImageCache.h"

#include <map>
#include <mutex>

#include "platform/DevicePath.h"
#include "platform/Files.h"
#include "platform/Image.h"
#include "ui/ScreenHost.h"
#include "ui/UiMetrics.h"

namespace {

constexpr char16_t kDefaultResourceFolder[] = u"\\QD Pilot\\QD Resource\\";
constexpr int kMaxScaledSide = 4096;

// Separators as "\", runs of them as one, for comparing device paths.
plat::WString normalizedDevicePath(plat::WStringView path) {
    plat::WString out;
    out.reserve(path.size());
    for (char16_t c : path) {
        if (c == u'/') c = u'\\';
        if (c == u'\\' && !out.empty() && out.back() == u'\\') continue;
        out.push_back(c);
    }
    return out;
}

bool insideResourceFolder(plat::WStringView path) {
    plat::WString folder = hostResourceFolder();
    if (folder.empty()) folder = kDefaultResourceFolder;
    plat::WString base = normalizedDevicePath(folder);
    // The closing separator keeps out a sibling folder whose name merely begins alike, such as "QD
    // Resource2".
    if (base.empty() || base.back() != u'\\') base.push_back(u'\\');
    plat::WString p = normalizedDevicePath(path);
    // The path must be longer than the folder, so the folder itself does not count as inside.
    return p.size() > base.size() &&
           plat::equalsNoCase(plat::WStringView(p).substr(0, base.size()), base);
}

struct CachedImage {
    ImagePtr image;
    std::optional<plat::FileStamp> stamp;  // of the file when it was decoded
};

struct ImageCacheTable {
    std::mutex lock;
    std::map<std::pair<int, plat::WString>, CachedImage> images;  // (pixel scale, path)
};

ImageCacheTable& cacheTable() {
    // Never deleted, so the table can still be used while static objects are destroyed at exit.
    static ImageCacheTable* table = new ImageCacheTable;
    return *table;
}

}  // namespace

std::string resourceHostPath(plat::WStringView path) {
    // The prefix test alone would accept a path that leaves the folder again through "..", so the
    // refusal by hostPath is needed too.
    if (path.empty() || !insideResourceFolder(path)) return {};
    return plat::hostPath(path);  // refuses "." and ".." components
}

ImagePtr screenPicture(const plat::Bitmap& decoded) {
    const int k = uiMetrics().pixelScale;
    const int w = decoded.width(), h = decoded.height();
    // At a scale of 2 a side of 2048 still grows to 4096, while one of 2049 keeps the picture at
    // its own size.
    if (k <= 1 || w * k > kMaxScaledSide || h * k > kMaxScaledSide)
        return std::make_shared<plat::Bitmap>(decoded);
    auto out = std::make_shared<plat::Bitmap>(w * k, h * k);
    for (int y = 0; y < h * k; ++y) {
        const uint32_t* src = decoded.row(y / k);
        uint32_t* dst = out->row(y);
        for (int x = 0; x < w * k; ++x) dst[x] = src[x / k];
    }
    return out;
}

ImagePtr screenPicture(plat::Bitmap&& decoded) {
    if (uiMetrics().pixelScale <= 1) return std::make_shared<plat::Bitmap>(std::move(decoded));
    return screenPicture(static_cast<const plat::Bitmap&>(decoded));
}

ImagePtr loadImage(plat::WStringView path) {
    std::string host = resourceHostPath(path);
    if (host.empty()) return nullptr;
    std::unique_ptr<plat::Image> image = plat::Image::createFromFile(host);
    if (!image) return nullptr;
    return screenPicture(image->takeBitmap());
}

ImagePtr getImage(const plat::WString& path, bool checkFile) {
    ImageCacheTable& table = cacheTable();
    auto key = std::make_pair(uiMetrics().pixelScale, path);
    std::optional<plat::FileStamp> stamp;
    if (checkFile) stamp = plat::hostFileStamp(resourceHostPath(path));
    {
        std::lock_guard<std::mutex> guard(table.lock);
        auto it = table.images.find(key);
        if (it != table.images.end() && it->second.image &&
            (!checkFile || it->second.stamp == stamp))
            return it->second.image;
    }
    // Decoded outside the lock; a second thread loading the same path meanwhile only
    // replaces an equal picture.
    if (!checkFile) stamp = plat::hostFileStamp(resourceHostPath(path));
    // The stamp was read before decoding, so if the file is written in between, the entry carries
    // the older stamp and the next checked request decodes it again.
    ImagePtr image = loadImage(path);
    // After a failed load an older entry stays in the table, and a request without checkFile still
    // gets it.
    if (image) {
        std::lock_guard<std::mutex> guard(table.lock);
        table.images[key] = CachedImage{image, stamp};
    }
    return image;
}

void clearImageCache() {
    ImageCacheTable& table = cacheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    table.images.clear();
}
