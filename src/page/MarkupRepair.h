// The textual repair pass run over a page before it is parsed: "&nbsp;" becomes a space,
// anything before the first tag goes, and inside the body loose text is wrapped into text
// elements (one per line) and text elements with nested tags are flattened into a run of
// sibling elements, so that every piece of text reaches a text tag.
#pragma once

#include "platform/Str.h"

// The repaired page, or the page exactly as given when a text element is malformed (a
// nested end tag that does not match, or an element left open at the end).
plat::WString preprocessMarkup(plat::WStringView page);
