// Address forms, variable blocks and request URLs.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "engine/UrlResolver.h"
#include "net/NetGlobals.h"
#include "util/QDException.h"

using plat::WString;
using plat::WStringView;

namespace {

// Runs the URL code against a fake context whose answers come from plain maps and fields, so that
// a test decides which page, site, settings and sessions the code sees. A test fills the context,
// sets the shared transport mode where the choice of port matters, calls resolveUrl,
// expandVariables or buildRequestUrl, and compares the text that comes back. Variables found in a
// URL travel the other way, into pageVariables, which the tests read afterwards. The last two
// tests call helpers that take no context and work on the text alone.
class FakeUrlContext : public UrlContext {
  public:
    bool currentPage(WString& url, WString& base) override {
        if (!hasPage) return false;
        url = pageUrl;
        base = pageBase;
        return true;
    }
    WString currentSiteText() override { return siteText; }
    bool parseSite(WStringView text, WString& host, WString& httpPort,
                   WString& socketPort) override {
        // host:http:socket:name:extra, split at the first colons; no colon fails.
        size_t a = text.find(u':');
        if (a == WStringView::npos) return false;
        // With one colon b and c are both npos: the rest of the text becomes the HTTP port and the
        // socket port stays empty. With two colons c alone is npos, and substr cuts the oversized
        // count at the end of the text. "h:80:8000:main:x" gives h, 80 and 8000.
        size_t b = text.find(u':', a + 1), c = b == WStringView::npos ? b : text.find(u':', b + 1);
        host = WString(text.substr(0, a));
        httpPort =
            WString(text.substr(a + 1, b == WStringView::npos ? WStringView::npos : b - a - 1));
        socketPort = b == WStringView::npos ? WString() : WString(text.substr(b + 1, c - b - 1));
        return true;
    }
    // Kept in a different map from savedSetting, so a test can tell which of the two lookups the
    // resolver used: a value put in one map is not found through the other.
    WString setting(WStringView key) override { return lookup(settings, key); }
    WString savedSetting(WStringView key) override { return lookup(saved, key); }
    WString memoryVariable(WStringView name) override { return lookup(memory, name); }
    void setPageVariable(const WString& name, const WString& value) override {
        pageVariables[name] = value;
    }
    bool hostSession(const WString& hostPort, WString& name, WString& value) override {
        auto it = sessions.find(hostPort);
        if (it == sessions.end()) return false;
        name = it->second.first;
        value = it->second.second;
        return true;
    }
    WString phoneImsi() override { return u"4600 1"; }
    WString phoneImei() override { return u"35&7"; }
    WString recentKeysText() override { return u"600000,000001"; }
    WString favouriteCodes(bool funds) override { return funds ? u"f1" : u"s1,s2"; }

    static WString lookup(const std::map<WString, WString>& m, WStringView key) {
        auto it = m.find(WString(key));
        return it == m.end() ? WString() : it->second;
    }

    bool hasPage = false;
    WString pageUrl, pageBase;
    WString siteText = u"h:80:8000:main:x";
    std::map<WString, WString> settings, saved, memory, pageVariables;
    std::map<WString, std::pair<WString, WString>> sessions;
};

class UrlResolverTest : public ::testing::Test {
  protected:
    // The transport mode is a global that outlives the fixture, so it is put back after each test;
    // otherwise a mode stored here would choose the port in tests that run later.
    void SetUp() override { savedMode = transportMode.load(); }
    void TearDown() override { transportMode.store(savedMode); }
    WString resolve(WStringView url) { return resolveUrl(url, ctx); }

