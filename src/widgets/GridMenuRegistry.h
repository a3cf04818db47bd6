// The process-wide table of icon grid menus by their "gid", through which the markup's
// "loginstatus" tag of a later page replaces a cell's picture. User-interface thread only.
#pragma once

#include <map>

#include "platform/Str.h"

class GridMenuItem;

class GridMenuRegistry {
  public:
    // A later grid with the same gid takes the entry.
    void add(const plat::WString& gid, GridMenuItem* grid);
    // Removes the entry only while it still names this grid.
    void remove(const plat::WString& gid, GridMenuItem* grid);
    GridMenuItem* find(const plat::WString& gid) const;
    bool empty() const { return grids_.empty(); }

  private:
    std::map<plat::WString, GridMenuItem*> grids_;
};

GridMenuRegistry& gridMenuRegistry();
