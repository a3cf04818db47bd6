// The favourites file in the device's "\windows\" folder (text in code page 936, lines
// ending with "\n"): user records, each a name line "<name>" followed by sections, a
// section being a header "[stock]" or "[fund]" and one code per line.
//
//     <10010002>
//     [stock]
//     600000
//     [fund]
//     000001
#pragma once

#include <string>
#include <string_view>

#include "platform/Str.h"
#include "util/FavouriteStore.h"

class FavouritesFile {
  public:
    static constexpr size_t kMaxFileBytes = 4 << 20;

    // Reads the file's text into the store, as the device read it: reading stops at a
    // first line that is no name line; every line after a name line up to the first
    // header renames the record (the name is the line without its first and last
    // characters); other lines are codes of the last header's kind. A record enters the
    // store when it has a list and no earlier record has its name. Lines are read whole
    // and end at a NUL. True when the text read whole: no NUL, every line ended and no
    // line left unread.
    static bool parse(std::string_view bytes, FavouriteStore& store);
    // The text of the store: every group that has a code, in name order, its lists that
    // have codes in order, each with its header and its non-empty codes. A line break in a
    // name or a code becomes a blank, and a code that would read back as a name line or a
    // header is written after a blank (reading trims it), so the file always reads back
    // as written.
    static std::string format(const FavouriteStore& store);

    // Reads the file at a device path; a missing file reads as empty, a damaged one is set
    // aside (UserFile::load). False when the file must not be written over.
    static bool load(plat::WStringView path, FavouriteStore& store);
    // Replaces the file whole with a text of format; false (with a message on standard
    // error) when it cannot be written.
    static bool save(plat::WStringView path, std::string_view text);
};
