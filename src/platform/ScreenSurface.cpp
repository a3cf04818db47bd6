/*
 * Holds the one bitmap that serves as the phone's screen, reports its size and scale, and builds
 * the text dump. Scale and metrics are computed from the bitmap at each call, so they follow a
 * resize. The dump does not look at pixels: it joins a registered hook's text with descriptions of
 * dialogs, message boxes, notifications and the task bar.
 */
#include "platform/ScreenSurface.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/Dialog.h"
#include "platform/MessageBoxes.h"
#include "platform/ShellServices.h"

namespace plat {

namespace {

constexpr Size kDefaultScreen{240, 320};

Size screenSizeFromEnvironment() {
    Size size = kDefaultScreen;
    const char* text = std::getenv("QD_SCREEN");
    // A rejected text leaves size at the default, which the message then prints; an unset or empty
    // variable is silent.
    if (text && *text && !parseScreenSize(text, size))
        std::fprintf(stderr, "QD_SCREEN \"%s\" is not WxH; using %dx%d\n", text, size.cx, size.cy);
    return size;
}

std::mutex& hookMutex() {
    static std::mutex m;
    return m;
}

std::function<std::string()>& dumpHook() {
    static std::function<std::string()> hook;
    return hook;
}

}  // namespace

bool parseScreenSize(const char* text, Size& out) {
    int w = 0, h = 0, used = 0;
    // The %n is not counted in the result, and used marks where parsing stopped: "240x320a" stops
    // at 7, on the "a", and is refused.
    if (!text || std::sscanf(text, "%dx%d%n", &w, &h, &used) != 2 || text[used] != '\0')
        return false;
    if (w < 64 || h < 64 || w > 4096 || h > 4096) return false;
    out = Size{w, h};
    return true;
}

ScreenSurface::ScreenSurface() {
    Size s = screenSizeFromEnvironment();
    bitmap_ = Bitmap(s.cx, s.cy);
}

ScreenSurface& ScreenSurface::instance() {
    static ScreenSurface surface;
    return surface;
}

bool ScreenSurface::takeChanged() {
    const bool c = changed_;
    changed_ = false;
    return c;
}

void ScreenSurface::resize(int width, int height) {
    bitmap_ = Bitmap(width, height);
    changed_ = true;
}

int screenScale() {
    auto& s = ScreenSurface::instance();
    // A short side under 240 divides to 0, which max lifts to 1.
    return std::max(1, std::min(s.width(), s.height()) / 240);
}

int getSystemMetrics(int index) {
    auto& s = ScreenSurface::instance();
    switch (index) {
        case SM_CXSCREEN:
            return s.width();
        case SM_CYSCREEN:
            return s.height();
        default:
            return 0;
    }
}

void setScreenDumpHook(std::function<std::string()> hook) {
    std::lock_guard lock(hookMutex());
    dumpHook() = std::move(hook);
}

std::string screenDump() {
    std::function<std::string()> hook;
    {
        std::lock_guard lock(hookMutex());
        // Copied under the lock but called after its release, so a hook may itself register
        // another without deadlock.
        hook = dumpHook();
    }
    std::string text = hook ? hook() : std::string();
    if (!text.empty() && text.back() != '\n') text += '\n';
    text += describeDialogs();
    text += MessageBoxes::instance().describeOpen();
    text += describeNotifications();
    text += describeTaskBar();
    return text;
}

}  // namespace plat
