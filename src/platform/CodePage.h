// Code-page conversion as the device's MultiByteToWideChar / WideCharToMultiByte do it,
// through iconv. Supported pages: 936 (GBK, also the "ANSI" page), 950 (Big5), 65001 (UTF-8).
#pragma once

#include <string>
#include <string_view>

#include "platform/Str.h"

namespace plat {

enum : unsigned { CP_ACP = 0, CP_GBK = 936, CP_BIG5 = 950, CP_UTF8 = 65001 };

// Bytes that do not convert become the page's replacement character (U+FFFD for UTF-8,
// "?" for the DBCS pages); conversion never fails on bad input and always terminates. In a
// DBCS page a lead byte whose next byte is no trail byte gives "?" alone, and the next byte
// is read afresh, so ASCII after a broken character survives. Characters a DBCS page lacks,
// and lone surrogates, become one "?" each. An unsupported code page gives an empty result
// and `ok` false. Safe to call from any thread.
WString multiByteToWide(unsigned codePage, std::string_view bytes, bool* ok = nullptr);
std::string wideToMultiByte(unsigned codePage, WStringView text, bool* ok = nullptr);

// UTF-8 text as it reads after a conversion to a DBCS page and back to wide text, as
// multiByteToWide(page, wideToMultiByte(page, fromUtf8(text))) gives it, in one pass: ASCII
// passes straight through, other characters through a table filled once. 65001 gives
// fromUtf8; another unsupported page an empty text.
WString utf8ThroughCodePage(std::string_view utf8, unsigned codePage);

}  // namespace plat
