// The headless backend: no window; an input script (see HeadlessScript.h) drives the
// program, message boxes are answered as the script says (or by QD_BOX_DEFAULT) and written
// to standard error, and the screen is written as PNG pictures and text dumps on request.
// The script is read on a thread of its own, so that the loop goes on (timers, answers,
// painting) while standard input has no next line yet.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>

#include "platform/Backend.h"
#include "platform/HeadlessScript.h"
#include "platform/Image.h"
#include "platform/MessageBox.h"
#include "platform/MessageBoxes.h"
#include "platform/MessageLoop.h"
#include "platform/Process.h"
#include "platform/ScreenSurface.h"
#include "platform/Thread.h"
#include "platform/UiThread.h"
#include "platform/WindowManager.h"

namespace plat {

namespace {

using Clock = std::chrono::steady_clock;
using Kind = InputEvent::Kind;
using Op = ScriptCommand::Op;

// How long after "quit" (or the end of the script) the program may take to close itself
// before the loop is ended for it.
constexpr int kQuitGraceMs = 5000;
// How often a pending "until" looks at the screen dump again; a time-out of 1000 ms allows about
// 50 looks.
constexpr int kUntilStepMs = 20;
// How long to wait for the reader's next line, or with nothing left to do, before looking
// again: the reader wakes the loop, so this only bounds a missed wake-up.
constexpr int kLineWaitMs = 60000;

// What answerFor does with a box for which the script has queued no answer. Leave gives none, so
// that a later "answer" line can still reach the box through answerTop.
enum class BoxDefault { Affirmative, Negative, Leave };

// An unset and an empty variable both count as "ok". An unknown value is reported and then treated
// the same way, so a misspelling does not stop the run.
BoxDefault boxDefaultFromEnvironment() {
    const char* v = std::getenv("QD_BOX_DEFAULT");
    std::string s = v ? v : "";
    if (s.empty() || s == "ok" || s == "yes") return BoxDefault::Affirmative;
    if (s == "cancel" || s == "no") return BoxDefault::Negative;
    if (s == "wait") return BoxDefault::Leave;
    // v is not null here: a null one gives an empty s, which has returned above.
    std::fprintf(stderr, "QD_BOX_DEFAULT \"%s\" is not ok, yes, cancel, no or wait\n", v);
    return BoxDefault::Affirmative;
}

// Status 2 means that the script could not be started or parsed, 3 that an "until" timed out.
[[noreturn]] void endRun(int status) {
    exitProcess(status);
}

// The script's lines as its reader thread read them. Shared with that thread, which may
// still wait for standard input when the backend goes.
struct ScriptLines {
    // Guards both lines and ended.
    std::mutex mutex;
    std::deque<std::string> lines;
    // Set after the last line is queued, so it may be true while lines still holds unread ones.
    bool ended = false;
};

void readScript(std::istream& in, ScriptLines& feed) {
    std::string line;
    while (std::getline(in, line)) {
        {
            std::lock_guard lock(feed.mutex);
            feed.lines.push_back(std::move(line));
        }
        // The lock is released before the wake-up, so that the loop does not wake only to wait for
        // this thread.
        wakeUi();
    }
    std::lock_guard lock(feed.mutex);
    feed.ended = true;
    // The end needs a wake-up too: without it the loop could sleep up to kLineWaitMs before
    // noticing that the script is over.
    wakeUi();
}

// A null script gives a null feed, which nextLine takes as a script that has already ended.
std::shared_ptr<ScriptLines> startReader(std::unique_ptr<std::istream> script) {
    if (!script) return nullptr;
    auto feed = std::make_shared<ScriptLines>();
    // The thread's function holds the stream and the feed by shared pointers, so both live until
    // the reader returns, even if the backend is destroyed while getline is blocked.
    std::shared_ptr<std::istream> in(std::move(script));
    if (!startThread([feed, in] { readScript(*in, *feed); })) {
        std::fprintf(stderr, "cannot start the script reader\n");
        endRun(2);
    }
    return feed;
}

// A small state machine driven by poll. Each call runs step, which reads lines, parses and runs
// them until one yields input events or something has to be waited for. Waits are never slept
// through inside a command: the command only records a due time, and step returns the remaining
// milliseconds, so that the loop can go on with timers and painting meanwhile. Only script_ is
// shared with another thread.
class HeadlessBackend : public Backend {
  public:
    HeadlessBackend(std::unique_ptr<std::istream> script, bool exitAtEnd)
        : script_(startReader(std::move(script))),
          exitAtEnd_(exitAtEnd),
          boxDefault_(boxDefaultFromEnvironment()) {}

