// Address resolution and request URLs. Every address a page, an action or a widget opens
// is expanded (variable blocks "$name=value&...$", "&amp;"), resolved to an absolute URL
// ("qdml://" site addresses, setting-named sites, relative paths against the current page),
// and, for a server request, given its session pair, "#system." parameters and page ids.
// The engine's state comes in through UrlContext.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/Str.h"

class UrlContext {
  public:
    virtual ~UrlContext() = default;
    // The current page's address and "pagebase" attribute; false when no page is current.
    virtual bool currentPage(plat::WString& url, plat::WString& pageBase) = 0;
    // The current site as its five-field text ("host:httpPort:socketPort:name:extra").
    virtual plat::WString currentSiteText() = 0;
    // Parses a site text; false when it cannot be one.
    virtual bool parseSite(plat::WStringView text, plat::WString& host, plat::WString& httpPort,
                           plat::WString& socketPort) = 0;
    // A running setting (getSetting) and a setting as saved at start-up.
    virtual plat::WString setting(plat::WStringView key) = 0;
    virtual plat::WString savedSetting(plat::WStringView key) = 0;
    virtual plat::WString memoryVariable(plat::WStringView name) = 0;
    virtual void setPageVariable(const plat::WString& name, const plat::WString& value) = 0;
    // The session pair the page builder stored for "host:port"; false when none.
    virtual bool hostSession(const plat::WString& hostPort, plat::WString& name,
                             plat::WString& value) = 0;
    virtual plat::WString phoneImsi() = 0;
    virtual plat::WString phoneImei() = 0;
    virtual plat::WString recentKeysText() = 0;
    // The codes of the current favourites group: stocks, or funds.
    virtual plat::WString favouriteCodes(bool funds) = 0;
};

// "qdml://", "http://", "file://", "tempfile://", "sms://" or "tel://" (case ignored).
bool isAbsoluteAddress(plat::WStringView url);

// The absolute URL of an address. Throws QDException "URL is Empty" for an empty one. A
// site address whose site text does not parse comes back as given. Resolving a site address
// records the transport mode it was resolved for.
plat::WString resolveUrl(plat::WStringView url, UrlContext& ctx);

// Replaces "&amp;" by "&" and cuts every "$...$" block out, storing its "name=value&" pairs
// as page variables "@name". A pair without "=" ends its block; text after a block's last
// "&" is ignored.
void expandVariables(plat::WString& url, UrlContext& ctx);

// The URL sent for a request: base, session pair, query, "system." parameters of the
// fragment (the fragment itself is not sent) and "pageid=" / "&screenid=".
plat::WString buildRequestUrl(plat::WStringView url, int32_t requestId, int32_t screenId,
                              UrlContext& ctx);
// "pageid=<id>&screenid=<screen>".
plat::WString pageIdsText(int32_t requestId, int32_t screenId);
// The value of a "system." parameter; the name's "_" read as "-", case ignored. Empty when
// it has none. Other than the phone's and the lists' values, a parameter is a setting (the
// client version among them) or else a memory variable.
plat::WString systemParameterValue(plat::WStringView name, UrlContext& ctx);

// Host (before the first ":"), port (up to the first "/") and path (from the first "/", the
// whole text when there is none) of an address, every "http://" removed first.
void parseHttpUrl(plat::WStringView url, plat::WString& host, plat::WString& port,
                  plat::WString& path);
// The path inside the resource folder that a "file://" or "tempfile://" address names
// (the text after the scheme, "/" turned into "\\"); for a template the text is cut at its
// first "?" or "#" and before its first "$". Nothing for another scheme or a path that
// could leave the folder: a "." or ".." component, a drive or stream colon, a NUL.
std::optional<plat::WString> localFilePath(plat::WStringView url, bool templateFile = false);

// The directory of a page address: without "?" and ";" the text up to and including its
// last "/"; otherwise the text before the "/" that precedes the later of the two.
plat::WString pageDirectory(plat::WStringView url);