    FakeUrlContext ctx;
    int32_t savedMode = 1;
};

TEST_F(UrlResolverTest, AddressForms) {
    struct Case {
        const char* name;
        bool page;
        const char16_t* pageUrl;
        const char16_t* pageBase;
        int mode;
        const char16_t* url;
        const char16_t* expected;
    };
    const char16_t* query = u"http://h:80/a/b.qdml?pageid=4&screenid=2";
    // Mode 1 takes the site's socket port and modes 2 and 6 its HTTP port, so h:80:8000 gives
    // h:8000 or h:80. The double slash in a//fw.qdml is expected: the directory of a page without
    // a query already ends in a slash, and one more is put before the relative name.
    const Case cases[] = {
        {"relative to a page with a query", true, query, u"", 1, u"fw.qdml",
         u"http://h:80/a/fw.qdml"},
        {"rooted relative to a page", true, query, u"", 1, u"/x.qdml", u"http://h:80/x.qdml"},
        {"page without a query keeps its last slash", true, u"http://h:80/a/b.qdml", u"", 1,
         u"fw.qdml", u"http://h:80/a//fw.qdml"},
        {"page with a session part", true, u"http://h:80/a/b.jsp;s=1", u"", 1, u"c.jsp",
         u"http://h:80/a/c.jsp"},
        {"rooted relative to a page without host", true, u"file://index_s.qdml", u"", 1, u"/x",
         u"http://h:8000/x"},
        {"relative to a local page", true, u"file://index_s.qdml", u"", 1, u"a.qdml",
         u"file:///a.qdml"},
        {"no page: the current site, direct", false, u"", u"", 1, u"a.qdml",
         u"http://h:8000/a.qdml"},
        {"no page: the current site, gateway", false, u"", u"", 2, u"/a.qdml",
         u"http://h:80/a.qdml"},
        {"page base names a site", true, query, u"g:81:9000:n:e", 6, u"p.qdml",
         u"http://g:81/p.qdml"},
        {"site address direct", false, u"", u"", 1, u"qdml://h:80:8000:x:y:/p", u"http://h:8000/p"},
        {"site address gateway", false, u"", u"", 2, u"qdml://h:80:8000:x:y:/p", u"http://h:80/p"},
        {"site address CT gateway", false, u"", u"", 6, u"qdml://h:80:8000:x:y:/p",
         u"http://h:80/p"},
        {"site address with too few fields stays", false, u"", u"", 1, u"qdml://h:80:8000",
         u"qdml://h:80:8000"},
        {"four colons are no site address", false, u"", u"", 1, u"qdml://hx::::/p",
         u"qdml://hx::::/p"},
        {"absolute http", true, query, u"", 1, u"HTTP://o:1/z", u"HTTP://o:1/z"},
        {"tel", true, query, u"", 1, u"tel://123", u"tel://123"},
        {"sms", false, u"", u"", 1, u"sms://1,hi", u"sms://1,hi"},
        {"tempfile", true, query, u"", 1, u"tempfile://t.qdml?a=1", u"tempfile://t.qdml?a=1"},
        {"entity and variables are removed first", false, u"", u"", 1,
         u"http://h:1/p?a=1&amp;b=2$v=1&$", u"http://h:1/p?a=1&b=2"},
    };
    // One context serves the whole table, so page, base and mode are set again for each row. The
    // site text keeps its default, which is where h:80 and h:8000 come from in the rows without a
    // page.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctx.hasPage = c.page;
        ctx.pageUrl = c.pageUrl;
        ctx.pageBase = c.pageBase;
        transportMode.store(c.mode);
        EXPECT_EQ(plat::toUtf8(resolve(c.url)), plat::toUtf8(c.expected));
    }
}

TEST_F(UrlResolverTest, SiteAddressesRecordTheirTransportMode) {
    // 255 is a marker that neither call below would store. It survives the plain http address, so
    // only the qdml address, which has to choose a port, records the mode.
    recordedTransportMode.store(255);
    transportMode.store(6);
    resolve(u"http://h:1/p");
    EXPECT_EQ(recordedTransportMode.load(), 255);
    resolve(u"qdml://h:80:8000:x:y:/p");
    EXPECT_EQ(recordedTransportMode.load(), 6);
}

