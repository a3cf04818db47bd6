// The form actions on a live engine: "submit" opens or runs the form's address, a failed
// check sends nothing, "reset" restores the page's values, "SpecialSubmit" sends the code
// field when it or the second field changed.
#include <gtest/gtest.h>

#include "BrowserPagesFixture.h"
#include "engine/PageRecord.h"
#include "platform/MessageBox.h"
#include "ui/Screen.h"
#include "widgets/ChoiceGroup.h"
#include "widgets/TextField.h"

namespace {

using shelltest::BrowserPages;
using shelltest::SentRequest;

const char* kForm =
    "<form name='q' action='http://h:1/s.jsp?t=1'>"
    "<edit id='code' n='code' l='代码' v='600000' lt='num(只能是数字)'/>"
    "<choicegroup id='m' n='m' v='sh'><i cp='沪' v='sh'/><i cp='深' v='sz'/></choicegroup>"
    "<edit id='w' n='w' v=''/></form>"
    "<form name='script' action='forward(http://h:1/x.qdml#)'><edit n='a' v='1'/></form>"
    "<form name='carrier' action='http://h:1/c.jsp'><edit id='q' n='q' v=''/>"
    "<choicegroup id='op' n='op' v='中国移动(CM)'><i cp='移动' v='中国移动(CM)'/>"
    "<i cp='电信' v='中国电信(CT)'/></choicegroup></form>";

class FormActions : public BrowserPages {
  protected:
    void SetUp() override {
        BrowserPages::SetUp();
        services.holdUnanswered = true;
        feedFrame(0, page("表单", kForm), 6);
        pump(3);
        ASSERT_EQ(shownTitle(), "表单");
    }
    std::string lastUrl() const {
        return services.sent().empty() ? "" : services.sent().back().url;
    }
    // The request URL without the engine's own parameters.
    std::string lastAddress() const {
        const std::string url = lastUrl();
        return url.substr(0, url.find("pageid=") - 1);
    }
    template <class T>
    T* item(const char16_t* id) {
        return dynamic_cast<T*>(browser->findItemById(id));
    }
    void run(const char16_t* script) {
        browser->runAction(script);
        pump(3);
    }
};

TEST_F(FormActions, SubmitOpensTheAddressOrRunsIt) {
    run(u"submit(Q)");  // the form's name without regard to case
    EXPECT_EQ(lastAddress(), "http://h:1/s.jsp?t=1&code=600000&m=sh&w=");
    run(u"st(script)");  // "forward(http://h:1/x.qdml?a=1#)" is run as a script
    EXPECT_EQ(lastAddress(), "http://h:1/x.qdml?a=1");
    const size_t sent = services.sent().size();
    run(u"submit(nosuch)|submit()");
    EXPECT_EQ(services.sent().size(), sent);
}

TEST_F(FormActions, BracketsInTheValuesNeverMakeTheAddressAScript) {
    // Typed 招商银行(600036) and the option 中国移动(CM): the form's action is an address, so
    // the address is opened with the values encoded ("(" and ")" stay as they are).
    item<TextField>(u"q")->setString(u"招商银行(600036)");
    run(u"submit(carrier)");
    EXPECT_EQ(lastAddress(),
              "http://h:1/c.jsp?q=%E6%8B%9B%E5%95%86%E9%93%B6%E8%A1%8C(600036)"
              "&op=%E4%B8%AD%E5%9B%BD%E7%A7%BB%E5%8A%A8(CM)");
}

TEST_F(FormActions, AFailedCheckShowsTheHintAndSendsNothing) {
    item<TextField>(u"code")->setString(u"60a");
    run(u"submit(q)");
    EXPECT_TRUE(services.sent().empty());
    ASSERT_FALSE(backend->closed.empty());
    EXPECT_EQ(plat::toUtf8(backend->closed.back().first.caption), "提示");
    EXPECT_EQ(plat::toUtf8(backend->closed.back().first.text), "代码只能是数字");
}

TEST_F(FormActions, ResetRestoresThePagesValues) {
    item<TextField>(u"code")->setString(u"000001");
    item<ChoiceGroup>(u"m")->setValue(u"sz");
    run(u"rs(q)");
    EXPECT_EQ(item<TextField>(u"code")->getText(), u"600000");
    EXPECT_EQ(item<ChoiceGroup>(u"m")->getValue(), u"sh");
}

TEST_F(FormActions, SpecialSubmitSendsAChangedCode) {
    struct Case {
        const char16_t* code;
        const char16_t* market;
        const char* address;  // empty: nothing sent
    };
    for (const Case& c :
         {Case{u"60000", u"sh", ""}, Case{u"6000001", u"sh", ""}, Case{u"600000", u"sh", ""},
          Case{u"600036", u"sh", "http://h:1/ss.jsp?code=600036&m=sh&id=code&codechange=1"},
          Case{u"600000", u"sz", "http://h:1/ss.jsp?code=600000&m=sz&id=code&codechange=0"}}) {
        auto* code = item<TextField>(u"code");
        code->setString(c.code);
        item<ChoiceGroup>(u"m")->setValue(c.market);
        const size_t before = services.sent().size();
        TextFieldEvent e(u"", u"SpecialSubmit(http://h:1/ss.jsp)");
        e.source = code;
        browser->handleEvent(&e);
        pump(3);
        if (*c.address) {
            ASSERT_EQ(services.sent().size(), before + 1) << c.address;
            EXPECT_EQ(lastAddress(), c.address);
        } else {
            EXPECT_EQ(services.sent().size(), before) << plat::toUtf8(c.code);
        }
    }
}

}  // namespace
