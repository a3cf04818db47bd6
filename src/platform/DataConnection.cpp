/*
 * Answers connection requests from a mode and a count of held connections, without touching a
 * network. All calls share one State behind its mutex, and the mode is worked out anew on each
 * query, from the test override or else the environment. Establishing raises the count and
 * releasing lowers it, but the count decides whether the connection is up only in Off mode.
 */
#include "platform/DataConnection.h"

#include <cstdlib>
#include <mutex>

#include "platform/UiThread.h"

namespace plat {
namespace {

enum class Mode { Up, UpDirect, UpGateway, Off, Fail };

struct State {
    std::mutex mutex;
    bool overridden = false;
    std::string override;
    // Starts at 1 because 0 is the handle of a failed request.
    DataConnectionHandle nextHandle = 1;
    int held = 0;
    DataConnectionRequest last;
};

State& state() {
    static State s;
    return s;
}

Mode parseMode(std::string_view text) {
    if (text == "net") return Mode::UpDirect;
    if (text == "wap") return Mode::UpGateway;
    if (text == "off") return Mode::Off;
    if (text == "fail") return Mode::Fail;
    return Mode::Up;  // unset, "ok" or anything unknown: the host network is there
}

// Caller holds the mutex.
Mode currentMode(const State& s) {
    if (s.overridden) return parseMode(s.override);
    const char* env = std::getenv("QD_DATACONN");
    // A string_view must not be built from a null pointer, so an unset variable becomes an empty
    // view, which parses as Up.
    return parseMode(env ? std::string_view(env) : std::string_view());
}

}  // namespace

DataConnectionHandle establishDataConnection(const Guid& destination, bool exclusive,
                                             int timeoutMs) {
    assertMayBlock("a data connection request");
    State& s = state();
    std::lock_guard lock(s.mutex);
    // Recorded before the mode is checked, so a request that fails is still reported by
    // lastDataConnectionRequest.
    s.last = DataConnectionRequest{destination, exclusive, timeoutMs};
    if (currentMode(s) == Mode::Fail) return 0;
    ++s.held;
    return s.nextHandle++;
}

void releaseDataConnection(DataConnectionHandle handle) {
    if (handle == 0) return;
    State& s = state();
    std::lock_guard lock(s.mutex);
    // Handles are counted, not looked up. The check keeps the count from going negative when a
    // handle is released after the test hook has reset it to 0.
    if (s.held > 0) --s.held;
}

bool dataConnectionUp() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    switch (currentMode(s)) {
        case Mode::Fail:
            return false;
        case Mode::Off:
            // After two requests and one release the count is 1, so the connection stays up until
            // the second release.
            return s.held > 0;
        default:
            return true;
    }
}

AccessPointKind accessPointKind() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    switch (currentMode(s)) {
        case Mode::UpDirect:
            return AccessPointKind::Direct;
        case Mode::UpGateway:
            return AccessPointKind::Gateway;
        default:
            return AccessPointKind::Unknown;
    }
}

DataConnectionRequest lastDataConnectionRequest() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.last;
}

void setDataConnectionModeForTest(std::string_view mode) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.overridden = !mode.empty();
    s.override = std::string(mode);
    // nextHandle is left running, so handles given out before the reset are not issued again.
    s.held = 0;
    s.last = DataConnectionRequest{};
}

}  // namespace plat
