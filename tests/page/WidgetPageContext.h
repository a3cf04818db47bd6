// The fake engine of the page tests with what the widget tags ask for besides: the
// navigation handler that records picture requests and the page base.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "FakePageContext.h"

namespace pagetest {

class WidgetPageContext : public FakePageContext, public NavigationHandler {
  public:
    NavigationHandler* navigationHandler() override { return this; }
    plat::WString currentPageBase() override { return base; }
    void openUrl(const plat::WString& url, int, int) override {
        opened.push_back(plat::toUtf8(url));
    }
    int getRefreshMode() override { return 2; }

    plat::WString base;
    std::vector<std::string> opened;
};

}  // namespace pagetest
