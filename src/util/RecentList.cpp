/*
 * Keeps a newest-first list without duplicate keys and converts it to and from text. add holds the
 * rules on order, duplicates and size, and parse goes through it too, so a restored list obeys the
 * same ones.
 */
#include "util/RecentList.h"

#include <algorithm>

#include "util/TextUtils.h"

bool RecentEntry::matchesKey(const RecentEntry& other) const {
    return plat::equalsNoCase(key, other.key);
}

plat::WString RecentEntry::toText() const {
    return u"<" + key + u":" + value + u">";
}

bool RecentEntry::parse(plat::WStringView text) {
    if (text.size() <= 2) return false;
    WStringList pieces = splitString(u':', text.substr(1, text.size() - 2));
    if (pieces.size() != 2) return false;
    key = std::move(pieces[0]);
    value = std::move(pieces[1]);
    return text.front() == u'<' && text.back() == u'>';
}

void RecentList::add(const RecentEntry& entry) {
    auto same = std::find_if(items.begin(), items.end(),
                             [&](const RecentEntry& e) { return e.matchesKey(entry); });
    // This comes before the capacity test so that re-adding a key to a full list, which leaves 19
    // entries here, drops no other entry.
    if (same != items.end()) items.erase(same);
    if (int(items.size()) >= kCapacity) items.pop_back();
    items.insert(items.begin(), entry);
}

plat::WString RecentList::toText() const {
    plat::WString text;
    for (const RecentEntry& e : items) {
        if (!text.empty()) text += u',';
        text += e.toText();
    }
    return text;
}

plat::WString RecentList::keysText() const {
    plat::WString text;
    for (size_t i = 0; i < items.size(); ++i) {
        // The index decides on the comma, not the text, which is still empty after an empty first
        // key.
        if (i) text += u',';
        text += items[i].key;
    }
    return text;
}

bool RecentList::parse(plat::WStringView text) {
    WStringList pieces = splitString(u',', text);
    bool whole = true;
    // add puts each entry in front, so the pieces go in last to first: "<a:1>,<b:2>" adds b, then
    // a, and the list reads a, b. Of two pieces with the same key the earlier one stays.
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
        RecentEntry entry;
        whole = entry.parse(*it) && whole;
        add(entry);
    }
    return whole;
}
