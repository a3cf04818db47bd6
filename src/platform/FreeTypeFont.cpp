// Glyph rendering and measuring with FreeType: grayscale coverage, blended over the target.
#include "platform/FreeTypeFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/DcRaster.h"
#include "platform/ScreenSurface.h"

namespace plat {

namespace {

// FreeType's library object may be shared by threads as long as faces are opened and
// closed one at a time; each face is then used under its font's own lock.
std::mutex& libraryMutex() {
    static std::mutex m;
    return m;
}

FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return lib;
}

int roundDiv(long long num, long long den) {
    return den ? int((num + den / 2) / den) : 0;
}

}  // namespace

std::shared_ptr<SharedFace> SharedFace::open(const FaceSource& source) {
    std::shared_ptr<SharedFace> shared(new SharedFace);
    std::lock_guard<std::mutex> lock(libraryMutex());
    FT_Library lib = library();
    if (!lib || FT_New_Face(lib, source.path.c_str(), source.index, &shared->face_) != 0) {
        shared->face_ = nullptr;
        return nullptr;
    }
    if (!FT_IS_SCALABLE(shared->face_) || shared->face_->units_per_EM == 0) return nullptr;
    return shared;
}

SharedFace::~SharedFace() {
    if (face_) {
        std::lock_guard<std::mutex> lock(libraryMutex());
        FT_Done_Face(face_);
    }
}

std::shared_ptr<FreeTypeFont> FreeTypeFont::open(const LogFont& lf,
                                                 std::shared_ptr<SharedFace> face) {
    if (!face) return nullptr;
    std::shared_ptr<FreeTypeFont> font(new FreeTypeFont(lf));
    font->face_ = face->face();
    font->shared_ = std::move(face);
    {
        std::lock_guard<std::mutex> lock(font->shared_->lock);
        if (FT_New_Size(font->face_, &font->size_) != 0) {
            font->size_ = nullptr;
            return nullptr;
        }
    }
    if (!font->setUp()) return nullptr;
    return font;
}

std::shared_ptr<FreeTypeFont> FreeTypeFont::faceless(const LogFont& lf) {
    std::shared_ptr<FreeTypeFont> font(new FreeTypeFont(lf));
    const int h = lf.height == 0 ? kSystemFontHeight : std::min(std::abs(lf.height), kMaxHeight);
    font->tm_.height = h;
    font->tm_.ascent = h - h / 5;
    font->tm_.descent = h / 5;
    font->tm_.aveCharWidth = font->tm_.maxCharWidth = std::max(1, h / 2);
    return font;
}

FreeTypeFont::~FreeTypeFont() {
    if (size_) {
        std::lock_guard<std::mutex> lock(shared_->lock);
        FT_Done_Size(size_);
    }
}

