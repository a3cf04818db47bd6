#include "engine/actions/PhoneSystemActions.h"

#include <atomic>
#include <memory>

#include "engine/BrowserSites.h"
#include "engine/EngineGlobals.h"
#include "engine/EngineHost.h"
#include "engine/PageRecord.h"
#include "engine/actions/FieldAccess.h"
#include "engine/speedtest/NetScanDlg.h"
#include "engine/speedtest/SpeetTestItem.h"
#include "net/NetGlobals.h"
#include "page/StyleSheet.h"
#include "platform/ContactChooser.h"
#include "platform/MessageBox.h"
#include "platform/Phone.h"
#include "platform/ShellServices.h"
#include "platform/Thread.h"
#include "platform/Time.h"
#include "platform/Window.h"
#include "ui/DefaultStyles.h"
#include "ui/Form.h"
#include "ui/FrameMessage.h"
#include "ui/Screen.h"
#include "util/QDException.h"
#include "util/TextUtils.h"

namespace {

using P = PhoneSystemActions;

constexpr ActionBinding<P> kBindings[] = {
    {ActionId::GetValueToSms, &P::doGetValueToSms},
    {ActionId::GetOutLookToID, &P::doGetOutLookToID},
    {ActionId::OpenSystemBrowser, &P::doOpenSystemBrowser},
    {ActionId::SpeedTest, &P::doSpeedTest},
    {ActionId::MinApp, &P::doMinApp},
    {ActionId::ExitApp, &P::doExitApp},
};

// How long the SMS thread waits for the "sending" box before it shows its result, which
// takes that box's place.
constexpr int kSendingBoxWaitMs = 2000;

// Digits with an optional "+" first, and at least one digit ("+" alone is no number).
bool isDialable(plat::WStringView text) {
    return isPhoneNumber(text) && text != u"+";
}

}  // namespace

PhoneSystemActions::PhoneSystemActions(Host& engine, EngineHost& shell)
    : engine(engine), shell(shell) {}

PhoneSystemActions::~PhoneSystemActions() = default;

void PhoneSystemActions::registerIn(ActionHandlers& table) {
    table.add(*this, kBindings);
}

void PhoneSystemActions::endProgress() {
    if (Screen* s = engine.currentScreen()) s->progressStrip.endProgress(-2);
}

// --- text messages and calls ---

