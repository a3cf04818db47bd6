/*
 * Lists sites with their speeds, measures them through a SpeedTestRun and lets the user choose the
 * default one. init supplies the data and has to come before the dialog is created, because
 * onInitDialog builds the lines from it. onTest starts a run whose callbacks write into `sites`
 * and rebuild the list; stopTest or testFinished drops the run and restores the buttons. The
 * current site is moved to the first line, so line numbers and site indices differ.
 */
#include "engine/speedtest/NetScanDlg.h"

#include <algorithm>

#include "engine/BrowserSites.h"
#include "net/NetGlobals.h"
#include "platform/Dc.h"
#include "platform/MessageBox.h"
#include "platform/ScreenSurface.h"

namespace {

constexpr char16_t kHint[] =
    u"  速度测试的结果越小说明您手机与该主站的连通性越好，为保证测试结果的准确建议您反复测试"
    u"多次选取较稳定的主站进行连接 。";

// The speed field carries both states and times, so the marker values must be told apart before a
// number is printed.
plat::WString speedText(int speed) {
    switch (speed) {
        case SpeedTestRun::kWaiting:
            return u"等待测速";
        case SpeedTestRun::kFailed:
            return u"连接超时";
        case SpeedTestRun::kTesting:
            return u"正在测速";
        default:
            return plat::format(u"%d", speed);
    }
}

}  // namespace

NetScanDlg::NetScanDlg() {
    setTitle(u"对话框");
}

NetScanDlg::~NetScanDlg() {
    // The run's thread can outlive the dialog and holds a plain pointer to it as listener;
    // cancelling stops further callbacks.
    if (run) run->cancel();
}

void NetScanDlg::init(const SiteEntry& defaultEntry, const SiteEntry& current,
                      const SiteList& siteList, SpeedTestContext ctx) {
    // Call this with no run under way: a run reports indices into the list as it was when the run
    // started.
    defaultSite = defaultEntry;
    currentSite = current;
    sites = siteList.sites();
    context = std::move(ctx);
}

bool NetScanDlg::onInitDialog() {
    bool ok = addControl(defaultLabel, u"STATIC", u"静态", kDefaultLabel) &&
              addControl(list, u"LISTBOX", u"", kList) && addControl(hint, u"STATIC", kHint, 0) &&
              addControl(setDefaultButton, u"BUTTON", u"Button1", kSetDefault) &&
              addControl(testButton, u"BUTTON", u"Button3", kTest) &&
              addControl(exitButton, u"BUTTON", u"退出", kExit);
    if (!ok) return false;
    enableButtons(true);
    testButton.setText(u"测速");
    setDefaultButton.setText(u"设为默认");
    // siteLines also sets defaultName, which showDefaultSite displays, so the lines are built
    // first.
    updateList(siteLines());
    if (list.count() > 0) list.setSelection(0);
    showDefaultSite();
    return true;
}

// Top to bottom: the default site's line, the list taking the height left, the hint
// wrapped to the width, the three buttons.
void NetScanDlg::layoutControls(const plat::Rect& c) {
    // With scale 1, line height 16, a 240 by 300 client and a hint 32 high, the buttons start at
    // 272 and are 74 wide, the hint starts at 236 and the list runs from 24 to 232. A lower client
    // still leaves the list one line of height.
    const int k = plat::screenScale(), gap = 4 * k, line = plat::systemFontHeight();
    const int width = c.width() - 2 * gap;
    const int buttonHeight = line + 8 * k;
    const int buttonTop = c.bottom - gap - buttonHeight;
    const int hintHeight = plat::StaticText::heightFor(kHint, width);
    const int hintTop = buttonTop - gap - hintHeight;
    defaultLabel.move(plat::Rect{gap, gap, c.right - gap, gap + line});
    const int listTop = gap + line + gap;
    list.move(plat::Rect{gap, listTop, c.right - gap, std::max(listTop + line, hintTop - gap)});
    hint.move(plat::Rect{gap, hintTop, c.right - gap, hintTop + hintHeight});
    const int buttonWidth = (width - 2 * gap) / 3;
    plat::PushButton* buttons[] = {&setDefaultButton, &testButton, &exitButton};
    for (int i = 0; i < 3; ++i) {
        const int left = gap + i * (buttonWidth + gap);
        buttons[i]->move(plat::Rect{left, buttonTop, left + buttonWidth, buttonTop + buttonHeight});
    }
}

void NetScanDlg::onControl(unsigned id, unsigned code) {
    if (code != plat::BN_CLICKED) return;
    if (id == kTest)
        onTest();
    else if (id == kSetDefault)
        onSetDefault();
    else if (id == kExit)
        endDialog(plat::IDOK);
}

