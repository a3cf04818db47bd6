// The cursor of XmlDocument and the getters that cut values out of the text.
#include <array>

#include "page/XmlDocument.h"
#include "page/XmlUnits.h"
#include "util/UnitScan.h"

namespace {

// decodeText compares each name with the text right after an ampersand, so a reference without its
// semicolon, or one outside the table such as a numeric one, stays as written.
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

// Position 0 starts at the parent's first child; any other position starts at the sibling after
// it, and parent is then not read. Returns 0 when nothing matches, which no element uses because
// record 0 is the document.
[[gnu::noinline]] int32_t XmlDocument::findChildElement(int32_t parent, int32_t position,
                                                        plat::WStringView name) const {
    int32_t candidate = position != 0 ? elements[size_t(position)].nextSibling
                                      : elements[size_t(parent)].firstChild;
    if (name.empty()) return candidate;
    for (; candidate != 0; candidate = elements[size_t(candidate)].nextSibling)
        if (matchName(nameAt(candidate), name)) return candidate;
    return 0;
}

// The first attribute name of the start tag that matches decides; with no name, the first
// attribute name is the answer itself. The look-up is a leaf: the rare work is called.
plat::WStringView XmlDocument::getAttributeViewAt(int32_t index, plat::WStringView name) const {
    // The cursor state gates even an explicit index: after intoElement, while the cursor stands
    // before the first child, the result is empty whatever index is passed.
    if (index == 0 || !onElement) return {};
    const XmlElementPos& e = elements[size_t(index)];
    if (e.attributeCount == 0) return {};
    XmlAttributePos* a = attributes.get() + e.firstAttribute;
    if (name.empty()) return firstAttributeName(*a);
    const char16_t* const base = text.get();
    for (XmlAttributePos* end = a + e.attributeCount; a != end; ++a) {
        const char16_t* const at = base + a->nameStart;
        if (*at != name[0]) continue;  // the common miss, before any compare
        if (!xmlunit::matchesName(at, a->nameLength, name)) continue;
        return valueOf(*a);
    }
    return {};
}

// One walk over the attributes for what two look-ups would give: the first `name`'s value
// unless it is empty, else the first `alias`'s.
plat::WStringView XmlDocument::getAttributeViewOr(plat::WStringView name,
                                                  plat::WStringView alias) const {
    // An empty name asks getAttributeViewAt for the first attribute name, and the walk below reads
    // name[0] and alias[0], so these cases go through separate look-ups.
    if (name.empty() || alias.empty()) {
        const plat::WStringView value = getAttributeView(name);
        return value.empty() && !alias.empty() ? getAttributeView(alias) : value;
    }
    if (currentIndex == 0 || !onElement) return {};
    const XmlElementPos& e = elements[size_t(currentIndex)];
    XmlAttributePos* a = attributes.get() + e.firstAttribute;
    const char16_t* const base = text.get();
    // Only the place of the first alias is kept during the walk; its value is read, and decoded if
    // need be, once name has turned out absent or empty.
    XmlAttributePos* aliasAt = nullptr;
    bool nameSeen = false;
    for (XmlAttributePos* end = a + e.attributeCount; a != end; ++a) {
        const char16_t* const at = base + a->nameStart;
        if (!nameSeen && *at == name[0] && xmlunit::matchesName(at, a->nameLength, name)) {
            // Later duplicates of name are ignored even when the first is empty: with name a and
            // alias b, the attributes a="" a="x" b="y" give y.
            nameSeen = true;
            const plat::WStringView value = valueOf(*a);
            if (!value.empty()) return value;
        }
        if (!aliasAt && *at == alias[0] && xmlunit::matchesName(at, a->nameLength, alias))
            aliasAt = a;
    }
    return aliasAt ? valueOf(*aliasAt) : plat::WStringView();
}

plat::WStringView XmlDocument::valueOf(XmlAttributePos& a) const {
    // The sign test must come first: a negative valueStart is a place in decodedValues, not an
    // offset that could be searched in the text.
    return a.valueStart >= 0 && !xmlunit::contains(text.get() + a.valueStart, a.valueLength, u'&')
               ? textAt(a.valueStart, a.valueLength)
               : decodedValue(a);
}

[[gnu::noinline]] plat::WStringView XmlDocument::firstAttributeName(
    const XmlAttributePos& a) const {
    const plat::WStringView first = textAt(a.nameStart, a.nameLength);
    if (first.find(u'&') == plat::WStringView::npos) return first;
    return decodedValues.emplace_back(decodeText(a.nameStart, a.nameStart + a.nameLength - 1));
}

// A value with an entity, decoded once and kept.
[[gnu::noinline]] plat::WStringView XmlDocument::decodedValue(XmlAttributePos& a) const {
    if (a.valueStart < 0) return decodedValues[size_t(-1 - a.valueStart)];
    decodedValues.push_back(decodeText(a.valueStart, a.valueStart + a.valueLength - 1));
    // The first decoded value gets -1, the third -3, which the test at the top turns back into
    // place 2. Since valueStart is never negative for a value still in the text, the sign alone
    // tells the two apart.
    a.valueStart = -1 - int32_t(decodedValues.size() - 1);
    return decodedValues.back();
}

// Both positions are inclusive, so an empty range arrives as end = start - 1 and gives an empty
// string.
plat::WString XmlDocument::decodeText(int32_t start, int32_t end) const {
    if (end < start) return {};
    const char16_t* p = text.get() + start;
    const char16_t* const stop = text.get() + end + 1;
    const char16_t* amp = unitscan::find(p, stop, u'&');
    if (amp == stop) return plat::WString(p, stop);
    plat::WString out;
    out.reserve(size_t(stop - p));
    while (amp != stop) {
        out.append(p, amp);
        const plat::WStringView rest(amp + 1, size_t(stop - amp - 1));
        char16_t decoded = u'&';
        // Without a table match only the ampersand itself is consumed and copied, and the text
        // after it is kept as it stands.
        size_t used = 1;
        for (const Entity& e : kEntities) {
            if (rest.starts_with(e.name)) {
                decoded = e.value;
                used += e.name.size();
                break;
            }
        }
        out.push_back(decoded);
        // The search resumes behind the entity in the source, so decoded output is never decoded
        // again: "&amp;lt;" becomes "&lt;", not "<".
        p = amp + used;
        amp = unitscan::find(p, stop, u'&');
    }
    out.append(p, stop);
    return out;
}

plat::WString XmlDocument::getDataAt(int32_t index) const {
    if (index == 0) return {};
    const XmlElementPos& e = elements[size_t(index)];
    // An element with children has no data here. The second test finds the empty form: in "<a/>"
    // endOpen is 2 and startClose 3, while "<a></a>" has 3 and 2 and ends up as an empty range in
    // decodeText.
    if (e.firstChild != 0 || e.startClose == e.endOpen + 1) return {};
    int32_t position = e.startClose + 1;
    // The skipped blanks matter only for recognising a CDATA section; ordinary text is decoded
    // from startClose + 1 and keeps its leading blanks.
    skipWhitespace(position);
    constexpr plat::WStringView kOpen = u"<![CDATA[";
    // Twelve units are the 9 of the opening mark plus the 3 of "]]>", the shortest complete
    // section.
    if (e.endOpen - position >= 12 && textAt(position, int32_t(kOpen.size())) == kOpen) {
        const int32_t inner = position + int32_t(kOpen.size());
        const plat::WStringView rest = textAt(inner, e.endOpen - inner);
        const size_t close = rest.find(u"]]>");
        // The section is returned without entity decoding, and whatever follows its first "]]>" is
        // left out.
        if (close != plat::WStringView::npos) return plat::WString(rest.substr(0, close));
    }
    return decodeText(e.startClose + 1, e.endOpen - 1);
}
