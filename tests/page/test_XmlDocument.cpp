/*
 * Checks the XML reader, which is a cursor over an index of elements. setDocument() loads the
 * text, findElement() steps to the next sibling, intoElement() goes down a level and
 * outOfElement() comes back up. The golden tests walk whole documents this way, print them as
 * indented text and compare that with the expected dump in a data file. The other tests drive the
 * cursor by hand, and cover element positions, error text and how long attribute views stay valid.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "page/XmlDocument.h"
#include "support/GoldenFile.h"

namespace {

using testsupport::GoldenCase;

std::string utf8(plat::WStringView s) {
    return plat::toUtf8(s);
}

// "@nest N" stands for N nested elements <e> (input) or their dump (expected).
bool nestCount(const std::string& text, int& n) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that does not scan the rest.
    if (text.rfind("@nest ", 0) != 0) return false;
    // The prefix is six characters long, so "@nest 3" leaves "3". std::stoi throws if no number
    // follows.
    n = std::stoi(text.substr(6));
    return true;
}

// Keeps deep nesting out of the data files: "@nest 2" becomes "<e><e></e></e>", and other text
// passes unchanged.
std::string expandInput(const std::string& text) {
    int n = 0;
    if (!nestCount(text, n)) return text;
    std::string out;
    for (int i = 0; i < n; ++i) out += "<e>";
    for (int i = 0; i < n; ++i) out += "</e>";
    return out;
}

// Must match the layout of dumpChildren(), with two blanks a level and no newline at the end:
// "@nest 2" becomes "e", a newline, and "  e".
std::string expandExpected(const std::string& text) {
    int n = 0;
    if (!nestCount(text, n)) return text;
    std::string out;
    for (int i = 0; i < n; ++i) out += (i ? "\n" : "") + std::string(size_t(2 * i), ' ') + "e";
    return out;
}

// Walks the document with the cursor, one line per element.
void dumpChildren(XmlDocument& doc, const std::vector<std::string>& attributes, int depth,
                  std::ostringstream& out) {
    while (doc.findElement()) {
        // The newline goes before each line except the first, so the dump has none at its end.
        if (out.tellp() > 0) out << '\n';
        out << std::string(size_t(2 * depth), ' ') << utf8(doc.getTagName());
        for (const std::string& name : attributes) {
            const plat::WString value = doc.getAttribute(plat::fromUtf8(name));
            // Absent and empty attributes look alike in the dump: neither is printed.
            if (!value.empty())
                out << ' ' << name << "=\"" << testsupport::escapeControls(utf8(value)) << '"';
        }
        const plat::WString data = doc.getData();
        if (!data.empty()) out << " : \"" << testsupport::escapeControls(utf8(data)) << '"';
        // Each successful step down needs its step up, or the loop would go on among the children
        // instead of the next sibling. A leaf can be entered too; the inner loop then finds
        // nothing and returns at once.
        if (doc.intoElement()) {
            dumpChildren(doc, attributes, depth + 1, out);
            doc.outOfElement();
        }
    }
}

std::string dump(XmlDocument& doc, const std::vector<std::string>& attributes) {
    std::ostringstream out;
    dumpChildren(doc, attributes, 0, out);
    return out.str();
}

// Splits at white space, so an empty argument gives an empty list and no attributes are dumped.
std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

void runGoldenFile(const std::string& file) {
    const std::vector<GoldenCase> cases = testsupport::readGoldenFile("page/" + file);
    // Without this, a file that yields no cases would pass with nothing checked.
    ASSERT_FALSE(cases.empty());
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(file + ":" + std::to_string(c.line));
        // Each case gets its own document because the error text outlives a call of setDocument().
        XmlDocument doc;
        doc.setDocument(plat::fromUtf8(expandInput(c.text("data"))));
        EXPECT_EQ(dump(doc, words(c.argument("attributes"))), expandExpected(c.text("expected")));
        // The error text is compared only where the case states one.
        if (c.has("error")) EXPECT_EQ(utf8(doc.getErrorText()), c.argument("error"));
    }
}

TEST(XmlDocumentGolden, Structure) {
    runGoldenFile("xml_structure.dat");
}
TEST(XmlDocumentGolden, Attributes) {
    runGoldenFile("xml_attributes.dat");
}
TEST(XmlDocumentGolden, Data) {
    runGoldenFile("xml_data.dat");
}
TEST(XmlDocumentGolden, Errors) {
    runGoldenFile("xml_errors.dat");
}

TEST(XmlDocument, FindElementByNameSkipsOthersAndKeepsTheCursorOnMiss) {
    XmlDocument doc;
    doc.setDocument(u"<r><a id='1'/><b id='2'/><a id='3'/><c/></r>");
    ASSERT_TRUE(doc.findElement(u"r"));
    ASSERT_TRUE(doc.intoElement());
    ASSERT_TRUE(doc.findElement(u"b"));
    EXPECT_EQ(doc.getAttribute(u"id"), u"2");
    // The search only goes forward from the current element, so the b under the cursor is not
    // found again, and the next search for "a" reaches id 3, not id 1.
    EXPECT_FALSE(doc.findElement(u"b"));
    EXPECT_EQ(doc.getAttribute(u"id"), u"2");  // unchanged
    ASSERT_TRUE(doc.findElement(u"a"));
    EXPECT_EQ(doc.getAttribute(u"id"), u"3");
    EXPECT_FALSE(doc.findElement(u"A"));  // names are case-sensitive
    EXPECT_FALSE(doc.findElement(u"x"));
    // The misses left the cursor on the second a, so a plain step lands on c.
    EXPECT_TRUE(doc.findElement());
    EXPECT_EQ(doc.getTagName(), u"c");
}

TEST(XmlDocument, NamePrefixesDoNotMatch) {
    XmlDocument doc;
    doc.setDocument(u"<qdml/>");
    EXPECT_FALSE(doc.findElement(u"qd"));
    EXPECT_FALSE(doc.findElement(u"qdmlx"));
    EXPECT_TRUE(doc.findElement(u"qdml"));
}

// An element remembers which child the cursor stood on. After leaving from b, entering r again
// stands on b at once, without findElement(), and the next step goes to c.
TEST(XmlDocument, OutOfThenIntoReturnsToTheSameChild) {
    XmlDocument doc;
    doc.setDocument(u"<r><a/><b/><c/></r>");
    ASSERT_TRUE(doc.findElement());
    ASSERT_TRUE(doc.intoElement());
    ASSERT_TRUE(doc.findElement());
    ASSERT_TRUE(doc.findElement());
    EXPECT_EQ(doc.getTagName(), u"b");
    ASSERT_TRUE(doc.outOfElement());
    EXPECT_EQ(doc.getTagName(), u"r");
    ASSERT_TRUE(doc.intoElement());
    EXPECT_EQ(doc.getTagName(), u"b");
    ASSERT_TRUE(doc.findElement());
    EXPECT_EQ(doc.getTagName(), u"c");
    EXPECT_FALSE(doc.findElement());
}

// With no document set, each cursor call returns false and each read returns empty text or zero,
// so callers need no separate check.
TEST(XmlDocument, CursorEdgesOnAnEmptyDocument) {
    XmlDocument doc;
    EXPECT_FALSE(doc.findElement());
    EXPECT_FALSE(doc.intoElement());
    EXPECT_FALSE(doc.outOfElement());
    EXPECT_EQ(doc.getTagName(), u"");
    EXPECT_EQ(doc.getData(), u"");
    EXPECT_EQ(doc.getAttribute(u"x"), u"");
    EXPECT_EQ(doc.elementCount(), 0);
}

TEST(XmlDocument, IntoALeafStandsOnNothing) {
    XmlDocument doc;
    doc.setDocument(u"<r a='1'>x</r>");
    ASSERT_TRUE(doc.findElement());
    // Entering succeeds although there are no children. The cursor then stands on no element until
    // outOfElement() takes it back to r.
    ASSERT_TRUE(doc.intoElement());
    EXPECT_EQ(doc.getTagName(), u"");
    EXPECT_EQ(doc.getAttributeAt(1, u"a"), u"");  // not on an element
    EXPECT_FALSE(doc.findElement());
    ASSERT_TRUE(doc.outOfElement());
    EXPECT_EQ(doc.getAttribute(u"a"), u"1");
}

TEST(XmlDocument, ErrorTextSurvivesTheNextDocument) {
    XmlDocument doc;
    doc.setDocument(u"<a>");
    EXPECT_FALSE(doc.getErrorText().empty());
    doc.setDocument(u"<a/>");
    EXPECT_TRUE(doc.findElement());
    // The text stays after a document that parses well, so a non-empty text alone does not say
    // that the current one failed.
    EXPECT_EQ(doc.getErrorText(), u"Element tag not found");
}

TEST(XmlDocument, TextEndsAtANulUnit) {
    XmlDocument doc;
    // The length is given because a constructor from a bare pointer would stop at the NUL itself:
    // four units, the NUL and four more make 9. Only the first element is indexed.
    doc.setDocument(plat::WString(u"<a/>\0<b/>", 9));
    EXPECT_EQ(doc.elementCount(), 1);
}

TEST(XmlDocument, IndexGrowsForManyElements) {
    plat::WString page = u"<r>";
    for (int i = 0; i < 5000; ++i) page += u"<i/>";
    page += u"</r>";
    XmlDocument doc;
    doc.setDocument(page);
    // The 5000 children and the root r.
    EXPECT_EQ(doc.elementCount(), 5001);
    ASSERT_TRUE(doc.findElement());
    ASSERT_TRUE(doc.intoElement());
    int n = 0;
    while (doc.findElement(u"i")) ++n;
    EXPECT_EQ(n, 5000);
}

TEST(XmlDocument, ElementPositions) {
    XmlDocument doc;
    doc.setDocument(u"<a><b/></a>");
    ASSERT_EQ(doc.elementCount(), 2);
    // Elements are numbered from 1 in document order. In "<a><b/></a>" the start tag of a spans
    // units 0 to 2 and its end tag units 7 to 10.
    const XmlElementPos& a = doc.elementAt(1);
    EXPECT_EQ(a.startOpen, 0);
    EXPECT_EQ(a.startClose, 2);
    EXPECT_EQ(a.endOpen, 7);
    EXPECT_EQ(a.endClose, 10);
    EXPECT_EQ(a.firstChild, 2);
    const XmlElementPos& b = doc.elementAt(2);
    // An empty element has no end tag, so both ends lie inside its only tag: the "/" at 5 and the
    // ">" at 6.
    EXPECT_EQ(b.endOpen, 5);  // the "/" of "/>"
    EXPECT_EQ(b.endClose, b.startClose);
    EXPECT_EQ(b.parent, 1);
}

// The views name the same text as the copies, for every case of the attribute file.
void expectViewsAgree(XmlDocument& doc, const std::vector<std::string>& attributes) {
    // The same walk as dumpChildren(), comparing the two forms of each read instead of printing
    // them.
    while (doc.findElement()) {
        EXPECT_EQ(doc.getTagNameView(), doc.getTagName());
        for (const std::string& name : attributes) {
            const plat::WString wide = plat::fromUtf8(name);
            EXPECT_EQ(doc.getAttributeView(wide), doc.getAttribute(wide)) << name;
        }
        if (doc.intoElement()) {
            expectViewsAgree(doc, attributes);
            doc.outOfElement();
        }
    }
}

TEST(XmlDocument, AttributeViewsAgreeWithCopies) {
    for (const GoldenCase& c : testsupport::readGoldenFile("page/xml_attributes.dat")) {
        SCOPED_TRACE("xml_attributes.dat:" + std::to_string(c.line));
        XmlDocument doc;
        // The data is used as it stands, without expandInput(), so an "@nest" line in this file
        // would be parsed as plain text.
        doc.setDocument(plat::fromUtf8(c.text("data")));
        expectViewsAgree(doc, words(c.argument("attributes")));
    }
}

// A value with an entity is decoded once; the views handed out stay valid while more are
// decoded, until the next document.
TEST(XmlDocument, DecodedAttributeViewsStayValid) {
    plat::WString page = u"<r>";
    // Every value holds entities, so each needs decoding, and its number makes it differ from the
    // others.
    for (int i = 0; i < 300; ++i)
        page += u"<i v='a &amp; b &lt;" + plat::fromUtf8(std::to_string(i)) + u"&gt;'/>";
    page += u"</r>";
    XmlDocument doc;
    doc.setDocument(page);
    ASSERT_TRUE(doc.findElement());
    ASSERT_TRUE(doc.intoElement());
    std::vector<plat::WStringView> views;
    while (doc.findElement()) {
        views.push_back(doc.getAttributeView(u"v"));
        // Equal addresses show that the second read returns the stored text; equal content would
        // not prove that.
        EXPECT_EQ(doc.getAttributeView(u"v").data(), views.back().data());  // kept, not again
    }
    ASSERT_EQ(views.size(), 300u);
    // Compared only after all 300 values are decoded, so a store that moved its earlier texts
    // while growing would show up here.
    for (size_t i = 0; i < views.size(); ++i)
        EXPECT_EQ(views[i], u"a & b <" + plat::fromUtf8(std::to_string(i)) + u">");
}

// "<>" names a tag ">". In its end tag the name token is already the closing ">", so
// "</>>" ends at the first ">" (a shortcut for "</name>" once ended it at the second).
TEST(XmlDocument, TheTagNamedByItsBracketEndsAtTheNameOfItsEndTag) {
    XmlDocument doc;
    // The units are "<" 0, the name 1, ">" 2, "t" 3, "<" 4, "/" 5 and ">" 6, which leaves the last
    // ">" at 7 outside the element.
    doc.setDocument(u"<>>t</>>");
    ASSERT_EQ(doc.elementCount(), 1);
    EXPECT_EQ(doc.elementAt(1).startClose, 2);
    EXPECT_EQ(doc.elementAt(1).endOpen, 4);
    EXPECT_EQ(doc.elementAt(1).endClose, 6);
}

}  // namespace
