/*
 * Keeps ordered lists of codes, one per kind, in two vectors that share an index: listKinds[i]
 * tells the kind of lists[i]. FavouriteGroups finds the list for a kind and passes the call on to
 * its CodeList, which looks codes up by a linear scan. Only add makes a list; the other calls
 * treat a missing one as holding nothing.
 */
#include "util/FavouriteGroups.h"

#include <algorithm>

namespace {

// The lambda keeps a view, so the text behind code must outlive the predicate.
auto sameCode(plat::WStringView code) {
    return [code](const plat::WString& e) { return plat::equalsNoCase(e, code); };
}

}  // namespace

std::vector<plat::WString>::iterator CodeList::find(plat::WStringView code) {
    return std::find_if(entries.begin(), entries.end(), sameCode(code));
}

bool CodeList::add(const plat::WString& code) {
    if (contains(code)) return false;
    entries.push_back(code);
    return true;
}

bool CodeList::contains(plat::WStringView code) const {
    return std::any_of(entries.begin(), entries.end(), sameCode(code));
}

bool CodeList::remove(plat::WStringView code) {
    auto it = find(code);
    if (it == entries.end()) return false;
    // One erase is enough, since add lets no equal code in.
    entries.erase(it);
    return true;
}

bool CodeList::move(const plat::WString& code, bool up) {
    auto it = find(code);
    if (it == entries.end()) return false;
    // Moving "c" up in A, B, C writes B over the last entry and "c" before it, giving A, c, B.
    if (up && it != entries.begin()) {
        *it = *(it - 1);
        *(it - 1) = code;
    } else if (!up && it + 1 != entries.end()) {
        *it = *(it + 1);
        *(it + 1) = code;
    }
    return true;
}

int FavouriteGroups::kindFromName(plat::WStringView name) {
    if (plat::equalsNoCase(name, u"stock")) return kStock;
    if (plat::equalsNoCase(name, u"fund")) return kFund;
    return -1;
}

plat::WString FavouriteGroups::kindName(int kind) {
    if (kind == kStock) return u"stock";
    if (kind == kFund) return u"fund";
    return {};
}

// The pointer can go stale when add makes a list or clear runs, since the vector then moves or
// drops its elements.
CodeList* FavouriteGroups::findList(int kind) {
    for (size_t i = 0; i < listKinds.size(); ++i)
        if (listKinds[i] == kind) return &lists[i];
    return nullptr;
}

const CodeList* FavouriteGroups::list(int kind) const {
    return const_cast<FavouriteGroups*>(this)->findList(kind);
}

bool FavouriteGroups::add(int kind, const plat::WString& code) {
    CodeList* codes = findList(kind);
    if (!codes) {
        lists.emplace_back();
        // Both vectors must grow together, or the kinds would no longer match their lists.
        listKinds.push_back(kind);
        codes = &lists.back();
    }
    return codes->add(code);
}

bool FavouriteGroups::contains(int kind, plat::WStringView code) const {
    const CodeList* codes = list(kind);
    return codes && codes->contains(code);
}

bool FavouriteGroups::move(int kind, const plat::WString& code, bool up) {
    CodeList* codes = findList(kind);
    return codes && codes->move(code, up);
}

bool FavouriteGroups::remove(int kind, plat::WStringView code) {
    CodeList* codes = findList(kind);
    return codes && codes->remove(code);
}

void FavouriteGroups::clear() {
    lists.clear();
    listKinds.clear();
}

plat::WString FavouriteGroups::joinedCodes(int kind) const {
    plat::WString text;
    if (const CodeList* codes = list(kind)) {
        for (const plat::WString& code : codes->codes()) {
            if (code.empty()) continue;
            // The comma depends on text already gathered, so "A", an empty code and "B" give
            // "A,B".
            if (!text.empty()) text += u',';
            text += code;
        }
    }
    return text;
}
