// What the engine uses of the network: one session to the servers (Transport, in front of
// NetConnection) and the services around it (TransportServices: making the session,
// bringing the data connection up, the phone identity). The program uses the real ones
// (netTransportServices); tests drive the engine with doubles.
#pragma once

#include <memory>

#include "net/NetConnection.h"
#include "net/NetListener.h"
#include "net/NetRequest.h"
#include "platform/Str.h"

class Transport {
  public:
    virtual ~Transport() = default;  // stops the session's threads
    // Sends one request; false when the data connection or the server connect failed
    // (the reason is latched).
    virtual bool send(const NetRequest& request) = 0;
    // Closes the session; the next send connects again.
    virtual void close() = 0;
    // Whether the data connection is up.
    virtual bool isConnected() = 0;
    virtual NetTraffic traffic() const = 0;
    virtual void resetTraffic() = 0;
};

struct PhoneIdentity {
    plat::WString manufacturer, model, revision, imei, imsi;
};

class TransportServices {
  public:
    virtual ~TransportServices() = default;
    // A session whose answers, time-outs and re-sends go to the listener.
    virtual std::unique_ptr<Transport> createTransport(NetListener* listener) = 0;
    // Brings the data connection up (and sets transportMode from the access point); on
    // failure it has told the user and answers false.
    virtual bool connectInternet() = 0;
    // False when the identity cannot be read.
    virtual bool readPhoneIdentity(PhoneIdentity& identity) = 0;
    // Releases the data connection (at exit).
    virtual void releaseDataConnection() = 0;
};

// The real services over NetConnection and the Connection Manager connection.
TransportServices& netTransportServices();
