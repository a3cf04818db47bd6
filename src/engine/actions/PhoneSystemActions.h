// The phone and system actions: text messages ("sms://" addresses, "GetValueToSms") sent by
// an SmsThread, calls ("tel://" addresses), the contact chooser ("GetOutLookToID"), the
// device's own browser ("opensystembrowser"), the server speed test ("speedtest": the
// dialog, or with "new" a page of its own), minimising ("minapp") and ending the program
// ("exitapp").
//
// A page never sends a message or places a call without the user's Yes, and only to
// phone numbers (digits, "+" first allowed).
#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "engine/ActionTable.h"
#include "engine/RequestTables.h"
#include "engine/actions/PageAccess.h"
#include "platform/Str.h"
#include "util/SiteEntry.h"

class BrowserSites;
class CommandListener;
class EngineHost;
class NetScanDlg;
class QDException;
struct SpeedTestContext;

class PhoneSystemActions {
  public:
    // What these actions need of the engine.
    class Host : public virtual PageAccess {
      public:
        // Saves everything and ends the program.
        virtual void saveAndExit() = 0;
        // Starts a worker thread the engine counts.
        virtual bool startThread(std::function<void()> entry) = 0;
        virtual BrowserSites& sites() = 0;
        virtual QDException& errors() = 0;
        // Shows a page (the history takes it).
        virtual void showPage(std::unique_ptr<PageRecord> page, int screenId, int mode,
                              const CancelCell& cancelCell) = 0;
        // The engine as the command listener of the pages it makes.
        virtual CommandListener* pageCommandListener() = 0;
        // The shown page when it is the history's transient page, taken out of the history
        // (it stays shown until the next page); else null.
        virtual std::unique_ptr<PageRecord> takeTransientPage() = 0;
    };

    // Boxes are the shell's.
    PhoneSystemActions(Host& engine, EngineHost& shell);
    ~PhoneSystemActions();
    void registerIn(ActionHandlers& table);

    // "sms://" recipients "." separated, "#", the message.
    void sendSms(const plat::WString& address);
    // "tel://" number.
    void dial(const plat::WString& address);
    // The SmsThread's body: sends to each recipient and shows the result once the
    // "sending" box is open or answered (`sendingAnswered`; null: at once).
    void smsThreadProc(const plat::WString& recipients, const plat::WString& message,
                       const std::atomic<bool>* sendingAnswered);

    void doGetValueToSms(const plat::WString& call);
    void doGetOutLookToID(const plat::WString& call);
    void doOpenSystemBrowser(const plat::WString& call);
    void doSpeedTest(const plat::WString& call);
    void doMinApp(const plat::WString& call);
    void doExitApp(const plat::WString& call);

    static constexpr char16_t kSendingText[] = u"短信发送中...在此过程中您可以继续其他操作";
    static constexpr char16_t kInfoCaption[] = u"信息提示";

  private:
    void endProgress();
    int probeMode();
    void showSpeedTestPage(const SiteEntry& defaultSite, SpeedTestContext context);

    Host& engine;
    EngineHost& shell;
    std::unique_ptr<NetScanDlg> scanDialog;  // made at its first use, kept
};