TEST_F(UrlResolverTest, SettingNamedSitesAndSystemPageBase) {
    transportMode.store(1);
    ctx.saved[u"sys-curhost"] = u"s:80:8001:n:e";
    EXPECT_EQ(resolve(u"qdml://%sys-curhost%:/q"), u"http://s:8001/q");
    EXPECT_EQ(resolve(u"qdml://%missing%:/q"), u"qdml://%missing%:/q");  // no site text

    ctx.hasPage = true;
    ctx.pageUrl = u"http://h:80/a/b?x";
    ctx.pageBase = u"#system.sys-base";
    ctx.settings[u"sys-base"] = u"b:80:8002:n:e";
    EXPECT_EQ(resolve(u"/r"), u"http://b:8002/r");
    ctx.settings.clear();  // an empty setting: the page's own directory
    EXPECT_EQ(resolve(u"r"), u"http://h:80/a/r");
}

TEST_F(UrlResolverTest, EmptyAddressThrows) {
    try {
        resolve(u"");
        // Reached only if resolve returns. It ends the test by a return and not by an exception,
        // so the handler below cannot hide the failure.
        FAIL() << "no exception";
    } catch (const QDException& e) {
        EXPECT_EQ(e.message(), u"URL is Empty");
    }
}

TEST_F(UrlResolverTest, VariableBlocks) {
    // A pair counts only when an ampersand closes it. Here n=1 is stored, under the name @n, while
    // m=2 runs into the closing dollar sign and is dropped; the whole block leaves the URL either
    // way.
    WString url = u"a.qdml$n=1&m=2$";
    expandVariables(url, ctx);
    EXPECT_EQ(url, u"a.qdml");
    EXPECT_EQ(ctx.pageVariables, (std::map<WString, WString>{{u"@n", u"1"}}));

    // expandVariables only adds to the map through the context, so entries of the previous block
    // would spoil the comparison of the whole map.
    ctx.pageVariables.clear();
    url = u"x$n=1&m=2&$y$k=v&$z";
    expandVariables(url, ctx);
    EXPECT_EQ(url, u"xyz");
    EXPECT_EQ(ctx.pageVariables,
              (std::map<WString, WString>{{u"@n", u"1"}, {u"@m", u"2"}, {u"@k", u"v"}}));

    ctx.pageVariables.clear();
    url = u"p$bad&n=1&$q$open";  // a pair without "=" ends its block; a lone "$" stays
    expandVariables(url, ctx);
    EXPECT_EQ(url, u"pq$open");
    EXPECT_TRUE(ctx.pageVariables.empty());
}

