// The program's error collector and exception. Components own a collector and report
// numbered errors into it; the first report since the last reset is latched process-wide,
// so that the operation that finally fails towards the user can show the deepest cause.
// Bad data and empty URLs throw one by value with an English text; the catcher usually
// calls ReportError.
#pragma once

#include <functional>
#include <map>

#include "platform/MessageBox.h"
#include "platform/Str.h"

class QDException {
  public:
    // A collector: no messages, empty text.
    QDException() = default;
    // An exception to be thrown, carrying `message`.
    explicit QDException(plat::WString message) : message_(std::move(message)) {}
    virtual ~QDException() = default;

    // Latches the report and keeps the message under its code (replacing an earlier
    // one of that code). Always true.
    bool setError(int code, plat::WStringView message);
    // The message under `code`; empty when none.
    plat::WString messageFor(int code) const;
    const std::map<int, plat::WString>& messages() const { return messages_; }
    void clearMessages() { messages_.clear(); }
    // The text of a thrown exception.
    const plat::WString& message() const { return message_; }

    // Shows the message under `code` (or, when there is none, this exception's own text)
    // in a box captioned "Error Code : %03u" owned by the main window.
    int ReportError(unsigned boxType = plat::MB_OK, unsigned code = 0) const;

    // The latch. With `reset`, starts a new round (nothing reported); otherwise counts a
    // report and latches it when it is the round's first. With `show`, a latched error of
    // a code other than 0 that is not the report just latched is shown in a box captioned
    // "错误号 : %d"; the result is the box's answer, or 0 when none was shown.
    static int showLatchedError(bool reset, bool show, int code, plat::WStringView message);
    // showLatchedError without reset and without show.
    static void latchError(int code, plat::WStringView message);

    // -1 after a reset with nothing reported since; otherwise the reports since the reset
    // minus one. It starts at 0, so reports made before the first reset are not latched.
    static int reportCount();
    static int latchedCode();
    static plat::WString latchedMessage();

    // The window that owns the boxes (the main frame, once it exists).
    static void setOwner(plat::Window* owner);
    // The box routine: plat::messageBox unless replaced (tests record the calls). Returns
    // the previous one; an empty function restores plat::messageBox.
    using MessageBoxFn = std::function<int(plat::Window*, plat::WStringView text,
                                           plat::WStringView caption, unsigned type)>;
    static MessageBoxFn setMessageBoxFn(MessageBoxFn fn);
    // Restores the latch to its state at process start (for tests).
    static void resetLatchForTesting();

  private:
    std::map<int, plat::WString> messages_;
    plat::WString message_;
};

// Runs fn; a QDException thrown in it is shown with ReportError instead of ending the
// program (the class library's loop does so for its handlers).
template <class Fn>
void reportingErrors(Fn&& fn) {
    try {
        fn();
    } catch (const QDException& e) {
        e.ReportError(plat::MB_OK, 0);
    }
}
