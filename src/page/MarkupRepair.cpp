#include "page/MarkupRepair.h"

#include <algorithm>
#include <vector>

#include "util/UnitScan.h"

namespace {

using View = plat::WStringView;
constexpr size_t npos = View::npos;
constexpr View kTextBreak = u"</text><text>";

// Block searches (see UnitScan.h) with string_view's conventions.
size_t findUnit(View v, char16_t c, size_t from) {
    if (from >= v.size()) return npos;
    const char16_t* end = v.data() + v.size();
    const char16_t* at = unitscan::find(v.data() + from, end, c);
    return at == end ? npos : size_t(at - v.data());
}

size_t findText(View v, View what, size_t from) {
    if (from >= v.size()) return npos;
    const char16_t* end = v.data() + v.size();
    const char16_t* at = unitscan::findText(v.data() + from, end, what.data(), what.size());
    return at == end ? npos : size_t(at - v.data());
}

bool isSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

View trimView(View v) {
    size_t b = 0, e = v.size();
    while (b < e && isSpace(v[b])) ++b;
    while (e > b && isSpace(v[e - 1])) --e;
    return v.substr(b, e - b);
}

bool isBlank(View v) {
    for (char16_t c : v)
        if (!isSpace(c)) return false;
    return true;
}

bool contains(View text, View what) {
    return text.find(what) != npos;
}

bool isTextEnd(View endTag) {
    return plat::equalsNoCase(endTag, u"</text>") || plat::equalsNoCase(endTag, u"</tx>");
}

// Loose body text as text elements, one per line; a first line feed is dropped.
void wrapLooseText(View gap, plat::WString& out) {
    out.append(u"<text>");
    const size_t inner = out.size();
    for (size_t i = !gap.empty() && gap[0] == u'\n' ? 1 : 0; i < gap.size(); ++i) {
        if (gap[i] == u'\n')
            out.append(kTextBreak);
        else
            out.push_back(gap[i]);
    }
    if (out.size() - inner > kTextBreak.size() && View(out).ends_with(kTextBreak))
        out.resize(out.size() - kTextBreak.size());
    out.append(u"</text>");
}

// One tag inside a text element: {start tag, the text after it, its end tag}, and the text
// after its end tag. textOwner is the nearest enclosing text record, whose tags wrap text
// that has to leave this record.
struct Record {
    View startTag;
    View content;
    plat::WString endTag;  // empty for "<x .../>"
    View tail;
    int textOwner = -1;
};

// Reads the record whose "<" is at `open`; `next` is the "<" after its content (or the end).
bool readRecord(View src, size_t open, Record& r, size_t& next) {
    const size_t gt = findUnit(src, u'>', open + 1);
    if (gt == npos) return false;
    r.startTag = trimView(src.substr(open, gt - open + 1));
    next = findUnit(src, u'<', gt + 1);
    if (next == npos) next = src.size();
    r.content = trimView(src.substr(gt + 1, next - gt - 1));
    r.endTag.clear();
    if (src[gt - 1] != u'/') {
        View name = r.startTag.substr(1);
        name = name.substr(0, name.find(u' '));
        r.endTag.append(u"</").append(name);
        if (!name.ends_with(u'>')) r.endTag.push_back(u'>');
    }
    return true;
}

enum class Outcome { Cancel, Unchanged, Rewritten };

class TextElementReader {
  public:
    explicit TextElementReader(View source) : src(source) {}

    // Reads the text element at `open`. `end` is where the walk goes on: after its end tag,
    // or after its start tag when a nested tag has no ">".
    Outcome read(size_t open, size_t& end) {
        records.clear();
        Record first;
        size_t pos = 0;
        if (!readRecord(src, open, first, pos)) return Outcome::Unchanged;
        end = findUnit(src, u'>', open) + 1;
        if (first.endTag.empty()) return Outcome::Unchanged;
        records.push_back(first);
        stack.assign(1, 0);
        bool nested = false;
        while (!stack.empty() && pos < src.size()) {
            if (records[stack.back()].endTag.empty()) {
                stack.pop_back();
            } else if (src.compare(pos, 2, u"</") == 0) {
                const size_t closed = stack.back();
                const View endTag = records[closed].endTag;
                if (!plat::equalsNoCase(src.substr(pos, endTag.size()), endTag))
                    return Outcome::Cancel;
                stack.pop_back();
                pos += endTag.size();
                if (stack.empty()) break;
                const size_t lt = std::min(findUnit(src, u'<', pos), src.size());
                records[closed].tail = trimView(src.substr(pos, lt - pos));
                pos = lt;
            } else {
                Record r;
                if (!readRecord(src, pos, r, pos)) return Outcome::Unchanged;
                r.textOwner = nearestTextRecord();
                records.push_back(r);
                stack.push_back(records.size() - 1);
                nested = true;
            }
        }
        if (!stack.empty()) return Outcome::Cancel;
        end = pos;
        return nested ? Outcome::Rewritten : Outcome::Unchanged;
    }

