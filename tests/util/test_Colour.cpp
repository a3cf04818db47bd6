/*
 * Checks how colour texts become COLORREF values. Names are turned into six hex digits, hex digits
 * into a number, and parseColour joins both ways and adds a success flag.
 */
#include "util/Colour.h"

#include <gtest/gtest.h>

namespace {

std::string show(plat::WStringView s) {
    return plat::toUtf8(s);
}

// The match is case-sensitive and knows one spelling: "Red" and "grey" give an empty text, as any
// unknown name does.
TEST(ColourNameToHex, SeventeenNamesMatchedExactly) {
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"aqua", u"00ffff"},   {u"black", u"000000"},
        {u"blue", u"0000ff"},   {u"fuchsia", u"ff00ff"},
        {u"gray", u"808080"},   {u"green", u"008000"},
        {u"lime", u"00ff00"},   {u"maroon", u"800000"},
        {u"navy", u"000080"},   {u"olive", u"808000"},
        {u"orange", u"ffa500"}, {u"purple", u"800080"},
        {u"red", u"ff0000"},    {u"silver", u"c0c0c0"},
        {u"teal", u"008080"},   {u"white", u"ffffff"},
        {u"yellow", u"ffff00"}, {u"Red", u""},
        {u"grey", u""},         {u"", u""},
        {u"红", u""},
    };
    for (const auto& [name, hex] : cases) EXPECT_EQ(colourNameToHex(name), hex) << show(name);
}

// The text is in red, green, blue order, but a COLORREF keeps red in its lowest byte, so "123456"
// becomes 0x563412. Bad text gives 0, the same as black, so this function cannot report an error.
TEST(ParseHex, ReadsRrggbbIntoColorref) {
    const std::pair<const char16_t*, plat::COLORREF> cases[] = {
        {u"ff0000", plat::RGB(0xff, 0, 0)},
        {u"00ff00", plat::RGB(0, 0xff, 0)},
        {u"0000FF", plat::RGB(0, 0, 0xff)},
        {u"123456", plat::RGB(0x12, 0x34, 0x56)},
        {u"12345678", plat::RGB(0x12, 0x34, 0x56)},  // only six characters are read
        {u"fff", plat::RGB(0, 0x0f, 0xff)},          // the number 0x000fff
        {u"", 0},
        {u"zz", 0},
        {u"0x12", plat::RGB(0, 0, 0x12)},  // "%x" accepts a prefix
    };
    for (const auto& [text, colour] : cases) EXPECT_EQ(parseHex(text), colour) << show(text);
}

TEST(ParseColour, HashHexOrNameElseUntouched) {
    struct Case {
        const char16_t* text;
        bool ok;
        // Looked at only when ok is true.
        plat::COLORREF colour;
    } cases[] = {
        {u"#FF0000", true, plat::RGB(0xff, 0, 0)},
        {u"red", true, plat::RGB(0xff, 0, 0)},
        {u"orange", true, plat::RGB(0xff, 0xa5, 0)},
        {u"#12345", true, plat::RGB(0x01, 0x23, 0x45)},
        {u"#00ff7f", true, plat::RGB(0, 0xff, 0x7f)},
        {u"Red", false, 0},
        {u"#", false, 0},
        {u"", false, 0},
        {u"#gg0000", false, 0},
        {u"ff0000", false, 0},  // hex without "#" is looked up as a name
        {u"#红色", false, 0},
    };
    for (const auto& c : cases) {
        // A start value that no case produces, so a failed parse that still wrote to the output
        // would be noticed.
        plat::COLORREF colour = 0xabcdef;
        EXPECT_EQ(parseColour(c.text, colour), c.ok) << show(c.text);
        EXPECT_EQ(colour, c.ok ? c.colour : 0xabcdefu) << show(c.text);
    }
}

}  // namespace
