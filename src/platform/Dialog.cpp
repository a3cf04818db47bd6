/*
 * Runs a modal dialog by pumping the shared message loop inside doModal until endDialog clears the
 * running flag or the program quits. Key handlers move the focus, click the focused button or
 * cancel, while control notifications enter through onCommand, which passes them to the derived
 * class unless they ask for focus. Control pointers, focus and pressed keys belong to one run and
 * are cleared before doModal returns from it.
 */
#include "platform/Dialog.h"

#include <algorithm>

#include "platform/BoxPainter.h"
#include "platform/MessageBox.h"
#include "platform/MessageLoop.h"
#include "platform/UiThread.h"
#include "platform/WindowDc.h"
#include "platform/WindowManager.h"

namespace plat {

namespace {

// Open dialogs, oldest first (user-interface thread).
std::vector<Dialog*>& openDialogs() {
    static std::vector<Dialog*> dialogs;
    return dialogs;
}

}  // namespace

Dialog::~Dialog() {
    std::erase(openDialogs(), this);
}

int Dialog::doModal() {
    auto& wm = WindowManager::instance();
    auto& loop = MessageLoop::instance();
    Window* previous = wm.foreground();
    // The handle is kept instead of the pointer because the window may be destroyed while the
    // nested loop runs; it is looked up again afterwards.
    const uint64_t previousHandle = previous ? previous->handle() : 0;
    result_ = IDCANCEL;
    if (loop.quitting() || !create(u"Dialog", title(), wm.workArea())) return IDCANCEL;
    // Set before onInitDialog, so an endDialog call made there ends the run before the first pass.
    running_ = true;
    openDialogs().push_back(this);
    setForeground();
    if (onInitDialog()) {
        layoutControls(clientRect());
        std::vector<DialogControl*> order = focusOrder();
        if (!focused_ && !order.empty()) focusControl(order.front());
        while (running_ && !loop.quitting()) loop.pass(50, true);
    }
    running_ = false;
    // Runs while the window and its controls still exist, also when onInitDialog returned false.
    onDialogEnd();
    std::erase(openDialogs(), this);
    destroy();
    // onInitDialog adds the controls again on the next run, so keeping them would list them twice.
    controls_.clear();
    focused_ = nullptr;
    keysDown_.clear();
    if (Window* back = wm.fromHandle(previousHandle); back && back->isCreated())
        back->setForeground();
    return result_;
}

// Destroys nothing: the window stays until control is back in doModal, so the calling handler can
// still read its controls.
void Dialog::endDialog(int result) {
    result_ = result;
    running_ = false;
    wakeUi();
}

bool Dialog::addControl(DialogControl& control, WStringView className, WStringView text, int id) {
    if (!control.create(className, text, Rect{}, this, id)) return false;
    controls_.push_back(&control);
    return true;
}

std::vector<DialogControl*> Dialog::focusOrder() const {
    std::vector<DialogControl*> order;
    for (DialogControl* c : controls_)
        if (c->takesFocus() && c->isVisible()) order.push_back(c);
    return order;
}

// A control that stopped taking focus gives null here, though focused_ still points to it and
// keeps its mark.
DialogControl* Dialog::focusedControl() const {
    return focused_ && focused_->takesFocus() ? focused_ : nullptr;
}

void Dialog::focusControl(DialogControl* control) {
    if (focused_ == control) return;
    if (focused_) focused_->setFocusMark(false);
    focused_ = control;
    if (focused_) focused_->setFocusMark(true);
}

void Dialog::moveFocus(int step) {
    std::vector<DialogControl*> order = focusOrder();
    if (order.empty()) return;
    auto it = std::find(order.begin(), order.end(), focusedControl());
    const int n = int(order.size());
    // Without a current control, a forward step lands on the first and a backward step on the
    // last. The double modulo wraps negatives: with n = 3, at = 0 and step = -1, (-1 + 3) % 3
    // gives 2.
    int at = it == order.end() ? (step > 0 ? -1 : 0) : int(it - order.begin());
    focusControl(order[size_t(((at + step) % n + n) % n)]);
}

bool Dialog::onCommand(unsigned id, unsigned code) {
    DialogControl* from = nullptr;
    for (DialogControl* c : controls_)
        if (unsigned(c->id()) == id) from = c;
    if (!from) return false;
    if (code == DLGN_FOCUS) {
        if (from->takesFocus()) focusControl(from);
        return true;
    }
    onControl(id, code);
    return true;
}

void Dialog::onKeyDown(unsigned vk, unsigned, unsigned) {
    keysDown_.insert(vk);
    DialogControl* f = focusedControl();
    switch (vk) {
        case VK_UP:
        case VK_DOWN: {
            const int step = vk == VK_UP ? -1 : 1;
            // The focused control is offered the key first; the focus moves only if it declines.
            if (!f || !f->onNavigate(step)) moveFocus(step);
            break;
        }
        case VK_LEFT:
        case VK_RIGHT:
            moveFocus(vk == VK_LEFT ? -1 : 1);
            break;
        default:
            break;
    }
}

void Dialog::onKeyUp(unsigned vk, unsigned, unsigned) {
    // A set holds the pressed keys, so auto-repeat adds nothing and one release acts once.
    if (!keysDown_.erase(vk)) return;
    if (vk == VK_ESCAPE) {
        onCancel();
    } else if (vk == VK_RETURN) {
        if (auto* button = dynamic_cast<PushButton*>(focusedControl())) button->click();
    }
}

void Dialog::onSize(unsigned type, int cx, int cy) {
    Window::onSize(type, cx, cy);
    // While the window is being created there are no controls to place; doModal makes the first
    // layout itself.
    if (running_) layoutControls(clientRect());
}

void Dialog::onPaint(WindowDc& dc) {
    dc.fillRect(clientRect(), boxlook::kFace);
}

std::string Dialog::describe() const {
    std::string s = "Dialog " + quoteForDump(title()) + "\n";
    for (const DialogControl* c : controls_) {
        std::string line = c->describe();
        if (c == focused_) {
            // The mark goes at the end of the control's first line, so "a\nb" is dumped as "a
            // focused" and "b", each indented.
            size_t end = line.find('\n');
            line.insert(end == std::string::npos ? line.size() : end, " focused");
        }
        size_t at = 0;
        while (true) {
            size_t end = line.find('\n', at);
            s += "  " + line.substr(at, end == std::string::npos ? end : end - at) + "\n";
            if (end == std::string::npos) break;
            at = end + 1;
        }
    }
    return s;
}

std::string describeDialogs() {
    std::string s;
    for (const Dialog* d : openDialogs()) s += d->describe();
    return s;
}

}  // namespace plat