    // The records in document order, text moved out of non-text records into text elements.
    void write(plat::WString& out) const {
        for (const Record& r : records) {
            const bool plain =
                r.content.empty() || isTextEnd(r.endTag) || plat::equalsNoCase(r.endTag, u"</a>");
            if (plain) {
                out.append(r.startTag).append(r.content).append(r.endTag);
            } else if (r.textOwner >= 0) {
                out.append(r.startTag).append(r.endTag);
                wrap(r.textOwner, r.content, out);
            }
            if (!r.tail.empty() && r.textOwner >= 0) wrap(r.textOwner, r.tail, out);
        }
    }

  private:
    int nearestTextRecord() const {
        for (size_t i = stack.size(); i-- > 0;)
            if (isTextEnd(records[stack[i]].endTag)) return int(stack[i]);
        return -1;
    }

    void wrap(int owner, View text, plat::WString& out) const {
        const Record& t = records[size_t(owner)];
        out.append(t.startTag).append(text).append(t.endTag);
    }

    View src;
    std::vector<Record> records;
    std::vector<size_t> stack;  // open records, innermost last
};

// At most seven characters after "<", and none past the tag's ">": what the walk looks at
// to recognise body and text tags. (Reading past the ">" would take "<by><tx>" for a text
// element and empty the body.)
View tagHead(View src, size_t open) {
    const View head = src.substr(open + 1, 7);
    return head.substr(0, head.find(u'>'));
}

bool opensBody(View head) {
    return contains(head, u"body") || contains(head, u"by");
}

// Whether a tag head names a text element: "text" or "tx" anywhere in it.
bool namesText(View head) {
    for (size_t i = 0; i + 1 < head.size(); ++i) {
        if (head[i] != u't') continue;
        if (head[i + 1] == u'x' || head.substr(i).starts_with(u"text")) return true;
    }
    return false;
}

}  // namespace

plat::WString preprocessMarkup(View page) {
    // The text is copied only when a "&nbsp;" has to go; the repair writes one new text.
    plat::WString spaced;
    View work = page;
    if (findText(page, u"&nbsp;", 0) != npos) {
        spaced.assign(page);
        plat::replaceAll(spaced, u"&nbsp;", u" ");
        work = spaced;
    }
    const size_t first = findUnit(work, u'<', 0);
    if (first == npos) return plat::WString(work);
    const View src = work.substr(first);
    plat::WString out;
    out.reserve(src.size() + src.size() / 8);
    // What is left as it stands goes over in long runs: src before `copied` is in out.
    size_t copied = 0;
    const auto copyUpTo = [&](size_t end) {
        out.append(src.substr(copied, end - copied));
        copied = end;
    };
    bool body = false;
    TextElementReader reader(src);
    for (size_t open = 0;;) {
        size_t after = 0;
        if (src.compare(open, 4, u"<!--") == 0) {
            const size_t close = findText(src, u"-->", open + 4);
            if (close == npos) break;
            after = close + 3;
        } else {
            const size_t gt = findUnit(src, u'>', open + 1);
            if (gt == npos) break;
            const View head = tagHead(src, open);
            if (!body && opensBody(head)) body = true;
            after = gt + 1;
            if (body && !head.starts_with(u'/') && namesText(head)) {
                const Outcome outcome = reader.read(open, after);
                if (outcome == Outcome::Cancel) return plat::WString(page);
                if (outcome == Outcome::Rewritten) {
                    copyUpTo(open);
                    reader.write(out);
                    copied = after;
                }
            }
        }
        const size_t lt = findUnit(src, u'<', after);
        if (lt == npos) break;
        // The tag after the gap decides, so text just before "<body>" is body text too.
        if (!body && src.compare(lt, 4, u"<!--") != 0 && opensBody(tagHead(src, lt))) body = true;
        const View gap = src.substr(after, lt - after);
        if (body && !isBlank(gap)) {
            copyUpTo(after);
            wrapLooseText(gap, out);
            copied = lt;
        }
        open = lt;
    }
    copyUpTo(src.size());
    return out;
}
