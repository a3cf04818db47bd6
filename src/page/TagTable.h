// The ordered table of qdml tags: a long name, an alias, the handler, how the handler is
// told whether the element is nested, and whether its result is an item. A tag name is
// compared without regard to case with every row in order; the first match wins (so "te"
// is the tree and "time" is reached only by its long name). Unknown tags are ignored with
// their children.
//
// Adding a tag's widget: write its handler (a PageBuilder member of the TagHandler shape,
// in a file of its own) and put it into the tag's row in TagTable.cpp.
#pragma once

#include <cstdint>
#include <span>

#include "platform/Str.h"

class Item;
class PageBuilder;
class XmlDocument;

using TagHandler = Item* (PageBuilder::*)(XmlDocument& doc, bool nested);

enum class NestedFlag : uint8_t {
    None,       // the handler ignores it (it gets 0)
    Passed,     // the caller's flag
    AlwaysOff,  // always 0
    AlwaysOn,   // always 1
};

struct TagRow {
    plat::WStringView longName;
    plat::WStringView alias;  // empty: none
    TagHandler handler;
    NestedFlag nested;
    bool returnsItem;
};

std::span<const TagRow> tagTable();
// The first row whose long name or alias equals the name without regard to case.
const TagRow* findTagRow(plat::WStringView tagName);
// Whether the name is one of the two, without regard to case (child tags their parent reads).
bool isTag(plat::WStringView tagName, plat::WStringView longName, plat::WStringView alias = {});
