// Font creation: every face name maps to one CJK font file (WenQuanYi Zen Hei, or the file
// named by QD_FONT), found once; realised fonts are shared through a bounded cache.
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <tuple>

#include "platform/FreeTypeFont.h"
#include "platform/ScreenSurface.h"

namespace plat {

namespace {

constexpr const char* kCjkFontPath = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";
constexpr size_t kMaxCachedFonts = 64;

bool fileExists(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Asked once at start-up, with a configuration of our own that is freed again.
bool fontconfigMatch(FcConfig* config, const char* pattern, FaceSource& out) {
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!pat) return false;
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pat, &result);
    FcPatternDestroy(pat);
    if (!match) return false;
    FcChar8* file = nullptr;
    int index = 0;
    bool ok = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file;
    if (ok) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        out = FaceSource{reinterpret_cast<const char*>(file), index};
    }
    FcPatternDestroy(match);
    return ok;
}

// The font files to try first: QD_FONT, then the Debian CJK font.
std::vector<FaceSource> configuredSources() {
    std::vector<FaceSource> list;
    if (const char* env = std::getenv("QD_FONT"); env && *env) {
        if (fileExists(env))
            list.push_back(FaceSource{env, 0});
        else
            std::fprintf(stderr, "QD_FONT: no font file at %s, using the default font\n", env);
    }
    if (fileExists(kCjkFontPath)) list.push_back(FaceSource{kCjkFontPath, 0});
    return list;
}

// What fontconfig offers for Chinese and for any text; asked only when no configured file
// opens, since loading its configuration costs more than the rest of the start-up.
std::vector<FaceSource> fontconfigSources() {
    std::vector<FaceSource> list;
    if (FcConfig* config = FcInitLoadConfigAndFonts()) {
        FaceSource fc;
        if (fontconfigMatch(config, "WenQuanYi Zen Hei:lang=zh-cn", fc)) list.push_back(fc);
        if (fontconfigMatch(config, "sans-serif", fc)) list.push_back(fc);
        FcConfigDestroy(config);
    }
    return list;
}

struct FontRegistry {
    std::mutex mu;
    bool resolved = false;
    bool askedFontconfig = false;
    bool warnedQdFont = false;
    std::vector<FaceSource> sources;  // the first one that opened is moved to the front
    std::map<std::pair<std::string, int>, std::shared_ptr<SharedFace>> faces;  // kept
    std::map<std::tuple<int, int, bool, bool, WString, int>, FontPtr> cache;
};

FontRegistry& registry() {
    static FontRegistry r;
    return r;
}

// The shared face of a source, opened on first use (a file that does not open is asked
// again next time); call with the registry lock held.
std::shared_ptr<SharedFace> faceOf(FontRegistry& reg, const FaceSource& source) {
    std::shared_ptr<SharedFace>& face = reg.faces[{source.path, source.index}];
    if (!face) face = SharedFace::open(source);
    return face;
}

// The font from the first usable source of reg.sources from `from` on; call with the
// registry lock held.
std::shared_ptr<FreeTypeFont> openFrom(FontRegistry& reg, const LogFont& lf, size_t from) {
    const char* env = std::getenv("QD_FONT");
    for (size_t i = from; i < reg.sources.size(); ++i) {
        auto font = FreeTypeFont::open(lf, faceOf(reg, reg.sources[i]));
        if (!font && env && reg.sources[i].path == env && !reg.warnedQdFont) {
            reg.warnedQdFont = true;
            std::fprintf(stderr, "QD_FONT: %s is not a usable font, using the default font\n", env);
        }
        if (font) {
            if (i > 0) {
                std::rotate(reg.sources.begin(), reg.sources.begin() + std::ptrdiff_t(i),
                            reg.sources.begin() + std::ptrdiff_t(i) + 1);
            }
            return font;
        }
    }
    return nullptr;
}

// Opens the font from the first usable source; call with the registry lock held.
std::shared_ptr<FreeTypeFont> openFont(FontRegistry& reg, const LogFont& lf) {
    if (!reg.resolved) {
        reg.sources = configuredSources();
        reg.resolved = true;
    }
    if (auto font = openFrom(reg, lf, 0)) return font;
    if (!reg.askedFontconfig) {
        reg.askedFontconfig = true;
        const size_t known = reg.sources.size();
        for (FaceSource& s : fontconfigSources()) reg.sources.push_back(std::move(s));
        if (auto font = openFrom(reg, lf, known)) return font;
    }
    static bool warned = false;
    if (!warned) std::fprintf(stderr, "no usable font file found; text will not be drawn\n");
    warned = true;
    return FreeTypeFont::faceless(lf);
}

}  // namespace

FontPtr Font::create(const LogFont& asked) {
    LogFont lf = asked;
    if (lf.height == 0) lf.height = systemFontHeight();
    FontRegistry& reg = registry();
    std::lock_guard<std::mutex> lock(reg.mu);
    auto key =
        std::make_tuple(lf.height, lf.weight, lf.italic, lf.underline, lf.face, screenScale());
    if (auto it = reg.cache.find(key); it != reg.cache.end()) return it->second;
    FontPtr font = openFont(reg, lf);
    // Holders keep their fonts; dropping the table only stops sharing for new requests.
    if (reg.cache.size() >= kMaxCachedFonts) reg.cache.clear();
    reg.cache.emplace(std::move(key), font);
    return font;
}

int systemFontHeight() {
    return kSystemFontHeight * screenScale();
}

FontPtr defaultFont() {
    // Kept per height: the screen's size is fixed before windows exist, but tests change it.
    static std::mutex mu;
    static FontPtr font;
    const int height = systemFontHeight();
    std::lock_guard<std::mutex> lock(mu);
    if (!font || font->logFont().height != height)
        font = Font::create(LogFont{height, 400, false, false, u"System"});
    return font;
}

}  // namespace plat