std::vector<plat::WString> NetScanDlg::siteLines() {
    std::vector<plat::WString> lines;
    // Reset on each rebuild; it stays -1 when no site has the current name, and the lines then
    // keep the order of the sites.
    currentIndex = -1;
    for (int i = 0; i < int(sites.size()); ++i) {
        const SiteEntry& site = sites[size_t(i)];
        const bool isCurrent = site.name == currentSite.name;
        if (site.name == defaultSite.name) defaultName = site.name;
        plat::WString text = speedTestSiteLabel(site, isCurrent) + u"：" + speedText(site.speed);
        // Only the first match moves to the front; a later site of the same name keeps its place,
        // so siteIndexOfLine has a single shift to undo.
        if (isCurrent && currentIndex < 0) {
            currentIndex = i;
            lines.insert(lines.begin(), std::move(text));
        } else {
            lines.push_back(std::move(text));
        }
    }
    return lines;
}

void NetScanDlg::updateList(std::vector<plat::WString> lines) {
    // Read before the lines are replaced, so that a rebuild during a test keeps the selected line.
    // A selection that no longer fits falls back to the first line, or to -1 for an empty list.
    const int selected = list.selection();
    list.setLines(std::move(lines));
    list.setSelection(selected >= 0 && selected < list.count() ? selected
                      : list.count() > 0                       ? 0
                                                               : -1);
}

int NetScanDlg::siteIndexOfLine(int line) const {
    if (currentIndex < 0) return line;
    if (line == 0) return currentIndex;
    return line <= currentIndex ? line - 1 : line;
}

void NetScanDlg::showDefaultSite() {
    defaultLabel.setText(u"默认主站:" + defaultName);
}

void NetScanDlg::enableButtons(bool on) {
    // Stays enabled whatever `on` is, because during a test this button is the one that cancels.
    testButton.enable(true);
    exitButton.enable(on);
    setDefaultButton.enable(on);
}

void NetScanDlg::onTest() {
    // The button's caption decides between starting and stopping, so each place that ends a run
    // must set it back.
    if (testButton.title() == u"取消") {
        stopTest();
        return;
    }
    if (testing()) return;
    for (SiteEntry& s : sites) s.speed = SpeedTestRun::kWaiting;
    refresh();
    // The run gets its own copy of the sites, so the worker does not touch the dialog's list; the
    // mode is read anew at each call.
    run = SpeedTestRun::start(
        sites, [] { return int(transportMode.load()); }, this);
    if (!run) return;
    testButton.setText(u"取消");
    enableButtons(false);
    // The focus stays where the user can cancel.
    focusControl(&testButton);
}

void NetScanDlg::stopTest() {
    if (!run) return;
    run->cancel();
    run.reset();
    // Sites already measured keep their result; only the one being probed goes back to waiting.
    for (SiteEntry& s : sites)
        if (s.speed == SpeedTestRun::kTesting) s.speed = SpeedTestRun::kWaiting;
    // This also runs as the dialog ends, and the controls are touched only while it exists.
    if (!isCreated()) return;
    refresh();
    enableButtons(true);
    testButton.setText(u"测速");
}

void NetScanDlg::siteStarted(int index) {
    sites[size_t(index)].speed = SpeedTestRun::kTesting;
    refresh();
}

void NetScanDlg::siteMeasured(int index, int ms) {
    sites[size_t(index)].speed = ms;
    refresh();
}

void NetScanDlg::testFinished() {
    // The run is dropped and the buttons restored before the box opens, so the dialog is already
    // in its idle state behind it.
    run.reset();
    enableButtons(true);
    testButton.setText(u"测速");
    plat::messageBox(this, u"测速完成", u"提示", plat::MB_OK);
}

void NetScanDlg::onSetDefault() {
    const int line = list.selection();
    if (sites.empty() || line < 0) return;
    const plat::WString& text = list.lines()[size_t(line)];
    // In "当前站点( A )：35" the marks are found at 4 and 7, so one character from position 6 is taken:
    // "A".
    size_t open = text.find(u"( "), close = text.find(u" )");
    if (open == plat::WString::npos || close == plat::WString::npos || close < open) return;
    plat::WString name = text.substr(open + 2, close - open - 2);
    if (plat::messageBox(this, defaultSiteQuestion(name), u"站点选择提示", plat::MB_YESNO) !=
        plat::IDYES)
        return;
    defaultName = name;
    defaultSite.name = name;
    showDefaultSite();
    // chooseSite takes an index into the sites, not a list line.
    if (context.sites) context.sites->chooseSite(siteIndexOfLine(line));
}
