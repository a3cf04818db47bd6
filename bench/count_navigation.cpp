// A long session in the real engine, counted by scripts/bench: the program starts as it
// does on the device (settings, the host chooser) on the headless backend, then the user
// keeps opening a local page of the basic widget tags through the engine's own "forward"
// action. After a warm-up that fills the history the heap must not grow: the figure is the
// heap's growth per page shown (goal 0).
//   count_navigation [PAGES]      (200 pages after the warm-up)
// The sanitizer builds count the heap exactly; otherwise run it with MALLOC_ARENA_MAX=1 and
// GLIBC_TUNABLES=glibc.malloc.tcache_count=0, as scripts/bench does, or the C library's
// thread caches and new arenas show in the readings.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/PageBrowser.h"
#include "engine/PageRecord.h"
#include "platform/Backend.h"
#include "platform/DevicePath.h"
#include "platform/HeapUsage.h"
#include "platform/Image.h"
#include "platform/MessageLoop.h"
#include "platform/UiThread.h"
#include "shell/CMainApp.h"
#include "ui/Screen.h"
#include "ui/Style.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWarmUp = 30;  // more than the history keeps, the dropped pages included

constexpr const char* kPage =
    "<qdml><head title='全部控件'><style>up { fc: #ff0000 }</style></head><body>"
    "<text cl='up'>上证指数 3050.12 +0.35%</text><tx>深证成指 10234.56</tx>"
    "<a href='file://bench.qdml' onclick='forward(file://bench.qdml)'>本页</a>"
    "<a href='x.qdml'><text>新闻</text><img src='file://p.png'/></a>"
    "<button caption='确定' onclick='forward(file://bench.qdml)'/><bt caption='取消'/>"
    "<img src='file://photo.png'/><progressbar value='60'/><hr/><br height='8'/>"
    "<grilmenu gid='main'><cell img='file://p.png' value='back(1)'/>"
    "<cell img='file://p.png' icon='file://p.png'/><cell img='file://p.png'/></grilmenu>"
    "<ul type='decimal'><li><text>第一条</text></li><li><a href='two.qdml'>第二条</a></li></ul>"
    "<nobr><text>代码</text><a href='q.qdml'>查询</a><button caption='搜'/></nobr>"
    "<cmd><commanditem caption='刷新' action='forward(file://bench.qdml)'/>"
    "<commanditem caption='返回' action='back(1)'/></cmd></body></qdml>";

void writeText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

void writePicture(const fs::path& path, int w, int h) {
    plat::Bitmap picture(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) picture.setPixel(x, y, plat::Bitmap::toPixel(0x336699u * x));
    writeText(path, "");
    plat::writePng(picture, path.string());
}

fs::path& root() {
    static fs::path path;
    return path;
}

// The program as main() starts it, in folders of its own, left on the host chooser.
PageBrowser* startProgram() {
    char pattern[] = "/tmp/qd-count-XXXXXX";
    root() = mkdtemp(pattern);
    std::atexit([] { fs::remove_all(root()); });
    const fs::path resources = root() / "program" / "QD Resource";
    fs::create_directories(resources);
    fs::create_directories(root() / "data");
    fs::copy(QD_RESOURCES_DIR, resources, fs::copy_options::recursive);
    writeText(resources / "bench.qdml", kPage);
    writePicture(resources / "p.png", 24, 24);
    writePicture(resources / "photo.png", 200, 60);
    // The host chooser instead of the connect flow: no network here.
    writeText(resources / "QDConfig.ini", "[info-system]\nsys-hostset-show = true\n");
    plat::setProgramFolder((root() / "program").string());
    plat::setDataFolder((root() / "data").string());
    plat::initUiThread();
    plat::setBackend(plat::createHeadlessBackend(nullptr, false));
    static CMainApp* app = new CMainApp();  // never deleted, as in the program
    if (!app->InitInstance()) std::exit(1);
    PageBrowser* browser = app->frame()->view().getBrowser();
    while (browser->workersRunning() > 0 || !browser->getCurrentPage())
        plat::MessageLoop::instance().pass(1, true);
    if (browser->getCurrentPage()->screen->getTitle() != u"服务器设置") {
        std::fprintf(stderr, "the program did not start on the host chooser\n");
        std::exit(1);
    }
    return browser;
}

void showPage(PageBrowser* browser) {
    browser->runAction(u"forward(file://bench.qdml)");
    plat::MessageLoop::instance().pass(0, true);
}

}  // namespace

int main(int argc, char** argv) {
    const int pages = argc > 1 ? std::atoi(argv[1]) : 200;
    if (pages <= 0) {
        std::fprintf(stderr, "usage: count_navigation [PAGES]\n");
        return 2;
    }
    PageBrowser* browser = startProgram();
    for (int i = 0; i < kWarmUp; ++i) showPage(browser);
    const size_t before = plat::heapBytesInUse();
    for (int i = 0; i < pages; ++i) showPage(browser);
    const double growth = double(plat::heapBytesInUse()) - double(before);
    std::printf("heap_bytes %.0f\n", growth);
    std::printf("styles_alive %zu\n", Style::liveCount());
    std::printf("figure %.2f\n", growth > 0 ? growth / pages : 0.0);
    return 0;
}
