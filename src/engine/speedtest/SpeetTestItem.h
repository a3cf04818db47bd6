// The speed test on a page of its own ("speedtest(new)"): the default site's line, the
// sites as an exclusive choice group (the current site first, each option's value its site
// text), a hint and the buttons "开始" (test(), "取消"/cancle() while testing) and
// "设置默认" (setip()). Every site is probed with the transport mode handed over; a result
// replaces the option's text after its "：". Hiding the page cancels the test; cancelling
// never waits for the probe in flight.
#pragma once

#include <memory>
#include <vector>

#include "engine/SiteList.h"
#include "engine/speedtest/SpeedTestContext.h"
#include "engine/speedtest/SpeedTestRun.h"
#include "ui/Container.h"
#include "ui/Event.h"
#include "util/SiteEntry.h"

class ButtonItem;
class ChoiceGroup;
class InlineContainer;
class StringItem;

class SpeetTestItem : public Container, public EventListener, public SpeedTestRun::Listener {
  public:
    static constexpr char16_t kWaiting[] = u"：等待测速";

    SpeetTestItem();
    ~SpeetTestItem() override;
    void init(const SiteEntry& defaultSite, const SiteEntry& currentSite, const SiteList& list,
              SpeedTestContext context);

    void startTest();
    void cancelTest();
    void setDefaultSite();
    bool testing() const { return run && run->isActive(); }

    // The buttons' presses: "test", "cancle" or "setip", the first word of their script.
    void handleEvent(Event* event) override;
    // Leaving the page ends the test; the children need no notice.
    void hideNotify() override;

    // --- SpeedTestRun::Listener ---
    void siteStarted(int) override {}
    void siteMeasured(int index, int ms) override;
    void testFinished() override;

    StringItem* defaultLabel = nullptr;
    int choiceType = 1;
    ChoiceGroup* siteChoice = nullptr;
    ButtonItem* startButton = nullptr;
    ButtonItem* setDefaultButton = nullptr;
    InlineContainer* buttons = nullptr;

  private:
    void buildUi();
    StringItem* addText(const plat::WString& text);
    ButtonItem* newButton(const plat::WString& caption, const plat::WString& script);
    void setStartButton(const plat::WString& caption, const plat::WString& script);
    // The option's text up to its first "：", then `result`.
    void setResult(int index, const plat::WString& result);
    void showDefaultName();
    int messageBox(const plat::WString& text, const plat::WString& caption, unsigned type);
    void repaintScreen();

    SpeedTestContext context;
    std::shared_ptr<SpeedTestRun> run;
    std::vector<SiteEntry> sites;
    SiteEntry currentSite, defaultSite;
    plat::WString defaultName;
};
