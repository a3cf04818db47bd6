// Whole page builds on arbitrary bytes: a page load, then the same bytes as markup for the
// shown screen (so "scommand" runs), with style files and command files that are the input
// itself and page variables that hold markup, and favourites and a recent list for the data
// tags (downloads get no answer, so nothing is written). No crash, no leak, no hang, and every
// style the pages made is gone with them.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "page/PageBuilder.h"
#include "page/PageContext.h"
#include "page/StyleSheet.h"
#include "ui/DefaultStyles.h"
#include "ui/Screen.h"
#include "ui/Style.h"
#include "util/FavouriteStore.h"
#include "util/RecentList.h"
#include "widgets/MarqueeTextMap.h"

namespace {

class FuzzContext : public PageContext, public PageRecordView {
  public:
    explicit FuzzContext(std::string input) : bytes(std::move(input)) {
        favouriteStore.selectUser(FavouriteStore::kDefaultUser);
    }
    EventListener* eventListener() override { return nullptr; }
    CommandListener* commandListener() override { return nullptr; }
    CancelListener* cancelListener() override { return nullptr; }
    void runAction(const plat::WString&) override {}
    plat::WString pageVariable(const plat::WString& name) override {
        return name == u"@v" ? u"</text><body a='\"'>&amp;" : plat::WString();
    }
    void clearPageVariables() override {}
    void setPageKey(PageKey, const plat::WString&) override {}
    std::optional<std::string> loadContent(const plat::WString&) override { return bytes; }
    plat::WString lastStyleHref() override { return href; }
    void setLastStyleHref(const plat::WString& h) override { href = h; }
    Screen* pageScreen() override { return screen; }
    std::map<plat::WString, plat::WString>& commandActions() override { return actions; }
    FavouriteStore* favourites() override { return &favouriteStore; }
    RecentList* recentList() override { return &recent; }

    std::string bytes;
    FavouriteStore favouriteStore;
    RecentList recent;
    plat::WString href;
    Screen* screen = nullptr;
    std::map<plat::WString, plat::WString> actions;
};

// The styles alive with no page: the shared ones, made here rather than on first use.
size_t sharedStylesOnly() {
    initScreenMetrics(240, 320);
    for (Style* s : {defaultItemStyle(), defaultFocusedStyle(), defaultLabelStyle(),
                     softKeyBarStyle(), comboPopupScreenStyle(), tabPageStyle(), tabBarStyle(0),
                     gifItemStyle(), defaultInlineStyle()})
        (void)s;
    return Style::liveCount();
}

void buildAndDrop(const std::string& text) {
    FuzzContext engine(text);
    PageBuilder page;
    page.parsePage(text.c_str(), &engine, u"host:80");
    std::unique_ptr<Screen> screen = page.takeScreen();
    if (screen) {
        engine.screen = screen.get();
        PageBuilder update;
        update.parsePage(text.c_str(), &engine, {}, &engine, screen->screenId);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const size_t sharedStyles = sharedStylesOnly();
    buildAndDrop(std::string(reinterpret_cast<const char*>(data), size));
    if (Style::liveCount() != sharedStyles) std::abort();
    globalStyleRules().clear();
    styleFileRules().clear();
    marqueeTexts().clear();
    return 0;
}
