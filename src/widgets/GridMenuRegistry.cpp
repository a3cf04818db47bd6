/*
 * Keeps plain pointers to grids it does not own, so each grid has to remove itself before it dies.
 */
#include "widgets/GridMenuRegistry.h"

void GridMenuRegistry::add(const plat::WString& gid, GridMenuItem* grid) {
    grids_[gid] = grid;
}

void GridMenuRegistry::remove(const plat::WString& gid, GridMenuItem* grid) {
    auto it = grids_.find(gid);
    if (it != grids_.end() && it->second == grid) grids_.erase(it);
}

GridMenuItem* GridMenuRegistry::find(const plat::WString& gid) const {
    auto it = grids_.find(gid);
    return it == grids_.end() ? nullptr : it->second;
}

GridMenuRegistry& gridMenuRegistry() {
    // Not destroyed at exit, so late grid destructors can still unregister.
    static GridMenuRegistry* registry = new GridMenuRegistry;
    return *registry;
}
