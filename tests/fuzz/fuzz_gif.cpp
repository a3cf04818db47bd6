// The GIF decoder on arbitrary bytes: refusal is fine, a crash, hang or unbounded
// allocation is not. Every frame of a decoded animation is also drawn, stretched.
#include <cstddef>
#include <cstdint>

#include "widgets/AnimatedImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto gif = decodeGif(data, size);
    if (!gif) return 0;
    size_t frames = gif->frames.size();
    AnimatedImage image;
    image.take(std::move(gif));
    plat::Bitmap screen(16, 16);
    plat::Dc dc(&screen);
    for (size_t i = 0; i < frames && i < 64; ++i) {
        image.draw(dc, 1, 2, 13, 11, 0, 0, image.frameWidth(), image.frameHeight());
        image.advance();
    }
    return 0;
}