// Sizes the face by GDI's rules: a negative height is the em size, a positive one the cell
// height (ascent + descent from the OS/2 "win" metrics), 0 the system font's cell height.
bool FreeTypeFont::setUp() {
    FT_Face f = face_;
    std::unique_lock<std::mutex> faceLock(shared_->lock);
    if (FT_Activate_Size(size_) != 0) return false;
    scale_ = screenScale();
    long asc = f->ascender, desc = -f->descender;
    long xAvg = 0;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2))) {
        if (os2->usWinAscent + os2->usWinDescent > 0)
            asc = os2->usWinAscent, desc = os2->usWinDescent;
        xAvg = os2->xAvgCharWidth;
    }
    if (asc + desc <= 0) asc = f->units_per_EM * 4 / 5, desc = f->units_per_EM / 5;
    const long upem = f->units_per_EM;
    int h = lf_.height == 0 ? kSystemFontHeight : lf_.height;
    h = std::clamp(h, -kMaxHeight, kMaxHeight);
    long em64;  // em size in 26.6 pixels
    if (h < 0) {
        em64 = -h * 64L;
        tm_.ascent = roundDiv(asc * -h, upem);
        tm_.descent = roundDiv(desc * -h, upem);
    } else {
        em64 = std::max(64L, long(std::lround(h * 64.0 * upem / double(asc + desc))));
        tm_.ascent = roundDiv(asc * h, asc + desc);
        tm_.descent = h - tm_.ascent;
    }
    if (FT_Set_Char_Size(f, 0, em64, 72, 72) != 0) return false;
    tm_.height = tm_.ascent + tm_.descent;
    tm_.internalLeading = std::max(0, tm_.height - int((em64 + 32) >> 6));
    const long lineGap = f->height - (asc + desc);  // the line spacing beyond the cell
    tm_.externalLeading = std::max(0, int(lineGap * em64 / (64 * upem)));
    tm_.aveCharWidth = xAvg > 0 ? std::max(1, int(xAvg * em64 / (64 * upem))) : 0;
    tm_.maxCharWidth = std::max(1, int((f->max_advance_width * em64 + 32 * upem) / (64 * upem)));
    underlineOffset_ = std::max(1, roundDiv(-f->underline_position * em64, 64 * upem));
    underlineThickness_ = std::max(1, roundDiv(f->underline_thickness * em64, 64 * upem));
    boldSynth_ = lf_.weight >= 600 && !(f->style_flags & FT_STYLE_FLAG_BOLD);
    boldStrength_ = std::max(64L, em64 / 16);
    emSize64_ = em64;
    italicShear_ = lf_.italic && !(f->style_flags & FT_STYLE_FLAG_ITALIC);
    faceLock.unlock();
    std::lock_guard<std::mutex> lock(mu_);
    if (tm_.aveCharWidth == 0) tm_.aveCharWidth = std::max(1, glyph(U'x').advance);
    return true;
}

// Light hinting keeps the outline's advance and rounds it to whole pixels, so the advance
// the metrics give, rounded, is the one a loaded glyph has.
void FreeTypeFont::loadAdvance(char32_t cp, Glyph& g) const {
    g = Glyph{};
    g.loaded = true;
    if (cp < 0x20 || cp == 0x7F) {  // control characters: no width, no ink
        g.rendered = true;
        return;
    }
    FT_Fixed linear = 0;  // 16.16
    bool known = false;
    if (face_) {
        std::lock_guard<std::mutex> faceLock(shared_->lock);
        FT_Activate_Size(size_);
        known = FT_Get_Advance(face_, FT_Get_Char_Index(face_, cp),
                               FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP, &linear) == 0;
    }
    if (!known) {
        g.advance = tm_.aveCharWidth;
        g.rendered = true;
        return;
    }
    long advance = linear >> 10;  // 26.6
    if (boldSynth_) advance += boldStrength_;
    g.advance = int((advance + 32) >> 6);
    if (scale_ > 1) {
        // Text keeps the advances of the base resolution, scaled: a line laid out on a
        // high-resolution screen breaks where it breaks on the 240-pixel one.
        long base = (linear >> 10) / scale_;
        if (boldSynth_) base += std::max(64L, emSize64_ / (16L * scale_));
        g.advance = scale_ * int((base + 32) >> 6);
    }
}

void FreeTypeFont::render(char32_t cp, Glyph& g) const {
    g.rendered = true;
    if (!face_) return;
    FT_Face f = face_;
    std::lock_guard<std::mutex> faceLock(shared_->lock);
    FT_Activate_Size(size_);
    FT_Matrix shear{0x10000, 0x3800, 0, 0x10000};
    FT_Set_Transform(f, italicShear_ ? &shear : nullptr, nullptr);
    if (FT_Load_Char(f, cp, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0)
        return;
    FT_GlyphSlot slot = f->glyph;
    if (boldSynth_ && slot->format == FT_GLYPH_FORMAT_OUTLINE)
        FT_Outline_Embolden(&slot->outline, boldStrength_);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return;
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width == 0 || bm.rows == 0) return;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = int(bm.width);
    g.height = int(bm.rows);
    g.stride = (g.width + 3) & ~3;
    g.coverage.assign(size_t(g.stride) * size_t(g.height), 0);
    for (int r = 0; r < g.height; ++r) {
        const unsigned char* src = bm.buffer + std::ptrdiff_t(r) * bm.pitch;
        std::copy(src, src + g.width, g.coverage.begin() + std::ptrdiff_t(r) * g.stride);
    }
}

