// The small HTTP/1.0 client of the WAP-gateway transport: one GET per client and TCP
// connection, sent to the carrier's gateway, which forwards it to the quote server named in
// the "X-Online-Host" header.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/ErrorCollector.h"
#include "net/HttpResponse.h"
#include "platform/Socket.h"
#include "platform/Str.h"

// Splits "http://host:port/path" into host, port text and path (with its "/"; empty when
// there is none). Only a leading "http://" is removed. A URL without a port gives an empty
// host: requests must name their port.
void splitHttpUrl(plat::WStringView url, plat::WString& host, plat::WString& port,
                  plat::WString& path);

class HttpClient {
  public:
    // The request head (up to its empty line) may not exceed this.
    static constexpr size_t kMaxRequestHead = 1023;

    HttpClient() = default;
    ~HttpClient() { close(); }
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The request text for the quote server host:port, with the gateway's headers; extra
    // headers carry their own CR LF. nullopt when the head would be too long.
    static std::optional<std::string> buildRequest(std::string_view method, std::string_view host,
                                                   int port, std::string_view path,
                                                   std::string_view extraHeaders = {},
                                                   std::string_view body = {});

    // A new non-blocking socket; false at once when connected (the connection is kept).
    bool create();
    // Connects to host (dotted address or name) and port.
    bool connect(const std::string& host, int port);
    bool isConnected() const { return connected_; }
    // Writes the whole request, then reads the response head; true only when the head
    // arrived and its status is "200 OK". With headLimitMs (not negative), a head that has
    // not arrived that long after the request was written fails too.
    bool send(std::string_view request, int headLimitMs = -1);
    std::optional<std::string> getHeader(std::string_view name) const {
        return response_.header(name);
    }
    // Reads the body that the head announced; true when it arrived whole in time.
    bool readBody();
    const HttpResponse& response() const { return response_; }
    std::vector<uint8_t> takeBody() { return response_.takeBody(); }
    // Bytes of the response head; -1 before it was read.
    int headerLength() const {
        return response_.headComplete() ? static_cast<int>(response_.headLength()) : -1;
    }
    bool close();

    ErrorCollector& errors() { return errors_; }

  private:
    bool readHead(int limitMs);

    plat::Socket socket_;
    bool connected_ = false;
    HttpResponse response_;
    ErrorCollector errors_;
};
