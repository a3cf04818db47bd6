// A test of the quote-widget tags: the toolkit environment, the fake engine with its
// navigation handler, and the items that a page body of quote tags gives.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WidgetPageContext.h"
#include "page/PageBuilder.h"
#include "page/StyleSheet.h"
#include "ui/Container.h"
#include "ui/ToolkitFixture.h"

namespace pagetest {

class QuotePageTest : public ::testing::Test {
  protected:
    void SetUp() override { globalStyleRules().clear(); }
    void TearDown() override { globalStyleRules().clear(); }
    // The top-level items of a page whose body is the markup; the page is kept in `page`.
    std::vector<Item*> body(const std::string& markup) {
        builder = std::make_unique<PageBuilder>();
        std::string text = "<qdml><body>" + markup + "</body></qdml>";
        EXPECT_EQ(builder->parsePage(text.c_str(), &ctx), 1);
        page = builder->takeScreen();
        return page ? page->getContent()->getItems() : std::vector<Item*>{};
    }
    uitest::ToolkitEnv env;
    WidgetPageContext ctx;
    std::unique_ptr<PageBuilder> builder;
    std::unique_ptr<Screen> page;
};

}  // namespace pagetest
