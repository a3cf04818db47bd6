// The scan that builds the element and attribute index: one pass over the text, each tag
// read once, open elements kept on a stack of levels instead of a recursion. Tags in their
// common forms ("<name", name="value", "</name>") are read here in one step; the others go
// through the general token reader (XmlDocumentTokens.cpp).
#include "page/XmlDocument.h"

#include <algorithm>
#include <array>

#include "page/XmlUnits.h"
#include "util/UnitScan.h"

namespace {

constexpr int32_t kMaxLength = INT32_MAX / 4;

// An index (of elements or of attributes) grows by half when it runs out.
template <class Record>
void growByHalf(std::unique_ptr<Record[]>& records, size_t& capacity, int32_t used) {
    const size_t grown = capacity + capacity / 2;
    auto larger = std::make_unique_for_overwrite<Record[]>(grown);
    std::copy(records.get(), records.get() + used, larger.get());
    records = std::move(larger);
    capacity = grown;
}

}  // namespace

// What a "<" begins: an element, an end tag, a node that is skipped, or an error.
enum class XmlDocument::TagStart : uint8_t { Element, EndTag, Skipped, Failed };

// An element open during the scan and the last of its children so far.
struct XmlDocument::Level {
    int32_t element;  // 0 = the document
    int32_t lastChild;
};

// The state of one scan, kept apart from the document so that it stays in registers; the
// counts go back to the document at the end.
struct XmlDocument::Scan {
    XmlDocument& doc;
    const char16_t* const base;
    const char16_t* const end;  // the NUL after the text
    XmlElementPos* elements;
    XmlAttributePos* attributes;
    int32_t freeIndex = 1;
    int32_t attributeCount = 0;

    explicit Scan(XmlDocument& d)
        : doc(d),
          base(d.text.get()),
          end(d.text.get() + d.textLength),
          elements(d.elements.get()),
          attributes(d.attributes.get()) {}

    int32_t at(const char16_t* p) const { return int32_t(p - base); }
    int32_t fail(const char16_t* message) {
        doc.setError(message);
        return -1;
    }
    int32_t run();
    int32_t openElement(const char16_t* open, const XmlToken& name, Level& parent);
    const char16_t* indexAttributes(const char16_t* q);
    const char16_t* quotedEnd(const char16_t* value, char16_t quote, const char16_t*& close);
    const char16_t* closeElement(int32_t x, const char16_t* open);
    int32_t newElement();
    int32_t newAttribute(const char16_t* start, const char16_t* stop);
};

XmlDocument::XmlDocument() {
    setDocument({});
}

void XmlDocument::resetCursor() {
    parentIndex = currentIndex = childIndex = 0;
    onElement = false;
}

void XmlDocument::setDocument(plat::WStringView source) {
    freeIndex = 1;
    resetCursor();
    attributeCount = 0;
    decodedValues.clear();
    if (source.size() > size_t(kMaxLength)) {
        setError(u"Document too large");
        source = {};
    }
    if (source.size() + xmlunit::kPadding > textCapacity) {
        textCapacity = source.size() + xmlunit::kPadding;
        text = std::make_unique_for_overwrite<char16_t[]>(textCapacity);
    }
    textLength = int32_t(unitscan::copyUntilNul(source.data(), source.size(), text.get()));
    std::fill(text.get() + textLength, text.get() + textLength + xmlunit::kPadding, u'\0');
    std::copy(std::begin(xmlunit::kSentinels), std::end(xmlunit::kSentinels),
              text.get() + textLength);
    // The index is sized from the text (a record per 16 characters: markup pages are dense,
    // and growing copies the whole index); a record is written only when its element is met.
    const size_t wanted = size_t(textLength) / 16 + 8;
    if (elementCapacity < wanted) {
        elements = std::make_unique_for_overwrite<XmlElementPos[]>(wanted);
        elementCapacity = wanted;
    }
    elements[0] = {};
    const size_t attributesWanted = size_t(textLength) / 32 + 8;
    if (attributeCapacity < attributesWanted) {
        attributes = std::make_unique_for_overwrite<XmlAttributePos[]>(attributesWanted);
        attributeCapacity = attributesWanted;
    }
    int32_t root = 0;
    if (textLength > 0) {
        Scan scan(*this);
        root = scan.run();
        freeIndex = scan.freeIndex;
        attributeCount = scan.attributeCount;
    }
    if (root > 0) {
        elements[0].firstChild = root;
    } else {
        elements[0] = {};
        freeIndex = 1;
        attributeCount = 0;
    }
    resetCursor();
}

