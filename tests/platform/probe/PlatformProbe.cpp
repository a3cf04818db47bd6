// A small program on the platform layer alone, run by the platform tests on both backends:
// a maximised frame with a view and a "STATIC" display child. It paints the display red on
// the left half and blue on the right, prints every input message it gets to standard
// output, asks a Yes/No box on F1, a box from a worker thread on F2, checks tap-and-hold on
// every stylus press, and ends on WM_CLOSE (or after QD_PROBE_QUIT_MS).
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/FrameWindow.h"
#include "platform/MessageBox.h"
#include "platform/MessageLoop.h"
#include "platform/ScreenSurface.h"
#include "platform/ShellServices.h"
#include "platform/UiThread.h"
#include "platform/WindowDc.h"

namespace {

using namespace plat;

void say(const char* fmt, unsigned a = 0, unsigned b = 0, unsigned c = 0) {
    std::printf(fmt, a, b, c);
    std::printf("\n");
    std::fflush(stdout);
}

class Display : public Window {
  protected:
    void onPaint(WindowDc& dc) override {
        Rect r = dc.clientRect();
        dc.fillRect(Rect{0, 0, r.right / 2, r.bottom}, RGB(255, 0, 0));
        dc.fillRect(Rect{r.right / 2, 0, r.right, r.bottom}, RGB(0, 0, 255));
    }
};

class View : public Window {
  protected:
    void onStylusDown(int x, int y) override {
        say("down %u %u", unsigned(x), unsigned(y));
        say("gesture %u", unsigned(recognizeGesture(this, Point{x, y}, SHRG_RETURNCMD)));
    }
    void onStylusUp(int x, int y) override { say("up %u %u", unsigned(x), unsigned(y)); }
    void onStylusMove(int x, int y) override { say("move %u %u", unsigned(x), unsigned(y)); }
};

class Frame : public FrameWindow {
  public:
    View view;
    Display display;

  protected:
    int onCreate() override {
        if (!view.create(u"ProbeView", u"", Rect{}, this, 0xE900)) return -1;
        setView(&view);
        return display.create(u"STATIC", u"", Rect{0, 0, 240, 320}, &view, 1234) ? 0 : -1;
    }
    void onSize(unsigned type, int cx, int cy) override {
        FrameWindow::onSize(type, cx, cy);
        if (type != SIZE_MINIMIZED && display.isCreated()) display.move(Rect{0, 0, cx, cy});
        say("size %u %u %u", type, unsigned(cx), unsigned(cy));
    }
    void onActivate(unsigned state, bool minimized) override {
        say("activate %u %u", state, minimized ? 1u : 0u);
    }
    void onKeyDown(unsigned vk, unsigned repeat, unsigned flags) override {
        say("keydown %u %u %x", vk, repeat, flags);
    }
    void onKeyUp(unsigned vk, unsigned repeat, unsigned flags) override {
        say("keyup %u %u %x", vk, repeat, flags);
        if (vk == VK_F1)
            say("box %u",
                unsigned(messageBox(this, u"继续吗？", u"Probe", MB_YESNO | MB_ICONQUESTION)));
        if (vk == VK_F2)
            std::thread([] {
                say("worker box %u",
                    unsigned(messageBox(nullptr, u"from a worker", u"Worker", MB_OK)));
            }).detach();
    }
    void onChar(char16_t ch, unsigned repeat, unsigned flags) override {
        say("char %u %u %x", ch, repeat, flags);
    }
    void onClose() override {
        say("close");
        destroy();
    }
};

}  // namespace

int main() {
    initUiThread();
    setScreenDumpHook([] { return std::string("probe screen"); });
    Frame frame;
    if (!frame.create(u"ProbeFrame", u"Probe", Rect{}, nullptr, 0, false)) return 1;
    showTaskBar(false);
    frame.show(SW_SHOWMAXIMIZED);
    if (const char* ms = std::getenv("QD_PROBE_QUIT_MS"))
        MessageLoop::instance().runAfter(std::atoi(ms), [] { postQuitMessage(0); });
    const int status = runMessageLoop();
    say("exit %u", unsigned(status));
    return status;
}
