// Every quote table channel against packets written byte by byte from their layouts
// (tests/data/quotes/packets.dat): each case's table is built from its markup as a page
// builds it, its handler decodes the packets, and the titles, every cell's text, colour and
// change mark, and the paging scripts are those the file gives, written from the
// formatting rules.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>

#include "QuotePageFixture.h"
#include "quotes/LargeCapIndex.h"
#include "quotes/TableDataHandler.h"
#include "support/GoldenFile.h"

using namespace pagetest;

namespace {

// The bytes of a hex section: digits in any spacing, ";" to the line's end a comment.
std::vector<uint8_t> hexBytes(const std::string& text) {
    std::string digits;
    bool comment = false;
    for (char ch : text) {
        if (ch == '\n') comment = false;
        if (ch == ';') comment = true;
        if (!comment && std::isxdigit(static_cast<unsigned char>(ch))) digits.push_back(ch);
    }
    EXPECT_EQ(digits.size() % 2, 0u) << "odd number of hex digits";
    std::vector<uint8_t> out;
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
        out.push_back(uint8_t(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return out;
}

std::string colourText(int32_t colour) {
    if (colour < 0) return std::to_string(colour);
    char buf[8];
    std::snprintf(buf, sizeof buf, "%06X", unsigned(colour));
    return buf;
}

// The rows as the file writes them: "text@colour" (and "!" when changed), " | " between.
std::string cellsOf(const TableModel& m) {
    std::string out;
    for (int r = 0; r < m.getRowCount(); ++r) {
        if (r) out += "\n";
        for (int c = 0; c < m.getColumnCount(); ++c) {
            if (c) out += " | ";
            out += plat::toUtf8(m.getValueAt(c, r)) + "@" + colourText(m.getCellColor(c, r));
            if (m.getCellFlag(c, r)) out += "!";
        }
    }
    return out;
}

std::string headOf(const TableModel& m) {
    std::string out;
    for (int c = 0; c < m.getColumnCount(); ++c)
        out += (c ? " | " : "") + plat::toUtf8(m.getColumnName(c));
    return out;
}

class QuotePackets : public QuotePageTest {
  protected:
    // The quote tables a tag builds, in page order.
    std::vector<LargeCapIndex*> tables(const std::string& markup) {
        std::vector<LargeCapIndex*> out;
        for (Item* item : body(markup))
            if (auto* t = dynamic_cast<LargeCapIndex*>(item)) out.push_back(t);
        return out;
    }
};

TEST_F(QuotePackets, EachTableShowsWhatItsPacketsSay) {
    const auto cases = testsupport::readGoldenFile("quotes/packets.dat");
    ASSERT_FALSE(cases.empty());
    for (const auto& c : cases) {
        SCOPED_TRACE("packets.dat:" + std::to_string(c.line) + " " + c.argument("case"));
        std::vector<LargeCapIndex*> shown = tables(c.argument("tag"));
        ASSERT_FALSE(shown.empty());
        // The table the address belongs to, and the order book of a panel.
        LargeCapIndex* table = shown[0];
        LargeCapIndex* book = nullptr;
        for (LargeCapIndex* t : shown) (t->id == u"t" ? table : book) = t;
        TableModel* model = table->getModel();
        ASSERT_NE(model->getDataHandler(), nullptr);
        EXPECT_EQ(std::to_string(model->getDataHandler()->channelId), c.argument("channel"));
        EXPECT_EQ(plat::toUtf8(table->dataUrl), c.argument("path"));
        int delivered = 0;
        for (int k = 1; c.has("packet" + std::to_string(k)); ++k, ++delivered) {
            std::vector<uint8_t> bytes = hexBytes(c.text("packet" + std::to_string(k)));
            auto copy = std::make_unique<uint8_t[]>(bytes.size() + 1);
            std::copy(bytes.begin(), bytes.end(), copy.get());
            copy[bytes.size()] = 0;
            model->getDataHandler()->handle(std::move(copy), bytes.size());
            // What shows between the packets, where the file says.
            const std::string between = "cells" + std::to_string(k);
            if (c.has(between)) EXPECT_EQ(cellsOf(*model), c.text(between)) << between;
            if (c.has("book" + std::to_string(k)))
                EXPECT_EQ(book ? cellsOf(*book->getModel()) : "",
                          c.text("book" + std::to_string(k)));
        }
        EXPECT_GT(delivered, 0);
        if (c.has("head")) EXPECT_EQ(headOf(*model), c.text("head"));
        EXPECT_EQ(cellsOf(*model), c.text("cells"));
        if (c.has("book")) {
            ASSERT_NE(book, nullptr);
            EXPECT_EQ(cellsOf(*book->getModel()), c.text("book"));
        }
        if (c.has("up")) EXPECT_EQ(plat::toUtf8(table->upPageScript), c.argument("up"));
        if (c.has("down")) EXPECT_EQ(plat::toUtf8(table->downPageScript), c.argument("down"));
    }
}

}  // namespace
