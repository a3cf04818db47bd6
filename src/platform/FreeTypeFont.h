// The FreeType implementation of plat::Font, with its glyph cache. Internal to the platform
// layer: the rest of the system uses plat::Font.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/BmpTable.h"
#include "platform/Dc.h"

struct FT_FaceRec_;
struct FT_SizeRec_;

namespace plat {

// A font file and the index of the face in it (a .ttc holds several).
struct FaceSource {
    std::string path;
    int index = 0;
};

// A font file's face, opened once and shared by the fonts of every size made from it, so
// that what FreeType learns about a face (the auto-hinter's analysis of its scripts, which
// walks the whole character map) is learnt once. One thread at a time uses it, under `lock`.
class SharedFace {
  public:
    // Null when the file cannot be opened or its face is no scalable font.
    static std::shared_ptr<SharedFace> open(const FaceSource& source);
    ~SharedFace();
    SharedFace(const SharedFace&) = delete;
    SharedFace& operator=(const SharedFace&) = delete;

    FT_FaceRec_* face() const { return face_; }
    std::mutex lock;

  private:
    SharedFace() = default;
    FT_FaceRec_* face_ = nullptr;
};

class FreeTypeFont final : public Font {
  public:
    // The face at the logical font's size; null when the face cannot take it.
    static std::shared_ptr<FreeTypeFont> open(const LogFont& lf, std::shared_ptr<SharedFace> face);
    // A font without a face: it measures (half the cell height per character) and paints
    // nothing. Used only when no font file can be opened at all.
    static std::shared_ptr<FreeTypeFont> faceless(const LogFont& lf);
    ~FreeTypeFont() override;

    const LogFont& logFont() const override { return lf_; }
    const TextMetrics& metrics() const override { return tm_; }
    int charWidth(char16_t c) const override;
    Size textExtent(WStringView text) const override;
    void paintLine(Bitmap& target, const Rect& clip, int x, int y, WStringView text,
                   COLORREF color) const override;

    // Logical heights are clamped to this many pixels, so that a bad size from a style
    // sheet cannot ask for huge glyphs.
    static constexpr int kMaxHeight = 512;

  private:
    struct Glyph {
        bool loaded = false;    // the advance is known
        bool rendered = false;  // the coverage too (made when the glyph is first drawn)
        int advance = 0;
        int left = 0, top = 0;  // bitmap origin relative to the pen on the baseline
        int width = 0, height = 0;
        // height rows of `stride` bytes (width rounded up to whole blocks of four, the rest
        // 0), 0..255, so that a row is blended four pixels at a time
        int stride = 0;
        std::vector<uint8_t> coverage;
    };

    explicit FreeTypeFont(const LogFont& lf) : lf_(lf) {}
    bool setUp();
    // Glyph of a code point with its advance; its coverage is rendered when it is first
    // drawn (render). Call with mu_ held. The reference is valid until the next call.
    Glyph& glyph(char32_t cp) const;
    Glyph& entry(char32_t cp) const;
    // The advance from the font's metrics: most glyphs of a page are measured, few drawn.
    void loadAdvance(char32_t cp, Glyph& g) const;
    // The outline rendered into the coverage; the advance stays the one measured.
    void render(char32_t cp, Glyph& g) const;
    // The advance of a BMP character measured before, else -1; needs no lock.
    int knownAdvance(char16_t c) const;
    void noteAdvance(char32_t cp, int advance) const;  // with mu_ held
    void blit(Bitmap& target, const Rect& clip, int penX, int baseline, const Glyph& g,
              uint32_t px) const;

    LogFont lf_;
    TextMetrics tm_;
    std::shared_ptr<SharedFace> shared_;
    FT_FaceRec_* face_ = nullptr;  // shared_'s face, used under its lock
    FT_SizeRec_* size_ = nullptr;  // this font's size of the face
    bool boldSynth_ = false;
    bool italicShear_ = false;
    long boldStrength_ = 0;                             // 26.6
    long emSize64_ = 0;                                 // 26.6
    int underlineOffset_ = 1, underlineThickness_ = 1;  // below the baseline, pixels
    int scale_ = 1;                                     // the screen's scale when the font was made

    mutable std::mutex mu_;
    mutable Glyph low_[256];  // Latin-1, the common case, without hashing
    mutable std::unordered_map<char32_t, Glyph> cache_;
    static constexpr size_t kMaxCachedGlyphs = 2048;
    // Advances of the BMP characters measured so far, in blocks of 256 made on first use
    // (-1: not yet measured): measuring a string takes no lock and no hash look-up.
    mutable BmpTable<int16_t, -1> advances_;
};

// Code points of UTF-16 text, lone surrogates as U+FFFD.
template <typename Fn>
void forEachCodePoint(WStringView text, Fn fn) {
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        fn(c);
    }
}

}  // namespace plat
