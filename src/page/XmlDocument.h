// The small, non-validating XML reader behind every page, command-menu file and inline
// style sheet. One scan builds a flat index of element positions; a cursor then walks it
// (next sibling, into, out of) and values are cut out of the stored text on demand. Only
// elements are indexed: text, comments, CDATA, processing instructions and declarations are
// skipped, and text is reachable only as the content of a leaf element.
//
// While it scans, the reader also notes where each element's name and each attribute's
// name and value lie (one flat array for all attributes), so names, end tags and attribute
// look-ups never tokenise a start tag again.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>

#include "platform/Str.h"

// Character positions of one element in the document text (plain values: the index
// writes each record once, when its element is met; `{}` gives a record of zeros).
struct XmlElementPos {
    int32_t startOpen;   // "<" of the start tag
    int32_t startClose;  // ">" of the start tag
    int32_t endOpen;     // "<" of the end tag; "/" of "/>" for an empty element
    int32_t endClose;    // ">" of the end tag; startClose for an empty element
    int32_t reserved;
    int32_t parent;  // 0 = the document
    int32_t firstChild;
    int32_t nextSibling;
    // Noted by the scan: the tag name and the element's attributes in the attribute index.
    int32_t nameStart;
    int32_t nameLength;
    int32_t firstAttribute;
    int32_t attributeCount;
};

// One bare token of a start tag after the tag name (an attribute name) and the quoted token
// two places after it, its value (empty when there is none). A value read as a view that
// held an entity is decoded once; valueStart is then -1 - its place among the decoded values.
struct XmlAttributePos {
    int32_t nameStart;
    int32_t nameLength;
    int32_t valueStart;
    int32_t valueLength;
};

// One token of a scan: inclusive positions, the next scan position, whether it was quoted
// (start..end then exclude the quotes).
struct XmlToken {
    int32_t start = 0;
    int32_t end = 0;
    int32_t next = 0;
    bool quoted = false;
};

class XmlDocument {
  public:
    // Deeper nesting than this fails the parse: pages come from servers, and the scan keeps
    // one record per open element.
    static constexpr int kMaxDepth = 128;

    XmlDocument();
    virtual ~XmlDocument() = default;

    // Copies the text (up to a NUL unit, as the text is a C string), rebuilds the index and
    // puts the cursor before the root. A parse error leaves a document without elements
    // and its message in getErrorText.
    void setDocument(plat::WStringView text);

    // Moves to the next sibling named `name` (any name when empty); false leaves the
    // cursor where it was.
    bool findElement(plat::WStringView name = {}) {
        // The walk of every child (no name) needs no search.
        const int32_t found = !name.empty() ? findChildElement(parentIndex, currentIndex, name)
                              : currentIndex != 0 ? elements[size_t(currentIndex)].nextSibling
                                                  : elements[size_t(parentIndex)].firstChild;
        if (found == 0) return false;
        currentIndex = found;
        childIndex = 0;
        parentIndex = elements[size_t(found)].parent;
        onElement = true;
        return true;
    }
    // Makes the current element the parent; the cursor stands before its first child, or
    // on the child at which the last outOfElement left it.
    bool intoElement() {
        if (currentIndex == 0 || !onElement) return false;
        parentIndex = currentIndex;
        currentIndex = childIndex;
        onElement = childIndex != 0;
        childIndex = 0;
        return true;
    }
    // Makes the parent the current element again.
    bool outOfElement() {
        if (parentIndex == 0) return false;
        childIndex = currentIndex;
        currentIndex = parentIndex;
        parentIndex = elements[size_t(currentIndex)].parent;
        onElement = true;
        return true;
    }

    plat::WString getTagName() const { return plat::WString(getTagNameView()); }
    // The entity-decoded value of a quoted attribute; empty when absent or not on an element.
    plat::WString getAttributeAt(int32_t index, plat::WStringView name) const {
        return plat::WString(getAttributeViewAt(index, name));
    }
    plat::WString getAttribute(plat::WStringView name) const {
        return getAttributeAt(currentIndex, name);
    }
    // The same without a copy: views into the document, valid until the next setDocument
    // (a value with an entity is decoded once, into storage the document keeps).
    plat::WStringView getTagNameView() const { return nameAt(currentIndex); }
    plat::WStringView getAttributeViewAt(int32_t index, plat::WStringView name) const;
    plat::WStringView getAttributeView(plat::WStringView name) const {
        return getAttributeViewAt(currentIndex, name);
    }
    // The value of `name`, or of `alias` when that is empty or absent.
    plat::WStringView getAttributeViewOr(plat::WStringView name, plat::WStringView alias) const;
    // Text content of a leaf element (entities decoded, a lone CDATA section verbatim).
    plat::WString getData() const { return getDataAt(currentIndex); }
    plat::WString getDataAt(int32_t index) const;

    const plat::WString& getErrorText() const { return errorText; }
    int32_t getCurrentIndex() const { return currentIndex; }
    // Number of indexed elements (the document record excluded).
    int32_t elementCount() const { return freeIndex - 1; }
    const XmlElementPos& elementAt(int32_t index) const { return elements[size_t(index)]; }

  private:
    struct Level;
    struct Scan;
    enum class TagStart : uint8_t;
    TagStart readTagStart(int32_t open, XmlToken& token);
    int32_t parseEndTag(int32_t x);
    int32_t findChildElement(int32_t parent, int32_t position, plat::WStringView name) const;
    plat::WStringView nameAt(int32_t index) const {
        if (index == 0) return {};
        const XmlElementPos& e = elements[size_t(index)];
        return textAt(e.nameStart, e.nameLength);
    }
    plat::WStringView valueOf(XmlAttributePos& a) const;
    plat::WStringView decodedValue(XmlAttributePos& a) const;
    plat::WStringView firstAttributeName(const XmlAttributePos& a) const;
    plat::WString decodeText(int32_t start, int32_t end) const;
    int32_t setError(const char16_t* message, plat::WStringView name = {});
    bool nextToken(XmlToken& token) const;
    static bool matchName(plat::WStringView piece, plat::WStringView name);
    int skipSpecialNode(XmlToken& token) const;
    bool skipWhitespace(int32_t& position) const;
    plat::WStringView tokenText(const XmlToken& token) const;
    plat::WStringView textAt(int32_t start, int32_t count) const {
        return count > 0 ? plat::WStringView(text.get() + start, size_t(count))
                         : plat::WStringView();
    }
    bool findText(int32_t& position, plat::WStringView what) const;
    char16_t at(int32_t position) const { return text[position]; }
    int32_t length() const { return textLength; }
    void resetCursor();

    // The document text, a copy up to its first NUL, followed by the scan's sentinels.
    std::unique_ptr<char16_t[]> text;
    size_t textCapacity = 0;
    int32_t textLength = 0;
    plat::WString errorText;
    std::unique_ptr<XmlElementPos[]> elements;  // records 0 to freeIndex - 1 are in use
    size_t elementCapacity = 0;
    // Records 0 to attributeCount - 1 are in use; a value read as a view may be redirected
    // to decodedValues, which never moves what it holds.
    mutable std::unique_ptr<XmlAttributePos[]> attributes;
    size_t attributeCapacity = 0;
    int32_t attributeCount = 0;
    mutable std::deque<plat::WString> decodedValues;
    int32_t parentIndex = 0;
    int32_t currentIndex = 0;
    int32_t childIndex = 0;
    int32_t freeIndex = 1;
    bool onElement = false;
};
