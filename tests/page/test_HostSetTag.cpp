// The "hostset" tag: the carrier selector and the three carriers' site lists it switches
// between, which list and site the stored choice selects, and what choosing stores.
#include <gtest/gtest.h>

#include <functional>

#include "PageFixture.h"
#include "widgets/Choice.h"
#include "widgets/FilteredChoiceGroup.h"
#include "widgets/SwitchContainer.h"

using namespace pagetest;

namespace {

constexpr char16_t kCM[] = u"中国移动(CM)", kCT[] = u"中国电信(CT)", kUNI[] = u"中国联通(UNI)";

class HostSetTag : public PageTest {
  protected:
    void SetUp() override {
        PageTest::SetUp();
        ctx.settings = {{u"sys-cm-iplist", u"h1:80:81:移一:,h2:80:81:移二:"},
                        {u"sys-ct-iplist", u"h3:80:81:电一:,h5:80:81:双:"},
                        {u"sys-uni-iplist", u"h4:80:81:联一:,h2:80:81:移二:x,h5:80:81:双:"}};
    }
    // Builds the chooser page; false when the tag built no container.
    bool build() {
        screen = PageTest::build("<qdml><body><hostset/></body></qdml>");
        if (!screen) return false;
        box = [&](const char16_t* carrier) {
            return dynamic_cast<FilteredChoiceGroup*>(screen->findItemById(carrier));
        };
        container = box(kCM) ? dynamic_cast<SwitchContainer*>(box(kCM)->getParent()) : nullptr;
        selector =
            container ? dynamic_cast<FilteredChoiceGroup*>(container->getItems()[0]) : nullptr;
        return selector != nullptr;
    }

    std::unique_ptr<Screen> screen;
    std::function<FilteredChoiceGroup*(const char16_t*)> box;
    SwitchContainer* container = nullptr;
    FilteredChoiceGroup* selector = nullptr;
};

TEST_F(HostSetTag, TheStoredSiteSelectsItsCarrierAndItself) {
    struct Case {
        const char16_t* mode;
        const char16_t* lastChoice;
        const char16_t* curHost;
        const char16_t* carrier;  // the selector's value and the list shown
        const char16_t* site;     // the shown list's value
    };
    for (const Case& c : {
             Case{u"0", u"h1:80:81:移一:", u"", kCM, u"h1:80:81:移一:"},
             Case{u"0", u"h3:80:81:电一:,h1:80:81:移一:", u"", kCT, u"h3:80:81:电一:"},
             Case{u"0", u"h4:80:81:联一:", u"", kUNI, u"h4:80:81:联一:"},
             // In two lists (host, port and name alike): CT before UNI before CM.
             Case{u"0", u"h5:80:81:双:", u"", kCT, u"h5:80:81:双:"},
             Case{u"0", u"H2:80:81:移二:y", u"h3:80:81:电一:", kUNI, u"h2:80:81:移二:x"},
             Case{u"0", u"", u"h3:80:81:电一:", kCM, u""},
             Case{u"0", u"h9:80:81:无:", u"", kCM, u""},
             Case{u"1", u"h1:80:81:移一:", u"h3:80:81:电一:", kCT, u"h3:80:81:电一:"},
         }) {
        ctx.settings[u"sys-hostset-mode"] = c.mode;
        ctx.settings[u"sys-last-choice"] = c.lastChoice;
        ctx.settings[u"sys-curhost"] = c.curHost;
        SCOPED_TRACE(plat::toUtf8(c.lastChoice));
        ASSERT_TRUE(build());
        EXPECT_EQ(selector->getValue(), c.carrier);
        ASSERT_EQ(container->getShown(), box(c.carrier));
        EXPECT_EQ(box(c.carrier)->getValue(), c.site);
        for (const char16_t* other : {kCM, kCT, kUNI})
            EXPECT_EQ(box(other)->isVisible(), other == c.carrier);
        const char16_t* key = plat::WString(c.mode) == u"1" ? u"sys-curhost" : u"sys-last-choice";
        EXPECT_EQ(box(kCT)->getName(), key);
    }
}

TEST_F(HostSetTag, ListsOfferTheCarriersSitesAndChoosingOneAsksToSaveIt) {
    ASSERT_TRUE(build());
    EXPECT_EQ(selector->getLabel(), u"运营商");
    EXPECT_EQ(selector->choiceType, Choice::IMPLICIT);
    ASSERT_EQ(selector->size(), 3);
    EXPECT_EQ(selector->getOptionText(2), kUNI);
    EXPECT_EQ(selector->getString(2), kUNI);
    EXPECT_EQ(selector->onChange, u"changecbo()");
    FilteredChoiceGroup* cm = box(kCM);
    EXPECT_EQ(cm->getLabel(), u"移动站点:");
    EXPECT_EQ(box(kUNI)->getLabel(), u"联通站点:");
    ASSERT_EQ(cm->size(), 2);
    EXPECT_EQ(cm->getOptionText(1), u"移二");
    EXPECT_EQ(cm->getString(1), u"h2:80:81:移二:");
    EXPECT_EQ(cm->getText(), u"请选择");
    EXPECT_EQ(cm->onChange, u"save()");
    // Building selected without storing anything.
    EXPECT_TRUE(ctx.events.names.empty());

    cm->selectPosition(2);
    EXPECT_EQ(ctx.events.names, std::vector<std::string>{"save()"});
    EXPECT_EQ(cm->getValue(), u"h2:80:81:移二:");

    // Another carrier shows its list in place of the one before, which goes back to what
    // the page chose.
    selector->selectPosition(2);
    EXPECT_EQ(container->getShown(), box(kCT));
    EXPECT_FALSE(cm->isVisible());
    EXPECT_EQ(cm->getValue(), u"");
    EXPECT_EQ(ctx.events.names.size(), 1u);  // the selector's script is not the engine's
}

}  // namespace
