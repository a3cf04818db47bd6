// Program-wide text helpers: splitting, code-page conversion, character-class tests and
// small keyword helpers. Arrays are returned by value; the caller owns them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Str.h"

using WStringList = std::vector<plat::WString>;

// Pieces between occurrences of `ch`. Text without it (also empty text) is one piece; a
// trailing `ch` gives a last, empty piece.
WStringList splitAtChar(plat::WStringView text, char16_t ch);

// Pieces between delimiters, each trimmed. Empty text gives no pieces; a trailing delimiter
// gives a last, empty piece. The search resumes one unit after a match's start, so the
// delimiter is meant to be one character (an empty delimiter gives the trimmed text).
WStringList splitString(plat::WStringView delimiter, plat::WStringView text);
WStringList splitString(char16_t delimiter, plat::WStringView text);

// Like splitString, untrimmed, and only at delimiters outside parentheses.
WStringList splitTopLevel(plat::WStringView delimiter, plat::WStringView text);
WStringList splitTopLevel(char16_t delimiter, plat::WStringView text);

// Multibyte text in `sourcePage` to multibyte text in `targetPage`, through UTF-16.
// nullopt when either page is not supported; bytes that do not convert become the target
// page's replacement character.
std::optional<std::string> convertCodePage(std::string_view text, unsigned sourcePage,
                                           unsigned targetPage);

// Not empty and only "0"-"9".
bool isDigits(plat::WStringView text);
// Not empty and only hexadecimal digits.
bool isHexString(plat::WStringView text);
// Not empty and only digits, except that the first may be "+".
bool isPhoneNumber(plat::WStringView text);

// Prefix test with ASCII letters compared case-insensitively; every other unit must match
// exactly, so a non-ASCII character never matches an ASCII one.
bool startsWithNoCase(plat::WStringView text, plat::WStringView prefix);
// Case-insensitive equality with the long name or the alias.
bool equalsNameOrAlias(plat::WStringView text, plat::WStringView longName, plat::WStringView alias);
// The first run of ASCII letters and digits ("forward" of "forward(url)"); empty if none.
plat::WString extractFirstWord(plat::WStringView text);
// Name of a key code as page actions spell it: "left", "up", "right", "down" (13 is "up"
// too), 8 is empty, any other code the character itself.
plat::WString keyName(int keyCode);
