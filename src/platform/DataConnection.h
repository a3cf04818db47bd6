// The phone's data connection (the Connection Manager's part that the client uses): ask for
// a connection to a network destination, release it, and ask whether one is up.
//
// On this machine the host's network stands in for the packet-data connection, so it is
// always up unless the environment variable QD_DATACONN says otherwise:
//   unset or "ok"  up; the access point's kind is not known
//   "net"          up, through a direct (Internet) access point
//   "wap"          up, through a carrier WAP access point
//   "off"          down until a connection is established, down again once all are released
//   "fail"         down, and every request for a connection fails
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

struct Guid {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    uint8_t data4[8] = {};

    bool operator==(const Guid&) const = default;
};

enum class AccessPointKind { Unknown, Direct, Gateway };

// A held connection; 0 is none.
using DataConnectionHandle = uintptr_t;

// What the last establishDataConnection asked for (for tests and diagnostics).
struct DataConnectionRequest {
    Guid destination;
    bool exclusive = false;
    int timeoutMs = 0;
};

// Establishes a connection to `destination` synchronously, waiting at most timeoutMs.
// Returns its handle, or 0 when it failed or timed out.
DataConnectionHandle establishDataConnection(const Guid& destination, bool exclusive,
                                             int timeoutMs);
// Releases a handle (0 is ignored); the connection may stay up for other users.
void releaseDataConnection(DataConnectionHandle handle);
// Whether any data connection is up.
bool dataConnectionUp();
// The kind of access point the connection goes through.
AccessPointKind accessPointKind();
DataConnectionRequest lastDataConnectionRequest();

// Test hook: replaces QD_DATACONN by `mode` (same values); an empty string restores the
// environment's value. Also forgets the connections that are held.
void setDataConnectionModeForTest(std::string_view mode);

}  // namespace plat
