// The quick-path table: names the stock-code keypad looks its target up in, each with the
// address or script to open with the typed code. Read once at start-up from "QuictPath.ini"
// (so spelled) in the resource folder; never written. User-interface thread only.
#pragma once

#include <map>
#include <string_view>

#include "platform/Str.h"

using QuickPathMap = std::map<plat::WString, plat::WString>;

QuickPathMap& quickPathMap();

// Lines "name = value" of the file's bytes (code page 936): the name is the line's first
// blank-free word, the value the first blank-free word after the "=" that follows it (so
// blanks must stand between the name and "="; "a=b" is the name "a=b" with no value); a
// value holding two double quotes is the text between them. Lines without "=" are skipped;
// a later name replaces an earlier one. Lines are read in pieces of at most 999 bytes.
void parseQuickPaths(std::string_view bytes, QuickPathMap& map);
// Fills the table from the file (a device path); a missing file leaves it as it is.
void loadQuickPaths(plat::WStringView path);
