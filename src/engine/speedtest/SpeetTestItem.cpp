/*
 * Builds the page's widgets from a copied site list, then measures the sites and shows the results
 * in place. Button presses reach handleEvent, which picks the action from the script, so swapping
 * the start button's script is what turns start into cancel. startTest gives a SpeedTestRun the
 * sites and this object as listener; results come back through siteMeasured and testFinished.
 * While the run is active, a second start and a change of default are refused. init must come
 * before the page is used, since the widget pointers are null until then.
 */
#include "engine/speedtest/SpeetTestItem.h"

#include "engine/BrowserSites.h"
#include "page/StyleSheet.h"
#include "platform/MessageBox.h"
#include "ui/DefaultStyles.h"
#include "ui/InlineContainer.h"
#include "ui/Screen.h"
#include "ui/StringItem.h"
#include "ui/UiMetrics.h"
#include "util/TextUtils.h"
#include "widgets/ButtonItem.h"
#include "widgets/ChoiceGroup.h"
#include "widgets/ChoiceItem.h"
#include "widgets/Spacer.h"

namespace {

constexpr char16_t kHint[] =
    u"速度测试的结果越小说明您手机与该主站的连通性越好，为保证测试结果的准确建议您反复测试多"
    u"次选取较稳定的主站进行连接。";
constexpr char16_t kInfoCaption[] = u"信息提示";

// The text up to the first "：" (all of it when there is none).
plat::WString beforeColon(const plat::WString& text) {
    // With no "：" find gives npos, and substr then takes the whole text.
    return text.substr(0, text.find(u'：'));
}

}  // namespace

SpeetTestItem::SpeetTestItem() : Container(false) {}

SpeetTestItem::~SpeetTestItem() {
    // The run holds this object as its listener, so it is told to stop before the object goes.
    if (run) run->cancel();
}

void SpeetTestItem::init(const SiteEntry& dflt, const SiteEntry& current, const SiteList& list,
                         SpeedTestContext ctx) {
    defaultSite = dflt;
    currentSite = current;
    sites = list.sites();
    context = std::move(ctx);
    // Adds a fresh set of children each time, so init is meant for one call per object.
    buildUi();
}

StringItem* SpeetTestItem::addText(const plat::WString& text) {
    const StyleRef style = createStringItemStyle();
    StyleSheet::applyRule(style.get(), u"text");
    auto* item = new StringItem(u"", text, style.get());
    add(item);
    return item;
}

ButtonItem* SpeetTestItem::newButton(const plat::WString& caption, const plat::WString& script) {
    const StyleRef style = createButtonStyle();
    StyleSheet::applyRule(style.get(), u"button");
    const float scale = uiMetrics().scale;
    // The casts drop the fraction: at scale 1.5 the button is 112 by 34.
    auto* button = new ButtonItem(caption, style.get(), int(75 * scale), int(23 * scale), this);
    button->script = script;
    return button;
}

void SpeetTestItem::buildUi() {
    add(new Spacer(uiScaled(10), uiScaled(2)));
    defaultLabel = addText(u"默认主站：");
    add(new Spacer(uiScaled(10), uiScaled(2)));
    addText(u"主站列表：");

    const StyleRef groupStyle = createChoiceGroupStyle();
    StyleSheet::applyRule(groupStyle.get(), u"choicegroup");
    siteChoice = new ChoiceGroup(u"", choiceType, groupStyle.get());
    siteChoice->applyStyle(groupStyle.get(), false);
    bool currentPlaced = false;
    for (const SiteEntry& site : sites) {
        // Only the first site with the current name moves to the front; a later duplicate keeps
        // its place. Sites A, B, C with B current are shown as B, A, C.
        const bool isCurrent = !currentPlaced && site.name == currentSite.name;
        currentPlaced |= isCurrent;
        const StyleRef style = createChoiceItemStyle(LAYOUT_EXPAND);
        StyleSheet::applyRule(style.get(), u"radio");
        auto* option = new ChoiceItem(speedTestSiteLabel(site, isCurrent) + kWaiting, nullptr,
                                      choiceType, style.get());
        option->setStyle(style.get());
        if (isCurrent) {
            siteChoice->insertItem(0, option);
            // Text and value go in at the same index, because startTest reads the value and
            // setResult the text by one shared index.
            siteChoice->insertValue(0, site.toText());
        } else {
            siteChoice->appendItem(option);
            siteChoice->appendValue(site.toText());
        }
    }
    add(siteChoice);
    addText(kHint);
    add(new Spacer(uiScaled(10), uiScaled(3)));
    buttons = new InlineContainer();
    startButton = newButton(u"开始", u"test()");
    setDefaultButton = newButton(u"设置默认", u"setip()");
    buttons->add(startButton);
    buttons->add(setDefaultButton);
    add(buttons);

    // The selection is made by value, so it has to wait until the options are in.
    siteChoice->setValue(defaultSite.toText());
    defaultName = defaultSite.name;
    showDefaultName();
    requestInit();
}

