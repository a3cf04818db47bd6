// A tiny TCP server on 127.0.0.1 for the transport's tests: every accepted connection runs
// the test's handler on a thread of its own. The destructor wakes and joins them all.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace nettest {

class LoopbackConnection {
  public:
    explicit LoopbackConnection(int fd) : fd_(fd) {}
    // Reads exactly n bytes within the time-out; nullopt on close or time-out.
    std::optional<std::string> read(size_t n, int timeoutMs = 2000);
    // A 4-byte big-endian length and its body.
    std::optional<std::string> readFrame(int timeoutMs = 2000);
    // Up to and with the empty line of an HTTP head.
    std::optional<std::string> readHttpHead(int timeoutMs = 2000);
    bool write(std::string_view bytes);
    bool writeFrame(std::string_view body);
    // Waits until the peer closes or the time-out passes; true when it closed.
    bool waitForClose(int timeoutMs);
    void close();
    int fd() const { return fd_; }

  private:
    int fd_;
};

class LoopbackServer {
  public:
    using Handler = std::function<void(LoopbackConnection&)>;

    // receiveBuffer > 0 limits the accepted sockets' receive buffer (bytes).
    explicit LoopbackServer(Handler handler, int receiveBuffer = 0);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    int connections() const { return connections_.load(); }
    // "http://127.0.0.1:<port>" + path
    std::string url(std::string_view path = "/") const;

  private:
    void acceptLoop();

    Handler handler_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    std::thread acceptThread_;
    std::mutex mutex_;
    std::vector<std::thread> workers_;
    std::vector<int> fds_;
};

// A port on 127.0.0.1 where nothing listens.
int closedPort();

// A port on 127.0.0.1 that takes no connection: a listener that never accepts, whose queue
// its own connections fill, so that the kernel drops a connect's handshake and the connect
// waits until its time-out.
class StalledPort {
  public:
    StalledPort();
    ~StalledPort();
    StalledPort(const StalledPort&) = delete;
    StalledPort& operator=(const StalledPort&) = delete;

    int port() const { return port_; }
    std::string url(std::string_view path = "/") const;

  private:
    int listenFd_ = -1;
    int port_ = 0;
    std::vector<int> fillers_;
};

// Waits up to timeoutMs for pred to become true, polling every few ms.
bool waitFor(const std::function<bool()>& pred, int timeoutMs = 2000);

}  // namespace nettest
