// The speed test's probe of one server site: the probe address sent once, directly as a
// session frame or through the carrier's gateway as an HTTP GET, and whether an answer
// came back. The answer's content is not looked at.
#pragma once

#include <atomic>
#include <mutex>

#include "platform/Str.h"

class SessionSocket;

constexpr char16_t kProbePath[] = u"/vela_k1/CheckNetServlet";

// "http://host:port/vela_k1/CheckNetServlet": the socket port in the direct modes, the
// HTTP port in the gateway modes; empty for any other mode.
plat::WString probeUrl(const plat::WString& host, const plat::WString& httpPort,
                       const plat::WString& socketPort, int mode);

class SiteProbe {
  public:
    // Blocks for one probe: true when an answer came back. A direct probe waits at most
    // requestTimeoutMs for its answer after sending; a gateway probe as long for the head
    // of each GET (and asks again when the gateway answered with its own page).
    bool run(const plat::WString& url, int mode);
    // Any thread: the probe in flight (direct) and every later one fail at once.
    void abort();
    bool aborted() const { return aborted_.load(); }

  private:
    bool direct(const plat::WString& url);
    bool gateway(const plat::WString& url);

    std::atomic<bool> aborted_{false};
    std::mutex mutex_;  // guards socket_ against abort
    SessionSocket* socket_ = nullptr;
};
