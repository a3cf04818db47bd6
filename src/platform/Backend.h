// The host side of the window system: where input comes from and where the screen surface is
// shown. Chosen by QD_BACKEND: "sdl" (a desktop window; the default when a display is
// available) or "headless" (no window; an input script drives the program).
#pragma once

#include <deque>
#include <istream>
#include <memory>
#include <optional>
#include <string>

#include "platform/Gdi.h"
#include "platform/Str.h"

namespace plat {

// One piece of host input, in the phone's terms.
struct InputEvent {
    enum class Kind {
        KeyDown,     // code = virtual key; repeat and flags as WM_KEYDOWN carries them
        KeyUp,       // code = virtual key
        Char,        // code = one UTF-16 unit
        StylusDown,  // x, y: screen coordinates
        StylusUp,
        StylusMove,
        Activate,    // the host gave the program the focus
        Deactivate,  // ... and took it away
        Close,       // the host window's close button: WM_CLOSE to the main window
        Quit,        // end the message loop
    };
    Kind kind = Kind::KeyDown;
    unsigned code = 0;
    unsigned repeat = 1;
    unsigned flags = 0;
    int x = 0;
    int y = 0;
};

// What a backend is told about a message box.
struct BoxInfo {
    WString caption;
    WString text;
    unsigned type = 0;
};

class Backend {
  public:
    virtual ~Backend() = default;
    virtual const char* name() const = 0;
    // Appends the host's input to `out`, waiting up to waitMs (0: do not wait) when there is
    // none. With wakeOnWork the wait also ends when work is posted to the user-interface
    // thread (the loop will run it); modal waits pass false.
    virtual void poll(int waitMs, bool wakeOnWork, std::deque<InputEvent>& out) = 0;
    // Shows the screen surface.
    virtual void present(const Bitmap& screen) = 0;
    // A message box opened: an answer closes it at once; none leaves it to the user.
    virtual std::optional<int> answerFor(const BoxInfo&) { return std::nullopt; }
    virtual void boxClosed(const BoxInfo&, int /*result*/) {}
    // The notification bubble was added, updated or removed.
    virtual void notificationChanged(const char* /*what*/, WStringView /*title*/,
                                     WStringView /*text*/) {}
};

// Queues a key-down as the platform's message queue does: an auto-repeat that finds the
// same key's auto-repeat still waiting at the end of the queue adds to its repeat count
// instead. `ch` (when not 0) is the character the key makes, queued after a new key-down.
void queueKeyDown(std::deque<InputEvent>& out, unsigned vk, bool autoRepeat, char16_t ch);

// The backend in use; made from the environment on first use.
Backend& backend();
void setBackend(std::unique_ptr<Backend> backend);
bool hasBackend();

std::unique_ptr<Backend> createBackendFromEnvironment();
// Null with a reason in *error when SDL or its window cannot start.
std::unique_ptr<Backend> createSdlBackend(Size screen, int zoom, std::string* error);
// `script` null: no input at all. `exitAtEnd`: the end of the script closes the program as
// "quit" does.
std::unique_ptr<Backend> createHeadlessBackend(std::unique_ptr<std::istream> script,
                                               bool exitAtEnd = true);

// The affirmative (true) or negative answer of a box of that type: OK/Yes, Cancel/No, and
// OK either way for a box with one button.
int boxAnswer(unsigned type, bool affirmative);

}  // namespace plat
