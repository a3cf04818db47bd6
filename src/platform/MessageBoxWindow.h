// The window of one message box: drawn over the screen, above every other window, taking
// all keys and stylus input while it is open.
#pragma once

#include <memory>
#include <set>

#include "platform/BoxPainter.h"
#include "platform/MessageBoxes.h"
#include "platform/Window.h"

namespace plat {

class MessageBoxWindow : public Window {
  public:
    explicit MessageBoxWindow(std::shared_ptr<BoxState> state);
    bool open();
    const std::shared_ptr<BoxState>& state() const { return state_; }
    int focused() const { return focused_; }
    // One line per button for the screen dump: `  button "label" @x,y wxh`, on the screen.
    std::string describeButtons() const;

  protected:
    void onPaint(WindowDc& dc) override;
    void onKeyDown(unsigned vk, unsigned repeatCount, unsigned flags) override;
    void onKeyUp(unsigned vk, unsigned repeatCount, unsigned flags) override;
    void onStylusDown(int x, int y) override;
    void onStylusUp(int x, int y) override;
    // IDOK, IDCANCEL, IDYES and IDNO close the box with that answer.
    bool onCommand(unsigned id, unsigned code) override;
    void onClose() override;

  private:
    void press(int button);
    void answer(int result);
    void setFocused(int button);

    std::shared_ptr<BoxState> state_;
    BoxContent content_;
    BoxLayout layout_;
    std::vector<int> results_;
    int focused_ = 0;
    int pressed_ = -1;
    // A key acts on its release only when its press reached the box, so the release of the
    // key that opened the box does nothing and no release leaks to the window below.
    std::set<unsigned> keysDown_;
};

}  // namespace plat
