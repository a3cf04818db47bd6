// The process's one Connection Manager connection to the Internet destination, and the
// routine that brings it up before the first request.
#pragma once

#include <mutex>
#include <optional>

#include "platform/DataConnection.h"
#include "platform/Str.h"

// The Connection Manager's Internet destination.
inline constexpr char16_t kInternetDestination[] = u"{436EF144-B4FB-4863-A041-8F905A62C572}";

class ConnMgrConnection {
  public:
    static constexpr int kEstablishTimeoutMs = 60000;

    // Makes sure the socket library is started.
    ConnMgrConnection();
    virtual ~ConnMgrConnection();  // releases the connection
    ConnMgrConnection(const ConnMgrConnection&) = delete;
    ConnMgrConnection& operator=(const ConnMgrConnection&) = delete;

    // Whether any data connection is up.
    bool isConnected() const;
    // Asks for a connection to the destination given as GUID text, synchronously within
    // kEstablishTimeoutMs; exclusive when breakConnectionMode is 0. A held connection is
    // released first.
    bool connect(plat::WStringView guidText);
    void release();
    bool holdsConnection() const;

    // "{" 8 "-" 4 "-" 4 "-" 4 "-" 12 "}" hex digits, without regard to case.
    static std::optional<plat::Guid> parseGuid(plat::WStringView text);

  private:
    mutable std::mutex mutex_;
    plat::DataConnectionHandle handle_ = 0;
};

// The process-wide object, created on first use.
ConnMgrConnection& connMgrConnection();
// Deletes the process-wide object (at exit), which releases its connection.
void deleteConnMgrConnection();

// Brings the data connection up and sets transportMode from the access point: the
// connection-type text decides ("net", any case, or empty: direct; anything else: the
// gateway, mode 6 for the CT carrier), unless the platform knows the access point's kind.
// On failure it shows the access-point hint and answers false.
bool connectInternet();
