// The data and state tags: what a page stores in the engine while it is built (settings,
// sessions, memory variables and the login state, page keys, key bindings, marquee texts,
// favourites, the recent list) and the files it downloads into the resource folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "PageFixture.h"
#include "platform/DevicePath.h"
#include "platform/Image.h"
#include "support/TempDir.h"
#include "ui/Container.h"
#include "ui/StringItem.h"
#include "widgets/GridMenuItem.h"
#include "widgets/MarqueeTextMap.h"

using namespace pagetest;

namespace {

namespace fs = std::filesystem;
using plat::WString;
using Stored = FakePageContext::StoredSetting;

// Every test builds pages out of data tags and then reads what they left behind in the fake
// context, in the global maps and in a temporary program folder. The context lives through the
// whole test, so several pages built in a row add to the same stores.
class DataTags : public PageTest {
  protected:
    void SetUp() override {
        PageTest::SetUp();
        // The program folder is set before any page is built, so that file paths resolve inside
        // the temporary directory. The resource folder is created at once because some tests write
        // into it first.
        plat::setProgramFolder(program.path());
        fs::create_directories(resources());
        loginFlag = false;
    }
    // The program folder, the marquee texts and the login flag are global, so they are reset here
    // to keep one test's values out of the next.
    void TearDown() override {
        plat::setProgramFolder("");
        marqueeTexts().clear();
        loginFlag = false;
        PageTest::TearDown();
    }
    // A page of these tags (and a body, so that it builds a screen).
    void page(const std::string& tags) {
        // Replaces the screen of the previous call, while ctx keeps everything stored so far.
        screen = build("<qdml>" + tags + "<body><text>t</text></body></qdml>");
    }
    std::string resources() const { return program / "QD Resource"; }
    // Looked up again on each call, because a page can switch the user and with it the current
    // group. Tests select a user before they use it.
    FavouriteGroups& group() { return *ctx.favouriteStore.currentGroup(); }

