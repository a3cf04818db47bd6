/*
 * Turns addresses as pages write them into ones that can be fetched. resolveUrl first runs
 * expandVariables, then puts a relative address behind relativeBase, and last lets
 * resolveSiteAddress change a qdml address into an http one; the order matters because the base
 * may itself be a qdml address. buildRequestUrl is a separate step that adds session, system
 * parameters and page ids, and localFilePath maps file addresses to paths. Page, settings and site
 * data come from UrlContext, which expandVariables also writes to.
 */
#include "engine/UrlResolver.h"

#include <algorithm>
#include <optional>

#include "net/HttpClient.h"
#include "net/NetGlobals.h"
#include "util/QDException.h"
#include "util/TextUtils.h"
#include "util/UrlUtils.h"

using plat::WString;
using plat::WStringView;

namespace {

constexpr size_t npos = WString::npos;
constexpr char16_t kSiteScheme[] = u"qdml://";
constexpr size_t kSiteSchemeLength = 7;

// The added colon is the fifth one: a site text of five fields holds four, and resolveSiteAddress
// looks for the fifth to find where the path starts.
WString siteBase(UrlContext& ctx) {
    return WString(kSiteScheme) + ctx.currentSiteText() + u":";
}

// The base a relative address is put behind.
WString relativeBase(WStringView url, UrlContext& ctx) {
    WString pageUrl, pageBase;
    if (!ctx.currentPage(pageUrl, pageBase)) return siteBase(ctx);
    if (!pageBase.empty()) {
        if (pageBase.find(u"#system") != npos) {
            // The mark is cut away to leave a setting's key, and the setting's value takes its
            // place; when that is empty, the page's own address decides below.
            plat::replaceAll(pageBase, u"#system.", u"");
            pageBase = ctx.setting(pageBase);
        }
        if (!pageBase.empty()) return WString(kSiteScheme) + pageBase + u":";
    }
    if (!url.empty() && url[0] == u'/') {
        // A path from the root needs just host and port. parseHttpUrl gives no host when the page
        // address has no colon after its scheme, and the current site is used instead.
        WString host, port, path;
        parseHttpUrl(pageUrl, host, port, path);
        if (host.empty() || port.empty()) return siteBase(ctx);
        return u"http://" + host + u":" + port;
    }
    return pageDirectory(pageUrl);
}

// "qdml://" addresses: a "%key%" site named by a saved setting, then the site text of five
// fields and the path. Nothing when the site text does not parse. The address is rewritten
// in place.
std::optional<WString> resolveSiteAddress(WString& url, UrlContext& ctx) {
    if (url.size() > kSiteSchemeLength && url[kSiteSchemeLength] == u'%') {
        size_t second = url.find(u'%', kSiteSchemeLength + 1);
        if (second != npos) {
            // With %k% right after the scheme, the second percent is at 9, so the key is k and the
            // three characters from 7 on give way to the saved value.
            WString key = url.substr(kSiteSchemeLength + 1, second - kSiteSchemeLength - 1);
            url.replace(kSiteSchemeLength, second + 1 - kSiteSchemeLength, ctx.savedSetting(key));
        }
    }
    size_t fifth = npos;
    for (size_t i = kSiteSchemeLength, n = 0; i < url.size(); ++i) {
        if (url[i] == u':' && ++n == 5) {
            fifth = i;
            break;
        }
    }
    if (fifth == npos) return std::nullopt;
    WString host, httpPort, socketPort;
    WStringView site = WStringView(url).substr(kSiteSchemeLength, fifth - kSiteSchemeLength);
    if (!ctx.parseSite(site, host, httpPort, socketPort)) return std::nullopt;
    // Read once, so that the recorded mode and the port chosen below agree even if transportMode
    // changes meanwhile.
    int32_t mode = transportMode.load();
    recordedTransportMode.store(static_cast<uint8_t>(mode));
    return u"http://" + host + u":" + (isDirectMode(mode) ? socketPort : httpPort) +
           url.substr(fifth + 1);
}

// The position of the k-th ";" of the fragment after its first character.
size_t nthSemicolon(WStringView fragment, int k) {
    size_t at = 0;
    for (int i = 0; i < k; ++i) {
        at = fragment.find(u';', at + 1);
        if (at == npos) return npos;
    }
    return at;
}

}  // namespace

