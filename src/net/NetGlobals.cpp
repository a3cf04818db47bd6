/*
 * Holds the transport's process-wide settings and turns carrier and connection-type texts into a
 * transport mode and a gateway address. Plain numbers and flags are atomics; strings, time-outs
 * and the message box routine sit together behind one mutex. Readers receive copies, so a later
 * change never alters a value already in use.
 */
#include "net/NetGlobals.h"

#include <climits>
#include <mutex>

#include "net/PageTimings.h"
#include "platform/MessageBox.h"

std::atomic<int32_t> requestTimeoutMs{kDefaultRequestTimeoutMs};
std::atomic<int32_t> transportMode{1};
std::atomic<bool> appActive{true};
std::atomic<uint8_t> recordedTransportMode{255};
std::atomic<int32_t> breakConnectionMode{0};

namespace {

struct Texts {
    std::mutex mutex;
    plat::WString carrier = kCarrierCM;
    plat::WString connectionType;
    plat::WString gatewayCm = kDefaultGatewayCm;
    plat::WString gatewayCt = kDefaultGatewayCt;
    TransportTimeouts timeouts;
    NetMessageBoxFn box;
    plat::Window* owner = nullptr;
};

// Built on the first call, so it is ready even for a caller that runs during static
// initialisation. The mutex is not recursive: release it before calling another accessor here.
Texts& texts() {
    static Texts t;
    return t;
}

// "a.b.c.d" or "a.b.c.d:port"; the port must be 1..65535 when given.
bool splitAddress(plat::WStringView text, std::string& host, int& port) {
    plat::WString t = plat::trim(text);
    size_t colon = t.find(u':');
    host = plat::toLatin1(t.substr(0, colon));
    port = 80;
    if (colon != plat::WString::npos) {
        plat::WStringView digits = plat::WStringView(t).substr(colon + 1);
        if (digits.empty() || digits.size() > 5) return false;
        for (char16_t c : digits)
            if (c < u'0' || c > u'9') return false;
        port = plat::toInt(digits);
    }
    return !host.empty() && port >= 1 && port <= 65535;
}

}  // namespace

void applyWaitTimeSetting(plat::WStringView seconds) {
    int s = plat::toInt(seconds);
    if (s <= 0) return;
    // INT_MAX / 1000 is 2147483: that many seconds still fits as 2147483000 ms, and one more would
    // overflow, so it becomes INT_MAX.
    requestTimeoutMs.store(s > INT_MAX / 1000 ? INT_MAX : s * 1000);
}

plat::WString carrierName() {
    std::lock_guard lock(texts().mutex);
    return texts().carrier;
}

void setCarrierName(plat::WStringView name) {
    std::lock_guard lock(texts().mutex);
    texts().carrier = plat::WString(name);
}

plat::WString connectionTypeText() {
    std::lock_guard lock(texts().mutex);
    return texts().connectionType;
}

void setConnectionTypeText(plat::WStringView text) {
    std::lock_guard lock(texts().mutex);
    texts().connectionType = plat::WString(text);
}

// Any text other than "net" or none selects a gateway mode: "wap" gives 6 with kCarrierCT and 2
// with kCarrierCM. An unknown carrier also gets 2, but gatewayFor then refuses it, so its GET
// fails.
int32_t transportModeFor(plat::WStringView connectionType, plat::WStringView carrier) {
    if (connectionType.empty() || plat::equalsNoCase(connectionType, u"net")) return 1;
    return carrier == kCarrierCT ? 6 : 2;
}

void setGatewayAddresses(plat::WStringView cmAndUni, plat::WStringView ct) {
    std::lock_guard lock(texts().mutex);
    texts().gatewayCm = plat::WString(cmAndUni);
    texts().gatewayCt = plat::WString(ct);
}

// An unknown carrier leaves host and port untouched; an unusable address may already have
// overwritten them, so use them only after true.
bool gatewayFor(plat::WStringView carrier, std::string& host, int& port) {
    plat::WString address;
    {
        std::lock_guard lock(texts().mutex);
        if (carrier == kCarrierCM || carrier == kCarrierUNI)
            address = texts().gatewayCm;
        else if (carrier == kCarrierCT)
            address = texts().gatewayCt;
        else
            return false;
    }
    return splitAddress(address, host, port);
}

TransportTimeouts transportTimeouts() {
    std::lock_guard lock(texts().mutex);
    return texts().timeouts;
}

void setTransportTimeouts(const TransportTimeouts& timeouts) {
    std::lock_guard lock(texts().mutex);
    texts().timeouts = timeouts;
}

// The swap hands back the previous routine, which the caller can pass in again to restore it.
NetMessageBoxFn setNetMessageBoxFn(NetMessageBoxFn fn) {
    std::lock_guard lock(texts().mutex);
    std::swap(texts().box, fn);
    return fn;
}

void setNetMessageBoxOwner(plat::Window* owner) {
    std::lock_guard lock(texts().mutex);
    texts().owner = owner;
}

int showNetMessageBox(plat::WStringView text, plat::WStringView caption, unsigned type) {
    NetMessageBoxFn box;
    plat::Window* owner;
    {
        std::lock_guard lock(texts().mutex);
        box = texts().box;
        owner = texts().owner;
    }
    // The box is modal for the calling thread: never shown under the lock.
    return box ? box(text, caption, type) : plat::messageBox(owner, text, caption, type);
}

PageTimings& pageTimings() {
    static PageTimings timings;
    return timings;
}
