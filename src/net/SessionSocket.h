// The direct-mode wire: one non-blocking TCP connection to a quote server carrying frames
// of a 4-byte big-endian body length and the body, in both directions.
//
// One thread reads (the connection's receive thread) while others write frames, mark the
// socket closed or make a new one. The reader works on its own reference to the socket, so
// a socket is shut down under a reader (which wakes it) but closed only once no thread
// uses it any more.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "net/ErrorCollector.h"
#include "net/FrameReader.h"

namespace plat {
class Socket;
}

class SessionSocket {
  public:
    enum class Receive {
        Frame,      // a frame arrived
        Idle,       // nothing within the wait, or the socket is not usable (closed, none)
        Discarded,  // a keep-alive frame (FrameReader::kDiscardedLength) was read and dropped
        Broken,     // the stream is out of step or gone: the connection was dropped
    };
    using Frame = FrameReader::Frame;  // length + 1 bytes, zero after the body

    SessionSocket();
    ~SessionSocket();
    SessionSocket(const SessionSocket&) = delete;
    SessionSocket& operator=(const SessionSocket&) = delete;

    // A new non-blocking TCP socket in place of the old one (closed first).
    bool create();
    // Connects the socket made by create(); true at once when already connected. The host
    // is a dotted IPv4 address or a name to resolve.
    bool connect(const std::string& host, unsigned port);
    bool isConnected() const { return connected_.load(); }
    // Writes one frame whose body is `body`. A frame not written whole drops the connection,
    // since the stream is then out of step.
    bool sendFrame(std::string_view body);
    // Reads one frame (waits for its start as long as the frame-start time-out).
    Receive receiveFrame(Frame& out);
    // The same, waiting at most startWaitMs for the frame's start.
    Receive receiveFrame(Frame& out, int startWaitMs);
    // Marks the socket closed: reads fail at once and a waiting reader wakes. The socket
    // stays until the next create() or close().
    void markClosed();
    bool isClosed() const { return closed_.load(); }
    // Marks closed, forgets the socket and shuts it down; its last holder (a reader that is
    // still in a receive, or this call) closes the descriptor and reports a failed close.
    bool close();

    ErrorCollector& errors() { return errors_; }
    const ErrorCollector& errors() const { return errors_; }

  private:
    class SocketSource;

    std::shared_ptr<plat::Socket> connectedSocket() const;
    void dropConnection(const std::shared_ptr<plat::Socket>& s);

    mutable std::mutex mutex_;  // guards socket_ and the changes of connected_
    std::shared_ptr<plat::Socket> socket_;
    std::mutex sendMutex_;  // one frame at a time
    std::atomic<bool> connected_{false};
    std::atomic<bool> closed_{false};
    ErrorCollector errors_;
};
