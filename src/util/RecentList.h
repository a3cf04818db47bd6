// The stocks the user looked at last, newest first, at most 20. Pages add to it ("addrecent"),
// requests carry its codes ("sys-laststocks"), and the engine keeps it in a file between
// runs as the text form "<code:name>,<code:name>". User-interface thread only.
#pragma once

#include <vector>

#include "platform/Str.h"

struct RecentEntry {
    plat::WString key;    // the stock code
    plat::WString value;  // the stock's name

    // Keys equal without regard to case.
    bool matchesKey(const RecentEntry& other) const;
    // "<key:value>".
    plat::WString toText() const;
    // "<key:value>" (pieces trimmed): the brackets are cut off whatever they are, and two
    // pieces around ":" become key and value; any other text leaves the entry unchanged.
    // True when the text was in the written form, "<", two pieces and ">".
    bool parse(plat::WStringView text);
};

class RecentList {
  public:
    static constexpr int kCapacity = 20;

    // At the front; an entry with the same key goes, and a full list drops its oldest.
    void add(const RecentEntry& entry);
    // The entries' text forms joined with ",".
    plat::WString toText() const;
    // The keys joined with ",".
    plat::WString keysText() const;
    // Adds the pieces of a text written by toText, so the list comes back in its order. A
    // piece that does not parse is an entry with empty key and value. True when every
    // piece was in the written form.
    bool parse(plat::WStringView text);
    const std::vector<RecentEntry>& entries() const { return items; }
    void clear() { items.clear(); }

  private:
    std::vector<RecentEntry> items;
};
