/*
 * Input that a test feeds waits in the fake backend until a message loop pass polls for it, and
 * the recording window then turns the messages it gets into text lines that the test compares.
 * Feeding alone changes nothing, so a test feeds, pumps and then checks the log or the screen
 * pixels. The loop runs on the test's own thread, which is why waiting for a result means running
 * passes. Set-up and tear-down replace the state shared by all tests: the screen surface, the
 * backend, the window manager and the loop.
 */
#include "WindowFixture.h"

#include <algorithm>
#include <chrono>

#include "platform/MessageBoxes.h"
#include "platform/MessageLoop.h"
#include "platform/ScreenSurface.h"
#include "platform/ShellServices.h"
#include "platform/UiThread.h"
#include "platform/WindowManager.h"

namespace wintest {

using namespace plat;

// Queued events are appended to `out` together and the call returns without waiting; the idle wait
// is reached with an empty queue.
void FakeBackend::poll(int waitMs, bool wakeOnWork, std::deque<InputEvent>& out) {
    if (!pending.empty()) {
        out.insert(out.end(), pending.begin(), pending.end());
        pending.clear();
        return;
    }
    // The cap keeps a pass short whatever the loop asks for: a wait of 1000 ms becomes 5, one of 0
    // stays 0.
    idleWait(std::min(waitMs, 5), wakeOnWork);
}

void FakeBackend::notificationChanged(const char* what, WStringView title, WStringView text) {
    notifications.push_back(std::string(what) + " [" + toUtf8(title) + "] " + toUtf8(text));
}

bool RecordingWindow::has(const std::string& entry) const {
    return std::find(log.begin(), log.end(), entry) != log.end();
}

// The prefix must start the entry: "down" counts "down 5 6" but not "keydown 65 1 0". End it with
// a space where numbers follow, as "user 1" also matches "user 1024 0 0".
int RecordingWindow::count(const std::string& prefix) const {
    return int(matching(prefix).size());
}

std::vector<std::string> RecordingWindow::matching(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& e : log)
        if (e.compare(0, prefix.size(), prefix) == 0) out.push_back(e);
    return out;
}

// The entry is written before the base class handles the message, so messages sent from inside a
// handler are logged after the one that caused them.
LRESULT RecordingWindow::windowProc(unsigned msg, WPARAM w, LPARAM l) {
    // The low word of `l` is the repeat count and the high word the flags: w = 65 with l =
    // 0xC0000001 gives "65 1 C000".
    auto key = [&](const char* name) {
        char flags[16];
        std::snprintf(flags, sizeof flags, "%X", HIWORD(uintptr_t(l)));
        log.push_back(std::string(name) + " " + std::to_string(w) + " " +
                      std::to_string(LOWORD(uintptr_t(l))) + " " + flags);
    };
    auto point = [&](const char* name) {
        log.push_back(std::string(name) + " " + std::to_string(GET_X_LPARAM(l)) + " " +
                      std::to_string(GET_Y_LPARAM(l)));
    };
    switch (msg) {
        case WM_CREATE:
            log.push_back("create");
            break;
        case WM_DESTROY:
            log.push_back("destroy");
            break;
        case WM_SIZE:
            log.push_back("size " + std::to_string(w) + " " + std::to_string(LOWORD(l)) + " " +
                          std::to_string(HIWORD(l)));
            break;
        case WM_ACTIVATE:
            log.push_back("activate " + std::to_string(LOWORD(w)) + " " +
                          std::to_string(HIWORD(w)));
            break;
        case WM_KEYDOWN:
            key("keydown");
            break;
        case WM_KEYUP:
            key("keyup");
            break;
        case WM_CHAR:
            key("char");
            break;
        case WM_LBUTTONDOWN:
            point("down");
            break;
        case WM_LBUTTONUP:
            point("up");
            break;
        case WM_MOUSEMOVE:
            point("move");
            break;
        case WM_COMMAND:
            log.push_back("command " + std::to_string(LOWORD(w)));
            break;
        case WM_CLOSE:
            log.push_back("close");
            break;
        default:
            if (msg >= WM_USER)
                log.push_back("user " + std::to_string(msg) + " " + std::to_string(w) + " " +
                              std::to_string(l));
            break;
    }
    return Window::windowProc(msg, w, l);
}

void RecordingWindow::onPaint(WindowDc& dc) {
    ++paints;
    if (fill) dc.fillRect(dc.clientRect(), *fill);
}

LRESULT RecordingWindow::onUserMessage(unsigned, WPARAM, LPARAM) {
    userThread = std::this_thread::get_id();
    return userAnswer;
}

void RecordingWindow::onClose() {
    if (closeDestroys) destroy();
}

void WindowTest::SetUp() {
    initUiThread();
    ScreenSurface::instance().resize(240, 320);
    auto fake = std::make_unique<FakeBackend>();
    // The plain pointer is taken before the move, which leaves `fake` empty.
    backend = fake.get();
    setBackend(std::move(fake));
}

void WindowTest::TearDown() {
    MessageBoxes::instance().resetForTest();
    resetShellForTest();
    WindowManager::instance().resetForTest();
    MessageLoop::instance().resetForTest();
    // Work still queued runs while the backend and the user-interface thread are in place, so that
    // it cannot run in the next test.
    runPending();
    setBackend(nullptr);
    leaveUiThreadForTest();
}

void WindowTest::pump(int passes) {
    for (int i = 0; i < passes; ++i) MessageLoop::instance().pass(0, true);
}

bool WindowTest::pumpUntil(const std::function<bool()>& cond, int timeoutMs) {
    const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!cond()) {
        // The condition is tested first, so one that came true during the last pass counts even
        // when the time is up.
        if (std::chrono::steady_clock::now() > due) return false;
        MessageLoop::instance().pass(5, true);
    }
    return true;
}

void WindowTest::feedKey(unsigned vk) {
    feed(InputEvent{InputEvent::Kind::KeyDown, vk, 1, 0});
    feed(InputEvent{InputEvent::Kind::KeyUp, vk, 1, KF_REPEAT | KF_UP});
}

void WindowTest::feedTap(int x, int y) {
    feed(InputEvent{InputEvent::Kind::StylusDown, 0, 1, 0, x, y});
    feed(InputEvent{InputEvent::Kind::StylusUp, 0, 1, 0, x, y});
}

COLORREF WindowTest::screenPixel(int x, int y) const {
    return Bitmap::fromPixel(ScreenSurface::instance().bitmap().pixel(x, y));
}

}  // namespace wintest
