// Events: their fields after construction, the cell event's text and kind tests.
#include <gtest/gtest.h>

#include "ui/Event.h"

namespace {

TEST(Events, ConstructorsFillOnlyTheirFields) {
    Event plain(u"forward(a)");
    EXPECT_EQ(plain.name, u"forward(a)");
    EXPECT_TRUE(plain.secondText.empty() && plain.kind.empty() && plain.action.empty());
    EXPECT_EQ(plain.source, nullptr);

    // With a string and two integers the text goes into secondText and name stays empty, so code
    // that dispatches on name finds nothing here.
    Event response(u"http://x/y", -1, 0);
    EXPECT_TRUE(response.name.empty());
    EXPECT_EQ(response.secondText, u"http://x/y");
    EXPECT_EQ(response.firstInt, -1);
    EXPECT_EQ(response.secondInt, 0);

    KeyEvent key(u"up", u"back()");
    EXPECT_EQ(key.name, u"back()");  // the bound action is what the listener runs
    EXPECT_EQ(key.keyLabel, u"up");

    // Unlike KeyEvent, which stores its second argument in name, this event keeps it in action.
    TextFieldEvent field(u"f", u"submit()");
    EXPECT_EQ(field.action, u"submit()");
}

TEST(Events, CellEventTextNamesColumnRowAndValue) {
    EXPECT_EQ(TableCellEvent(u"n", 2, 5, u"abc", u"a()").toString(), u"(x,y):2,5 value: abc");
    // The value is appended as it stands. Its own leading space follows the one after the colon,
    // which gives two spaces in the result.
    EXPECT_EQ(TableCellEvent(u"n", 0, 0, u" x", u"").toString(), u"(x,y):0,0 value:  x");
    EXPECT_EQ(Event(u"n").toString(), u"");
    EXPECT_EQ(TableCellEvent(u"n", 1, 1, u"", u"run()").action, u"run()");
}

TEST(Events, FormShowEventIsAPlainEventToKindTests) {
    FormShowEvent show(u"Form", u"refresh(5)");
    // The casts go through a base pointer so that they test the runtime type; a dynamic_cast to a
    // type the object does not have yields null.
    Event* e = &show;
    EXPECT_EQ(dynamic_cast<ButtonEvent*>(e), nullptr);
    EXPECT_EQ(dynamic_cast<HyperEvent*>(e), nullptr);
    EXPECT_EQ(dynamic_cast<KeyEvent*>(e), nullptr);
    EXPECT_EQ(dynamic_cast<TableCellEvent*>(e), nullptr);
    EXPECT_EQ(dynamic_cast<TableRowEvent*>(e), nullptr);
    EXPECT_EQ(dynamic_cast<TextFieldEvent*>(e), nullptr);
    EXPECT_EQ(e->name, u"Form");
}

}  // namespace
