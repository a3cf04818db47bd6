// Modal dialogs of the layer: focus moves with the keys, the action key presses the
// focused button on its release, the stylus reaches list lines and buttons, disabled
// buttons do nothing, posted work goes on while the dialog runs, and the dump lists it.
#include "platform/Dialog.h"

#include <functional>
#include <thread>

#include "WindowFixture.h"
#include "platform/ContactChooser.h"
#include "platform/DevicePath.h"
#include "platform/MessageBox.h"
#include "platform/MessageLoop.h"
#include "platform/ScreenSurface.h"
#include "platform/UiThread.h"
#include "support/TempDir.h"

using namespace plat;
using Kind = InputEvent::Kind;

namespace {

// A list and two buttons side by side: "A" (id 11) and "B" (id 12).
class TestDialog : public Dialog {
  public:
    std::vector<std::string> log;
    std::function<void(TestDialog&)> started;
    bool endOnB = true;

    ListBox list;
    PushButton a, b;

  protected:
    bool onInitDialog() override {
        addControl(list, u"LISTBOX", u"", 10);
        addControl(a, u"BUTTON", u"A", 11);
        addControl(b, u"BUTTON", u"B", 12);
        list.setLines({u"one", u"two", u"three"});
        if (started) started(*this);
        return true;
    }
    void layoutControls(const Rect& c) override {
        list.move(Rect{10, 10, c.right - 10, 130});
        a.move(Rect{10, 150, 100, 180});
        b.move(Rect{120, 150, 210, 180});
    }
    void onControl(unsigned id, unsigned code) override {
        log.push_back(std::to_string(id) + (code == LBN_SELCHANGE ? " sel" : " click"));
        if (id == 12 && code == BN_CLICKED && endOnB) endDialog(7);
    }
};

class DialogTest : public wintest::WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        frame.create(u"Frame", u"QD", Rect{0, 0, 240, 320});
        pump();
    }
    void TearDown() override {
        frame.destroy();
        WindowTest::TearDown();
    }
    void key(unsigned vk) { feedKey(vk); }
    wintest::RecordingWindow frame;
};

TEST_F(DialogTest, KeysMoveTheSelectionAndFocusAndTheActionKeyPressesOnRelease) {
    TestDialog d;
    d.started = [&](TestDialog&) {
        // The release of the key that opened the dialog reaches it first: ignored.
        feed(InputEvent{Kind::KeyUp, VK_RETURN, 1, KF_REPEAT | KF_UP});
        key(VK_DOWN);  // selects the first line
        key(VK_DOWN);
        key(VK_RIGHT);  // focus: button A
        key(VK_RETURN);
        key(VK_RIGHT);  // button B ends the dialog
        key(VK_RETURN);
    };
    EXPECT_EQ(d.doModal(), 7);
    EXPECT_EQ(d.log, (std::vector<std::string>{"10 sel", "10 sel", "11 click", "12 click"}));
    EXPECT_EQ(d.list.selection(), 1);
    EXPECT_FALSE(d.isCreated());
    EXPECT_EQ(foregroundWindow(), &frame);  // the window below comes back
}

TEST_F(DialogTest, UpAndDownLeaveTheListAtItsEdges) {
    TestDialog d;
    d.started = [&](TestDialog& self) {
        self.list.setSelection(2);
        self.log.clear();
        key(VK_DOWN);  // past the last line: the focus moves on to A
        key(VK_DOWN);  // B
        key(VK_UP);    // A
        key(VK_ESCAPE);
    };
    EXPECT_EQ(d.doModal(), IDCANCEL);
    EXPECT_TRUE(d.log.empty());
    EXPECT_EQ(d.focusedControl(), nullptr);  // cleared when the dialog goes
}

TEST_F(DialogTest, StylusSelectsLinesAndPressesOnlyEnabledButtons) {
    TestDialog d;
    d.started = [&](TestDialog& self) {
        self.b.enable(false);
        const int lh = self.list.lineHeight();
        const Rect area = self.rect();  // the work area: the task bar may sit above it
        feedTap(20, area.top + 10 + 1 + lh + lh / 2);  // line "two"
        feedTap(150, area.top + 160);                  // disabled B
        feedTap(50, area.top + 160);                   // A
        // Pressed on A, released beside it: no click.
        feed(InputEvent{Kind::StylusDown, 0, 1, 0, 50, area.top + 160});
        feed(InputEvent{Kind::StylusUp, 0, 1, 0, 50, area.top + 250});
        post([&self] { self.endDialog(3); });
    };
    EXPECT_EQ(d.doModal(), 3);
    EXPECT_EQ(d.list.selection(), 1);
    EXPECT_EQ(d.log, (std::vector<std::string>{"10 sel", "11 click"}));
}

TEST_F(DialogTest, PostedWorkRunsWhileOpenAndTheDumpDescribesIt) {
    TestDialog d;
    d.setTitle(u"对话框");
    std::string dump;
    std::thread worker;
    d.started = [&](TestDialog& self) {
        self.b.enable(false);
        worker = std::thread([&self, &dump] {
            call([&self] { self.list.setLines({u"x \"1\""}); });
            call([&self, &dump] {
                self.list.setSelection(0);
                dump = describeDialogs();
                self.endDialog(5);
            });
        });
    };
    EXPECT_EQ(d.doModal(), 5);
    worker.join();
    EXPECT_EQ(dump,
              "Dialog \"对话框\"\n"
              "  ListBox id=10 sel=0 focused\n"
              "    \"x \\\"1\\\"\"\n"
              "  Button id=11 \"A\"\n"
              "  Button id=12 \"B\" disabled\n");
    EXPECT_EQ(describeDialogs(), "");
}

TEST_F(DialogTest, TheProgramsEndEndsTheDialogCancelled) {
    TestDialog d;
    d.endOnB = false;
    d.started = [&](TestDialog&) { MessageLoop::instance().quit(0); };
    EXPECT_EQ(d.doModal(), IDCANCEL);
    EXPECT_FALSE(d.isCreated());
}

TEST_F(DialogTest, TheContactChooserGivesTheChosenContactOrNothing) {
    testsupport::TempDir tmp;
    setDataFolder(tmp.path());
    testsupport::writeHostFile(tmp / "Contacts.txt", "张三 = 138\n李四 = 139\n");
    struct Case {
        std::vector<unsigned> keys;
        std::optional<WString> number;
    } cases[] = {
        {{VK_DOWN, VK_RIGHT, VK_RETURN}, u"139"},         // second line, then OK
        {{VK_RIGHT, VK_RIGHT, VK_RETURN}, std::nullopt},  // cancel
        {{VK_ESCAPE}, std::nullopt},
    };
    for (const Case& c : cases) {
        for (unsigned vk : c.keys) feedKey(vk);
        std::optional<Contact> chosen = chooseContact();
        EXPECT_EQ(chosen ? std::optional<WString>(chosen->number) : std::nullopt, c.number);
    }
    // Without contacts OK does nothing and only cancel ends the chooser.
    testsupport::writeHostFile(tmp / "Contacts.txt", "");
    for (unsigned vk : {VK_RETURN, VK_RIGHT, VK_RETURN, VK_ESCAPE}) feedKey(vk);
    EXPECT_FALSE(chooseContact());
    setDataFolder("");
}

}  // namespace
