// Pages built in-process and shown on a 240x320 display, compared as screen dumps (the
// format of ui/ScreenDump.h) with golden files; and the local pages of the resource folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "PageFixture.h"
#include "support/GoldenFile.h"
#include "ui/ScreenDump.h"

using namespace pagetest;

namespace {

class PageDumpTest : public PageTest {
  protected:
    // The dump of the page's screen as shown, with its screen id written "@id".
    std::string shownDump(Screen* screen) {
        env.show(screen);
        const std::string dump = dumpScreen(screen);
        return std::regex_replace(dump, std::regex(" id=[0-9]+\n"), " id=@id\n");
    }
};

std::string trimEnd(std::string s) {
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
}

TEST_F(PageDumpTest, Golden) {
    const auto cases = testsupport::readGoldenFile("page/page_dumps.dat");
    ASSERT_FALSE(cases.empty());
    for (const auto& c : cases) {
        SCOPED_TRACE("page_dumps.dat:" + std::to_string(c.line));
        globalStyleRules().clear();
        StyleSheet::parseSheet(plat::fromUtf8(c.text("sheet")));
        std::unique_ptr<Screen> screen = build(c.text("data"));
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(trimEnd(shownDump(screen.get())), c.text("expected"));
    }
}

// The source resource folder: QD_RESOURCES, else beside the test data (tests/data).
std::string resourceFolder() {
    if (const char* root = std::getenv("QD_RESOURCES")) return root;
    const char* data = std::getenv("QD_TEST_DATA");
    return std::string(data ? data : "tests/data") + "/../../resources";
}

std::string readResource(const std::string& name) {
    std::ifstream in(resourceFolder() + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> menuLabels(const Screen& s) {
    std::vector<std::string> out;
    for (const Command* c : s.menu.getMenuCommands()) out.push_back(plat::toUtf8(c->getLabel()));
    return out;
}

TEST_F(PageDumpTest, TheHostChooserPage) {
    const std::string page = readResource("init.qdml");
    ASSERT_FALSE(page.empty());
    std::unique_ptr<Screen> screen = build(page);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getTitle(), u"服务器设置");
    EXPECT_EQ(builder->cacheFlag, 0);  // not kept in the history
    EXPECT_EQ(menuLabels(*screen), (std::vector<std::string>{"连接", "站点测速", "退出"}));
    std::map<plat::WString, plat::WString> actions;
    PageBuilder::collectCommandActions(builder->commandMenu.get(), actions);
    EXPECT_EQ(actions.at(u"连接"), u"connect");
    EXPECT_NE(shownDump(screen.get()).find("screen Form \"服务器设置\" id=@id"), std::string::npos);
}

TEST_F(PageDumpTest, TheLocalIndexPage) {
    const std::string page = readResource("index_s.qdml");
    ASSERT_FALSE(page.empty());
    std::unique_ptr<Screen> screen = build(page);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getTitle(), u"移动行情");
    EXPECT_EQ(builder->cacheFlag, 1);
    EXPECT_EQ(menuLabels(*screen), (std::vector<std::string>{"站点测速", "退出"}));
}

}  // namespace