bool isAbsoluteAddress(WStringView url) {
    for (WStringView prefix :
         {u"qdml://", u"http://", u"file://", u"tempfile://", u"sms://", u"tel://"})
        if (startsWithNoCase(url, prefix)) return true;
    return false;
}

WString resolveUrl(WStringView given, UrlContext& ctx) {
    if (given.empty()) throw QDException(u"URL is Empty");
    WString url(given);
    expandVariables(url, ctx);
    if (!isAbsoluteAddress(url)) {
        WStringView separator = !url.empty() && url[0] == u'/' ? u"" : u"/";
        url = relativeBase(url, ctx) + WString(separator) + url;
    }
    if (!startsWithNoCase(url, kSiteScheme)) return url;
    // When the site text fails, the address goes back as it came in, $ blocks included, though
    // their page variables are already set.
    return resolveSiteAddress(url, ctx).value_or(WString(given));
}

void expandVariables(WString& url, UrlContext& ctx) {
    plat::replaceAll(url, u"&amp;", u"&");
    // Each pass removes one block between two $ signs: p$a=1&b=2&$?x sets @a to 1 and @b to 2 and
    // leaves p?x. A pair counts only when an & closes it, and a lone $ stays in the address.
    for (;;) {
        size_t open = url.find(u'$');
        if (open == npos) return;
        size_t close = url.find(u'$', open + 1);
        if (close == npos) return;
        WString block = url.substr(open + 1, close - open - 1);
        url.erase(open, close - open + 1);
        for (size_t start = 0;;) {
            size_t amp = block.find(u'&', start);
            if (amp == npos) break;
            WStringView pair = WStringView(block).substr(start, amp - start);
            size_t eq = pair.find(u'=');
            if (eq == npos) break;
            WString name = u"@";
            name += pair.substr(0, eq);
            ctx.setPageVariable(name, WString(pair.substr(eq + 1)));
            start = amp + 1;
        }
    }
}

WString pageIdsText(int32_t requestId, int32_t screenId) {
    return plat::format(u"%s%d%s%d", u"pageid=", requestId, u"&screenid=", screenId);
}

WString systemParameterValue(WStringView name, UrlContext& ctx) {
    WString key(name);
    // Lets sys_fundcode and sys-fundcode ask for the same value; buildRequestUrl still sends the
    // name as written.
    std::replace(key.begin(), key.end(), u'_', u'-');
    if (plat::equalsNoCase(key, u"var-imsi")) return urlEncode(ctx.phoneImsi());
    if (plat::equalsNoCase(key, u"var-imei")) return urlEncode(ctx.phoneImei());
    if (plat::equalsNoCase(key, u"sys-laststocks")) return ctx.recentKeysText();
    if (plat::equalsNoCase(key, u"sys-stockcode")) return ctx.favouriteCodes(false);
    if (plat::equalsNoCase(key, u"sys-fundcode")) return ctx.favouriteCodes(true);
    WString value = ctx.setting(key);
    return value.empty() ? ctx.memoryVariable(key) : value;
}

