// Picture decoders on arbitrary bytes: refusal is fine, a crash, hang or unbounded
// allocation is not. A decoded picture is also drawn, stretched.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why;
    const auto image = plat::Image::createFromBuffer(data, size, &why);
    if (image) {
        plat::Bitmap screen(24, 24);
        plat::Dc dc(&screen);
        image->draw(dc, plat::Rect{1, 2, 23, 17});
    }
    return 0;
}
