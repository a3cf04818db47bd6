// A test double of the engine's network services: records every request with the
// connection type and transport mode it went out in, and answers from a callback with a
// stored response frame (or a time-out) on the sending thread, as the transport's thread
// would.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/Transport.h"
#include "net/NetGlobals.h"
#include "util/QDException.h"

namespace shelltest {

struct SentRequest {
    std::string url;  // UTF-8
    std::string connectionType;
    int mode = 0;
    int requestId = 0;
};

// A response frame of `channel` for the request with a stored payload holding `data`.
std::string responseFrame(int requestId, std::string_view data, int channel = 1);

class FakeServices : public TransportServices {
  public:
    // The page for a request; nothing makes the request time out at once.
    std::function<std::optional<std::string>(const SentRequest&)> answer;
    // The send thread could not connect: error 10 is latched and the listener's
    // onSendFailed told, as the real transport does after its send answered true.
    bool connectFails = false;
    // Unanswered requests stay outstanding (a test answers or times them out itself)
    // instead of timing out at once.
    bool holdUnanswered = false;
    bool connectedUp = true;  // what isConnected answers
    bool internetResult = true;
    bool identityResult = true;
    NetTraffic traffic;

    std::vector<SentRequest> sent() const;
    // Forgets the requests sent so far (a long session's test keeps the log short).
    void clearSent();
    int connectInternetCalls = 0;
    int releaseCalls = 0;
    int transportsMade = 0;
    int closes = 0;

    std::unique_ptr<Transport> createTransport(NetListener* listener) override;
    bool connectInternet() override;
    bool readPhoneIdentity(PhoneIdentity& identity) override;
    void releaseDataConnection() override { ++releaseCalls; }

    void record(const SentRequest& r);

  private:
    mutable std::mutex mutex_;
    std::vector<SentRequest> sent_;
};

class FakeTransport : public Transport {
  public:
    FakeTransport(FakeServices& services, NetListener* listener)
        : services_(services), listener_(listener) {}
    bool send(const NetRequest& request) override;
    void close() override { ++services_.closes; }
    bool isConnected() override { return services_.connectedUp; }
    NetTraffic traffic() const override { return services_.traffic; }
    void resetTraffic() override { services_.traffic = {}; }

  private:
    FakeServices& services_;
    NetListener* listener_;
};

}  // namespace shelltest
