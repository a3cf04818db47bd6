// A list of items one below the other, each after a marker in a column on the left: a
// disc, circle or square, a decimal, roman or alphabetic ordinal, a picture, or nothing.
// UP and DOWN move the focus between its interactive children, and the screen scrolls so
// that the focused one stays in view.
#pragma once

#include "platform/Dc.h"
#include "ui/EmptyContainer.h"
#include "util/TextUtils.h"

// The roman numeral of n (empty for 0 or less), with a trailing "." when asked.
plat::WString formatRoman(int n, bool withDot);

class BulletList : public EmptyContainer {
  public:
    // Marker kinds, in the numbering of the markup's "type" names.
    enum ListType : int {
        DISC = 0,
        CIRCLE = 1,
        SQUARE = 2,
        DECIMAL = 3,
        LOWER_ROMAN = 4,
        UPPER_ROMAN = 5,
        LOWER_ALPHA = 6,
        UPPER_ALPHA = 7,
        NONE = 8,
        IMAGE = 9,
    };
    static constexpr int kShapeSize = 10;
    static constexpr int kIndentStep = 6;

    BulletList();

    void setStyle(Style* style) override;
    void calcContentSize(int firstLineWidth, int lineWidth) override;
    void paintContent(int x, int y, int leftBorder, int rightBorder, Graphics* g) override;
    StyleRef focus(Style* focusedStyle, int direction) override;
    void defocus(Style* restoreStyle) override;
    void focusChanged() override;
    int handleNavigate(int keyCode, int gameAction) override;

    void setListType(int type) { listType = type; }
    // Only for decimal markers, so it must follow setListType.
    void setStartNumber(int n);
    // The marker text of the child at index (types 3 to 7) after the last layout.
    plat::WString markerText(int index) const;

    int indentSteps = 0;
    plat::FontPtr font;
    int listType = DISC;
    int startNumber = 1;
    ImagePtr markerImage;
    WStringList markerTexts;
    plat::COLORREF markerBackground = 0;
    plat::COLORREF markerColour = 0xFFFFFF;
    plat::COLORREF textColour = 0;
    bool hasMarkerBackground = false;
    int markerWidth = kShapeSize;
    int markerHeight = kShapeSize;

  private:
    void prepareMarkers();
    plat::FontPtr markerFont() const;
    void paintMarker(plat::Dc* dc, int index, int x, int y) const;
    void paintShape(plat::Dc* dc, int x, int y) const;
};
