/*
 * Keeps the process's one backend and picks it from the environment. The first backend() call
 * builds it unless setBackend() has already installed one. QD_BACKEND, or without it the presence
 * of a display, chooses between the SDL window and headless; the zoom is read only on the way to
 * the first, the script only for the second.
 */
#include "platform/Backend.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "platform/Messages.h"
#include "platform/ScreenSurface.h"

namespace plat {

namespace {

// Never destroyed: detached threads may outlive main, and the shell's windows are never
// torn down, so the backend stays as long as the process.
std::unique_ptr<Backend>& holder() {
    static auto* b = new std::unique_ptr<Backend>;
    return *b;
}

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// 0 = choose from the desktop's size.
int zoomFromEnvironment() {
    const std::string z = env("QD_ZOOM");
    if (z.empty()) return 0;
    char* end = nullptr;
    const long v = std::strtol(z.c_str(), &end, 10);
    // *end catches trailing text such as "3x"; a number too big for long is clamped by strtol and
    // fails v > 8.
    if (*end || v < 1 || v > 8) {
        std::fprintf(stderr, "QD_ZOOM \"%s\" is not a whole number from 1 to 8\n", z.c_str());
        return 0;
    }
    return int(v);
}

std::unique_ptr<std::istream> scriptFromEnvironment() {
    const std::string path = env("QD_SCRIPT");
    if (path.empty()) return nullptr;
    if (path == "-") return std::make_unique<std::istream>(std::cin.rdbuf());
    auto file = std::make_unique<std::ifstream>(path);
    if (!*file) {
        std::fprintf(stderr, "QD_SCRIPT: cannot read %s\n", path.c_str());
        std::exit(2);
    }
    return file;
}

}  // namespace

void queueKeyDown(std::deque<InputEvent>& out, unsigned vk, bool autoRepeat, char16_t ch) {
    // The first press is never added to: a press and three repeats without a character leave two
    // entries, with repeat 1 and 3. A Char queued in between ends the merging, since it is then
    // the last entry.
    if (autoRepeat && !out.empty()) {
        InputEvent& last = out.back();
        if (last.kind == InputEvent::Kind::KeyDown && last.code == vk && (last.flags & KF_REPEAT)) {
            ++last.repeat;
            return;
        }
    }
    const unsigned flags = autoRepeat ? KF_REPEAT : 0;
    out.push_back(InputEvent{InputEvent::Kind::KeyDown, vk, 1, flags});
    if (ch) out.push_back(InputEvent{InputEvent::Kind::Char, ch, 1, flags});
}

Backend& backend() {
    auto& b = holder();
    if (!b) b = createBackendFromEnvironment();
    return *b;
}

// Destroys the backend held before, so references from backend() become invalid; after a null, the
// next backend() builds one again.
void setBackend(std::unique_ptr<Backend> b) {
    holder() = std::move(b);
}

bool hasBackend() {
    return holder() != nullptr;
}

std::unique_ptr<Backend> createBackendFromEnvironment() {
    std::string choice = env("QD_BACKEND");
    const bool asked = !choice.empty();
    if (!asked)
        choice = env("DISPLAY").empty() && env("WAYLAND_DISPLAY").empty() ? "headless" : "sdl";
    if (choice == "sdl") {
        auto& s = ScreenSurface::instance();
        std::string error;
        if (auto b = createSdlBackend(Size{s.width(), s.height()}, zoomFromEnvironment(), &error))
            return b;
        std::fprintf(stderr, "cannot open the SDL window (%s)\n", error.c_str());
        // Only a backend chosen by default may fall back to headless.
        if (asked) std::exit(1);
        std::fprintf(stderr, "running headless\n");
    } else if (choice != "headless") {
        std::fprintf(stderr, "QD_BACKEND \"%s\" is not sdl or headless\n", choice.c_str());
        std::exit(1);
    }
    return createHeadlessBackend(scriptFromEnvironment(), true);
}

}  // namespace plat
