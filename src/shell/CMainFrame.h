// The program's one top-level window: full screen over the task bar, the keys forwarded to
// the current Displayable, the minimise bubble, the private message that worker threads
// send, the exit question and the end of the program.
#pragma once

#include "platform/FrameWindow.h"
#include "platform/Messages.h"
#include "platform/ShellServices.h"
#include "shell/CChildView.h"
#include "shell/KeyForwarder.h"
#include "ui/FrameMessage.h"

class TransportServices;

class CMainFrame : public plat::FrameWindow {
  public:
    // The private message (ui/FrameMessage.h).
    static constexpr unsigned kAppMessage = kFrameMessage;
    enum : unsigned {
        kCodeFullScreen = kFrameFullScreen,
        kCodeAskExit = kFrameAskExit,
        kCodeMinimise = kFrameMinimise,
    };
    // The bubble's soft keys.
    static constexpr unsigned kCommandActivate = 100;
    static constexpr unsigned kCommandCancel = 2;
    static constexpr unsigned kNotificationId = 1;

    explicit CMainFrame(TransportServices& services);
    // Not reached in a normal run; the boxes lose their owner with the frame.
    ~CMainFrame() override;

    bool createFrame();
    void setFullScreen(bool on);
    bool isFullScreen() const { return fullScreen; }
    // The last step of every exit: the task bar back, the caches released, the process
    // ended with status 0.
    void quit();
    void showNotification();
    void removeNotification();
    // The bubble is on screen (it goes by itself when answered or after its time).
    bool isNotificationShown() const {
        return bubbleShown && plat::notificationShown(kNotificationId);
    }

    CChildView& view() { return childView; }
    bool preTranslateMessage(const plat::Msg& msg) override;

  protected:
    int onCreate() override;
    void onActivate(unsigned state, bool minimized) override;
    void onSize(unsigned type, int cx, int cy) override;
    bool onSysCommand(unsigned command) override;
    void onKeyDown(unsigned vk, unsigned repeatCount, unsigned flags) override;
    void onKeyUp(unsigned vk, unsigned repeatCount, unsigned flags) override;
    void onChar(char16_t ch, unsigned repeatCount, unsigned flags) override;
    bool onCommand(unsigned id, unsigned code) override;
    // The host window's close button and the end of a script: the exit path, without a
    // question.
    void onClose() override;
    plat::LRESULT onUserMessage(unsigned msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

  private:
    // The command routing after the bubble's commands: the view, then the exit gate.
    bool routeCommand(unsigned id);
    // Asks "确认退出"; true on Yes.
    bool confirmExit();
    // The engine's exit path, or quit when there is no engine.
    void exitProgram();
    void hideInputPanel();

    CChildView childView;
    KeyForwarder keys;
    plat::Notification notification;
    bool notificationFilled = false;
    bool fullScreen = false;
    bool exitGate = true;  // lets the title bar's OK through once per press
    bool bubbleShown = false;
};
