// Shared set-up of the transport's tests: short waits, an empty request table, a data
// connection that is up, recorded message boxes, and a listener that records its calls.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "LoopbackServer.h"
#include "net/ConnMgrConnection.h"
#include "net/NetGlobals.h"
#include "net/NetListener.h"
#include "net/RequestTable.h"
#include "platform/DataConnection.h"
#include "util/QDException.h"

namespace nettest {

// Holds copies of the strings, because the message box function receives only views.
struct Box {
    std::u16string text;
    std::u16string caption;
};

// The transport's settings are process-wide, so each test sets them afresh and puts them back
// afterwards. A derived fixture that overrides SetUp or TearDown has to call these as well.
class NetFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = transportTimeouts();
        TransportTimeouts t;
        // Waits are cut to fractions of a second so that tests which run into a time-out stay
        // quick; the values in force before are kept in saved_ for TearDown.
        t.frameStartMs = 50;
        t.framePieceMs = 300;
        t.connectMs = 1000;
        t.frameSendMs = 1000;
        t.idleSleepMs = 10;
        t.gatewayConnectMs = 1000;
        t.httpWaitMs = 300;
        t.httpBodyStallMs = 300;
        setTransportTimeouts(t);
        requestTimeoutMs.store(kDefaultRequestTimeoutMs);
        transportMode.store(1);
        appActive.store(true);
        breakConnectionMode.store(0);
        setCarrierName(kCarrierCM);
        setConnectionTypeText(u"net");
        setGatewayAddresses(kDefaultGatewayCm, kDefaultGatewayCt);
        plat::setDataConnectionModeForTest("ok");
        // Stands in for a real message box, which would wait for a user. The lock lets transport
        // threads report boxes while the test reads them.
        setNetMessageBoxFn([this](plat::WStringView text, plat::WStringView caption, unsigned) {
            std::lock_guard lock(boxMutex_);
            boxes_.push_back({std::u16string(text), std::u16string(caption)});
            return 1;
        });
        QDException::resetLatchForTesting();
        pendingRequests().clear();
    }

    void TearDown() override {
        pendingRequests().clear();
        deleteConnMgrConnection();
        // The recording function captures `this`, so it has to be removed before the fixture is
        // destroyed.
        setNetMessageBoxFn(nullptr);
        plat::setDataConnectionModeForTest("");
        setTransportTimeouts(saved_);
        requestTimeoutMs.store(kDefaultRequestTimeoutMs);
        transportMode.store(1);
        appActive.store(true);
        setConnectionTypeText(u"");
    }

    // Returns a copy made under the lock, so the caller can go through it while more boxes arrive.
    std::vector<Box> boxes() {
        std::lock_guard lock(boxMutex_);
        return boxes_;
    }

  private:
    TransportTimeouts saved_;
    std::mutex boxMutex_;
    std::vector<Box> boxes_;
};

// Records every call. Time-outs take the request out of the table, as the engine does;
// re-sends do what `resend` says (nothing by default).
class RecordingListener : public NetListener {
  public:
    // Data calls carry no request, so their id is -1; the other kinds leave `data` empty. The
    // defaulted comparison lets a test match a whole call at once.
    struct Call {
        char kind;  // 'd' data, 't' time-out, 'r' re-send, 'f' failed send
        int32_t id;
        std::string data;
        bool operator==(const Call&) const = default;
    };

    int onData(const uint8_t* bytes, size_t length) override {
        std::lock_guard lock(mutex_);
        calls_.push_back({'d', -1, std::string(reinterpret_cast<const char*>(bytes), length)});
        // Taken before the erase below, so it shows the table as the answer found it: with one
        // outstanding request it is 1 even when takeOnData is set.
        tableSizeAtData_ = pendingRequests().size();
        // As the engine's router takes the request an answer serves.
        if (takeOnData)
            if (std::optional<int32_t> id = pendingRequests().firstId())
                pendingRequests().erase(*id);
        return accept;
    }
    int onRequestTimeout(int32_t requestId) override {
        {
            std::lock_guard lock(mutex_);
            calls_.push_back({'t', requestId, {}});
        }
        // Runs after the lock is released, so mutex_ is not held while the request table is
        // changed.
        if (removeOnTimeout) pendingRequests().erase(requestId);
        return 1;
    }
    int onResend(const NetRequest& request) override {
        {
            std::lock_guard lock(mutex_);
            calls_.push_back({'r', request.requestId, {}});
        }
        // Called without the lock, so a test's `resend` may itself use calls(); with the
        // non-recursive mutex still held that would deadlock.
        if (resend) resend(request);
        return 1;
    }
    void onSendFailed(const NetRequest& request) override {
        std::lock_guard lock(mutex_);
        calls_.push_back({'f', request.requestId, {}});
    }

    std::vector<Call> calls() {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    // Waits for at least n calls in total since the listener was made, not for n new ones.
    bool waitForCalls(size_t n, int timeoutMs = 2000) {
        return waitFor([&] { return calls().size() >= n; }, timeoutMs);
    }
    size_t tableSizeAtData() {
        std::lock_guard lock(mutex_);
        return tableSizeAtData_;
    }

    // What onData returns to the transport. This and the settings below are read without the lock,
    // so set them before the transport starts calling.
    int accept = 1;
    bool takeOnData = false;  // an answer takes the first outstanding request
    bool removeOnTimeout = true;
    std::function<void(const NetRequest&)> resend;

  private:
    std::mutex mutex_;
    std::vector<Call> calls_;
    size_t tableSizeAtData_ = 0;
};

// Sets only the URL and the id; the other fields keep NetRequest's defaults.
inline NetRequest makeRequest(const std::string& url, int32_t id) {
    NetRequest r;
    r.url = plat::fromUtf8(url);
    r.requestId = id;
    return r;
}

}  // namespace nettest
