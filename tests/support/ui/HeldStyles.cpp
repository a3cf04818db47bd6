#include "support/ui/HeldStyles.h"

#include <gtest/gtest.h>

#include <vector>

namespace testsupport {

namespace {

std::vector<StyleRef>& held() {
    static std::vector<StyleRef> styles;
    return styles;
}

class ReleaseTestStyles : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override { held().clear(); }
};

// Linked only into binaries whose tests hold styles, and registered before main runs.
const bool releasedAfterEveryTest =
    (testing::UnitTest::GetInstance()->listeners().Append(new ReleaseTestStyles), true);

}  // namespace

Style* heldForTest(StyleRef style) {
    held().push_back(style);
    return style.get();
}

}  // namespace testsupport
