// The text format of the settings files: single-byte text in the device's ANSI code page
// (936), section headers "[name]" and one "key = value" line per entry.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/SettingRecord.h"
#include "platform/Str.h"

struct SettingsFileEntry {
    plat::WString key;
    plat::WString value;
    plat::WString section;     // the section current at the line; empty before any header
    bool afterHeader = false;  // a header of this file came before the entry
};

enum class SettingsFileState { Read, Missing, Damaged };

struct SettingsFileContent {
    SettingsFileState state = SettingsFileState::Missing;
    std::vector<SettingsFileEntry> entries;
};

class SettingsFile {
  public:
    static constexpr size_t kMaxKeyBytes = 500;
    static constexpr size_t kMaxValueBytes = 1000;
    static constexpr size_t kMaxFileBytes = 1 << 20;

    // Parses file bytes. `section` is the section current before the first line and comes
    // back as the one current after the last, so it carries over from one file to the next.
    static std::vector<SettingsFileEntry> parse(std::string_view bytes, plat::WString& section);
    // One line without its line break; false when it is neither an entry nor a header.
    static bool parseLine(std::string_view line, SettingsFileEntry& entry, plat::WString& section,
                          bool& isHeader);

    // Reads and parses a file (device path). A file that cannot be read, is too large or
    // holds NUL bytes is Damaged and gives no entries.
    static SettingsFileContent read(plat::WStringView path, plat::WString& section);

    // "[section]\n" in the file's code page.
    static std::string headerLine(plat::WStringView section);
    // "key = value\n"; line breaks inside the value become blanks so that the entry stays
    // one line.
    static std::string entryLine(plat::WStringView key, plat::WStringView value);
};
