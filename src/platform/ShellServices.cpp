#include "platform/ShellServices.h"

#include <atomic>
#include <chrono>
#include <cstdlib>

#include "platform/MessageLoop.h"
#include "platform/ShellInternal.h"
#include "platform/Window.h"

namespace plat {

void ensureShellWindows() {
    createTaskBar();
    createSipWindows();
}

namespace {
std::atomic<int> nextPowerHandle{1};
}

PowerHandle setPowerRequirement(WStringView, int) {
    return nextPowerHandle++;
}

bool releasePowerRequirement(PowerHandle handle) {
    return handle > 0;
}

void systemIdleTimerReset() {}

// Tap-and-hold: the stylus held down and still for half a second.
namespace {

// Looks at the input that arrived while waiting: small moves are taken (they belong to the
// hold); anything else ends the hold and stays queued for the windows.
bool stillHeld(std::deque<InputEvent>& input, Point down) {
    while (!input.empty()) {
        const InputEvent& e = input.front();
        if (e.kind != InputEvent::Kind::StylusMove) return false;
        if (std::abs(e.x - down.x) > kHoldSlop || std::abs(e.y - down.y) > kHoldSlop) return false;
        input.pop_front();
    }
    return true;
}

}  // namespace

int recognizeGesture(Window* client, Point clientPoint, unsigned /*flags*/) {
    auto& loop = MessageLoop::instance();
    if (!client || !loop.stylusDown()) return 0;
    const Point down = client->clientToScreen(clientPoint);
    using Clock = std::chrono::steady_clock;
    const auto due = Clock::now() + std::chrono::milliseconds(kHoldTimeMs);
    while (!loop.quitting()) {
        if (!stillHeld(loop.input(), down)) return 0;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now()).count();
        if (left <= 0) return GN_CONTEXTMENU;
        loop.paintAndPresent();
        loop.fetchInput(int(left), false);
    }
    return 0;
}

void resetShellForTest() {
    resetNotifications();
    destroySipWindows();
    destroyTaskBar();
    resetUrlLauncher();
}

}  // namespace plat
