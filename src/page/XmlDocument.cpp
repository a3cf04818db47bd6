#include "page/XmlDocument.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "util/UnitScan.h"

namespace {

constexpr int32_t kMaxLength = INT32_MAX / 4;

bool isWhitespace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// A bare token ends before any of these (NUL ends the text).
constexpr std::array<bool, 128> kDelimiters = [] {
    std::array<bool, 128> table{};
    for (char c : std::string_view(" \t\n\r<>=\\/?!")) table[size_t(c)] = true;
    return table;
}();

bool isDelimiter(char16_t c) {
    return c < 128 && kDelimiters[c];
}

bool isSingle(plat::WStringView token, char16_t c) {
    return token.size() == 1 && token[0] == c;
}

}  // namespace

// A token matches a name when it is the name's beginning and the name goes on with nothing,
// a blank, "=", "/" or "[". Case-sensitive.
bool XmlDocument::matchName(plat::WStringView piece, plat::WStringView name) {
    if (piece.size() > name.size()) return false;
    const char16_t following = piece.size() < name.size() ? name[piece.size()] : u'\0';
    if (following != u'\0' && following != u' ' && following != u'=' && following != u'/' &&
        following != u'[')
        return false;
    return std::equal(piece.begin(), piece.end(), name.begin());
}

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
    if (source.size() > size_t(kMaxLength)) {
        setError(u"Document too large");
        source = {};
    }
    if (source.size() > textCapacity) {
        text = std::make_unique_for_overwrite<char16_t[]>(source.size());
        textCapacity = source.size();
    }
    textLength = int32_t(unitscan::copyUntilNul(source.data(), source.size(), text.get()));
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
    if (textLength > 0) root = parseElement(0, 1);
    if (root > 0) {
        elements[0].firstChild = root;
    } else {
        elements[0] = {};
        freeIndex = 1;
        attributeCount = 0;
    }
    resetCursor();
}

// The index grows by half when it runs out.
int32_t XmlDocument::newElement() {
    if (size_t(freeIndex) == elementCapacity) {
        const size_t grown = elementCapacity + elementCapacity / 2;
        auto larger = std::make_unique_for_overwrite<XmlElementPos[]>(grown);
        std::copy(elements.get(), elements.get() + freeIndex, larger.get());
        elements = std::move(larger);
        elementCapacity = grown;
    }
    elements[size_t(freeIndex)] = {};
    return freeIndex++;
}

// A name token of a start tag, without a value yet; the table grows by half.
int32_t XmlDocument::newAttribute(int32_t start, int32_t length) {
    if (size_t(attributeCount) == attributeCapacity) {
        const size_t grown = attributeCapacity + attributeCapacity / 2;
        auto larger = std::make_unique_for_overwrite<XmlAttributePos[]>(grown);
        std::copy(attributes.get(), attributes.get() + attributeCount, larger.get());
        attributes = std::move(larger);
        attributeCapacity = grown;
    }
    attributes[size_t(attributeCount)] = {start, length, 0, 0};
    return attributeCount++;
}

void XmlDocument::releaseElement() {
    if (freeIndex > 1) --freeIndex;
}

int32_t XmlDocument::setError(const char16_t* message, plat::WStringView name) {
    errorText = message;
    const size_t at = errorText.find(u"%s");
    if (!name.empty() && at != plat::WString::npos) errorText.replace(at, 2, name);
    releaseElement();
    return -1;
}

// Returns the new element, 0 at the parent's end tag, -1 after an error.
int32_t XmlDocument::parseElement(int32_t parent, int depth) {
    const int32_t x = newElement();
    XmlElementPos& fresh = elements[size_t(x)];
    fresh.startOpen = elements[size_t(parent)].endOpen;
    fresh.parent = parent;
    const int32_t started = parseStartTag(parent, x);
    if (started <= 0) return started;
    if (depth > kMaxDepth) return setError(u"Element nesting too deep");

    const int32_t close = elements[size_t(x)].startClose;
    if (at(close - 1) == u'/') {
        elements[size_t(x)].endOpen = close - 1;
        elements[size_t(x)].endClose = close;
        return x;
    }

    int32_t scan = close;
    int32_t previous = 0;
    for (;;) {
        // The next "<": when it opens the end tag, no child record is made to find it.
        int32_t open = scan + 1;
        const bool found = findChar(open, u'<');
        elements[size_t(x)].endOpen = found ? open : scan + 1;
        if (found && open + 1 < length() && at(open + 1) == u'/') break;
        const int32_t child = parseElement(x, depth + 1);
        if (child < 0) return -1;
        if (child == 0) break;
        if (previous == 0)
            elements[size_t(x)].firstChild = child;
        else
            elements[size_t(previous)].nextSibling = child;
        scan = elements[size_t(child)].endClose;
        previous = child;
    }
    // The common "</name>", read as the tokens "/", the name and ">" would be (not for the
    // tag named ">", whose name token is already the end tag's ">").
    XmlElementPos& e = elements[size_t(x)];
    const char16_t* t = text.get();
    const int32_t closeAt = e.endOpen + 2 + e.nameLength;
    if (closeAt < length() && t[e.endOpen + 1] == u'/' && t[closeAt] == u'>' &&
        t[e.nameStart] != u'>' && std::equal(t + e.endOpen + 2, t + closeAt, t + e.nameStart)) {
        e.endClose = closeAt;
        return x;
    }
    return parseEndTag(x);
}