WString buildRequestUrl(WStringView url, int32_t requestId, int32_t screenId, UrlContext& ctx) {
    // npos is the largest value, so min picks whichever mark exists. Query and fragment may come
    // in either order: p?x=1#system.a gives base p, query ?x=1 and fragment #system.a.
    size_t q = url.find(u'?'), h = url.find(u'#');
    WString base(url.substr(0, std::min(q, h)));
    WString query =
        q == npos ? WString() : WString(url.substr(q, (h != npos && h > q) ? h - q : npos));
    WStringView fragment =
        h == npos ? WStringView() : url.substr(h, (q != npos && q > h) ? q - h : npos);

    WString host, port, path, sessionName, sessionValue;
    splitHttpUrl(url, host, port, path);
    // The session goes into the base, ahead of the query, and is left out when the base already
    // holds its name.
    if (ctx.hostSession(host + u":" + port, sessionName, sessionValue) && !sessionName.empty() &&
        !sessionValue.empty() && base.find(sessionName) == npos)
        base += u";" + sessionName + u"=" + sessionValue;

    WString result = base + query;
    bool preceded = !query.empty();
    int k = 0;
    for (size_t at = fragment.find(u"system."); at != npos;
         at = fragment.find(u"system.", at + 7)) {
        size_t nameStart = at + 7;
        // The n-th "system." is paired with the n-th semicolon, so k also counts the names skipped
        // below. In #system.a;system.b the first name runs from 8 to 9; the second finds no
        // semicolon and runs to the end.
        size_t semicolon = nthSemicolon(fragment, ++k);
        size_t nameEnd = semicolon == npos ? fragment.size() : semicolon;
        if (nameEnd <= nameStart) continue;
        WStringView name = fragment.substr(nameStart, nameEnd - nameStart);
        WString value = systemParameterValue(name, ctx);
        if (value.empty()) continue;
        result += preceded ? u"&" : u"?";
        result += WString(name) + u"=" + value;
        preceded = true;
    }
    result += preceded ? u"&" : u"?";
    return result + pageIdsText(requestId, screenId);
}

void parseHttpUrl(WStringView url, WString& host, WString& port, WString& path) {
    WString text(url);
    plat::replaceAll(text, u"http://", u"");
    // After the scheme, a:80/x gives a, 80 and /x; without a colon host and port stay empty, which
    // relativeBase relies on.
    size_t colon = text.find(u':');
    size_t slash = text.find(u'/');
    host = colon == npos ? WString() : text.substr(0, colon);
    if (colon == npos)
        port.clear();
    else if (slash == npos)
        port = text.substr(colon + 1);
    else
        port = slash > colon ? text.substr(colon + 1, slash - colon - 1) : WString();
    path = slash == npos ? text : text.substr(slash);
}

WString pageDirectory(WStringView url) {
    size_t q = url.find(u'?'), s = url.find(u';');
    if (q == npos && s == npos) {
        size_t slash = url.rfind(u'/');
        return slash == npos ? WString() : WString(url.substr(0, slash + 1));
    }
    // Here the slash itself is cut off too: /a/b?x gives /a, while /a/b without a mark gives /a/
    // above.
    size_t later = q == npos ? s : s == npos ? q : std::max(q, s);
    size_t slash = url.rfind(u'/', later);
    return slash == npos ? WString() : WString(url.substr(0, slash));
}

std::optional<WString> localFilePath(WStringView url, bool templateFile) {
    WStringView scheme = templateFile ? u"tempfile://" : u"file://";
    size_t at = plat::findNoCase(url, scheme);
    if (at == npos) return std::nullopt;
    WStringView rest = url.substr(at + scheme.size());
    if (templateFile) {
        rest = rest.substr(0, std::min(rest.find(u'?'), rest.find(u'#')));
        rest = rest.substr(0, rest.find(u'$'));
    }
    WString path(rest);
    // Changed before the split, so that parts divided by either kind of slash are checked alike.
    std::replace(path.begin(), path.end(), u'/', u'\\');
    // Kept inside the resource folder: the path is put behind it, so only a step up or a
    // name the host would read otherwise could lead out.
    for (const WString& part : splitAtChar(path, u'\\'))
        if (part == u"." || part == u".." || part.find(u':') != npos || part.find(u'\0') != npos)
            return std::nullopt;
    return path;
}
