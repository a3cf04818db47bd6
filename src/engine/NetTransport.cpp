// The real transport: NetConnection and the process's Connection Manager connection.
#include "engine/Transport.h"
#include "net/ConnMgrConnection.h"
#include "net/NetConnection.h"
#include "platform/Phone.h"

namespace {

// Hands each call straight to the NetConnection it owns, so the connection lives exactly as long
// as this object. The listener goes to the connection at construction and cannot be changed later.
class NetTransport : public Transport {
  public:
    explicit NetTransport(NetListener* listener) : connection_(listener) {}
    bool send(const NetRequest& request) override { return connection_.send(request); }
    void close() override { connection_.close(); }
    bool isConnected() override { return connection_.isConnected(); }
    NetTraffic traffic() const override { return connection_.getTraffic(); }
    void resetTraffic() override { connection_.resetTraffic(); }

  private:
    NetConnection connection_;
};

class NetTransportServices : public TransportServices {
  public:
    std::unique_ptr<Transport> createTransport(NetListener* listener) override {
        return std::make_unique<NetTransport>(listener);
    }
    // The leading :: picks the free function; without it this method would call itself without
    // end.
    bool connectInternet() override { return ::connectInternet(); }
    bool readPhoneIdentity(PhoneIdentity& identity) override {
        plat::PhoneIdentity id;
        // The caller's struct is written only after a successful read: on false it keeps what it
        // held.
        if (!plat::readPhoneIdentity(id)) return false;
        identity = PhoneIdentity{id.manufacturer, id.model, id.revision, id.serialNumber,
                                 id.subscriberNumber};
        return true;
    }
    void releaseDataConnection() override { deleteConnMgrConnection(); }
};

}  // namespace

TransportServices& netTransportServices() {
    // Built on the first call, which C++ makes safe across threads, and then shared by each later
    // caller.
    static NetTransportServices services;
    return services;
}
