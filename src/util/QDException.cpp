/*
 * Keeps error codes and texts in two places, the messages_ map and one process-wide latch that
 * holds a single error; setError writes to both. The latch works by its count: a reset sets it to
 * -1, the next report stores its code and text and brings it to 0, and later ones only add to it.
 * So the first error after a reset is the one kept.
 */
#include "util/QDException.h"

#include <mutex>

namespace {

// The latch is written from the transport's threads and the user-interface thread; the
// mutex guards it only for the update, never while a box is shown.
struct Latch {
    std::mutex mutex;
    int reportCount = 0;
    int code = 0;
    plat::WString message;
    plat::Window* owner = nullptr;
    QDException::MessageBoxFn box;
};

Latch& latch() {
    static Latch l;
    return l;
}

int showBox(plat::WStringView text, plat::WStringView caption, unsigned type) {
    plat::Window* owner;
    QDException::MessageBoxFn box;
    {
        // Owner and box are copied out so that the box runs unlocked; a report made while it is
        // open would otherwise block on this mutex.
        std::lock_guard lock(latch().mutex);
        owner = latch().owner;
        box = latch().box;
    }
    return box ? box(owner, text, caption, type) : plat::messageBox(owner, text, caption, type);
}

}  // namespace

bool QDException::setError(int code, plat::WStringView message) {
    latchError(code, message);
    messages_[code] = plat::WString(message);
    return true;
}

plat::WString QDException::messageFor(int code) const {
    const auto it = messages_.find(code);
    return it == messages_.end() ? plat::WString() : it->second;
}

int QDException::ReportError(unsigned boxType, unsigned code) const {
    // A thrown exception carries its text, not a message under the code: show that text
    // rather than an empty box.
    const auto it = messages_.find(int(code));
    const plat::WString& text = it != messages_.end() ? it->second : message_;
    // Pads to three digits: code 7 shows as 007.
    return showBox(text, plat::format(u"Error Code : %03u", code), boxType);
}

int QDException::showLatchedError(bool reset, bool show, int code, plat::WStringView message) {
    int shownCode = 0;
    plat::WString shownText;
    {
        std::lock_guard lock(latch().mutex);
        Latch& l = latch();
        // After a reset, code 5 is stored with the count at 0, and code 7 only raises it to 1. The
        // count starts at 0, so reports before the first reset are counted but not stored.
        if (reset) {
            l.reportCount = -1;
        } else if (l.reportCount++ == -1) {
            l.code = code;
            l.message = plat::WString(message);
        }
        // A count of 0 here means this call has just stored its error, which opens no box. A reset
        // keeps the old code and text, so with show it still shows them.
        if (!show || l.reportCount == 0 || l.code == 0) return 0;
        shownCode = l.code;
        shownText = l.message;
    }
    return showBox(shownText, plat::format(u"错误号 : %d", shownCode), plat::MB_OK);
}

void QDException::latchError(int code, plat::WStringView message) {
    // With show false this opens no box, whatever thread it runs on.
    showLatchedError(false, false, code, message);
}

int QDException::reportCount() {
    std::lock_guard lock(latch().mutex);
    return latch().reportCount;
}

int QDException::latchedCode() {
    std::lock_guard lock(latch().mutex);
    return latch().code;
}

plat::WString QDException::latchedMessage() {
    std::lock_guard lock(latch().mutex);
    return latch().message;
}

void QDException::setOwner(plat::Window* owner) {
    std::lock_guard lock(latch().mutex);
    latch().owner = owner;
}

QDException::MessageBoxFn QDException::setMessageBoxFn(MessageBoxFn fn) {
    std::lock_guard lock(latch().mutex);
    // The swap hands back the earlier function so that a caller can restore it; an empty one
    // brings back plat::messageBox.
    std::swap(latch().box, fn);
    return fn;
}

void QDException::resetLatchForTesting() {
    std::lock_guard lock(latch().mutex);
    // 0 and not -1, so the next report is not stored until a reset; owner and box function stay.
    latch().reportCount = 0;
    latch().code = 0;
    latch().message.clear();
}