void SpeetTestItem::showDefaultName() {
    defaultLabel->setText(plat::format(u"默认主站：%s", defaultName));
}

int SpeetTestItem::messageBox(const plat::WString& text, const plat::WString& caption,
                              unsigned type) {
    // Without a callback the answer is IDCANCEL, so a yes/no question counts as not confirmed.
    return context.messageBox ? context.messageBox(text, caption, type) : plat::IDCANCEL;
}

void SpeetTestItem::repaintScreen() {
    if (Screen* s = getScreen()) s->repaint();
}

void SpeetTestItem::handleEvent(Event* event) {
    auto* press = dynamic_cast<ButtonEvent*>(event);
    if (!press) return;
    const plat::WString word = extractFirstWord(press->script);
    if (plat::equalsNoCase(word, u"test"))
        startTest();
    else if (plat::equalsNoCase(word, u"cancle"))
        cancelTest();
    else if (plat::equalsNoCase(word, u"setip"))
        setDefaultSite();
}

void SpeetTestItem::hideNotify() {
    Container::hideNotify();
    cancelTest();
}

void SpeetTestItem::setStartButton(const plat::WString& caption, const plat::WString& script) {
    startButton->setCaption(caption);
    startButton->script = script;
}

void SpeetTestItem::startTest() {
    if (testing()) return;
    std::vector<SiteEntry> probed;
    // The list is taken from the options, not from `sites`, because the current site was moved to
    // the front. Entry i is then option i, which is the index siteMeasured gets back.
    for (int i = 0; i < siteChoice->size(); ++i) {
        setResult(i, kWaiting);
        SiteEntry site;
        site.parse(siteChoice->valueAt(i));
        probed.push_back(std::move(site));
    }
    // The mode is copied into the callback, so a later change of context.mode does not reach a
    // running test and the callback needs no access to this object.
    const int mode = context.mode;
    run = SpeedTestRun::start(
        std::move(probed), [mode] { return mode; }, this);
    // If no run came back, the button keeps its start script and can be pressed again.
    if (run) setStartButton(u"取消", u"cancle()");
    repaintScreen();
}

void SpeetTestItem::cancelTest() {
    // Also reached with no run, as when the page is hidden without a test; the button is reset all
    // the same.
    if (run) run->cancel();
    run.reset();
    setStartButton(u"测速", u"test()");
    if (isShown) repaintScreen();
}

void SpeetTestItem::setResult(int index, const plat::WString& result) {
    // Cutting at the first "：" removes the previous result: "A：等待测速" with "：120" becomes "A：120".
    // A result must therefore bring its own "：", or the next one would be appended to it.
    siteChoice->set(index, beforeColon(siteChoice->getString(index)) + result, nullptr);
}

void SpeetTestItem::siteMeasured(int index, int ms) {
    setResult(index,
              ms == SpeedTestRun::kFailed ? plat::WString(u"：超时") : plat::format(u"：%d", ms));
    repaintScreen();
}

void SpeetTestItem::testFinished() {
    // The run is dropped before the message box opens, so testing() is already false while the box
    // is up.
    run.reset();
    setStartButton(u"测速", u"test()");
    repaintScreen();
    messageBox(u"测速完成", u"提示", plat::MB_OK);
}

void SpeetTestItem::setDefaultSite() {
    if (testing()) {
        messageBox(u"测速过程中，不能设置站点，请稍后！", kInfoCaption, plat::MB_OK);
        return;
    }
    const plat::WString value = siteChoice->getValue();
    if (value.empty()) {
        messageBox(u"请先选择一个站点", kInfoCaption, plat::MB_OK);
        return;
    }
    SiteEntry site;
    site.parse(value);
    // Compared by name with the last confirmed default; choosing the same site again asks nothing.
    if (site.name == defaultName) return;
    if (messageBox(defaultSiteQuestion(site.name), kInfoCaption, plat::MB_YESNO) != plat::IDYES)
        return;
    defaultName = site.name;
    showDefaultName();
    // The site list gets the option's full site text, not just the name shown in the label.
    if (context.sites) context.sites->setCurrentHost(value);
    repaintScreen();
}
