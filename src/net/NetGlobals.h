// Process-wide values of the transport. The engine writes them from its settings at
// configuration and from its connect flow; the transport's threads read them.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/Str.h"

namespace plat {
class Window;
}

inline constexpr int32_t kDefaultRequestTimeoutMs = 6000;

// Age in ms after which a pending request counts as timed out.
extern std::atomic<int32_t> requestTimeoutMs;
// 1, 3, 5: direct framed socket; 2, 4, 6: HTTP through the carrier's WAP gateway.
extern std::atomic<int32_t> transportMode;
// Set while the main window is active.
extern std::atomic<bool> appActive;
// The transportMode in effect when the engine last resolved a site address; 255 at start.
extern std::atomic<uint8_t> recordedTransportMode;
// "cli-breakconn": 0 asks for an exclusive data connection, anything else a shared one.
extern std::atomic<int32_t> breakConnectionMode;

inline bool isDirectMode(int32_t mode) {
    return mode == 1 || mode == 3 || mode == 5;
}
inline bool isGatewayMode(int32_t mode) {
    return mode == 2 || mode == 4 || mode == 6;
}

// "sys-waittime" (seconds): a number greater than 0 sets requestTimeoutMs to seconds x 1000
// (saturating); anything else keeps the current value.
void applyWaitTimeSetting(plat::WStringView seconds);

inline constexpr char16_t kCarrierCM[] = u"中国移动(CM)";
inline constexpr char16_t kCarrierUNI[] = u"中国联通(UNI)";
inline constexpr char16_t kCarrierCT[] = u"中国电信(CT)";

// Carrier name ("sys-network", default kCarrierCM) and connection-type text
// ("sys-connecttype": "net" or "wap").
plat::WString carrierName();
void setCarrierName(plat::WStringView name);
plat::WString connectionTypeText();
void setConnectionTypeText(plat::WStringView text);
// The mode a connection type gives: direct (1) for "net" or none, else the gateway of the
// carrier (6 for CT, 2 for the others).
int32_t transportModeFor(plat::WStringView connectionType, plat::WStringView carrier);

// The carriers' WAP gateways, "address" or "address:port" (port 80 when none is given).
// One gateway serves CM and UNI, the other CT.
inline constexpr char16_t kGatewayCmSetting[] = u"sys-wap-gateway-cm";
inline constexpr char16_t kGatewayCtSetting[] = u"sys-wap-gateway-ct";
inline constexpr char16_t kDefaultGatewayCm[] = u"10.0.0.172";
inline constexpr char16_t kDefaultGatewayCt[] = u"10.0.0.200";
void setGatewayAddresses(plat::WStringView cmAndUni, plat::WStringView ct);
// The gateway for a carrier name; false for a carrier without one or an unusable value.
bool gatewayFor(plat::WStringView carrier, std::string& host, int& port);

// Waits of the transport in ms. The defaults are the system's; tests shorten them.
struct TransportTimeouts {
    int frameStartMs = 1000;      // wait for the start of a frame (receive thread pass)
    int framePieceMs = 4000;      // wait for each further piece of a frame
    int connectMs = 6000;         // direct connect
    int frameSendMs = 4000;       // writing one frame
    int idleSleepMs = 100;        // receive thread sleep after an idle pass
    int gatewayConnectMs = 4000;  // connect to the gateway
    int httpWaitMs = 100000;      // each wait for the gateway while sending or reading the head
    int httpBodyStallMs = 30000;  // a body that brings nothing new for this long fails
};
TransportTimeouts transportTimeouts();
void setTransportTimeouts(const TransportTimeouts& timeouts);

// Message boxes of the transport (the access-point hint). Tests replace the routine; an
// empty function restores plat::messageBox. The owner is the main window once it exists.
using NetMessageBoxFn =
    std::function<int(plat::WStringView text, plat::WStringView caption, unsigned type)>;
NetMessageBoxFn setNetMessageBoxFn(NetMessageBoxFn fn);
void setNetMessageBoxOwner(plat::Window* owner);
int showNetMessageBox(plat::WStringView text, plat::WStringView caption, unsigned type);
