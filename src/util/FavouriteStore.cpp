/*
 * Holds one group per user name in a map that owns it, plus a plain pointer to the current user's
 * group. That pointer stays good while groups are added, as the group objects do not move; clear
 * destroys them and so sets it to null until selectUser runs again.
 */
#include "util/FavouriteStore.h"

void FavouriteStore::selectUser(const plat::WString& name) {
    currentName = name;
    auto it = byName.find(name);
    if (it == byName.end()) {
        auto group = std::make_unique<FavouriteGroups>();
        group->name = name;
        it = byName.emplace(name, std::move(group)).first;
    }
    current = it->second.get();
}

bool FavouriteStore::addGroup(std::unique_ptr<FavouriteGroups> group) {
    if (!group) return false;
    const plat::WString name = group->name;
    // emplace keeps a group already under the name; the new one is then freed by the end of the
    // call.
    return byName.emplace(name, std::move(group)).second;
}

FavouriteGroups* FavouriteStore::find(const plat::WString& name) const {
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second.get();
}

plat::WString FavouriteStore::favouriteCodes(int kind, const plat::WString& user) const {
    const FavouriteGroups* group = find(user);
    return group ? group->joinedCodes(kind) : plat::WString();
}

void FavouriteStore::clear() {
    byName.clear();
    currentName.clear();
    current = nullptr;
}
