/*
 * Checks the encoding of text for URLs and two ways to put a parameter into one. The first
 * function adds a parameter even if the query already has others, while the second replaces the
 * first parameter of that name and appends only when there is none. Both insert name and value as
 * given, without encoding them, and keep a fragment behind the query.
 */
#include "util/UrlUtils.h"

#include <gtest/gtest.h>

using plat::WString;

namespace {

std::string show(plat::WStringView s) {
    return plat::toUtf8(s);
}

// Each UTF-8 byte outside the unreserved set becomes a percent sign and two uppercase hex digits.
// Since a blank turns into "+", a real plus must become %2B to stay distinct.
TEST(UrlEncode, FormEncodingOfUtf8) {
    const std::pair<WString, const char16_t*> cases[] = {
        {u"a b", u"a+b"},
        {u"中", u"%E4%B8%AD"},
        {u"\"", u"%22"},
        {u"Az09-_.!~*'()", u"Az09-_.!~*'()"},
        {u"a=1&b=%/?#+", u"a%3D1%26b%3D%25%2F%3F%23%2B"},
        {u"\u00e9", u"%C3%A9"},
        {u"\u07ff\u0800", u"%DF%BF%E0%A0%80"},
        {WString(1, u'\0'), u"%00"},
        {u"\x7f", u"%7F"},
        {u"", u""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(urlEncode(in), out) << show(in);
}

TEST(UrlEncode, SurrogatePairIsOneCharacterAndLoneSurrogateIsReplacement) {
    EXPECT_EQ(urlEncode(u"\U0001F600"), u"%F0%9F%98%80");
    EXPECT_EQ(urlEncode(WString{char16_t(0xD83D), u'x'}), u"%EF%BF%BDx");
    EXPECT_EQ(urlEncode(WString{char16_t(0xDE00)}), u"%EF%BF%BD");
    // The first lead surrogate has no partner and becomes U+FFFD, but it must not swallow the
    // second, which forms a pair with the unit after it.
    EXPECT_EQ(urlEncode(WString{char16_t(0xD83D), char16_t(0xD83D), char16_t(0xDE00)}),
              u"%EF%BF%BD%F0%9F%98%80");
}

struct UrlCase {
    const char16_t* url;
    const char16_t* name;
    const char16_t* value;
    const char16_t* out;
};

// The joining character depends only on whether a "?" is present, so "p?" becomes "p?&a=2". An
// empty URL or name changes nothing, while an empty value still adds "a=".
TEST(AddUrlParam, AppendsBeforeTheFragment) {
    const UrlCase cases[] = {
        {u"p?x=1#top", u"a", u"2", u"p?x=1&a=2#top"},
        {u"p", u"a", u"2", u"p?a=2"},
        {u"p?", u"a", u"2", u"p?&a=2"},
        {u"p#top", u"a", u"2", u"p?a=2#top"},
        {u"p?x=1", u"a", u"", u"p?x=1&a="},
        {u"p?x=中", u"名", u"值 v", u"p?x=中&名=值 v"},
        {u"", u"a", u"2", u""},
        {u"p?x=1", u"", u"2", u"p?x=1"},
        // A fragment before the query moves behind it.
        {u"p#f?x=1", u"a", u"2", u"p?x=1&a=2#f"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(addUrlParam(c.url, c.name, c.value), c.out) << show(c.url);
}

// A name counts only directly after "?" or "&" and up to "=", "&" or the end. For "b" in
// "p?x=b&ab=1&b=2", the value of x and the tail of "ab" are passed over and the third parameter
// changes. Unlike appending above, "p?" gets no extra "&".
TEST(SetUrlParam, ReplacesOrAppendsWholeNames) {
    const UrlCase cases[] = {
        {u"p?a=1&b=2", u"a", u"9", u"p?a=9&b=2"},
        {u"p?b=2#f", u"a", u"9", u"p?b=2&a=9#f"},
        {u"p?a=1&b=2", u"b", u"9", u"p?a=1&b=9"},
        {u"p", u"a", u"9", u"p?a=9"},
        {u"p?", u"a", u"9", u"p?a=9"},
        {u"p?#f", u"a", u"9", u"p?a=9#f"},
        {u"p?a=1&b=2#f", u"a", u"", u"p?a=&b=2#f"},
        {u"p?page=1&pageid=7", u"pageid", u"8", u"p?page=1&pageid=8"},
        {u"p?x=中&页=1", u"页", u"2", u"p?x=中&页=2"},
        // Whole names only: "b" must not match inside "ab" or in a value.
        {u"p?ab=1", u"b", u"9", u"p?ab=1&b=9"},
        {u"p?x=b&ab=1&b=2", u"b", u"9", u"p?x=b&ab=1&b=9"},
        {u"p?bb=1", u"b", u"9", u"p?bb=1&b=9"},
        // A name without a value gets one.
        {u"p?a&b=2", u"a", u"9", u"p?a=9&b=2"},
        {u"p?b=2&a", u"a", u"9", u"p?b=2&a=9"},
        // Only the first occurrence changes.
        {u"p?a=1&a=2", u"a", u"9", u"p?a=9&a=2"},
        {u"p?a=1", u"", u"9", u"p?a=1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(show(setUrlParam(c.url, c.name, c.value)), show(c.out))
            << show(c.url) << " " << show(c.name);
}

}  // namespace
