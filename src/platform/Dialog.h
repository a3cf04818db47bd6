// Modal dialogs drawn by the layer (the class library's dialogs on the phone): a top-level
// window over the work area with child controls. doModal runs a nested loop on the
// user-interface thread that paints, takes input and runs posted work (so threads that
// report to the dialog with plat::post or sendMessage go on) until endDialog.
//
// Keys: up and down move in the focused list (or move the focus from a button), left and
// right move the focus between the controls that take it, the action key presses the
// focused button, Esc cancels (onCancel). The action keys act on their release, and only
// when their press reached the dialog, so the key that opened it does nothing here.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/DialogControls.h"
#include "platform/Window.h"

namespace plat {

class Dialog : public Window {
  public:
    Dialog() = default;
    ~Dialog() override;

    // Creates the dialog over the work area, runs it and destroys it; the result given to
    // endDialog (IDCANCEL when the program quits meanwhile). User-interface thread.
    int doModal();
    void endDialog(int result);
    bool isRunning() const { return running_; }

    // The control that has the keyboard focus (null when none takes it).
    DialogControl* focusedControl() const;
    void focusControl(DialogControl* control);

    // The dialog and its controls for the screen dump, one line each.
    std::string describe() const;

  protected:
    // After creation: make the controls (addControl) and fill them; false ends the dialog.
    virtual bool onInitDialog() { return true; }
    // Places the controls in the client area; called after onInitDialog and on resizes.
    virtual void layoutControls(const Rect& client) = 0;
    // Button clicks (BN_CLICKED) and list changes (LBN_SELCHANGE) of the controls.
    virtual void onControl(unsigned id, unsigned code) = 0;
    virtual void onCancel() { endDialog(2); }
    // Before the window goes (endDialog or the program's end).
    virtual void onDialogEnd() {}

    // Creates a child control; the dialog owns nothing (controls are its members).
    bool addControl(DialogControl& control, WStringView className, WStringView text, int id);

    void onPaint(WindowDc& dc) override;
    void onKeyDown(unsigned vk, unsigned repeatCount, unsigned flags) override;
    void onKeyUp(unsigned vk, unsigned repeatCount, unsigned flags) override;
    void onSize(unsigned type, int cx, int cy) override;
    void onClose() override { onCancel(); }
    bool onCommand(unsigned id, unsigned code) override;

  private:
    std::vector<DialogControl*> focusOrder() const;
    void moveFocus(int step);

    std::vector<DialogControl*> controls_;
    DialogControl* focused_ = nullptr;
    std::set<unsigned> keysDown_;
    bool running_ = false;
    int result_ = 0;
};

// One block of lines per open dialog, for the screen dump; empty when none is open.
std::string describeDialogs();

}  // namespace plat
