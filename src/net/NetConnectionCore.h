// The state of a NetConnection that its threads share. The send and receive threads and the
// proxy workers hold it too, so it outlives a connection deleted while they still run.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "net/ErrorCollector.h"
#include "net/NetConnection.h"
#include "net/SessionSocket.h"

struct NetConnection::Core {
    ErrorCollector errors;
    SessionSocket socket;
    std::atomic<NetListener*> listener{nullptr};

    // The requests the send thread has still to send, oldest first.
    std::mutex queueMutex;
    std::condition_variable queueChanged;
    std::deque<NetRequest> queue;
    bool senderRunning = false;
    bool senderStop = false;

    std::mutex sendMutex;    // direct sends: the connect and the frame, one sender at a time
    plat::WString lastHost;  // under sendMutex
    plat::WString lastPort;
    std::atomic<bool> reconnectNeeded{true};

    std::mutex threadMutex;  // the receive thread's start and end
    std::condition_variable threadChanged;
    bool stopRequested = false;
    bool receiveStopped = true;

    mutable std::mutex trafficMutex;
    NetTraffic traffic;

    void addSent(double bytes) {
        std::lock_guard lock(trafficMutex);
        traffic.bytesSent += bytes;
    }
    void addReceived(double bytes) {
        std::lock_guard lock(trafficMutex);
        traffic.bytesReceived += bytes;
    }
    // Marks the socket closed: the next direct send connects anew.
    void dropSocket() {
        socket.markClosed();
        reconnectNeeded.store(true);
    }
};
