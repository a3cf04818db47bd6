// The state of a NetConnection that its threads share. The receive thread and the proxy
// workers hold it too, so it outlives a connection deleted while they still run.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "net/ErrorCollector.h"
#include "net/NetConnection.h"
#include "net/SessionSocket.h"

struct NetConnection::Core {
    ErrorCollector errors;
    SessionSocket socket;
    std::atomic<NetListener*> listener{nullptr};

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
};
