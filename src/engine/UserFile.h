// The user's own files (the favourites, the recent list), read and replaced whole. A file
// that exists but cannot be read is never written over, so that nothing of it is lost.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Str.h"

class UserFile {
  public:
    // The file's bytes, empty for a missing file; none, with a message on standard error
    // naming `what`, when the file exists but cannot be read (or is over `maxBytes`).
    static std::optional<std::string> read(plat::WStringView path, size_t maxBytes,
                                           const char* what);
    // False, with a message, when the file cannot be written; it keeps its old content.
    static bool write(plat::WStringView path, std::string_view bytes, const char* what);
};
