// The values pages and actions keep in the engine between pages: memory variables (the
// "memsave" tag's, read by "switchforward", the refresh mode and addresses), page
// variables (set from an address's "$name=value&$" block, consumed by the next page's
// substitution), the session parameter of each "host:port" and the login state.
#pragma once

#include <cstddef>
#include <map>
#include <utility>

#include "platform/Str.h"

class BrowserVariables {
  public:
    // The memory variables kept at most: pages name them, so without a bound a server
    // would grow the map for the whole run. Past it a new name is not kept (names kept
    // still change).
    static constexpr std::size_t kMaxMemoryVariables = 1000;

    plat::WString memoryVariable(const plat::WString& name) const;
    void setMemoryVariable(const plat::WString& name, const plat::WString& value);

    plat::WString pageVariable(const plat::WString& name) const;
    void setPageVariable(const plat::WString& name, const plat::WString& value);
    void clearPageVariables() { pageVariables.clear(); }

    void setHostSession(const plat::WString& hostPort, const plat::WString& name,
                        const plat::WString& value);
    // False when the host has no session.
    bool hostSession(const plat::WString& hostPort, plat::WString& name,
                     plat::WString& value) const;

    // 1 while the user is logged in ("var-login" of the "memsave" tag).
    int loggedIn = 0;

  private:
    std::map<plat::WString, plat::WString> memoryVariables;
    std::map<plat::WString, plat::WString> pageVariables;
    std::map<plat::WString, std::pair<plat::WString, plat::WString>> hostSessions;
};
