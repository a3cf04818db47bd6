/*
 * Checks preprocessMarkup(), which among other things wraps loose text in text elements, against
 * the pairs of a golden file and in two direct tests, one for line ends and one for a very large
 * page.
 */
#include <gtest/gtest.h>

#include "page/MarkupRepair.h"
#include "support/GoldenFile.h"

namespace {

TEST(MarkupRepairGolden, Cases) {
    const auto cases = testsupport::readGoldenFile("page/markup_repair.dat");
    ASSERT_FALSE(cases.empty());
    for (const auto& c : cases) {
        SCOPED_TRACE("markup_repair.dat:" + std::to_string(c.line));
        const std::string input = c.text("data");
        const std::string expected = c.has("unchanged") ? input : c.text("expected");
        EXPECT_EQ(plat::toUtf8(preprocessMarkup(plat::fromUtf8(input))), expected);
    }
}

TEST(MarkupRepair, CarriageReturnsStayWithTheirLine) {
    // Each line becomes a text element of its own. The line feed is dropped as the separator,
    // while the carriage return before it stays inside the element.
    EXPECT_EQ(preprocessMarkup(u"<qd><body>x\r\ny\r\n</body></qd>"),
              u"<qd><body><text>x\r</text><text>y\r</text></body></qd>");
}

TEST(MarkupRepair, LargePageStaysLinear) {
    // 20000 text elements with a nested link each: a quadratic pass would take minutes.
    plat::WString page = u"<qdml><body>";
    for (int i = 0; i < 20000; ++i) page += u"<text>a<a href='u'>b</a>c</text>\n";
    page += u"</body></qdml>";
    const plat::WString out = preprocessMarkup(page);
    // Each link must be followed by its "c" in a new text element, which makes one match per line.
    size_t tails = 0;
    for (size_t at = out.find(u"</a><text>c</text>"); at != plat::WString::npos;
         at = out.find(u"</a><text>c</text>", at + 1))
        ++tails;
    EXPECT_EQ(tails, 20000u);
}

}  // namespace
