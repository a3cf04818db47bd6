// URL encoding and query editing.
#pragma once

#include "platform/Str.h"

// Form encoding of UTF-16 text as UTF-8: letters, digits and "-_.!~*'()" stay, a blank
// becomes "+", everything else "%XX" per byte. A surrogate pair is one 4-byte character; a
// lone surrogate is encoded as U+FFFD. The result is ASCII.
plat::WString urlEncode(plat::WStringView text);

// Appends "name=value" to the query, before any fragment. Neither is encoded. An empty url
// or name gives the url unchanged.
plat::WString addUrlParam(plat::WStringView url, plat::WStringView name, plat::WStringView value);

// Sets the query parameter `name` to `value`, replacing its old value, or appends it when
// the query has no parameter of that name. Names match whole: "b" does not match "ab=1".
// An empty name gives the url unchanged.
plat::WString setUrlParam(plat::WStringView url, plat::WStringView name, plat::WStringView value);