TEST_F(UrlResolverTest, RequestUrls) {
    ctx.settings[u"sys-empty"] = u"";
    ctx.settings[u"sys-clientver"] = u"2.2.0.11";  // the engine's settings answer it
    ctx.settings[u"cli-a"] = u"A";
    ctx.memory[u"cli-m"] = u"M";
    ctx.sessions[u"h:80"] = {u"jsid", u"S1"};
    struct Case {
        const char16_t* url;
        int32_t id, screen;
        const char16_t* expected;
    };
    // A name after #system. is looked up with its underscores turned into dashes, but sent as
    // written: sys_clientver reads sys-clientver. An empty value drops the parameter, and cli_m,
    // which has no setting, is answered by the memory variable. The query is put back ahead of the
    // added parameters, even when it followed the fragment, and pageid and screenid come last. The
    // phone values are URL-encoded (35&7 becomes 35%267), while the commas in code lists stay as
    // they are.
    const Case cases[] = {
        {u"http://h/p", 7, -1, u"http://h/p?pageid=7&screenid=-1"},
        {u"http://h/p?x=1#system.sys_clientver", 7, -1,
         u"http://h/p?x=1&sys_clientver=2.2.0.11&pageid=7&screenid=-1"},
        {u"http://h:80/a/b?x=1#system.var_imei", 7, 3,
         u"http://h:80/a/b;jsid=S1?x=1&var_imei=35%267&pageid=7&screenid=3"},
        {u"http://o:1/p#system.sys-empty", 2, 1, u"http://o:1/p?pageid=2&screenid=1"},
        {u"http://o:1/p#system.cli_a;system.var_imsi;system.cli_m", 2, 1,
         u"http://o:1/p?cli_a=A&var_imsi=4600+1&cli_m=M&pageid=2&screenid=1"},
        {u"http://o:1/p#system.sys_laststocks?q=2", 1, 1,
         u"http://o:1/p?q=2&sys_laststocks=600000,000001&pageid=1&screenid=1"},
        {u"http://o:1/p#system.sys_stockcode;system.SYS_FUNDCODE", 1, 1,
         u"http://o:1/p?sys_stockcode=s1,s2&SYS_FUNDCODE=f1&pageid=1&screenid=1"},
        {u"http://h:80/a;jsid=old", 1, 1, u"http://h:80/a;jsid=old?pageid=1&screenid=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(plat::toUtf8(c.url));
        EXPECT_EQ(plat::toUtf8(buildRequestUrl(c.url, c.id, c.screen, ctx)),
                  plat::toUtf8(c.expected));
    }
}

TEST_F(UrlResolverTest, LocalFilesStayInsideTheResourceFolder) {
    struct Case {
        const char16_t* url;
        bool templateFile;
        const char16_t* expected;  // null: refused
    };
    // A path is refused when a whole segment is one or two dots, or when it holds a colon; dots
    // inside a name, as in a..b.qdml, are fine. Slashes become backslashes one for one, so a
    // double slash stays double. With templateFile set, only the tempfile scheme is accepted, and
    // the query, fragment and variable block are cut off.
    const Case cases[] = {
        {u"file://init.qdml", false, u"init.qdml"},
        {u"file://css//default.css", false, u"css\\\\default.css"},
        {u"FILE:///a.qdml", false, u"\\a.qdml"},
        {u"file://../QDConfig.ini", false, nullptr},
        {u"file://css/../../x", false, nullptr},
        {u"file://./x", false, nullptr},
        {u"file://c:/windows/x", false, nullptr},
        {u"file://a..b.qdml", false, u"a..b.qdml"},
        {u"http://h/file.qdml", false, nullptr},
        {u"tempfile://t/p.qdml?a=1#x", true, u"t\\p.qdml"},
        {u"tempfile://p.qdml$v=1&$", true, u"p.qdml"},
        {u"tempfile://../p.qdml", true, nullptr},
        {u"file://x.qdml", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(plat::toUtf8(c.url));
        std::optional<WString> path = localFilePath(c.url, c.templateFile);
        if (!c.expected)
            EXPECT_FALSE(path);
        else
            EXPECT_EQ(path.value_or(u"<refused>"), c.expected);
    }
    // The NUL is appended at run time because a string built from a plain literal pointer ends at
    // the first NUL, and the path would then be just "a".
    WString nul = u"file://a";
    nul += u'\0';
    EXPECT_FALSE(localFilePath(nul));
}

TEST_F(UrlResolverTest, HttpPartsAndDirectories) {
    WString host, port, path;
    parseHttpUrl(u"http://h:80/a/b?c", host, port, path);
    EXPECT_EQ(host + u"|" + port + u"|" + path, u"h|80|/a/b?c");
    // Without a slash the path is the whole text, so h:80 appears both as host with port and as
    // path. The file address below shows that the scheme is not checked: "file" is taken as the
    // host and the port is empty.
    parseHttpUrl(u"h:80", host, port, path);
    EXPECT_EQ(host + u"|" + port + u"|" + path, u"h|80|h:80");
    parseHttpUrl(u"file://x.qdml", host, port, path);
    EXPECT_EQ(host + u"|" + port + u"|" + path, u"file||//x.qdml");

    EXPECT_EQ(pageDirectory(u"http://h:80/a/b.qdml"), u"http://h:80/a/");
    // The slash inside the query is not taken for the end of the directory. A query or session
    // part also makes the result lose its final slash, unlike the line above, and resolveUrl's
    // joined addresses depend on that difference.
    EXPECT_EQ(pageDirectory(u"http://h:80/a/b.qdml?x=/y"), u"http://h:80/a");
    EXPECT_EQ(pageDirectory(u"http://h:80/a/b.jsp;s=1?x"), u"http://h:80/a");
    EXPECT_EQ(pageDirectory(u"nodir"), u"");
}

}  // namespace