    const char* name() const override { return "headless"; }

    void poll(int waitMs, bool wakeOnWork, std::deque<InputEvent>& out) override {
        // 0 means that events were handed over, so there is no idle wait. Otherwise the shorter
        // time wins: with waitMs 500 and an "until" pending, the wait is 20 ms.
        const int blockedFor = step(out);
        if (blockedFor > 0) idleWait(std::min(waitMs, blockedFor), wakeOnWork);
    }

    void present(const Bitmap&) override {}

    std::optional<int> answerFor(const BoxInfo& box) override {
        // Answers queued by the script come before the default and are used up in script order,
        // one for each call.
        if (!answers_.empty()) {
            const bool yes = answers_.front();
            answers_.pop_front();
            return boxAnswer(box.type, yes);
        }
        if (boxDefault_ == BoxDefault::Leave) return std::nullopt;
        return boxAnswer(box.type, boxDefault_ == BoxDefault::Affirmative);
    }

    void boxClosed(const BoxInfo& box, int result) override {
        std::fprintf(stderr, "%s => %s\n", describeBox(box).c_str(), answerName(result));
        std::fflush(stderr);
    }

    void notificationChanged(const char* what, WStringView title, WStringView text) override {
        std::fprintf(stderr, "Notification %s [%s] %s\n", what, toUtf8(title).c_str(),
                     toUtf8(text).c_str());
        std::fflush(stderr);
    }

  private:
    // Runs script commands until one hands input to the loop (0) or the script has to wait
    // (the milliseconds worth waiting before looking again).
    int step(std::deque<InputEvent>& out) {
        // The order of the checks keeps the script sequential: a running wait blocks all else,
        // then the events held back by it go out, then a pending "until" must be met, and only
        // then is the next line read.
        for (;;) {
            const auto now = Clock::now();
            if (now < waitUntil_) return msUntil(waitUntil_);
            if (!afterWait_.empty()) {
                out.insert(out.end(), afterWait_.begin(), afterWait_.end());
                afterWait_.clear();
                return 0;
            }
            if (untilActive_) {
                // The text is looked for before the time-out is tested, so a text that is there at
                // the last look still counts. Once found, the same pass goes on to the next line.
                if (screenDump().find(untilText_) != std::string::npos)
                    untilActive_ = false;
                else if (now >= untilDue_)
                    failUntil();
                else
                    return kUntilStepMs;
            }
            // After "quit" this also keeps any lines left in the feed from being run.
            if (ended_) return atEnd(out);
            std::string line;
            if (!nextLine(line)) return kLineWaitMs;
            // nextLine also returns true at the end of the script, with no line filled in; the
            // next pass then goes to atEnd.
            if (ended_) continue;
            std::optional<ScriptCommand> c = parse(line);
            // A blank line or a comment; a faulty line has already ended the run in parse.
            if (!c) continue;
            if (run(*c, out)) return 0;
        }
    }

    // False while the reader has no next line yet; sets ended_ at the script's end.
    bool nextLine(std::string& line) {
        if (!script_) {
            ended_ = true;
            return true;
        }
        std::lock_guard lock(script_->mutex);
        // Queued lines are handed out before ended is looked at, since the reader may have
        // finished long before they are run.
        if (!script_->lines.empty()) {
            line = std::move(script_->lines.front());
            script_->lines.pop_front();
            return true;
        }
        if (!script_->ended) return false;
        ended_ = true;
        return true;
    }

    std::optional<ScriptCommand> parse(const std::string& line) {
        // Blank lines and comments count too, so the number in a message is the line's place in
        // the script.
        ++lineNo_;
        std::string error;
        auto c = parseScriptLine(line, &error);
        // An empty error tells a blank line or comment from a mistake. A mistake ends the run at
        // once, as the later lines may depend on the faulty one.
        if (!c && !error.empty()) {
            std::fprintf(stderr, "script:%d: %s\n", lineNo_, error.c_str());
            endRun(2);
        }
        return c;
    }

    // Without a script, or with exitAtEnd_ false, this sends nothing and the program runs on.
    // Otherwise it sends Close once, looks again every 100 ms and sends Quit when more than
    // kQuitGraceMs have passed.
    int atEnd(std::deque<InputEvent>& out) {
        if (!script_ || !exitAtEnd_) return kLineWaitMs;
        // Already true when "quit" has sent the Close, so that the program does not get a second
        // one.
        if (!closeSent_) {
            closeProgram(out);
            return 0;
        }
        if (Clock::now() - closeAt_ > std::chrono::milliseconds(kQuitGraceMs)) {
            out.push_back(InputEvent{Kind::Quit});
            return 0;
        }
        return 100;
    }

