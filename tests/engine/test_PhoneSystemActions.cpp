// The phone and system actions on a live engine: "sms://" and "GetValueToSms" ask, then
// write the outbox on a thread of their own and report the result; "tel://" asks, then
// writes the call log; the contact chooser fills a text field; the device's browser opens
// web addresses only; "minapp" minimises.
#include <gtest/gtest.h>

#include <filesystem>

#include "BrowserPagesFixture.h"
#include "engine/EngineGlobals.h"
#include "platform/MessageBox.h"
#include "platform/ShellServices.h"
#include "ui/Container.h"
#include "ui/FrameMessage.h"
#include "ui/Inputable.h"
#include "ui/Screen.h"
#include "ui/StringItem.h"
#include "ui/WidgetInterfaces.h"
#include "util/QDException.h"

namespace {

using shelltest::BrowserPages;

// A text field as the actions see one: an input the keypads type into.
class TextInput : public StringItem, public Inputable, public KeypadTarget {
  public:
    // The starting text goes both to the item and to the value member. The tests read value
    // directly, so they see what an action stored without going through the screen.
    TextInput(const char16_t* itemId, const char16_t* v) : StringItem(u"", v, 3, nullptr) {
        id = itemId;
        value = v;
    }
    plat::WString getName() const override { return id; }
    void setName(const plat::WString&) override {}
    plat::WString getValue() const override { return value; }
    void setValue(const plat::WString& v) override { value = v; }
    void reset() override {}
    int getCaretLineMiddle() const override { return 0; }
    int getEditTop() const override { return 0; }
    int getCaretPosition() const override { return 0; }
    void insertKeypadChar(char16_t) override {}
    void insertKeypadText(const plat::WString&) override {}
    void clearText() override {}
    // Gives the action a way from the keypad interface back to the item itself.
    Item* asItem() override { return this; }
    plat::WString value;
};

// An input that is not a text field.
class OtherInput : public StringItem, public Inputable {
  public:
    // Implements Inputable but not KeypadTarget. It has an id and can be found on the page, so
    // what sets it apart from TextInput is its type.
    explicit OtherInput(const char16_t* itemId) : StringItem(u"", u"", 3, nullptr) { id = itemId; }
    plat::WString getName() const override { return id; }
    void setName(const plat::WString&) override {}
    // A well-formed phone number on purpose: when an action sends nothing for this input, an empty
    // or bad value cannot be the reason.
    plat::WString getValue() const override { return u"13700000000"; }
    void setValue(const plat::WString&) override {}
    void reset() override {}
};

class PhoneActions : public BrowserPages {
  protected:
    // A page has to be shown first, because content() and the scripts work on the shown screen.
    // Each question box is answered with yes unless a test sets backend->answer to something else.
    void SetUp() override {
        BrowserPages::SetUp();
        ASSERT_TRUE(showPageFrame("p"));
        backend->answer = plat::IDYES;
    }
    void run(const plat::WString& script) {
        browser->runAction(script);
        pump(3);
    }
    // The texts of the boxes closed since `from`.
    std::vector<std::string> boxesSince(size_t from) const {
        std::vector<std::string> out;
        for (size_t i = from; i < backend->closed.size(); ++i)
            out.push_back(plat::toUtf8(backend->closed[i].first.text));
        return out;
    }
    // Runs the script and waits for the SMS thread's result box; the boxes shown.
    std::vector<std::string> sendAndWait(const plat::WString& script) {
        // The closed boxes pile up over the whole test, so the count taken before the script marks
        // where this script's own boxes begin.
        size_t from = backend->closed.size();
        browser->runAction(script);
        // The outbox is written on another thread, so the test keeps pumping until no worker is
        // left, or gives up at the limit of 5000.
        pumpUntil([&] { return browser->workersRunning() == 0; }, 5000);
        // A finished worker does not mean that its result box has been shown and closed yet; these
        // further pumps give it the chance before the boxes are collected.
        pump(3);
        return boxesSince(from);
    }
    std::string outboxNumbers() {
        // Collects the field between the first and second tab of each outbox line, with a space
        // after each one. Two lines holding 138 and 139 there give "138 139 ".
        std::string all = testsupport::readHostFile(data / "SmsOutbox.txt"), numbers;
        for (size_t at = 0; (at = all.find('\t', at)) != std::string::npos;) {
            size_t end = all.find('\t', at + 1);
            numbers += all.substr(at + 1, end - at - 1) + " ";
            // Jumps to the end of the line, so a tab inside the message text is not taken for the
            // start of another number. Without a final newline this becomes npos and the loop
            // ends.
            at = all.find('\n', end);
        }
        return numbers;
    }
    std::string callLog() { return testsupport::readHostFile(data / "CallLog.txt"); }
    Container* content() { return shownScreen()->getContent(); }
};

TEST_F(PhoneActions, SmsAddressesAskThenSendToEachPhoneNumberAndReport) {
    const char* ask = "是否向 13800000000.13900000000 发送短信？\nhello";
    const char* sending = "短信发送中...在此过程中您可以继续其他操作";
    struct Case {
        const char16_t* address;
        std::vector<std::string> boxes;
        std::string sentTo;  // the outbox's numbers after the case
    } cases[] = {
        {u"sms://13800000000.13900000000#hello",
         {ask, sending, "成功发送 2 条短信。"},
         "13800000000 13900000000 "},
        {u"sms://13700000000.abc.+#hi",
         {"是否向 13700000000.abc.+ 发送短信？\nhi", sending,
          "成功发送 1 条短信，有 2 条未发送成功（abc;+）"},
         "13800000000 13900000000 13700000000 "},
        // No phone number at all: nothing to ask about, nothing sent.
        {u"sms://#hello", {sending, "成功发送 0 条短信。"}, "13800000000 13900000000 13700000000 "},
        {u"sms://hello", {sending, "成功发送 0 条短信。"}, "13800000000 13900000000 13700000000 "},
    };
    // The cases share one outbox, so sentTo is a running total and their order matters. In the
    // second case only 13700000000 is added; "abc" and "+" are reported as unsent, joined with
    // ";".
    for (const Case& c : cases) {
        EXPECT_EQ(sendAndWait(u"forward(" + plat::WString(c.address) + u")"), c.boxes)
            << plat::toUtf8(c.address);
        EXPECT_EQ(outboxNumbers(), c.sentTo) << plat::toUtf8(c.address);
    }
    // "No" sends nothing and reports nothing.
    backend->answer = plat::IDNO;
    EXPECT_EQ(sendAndWait(u"forward(sms://13800000000#x)"),
              (std::vector<std::string>{"是否向 13800000000 发送短信？\nx"}));
    EXPECT_EQ(outboxNumbers(), "13800000000 13900000000 13700000000 ");
}

TEST_F(PhoneActions, GetValueToSmsSendsToTheTextFieldsRecipients) {
    content()->add(new TextInput(u"to", u"13800000000.13900000000"));
    content()->add(new OtherInput(u"other"));
    EXPECT_EQ(sendAndWait(u"GetValueToSms(hello,to)").back(), "成功发送 2 条短信。");
    EXPECT_EQ(outboxNumbers(), "13800000000 13900000000 ");
    // In turn: an input that is no text field, an id not on the page, one argument too few and one
    // too many. Each ends before the question box, so no box at all is expected.
    for (const char16_t* script :
         {u"gvts(hello,other)", u"gvts(hello,nosuch)", u"gvts(hello)", u"gvts(a,b,to)"})
        EXPECT_TRUE(sendAndWait(script).empty()) << plat::toUtf8(script);
    EXPECT_EQ(outboxNumbers(), "13800000000 13900000000 ");
}

TEST_F(PhoneActions, TelAddressesAskThenCallOnlyPhoneNumbers) {
    struct Case {
        const char16_t* address;
        std::vector<std::string> boxes;
        std::string log;
    } cases[] = {
        {u"tel://123", {"是否拨打 123？"}, "\t123\t\n"},
        {u"tel://+8610086", {"是否拨打 +8610086？"}, "\t+8610086\t\n"},
        {u"tel://12-34", {}, ""},
        {u"tel://", {}, ""},
        {u"tel://ABC", {}, ""},  // letters are no number
        {u"tel://+", {}, ""},
    };
    for (const Case& c : cases) {
        size_t from = backend->closed.size();
        // The log grows from case to case; keeping the old text lets the check look only at what
        // this call appended.
        std::string before = callLog();
        run(u"forward(" + plat::WString(c.address) + u")");
        EXPECT_EQ(boxesSince(from), c.boxes) << plat::toUtf8(c.address);
        std::string added = callLog().substr(before.size());
        // The first 19 characters of the new entry are left out of the comparison, leaving tab,
        // number, tab and newline. The empty test is needed because substr(19) throws on an empty
        // string.
        EXPECT_EQ(added.empty() ? "" : added.substr(19), c.log) << plat::toUtf8(c.address);
    }
    backend->answer = plat::IDNO;
    std::string before = callLog();
    run(u"forward(tel://10086)");
    EXPECT_EQ(callLog(), before);
}

TEST_F(PhoneActions, ACallThatCannotBePlacedSaysSo) {
    // A directory under the log's name makes writing the log fail, so the failure comes after the
    // user has already said yes.
    std::filesystem::create_directories(data / "CallLog.txt");
    size_t from = backend->closed.size();
    run(u"forward(tel://123)");
    EXPECT_EQ(boxesSince(from),
              (std::vector<std::string>{"是否拨打 123？", "网络忙，请尝试手动拨打"}));
}

TEST_F(PhoneActions, TheContactChooserAppendsNumbersToTheTextField) {
    writeData("Contacts.txt", "");
    testsupport::writeHostFile(data / "Contacts.txt", "张三 = 13800000000\n李四 = 13900000000\n");
    auto* to = new TextInput(u"to", u"");
    auto* other = new OtherInput(u"other");
    content()->add(to);
    content()->add(other);
    // The field keeps its value between cases: the second number is joined to the first with ".",
    // and the last two cases must leave both as they are.
    struct Case {
        std::vector<unsigned> keys;
        const char16_t* script;
        const char16_t* value;
    } cases[] = {
        {{plat::VK_RIGHT, plat::VK_RETURN}, u"GetOutLookToID(to)", u"13800000000"},
        {{plat::VK_DOWN, plat::VK_RIGHT, plat::VK_RETURN}, u"gotd(to)", u"13800000000.13900000000"},
        {{plat::VK_ESCAPE}, u"gotd(to)", u"13800000000.13900000000"},  // cancelled
        {{plat::VK_RIGHT, plat::VK_RETURN}, u"gotd(other)", u"13800000000.13900000000"},
    };
    for (const Case& c : cases) {
        // The keys are fed before the script runs, so they are already waiting when the chooser
        // opens.
        for (unsigned vk : c.keys) feedKey(vk);
        run(c.script);
        EXPECT_EQ(to->value, c.value) << plat::toUtf8(c.script);
    }
    to->value = u"138.";  // a list that ends in "." gets no second one
    feedKey(plat::VK_RIGHT), feedKey(plat::VK_RETURN);
    run(u"gotd(to)");
    EXPECT_EQ(to->value, u"138.13800000000");
}

TEST_F(PhoneActions, TheDevicesBrowserOpensWebAddressesOnly) {
    std::vector<std::vector<std::string>> launched;
    // Stands in for the real launcher: it records the arguments, reports success and starts no
    // process.
    plat::setUrlLauncher([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    // Cleared first, so that finding it true below proves the action set it.
    restoreFullScreen = false;
    run(u"os(http://example.com/app.cab)");
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", "http://example.com/app.cab"}));
    EXPECT_TRUE(restoreFullScreen);
    restoreFullScreen = false;
    // A file address, a web address with a semicolon, spaces and a newline in it, and an empty
    // argument must all be refused.
    for (const char16_t* script : {u"opensystembrowser(file:///etc/passwd)",
                                   u"opensystembrowser(http://a/;rm -rf ~\n)", u"os()"}) {
        // Without this reset, the code latched by the previous script would satisfy the check for
        // the next one.
        QDException::resetLatchForTesting();
        browser->runAction(script);
        EXPECT_EQ(QDException::latchedCode(), 10) << plat::toUtf8(script);
    }
    EXPECT_EQ(launched.size(), 1u);
    EXPECT_FALSE(restoreFullScreen);
    // The launcher refers to the local list, so it must be removed before the list goes out of
    // scope.
    plat::setUrlLauncher(nullptr);
}

TEST_F(PhoneActions, MinAppMinimisesTheMainWindow) {
    // Stops the test here if there is no window, since the last line dereferences the pointer.
    ASSERT_NE(plat::mainWindow(), nullptr);
    run(u"minapp");
    EXPECT_TRUE(plat::mainWindow()->isMinimized());
}

}  // namespace
