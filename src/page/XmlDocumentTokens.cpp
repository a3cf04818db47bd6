// The general token reader of XmlDocument: tags the scan does not read in one step (blanks
// after "<", end tags with more than their name, special nodes) go through it.
#include <algorithm>

#include "page/XmlDocument.h"
#include "page/XmlUnits.h"
#include "util/UnitScan.h"

namespace {

bool isSingle(plat::WStringView token, char16_t c) {
    return token.size() == 1 && token[0] == c;
}

}  // namespace

// The two arguments are not interchangeable: piece must be the beginning of name, and only name
// may go on. Piece "item" matches name "item[2]", but piece "items" does not match name "item".
bool XmlDocument::matchName(plat::WStringView piece, plat::WStringView name) {
    // Tokens and names are far shorter than a document can be.
    return piece.size() <= name.size() &&
           xmlunit::matchesName(piece.data(), int32_t(piece.size()), name);
}

// Checks the end tag that begins at record x's endOpen and records its ">".
int32_t XmlDocument::parseEndTag(int32_t x) {
    const plat::WStringView tagName = nameAt(x);
    XmlToken token;
    // Reading starts behind the "<", so the first token has to be "/" and the second the tag name.
    // Blanks between them are skipped by nextToken, and further tokens are passed over until ">".
    token.next = elements[size_t(x)].endOpen + 1;
    for (int count = 1; nextToken(token); ++count) {
        if (token.quoted) continue;
        const plat::WStringView piece = tokenText(token);
        if (count == 1 && !isSingle(piece, u'/'))
            return setError(u"Expecting end tag of element %s", tagName);
        if (count == 2 && !matchName(piece, tagName))
            return setError(u"End tag does not correspond to %s", tagName);
        // A ">" inside quotes does not end the tag, because quoted tokens were skipped above. For
        // "</>" the ">" is the second token and has already failed the name check.
        if (isSingle(piece, u'>')) {
            elements[size_t(x)].endClose = token.start;
            return x;
        }
    }
    return setError(u"End tag not completed for element %s", tagName);
}

// On entry token.next must be the position of the node's "<". On success it is moved behind the
// node and a nonzero kind is returned; 0 means the node is not complete within the text, and token
// is then unchanged.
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
        // A separate token is used so that the caller's one stays untouched if the declaration
        // never ends. In <!DOCTYPE a [ <!ENTITY b "]>"> ]> the quoted "]>" is skipped and the next
        // ">" is met at depth 1, so only the last ">" ends it.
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

// Reads the token at or after token.next: a quoted string, a single delimiter or a bare run up to
// the next delimiter. A quote opens a string only at the start of a token; inside a bare run it is
// an ordinary unit.
bool XmlDocument::nextToken(XmlToken& token) const {
    token.quoted = false;
    int32_t position = token.next;
    if (!skipWhitespace(position)) {
        token.start = token.end = token.next = length();
        return false;
    }
    const char16_t* const base = text.get();
    const char16_t* const end = base + length();
    const char16_t c = at(position);
    if (c == u'"' || c == u'\'') {
        token.quoted = true;
        token.start = position + 1;
        const char16_t* close = unitscan::find(base + position + 1, end, c);
        token.end = int32_t(close - base) - 1;
        // An unclosed quote yields a token reaching to the end of the text and still returns true;
        // the following call then returns false.
        token.next = close != end ? int32_t(close - base) + 1 : length();
        return true;
    }
    token.start = position;
    position = int32_t(xmlunit::bareEnd(base + position) - base);
    // bareEnd stops at once on a delimiter, so this step makes the delimiter a token of one unit
    // and keeps callers' loops advancing: "<a>" is read as "<", "a", ">".
    if (position == token.start) ++position;
    token.end = position - 1;
    token.next = position;
    return true;
}

// Returns false when only blanks were left, with position then at the end of the text.
bool XmlDocument::skipWhitespace(int32_t& position) const {
    const int32_t n = length();
    while (position < n && xmlunit::isWhitespace(at(position))) ++position;
    return position < n;
}

// Ends are inclusive, so an empty quoted string has end = start - 1 and gives an empty view.
plat::WStringView XmlDocument::tokenText(const XmlToken& token) const {
    return textAt(token.start, token.end - token.start + 1);
}

// On success position is the start of the match, not its end; callers add the length of what
// themselves. The clamp keeps a start beyond the text from forming a reversed range.
bool XmlDocument::findText(int32_t& position, plat::WStringView what) const {
    const char16_t* base = text.get();
    const int32_t from = std::min(position, length());
    position =
        int32_t(unitscan::findText(base + from, base + length(), what.data(), what.size()) - base);
    return position < length();
}