    void closeProgram(std::deque<InputEvent>& out) {
        out.push_back(InputEvent{Kind::Close});
        closeSent_ = true;
        closeAt_ = Clock::now();
        // Makes step skip the rest of the script when this comes from "quit".
        ended_ = true;
    }

    // True when the command handed input to the loop.
    bool run(const ScriptCommand& c, std::deque<InputEvent>& out) {
        // False lets step carry on with the next line in the same poll; true makes it return, so
        // that the loop handles the events before any later command runs.
        switch (c.op) {
            case Op::Wait:
                waitUntil_ = Clock::now() + std::chrono::milliseconds(c.n[0]);
                return false;
            case Op::Key:
                pressKey(c.vk, c.count, out);
                return true;
            case Op::KeyDown:
                keyDown(c.vk, out);
                return true;
            case Op::KeyUp:
                keyUp(c.vk, out);
                return true;
            case Op::Char:
                // One event for each UTF-16 unit: a character beyond U+FFFF arrives as two, high
                // surrogate first.
                for (char16_t u : fromUtf8(c.text)) out.push_back(InputEvent{Kind::Char, u});
                return !c.text.empty();
            case Op::Tap:
                stylus(c.n[0], c.n[1], c.n[0], c.n[1], out);
                return true;
            case Op::Drag:
                stylus(c.n[0], c.n[1], c.n[2], c.n[3], out);
                return true;
            case Op::Hold:
                hold(c, out);
                return true;
            case Op::Shot:
                shot(c.text);
                return false;
            case Op::Dump:
                dump(c.text);
                return false;
            case Op::RepaintCheck:
                repaintCheck(c.text);
                return false;
            case Op::Answer:
                // An open box is answered at once. If answerTop finds none to answer, the answer
                // is kept for answerFor, so "answer" may stand before the line that brings up the
                // box.
                if (!MessageBoxes::instance().answerTop(c.affirmative))
                    answers_.push_back(c.affirmative);
                return false;
            case Op::Until:
                untilActive_ = true;
                untilText_ = c.text;
                untilDue_ = Clock::now() + std::chrono::milliseconds(c.timeoutMs);
                return false;
            case Op::Activate:
                out.push_back(InputEvent{Kind::Activate});
                return true;
            case Op::Deactivate:
                out.push_back(InputEvent{Kind::Deactivate});
                return true;
            case Op::Quit:
                closeProgram(out);
                return true;
        }
        return false;
    }

    void keyDown(unsigned vk, std::deque<InputEvent>& out) {
        // Read before the insert, so that the first key-down is no repeat and later ones without a
        // key-up between them are.
        const bool repeat = held_.count(vk) > 0;
        held_.insert(vk);
        // One message per key-down, as when the program keeps up with the keyboard; a
        // character key gives its WM_CHAR, as the loop's translation of key messages would.
        out.push_back(InputEvent{Kind::KeyDown, vk, 1, repeat ? KF_REPEAT : 0u});
        if (char16_t ch = charForKey(vk))
            out.push_back(InputEvent{Kind::Char, ch, 1, repeat ? KF_REPEAT : 0u});
    }

    void keyUp(unsigned vk, std::deque<InputEvent>& out) {
        held_.erase(vk);
        // As in a Windows key-up message, KF_REPEAT here says that the key was down before, not
        // that it repeats.
        out.push_back(InputEvent{Kind::KeyUp, vk, 1, KF_REPEAT | KF_UP});
    }

    // A count of 3 gives three key-downs, the second and third flagged as repeats, and a single
    // key-up.
    void pressKey(unsigned vk, int count, std::deque<InputEvent>& out) {
        for (int i = 0; i < count; ++i) keyDown(vk, out);
        keyUp(vk, out);
    }

