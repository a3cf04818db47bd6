// GDI-like device context drawing on a plat::Bitmap, with GDI's pixel rules: a line leaves
// out its end pixel, a rectangle's right and bottom edges lie inside the given rectangle, a
// wide pen is centred on its line, dashed pens repeat their pattern along a line.
//
// Pens: a line of width w covers, at every step along its major axis, w pixels across it
// starting w / 2 before the line (a horizontal line at y with w = 3 covers y - 1 .. y + 1).
// A dashed pen draws kDashOn pixels and leaves kDashOff, counted along the major axis; the
// pattern runs on across lineTo, polyline and the outline of a shape and restarts at moveTo
// and when a pen is selected. Wide dashed pens are dashed too.
// Shapes: the outline of rectangle, roundRect and ellipse runs along the path from
// (left, top) to (right - 1, bottom - 1), the pen centred on it; the brush fills the inside.
// With the null pen the filled shape is one pixel smaller at the right and bottom, as in GDI.
// Polygons are filled with the alternate (even-odd) rule: a pixel is filled when its
// integer position lies inside (edges on the left count, edges on the right do not).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/Gdi.h"
#include "platform/Str.h"

namespace plat {

enum class PenStyle { Solid, Dash, Null };

struct Pen {
    PenStyle style = PenStyle::Solid;
    int width = 1;
    COLORREF color = 0;
    bool operator==(const Pen&) const = default;
};

struct Brush {
    bool null = false;
    COLORREF color = 0xffffff;
    bool operator==(const Brush&) const = default;
};

// Logical font as GDI takes it: a negative height is the character height (em size) in
// pixels, a positive one the cell height (ascent + descent); 0 gives the default size.
struct LogFont {
    int height = 0;
    int weight = 400;  // 700 = bold
    bool italic = false;
    bool underline = false;
    WString face;  // "宋体", "System", ... all map to the configured CJK font
    bool operator==(const LogFont&) const = default;
};

struct TextMetrics {
    int height = 0;  // ascent + descent
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
};

// A realised font. Fonts are immutable and shared; glyphs are cached per font.
class Font {
  public:
    virtual ~Font() = default;
    // Never null: falls back to the default face when the configured one is missing.
    static std::shared_ptr<const Font> create(const LogFont& lf);
    virtual const LogFont& logFont() const = 0;
    virtual const TextMetrics& metrics() const = 0;
    // Advance width of one UTF-16 unit (a lone surrogate measures as U+FFFD).
    virtual int charWidth(char16_t c) const = 0;
    // Width and height of one line of text (no line breaks interpreted).
    virtual Size textExtent(WStringView text) const = 0;
    // Paints one line of text with its cell's top-left corner at (x, y), blending glyph
    // coverage of `color` over `target` inside `clip` (within the bitmap), with the
    // underline when the font has one. Control characters have no width and no ink.
    virtual void paintLine(Bitmap& target, const Rect& clip, int x, int y, WStringView text,
                           COLORREF color) const = 0;
};
using FontPtr = std::shared_ptr<const Font>;

// DrawText flags (the values of the platform's DT_ constants).
enum : unsigned {
    DT_LEFT = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4,
    DT_BOTTOM = 0x8,
    DT_WORDBREAK = 0x10,
    DT_SINGLELINE = 0x20,
    DT_EXPANDTABS = 0x40,
    DT_NOCLIP = 0x100,
    DT_CALCRECT = 0x400,
    DT_NOPREFIX = 0x800,
    DT_END_ELLIPSIS = 0x8000,
};

enum BkMode { TRANSPARENT = 1, OPAQUE = 2 };

constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;

// Dash pattern of PenStyle::Dash, in pixels (GDI's cosmetic dash).
constexpr int kDashOn = 18;
constexpr int kDashOff = 6;

// Colour table entry of a palettised bitmap (blue, green, red, reserved, as in RGBQUAD).
struct PaletteEntry {
    uint8_t blue = 0, green = 0, red = 0, reserved = 0;
};

class Dc {
  public:
    // A memory device context drawing into `target` (not owned; must outlive the Dc).
    explicit Dc(Bitmap* target);
    ~Dc();
    Dc(const Dc&) = delete;
    Dc& operator=(const Dc&) = delete;

    Bitmap* bitmap() const { return target_; }
    int width() const;
    int height() const;

    // Selection returns the previously selected object, as SelectObject does.
    Pen selectPen(const Pen& pen);
    Brush selectBrush(const Brush& brush);
    FontPtr selectFont(FontPtr font);  // null selects the default font
    const Pen& pen() const { return pen_; }
    const Brush& brush() const { return brush_; }
    const FontPtr& font() const { return font_; }

