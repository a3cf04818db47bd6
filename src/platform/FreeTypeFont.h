// The FreeType implementation of plat::Font, with its glyph cache. Internal to the platform
// layer: the rest of the system uses plat::Font.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Dc.h"

struct FT_FaceRec_;

namespace plat {

// A font file and the index of the face in it (a .ttc holds several).
struct FaceSource {
    std::string path;
    int index = 0;
};

class FreeTypeFont final : public Font {
  public:
    // Opens the face at the logical font's size; null when the file cannot be used.
    static std::shared_ptr<FreeTypeFont> open(const LogFont& lf, const FaceSource& source);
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
        bool loaded = false;
        int advance = 0;
        int left = 0, top = 0;  // bitmap origin relative to the pen on the baseline
        int width = 0, height = 0;
        std::vector<uint8_t> coverage;  // width x height, 0..255
    };

    explicit FreeTypeFont(const LogFont& lf) : lf_(lf) {}
    bool setUp();
    // Glyph of a code point; call with mu_ held. The reference is valid until the next call.
    const Glyph& glyph(char32_t cp) const;
    void load(char32_t cp, Glyph& g) const;
    void blit(Bitmap& target, const Rect& clip, int penX, int baseline, const Glyph& g,
              uint32_t px) const;

    LogFont lf_;
    TextMetrics tm_;
    FT_FaceRec_* face_ = nullptr;
    bool boldSynth_ = false;
    long boldStrength_ = 0;                             // 26.6
    long emSize64_ = 0;                                 // 26.6
    int underlineOffset_ = 1, underlineThickness_ = 1;  // below the baseline, pixels
    int scale_ = 1;                                     // the screen's scale when the font was made

    mutable std::mutex mu_;
    mutable Glyph low_[256];  // Latin-1, the common case, without hashing
    mutable std::unordered_map<char32_t, Glyph> cache_;
    static constexpr size_t kMaxCachedGlyphs = 2048;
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