void PhoneSystemActions::sendSms(const plat::WString& address) {
    plat::WString rest = address.size() > 6 ? address.substr(6) : plat::WString();
    size_t hash = rest.find(u'#');
    plat::WString recipients = hash == plat::WString::npos ? plat::WString() : rest.substr(0, hash);
    plat::WString message = hash == plat::WString::npos ? address : rest.substr(hash + 1);
    endProgress();
    bool anyNumber = false;
    for (const plat::WString& r : splitTopLevel(u'.', recipients)) anyNumber |= isDialable(r);
    // A page may not send messages behind the user's back.
    if (anyNumber &&
        shell.messageBox(plat::format(u"是否向 %s 发送短信？\n%s", recipients, message),
                         kInfoCaption, plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES)
        return;
    auto sendingAnswered = std::make_shared<std::atomic<bool>>(false);
    if (!engine.startThread([this, recipients, message, sendingAnswered] {
            smsThreadProc(recipients, message, sendingAnswered.get());
        }))
        return;
    shell.messageBox(kSendingText, kInfoCaption, plat::MB_OK);
    *sendingAnswered = true;
}

void PhoneSystemActions::smsThreadProc(const plat::WString& recipients,
                                       const plat::WString& message,
                                       const std::atomic<bool>* sendingAnswered) {
    int sent = 0, failed = 0;
    plat::WString failedList;
    for (const plat::WString& r : splitTopLevel(u'.', recipients)) {
        if (isDialable(r) && plat::sendTextSms(false, true, u"", r, message)) {
            ++sent;
            continue;
        }
        ++failed;
        if (!failedList.empty()) failedList += u";";
        failedList += r;
    }
    plat::WString result = failed == 0
                               ? plat::format(u"成功发送 %d 条短信。", sent)
                               : plat::format(u"成功发送 %d 条短信，有 %d 条未发送成功（%s）", sent,
                                              failed, failedList);
    // The result replaces the "sending" box, so it must come after that one.
    for (int waited = 0; sendingAnswered && waited < kSendingBoxWaitMs && !*sendingAnswered &&
                         !plat::isMessageBoxOpen(kInfoCaption, kSendingText);
         waited += 10)
        plat::sleepMs(10);
    shell.messageBox(result, kInfoCaption, plat::MB_OK);
}

void PhoneSystemActions::dial(const plat::WString& address) {
    plat::WString number = address.size() > 6 ? address.substr(6) : plat::WString();
    // Only a phone number is dialled; anything else is ignored without a message.
    if (!isDialable(number)) return;
    endProgress();
    if (shell.messageBox(plat::format(u"是否拨打 %s？", number), u"提示",
                         plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES)
        return;
    if (!plat::makePhoneCall(number, u""))
        shell.messageBox(u"网络忙，请尝试手动拨打", u"提示", plat::MB_OK);
}

void PhoneSystemActions::doGetValueToSms(const plat::WString& call) {
    WStringList pieces = splitTopLevel(u',', bracketedArgument(call));
    if (pieces.size() != 2) return;
    Inputable* field = textFieldOf(engine.findItemById(pieces[1]));
    if (!field) return;
    engine.navigate(u"sms://" + field->getValue() + u"#" + pieces[0], engine.currentScreenId(), 0,
                    true, 1, 0);
}

void PhoneSystemActions::doGetOutLookToID(const plat::WString& call) {
    plat::WString id = bracketedArgument(call);
    std::optional<plat::Contact> contact = plat::chooseContact();
    if (!contact) return;
    // The page may have changed while the chooser was open: look the field up afterwards.
    Inputable* field = textFieldOf(engine.findItemById(id));
    if (!field) return;
    plat::WString value = field->getValue();
    if (!value.empty() && value.back() != u'.') value += u".";
    field->setValue(value + contact->number);
}

// --- the device ---

void PhoneSystemActions::doOpenSystemBrowser(const plat::WString& call) {
    plat::WString address = namedArgument(call, ActionId::OpenSystemBrowser);
    // Only web addresses, and never through a shell.
    if (!plat::openUrl(address)) {
        engine.errors().setError(10, u"自动升级失败");
        return;
    }
    if (plat::Window* main = plat::mainWindow())
        main->sendMessage(kFrameMessage, kFrameFullScreen, 0);
    restoreFullScreen = true;
}

void PhoneSystemActions::doMinApp(const plat::WString&) {
    if (plat::Window* main = plat::mainWindow())
        main->sendMessage(plat::WM_SYSCOMMAND, plat::SC_MINIMIZE, 0);
}

// No question is asked.
void PhoneSystemActions::doExitApp(const plat::WString&) {
    engine.saveAndExit();
}

// --- the speed test ---

// The mode the probes take: the one recorded when a site address was last resolved; before
// the first (the host chooser's test, ahead of any connection) none is recorded, and the
// configured connection type gives the mode the connection will take.
int PhoneSystemActions::probeMode() {
    const int recorded = recordedTransportMode.load();
    if (isDirectMode(recorded) || isGatewayMode(recorded)) return recorded;
    return transportModeFor(connectionTypeText(), carrierName());
}

void PhoneSystemActions::doSpeedTest(const plat::WString& call) {
    SiteEntry defaultSite;
    defaultSite.parse(engine.sites().preferredHost());
    SpeedTestContext context;
    context.mode = probeMode();
    context.carrierName = carrierName();
    context.sites = &engine.sites();
    context.messageBox = [this](plat::WStringView text, plat::WStringView caption, unsigned type) {
        return shell.messageBox(text, caption, type);
    };
    // Before the first connection (the host chooser's test) the working list is not built.
    if (!engine.sites().getSiteList().built()) engine.sites().loadSiteLists(true);
    if (plat::equalsNoCase(namedArgument(call, ActionId::SpeedTest), u"new")) {
        showSpeedTestPage(defaultSite, std::move(context));
        return;
    }
    if (!scanDialog) scanDialog = std::make_unique<NetScanDlg>();
    if (scanDialog->isRunning()) return;
    scanDialog->init(defaultSite, engine.sites().getCurrentSite(), engine.sites().getSiteList(),
                     context);
    plat::Window* main = plat::mainWindow();
    if (main) main->sendMessage(kFrameMessage, kFrameFullScreen, 0);
    scanDialog->doModal();
    if (main) main->sendMessage(kFrameMessage, kFrameFullScreen, 1);
}

// A page of the history titled "站点测速" holding the test.
void PhoneSystemActions::showSpeedTestPage(const SiteEntry& defaultSite, SpeedTestContext context) {
    auto form = std::make_unique<Form>(plat::WString(), createFormStyle().get());
    Style* style = form->style.get();
    StyleSheet::applyRule(style, u"body");
    form->applyStyle(style);
    form->setTitle(u"站点测速");
    auto* test = new SpeetTestItem();
    test->init(defaultSite, engine.sites().getCurrentSite(), engine.sites().getSiteList(),
               std::move(context));
    form->append(test);
    form->menu.setCommandListener(engine.pageCommandListener());
    auto record = std::make_unique<PageRecord>();
    record->screen = std::move(form);
    // A page that is not kept (the host chooser) would be gone from the history: the test's
    // page keeps it, and its "返" leads back to it.
    record->returnPage = engine.takeTransientPage();
    engine.showPage(std::move(record), -1, 0, nullptr);
}
