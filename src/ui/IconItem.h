// A StringItem with a picture left of, right of, above, below or behind its text: the base
// of command items, choice options and tree leaves. The picture is the item's own.
#pragma once

#include "ui/StringItem.h"

class IconItem : public StringItem {
  public:
    // Where the picture stands (imagePosition).
    static constexpr int IMAGE_CENTER = 3;  // behind the text
    static constexpr int IMAGE_LEFT = 4;
    static constexpr int IMAGE_RIGHT = 8;
    static constexpr int IMAGE_TOP = 16;
    static constexpr int IMAGE_BOTTOM = 32;

    IconItem(const plat::WString& label, const plat::WString& text, ImagePtr image, Style* style);
    IconItem(const plat::WString& text, ImagePtr image, Style* style);
    // Without a picture, with the given appearance mode.
    IconItem(const plat::WString& text, int appearanceMode, Style* style);

    // Property 7 the picture position, property 6 a picture file ("%INDEX%" in it becomes
    // the item's index in its container).
    void setStyle(Style* style) override;
    // Only asks for a new layout; the picture is not stored.
    void imageLoaded(ImagePtr image) override;
    void calcContentSize(int firstLineWidth, int lineWidth) override;
    void paintContent(int x, int y, int leftBorder, int rightBorder, Graphics* g) override;

    ImagePtr getImage() const { return image; }
    void setImage(ImagePtr picture);
    void setImagePosition(int position);

    ImagePtr image;
    int imagePosition = IMAGE_LEFT;
    int imageHeight = 0, imageWidth = 0;
    int textYOffset = 0;
    bool showText = true;
    int imageX = 0, imageY = 0;

  private:
    void layoutBeside(int firstLineWidth, int lineWidth);
    void layoutAboveOrBelow(int firstLineWidth, int lineWidth);
    void measureText(int firstLineWidth, int lineWidth);
    plat::WString resolveIndexPlaceholder(const plat::WString& path) const;
};
