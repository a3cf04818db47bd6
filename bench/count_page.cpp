// A whole page counted by scripts/bench: its UTF-8 text converted, repaired, parsed and
// built into a screen, which is then laid out and painted on a 240x320 display.
//   count_page PAGE.qdml [FOLDER]
// FOLDER holds the "QD Resource" folder the page's "file://" pictures are read from. The
// page is built and shown once before the counted build, so fonts hold their glyphs and
// process-wide tables exist, as on a client that has shown pages before.
#include <memory>

#include "CountRegion.h"
#include "QuietContext.h"
#include "page/PageBuilder.h"
#include "page/PageContext.h"
#include "platform/DevicePath.h"
#include "ui/Display.h"
#include "ui/Screen.h"
#include "ui/UiMetrics.h"

namespace {

std::unique_ptr<Screen> buildAndShow(Display& display, const std::string& page) {
    bench::QuietContext engine;
    PageBuilder builder;
    if (builder.parsePage(page.c_str(), &engine) != 1) {
        std::fprintf(stderr, "the page did not build\n");
        std::exit(1);
    }
    std::unique_ptr<Screen> screen = builder.takeScreen();
    display.setCurrent(screen.get(), true);
    fitCurrentScreen();
    display.repaintNow();
    return screen;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: count_page PAGE [FOLDER]\n");
        return 2;
    }
    const std::string page = bench::readFile(argv[1]);
    if (argc == 3) plat::setProgramFolder(argv[2]);
    Display display;
    display.createBackBuffer(240, 320);
    setTheDisplay(&display);
    initScreenMetrics(240, 320);
    displayRect() = plat::Rect{0, 0, 240, 320};

    std::unique_ptr<Screen> first = buildAndShow(display, page);
    std::unique_ptr<Screen> second;
    bench::countRegion([&] { second = buildAndShow(display, page); });
    display.setCurrent(nullptr, false);
    first.reset();
    second.reset();
    setTheDisplay(nullptr);
    bench::reportBytes(page.size());
    return 0;
}