    void stylus(int x1, int y1, int x2, int y2, std::deque<InputEvent>& out) {
        out.push_back(InputEvent{Kind::StylusDown, 0, 1, 0, x1, y1});
        // One move for each 4 pixels along the longer axis, at most 32. From 0,0 to 100,40 there
        // are 25 moves, the first to 4,1 and the last exactly on the end point. A tap, or a drag
        // shorter than 4 pixels, has none.
        const int steps = std::min(32, std::max(std::abs(x2 - x1), std::abs(y2 - y1)) / 4);
        for (int i = 1; i <= steps; ++i)
            out.push_back(InputEvent{Kind::StylusMove, 0, 1, 0, x1 + (x2 - x1) * i / steps,
                                     y1 + (y2 - y1) * i / steps});
        out.push_back(InputEvent{Kind::StylusUp, 0, 1, 0, x2, y2});
    }

    void hold(const ScriptCommand& c, std::deque<InputEvent>& out) {
        out.push_back(InputEvent{Kind::StylusDown, 0, 1, 0, c.n[0], c.n[1]});
        // The stylus-up waits in afterWait_ until the time is over; step hands it out before it
        // reads another line.
        waitUntil_ = Clock::now() + std::chrono::milliseconds(c.n[2]);
        afterWait_.push_back(InputEvent{Kind::StylusUp, 0, 1, 0, c.n[0], c.n[1]});
    }

    void shot(const std::string& file) {
        // Changes not yet painted would otherwise be missing from the picture.
        MessageLoop::instance().paintAndPresent();
        std::string error;
        if (!writePng(ScreenSurface::instance().bitmap(), file, &error))
            std::fprintf(stderr, "script:%d: shot %s: %s\n", lineNo_, file.c_str(), error.c_str());
    }

    void dump(const std::string& file) {
        std::ofstream f(file, std::ios::binary | std::ios::trunc);
        f << screenDump();
        if (!f) std::fprintf(stderr, "script:%d: dump %s failed\n", lineNo_, file.c_str());
    }

    void repaintCheck(const std::string& name) {
        MessageLoop::instance().paintAndPresent();
        // A copy, because recomposeNow redraws the surface that bitmap() refers to.
        const Bitmap shown = ScreenSurface::instance().bitmap();
        WindowManager::instance().recomposeNow();
        const Bitmap& whole = ScreenSurface::instance().bitmap();
        Rect box;
        long count = 0;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x)
                if (shown.pixel(x, y) != whole.pixel(x, y)) {
                    ++count;
                    // The empty start box adds nothing to the union. Differences at 10,5 and 12,9
                    // are reported as 2 pixels in 10,5-13,10, right and bottom exclusive.
                    box = box.united(Rect{x, y, x + 1, y + 1});
                }
        if (count == 0) return;
        std::fprintf(stderr, "repaintcheck:%d: %ld pixels differ in %d,%d-%d,%d\n", lineNo_, count,
                     box.left, box.top, box.right, box.bottom);
        std::fflush(stderr);
        if (name.empty()) return;
        std::string error;
        if (!writePng(shown, name + ".png", &error) ||
            !writePng(whole, name + "-whole.png", &error))
            std::fprintf(stderr, "script:%d: repaintcheck %s: %s\n", lineNo_, name.c_str(),
                         error.c_str());
    }

    [[noreturn]] void failUntil() {
        // lineNo_ is still that of the "until" line, since no line is read while one is pending.
        std::fprintf(stderr, "script:%d: until \"%s\" timed out; the screen shows:\n%s", lineNo_,
                     untilText_.c_str(), screenDump().c_str());
        endRun(3);
    }

    static int msUntil(Clock::time_point t) {
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t - Clock::now()).count();
        // The cast cuts off fractions, so 0.4 ms left would become 0, which poll takes for events
        // handed over. At least 1 keeps it waiting.
        return int(std::max<long long>(ms, 1));
    }

    std::shared_ptr<ScriptLines> script_;
    bool exitAtEnd_;
    BoxDefault boxDefault_;
    int lineNo_ = 0;
    bool ended_ = false;
    bool closeSent_ = false;
    // Has a meaning only once closeSent_ is true.
    Clock::time_point closeAt_;
    Clock::time_point waitUntil_;
    std::deque<InputEvent> afterWait_;
    bool untilActive_ = false;
    std::string untilText_;
    Clock::time_point untilDue_;
    std::deque<bool> answers_;
    // Keys down at the moment, from which keyDown tells a repeat from a first press.
    std::set<unsigned> held_;
};

}  // namespace

// A null script runs the program without any input; exitAtEnd decides whether the end of a script
// closes it.
std::unique_ptr<Backend> createHeadlessBackend(std::unique_ptr<std::istream> script,
                                               bool exitAtEnd) {
    return std::make_unique<HeadlessBackend>(std::move(script), exitAtEnd);
}

}  // namespace plat
