// The user's own files (the favourites, the recent list), read and replaced whole. A file
// that exists but cannot be read is never written over, and one that reads but does not
// parse whole is first set aside as "<name>.damaged", so that nothing of it is lost.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Str.h"

class UserFile {
  public:
    // A damaged file (a user file, the settings file) is renamed to its name plus this.
    static constexpr char16_t kDamagedSuffix[] = u".damaged";

    // The file's bytes, empty for a missing file; none, with a message on standard error
    // naming `what`, when the file exists but cannot be read (or is over `maxBytes`).
    static std::optional<std::string> read(plat::WStringView path, size_t maxBytes,
                                           const char* what);
    // Reads the file and hands its bytes to `parse`, which answers whether they parsed
    // whole. A file that did not is renamed to "<name>.damaged" (standard error says so);
    // what parsed is kept. True when the file may be written over afterwards: false when
    // it cannot be read, or is damaged and could not be set aside.
    static bool load(plat::WStringView path, size_t maxBytes, const char* what,
                     const std::function<bool(std::string_view bytes)>& parse);
    // False, with a message, when the file cannot be written; it keeps its old content.
    static bool write(plat::WStringView path, std::string_view bytes, const char* what);

    // Renames a damaged file to its name plus kDamagedSuffix; the new name, or none when
    // the rename failed.
    static std::optional<plat::WString> setAside(plat::WStringView path);
    // A file as the host sees it (the device path only when it has no host path), for
    // messages.
    static std::string shownPath(plat::WStringView path);
};
