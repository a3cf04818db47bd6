/*
 * Keeps a logical clip in surface coordinates and applies it to the device for a scope. Callers
 * pass coordinates without the translation; setClip and clipRect add it in 64 bits, and the
 * position getters take it off again. GraphicsClip saves both clips, narrows them and restores
 * them on destruction, so nested scopes must end in reverse order.
 */
#include "ui/Graphics.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kCoordMask = 0x7FFF;

// A coordinate moved by the translation, kept within [0, limit]: a sum past the 32-bit
// range (the original's overflow case) becomes the limit, a negative one 0.
int64_t guardedSum(int64_t value, int64_t translation, int limit) {
    int64_t sum = value + translation;
    if (sum > INT32_MAX) return limit;
    if (sum < 0) return 0;
    return sum;
}

}  // namespace

Graphics::Graphics(int width, int height, plat::Dc* dc)
    : dc_(dc), surfaceWidth_(width & kCoordMask), surfaceHeight_(height & kCoordMask) {
    reset();
}

void Graphics::reset() {
    translateX_ = 0;
    translateY_ = 0;
    setClip(0, 0, surfaceWidth_, surfaceHeight_);
}

void Graphics::setClip(int x, int y, int w, int h) {
    // A part left of the surface is cut off, not shifted in: x = -10 and w = 50 without
    // translation give a left edge of 0 and a right edge of 40, so a clip 40 wide.
    int64_t ax = guardedSum(x, translateX_, surfaceWidth_);
    int64_t ay = guardedSum(y, translateY_, surfaceHeight_);
    if (w <= 0 || h <= 0 || ax >= surfaceWidth_ || ay >= surfaceHeight_) {
        clipX_ = clipY_ = clipWidth_ = clipHeight_ = 0;
        clipSet_ = true;
        return;
    }
    // The clip never reaches past the surface.
    int64_t right =
        std::min<int64_t>(guardedSum(int64_t(x) + w, translateX_, surfaceWidth_), surfaceWidth_);
    int64_t bottom =
        std::min<int64_t>(guardedSum(int64_t(y) + h, translateY_, surfaceHeight_), surfaceHeight_);
    clipX_ = int(ax);
    clipY_ = int(ay);
    clipWidth_ = int(right - ax);
    clipHeight_ = int(bottom - ay);
    // A clip over the whole surface leaves the flag as it was, so reset() does not clear it.
    if (clipX_ != 0 || clipY_ != 0 || clipWidth_ != surfaceWidth_ ||
        clipHeight_ != surfaceHeight_) {
        clipSet_ = true;
    }
}

void Graphics::clipRect(int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) {
        // The position stays, but with a size of 0 each later clipRect gives an empty clip too,
        // until setClip replaces it.
        clipWidth_ = clipHeight_ = 0;
        clipSet_ = true;
        return;
    }
    int64_t left = guardedSum(x, translateX_, surfaceWidth_);
    int64_t top = guardedSum(y, translateY_, surfaceHeight_);
    int64_t right = guardedSum(int64_t(x) + w, translateX_, surfaceWidth_);
    int64_t bottom = guardedSum(int64_t(y) + h, translateY_, surfaceHeight_);
    int64_t newLeft = std::max<int64_t>(clipX_, left);
    int64_t newTop = std::max<int64_t>(clipY_, top);
    int64_t newRight = std::min<int64_t>(int64_t(clipX_) + clipWidth_, right);
    int64_t newBottom = std::min<int64_t>(int64_t(clipY_) + clipHeight_, bottom);
    if (newRight <= newLeft || newBottom <= newTop) {
        clipWidth_ = clipHeight_ = 0;
    } else {
        clipX_ = int(newLeft);
        clipY_ = int(newTop);
        clipWidth_ = int(newRight - newLeft);
        clipHeight_ = int(newBottom - newTop);
    }
    clipSet_ = true;
}

GraphicsClip::GraphicsClip(Graphics* g, int x, int y, int w, int h)
    : g_(g), x_(g->getClipX()), y_(g->getClipY()), w_(g->getClipWidth()), h_(g->getClipHeight()) {
    g_->clipRect(x, y, w, h);
    if (plat::Dc* dc = g_->getDC()) {
        deviceClip_ = dc->clipBox();
        // The getters return the position less the translation, while the device needs surface
        // coordinates, so it is added back.
        int left = g_->getClipX() + g_->getTranslateX();
        int top = g_->getClipY() + g_->getTranslateY();
        dc->intersectClipRect(
            plat::Rect{left, top, left + g_->getClipWidth(), top + g_->getClipHeight()});
    }
}

GraphicsClip::~GraphicsClip() {
    // setClip adds the translation to the saved position again, so it must be the same here as at
    // construction.
    g_->setClip(x_, y_, w_, h_);
    if (plat::Dc* dc = g_->getDC()) dc->setClipRect(deviceClip_);
}

void drawRectangle(plat::Dc* dc, int left, int top, int right, int bottom) {
    // Integer division: a pen 3 wide insets by 1, a pen 1 wide by 0. A null pen draws no outline
    // and needs no inset.
    int inset = dc->pen().style == plat::PenStyle::Null ? 0 : dc->pen().width / 2;
    dc->rectangle(left + inset, top + inset, right - inset, bottom - inset);
}
