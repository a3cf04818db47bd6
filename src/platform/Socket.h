// TCP sockets for the transport. Blocking calls take explicit time-outs; nothing here
// blocks forever.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

// Socket library start-up (WSAStartup 2.2). Fails when the environment variable
// QD_SOCKET_STARTUP_FAIL is set to 1 or a test asked for it with failSocketStartupForTest.
bool socketStartup();
void failSocketStartupForTest(bool fail);
bool socketsStarted();

enum class WaitResult { Ready, Timeout, Error };

// One TCP connection. One thread may read while another writes; shutdown() may come from
// any thread and ends the other threads' waits. close() and the move operations need the
// other threads to have stopped using the socket (the descriptor could be reused).
class Socket {
  public:
    Socket() = default;
    ~Socket();  // closes
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    Socket(Socket&& o) noexcept;
    Socket& operator=(Socket&& o) noexcept;

    // Makes a new non-blocking TCP socket, closing an open one. connect() calls it when no
    // socket is open; callers that report the two steps apart call it first.
    bool create();
    // Connects to host (a dotted IPv4 address, else a name that is resolved) with a
    // time-out, on the socket made by create() or a new one (not on a connected one). A connect
    // that completes with an error (SO_ERROR not 0) is a failure. On failure the socket is closed
    // and lastError set (EHOSTUNREACH for a name that does not resolve, ETIMEDOUT for the
    // time-out).
    bool connect(const std::string& host, int port, int timeoutMs);
    bool isOpen() const { return fd_ >= 0; }
    // Shuts both directions down; the socket stays open until close().
    void shutdown();
    // Shuts down and closes; false when closing reported an error. Closing a closed socket
    // is a success.
    bool close();

    // Time-outs in ms; a negative one polls once.
    WaitResult waitReadable(int timeoutMs);
    WaitResult waitWritable(int timeoutMs);
    // Sends all of len bytes or fails; partial sends continue until done or the deadline.
    bool sendAll(const void* data, size_t len, int timeoutMs);
    // One receive: >0 bytes read, 0 peer closed, -1 error, -2 time-out (nothing within it).
    int receive(void* buf, size_t len, int timeoutMs);
    // Reads exactly len bytes within the time-out; false on close, error or time-out.
    bool receiveAll(void* buf, size_t len, int timeoutMs);

    int lastError() const { return lastError_.load(); }  // errno of the last failure

  private:
    WaitResult waitFor(short events, int timeoutMs);
    bool fail(int error);

    std::atomic<int> fd_{-1};
    std::atomic<int> lastError_{0};
};

// Name resolution: the first IPv4 address of host as dotted text, or empty.
std::string resolveHost(const std::string& host);

}  // namespace plat
