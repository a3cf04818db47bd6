/*
 * Keeps the engine's named values in three maps, looked up with find so that reading a name does
 * not add it. Memory variables are bounded in number, page variables stay until overwritten or
 * cleared, and a host holds one session pair at a time.
 */
#include "engine/BrowserVariables.h"

namespace {

plat::WString lookup(const std::map<plat::WString, plat::WString>& map, const plat::WString& name) {
    // An unknown name gives an empty string, so callers cannot tell it from a name set to empty.
    auto it = map.find(name);
    return it == map.end() ? plat::WString() : it->second;
}

}  // namespace

plat::WString BrowserVariables::memoryVariable(const plat::WString& name) const {
    return lookup(memoryVariables, name);
}

void BrowserVariables::setMemoryVariable(const plat::WString& name, const plat::WString& value) {
    auto it = memoryVariables.find(name);
    if (it != memoryVariables.end())
        it->second = value;
    else if (memoryVariables.size() < kMaxMemoryVariables)
        memoryVariables.emplace(name, value);
}

plat::WString BrowserVariables::pageVariable(const plat::WString& name) const {
    return lookup(pageVariables, name);
}

void BrowserVariables::setPageVariable(const plat::WString& name, const plat::WString& value) {
    pageVariables[name] = value;
}

void BrowserVariables::setHostSession(const plat::WString& hostPort, const plat::WString& name,
                                      const plat::WString& value) {
    hostSessions[hostPort] = {name, value};
}

bool BrowserVariables::hostSession(const plat::WString& hostPort, plat::WString& name,
                                   plat::WString& value) const {
    auto it = hostSessions.find(hostPort);
    // On false, name and value keep whatever the caller had in them.
    if (it == hostSessions.end()) return false;
    name = it->second.first;
    value = it->second.second;
    return true;
}
