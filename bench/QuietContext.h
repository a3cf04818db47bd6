// The page context of the page benchmarks: an engine that answers nothing, so only the
// build itself is measured.
#pragma once

#include "page/PageContext.h"

namespace bench {

class QuietContext : public PageContext {
  public:
    EventListener* eventListener() override { return nullptr; }
    CommandListener* commandListener() override { return nullptr; }
    CancelListener* cancelListener() override { return nullptr; }
    void runAction(const plat::WString&) override {}
    plat::WString pageVariable(const plat::WString&) override { return {}; }
    void clearPageVariables() override {}
    void setPageKey(PageKey, const plat::WString&) override {}
    std::optional<std::string> loadContent(const plat::WString&) override { return {}; }
    plat::WString lastStyleHref() override { return {}; }
    void setLastStyleHref(const plat::WString&) override {}
};

}  // namespace bench