// The message, with `name` for "%s". The caller gives up the whole index.
int32_t XmlDocument::setError(const char16_t* message, plat::WStringView name) {
    errorText = message;
    const size_t at = errorText.find(u"%s");
    if (!name.empty() && at != plat::WString::npos) errorText.replace(at, 2, name);
    return -1;
}

// Reads tags in document order from the start of the text until the first element is
// closed: its index, 0 when an end tag comes first, -1 after an error.
int32_t XmlDocument::Scan::run() {
    std::array<Level, kMaxDepth + 1> levels;  // levels[0] is the document
    levels[0] = {0, 0};
    int depth = 0;
    for (const char16_t* p = base;;) {
        if (*p != u'<') p = xmlunit::find(p, u'<');
        if (p >= end) return fail(u"Element tag not found");
        XmlToken name;
        TagStart kind = TagStart::Element;
        if (xmlunit::isNameUnit(p[1])) {  // a name right after "<", as nextToken reads it
            name.start = at(p + 1);
            name.next = at(xmlunit::bareEnd(p + 2));
            name.end = name.next - 1;
        } else if (p[1] == u'/') {
            kind = TagStart::EndTag;
        } else {
            kind = doc.readTagStart(at(p), name);
        }
        if (kind == TagStart::Failed) return -1;
        if (kind == TagStart::Skipped) {
            p = base + name.next;
            continue;
        }
        int32_t x;
        if (kind == TagStart::EndTag) {
            if (depth == 0) return 0;
            x = levels[size_t(depth--)].element;
            if (!closeElement(x, p)) return -1;
        } else {
            x = openElement(p, name, levels[size_t(depth)]);
            if (x < 0) return -1;
            if (depth == kMaxDepth) return fail(u"Element nesting too deep");
            if (elements[x].endClose == 0) {  // not empty: its children follow
                levels[size_t(++depth)] = {x, 0};
                p = base + elements[x].startClose + 1;
                continue;
            }
        }
        if (depth == 0) return x;
        p = base + elements[x].endClose + 1;
    }
}

// A new record for the start tag at `open` named by `name`, linked as the last child of
// `parent`: its index, or -1 after an error. An empty element ("/>") is closed at once.
[[gnu::always_inline]] inline int32_t XmlDocument::Scan::openElement(const char16_t* open,
                                                                     const XmlToken& name,
                                                                     Level& parent) {
    const int32_t first = attributeCount;
    // The tag ends at the first ">" after its name, even one inside a quoted value.
    // A tag named ">" ("<>") ends its own attribute tokens.
    const char16_t* close = nullptr;
    if (name.start != name.end || base[name.start] != u'>')
        close = indexAttributes(base + name.next);
    if (!close) {
        close = xmlunit::find(base + name.next, u'>');
        if (close >= end) return fail(u"End of tag not found");
    }
    const int32_t x = newElement();
    const int32_t shut = close[-1] == u'/' ? at(close) : 0;
    elements[x] = {at(open),
                   at(close),
                   shut ? shut - 1 : 0,
                   shut,
                   0,
                   parent.element,
                   0,
                   0,
                   name.start,
                   name.end - name.start + 1,
                   first,
                   attributeCount - first};
    if (parent.lastChild == 0)
        elements[parent.element].firstChild = x;
    else
        elements[parent.lastChild].nextSibling = x;
    parent.lastChild = x;
    return x;
}

// The closing quote of a value from `value` on (or the end); a ">" inside it is the tag's
// first one when none was met before.
[[gnu::always_inline]] inline const char16_t* XmlDocument::Scan::quotedEnd(const char16_t* value,
                                                                           char16_t quote,
                                                                           const char16_t*& close) {
    const char16_t* hit =
        close ? xmlunit::find(value, quote) : xmlunit::findEither(value, quote, u'>');
    if (hit < end && *hit != quote) {
        close = hit;
        hit = xmlunit::find(hit, quote);
    }
    return std::min(hit, end);
}

