// A picture painted at its natural size from the top-left corner of the box, cut off by
// the box. In landscape the picture of the same name with the prefix "320_240" is used.
#pragma once

#include "platform/Str.h"
#include "ui/Background.h"
#include "ui/Item.h"

class ImageBackground : public Background {
  public:
    // Repeat modes as the style sheet writes them; painting is the same for both.
    static constexpr int kTile = 1;
    static constexpr int kStretch = 2;

    // path: a device path, resolved through the image cache (getImage).
    ImageBackground(const plat::WString& path, int repeatMode);
    void paint(int x, int y, int width, int height, Graphics* g) override;

    // A path that differs (ignoring case) from the current one replaces it; the picture is
    // then loaded again at the next paint.
    void setImage(const plat::WString& path);
    const plat::WString& getPath() const { return path_; }
    const plat::WString& getLandscapePath() const { return landscapePath_; }
    int getRepeatMode() const { return repeatMode_; }
    void setRepeatMode(int mode) { repeatMode_ = mode; }

  private:
    enum class Loaded { None, Portrait, Landscape };

    plat::WString path_, landscapePath_;
    int repeatMode_;
    ImagePtr image_;  // shared with the image cache
    Loaded loaded_ = Loaded::None;
};
