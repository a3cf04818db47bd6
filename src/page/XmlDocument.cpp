#include "page/XmlDocument.h"

#include <algorithm>
#include <array>
#include <string_view>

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
    text.assign(source.substr(0, source.find(u'\0')));
    int32_t root = 0;
    if (text.size() > size_t(kMaxLength)) {
        setError(u"Document too large");
        text.clear();
    }
    const size_t wanted = text.size() / 64 + 8;
    if (elements.size() < wanted) elements.resize(wanted);
    elements[0] = {};
    if (!text.empty()) root = parseElement(0, 1);
    if (root > 0) {
        elements[0].firstChild = root;
    } else {
        elements[0] = {};
        freeIndex = 1;
    }
    resetCursor();
}

int32_t XmlDocument::newElement() {
    if (size_t(freeIndex) == elements.size()) elements.resize(elements.size() * 3 / 2);
    return freeIndex++;
}

int32_t XmlDocument::setError(const char16_t* message, plat::WStringView name) {
    errorText = message;
    const size_t at = errorText.find(u"%s");
    if (!name.empty() && at != plat::WString::npos) errorText.replace(at, 2, name);
    if (freeIndex > 1) --freeIndex;
    return -1;
}

// Returns the new element, 0 at the parent's end tag, -1 after an error.
int32_t XmlDocument::parseElement(int32_t parent, int depth) {
    const int32_t x = newElement();
    XmlElementPos& fresh = elements[size_t(x)];
    fresh = {};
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
        elements[size_t(x)].endOpen = scan + 1;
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
    return parseEndTag(x);
}

// Finds the start tag of record x from the parent's scan position, skipping special
// nodes: 1 when found, 0 at the parent's end tag, -1 after an error.
int32_t XmlDocument::parseStartTag(int32_t parent, int32_t x) {
    int32_t position = elements[size_t(parent)].endOpen;
    for (;;) {
        int32_t open = position;
        if (!findChar(open, u'<')) return setError(u"Element tag not found");
        elements[size_t(x)].startOpen = open;
        elements[size_t(parent)].endOpen = open;
        XmlToken token;
        token.next = open + 1;
        if (!nextToken(token)) return setError(u"Abrupt end within tag");
        if (token.quoted) return setError(u"Tag starts with quote");
        const char16_t first = at(token.start);
        if (first == u'?' || first == u'!') {
            XmlToken special;
            special.start = special.next = open;
            if (!skipSpecialNode(special)) return setError(u"Invalid node");
            position = special.next;
            continue;
        }
        if (first == u'/') {
            --freeIndex;
            return 0;
        }
        int32_t close = token.next;
        if (!findChar(close, u'>')) return setError(u"End of tag not found");
        elements[size_t(x)].startClose = close;
        return 1;
    }
}

// Checks the end tag that begins at record x's endOpen and records its ">".
int32_t XmlDocument::parseEndTag(int32_t x) {
    XmlToken name;
    name.next = elements[size_t(x)].startOpen + 1;
    nextToken(name);
    const plat::WStringView tagName = tokenText(name);
    XmlToken token;
    token.next = elements[size_t(x)].endOpen + 1;
    for (int count = 1; nextToken(token); ++count) {
        if (token.quoted) continue;
        const plat::WStringView piece = tokenText(token);
        if (count == 1 && !isSingle(piece, u'/'))
            return setError(u"Expecting end tag of element %s", tagName);
        if (count == 2 && !matchName(token, tagName))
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
    const int32_t n = length();
    while (position < n && !isDelimiter(at(position))) ++position;
    if (position == token.start) ++position;
    token.end = position - 1;
    token.next = position;
    return true;
}

bool XmlDocument::matchName(const XmlToken& token, plat::WStringView name) const {
    const plat::WStringView piece = tokenText(token);
    if (piece.size() > name.size() || name.compare(0, piece.size(), piece) != 0) return false;
    const char16_t following = piece.size() < name.size() ? name[piece.size()] : u'\0';
    return following == u'\0' || following == u' ' || following == u'=' || following == u'/' ||
           following == u'[';
}

bool XmlDocument::skipWhitespace(int32_t& position) const {
    const int32_t n = length();
    while (position < n && isWhitespace(at(position))) ++position;
    return position < n;
}

plat::WStringView XmlDocument::tokenText(const XmlToken& token) const {
    if (token.end < token.start) return {};
    return plat::WStringView(text).substr(size_t(token.start), size_t(token.end - token.start + 1));
}

bool XmlDocument::findChar(int32_t& position, char16_t c) const {
    const size_t found = text.find(c, size_t(std::min(position, length())));
    position = found == plat::WString::npos ? length() : int32_t(found);
    return found != plat::WString::npos;
}

bool XmlDocument::findText(int32_t& position, plat::WStringView what) const {
    const size_t found = text.find(what, size_t(std::min(position, length())));
    position = found == plat::WString::npos ? length() : int32_t(found);
    return found != plat::WString::npos;
}
