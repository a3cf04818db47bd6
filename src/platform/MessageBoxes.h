// The open message boxes of the program. A box is asked for from any thread, made into a
// window by the user-interface thread's loop, answered by the user, the script or
// closeMessageBox, and taken down by the loop. The state is shared under one lock, so
// answering never needs the user-interface thread (which may be in a modal wait).
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/Backend.h"

namespace plat {

class MessageBoxWindow;

struct BoxState {
    BoxInfo info;
    int result = 0;
    bool answered = false;
    bool shown = false;
};

class MessageBoxes {
  public:
    static MessageBoxes& instance();

    std::shared_ptr<BoxState> request(const BoxInfo& info);  // any thread
    // Blocks a thread other than the user-interface thread until the box is answered.
    int wait(const std::shared_ptr<BoxState>& box);
    std::optional<int> resultOf(const std::shared_ptr<BoxState>& box);
    // False when the box was answered already.
    bool answer(const std::shared_ptr<BoxState>& box, int result);
    bool closeByCaption(WStringView caption, int result);
    bool isOpen(WStringView caption, WStringView text);
    int closeAll();
    // Answers the newest open box; false when none is open.
    bool answerTop(bool affirmative);

    // User-interface thread: makes windows for new boxes and takes down answered ones.
    void update();
    // The open boxes, each with its buttons once its window is up (user-interface thread).
    std::string describeOpen();
    void resetForTest();

  private:
    MessageBoxes() = default;
    void takeDown(const std::shared_ptr<BoxState>& box);

    std::mutex mutex_;
    std::condition_variable answered_;
    std::vector<std::shared_ptr<BoxState>> boxes_;  // oldest first
    // User-interface thread only.
    std::vector<std::unique_ptr<MessageBoxWindow>> windows_;
};

// "MessageBox [caption] text" on one line, UTF-8 (line breaks written as "\n").
std::string describeBox(const BoxInfo& info);
// "ok", "cancel", "yes" or "no".
const char* answerName(int result);

}  // namespace plat
