/*
 * Shows one message box and turns keys, stylus taps and commands into its result. The constructor
 * derives button labels and results from the box's type, open() computes the layout that painting
 * and hit-testing share, and the input handlers end in answer(). That records the result in the
 * shared state and leaves the window up until MessageBoxes::update() takes it down.
 */
#include "platform/MessageBoxWindow.h"

#include "platform/MessageBox.h"
#include "platform/ScreenSurface.h"
#include "platform/WindowDc.h"

namespace plat {

namespace {

// The low four bits choose the buttons and the next four the mark: 0x24 splits into 0x04 (yes/no)
// and 0x20 (question).
constexpr unsigned kTypeMask = 0x0F, kIconMask = 0xF0;

// labels[i] and results[i] belong to the same button, so both lists need the same length and
// order. Types not listed get a single OK button, so results is never empty, which setFocused()
// relies on for its modulo.
void fillButtons(unsigned type, std::vector<WString>& labels, std::vector<int>& results) {
    switch (type & kTypeMask) {
        case MB_OKCANCEL:
            labels = {u"确定", u"取消"};
            results = {IDOK, IDCANCEL};
            break;
        case MB_YESNO:
            labels = {u"是", u"否"};
            results = {IDYES, IDNO};
            break;
        default:
            labels = {u"确定"};
            results = {IDOK};
            break;
    }
}

void fillMark(unsigned type, BoxContent& c) {
    switch (type & kIconMask) {
        case MB_ICONERROR:
            c.mark = u'×', c.markColour = RGB(200, 0, 0);
            break;
        case MB_ICONQUESTION:
            c.mark = u'?', c.markColour = RGB(0, 90, 200);
            break;
        case MB_ICONWARNING:
            c.mark = u'!', c.markColour = RGB(230, 150, 0);
            break;
        case MB_ICONINFORMATION:
            c.mark = u'i', c.markColour = RGB(0, 90, 200);
            break;
        default:
            c.mark = 0;
            break;
    }
}

}  // namespace

MessageBoxWindow::MessageBoxWindow(std::shared_ptr<BoxState> state) : state_(std::move(state)) {
    // Read through state_, because the constructor's parameter has already been moved from.
    content_.caption = state_->info.caption;
    content_.text = state_->info.text;
    fillButtons(state_->info.type, content_.buttons, results_);
    fillMark(state_->info.type, content_);
    setLayer(WindowLayer::Modal);
}

bool MessageBoxWindow::open() {
    auto& s = ScreenSurface::instance();
    // The layout comes first, since create() takes its rectangle from it.
    layout_ = BoxLayout::make(content_, Size{s.width(), s.height()}, *defaultFont());
    return create(u"Dialog", content_.caption, layout_.box);
}

void MessageBoxWindow::onPaint(WindowDc& dc) {
    dc.dc().selectFont(defaultFont());
    paintBox(dc.dc(), dc.origin(), content_, layout_, focused_, pressed_);
}

void MessageBoxWindow::setFocused(int button) {
    const int n = int(results_.size());
    // Wraps at both ends. With two buttons, moving left from 0 gives -1 % 2 = -1, then (-1 + 2) %
    // 2 = 1, the last button.
    focused_ = ((button % n) + n) % n;
    invalidate();
}

void MessageBoxWindow::onKeyDown(unsigned vk, unsigned, unsigned) {
    keysDown_.insert(vk);
    if (vk == VK_LEFT || vk == VK_UP)
        setFocused(focused_ - 1);
    else if (vk == VK_RIGHT || vk == VK_DOWN)
        setFocused(focused_ + 1);
}

void MessageBoxWindow::onKeyUp(unsigned vk, unsigned, unsigned) {
    if (!keysDown_.erase(vk)) return;
    switch (vk) {
        case VK_RETURN:
            press(focused_);
            break;
        case VK_TSOFT1:
            press(0);
            break;
        case VK_TSOFT2:
            // With a single button this is index 0, so both soft keys give the same answer.
            press(int(results_.size()) - 1);
            break;
        case VK_ESCAPE:
            answer(boxAnswer(state_->info.type, false));
            break;
        default:
            break;
    }
}

void MessageBoxWindow::onStylusDown(int x, int y) {
    pressed_ = layout_.buttonAt(Point{x, y});
    invalidate();
}

void MessageBoxWindow::onStylusUp(int x, int y) {
    const int was = pressed_;
    pressed_ = -1;
    invalidate();
    // Releasing on another button or outside the buttons cancels the tap.
    if (was >= 0 && layout_.buttonAt(Point{x, y}) == was) press(was);
}

bool MessageBoxWindow::onCommand(unsigned id, unsigned) {
    // Other ids are reported as not handled and leave the box open.
    if (id != IDOK && id != IDCANCEL && id != IDYES && id != IDNO) return false;
    answer(int(id));
    return true;
}

void MessageBoxWindow::onClose() {
    answer(boxAnswer(state_->info.type, false));
}

std::string MessageBoxWindow::describeButtons() const {
    std::string out;
    for (size_t i = 0; i < layout_.buttons.size() && i < content_.buttons.size(); ++i) {
        const Rect& r = layout_.buttons[i];
        // Button rectangles are relative to the box, so its corner is added: box left 20 and
        // button left 10 print as 30.
        out += "  button \"" + toUtf8(content_.buttons[i]) + "\" @" +
               std::to_string(layout_.box.left + r.left) + "," +
               std::to_string(layout_.box.top + r.top) + " " + std::to_string(r.width()) + "x" +
               std::to_string(r.height()) + "\n";
    }
    return out;
}

void MessageBoxWindow::press(int button) {
    if (button >= 0 && button < int(results_.size())) answer(results_[size_t(button)]);
}

void MessageBoxWindow::answer(int result) {
    MessageBoxes::instance().answer(state_, result);
}

}  // namespace plat
