// The window system's share of a repaint: WM_PAINT sent to a display window that copies
// its back buffer to the screen, with and without a message box above it to repaint, and
// one loop pass that presents the screen.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/Backend.h"
#include "platform/MessageBox.h"
#include "platform/MessageBoxes.h"
#include "platform/MessageLoop.h"
#include "platform/ShellServices.h"
#include "platform/UiThread.h"
#include "platform/Window.h"
#include "platform/WindowDc.h"

namespace {

using namespace plat;

class NullBackend : public Backend {
  public:
    const char* name() const override { return "null"; }
    void poll(int, bool, std::deque<InputEvent>&) override {}
    void present(const Bitmap&) override {}
};

class BlitWindow : public Window {
  public:
    Bitmap backBuffer{240, 320, 0xff336699u};

  protected:
    void onPaint(WindowDc& dc) override { dc.bitBlt(0, 0, 240, 320, backBuffer, 0, 0); }
};

struct Setup {
    Setup() {
        initUiThread();
        setBackend(std::make_unique<NullBackend>());
        frame.create(u"Frame", u"QD", Rect{0, 0, 240, 320});
        display.create(u"STATIC", u"", Rect{0, 0, 240, 320}, &frame, 1234);
        showTaskBar(false);
        MessageLoop::instance().pass(0, true);
    }
    Window frame;
    BlitWindow display;
};

Setup& setup() {
    static Setup* s = new Setup;
    return *s;
}

void BM_PaintDisplay(benchmark::State& state) {
    Setup& s = setup();
    for (auto _ : state) s.display.sendMessage(WM_PAINT);
}
BENCHMARK(BM_PaintDisplay);

void BM_PaintDisplayUnderBox(benchmark::State& state) {
    Setup& s = setup();
    auto box = MessageBoxes::instance().request(BoxInfo{u"提示", u"网络超时，请稍后重试！", MB_OK});
    MessageBoxes::instance().update();
    for (auto _ : state) s.display.sendMessage(WM_PAINT);
    MessageBoxes::instance().answer(box, IDOK);
    MessageBoxes::instance().update();
}
BENCHMARK(BM_PaintDisplayUnderBox);

void BM_LoopPassWithRepaint(benchmark::State& state) {
    Setup& s = setup();
    for (auto _ : state) {
        s.display.invalidate();
        MessageLoop::instance().pass(0, true);
    }
}
BENCHMARK(BM_LoopPassWithRepaint);

}  // namespace
