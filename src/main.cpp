// Entry point: the system reads no command line; host-side settings come from the
// environment (see README).
#include "platform/FrameWindow.h"
#include "platform/MessageLoop.h"
#include "platform/UiThread.h"
#include "platform/WindowDc.h"

namespace {

// Until the application shell stands: one full-screen frame with a plain background.
class StartFrame : public plat::FrameWindow {
  protected:
    void onPaint(plat::WindowDc& dc) override {
        dc.fillRect(dc.clientRect(), plat::RGB(255, 255, 255));
    }
};

}  // namespace

int main() {
    plat::initUiThread();
    StartFrame frame;
    if (!frame.create(u"QDPilotFrame", u"QD Pilot", plat::Rect{}, nullptr, 0, false)) return 1;
    frame.show(plat::SW_SHOWMAXIMIZED);
    return plat::runMessageLoop();
}
