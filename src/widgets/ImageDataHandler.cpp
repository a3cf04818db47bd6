/*
 * Decodes a received buffer and passes the result on to the target; a detached target, an empty
 * buffer or undecodable bytes end the call early.
 */
#include "widgets/ImageDataHandler.h"

#include "platform/Image.h"
#include "ui/ImageCache.h"

ImageDataHandler::ImageDataHandler(Item* target, int channel) : target_(target) {
    channelId = channel;
}

void ImageDataHandler::handle(std::unique_ptr<uint8_t[]> data, std::size_t length) {
    if (!target_ || !data || length == 0) return;
    std::unique_ptr<plat::Image> image = plat::Image::createFromBuffer(data.get(), length);
    data.reset();
    if (!image) return;
    target_->imageLoaded(screenPicture(image->takeBitmap()));
}
