// Stand-ins for the phone shell's services: the task bar, the soft input panel, tap-and-hold
// recognition, the notification bubble, opening a URL in the desktop's browser, and the
// power services (which do nothing here). User-interface thread unless said otherwise.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Gdi.h"
#include "platform/Str.h"

namespace plat {

class Window;

// Makes the shell's own windows (the task bar "HHTaskBar" and the input panel's button
// "MS_SIPBUTTON"); done when the program creates its first top-level window.
void ensureShellWindows();

// --- Task bar: the window of class "HHTaskBar" along the top of the screen, showing the
// active window's title. Maximised windows fill the screen below it while it is shown.
int taskBarHeight();
bool taskBarVisible();
void showTaskBar(bool show);
// SHDoneButton: an "ok" button on the task bar while `window` is active; a tap on it sends
// the window WM_COMMAND with IDOK (1).
void showDoneButton(Window* window, bool show);

// --- Soft input panel. Its button is the window of class "MS_SIPBUTTON" (hidden until a
// program shows it); the panel itself is drawn over the screen while it is on. Text comes
// from the desktop keyboard as WM_CHAR; the panel only shows where it would be.
enum : unsigned { SIPF_OFF = 0x0, SIPF_ON = 0x1, SIPF_DOCKED = 0x2, SIPF_LOCKED = 0x4 };
struct SipInfo {
    unsigned flags = SIPF_DOCKED;
    Rect visibleDesktop;  // the screen left free by the task bar and the panel
    Rect inputRect;       // where the panel is (or would be) shown
};
SipInfo sipGetInfo();                      // SHSipInfo get / SipGetInfo
bool sipSetInfo(const SipInfo& info);      // SHSipInfo set: SIPF_ON shows or hides the panel
bool sipShowIm(bool on);                   // SipShowIM
bool sipSetDefaultRect(const Rect& rect);  // SipSetDefaultRect (empty rectangles are refused)
WString sipCurrentIm();                    // SipGetCurrentIM: the input method's name
bool sipSetCurrentIm(WStringView name);    // SipSetCurrentIM
enum : int { SIP_UP = 0, SIP_DOWN = 1 };
bool sipPreference(Window* window, int state);  // SHSipPreference

// --- Tap-and-hold (SHRecognizeGesture). Call from a stylus-down handler with the point in
// the window's client coordinates: it waits while the stylus stays down and within
// kHoldSlop pixels, running the loop's input and painting (posted work waits), and answers
// GN_CONTEXTMENU once it was held kHoldTimeMs, else 0 (released, moved, other input).
enum : unsigned { SHRG_RETURNCMD = 0x1, SHRG_NOANIMATION = 0x10 };
constexpr int GN_CONTEXTMENU = 1000;
constexpr int kHoldTimeMs = 500;
constexpr int kHoldSlop = 5;
int recognizeGesture(Window* client, Point clientPoint, unsigned flags);

// --- Notification bubble (SHNotificationAdd/Update/Remove).
struct NotificationSoftKey {
    WString title;
    unsigned command = 0;  // sent to the sink as WM_COMMAND
};
struct Notification {
    unsigned id = 0;
    WString title;
    WString html;             // the body; shown as its text without the markup
    int durationSeconds = 0;  // the bubble hides after this long; 0 = until removed
    Window* sink = nullptr;
    std::vector<NotificationSoftKey> softKeys;
};
// Adds (or replaces) the notification with n.id and shows its bubble.
bool notificationAdd(const Notification& n);
// Changes title, body, duration and soft keys of an added one; false when there is none.
bool notificationUpdate(const Notification& n);
bool notificationRemove(unsigned id);
bool notificationShown(unsigned id);  // added and its bubble on screen
// One "Notification [title] text" line per bubble on screen (for the screen dump).
std::string describeNotifications();
// "TaskBar [title]" while the task bar is shown (for the screen dump), else empty.
std::string describeTaskBar();
WString htmlToText(WStringView html);

// --- Opening a URL in the desktop's browser (ShellExecuteEx on a URL). Only http:// and
// https:// addresses without control characters are opened; the launcher gets the argument
// vector {"xdg-open", url} and runs it without a shell. Any thread.
using UrlLauncher = std::function<bool(const std::vector<std::string>& argv)>;
bool isBrowsableUrl(WStringView url);
bool openUrl(WStringView url);
// Tests replace the launcher; null restores the default (fork and exec of xdg-open).
void setUrlLauncher(UrlLauncher launcher);

// --- Power: the backlight requirement and the idle timer do nothing on a desktop.
using PowerHandle = int;  // 0 = none
PowerHandle setPowerRequirement(WStringView device, int deviceState);
bool releasePowerRequirement(PowerHandle handle);
void systemIdleTimerReset();

void resetShellForTest();

}  // namespace plat