FreeTypeFont::Glyph& FreeTypeFont::entry(char32_t cp) const {
    if (cp < 256) return low_[cp];
    auto it = cache_.find(cp);
    if (it != cache_.end()) return it->second;
    if (cache_.size() >= kMaxCachedGlyphs) cache_.clear();
    return cache_[cp];
}

FreeTypeFont::Glyph& FreeTypeFont::glyph(char32_t cp) const {
    Glyph& g = entry(cp);
    if (!g.loaded) {
        loadAdvance(cp, g);
        noteAdvance(cp, g.advance);
    }
    return g;
}

int FreeTypeFont::knownAdvance(char16_t c) const {
    return advances_.get(c);
}

void FreeTypeFont::noteAdvance(char32_t cp, int advance) const {
    if (cp >= 0x10000 || advance < 0 || advance > INT16_MAX) return;
    advances_.set(char16_t(cp), int16_t(advance));
}

int FreeTypeFont::charWidth(char16_t c) const {
    const char32_t cp = (c >= 0xD800 && c <= 0xDFFF) ? 0xFFFD : c;
    if (const int known = knownAdvance(char16_t(cp)); known >= 0) return known;
    std::lock_guard<std::mutex> lock(mu_);
    return glyph(cp).advance;
}

// Known advances are added up without a lock; the first character not yet measured takes
// the lock once for the rest of the string.
Size FreeTypeFont::textExtent(WStringView text) const {
    int width = 0;
    size_t i = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i];
        const int known = c >= 0xD800 && c <= 0xDFFF ? -1 : knownAdvance(c);
        if (known < 0) break;
        width += known;
    }
    if (i < text.size()) {
        std::lock_guard<std::mutex> lock(mu_);
        forEachCodePoint(text.substr(i), [&](char32_t cp) { width += glyph(cp).advance; });
    }
    return Size{width, tm_.height};
}

void FreeTypeFont::blit(Bitmap& target, const Rect& clip, int penX, int baseline, const Glyph& g,
                        uint32_t px) const {
    const int gx = penX + g.left, gy = baseline - g.top;
    const Rect r = Rect{gx, gy, gx + g.width, gy + g.height}.intersect(clip);
    if (r.isEmpty()) return;
    // A glyph the clip does not cut at the sides is blended by whole rows of its stride: the
    // padding has no coverage and leaves its pixels as they are.
    const bool whole = r.left == gx && r.right == gx + g.width && gx + g.stride <= target.width();
    const int n = whole ? g.stride : r.width();
    const uint8_t* cov = g.coverage.data() + size_t(r.top - gy) * size_t(g.stride) + (r.left - gx);
    uint32_t* row = target.row(r.top) + r.left;
    for (int y = r.top; y < r.bottom; ++y, cov += g.stride, row += target.width())
        raster::blendSpan(row, cov, n, px);
}

void FreeTypeFont::paintLine(Bitmap& target, const Rect& clip, int x, int y, WStringView text,
                             COLORREF color) const {
    const uint32_t px = Bitmap::toPixel(color);
    const int baseline = y + tm_.ascent;
    // Ink stays within a cell's height of its place (bearings, shear): a glyph farther
    // from the clip is only measured, so glyphs never shown are never rendered.
    const int reach = tm_.height;
    const bool rows = y + 2 * reach > clip.top && y - reach < clip.bottom;
    int pen = x;
    {
        std::lock_guard<std::mutex> lock(mu_);
        forEachCodePoint(text, [&](char32_t cp) {
            Glyph& g = glyph(cp);
            if (rows && pen + g.advance + reach > clip.left && pen - reach < clip.right) {
                if (!g.rendered) render(cp, g);
                if (!g.coverage.empty()) blit(target, clip, pen, baseline, g, px);
            }
            pen += g.advance;
        });
    }
    if (lf_.underline && pen > x) {
        const int top = baseline + underlineOffset_ - underlineThickness_ / 2;
        raster::fillBox(target, clip, Rect{x, top, pen, top + underlineThickness_}, px);
    }
}

}  // namespace plat
