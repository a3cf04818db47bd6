// The client's transport to the quote servers. A request goes out either as one frame on a
// SessionSocket (direct modes), whose answers a receive thread collects while it watches
// the outstanding requests for their time-out, or as one HTTP GET through the carrier's WAP
// gateway on a worker thread of its own (gateway modes). transportMode chooses.
//
// send() only queues: the connection's send thread brings the data connection up, looks the
// host up, connects and writes, so that no caller waits for the network. Answers,
// time-outs, re-sends and failed sends reach the NetListener on the transport thread that
// received or noticed them; the listener hands on to the user-interface thread itself.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "net/NetListener.h"
#include "net/NetRequest.h"

class HttpClient;
class QDException;

// A content type of the gateway's own WAP page ("vnd.wap.wml", case ignored): the gateway
// answered instead of the server, and the GET is made once more.
bool isGatewayPage(const std::string& contentType);

struct NetTraffic {
    double bytesSent = 0;
    double bytesReceived = 0;
};

class NetConnection {
  public:
    explicit NetConnection(NetListener* listener);
    // Closes, drops the requests not sent yet, stops the send thread and the receive thread
    // (waiting at most 1.1 s for the latter) and lets go of the socket. A thread that is
    // still busy keeps the shared state alive but calls no listener after its current call.
    virtual ~NetConnection();
    NetConnection(const NetConnection&) = delete;
    NetConnection& operator=(const NetConnection&) = delete;

    virtual void setListener(NetListener* listener);
    virtual NetListener* getListener() const;

    // Queues one request (the connection keeps its own copy) for the send thread and
    // answers true; false only when that thread cannot be started. When the data connection
    // cannot be made (error 1) or the direct connect fails (error 10) the listener's
    // onSendFailed gets the request. A frame that could not be written still leaves the
    // request to its time-out and re-send.
    bool send(const NetRequest& request);
    // Stamps the request tick and asks whether the data connection is up.
    static bool isConnected();
    // Marks the socket closed; the next direct send connects anew.
    void close();
    void stopReceiveThread();
    bool receiveThreadRunning() const;

    NetTraffic getTraffic() const;
    void resetTraffic();

    // One complete GET of url through the carrier's gateway; true when the head said
    // "200 OK" and the whole announced body arrived.
    bool httpGet(const plat::WString& url, std::vector<uint8_t>& body, std::string& contentType);
    // Direct-mode connect to the URL's host and port, reusing the socket while they stay.
    // Blocks for the look-up and the connect: the send thread's step, not the caller's.
    bool connectTo(const plat::WString& url);
    // Connects the client to the gateway of the carrier.
    static bool connectProxy(HttpClient& client);

    // Copies of the collectors, taken under their locks (the threads report meanwhile).
    QDException errors() const;
    // The direct-mode socket's collector.
    QDException socketErrors() const;

    // The state shared with the connection's threads (NetConnectionCore.h).
    struct Core;

  private:
    static void sendLoop(const std::shared_ptr<Core>& core);
    static bool transmit(const std::shared_ptr<Core>& core, const NetRequest& request);
    static bool sendDirect(const std::shared_ptr<Core>& core, const NetRequest& request);
    static bool startProxyWorker(const std::shared_ptr<Core>& core, const NetRequest& request);
    static bool connectTo(Core& core, const plat::WString& url);
    static void ensureReceiveThread(const std::shared_ptr<Core>& core);
    static void receiveLoop(const std::shared_ptr<Core>& core);
    static void scanTimeouts(Core& core);
    static void proxyRequest(const std::shared_ptr<Core>& core, const NetRequest& request);
    static bool httpGet(Core& core, const plat::WString& url, std::vector<uint8_t>& body,
                        std::string& contentType);

    std::shared_ptr<Core> core_;
};
