// Test helpers for the window system: a backend that feeds prepared input, a window that
// records the messages it gets, and a fixture that gives every test a fresh window system
// on the test's own thread as the user-interface thread.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Backend.h"
#include "platform/Window.h"
#include "platform/WindowDc.h"

namespace wintest {

class FakeBackend : public plat::Backend {
  public:
    std::deque<plat::InputEvent> pending;  // handed over at the next poll
    std::optional<int> answer;             // answers every box as it opens
    std::vector<std::pair<plat::BoxInfo, int>> closed;
    std::vector<std::string> notifications;
    int presents = 0;

    const char* name() const override { return "fake"; }
    void poll(int waitMs, bool wakeOnWork, std::deque<plat::InputEvent>& out) override;
    void present(const plat::Bitmap&) override { ++presents; }
    std::optional<int> answerFor(const plat::BoxInfo&) override { return answer; }
    void boxClosed(const plat::BoxInfo& box, int result) override {
        closed.emplace_back(box, result);
    }
    void notificationChanged(const char* what, plat::WStringView title,
                             plat::WStringView text) override;
};

// Logs "create", "size T W H", "activate S M", "keydown VK R F", "keyup ...", "char C R F",
// "down X Y", "up X Y", "move X Y", "command ID", "close", "destroy", "user MSG W L"
// (F in hex).
class RecordingWindow : public plat::Window {
  public:
    std::vector<std::string> log;
    std::optional<plat::COLORREF> fill;  // painted over the client area
    int paints = 0;
    bool closeDestroys = true;
    plat::LRESULT userAnswer = 1;
    std::thread::id userThread;
    std::function<bool(const plat::Msg&)> preTranslate;
    std::function<void(int, int)> stylusDown;
    std::function<void(unsigned)> keyUp;

    bool has(const std::string& entry) const;
    int count(const std::string& prefix) const;
    std::vector<std::string> matching(const std::string& prefix) const;

    plat::LRESULT windowProc(unsigned msg, plat::WPARAM w, plat::LPARAM l) override;
    bool preTranslateMessage(const plat::Msg& m) override {
        return preTranslate && preTranslate(m);
    }

  protected:
    void onPaint(plat::WindowDc& dc) override;
    void onStylusDown(int x, int y) override {
        if (stylusDown) stylusDown(x, y);
    }
    void onKeyUp(unsigned vk, unsigned, unsigned) override {
        if (keyUp) keyUp(vk);
    }
    plat::LRESULT onUserMessage(unsigned, plat::WPARAM, plat::LPARAM) override;
    void onClose() override;
};

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Loop passes that do not wait for input.
    void pump(int passes = 1);
    // Passes until cond holds; false after timeoutMs.
    bool pumpUntil(const std::function<bool()>& cond, int timeoutMs = 3000);
    void feed(plat::InputEvent e) { backend->pending.push_back(e); }
    void feedKey(unsigned vk);  // down and up
    void feedTap(int x, int y);
    plat::COLORREF screenPixel(int x, int y) const;

    FakeBackend* backend = nullptr;  // owned by the platform layer
};

}  // namespace wintest
