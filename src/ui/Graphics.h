// The drawing context handed to every paint operation: a device context with a translation
// and a logical clip rectangle.
//
// GDI drawing does not consult the logical clip. Code that must stay inside it narrows the
// device too, with a GraphicsClip for the scope of its drawing.
#pragma once

#include "platform/Dc.h"
#include "platform/Gdi.h"

class Graphics {
  public:
    // The surface size is masked to 15 bits, which covers every screen.
    Graphics(int width, int height, plat::Dc* dc);

    // Translation (0, 0) and the clip over the whole surface.
    void reset();
    // Replaces the clip by (x, y, w, h) moved by the translation and cut to the surface; an
    // empty or off-surface rectangle gives the empty clip (0, 0, 0, 0).
    void setClip(int x, int y, int w, int h);
    // Narrows the clip to its intersection with (x, y, w, h); no overlap leaves width and
    // height 0.
    void clipRect(int x, int y, int w, int h);

    int getClipX() const { return clipX_ - translateX_; }
    int getClipY() const { return clipY_ - translateY_; }
    int getClipWidth() const { return clipWidth_; }
    int getClipHeight() const { return clipHeight_; }
    // Set whenever a clip smaller than the surface has been set since construction.
    bool isClipSet() const { return clipSet_; }
    int getTranslateX() const { return translateX_; }
    int getTranslateY() const { return translateY_; }
    int getWidth() const { return surfaceWidth_; }
    int getHeight() const { return surfaceHeight_; }
    plat::Dc* getDC() const { return dc_; }
    // Set while the Display repaints a part of the screen whose layout did not change:
    // what lies outside that part was not painted, yet is on the screen as before.
    void setPartial(bool partial) { partial_ = partial; }
    bool isPartial() const { return partial_; }

  private:
    plat::Dc* dc_;  // not owned
    int translateX_ = 0, translateY_ = 0;
    int clipX_ = 0, clipY_ = 0, clipWidth_ = 0, clipHeight_ = 0;
    bool clipSet_ = false;
    bool partial_ = false;
    int surfaceWidth_, surfaceHeight_;
};

// Narrows both the logical clip of a Graphics and its device's clip to a box for one scope,
// and puts both back when the scope ends.
class GraphicsClip {
  public:
    GraphicsClip(Graphics* g, int x, int y, int w, int h);
    ~GraphicsClip();
    GraphicsClip(const GraphicsClip&) = delete;
    GraphicsClip& operator=(const GraphicsClip&) = delete;

  private:
    Graphics* g_;
    int x_, y_, w_, h_;
    plat::Rect deviceClip_;
};

// Draws a rectangle with the selected pen and brush, inset by half the pen width on every
// side so that a wide outline stays inside (left, top, right, bottom).
void drawRectangle(plat::Dc* dc, int left, int top, int right, int bottom);
