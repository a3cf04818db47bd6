// The receiver of a NetConnection's answers, time-outs, re-sends and failed sends. Every call
// comes on the transport thread that received the answer or noticed the time-out or failure.
#pragma once

#include <cstddef>
#include <cstdint>

#include "net/NetRequest.h"

class NetListener {
  public:
    virtual ~NetListener() = default;

    // One received answer. The caller keeps the bytes and frees them after the call; the
    // listener copies what it keeps. Nonzero means accepted.
    virtual int onData(const uint8_t* bytes, size_t length) = 0;
    // The request is given up: the listener removes it from pendingRequests and tells the
    // user. The result is not used.
    virtual int onRequestTimeout(int32_t requestId) = 0;
    // The request (a copy, released after the call) waited too long once: the listener
    // gives it a new id and sends it again, marked as re-sent. The result is not used.
    virtual int onResend(const NetRequest& request) = 0;
    // The request (a copy, released after the call) could not be sent: the data connection
    // could not be made (error 1), its server could not be reached (error 10) or the
    // transport mode has no transport. It is not outstanding; the reason is latched in the
    // connection's collector.
    virtual void onSendFailed(const NetRequest& request) = 0;
};