// The attribute tokens of the start tag from q (token 1 on; the tag name is token 0) up to
// an unquoted "/", ">" or "?", read as nextToken reads them: every other bare token but "="
// is a name, and the quoted token two places after a name is its value. Quotes are
// respected here, so a quoted ">" does not end the tokens although it ends the tag.
// Returns the first ">" met when that is certainly the tag's first one, else null.
[[gnu::always_inline]] inline const char16_t* XmlDocument::Scan::indexAttributes(
    const char16_t* q) {
    int32_t nameTwoBack = -1, nameOneBack = -1;  // attributes of tokens n - 2 and n - 1
    const char16_t* close = nullptr;
    for (;;) {
        uint8_t kind = xmlunit::classOf(*q);
        while (kind & xmlunit::kSpace) kind = xmlunit::classOf(*++q);
        int32_t name = -1;
        if (kind == 0) {
            const char16_t* const stop = xmlunit::bareEnd(q + 1);
            name = newAttribute(q, stop);
            q = stop;
            if (q[0] == u'=' && (q[1] == u'"' || q[1] == u'\'')) {
                // name="value": the three tokens at once, as the loop would read them.
                const char16_t* const quote = quotedEnd(q + 2, q[1], close);
                attributes[name].valueStart = at(q + 2);
                attributes[name].valueLength = int32_t(quote - (q + 2));
                q = quote == end ? end : quote + 1;
                nameTwoBack = nameOneBack = -1;
                continue;
            }
        } else if (kind & xmlunit::kQuote) {
            const char16_t* const quote = quotedEnd(q + 1, *q, close);
            if (nameTwoBack >= 0) {
                attributes[nameTwoBack].valueStart = at(q + 1);
                attributes[nameTwoBack].valueLength = int32_t(quote - (q + 1));
            }
            q = quote == end ? end : quote + 1;
        } else if (kind & (xmlunit::kTagEnd | xmlunit::kNul)) {
            // No ">" came before (none is in a bare token), so one here or right after a
            // "/" or "?" is the tag's first.
            if (!close && *q == u'>')
                close = q;
            else if (!close && (kind & xmlunit::kTagEnd) && q[1] == u'>')
                close = q + 1;
            return close;
        } else {
            if (*q != u'=') name = newAttribute(q, q + 1);
            ++q;
        }
        nameTwoBack = nameOneBack;
        nameOneBack = name;
    }
}

// Checks the end tag at `open` of record x and records its ends: its ">", or null after
// an error.
[[gnu::always_inline]] inline const char16_t* XmlDocument::Scan::closeElement(
    int32_t x, const char16_t* open) {
    XmlElementPos& e = elements[x];
    e.endOpen = at(open);
    // The common "</name>", read as the tokens "/", the name and ">" would be (not for the
    // tag named ">", whose name token is already the end tag's ">").
    const int32_t closeAt = e.endOpen + 2 + e.nameLength;
    if (closeAt < at(end) && open[1] == u'/' && base[closeAt] == u'>' &&
        base[e.nameStart] != u'>' &&
        xmlunit::sameUnits(open + 2, base + e.nameStart, e.nameLength)) {
        e.endClose = closeAt;
        return base + closeAt;
    }
    if (doc.parseEndTag(x) < 0) return nullptr;
    return base + elements[x].endClose;
}

[[gnu::always_inline]] inline int32_t XmlDocument::Scan::newElement() {
    if (size_t(freeIndex) == doc.elementCapacity) {
        growByHalf(doc.elements, doc.elementCapacity, freeIndex);
        elements = doc.elements.get();
    }
    return freeIndex++;
}

// A name token of a start tag, without a value yet.
[[gnu::always_inline]] inline int32_t XmlDocument::Scan::newAttribute(const char16_t* start,
                                                                      const char16_t* stop) {
    if (size_t(attributeCount) == doc.attributeCapacity) {
        growByHalf(doc.attributes, doc.attributeCapacity, attributeCount);
        attributes = doc.attributes.get();
    }
    attributes[attributeCount] = {at(start), int32_t(stop - start), 0, 0};
    return attributeCount++;
}

// The "<" at `open` is followed by neither a name nor "/": its first token says what it is.
// For an element, `token` is its name; for a skipped node, token.next is after it.
XmlDocument::TagStart XmlDocument::readTagStart(int32_t open, XmlToken& token) {
    token.next = open + 1;
    if (!nextToken(token)) return setError(u"Abrupt end within tag"), TagStart::Failed;
    if (token.quoted) return setError(u"Tag starts with quote"), TagStart::Failed;
    const char16_t first = at(token.start);
    if (first == u'/') return TagStart::EndTag;
    if (first != u'?' && first != u'!') return TagStart::Element;
    XmlToken special;
    special.start = special.next = open;
    if (!skipSpecialNode(special)) return setError(u"Invalid node"), TagStart::Failed;
    token.next = special.next;
    return TagStart::Skipped;
}