// Finds the start tag of record x from the parent's scan position, skipping special
// nodes: 1 when found, 0 at the parent's end tag, -1 after an error. It and the scans it
// makes are inlined into parseElement: the calls cost more than the work of a small tag.
[[gnu::always_inline]] inline int32_t XmlDocument::parseStartTag(int32_t parent, int32_t x) {
    int32_t position = elements[size_t(parent)].endOpen;
    for (;;) {
        int32_t open = position;
        if (!findChar(open, u'<')) return setError(u"Element tag not found");
        elements[size_t(x)].startOpen = open;
        elements[size_t(parent)].endOpen = open;
        XmlToken token;
        const char16_t next = open + 1 < length() ? at(open + 1) : u'\0';
        if (next == u'/') {  // the parent's end tag
            releaseElement();
            return 0;
        }
        if (next != u'\0' && !isDelimiter(next) && next != u'"' && next != u'\'') {
            token.start = open + 1;  // a name right after "<", as nextToken would read it
            token.next = bareEnd(open + 2);
            token.end = token.next - 1;
        } else {
            token.next = open + 1;
            if (!nextToken(token)) return setError(u"Abrupt end within tag");
            if (token.quoted) return setError(u"Tag starts with quote");
        }
        const char16_t first = at(token.start);
        if (first == u'?' || first == u'!') {
            XmlToken special;
            special.start = special.next = open;
            if (!skipSpecialNode(special)) return setError(u"Invalid node");
            position = special.next;
            continue;
        }
        if (first == u'/') {
            releaseElement();
            return 0;
        }
        XmlElementPos& e = elements[size_t(x)];
        e.nameStart = token.start;
        e.nameLength = token.end - token.start + 1;
        // The tag ends at the first ">" after its name, even one inside a quoted value.
        // A tag named ">" ("<>") ends its own attribute tokens.
        const bool bareClose = token.start == token.end && first == u'>';
        int32_t close = bareClose ? -1 : indexAttributes(x, token.next);
        if (bareClose) e.firstAttribute = attributeCount;
        if (close < 0) {
            close = token.next;
            if (!findChar(close, u'>')) return setError(u"End of tag not found");
        }
        elements[size_t(x)].startClose = close;
        return 1;
    }
}

// The closing quote of a value from `value` on (or the end); a ">" inside it is the tag's
// first one when none was met before.
[[gnu::always_inline]] inline const char16_t* XmlDocument::quotedEnd(const char16_t* value,
                                                                     const char16_t* end,
                                                                     char16_t quote,
                                                                     int32_t& close) const {
    if (close >= 0) return unitscan::find(value, end, quote);
    const char16_t* at = unitscan::findEither(value, end, quote, u'>');
    if (at == end || *at == quote) return at;
    close = int32_t(at - text.get());
    return unitscan::find(at, end, quote);
}

// The attribute tokens of the start tag from `from` (token 1 on; the tag name is token 0)
// up to an unquoted "/", ">" or "?", read as nextToken reads them: every other bare token
// but "=" is a name, and the quoted token two places after a name is its value. Quotes are
// respected here, so a quoted ">" does not end the tokens although it ends the tag.
// Returns the first ">" met when that is certainly the tag's first one, else -1.
[[gnu::always_inline]] inline int32_t XmlDocument::indexAttributes(int32_t x, int32_t from) {
    const char16_t* const base = text.get();
    const char16_t* const end = base + length();
    const int32_t first = attributeCount;
    int32_t nameTwoBack = -1, nameOneBack = -1;  // attributes of tokens n - 2 and n - 1
    int32_t close = -1;
    for (const char16_t* p = base + from;;) {
        while (p < end && isWhitespace(*p)) ++p;
        if (p == end) break;
        const char16_t c = *p;
        int32_t name = -1;
        if (c == u'"' || c == u'\'') {
            const char16_t* const value = p + 1;
            const char16_t* quote = quotedEnd(value, end, c, close);
            if (nameTwoBack >= 0) {
                XmlAttributePos& a = attributes[size_t(nameTwoBack)];
                a.valueStart = int32_t(value - base);
                a.valueLength = int32_t(quote - value);
            }
            p = quote == end ? end : quote + 1;
        } else if (isDelimiter(c)) {
            if (c == u'/' || c == u'>' || c == u'?') {
                // No ">" came before (none is in a bare token), so one here or right after
                // a "/" or "?" is the tag's first.
                if (close < 0 && c == u'>') close = int32_t(p - base);
                if (close < 0 && end - p >= 2 && p[1] == u'>') close = int32_t(p + 1 - base);
                break;
            }
            if (c != u'=') {
                name = newAttribute(int32_t(p - base), 1);
            }
            ++p;
        } else {
            const char16_t* const stop = base + bareEnd(int32_t(p - base) + 1);
            name = newAttribute(int32_t(p - base), int32_t(stop - p));
            p = stop;
            if (end - p >= 2 && p[0] == u'=' && (p[1] == u'"' || p[1] == u'\'')) {
                // name="value": the three tokens at once, as the loop would read them.
                const char16_t* const value = p + 2;
                const char16_t* quote = quotedEnd(value, end, p[1], close);
                attributes[size_t(name)].valueStart = int32_t(value - base);
                attributes[size_t(name)].valueLength = int32_t(quote - value);
                p = quote == end ? end : quote + 1;
                nameTwoBack = nameOneBack = -1;
                continue;
            }
        }
        nameTwoBack = nameOneBack;
        nameOneBack = name;
    }
    elements[size_t(x)].firstAttribute = first;
    elements[size_t(x)].attributeCount = attributeCount - first;
    return close;
}