    testsupport::TempDir program;
    std::unique_ptr<Screen> screen;
};

// Without further attributes a setting goes to section "all" with type 1. A type that is no number
// also gives 1, while '07' is read as 7 and '0' stays 0.
TEST_F(DataTags, SaveStoresSettingsWithTheSectionOfItsType) {
    page(
        "<save name='sys-a' value='1'/>"
        "<sv n='sys-b' v='2' t='0' m='one'/>"
        "<save name='sys-c' value='3' type='abc'/>"
        "<save name='sys-d' value='4' type='07'/>"
        "<save name='sys_tempver' value='9'/>");
    const std::vector<Stored> expected = {{"sys-a", "1", "all", 1},
                                          {"sys-b", "2", "one", 0},
                                          {"sys-c", "3", "all", 1},
                                          {"sys-d", "4", "all", 7},
                                          {"sys_tempver", "9", "all", 1}};
    EXPECT_EQ(ctx.stored, expected);
}

// Covers the small stores in one page. A variable without a name is not kept, key types are
// matched without regard to case, and an unknown one is ignored.
TEST_F(DataTags, SessionsVariablesKeysAndMarquees) {
    page(
        "<session name='sid' value='42'/>"
        "<memsave name='sys-refreshmode' value='2'/><me n='' v='ignored'/>"
        "<des type='DN' value='dkey'/><des t='sn' v='skey'/><des type='xx' value='none'/>"
        "<key keycode='up, down' action='back(1)'/><key kd='5' a='forward(a)'/>"
        "<key keycode='5' action='forward(b)'/>"
        "<marqueeUpdate id='m1' str='新公告'/>");
    // The session is filed under the host and port of the page, as one name=value text.
    EXPECT_EQ(ctx.sessions, (std::map<std::string, std::string>{{"host:80", "sid=42"}}));
    EXPECT_EQ(ctx.memory, (std::map<std::string, std::string>{{"sys-refreshmode", "2"}}));
    EXPECT_EQ(ctx.dnKey, u"dkey");
    EXPECT_EQ(ctx.snKey, u"skey");
    // A list of key codes is split at the comma and trimmed, so one tag binds both up and down.
    // When a key is bound twice the later action wins: 5 ends with forward(b).
    const std::map<WString, WString> keys = {
        {u"up", u"back(1)"}, {u"down", u"back(1)"}, {u"5", u"forward(b)"}};
    EXPECT_EQ(builder->keyBindings(), keys);
    EXPECT_EQ(marqueeTexts()[u"m1"], u"新公告");
}

// True and false, in either case, set the login state, and any other word leaves it as it was.
TEST_F(DataTags, TheLoginStateFollowsVarLogin) {
    const struct {
        const char* value;
        int before, after;
    } cases[] = {{"TRUE", 0, 1}, {"false", 1, 0}, {"yes", 1, 1}, {"yes", 0, 0}};
    for (const auto& c : cases) {
        ctx.login = c.before;
        // The flag starts as the opposite of the engine's state. In the rows with "yes" it must
        // therefore flip, which shows that it is copied from the engine even when the value
        // changes nothing.
        loginFlag = !c.before;
        page(std::string("<memsave name='Var-Login' value='") + c.value + "'/>");
        EXPECT_EQ(ctx.login, c.after) << c.value;
        EXPECT_EQ(loginFlag, c.after == 1) << c.value;
        EXPECT_EQ(ctx.memory["Var-Login"], c.value);  // stored whatever it says
    }
}

TEST_F(DataTags, FavouritesOfTheCurrentGroup) {
    ctx.favouriteStore.selectUser(u"10010002");
    // The stock sent twice is kept once, and the empty fund code adds nothing. List 0 holds stocks
    // and list 1 funds.
    page("<add stock='600000' fund='000001'/><add stock='600000'/><add fund=''/>");
    EXPECT_EQ(group().joinedCodes(0), u"600000");
    EXPECT_EQ(group().joinedCodes(1), u"000001");

    // This tag replaces all favourites, not just those of its type: the lists are dropped and the
    // fund list is filled with the trimmed codes. With the unknown type below, the lists are
    // dropped and none is filled.
    page("<autodown type='FUND' code='a, b'/>");
    EXPECT_EQ(group().joinedCodes(1), u"a,b");
    EXPECT_EQ(group().list(0), nullptr);  // every list went first
    page("<ad t='bond' c='x'/>");
    EXPECT_FALSE(group().hasLists());

    // Another user, twice: one group, and what the page adds is for it.
    page("<saveuser name='张三'/><su n='张三'/><add stock='600519'/>");
    EXPECT_EQ(ctx.favouriteStore.currentUser(), u"张三");
    // The groups are that of the first user and that of 张三, who is named twice but gets only one.
    EXPECT_EQ(ctx.favouriteStore.groups().size(), 2u);
    EXPECT_EQ(ctx.favouriteStore.favouriteCodes(0, u"张三"), u"600519");

    page(
        "<addrecent code='600000' name='浦发银行'/><acb code='600036' name='招商银行'/>"
        "<addrecent code='600000' name='浦发'/>");
    // The newest entry comes first. Adding 600000 again moves it to the front under its new name
    // instead of listing it twice.
    EXPECT_EQ(ctx.recent.toText(), u"<600000:浦发>,<600036:招商银行>");
}

// Pages grow neither a favourites list nor the marquee texts without end: past their bounds
// nothing new is kept, while what is kept still changes.
TEST_F(DataTags, PagesGrowNeitherTheFavouritesNorTheMarqueeTexts) {
    ctx.favouriteStore.selectUser(u"10010002");
    std::string adds, codes, marquees;
    // 1200 entries go 200 past the bound of 1000. Codes count from 000000, so 000999 is the last
    // one kept and m001000 the first marquee id refused.
    for (int i = 0; i < 1200; ++i) {
        const std::string code = plat::toUtf8(plat::format(u"%06d", i));
        adds += "<add stock='" + code + "' fund='" + code + "'/>";
        codes += (i ? "," : "") + code;
        marquees += "<mqd id='m" + code + "' str='x'/>";
    }
    page(adds + marquees);
    ASSERT_EQ(group().list(0)->codes().size(), 1000u);
    EXPECT_EQ(group().list(0)->codes().back(), u"000999");
    EXPECT_EQ(group().list(1)->codes().size(), 1000u);
    EXPECT_EQ(marqueeTexts().size(), 1000u);
    EXPECT_EQ(marqueeTexts().count(u"m001000"), 0u);
    // Both ids are already held. The favourite is not added again, and the marquee text is
    // replaced although the map is full.
    page("<add stock='000005'/><mqd id='m000005' str='新公告'/>");
    EXPECT_EQ(group().list(0)->codes().size(), 1000u);
    EXPECT_EQ(marqueeTexts()[u"m000005"], u"新公告");
    // Replacing the whole list obeys the same bound as adding codes one by one.
    page("<autodown type='stock' code='" + codes + "'/>");
    ASSERT_EQ(group().list(0)->codes().size(), 1000u);
    EXPECT_EQ(group().list(1), nullptr);
}

// The label and script depend on whether the code is already in the list of its type. 000001 is
// held as a fund only, so st='fund' offers to delete it, while an unknown type is looked up among
// the stocks and offers to add it.
TEST_F(DataTags, TheFavouritesSoftKeyAddsOrDeletesTheCode) {
    ctx.favouriteStore.selectUser(u"10010002");
    group().add(0, u"600000");
    group().add(1, u"000001");
    const struct {
        const char* tag;
        const char16_t* label;
        const char16_t* action;
    } cases[] = {
        {"<stockcode code='600000' addaction='add()' delaction='del()'/>", u"删除自选", u"del()"},
        {"<sc c='600036' a='add()' d='del()'/>", u"添加自选", u"add()"},
        {"<sc c='000001' a='add()' d='del()' st='fund'/>", u"删除自选", u"del()"},
        {"<sc c='000001' a='add()' d='del()' st='bond'/>", u"添加自选", u"add()"},  // a stock
    };
    for (const auto& c : cases) {
        page(c.tag);
        ASSERT_TRUE(builder->extraCommand) << c.tag;
        EXPECT_EQ(builder->extraCommand->getCommand()->getLabel(), c.label) << c.tag;
        EXPECT_EQ(builder->extraCommand->action, c.action) << c.tag;
        // The body shows it in the soft-key menu.
        const auto& menu = screen->menu.getMenuCommands();
        // Compares pointers: the menu must hold the builder's own command, not another one with
        // the same label.
        EXPECT_NE(std::find(menu.begin(), menu.end(), builder->extraCommand->getCommand()),
                  menu.end());
    }
}

TEST_F(DataTags, LoginStatusReplacesTheCellPictures) {
    plat::writePng(plat::Bitmap(6, 6, 0xFF00FF00), resources() + "/on.png");
    // The grid's screen is kept in a variable of its own, because page() replaces the fixture's
    // screen. The tags therefore reach a grid on a screen other than the one being built.
    std::unique_ptr<Screen> home = build(
        "<qdml><body><grilmenu gid='home'><c v='go(1)'/><c v='go(2)'/></grilmenu>"
        "</body></qdml>");
    auto* grid = dynamic_cast<GridMenuItem*>(home->getContent()->getItems().at(0));
    ASSERT_TRUE(grid);
    page(
        "<loginstatus gid='home' id='2' path='file://on.png' iconpath='file://on.png'/>"
        "<ls gid='other' id='1' path='file://on.png'/>");
    // Cell ids count from 1, so id 2 is index 1. The first cell stays empty because the tag with
    // id 1 names a grid that does not exist.
    EXPECT_FALSE(grid->images[0]);
    ASSERT_TRUE(grid->images[1]);
    EXPECT_EQ(grid->images[1]->width(), 6);
    EXPECT_TRUE(grid->icons[1]);
    page("<ls gid='home' id='2' path='on.png'/>");  // no "file://": no icon, the picture stays
    EXPECT_TRUE(grid->images[1]);
    EXPECT_FALSE(grid->icons[1]);
}

TEST_F(DataTags, DownloadsLandInTheResourceFolderOnly) {
    ctx.downloads["http://h/t.qdml"] = "<qdml>新模板</qdml>";
    const struct {
        const char* name;
        const char* written;  // below the resource folder; null: refused
    } cases[] = {
        {"file://template/a.qdml", "template/a.qdml"},  // folders made as needed
        {"b.qdml", "b.qdml"},
        {"\\QD Pilot\\QD Resource\\c.qdml", "c.qdml"},
        {"..\\..\\x", nullptr},
        {"/etc/x", nullptr},
        {"\\windows\\x", nullptr},
        {"template/../../x", nullptr},
        {"C:x", nullptr},
        {"template/", nullptr},
        {"", nullptr},
        // The program's own files, however they are spelt.
        {"QDConfigDefault.ini", nullptr},
        {"file://QDConfig.ini", nullptr},
        {"qdconfig.INI", nullptr},
        {"MyRegInfo.ini", nullptr},
        {"\\QD Pilot\\QD Resource\\init.qdml", nullptr},
        {"index_s.qdml", nullptr},
        {"logo.png", nullptr},
        {"320_240logo.png", nullptr},
        {"del.png", nullptr},
        {"images/oper.png", nullptr},
        {"IMAGES\\\\Back.PNG", nullptr},
        // Other files beside them are the server's to write.
        {"images/new.png", "images/new.png"},
        {"QDConfig.ini.old", "QDConfig.ini.old"},
    };
    for (const auto& c : cases) {
        // Taken before the page is built, so that a refusal can be shown to come before any
        // request.
        const size_t fetches = ctx.fetched.size();
        testing::internal::CaptureStderr();
        // The setting in the same page acts as a probe: it is stored when the download succeeds
        // and held back when the download is refused.
        page(std::string("<down href='http://h/t.qdml' filename='") + c.name +
             "'/><save name='sys-tempver' value='2'/>");
        const std::string err = testing::internal::GetCapturedStderr();
        if (c.written) {
            EXPECT_EQ(testsupport::readHostFile(resources() + "/" + c.written),
                      "<qdml>新模板</qdml>")
                << c.name;
            EXPECT_EQ(ctx.stored.back().key, "sys-tempver") << c.name;
            // Emptied after a success, so that a later refused row can expect no stored setting at
            // all.
            ctx.stored.clear();
        } else {
            EXPECT_EQ(ctx.fetched.size(), fetches) << c.name;  // not even fetched
            EXPECT_TRUE(ctx.stored.empty()) << c.name;
            EXPECT_NE(err.find("download refused"), std::string::npos) << c.name;
        }
    }
    // From the resource folder, template/../../x would end up exactly here.
    EXPECT_FALSE(fs::exists(program / "x"));
    EXPECT_EQ(ctx.progress.front(), (std::pair<int, int>{70, -2}));
}

// The template version may only move on when every download of the page has worked; otherwise the
// page would claim templates it did not get.
TEST_F(DataTags, AFailedDownloadKeepsTheOldFileAndTheTemplateVersion) {
    testsupport::writeHostFile(resources() + "/t.qdml", "old");
    ctx.downloads["http://h/ok"] = "new";
    // In the third row the first file is already replaced when the second download fails. The new
    // file stays, yet the version is not stored.
    const struct {
        const char* tags;
        const char* file;
        bool versionStored;
    } cases[] = {
        {"<down href='http://h/none' filename='t.qdml'/>", "old", false},  // no answer
        {"<down href='' filename='t.qdml'/>", "old", false},
        {"<do hf='http://h/ok' fn='t.qdml'/><down href='http://h/none' filename='u.qdml'/>", "new",
         false},  // one of the page's downloads failed
        {"<do hf='http://h/ok' fn='t.qdml'/>", "new", true},
    };
    for (const auto& c : cases) {
        // Written afresh for each row, since the last two rows overwrite it.
        testsupport::writeHostFile(resources() + "/t.qdml", "old");
        ctx.stored.clear();
        // The setting stands after the downloads because tags take effect in page order, and their
        // outcome has to be known by then.
        page(std::string(c.tags) + "<save name='sys_tempver' value='3'/>");
        EXPECT_EQ(testsupport::readHostFile(resources() + "/t.qdml"), c.file) << c.tags;
        EXPECT_EQ(ctx.stored.size(), c.versionStored ? 1u : 0u) << c.tags;
    }
}

}  // namespace
