// The cursor of XmlDocument and the getters that cut values out of the text.
#include <array>

#include "page/XmlDocument.h"

namespace {

struct Entity {
    plat::WStringView name;  // after the "&", with its ";"
    char16_t value;
};

// Tested in this order.
constexpr std::array<Entity, 5> kEntities = {{
    {u"lt;", u'<'},
    {u"amp;", u'&'},
    {u"gt;", u'>'},
    {u"apos;", u'\''},
    {u"quot;", u'"'},
}};

}  // namespace

int32_t XmlDocument::findChildElement(int32_t parent, int32_t position,
                                      plat::WStringView name) const {
    int32_t candidate = position != 0 ? elements[size_t(position)].nextSibling
                                      : elements[size_t(parent)].firstChild;
    if (name.empty()) return candidate;
    for (; candidate != 0; candidate = elements[size_t(candidate)].nextSibling) {
        XmlToken token;
        token.next = elements[size_t(candidate)].startOpen + 1;
        if (nextToken(token) && matchName(token, name)) return candidate;
    }
    return 0;
}

bool XmlDocument::findElement(plat::WStringView name) {
    const int32_t found = findChildElement(parentIndex, currentIndex, name);
    if (found == 0) return false;
    currentIndex = found;
    childIndex = 0;
    parentIndex = elements[size_t(found)].parent;
    onElement = true;
    return true;
}

bool XmlDocument::intoElement() {
    if (currentIndex == 0 || !onElement) return false;
    parentIndex = currentIndex;
    currentIndex = childIndex;
    onElement = childIndex != 0;
    childIndex = 0;
    return true;
}

bool XmlDocument::outOfElement() {
    if (parentIndex == 0) return false;
    childIndex = currentIndex;
    currentIndex = parentIndex;
    parentIndex = elements[size_t(currentIndex)].parent;
    onElement = true;
    return true;
}

plat::WString XmlDocument::getTagNameAt(int32_t index) const {
    if (index == 0) return {};
    XmlToken token;
    token.next = elements[size_t(index)].startOpen + 1;
    nextToken(token);
    return plat::WString(tokenText(token));
}

plat::WString XmlDocument::getTagName() const {
    return currentIndex != 0 ? getTagNameAt(currentIndex) : plat::WString();
}

// Token 0 is the tag name; a value is the quoted token two places after its name.
bool XmlDocument::findAttribute(XmlToken& result, int32_t index, plat::WStringView name) const {
    XmlToken token;
    token.next = elements[size_t(index)].startOpen + 1;
    int matched = -1;
    for (int number = 0; nextToken(token); ++number) {
        if (token.quoted) {
            if (matched >= 0 && number == matched + 2) {
                result = token;
                return true;
            }
            continue;
        }
        const plat::WStringView piece = tokenText(token);
        if (piece.size() == 1 && (piece[0] == u'/' || piece[0] == u'>' || piece[0] == u'?'))
            return false;
        if (piece.size() == 1 && piece[0] == u'=') continue;
        if (number >= 1 && matched < 0) {
            if (name.empty()) {
                result = token;
                return true;
            }
            if (matchName(token, name)) matched = number;
        }
    }
    return false;
}

plat::WString XmlDocument::getAttributeAt(int32_t index, plat::WStringView name) const {
    if (index == 0 || !onElement) return {};
    XmlToken value;
    if (!findAttribute(value, index, name)) return {};
    return decodeText(value.start, value.end);
}

plat::WString XmlDocument::decodeText(int32_t start, int32_t end) const {
    if (end < start) return {};
    const plat::WStringView range =
        plat::WStringView(text).substr(size_t(start), size_t(end - start + 1));
    size_t amp = range.find(u'&');
    if (amp == plat::WStringView::npos) return plat::WString(range);
    plat::WString out;
    out.reserve(range.size());
    size_t done = 0;
    while (amp != plat::WStringView::npos) {
        out.append(range.substr(done, amp - done));
        char16_t decoded = u'&';
        size_t used = 1;
        for (const Entity& e : kEntities) {
            if (range.compare(amp + 1, e.name.size(), e.name) == 0) {
                decoded = e.value;
                used += e.name.size();
                break;
            }
        }
        out.push_back(decoded);
        done = amp + used;
        amp = range.find(u'&', done);
    }
    out.append(range.substr(done));
    return out;
}

plat::WString XmlDocument::getDataAt(int32_t index) const {
    if (index == 0) return {};
    const XmlElementPos& e = elements[size_t(index)];
    if (e.firstChild != 0 || e.startClose == e.endOpen + 1) return {};
    int32_t position = e.startClose + 1;
    skipWhitespace(position);
    constexpr plat::WStringView kOpen = u"<![CDATA[";
    if (e.endOpen - position >= 12 && text.compare(size_t(position), kOpen.size(), kOpen) == 0) {
        const int32_t inner = position + int32_t(kOpen.size());
        const plat::WStringView rest =
            plat::WStringView(text).substr(size_t(inner), size_t(e.endOpen - inner));
        const size_t close = rest.find(u"]]>");
        if (close != plat::WStringView::npos) return plat::WString(rest.substr(0, close));
    }
    return decodeText(e.startClose + 1, e.endOpen - 1);
}
