/*
 * Stands in for the network: each send is logged under a lock and then settled before send
 * returns, by a latched error, a response frame or a time-out, unless holdUnanswered leaves it
 * open. The transports keep no log of their own; they share the one in FakeServices, so it
 * outlives any single transport.
 */
#include "FakeTransport.h"

#include "net/RequestTable.h"

namespace shelltest {

std::string responseFrame(int requestId, std::string_view data, int channel) {
    // Ten header bytes, then the payload length in four bytes, low byte first: 300 bytes of data
    // give 2C 01 00 00. The request id has only 16 bits here, so 0x0102 is stored as 02 01 and
    // higher bits are lost.
    std::string frame(10, '\0');
    frame[0] = char(channel);
    frame[1] = char(requestId & 0xff);
    frame[2] = char((requestId >> 8) & 0xff);
    frame[3] = frame[4] = char(0xff);  // screen id -1
    frame[7] = 1;                      // expansion factor
    const uint32_t n = uint32_t(data.size());
    for (int i = 0; i < 4; ++i) frame += char((n >> (8 * i)) & 0xff);
    frame += data;
    return frame;
}

std::vector<SentRequest> FakeServices::sent() const {
    std::lock_guard lock(mutex_);
    return sent_;
}

void FakeServices::clearSent() {
    std::lock_guard lock(mutex_);
    sent_.clear();
}

void FakeServices::record(const SentRequest& r) {
    std::lock_guard lock(mutex_);
    sent_.push_back(r);
}

std::unique_ptr<Transport> FakeServices::createTransport(NetListener* listener) {
    ++transportsMade;
    return std::make_unique<FakeTransport>(*this, listener);
}

bool FakeServices::connectInternet() {
    ++connectInternetCalls;
    return internetResult;
}

bool FakeServices::readPhoneIdentity(PhoneIdentity& identity) {
    if (!identityResult) return false;
    identity.imsi = u"460001234567890";
    identity.imei = u"351234567890123";
    return true;
}

bool FakeTransport::send(const NetRequest& request) {
    SentRequest r{plat::toUtf8(request.url), plat::toUtf8(connectionTypeText()),
                  transportMode.load(), request.requestId};
    services_.record(r);
    if (services_.connectFails) {
        QDException::latchError(10, u"由于网络原因，暂时无法完成连接");
        listener_->onSendFailed(request);
        return true;
    }
    // Entered before the listener is called, so the request is already outstanding when its answer
    // or time-out arrives within this same call.
    pendingRequests().insert(request);
    std::optional<std::string> page;
    if (services_.answer) page = services_.answer(r);
    if (page) {
        std::string frame = responseFrame(request.requestId, *page);
        listener_->onData(reinterpret_cast<const uint8_t*>(frame.data()), frame.size());
    } else if (!services_.holdUnanswered) {
        // Unanswered: given up at once rather than after the real time-out.
        listener_->onRequestTimeout(request.requestId);
    }
    return true;
}

}  // namespace shelltest
