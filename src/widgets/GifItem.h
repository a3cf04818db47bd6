// An animated GIF from a resource-folder file, stepped on its screen's animation ticker
// from showNotify to hideNotify. A file that does not decode gives an empty item of size
// 0 by 0 that draws nothing.
#pragma once

#include <cstdint>

#include "ui/Item.h"
#include "widgets/AnimatedImage.h"

class GifItem : public Item {
  public:
    explicit GifItem(const plat::WString& path);
    // With an animation decoded elsewhere (null: empty).
    GifItem(const plat::WString& path, std::unique_ptr<GifAnimation> animation);
    ~GifItem() override;

    void calcContentSize(int firstLineWidth, int lineWidth) override;
    void paintContent(int x, int y, int leftBorder, int rightBorder, Graphics* g) override;
    int tick() override;
    void showNotify() override;
    void hideNotify() override;

    AnimatedImage animation;
    plat::WString path;
    uint32_t lastPaintTime = 0;
    bool painted = false;
    int tickCount = 0;
    int ticksPerFrame = 0;  // the first frame's delay in ticks of 100 ms

  private:
    void repaintFrame();
};
