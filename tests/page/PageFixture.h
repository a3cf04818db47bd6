// A page-builder test: the toolkit environment of a 240x320 screen, a fake engine, fresh
// style tables and a helper that parses a page.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FakePageContext.h"
#include "page/PageBuilder.h"
#include "page/StyleSheet.h"
#include "ui/ToolkitFixture.h"

namespace pagetest {

class PageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        globalStyleRules().clear();
        styleFileRules().clear();
    }
    void TearDown() override {
        globalStyleRules().clear();
        styleFileRules().clear();
    }

    // Parses the page (UTF-8) with a fresh builder kept in `builder`; the result of parsePage.
    int parse(const std::string& page, PageRecordView* record = nullptr, int screenId = -1) {
        builder = std::make_unique<PageBuilder>();
        return builder->parsePage(page.c_str(), &ctx, u"host:80", record, screenId);
    }
    // Parses the page and takes its screen.
    std::unique_ptr<Screen> build(const std::string& page) {
        EXPECT_EQ(parse(page), 1) << page;
        return builder->takeScreen();
    }

    uitest::ToolkitEnv env;
    FakePageContext ctx;
    std::unique_ptr<PageBuilder> builder;
};

}  // namespace pagetest