// Checks the end tag that begins at record x's endOpen and records its ">".
int32_t XmlDocument::parseEndTag(int32_t x) {
    const plat::WStringView tagName = nameAt(x);
    XmlToken token;
    token.next = elements[size_t(x)].endOpen + 1;
    for (int count = 1; nextToken(token); ++count) {
        if (token.quoted) continue;
        const plat::WStringView piece = tokenText(token);
        if (count == 1 && !isSingle(piece, u'/'))
            return setError(u"Expecting end tag of element %s", tagName);
        if (count == 2 && !matchName(piece, tagName))
            return setError(u"End tag does not correspond to %s", tagName);
        if (isSingle(piece, u'>')) {
            elements[size_t(x)].endClose = token.start;
            return x;
        }
    }
    return setError(u"End tag not completed for element %s", tagName);
}

int XmlDocument::skipSpecialNode(XmlToken& token) const {
    const int32_t open = token.next;
    if (open + 2 >= length()) return 0;
    int32_t position = open + 2;
    int kind = 0;
    plat::WStringView terminator;
    if (at(open + 1) == u'?') {
        kind = 16, terminator = u"?>";
    } else if (at(open + 2) == u'[') {
        kind = 8, terminator = u"]]>";
    } else if (at(open + 2) == u'-') {
        kind = 32, terminator = u"-->";
    } else {
        // A declaration: brackets nest, the first ">" outside them ends it.
        XmlToken inner;
        inner.next = open + 2;
        int depth = 0;
        while (nextToken(inner)) {
            if (inner.quoted) continue;
            const plat::WStringView piece = tokenText(inner);
            if (isSingle(piece, u'['))
                ++depth;
            else if (isSingle(piece, u']'))
                --depth;
            else if (isSingle(piece, u'>') && depth == 0) {
                token.next = inner.next;
                return 64;
            }
        }
        return 0;
    }
    if (!findText(position, terminator)) return 0;
    token.next = position + int32_t(terminator.size());
    return kind;
}

bool XmlDocument::nextToken(XmlToken& token) const {
    token.quoted = false;
    int32_t position = token.next;
    if (!skipWhitespace(position)) {
        token.start = token.end = token.next = length();
        return false;
    }
    const char16_t c = at(position);
    if (c == u'"' || c == u'\'') {
        token.quoted = true;
        token.start = position + 1;
        int32_t close = position + 1;
        const bool found = findChar(close, c);
        token.end = close - 1;
        token.next = found ? close + 1 : length();
        return true;
    }
    token.start = position;
    position = bareEnd(position);
    if (position == token.start) ++position;
    token.end = position - 1;
    token.next = position;
    return true;
}

[[gnu::always_inline]] inline int32_t XmlDocument::bareEnd(int32_t position) const {
    const char16_t* base = text.get();
    return int32_t(unitscan::findLowStop(base + position, base + length(), isDelimiter) - base);
}

bool XmlDocument::skipWhitespace(int32_t& position) const {
    const int32_t n = length();
    while (position < n && isWhitespace(at(position))) ++position;
    return position < n;
}

plat::WStringView XmlDocument::textAt(int32_t start, int32_t count) const {
    return count > 0 ? plat::WStringView(text.get() + start, size_t(count)) : plat::WStringView();
}

plat::WStringView XmlDocument::tokenText(const XmlToken& token) const {
    return textAt(token.start, token.end - token.start + 1);
}

[[gnu::always_inline]] inline bool XmlDocument::findChar(int32_t& position, char16_t c) const {
    if (position >= 0 && position < length() && at(position) == c) return true;  // often
    const char16_t* base = text.get();
    const int32_t from = std::min(position, length());
    position = int32_t(unitscan::find(base + from, base + length(), c) - base);
    return position < length();
}

bool XmlDocument::findText(int32_t& position, plat::WStringView what) const {
    const char16_t* base = text.get();
    const int32_t from = std::min(position, length());
    position =
        int32_t(unitscan::findText(base + from, base + length(), what.data(), what.size()) - base);
    return position < length();
}
