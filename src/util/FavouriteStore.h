// The favourites of every user known in this run: the groups by user name (the name index,
// ordered by code unit), the current user's name and group. Pages add and replace codes in
// the current group, requests carry its codes, quote lists filter by it; the engine loads
// and saves the whole store as the favourites file. User-interface thread only.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/Str.h"
#include "util/FavouriteGroups.h"

class FavouriteStore {
  public:
    // The user whose favourites are in use after start-up.
    static constexpr char16_t kDefaultUser[] = u"10010002";

    // Makes `name` the current user: its group, made (empty) and entered in the name
    // index when there is none, so a user chosen during a run keeps the codes added for it.
    void selectUser(const plat::WString& name);
    FavouriteGroups* currentGroup() const { return current; }
    const plat::WString& currentUser() const { return currentName; }

    // A group of the favourites file: entered under its name unless one is there already
    // (the first record of a name wins); false when it was dropped.
    bool addGroup(std::unique_ptr<FavouriteGroups> group);
    FavouriteGroups* find(const plat::WString& name) const;
    // The non-empty codes of the kind in the group of the user, joined with ","; empty
    // without such a group or list.
    plat::WString favouriteCodes(int kind, const plat::WString& user) const;
    // Every group in name order.
    const std::map<plat::WString, std::unique_ptr<FavouriteGroups>>& groups() const {
        return byName;
    }
    void clear();

  private:
    std::map<plat::WString, std::unique_ptr<FavouriteGroups>> byName;
    plat::WString currentName;
    FavouriteGroups* current = nullptr;
};
