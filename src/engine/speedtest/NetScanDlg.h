// The speed-test dialog: the sites with their measured milliseconds (the current site
// first), a line naming the default site, a hint, and the buttons "设为默认" (1002),
// "测速" (1004, "取消" while testing) and "退出" (1003). Each site is probed in the
// transport mode current when its turn comes.
#pragma once

#include <memory>
#include <vector>

#include "engine/SiteList.h"
#include "engine/speedtest/SpeedTestContext.h"
#include "engine/speedtest/SpeedTestRun.h"
#include "platform/Dialog.h"
#include "util/SiteEntry.h"

class NetScanDlg : public plat::Dialog, public SpeedTestRun::Listener {
  public:
    static constexpr int kDefaultLabel = 1019, kList = 1001, kSetDefault = 1002, kExit = 1003,
                         kTest = 1004;

    NetScanDlg();
    ~NetScanDlg() override;
    void init(const SiteEntry& defaultSite, const SiteEntry& currentSite, const SiteList& list,
              SpeedTestContext context);

    // The list's lines; the current site's goes first. Also notes the default site's name
    // and the current site's index.
    std::vector<plat::WString> siteLines();
    void updateList(std::vector<plat::WString> lines);
    // The site index of a list line.
    int siteIndexOfLine(int line) const;
    bool testing() const { return run && run->isActive(); }

    void onTest();
    void onSetDefault();
    void stopTest();

    // --- SpeedTestRun::Listener ---
    void siteStarted(int index) override;
    void siteMeasured(int index, int ms) override;
    void testFinished() override;

  protected:
    bool onInitDialog() override;
    void layoutControls(const plat::Rect& client) override;
    void onControl(unsigned id, unsigned code) override;
    void onDialogEnd() override { stopTest(); }

  private:
    void refresh() { updateList(siteLines()); }
    void showDefaultSite();
    void enableButtons(bool on);

    plat::StaticText defaultLabel, hint;
    plat::ListBox list;
    plat::PushButton setDefaultButton, testButton, exitButton;
    std::vector<SiteEntry> sites;
    SiteEntry currentSite, defaultSite;
    SpeedTestContext context;
    std::shared_ptr<SpeedTestRun> run;
    int currentIndex = -1;
    plat::WString defaultName;
};
