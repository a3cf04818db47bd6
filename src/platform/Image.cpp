/*
 * Turns picture bytes into a Bitmap and draws it. createFromFile reads the bytes and passes them
 * to createFromBuffer, which picks a decoder by the leading signature bytes. The decoder fills a
 * local Bitmap, which moves into a new Image only when no reason for refusal came back. The
 * constructor scans the pixels for alpha, and draw relies on that flag to choose between blending
 * and a plain stretch.
 */
#include "platform/Image.h"

#include <cstring>

#include "platform/Files.h"
#include "platform/ImageDecoders.h"

namespace plat {

namespace {

// Picture files beyond this size are not read at all.
constexpr size_t kMaxFileBytes = 64u * 1024 * 1024;

bool startsWith(const uint8_t* data, size_t size, const char* magic, size_t n) {
    return size >= n && std::memcmp(data, magic, n) == 0;
}

std::unique_ptr<Image> fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return nullptr;
}

}  // namespace

std::string decode::checkSize(long long width, long long height) {
    if (width <= 0 || height <= 0) return "picture has no pixels";
    // The sides are tested first, so the product is formed only from values up to 4096 and cannot
    // overflow. 4096x4096 just passes; 4097x1 is refused for its side.
    if (width > Image::kMaxSide || height > Image::kMaxSide || width * height > Image::kMaxPixels)
        return "picture too large (" + std::to_string(width) + "x" + std::to_string(height) + ")";
    return {};
}

Image::Image(Bitmap bitmap) : bitmap_(std::move(bitmap)) {
    const uint32_t* p = bitmap_.data();
    const size_t n = size_t(bitmap_.width()) * size_t(bitmap_.height());
    // Stops at the first pixel whose top byte is not 0xff, so only a fully opaque picture is
    // scanned to its end.
    for (size_t i = 0; i < n && !hasAlpha_; ++i) hasAlpha_ = (p[i] >> 24) != 0xff;
}

std::unique_ptr<Image> Image::createFromBuffer(const uint8_t* data, size_t size,
                                               std::string* error) {
    if (!data || size == 0) return fail(error, "empty picture data");
    // Stays null when no signature matches; the file name plays no part in the choice.
    std::string (*decoder)(const uint8_t*, size_t, Bitmap&) = nullptr;
    if (startsWith(data, size, "\x89PNG\r\n\x1a\n", 8))
        decoder = decode::png;
    else if (startsWith(data, size, "\xFF\xD8\xFF", 3))
        decoder = decode::jpeg;
    else if (startsWith(data, size, "GIF8", 4))
        decoder = decode::gif;
    else if (startsWith(data, size, "BM", 2))
        decoder = decode::bmp;
    if (!decoder) return fail(error, "unknown picture format");
    Bitmap bitmap;
    std::string why = decoder(data, size, bitmap);
    if (!why.empty()) return fail(error, std::move(why));
    if (bitmap.isNull()) return fail(error, "picture has no pixels");
    return std::make_unique<Image>(std::move(bitmap));
}

std::unique_ptr<Image> Image::createFromFile(const std::string& hostPath, std::string* error) {
    bool tooLarge = false;
    const auto bytes = readWholeHostFile(hostPath, kMaxFileBytes, &tooLarge);
    if (!bytes)
        return fail(error, (tooLarge ? "picture file too large: " : "cannot open ") + hostPath);
    return createFromBuffer(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(), error);
}

void Image::draw(Dc& dc, const Rect& dst) const {
    if (dst.isEmpty() || bitmap_.isNull()) return;
    if (hasAlpha_) {
        dc.alphaBlend(dst.left, dst.top, dst.width(), dst.height(), bitmap_, 0, 0, width(),
                      height());
    } else {
        dc.stretchBlt(dst.left, dst.top, dst.width(), dst.height(), bitmap_, 0, 0, width(),
                      height());
    }
}

}  // namespace plat
