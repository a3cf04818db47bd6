// One user's favourite stocks and funds: a list of codes per kind (0 stock, 1 fund), kept
// in the order in which the kinds were first used. Codes are compared without regard to
// case and a list never holds two equal codes. A list is made by the first code of its
// kind and stays when it becomes empty.
#pragma once

#include <vector>

#include "platform/Str.h"

class CodeList {
  public:
    // Appends the code unless the list holds it; true when appended.
    bool add(const plat::WString& code);
    bool contains(plat::WStringView code) const;
    // Removes the first equal entry; false when there is none.
    bool remove(plat::WStringView code);
    // Swaps the code with its neighbour towards the start (up) or the end; the code as
    // spelled in the call takes the neighbour's place. Nothing moves at the list's edge.
    // False only when the code is not in the list.
    bool move(const plat::WString& code, bool up);
    const std::vector<plat::WString>& codes() const { return entries; }

  private:
    std::vector<plat::WString>::iterator find(plat::WStringView code);
    std::vector<plat::WString> entries;
};

class FavouriteGroups {
  public:
    static constexpr int kStock = 0;
    static constexpr int kFund = 1;

    // "stock" 0, "fund" 1, anything else -1 (case ignored).
    static int kindFromName(plat::WStringView name);
    // 0 "stock", 1 "fund", anything else empty.
    static plat::WString kindName(int kind);

    bool add(int kind, const plat::WString& code);
    bool contains(int kind, plat::WStringView code) const;
    bool move(int kind, const plat::WString& code, bool up);
    bool remove(int kind, plat::WStringView code);
    // Drops every list.
    void clear();

    // The kind's list; null when the group has none.
    const CodeList* list(int kind) const;
    // The kinds of the lists, in list order.
    const std::vector<int>& kinds() const { return listKinds; }
    bool hasLists() const { return !lists.empty(); }
    // The non-empty codes of the kind joined with ","; empty without such a list.
    plat::WString joinedCodes(int kind) const;

    plat::WString name;

  private:
    CodeList* findList(int kind);
    std::vector<CodeList> lists;
    std::vector<int> listKinds;  // parallel to lists
};
