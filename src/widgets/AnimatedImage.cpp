/*
 * Keeps one decoded GIF and steps through its frames when polled. take installs an animation,
 * advance moves currentFrame on by the clock, and draw reads the frame it points at. While block
 * is set, currentFrame lies between 1 and frameCount, so subtracting 1 gives a valid index.
 */
#include "widgets/AnimatedImage.h"

#include "platform/Time.h"

bool AnimatedImage::load(plat::WStringView path) {
    return take(decodeGifFile(path));
}

bool AnimatedImage::take(std::unique_ptr<GifAnimation> animation) {
    if (!animation || animation->frames.empty()) return false;
    block = std::move(animation);
    frameCount = int(block->frames.size());
    currentFrame = 1;
    lastAdvance = plat::tickCount();
    selectFrame();
    return true;
}

void AnimatedImage::clear() {
    block.reset();
    height = width = bitsPerPixel = frameCount = currentFrame = currentDelay = 0;
    lastAdvance = 0;
}

void AnimatedImage::selectFrame() {
    const GifFrame& f = block->frames[size_t(currentFrame - 1)];
    width = block->width;
    height = block->height;
    bitsPerPixel = 8;
    currentDelay = int(f.delayMs);
}

bool AnimatedImage::advance() {
    if (!block || frameCount <= 1) return false;
    uint32_t now = plat::tickCount();
    // Unsigned subtraction survives the wrap of the tick counter: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
    if (now - lastAdvance < uint32_t(currentDelay)) return false;
    // Restarts from now, so a late call moves a single frame: 350 ms after a step with a 100 ms
    // delay, the missed frames are not caught up.
    lastAdvance = now;
    currentFrame = currentFrame >= frameCount ? 1 : currentFrame + 1;
    selectFrame();
    return true;
}

void AnimatedImage::draw(plat::Dc& dc, int x, int y, int w, int h, int srcX, int srcY, int srcW,
                         int srcH) const {
    if (!block) return;
    const GifFrame& f = block->frames[size_t(currentFrame - 1)];
    const plat::PaletteEntry* palette = block->paletteOf(f);
    if (!palette) return;
    dc.stretchDib8(x, y, w, h, f.pixels.data(), block->width, block->height, false, palette,
                   GifAnimation::kPaletteSize, srcX, srcY, srcW, srcH);
}
