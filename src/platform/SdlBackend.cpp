// The SDL2 backend: a desktop window showing the phone's screen, zoomed by an integer
// factor. The keyboard stands in for the phone's keys, the mouse for the stylus, the
// window's focus for activation. The only file that includes SDL.
//
// The SDL library is opened when this backend is made, not linked: it pulls some fifty
// libraries (sound, X11, Wayland) whose loading would double a headless start-up.
#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "platform/Backend.h"
#include "platform/MessageLoop.h"
#include "platform/Messages.h"
#include "platform/UiThread.h"

namespace plat {

namespace {

// clang-format off
#define QD_SDL_FUNCTIONS(X)                                                                    \
    X(SDL_CreateRenderer) X(SDL_CreateTexture) X(SDL_CreateWindow) X(SDL_DestroyRenderer)      \
    X(SDL_DestroyTexture) X(SDL_DestroyWindow) X(SDL_GetCurrentVideoDriver)                    \
    X(SDL_GetDesktopDisplayMode) X(SDL_GetDisplayUsableBounds) X(SDL_GetError)                 \
    X(SDL_GetMouseState) X(SDL_InitSubSystem) X(SDL_PollEvent) X(SDL_QuitSubSystem)            \
    X(SDL_RenderClear) X(SDL_RenderCopy) X(SDL_RenderPresent) X(SDL_SetHint)                   \
    X(SDL_StartTextInput) X(SDL_UpdateTexture) X(SDL_WaitEventTimeout) X(SDL_PushEvent)      \
    X(SDL_RegisterEvents)
// clang-format on

struct SdlLibrary {
#define QD_SDL_POINTER(name) decltype(&::name) name = nullptr;
    QD_SDL_FUNCTIONS(QD_SDL_POINTER)
#undef QD_SDL_POINTER
    bool loaded = false;
};

SdlLibrary sdlLibrary;

// Opens the library once; false (with the reason) when it or one of its functions is missing.
bool loadSdl(std::string* error) {
    if (sdlLibrary.loaded) return true;
    void* lib = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        if (error) *error = std::string("cannot load SDL2: ") + dlerror();
        return false;
    }
    SdlLibrary loaded;
#define QD_SDL_LOAD(name)                                                 \
    loaded.name = reinterpret_cast<decltype(&::name)>(dlsym(lib, #name)); \
    if (!loaded.name) {                                                   \
        if (error) *error = "SDL2 lacks " #name;                          \
        return false;                                                     \
    }
    QD_SDL_FUNCTIONS(QD_SDL_LOAD)
#undef QD_SDL_LOAD
    loaded.loaded = true;
    sdlLibrary = loaded;
    return true;
}

// From here on every SDL call goes through the opened library (a call left out here would
// name the unlinked library and fail to link).
#define QD_SDL_REDIRECT(name) sdlLibrary.name
#define SDL_CreateRenderer QD_SDL_REDIRECT(SDL_CreateRenderer)
#define SDL_CreateTexture QD_SDL_REDIRECT(SDL_CreateTexture)
#define SDL_CreateWindow QD_SDL_REDIRECT(SDL_CreateWindow)
#define SDL_DestroyRenderer QD_SDL_REDIRECT(SDL_DestroyRenderer)
#define SDL_DestroyTexture QD_SDL_REDIRECT(SDL_DestroyTexture)
#define SDL_DestroyWindow QD_SDL_REDIRECT(SDL_DestroyWindow)
#define SDL_GetCurrentVideoDriver QD_SDL_REDIRECT(SDL_GetCurrentVideoDriver)
#define SDL_GetDesktopDisplayMode QD_SDL_REDIRECT(SDL_GetDesktopDisplayMode)
#define SDL_GetDisplayUsableBounds QD_SDL_REDIRECT(SDL_GetDisplayUsableBounds)
#define SDL_GetError QD_SDL_REDIRECT(SDL_GetError)
#define SDL_GetMouseState QD_SDL_REDIRECT(SDL_GetMouseState)
#define SDL_InitSubSystem QD_SDL_REDIRECT(SDL_InitSubSystem)
#define SDL_PollEvent QD_SDL_REDIRECT(SDL_PollEvent)
#define SDL_QuitSubSystem QD_SDL_REDIRECT(SDL_QuitSubSystem)
#define SDL_RenderClear QD_SDL_REDIRECT(SDL_RenderClear)
#define SDL_RenderCopy QD_SDL_REDIRECT(SDL_RenderCopy)
#define SDL_RenderPresent QD_SDL_REDIRECT(SDL_RenderPresent)
#define SDL_SetHint QD_SDL_REDIRECT(SDL_SetHint)
#define SDL_StartTextInput QD_SDL_REDIRECT(SDL_StartTextInput)
#define SDL_UpdateTexture QD_SDL_REDIRECT(SDL_UpdateTexture)
#define SDL_WaitEventTimeout QD_SDL_REDIRECT(SDL_WaitEventTimeout)
#define SDL_PushEvent QD_SDL_REDIRECT(SDL_PushEvent)
#define SDL_RegisterEvents QD_SDL_REDIRECT(SDL_RegisterEvents)

// The event that work posted to the user-interface thread puts into SDL's queue, so that
// the loop's wait for input also ends for the work (0: not registered yet).
std::atomic<uint32_t> wakeEvent{0};

void pushWakeEvent() {
    if (const uint32_t type = wakeEvent.load()) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    }
}

using Kind = InputEvent::Kind;

unsigned virtualKey(const SDL_Keysym& k) {
    const bool shift = (k.mod & KMOD_SHIFT) != 0;
    const SDL_Keycode c = k.sym;
    if (c == SDLK_ASTERISK || c == SDLK_KP_MULTIPLY || (c == SDLK_8 && shift)) return VK_TSTAR;
    if (c == SDLK_HASH || (c == SDLK_3 && shift)) return VK_TPOUND;
    if (c >= SDLK_0 && c <= SDLK_9) return unsigned('0' + (c - SDLK_0));
    if (c >= SDLK_KP_1 && c <= SDLK_KP_9) return unsigned('1' + (c - SDLK_KP_1));
    if (c == SDLK_KP_0) return '0';
    if (c >= SDLK_a && c <= SDLK_z) return unsigned('A' + (c - SDLK_a));
    if (c >= SDLK_F1 && c <= SDLK_F12) return VK_F1 + unsigned(c - SDLK_F1);
    switch (c) {
        case SDLK_LEFT:
            return VK_LEFT;
        case SDLK_UP:
            return VK_UP;
        case SDLK_RIGHT:
            return VK_RIGHT;
        case SDLK_DOWN:
            return VK_DOWN;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return VK_RETURN;
        case SDLK_BACKSPACE:
            return VK_BACK;
        case SDLK_ESCAPE:
            return VK_ESCAPE;
        case SDLK_TAB:
            return VK_TAB;
        case SDLK_SPACE:
            return VK_SPACE;
        case SDLK_PAGEUP:
            return VK_PRIOR;
        case SDLK_PAGEDOWN:
            return VK_NEXT;
        case SDLK_HOME:
            return VK_HOME;
        case SDLK_END:
            return VK_END;
        case SDLK_INSERT:
            return VK_INSERT;
        case SDLK_DELETE:
            return VK_DELETE;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return VK_SHIFT;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return VK_CONTROL;
        default:
            return 0;
    }
}

// Keys whose character SDL does not send as text; the translation of key messages makes one.
char16_t controlChar(unsigned vk) {
    switch (vk) {
        case VK_RETURN:
        case VK_BACK:
        case VK_ESCAPE:
        case VK_TAB:
            return charForKey(vk);
        default:
            return 0;
    }
}

// The largest whole zoom at which the window, with room for its frame and title bar, fits
// the desktop's usable area (never below 1); 0 when the desktop's size is unknown.
int fittingZoom(Size screen) {
    SDL_Rect area{};
    if (SDL_GetDisplayUsableBounds(0, &area) != 0) {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return 0;
        area.w = mode.w;
        area.h = mode.h;
    }
    return std::max(1, std::min(area.w * 9 / 10 / screen.cx, area.h * 9 / 10 / screen.cy));
}

// SDL's drivers that show nothing; they count only when SDL_VIDEODRIVER asks for them.
bool showsNothing(const char* driver) {
    if (std::getenv("SDL_VIDEODRIVER")) return false;
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

class SdlBackend : public Backend {
  public:
    SdlBackend(Size screen, int zoom) : screen_(screen), zoom_(zoom) {}
    ~SdlBackend() override {
        setWakeHook(nullptr);
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool open(std::string* error);
    const char* name() const override { return "sdl"; }
    void poll(int waitMs, bool wakeOnWork, std::deque<InputEvent>& out) override;
    void present(const Bitmap& screen) override;

  private:
    void translate(const SDL_Event& e, std::deque<InputEvent>& out);
    void key(const SDL_KeyboardEvent& k, std::deque<InputEvent>& out);
    void windowEvent(const SDL_WindowEvent& w, std::deque<InputEvent>& out);
    void stylus(Kind kind, int x, int y, std::deque<InputEvent>& out) {
        x = std::clamp(x / zoom_, 0, screen_.cx - 1);
        y = std::clamp(y / zoom_, 0, screen_.cy - 1);
        out.push_back(InputEvent{kind, 0, 1, 0, x, y});
    }

    Size screen_;
    int zoom_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool announced_ = false;
    std::unordered_map<SDL_Scancode, unsigned> down_;  // the key code each held key went down as
};

bool SdlBackend::open(std::string* error) {
    auto fail = [&](const char* what) {
        if (error) *error = std::string(what) + ": " + SDL_GetError();
        return false;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("SDL_Init");
    if (showsNothing(SDL_GetCurrentVideoDriver())) {
        if (error)
            *error =
                "no desktop to show it on: set DISPLAY or WAYLAND_DISPLAY, or use "
                "QD_BACKEND=headless";
        return false;
    }
    const int fit = fittingZoom(screen_);
    if (zoom_ <= 0) {
        zoom_ = fit > 0 ? std::min(fit, 3) : 1;
    } else if (fit > 0 && zoom_ > fit) {
        std::fprintf(stderr, "QD_ZOOM %d makes the window larger than the desktop; using %d\n",
                     zoom_, fit);
        zoom_ = fit;
    }
    window_ = SDL_CreateWindow("QD Pilot", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               screen_.cx * zoom_, screen_.cy * zoom_, SDL_WINDOW_SHOWN);
    if (!window_) return fail("SDL_CreateWindow");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // The click that brings the window up is a tap too, as on the phone; SDL drops it
    // otherwise.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return fail("SDL_CreateRenderer");
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 screen_.cx, screen_.cy);
    if (!texture_) return fail("SDL_CreateTexture");
    SDL_StartTextInput();
    const uint32_t type = SDL_RegisterEvents(1);
    if (type != uint32_t(-1)) {
        wakeEvent.store(type);
        setWakeHook(pushWakeEvent);
    }
    return true;
}

void SdlBackend::poll(int waitMs, bool wakeOnWork, std::deque<InputEvent>& out) {
    SDL_Event e;
    const size_t before = out.size();
    while (SDL_PollEvent(&e)) translate(e, out);
    // Work posted before the wake event existed (at start-up) pushed none: it is not waited for.
    if (out.size() > before || waitMs <= 0 || (wakeOnWork && workPending())) return;
    // Posted work pushes its wake event, so the wait may last until the next timer. Without
    // the event (none could be registered) short slices keep the latency low.
    if (SDL_WaitEventTimeout(&e, wakeEvent.load() ? waitMs : std::min(waitMs, 10))) {
        translate(e, out);
        while (SDL_PollEvent(&e)) translate(e, out);
    }
}

void SdlBackend::present(const Bitmap& screen) {
    if (screen.width() != screen_.cx || screen.height() != screen_.cy) return;
    SDL_UpdateTexture(texture_, nullptr, screen.data(), screen.width() * 4);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

void SdlBackend::translate(const SDL_Event& e, std::deque<InputEvent>& out) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            key(e.key, out);
            break;
        case SDL_TEXTINPUT:
            for (char16_t u : fromUtf8(e.text.text)) out.push_back(InputEvent{Kind::Char, u});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT)
                stylus(e.type == SDL_MOUSEBUTTONDOWN ? Kind::StylusDown : Kind::StylusUp,
                       e.button.x, e.button.y, out);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.state & SDL_BUTTON_LMASK)
                stylus(Kind::StylusMove, e.motion.x, e.motion.y, out);
            break;
        case SDL_WINDOWEVENT:
            windowEvent(e.window, out);
            break;
        case SDL_QUIT:
            out.push_back(InputEvent{Kind::Close});
            break;
        default:
            break;
    }
}

void SdlBackend::key(const SDL_KeyboardEvent& k, std::deque<InputEvent>& out) {
    if (k.type == SDL_KEYUP) {
        auto it = down_.find(k.keysym.scancode);
        if (it == down_.end()) return;
        out.push_back(InputEvent{Kind::KeyUp, it->second, 1, KF_REPEAT | KF_UP});
        down_.erase(it);
        return;
    }
    auto held = down_.find(k.keysym.scancode);
    const unsigned vk = held != down_.end() ? held->second : virtualKey(k.keysym);
    if (!vk) return;
    down_[k.keysym.scancode] = vk;
    queueKeyDown(out, vk, k.repeat != 0, controlChar(vk));
}

void SdlBackend::windowEvent(const SDL_WindowEvent& w, std::deque<InputEvent>& out) {
    switch (w.event) {
        case SDL_WINDOWEVENT_SHOWN:
            if (!announced_)
                std::fprintf(stderr, "SDL window shown %dx%d zoom %d\n", screen_.cx, screen_.cy,
                             zoom_);
            announced_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // A click that brings the window up activates through the stylus press instead.
            if (!(SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK))
                out.push_back(InputEvent{Kind::Activate});
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            out.push_back(InputEvent{Kind::Deactivate});
            break;
        case SDL_WINDOWEVENT_CLOSE:
            out.push_back(InputEvent{Kind::Close});
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            SDL_RenderClear(renderer_);
            SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
            SDL_RenderPresent(renderer_);
            break;
        default:
            break;
    }
}

}  // namespace

std::unique_ptr<Backend> createSdlBackend(Size screen, int zoom, std::string* error) {
    if (!loadSdl(error)) return nullptr;
    auto b = std::make_unique<SdlBackend>(screen, zoom);
    if (!b->open(error)) return nullptr;
    return b;
}

}  // namespace plat
