/*
 * Keeps the queue of message boxes and moves each one from requested to shown to answered to taken
 * down. request() and answer() change the shared state and wake the user-interface thread, whose
 * update() then opens or destroys the windows. The mutex guards boxes_ and the flags, while
 * windows_ is used without it. Because the mutex is not recursive, methods collect the boxes they
 * need under the lock and release it before calling answer().
 */
#include "platform/MessageBoxes.h"

#include <algorithm>

#include "platform/MessageBox.h"
#include "platform/MessageBoxWindow.h"
#include "platform/UiThread.h"
#include "platform/WindowManager.h"

namespace plat {

MessageBoxes& MessageBoxes::instance() {
    static MessageBoxes boxes;
    return boxes;
}

std::shared_ptr<BoxState> MessageBoxes::request(const BoxInfo& info) {
    auto box = std::make_shared<BoxState>();
    box->info = info;
    {
        std::lock_guard lock(mutex_);
        // Appending keeps the list oldest first, which the newest-first searches below depend on.
        // The caller's pointer keeps the state readable after update() drops the box from the
        // list.
        boxes_.push_back(box);
    }
    wakeUi();
    return box;
}

int MessageBoxes::wait(const std::shared_ptr<BoxState>& box) {
    std::unique_lock lock(mutex_);
    // One condition variable serves all boxes, so a waiter also wakes for other boxes' answers and
    // must test its own flag. The test also covers a box answered before the wait began.
    answered_.wait(lock, [&] { return box->answered; });
    return box->result;
}

std::optional<int> MessageBoxes::resultOf(const std::shared_ptr<BoxState>& box) {
    std::lock_guard lock(mutex_);
    if (!box->answered) return std::nullopt;
    return box->result;
}

bool MessageBoxes::answer(const std::shared_ptr<BoxState>& box, int result) {
    {
        std::lock_guard lock(mutex_);
        // The first answer wins. A user's tap and a script may race, and the later one changes
        // nothing.
        if (box->answered) return false;
        box->answered = true;
        box->result = result;
    }
    answered_.notify_all();
    wakeUi();
    return true;
}

bool MessageBoxes::closeByCaption(WStringView caption, int result) {
    std::shared_ptr<BoxState> found;
    {
        std::lock_guard lock(mutex_);
        // Among boxes with the same caption, the newest unanswered one is taken.
        for (auto it = boxes_.rbegin(); it != boxes_.rend() && !found; ++it)
            if (!(*it)->answered && (*it)->info.caption == caption) found = *it;
    }
    // Another thread may answer the box between the search and this call; the result is then
    // false.
    return found && answer(found, result);
}

bool MessageBoxes::isOpen(WStringView caption, WStringView text) {
    std::lock_guard lock(mutex_);
    for (auto& b : boxes_)
        if (!b->answered && b->info.caption == caption && b->info.text == text) return true;
    return false;
}

int MessageBoxes::closeAll() {
    std::vector<std::shared_ptr<BoxState>> open;
    {
        std::lock_guard lock(mutex_);
        for (auto& b : boxes_)
            if (!b->answered) open.push_back(b);
    }
    int n = 0;
    // Counts only the boxes this call answered itself, not those another thread answered
    // meanwhile.
    for (auto& b : open) n += answer(b, boxAnswer(b->info.type, false)) ? 1 : 0;
    return n;
}

bool MessageBoxes::answerTop(bool affirmative) {
    std::shared_ptr<BoxState> top;
    {
        std::lock_guard lock(mutex_);
        for (auto it = boxes_.rbegin(); it != boxes_.rend() && !top; ++it)
            if (!(*it)->answered) top = *it;
    }
    return top && answer(top, boxAnswer(top->info.type, affirmative));
}

void MessageBoxes::takeDown(const std::shared_ptr<BoxState>& box) {
    auto it = std::find_if(windows_.begin(), windows_.end(),
                           [&](const auto& w) { return w->state() == box; });
    // A box answered before it was shown, or whose window failed to open, has no entry here, but
    // its closing is still reported to the backend.
    if (it != windows_.end()) {
        (*it)->destroy();
        windows_.erase(it);
    }
    if (hasBackend()) backend().boxClosed(box->info, box->result);
}

void MessageBoxes::update() {
    std::vector<std::shared_ptr<BoxState>> fresh, done;
    {
        std::lock_guard lock(mutex_);
        for (auto& b : boxes_) {
            if (b->answered)
                done.push_back(b);
            else if (!b->shown)
                fresh.push_back(b), b->shown = true;
        }
        // Answered boxes leave the list in the same locked step that collects them, so each is
        // taken down once.
        std::erase_if(boxes_, [](const auto& b) { return b->answered; });
    }
    for (auto& b : done) takeDown(b);
    for (auto& b : fresh) {
        auto w = std::make_unique<MessageBoxWindow>(b);
        if (!w->open()) {
            // Without an answer here, a thread in wait() would stay blocked on a box nobody can
            // see. The next update() removes it.
            answer(b, boxAnswer(b->info.type, false));
            continue;
        }
        windows_.push_back(std::move(w));
        // A stylus press in progress ends in the box, not in the window it began on.
        WindowManager::instance().setCapture(nullptr);
        // The window is already stored, so a box the backend answers at once is taken down by the
        // next update() like any other.
        if (auto given = backend().answerFor(b->info)) answer(b, *given);
    }
}

std::string MessageBoxes::describeOpen() {
    std::vector<std::shared_ptr<BoxState>> open;
    {
        std::lock_guard lock(mutex_);
        for (auto& b : boxes_)
            if (!b->answered && b->shown) open.push_back(b);
    }
    std::string text;
    for (auto& b : open) {
        text += describeBox(b->info) + "\n";
        for (auto& w : windows_)
            if (w->state() == b) text += w->describeButtons();
    }
    return text;
}

void MessageBoxes::resetForTest() {
    closeAll();
    // closeAll() only marks the boxes; this pass destroys their windows.
    update();
    std::lock_guard lock(mutex_);
    boxes_.clear();
}

std::string describeBox(const BoxInfo& info) {
    std::string text = toUtf8(info.text);
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        // Skips the CR of a CR LF pair so the pair yields one escape: "a", CR, LF, "b" becomes
        // a\nb. Scanning bytes is sound because UTF-8 multi-byte sequences contain neither value.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (text[i] == '\n' || text[i] == '\r')
            line += "\\n";
        else
            line += text[i];
    }
    return "MessageBox [" + toUtf8(info.caption) + "] " + line;
}

const char* answerName(int result) {
    switch (result) {
        case IDOK:
            return "ok";
        case IDCANCEL:
            return "cancel";
        case IDYES:
            return "yes";
        case IDNO:
            return "no";
        default:
            return "none";
    }
}

}  // namespace plat
