/*
 * Checks the two text steps of an HTTP request without opening a connection: cutting a URL into
 * host, port and path, and building the request head. The head is compared byte for byte, so a
 * change to a fixed header line has to be made here too.
 */
#include <gtest/gtest.h>

#include "net/HttpClient.h"

namespace {

TEST(SplitHttpUrl, Cases) {
    struct Case {
        const char16_t* url;
        const char16_t* host;
        const char16_t* port;
        const char16_t* path;
    };
    // The path starts at the first slash after the scheme, the host ends at the first colon, and
    // the port is what lies between. So "h/p:8" gives host "h/p", an empty port because the slash
    // comes before the colon, and path "/p:8". Without a colon the name lands in the port.
    const Case cases[] = {
        {u"http://h:80/a/b?x=1", u"h", u"80", u"/a/b?x=1"},
        {u"HTTP://h:80/a", u"h", u"80", u"/a"},
        {u"h:8000", u"h", u"8000", u""},
        {u"http://h/p", u"", u"h", u"/p"},  // no port: no host
        {u"http://h", u"", u"h", u""},
        // Only the leading scheme goes: a "http://" inside the query stays.
        {u"http://h:1/go?to=http://x:2/y", u"h", u"1", u"/go?to=http://x:2/y"},
        {u"http://h/p:8", u"h/p", u"", u"/p:8"},
        {u"", u"", u"", u""},
    };
    for (const Case& c : cases) {
        plat::WString host, port, path;
        splitHttpUrl(c.url, host, port, path);
        EXPECT_EQ(host, c.host) << plat::toUtf8(c.url);
        EXPECT_EQ(port, c.port) << plat::toUtf8(c.url);
        EXPECT_EQ(path, c.path) << plat::toUtf8(c.url);
    }
}

TEST(HttpClientRequest, GatewayHeadNamesTheQuoteServer) {
    auto text = HttpClient::buildRequest("GET", "S", 8080, "/a/b?x=1");
    ASSERT_TRUE(text);
    EXPECT_EQ(*text,
              "GET /a/b?x=1 HTTP/1.0\r\n"
              "Host: S:8080\r\n"
              "X-Online-Host: S:8080\r\n"
              "Accept: */*\r\n"
              "User-Agent: Tamix/5.1.65/WAP1.2 Profile/MIDP2.0 Configuration/CLDC1.0 "
              "Mozilla/4.0 (compatible; MSIE 4.01; Windows CE; PPC; 240x320)\r\n"
              "UA-OS: Windows CE (Pocket PC) - Version 5.1\r\n"
              "Connection: Keep-Alive\r\n"
              "\r\n");
    // Extra header lines go after the last fixed one and bring their own line end; the empty line
    // and the body follow.
    auto withBody = HttpClient::buildRequest("POST", "S", 1, "/", "X-A: 1\r\n", "body");
    ASSERT_TRUE(withBody);
    EXPECT_NE(withBody->find("Keep-Alive\r\nX-A: 1\r\n\r\nbody"), std::string::npos);
}

TEST(HttpClientRequest, AHeadOverTheLimitIsRefused) {
    // The size with an empty path is the fixed part of the head, so a path of the remaining length
    // lands exactly on the limit and one more byte goes over it.
    size_t fixed = HttpClient::buildRequest("GET", "S", 80, "")->size();
    std::string fits(HttpClient::kMaxRequestHead - fixed, 'p');
    auto atLimit = HttpClient::buildRequest("GET", "S", 80, fits);
    ASSERT_TRUE(atLimit);
    EXPECT_EQ(atLimit->size(), HttpClient::kMaxRequestHead);
    EXPECT_FALSE(HttpClient::buildRequest("GET", "S", 80, fits + "p"));
    // The body does not count against the head.
    EXPECT_TRUE(HttpClient::buildRequest("GET", "S", 80, fits, {}, std::string(5000, 'b')));
}

}  // namespace