    COLORREF setTextColor(COLORREF c);
    COLORREF textColor() const { return textColor_; }
    COLORREF setBkColor(COLORREF c);
    COLORREF bkColor() const { return bkColor_; }
    int setBkMode(int mode);
    int bkMode() const { return bkMode_; }

    // Clip region: one rectangle, always within the bitmap.
    void setClipRect(const Rect& r);
    void intersectClipRect(const Rect& r);
    void resetClip();
    Rect clipBox() const { return clip_; }

    // A box holding every pixel drawn since the last takeTouched, within the clip of each
    // drawing (a superset: text counts its glyph cells widely, an outline its whole box),
    // so that no more of a buffer than a paint changed needs copying.
    const Rect& touched() const { return touched_; }
    Rect takeTouched();
    void addTouched(const Rect& r);

    // Filling ignores the selected pen; outlines use it; interiors the selected brush.
    void fillRect(const Rect& r, COLORREF color);
    void fillRect(const Rect& r, const Brush& brush);
    void rectangle(int left, int top, int right, int bottom);
    void roundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
    void ellipse(int left, int top, int right, int bottom);
    void moveTo(int x, int y);
    void lineTo(int x, int y);
    Point currentPosition() const { return pos_; }
    void polyline(const Point* pts, int count);
    void polygon(const Point* pts, int count);
    void setPixel(int x, int y, COLORREF c);
    COLORREF getPixel(int x, int y) const;  // CLR_INVALID (0xFFFFFFFF) outside

    // DrawText: returns the height of the text drawn (or measured with DT_CALCRECT, which
    // sets r.right to r.left + the widest line and r.bottom to r.top + the height and draws
    // nothing). Lines break at "\r", "\n" and "\r\n" unless DT_SINGLELINE; DT_WORDBREAK
    // breaks at blanks and between CJK characters (a longer word stays whole and is
    // clipped). DT_VCENTER and DT_BOTTOM take effect with DT_SINGLELINE only; then the
    // result is the offset from r.top to the bottom of the text, as in GDI. The text is
    // clipped to r unless DT_NOCLIP. "&" has no prefix meaning (always DT_NOPREFIX).
    // With OPAQUE the cells of the drawn lines are filled with the bk colour.
    int drawText(WStringView text, Rect& r, unsigned flags);
    // TextOut at the reference point (top-left of the text cell).
    void textOut(int x, int y, WStringView text);
    Size textExtent(WStringView text) const;
    TextMetrics textMetrics() const;

    // Block copies. A source rectangle outside the source bitmap copies what overlaps.
    void bitBlt(int dx, int dy, int w, int h, const Bitmap& src, int sx, int sy);
    void stretchBlt(int dx, int dy, int dw, int dh, const Bitmap& src, int sx, int sy, int sw,
                    int sh);
    // Copy of an 8-bit palettised bitmap. `pixels` is bottom-up when `bottomUp`, each row
    // padded to 4 bytes (DIB layout); (sx, sy, sw, sh) are in top-down coordinates.
    void stretchDib8(int dx, int dy, int dw, int dh, const uint8_t* pixels, int srcWidth,
                     int srcHeight, bool bottomUp, const PaletteEntry* palette, int paletteSize,
                     int sx, int sy, int sw, int sh);
    // Alpha blend of a 0xAARRGGBB bitmap (straight alpha) onto the target.
    void alphaBlend(int dx, int dy, int dw, int dh, const Bitmap& src, int sx, int sy, int sw,
                    int sh);

  private:
    Bitmap* target_;
    Pen pen_;
    Brush brush_;
    FontPtr font_;
    COLORREF textColor_ = 0;
    COLORREF bkColor_ = 0xffffff;
    int bkMode_ = OPAQUE;
    Rect clip_;
    Point pos_;
    int dashPhase_ = 0;  // pixels of the dash pattern already used since moveTo
    Rect touched_;

    // Adds the part of `box` inside the clip to what was touched.
    void touch(const Rect& box) { addTouched(box.intersect(clip_)); }
    void strokeLine(Point from, Point to);
    void strokeBox(const Rect& path);
    // The box of a shape with the selected pen's width around it.
    void touchOutlined(const Rect& box);
    // The destination of a block copy.
    void touchCopy(int dx, int dy, int dw, int dh);
    void drawTextLine(const Rect& clip, int x, int y, WStringView line, int lineWidth,
                      unsigned flags);
    struct TextLineView {
        WStringView text;
        int width;
    };
    int drawLines(const TextLineView* lines, size_t count, const Rect& r, unsigned flags);
};

// The default GUI font (the platform's system font), used when a Dc has none selected. Its
// cell height is kSystemFontHeight at the logical resolution of a 240-pixel screen, so
// systemFontHeight() = kSystemFontHeight x screenScale(); LogFont height 0 gives the same.
constexpr int kSystemFontHeight = 16;
int systemFontHeight();
FontPtr defaultFont();

}  // namespace plat
