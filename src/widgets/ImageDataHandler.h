// The data handler of downloaded pictures: decodes the bytes of a picture frame and gives
// the picture to its target item (Item::imageLoaded). Items own theirs and detach it when
// they go, so a picture that arrives late reaches no item.
#pragma once

#include "ui/DataHandler.h"
#include "ui/Item.h"

class ImageDataHandler : public DataHandler {
  public:
    explicit ImageDataHandler(Item* target, int channel = kPictureChannel);

    // Undecodable bytes leave the target as it is.
    void handle(std::unique_ptr<uint8_t[]> data, std::size_t length) override;

    Item* target() const { return target_; }
    void detach() { target_ = nullptr; }

  private:
    Item* target_;  // not owned
};
