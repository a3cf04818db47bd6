// A decoded animated GIF that steps through its frames by their delays and draws the
// current one. Each image keeps its own frame clock.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/Dc.h"
#include "platform/Str.h"
#include "widgets/GifDecoder.h"

class AnimatedImage {
  public:
    // Decodes a resource-folder file; on failure returns false and keeps the old state.
    bool load(plat::WStringView path);
    // Takes a decoded animation (null fails and keeps the old state).
    bool take(std::unique_ptr<GifAnimation> animation);
    void clear();

    // Moves to the next frame once the current frame's delay has passed since the last
    // step (or since loading); true when the frame changed.
    bool advance();
    // Draws the current frame's (srcX, srcY, srcWidth, srcHeight) into (x, y, width,
    // height); nothing without frames.
    void draw(plat::Dc& dc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth,
              int srcHeight) const;

    bool isEmpty() const { return !block; }
    int frameWidth() const { return width; }
    int frameHeight() const { return height; }
    int getFrameCount() const { return frameCount; }
    int getCurrentFrame() const { return currentFrame; }  // 1-based; 0 when empty
    int getCurrentDelay() const { return currentDelay; }  // ms

  private:
    void selectFrame();

    std::unique_ptr<GifAnimation> block;
    int height = 0, width = 0;
    int bitsPerPixel = 0;
    int frameCount = 0;
    int currentFrame = 0;
    int currentDelay = 0;
    uint32_t lastAdvance = 0;  // tick of the last step
};
