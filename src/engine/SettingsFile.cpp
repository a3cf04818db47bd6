/*
 * Turns the bytes of a GBK settings file into entries and formats single lines for writing. read
 * loads the file and parse splits it at line feeds, handing each line to parseLine, which yields a
 * header, an entry or nothing. The caller's `section` is carried through all three: a header
 * changes it, and later entries take it, even in a following call.
 */
#include "engine/SettingsFile.h"

#include "platform/CodePage.h"
#include "platform/Files.h"

namespace {

// A fixed ASCII set: GBK bytes from 0x80 up do not match, whereas isspace is undefined for them
// where char is signed.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n';
}

plat::WString decode(std::string_view bytes) {
    return plat::multiByteToWide(plat::CP_GBK, bytes);
}

// Applied before decoding, so the limits count GBK bytes, not characters.
std::string_view cut(std::string_view text, size_t maxBytes) {
    return text.size() > maxBytes ? text.substr(0, maxBytes) : text;
}

}  // namespace

bool SettingsFile::parseLine(std::string_view line, SettingsFileEntry& entry,
                             plat::WString& section, bool& isHeader) {
    isHeader = false;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    if (!line.empty() && line.front() == '[') {
        std::string_view name = line.substr(1);
        // Without a "]" the rest of the line is the name: both "[abc" and "[abc]x" give "abc".
        name = name.substr(0, name.find(']'));
        section = decode(name);
        isHeader = true;
        return true;
    }
    if (line.find('=') == std::string_view::npos) return false;
    size_t pos = 0;
    while (pos < line.size() && isBlank(line[pos])) ++pos;
    size_t keyEnd = pos;
    while (keyEnd < line.size() && !isBlank(line[keyEnd])) ++keyEnd;
    std::string_view key = line.substr(pos, keyEnd - pos);
    // The value is the rest of the line after "=", so values with blanks survive a save
    // and a reload.
    std::string_view value;
    pos = keyEnd;
    while (pos < line.size() && isBlank(line[pos])) ++pos;
    if (pos < line.size() && line[pos] == '=') {
        ++pos;
        while (pos < line.size() && isBlank(line[pos])) ++pos;
        // Only the ends are trimmed: "my_key =  a b " gives key "my-key" and value "a b".
        value = line.substr(pos);
        while (!value.empty() && isBlank(value.back())) value.remove_suffix(1);
    }
    if (key.empty()) return false;
    entry.key = normalizeSettingKey(decode(cut(key, kMaxKeyBytes)));
    entry.value = decode(cut(value, kMaxValueBytes));
    entry.section = section;
    return true;
}

std::vector<SettingsFileEntry> SettingsFile::parse(std::string_view bytes, plat::WString& section) {
    std::vector<SettingsFileEntry> entries;
    bool headerSeen = false;
    while (!bytes.empty()) {
        size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        // A last line without a line feed takes all that is left, which ends the loop.
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        SettingsFileEntry entry;
        bool isHeader = false;
        if (!parseLine(line, entry, section, isHeader)) continue;
        if (isHeader) {
            headerSeen = true;
            continue;
        }
        // Starts false in each call, so entries under a section carried in from outside can be
        // told from those under a header in these bytes.
        entry.afterHeader = headerSeen;
        entries.push_back(std::move(entry));
    }
    return entries;
}

SettingsFileContent SettingsFile::read(plat::WStringView path, plat::WString& section) {
    SettingsFileContent content;
    if (!plat::pathExists(path)) return content;
    auto bytes = plat::readWholeFile(path, kMaxFileBytes);
    // A failed read or a zero byte anywhere rejects the whole file: no entries, and `section`
    // stays as it was.
    if (!bytes || bytes->find('\0') != std::string::npos) {
        content.state = SettingsFileState::Damaged;
        return content;
    }
    content.state = SettingsFileState::Read;
    content.entries = parse(*bytes, section);
    return content;
}

std::string SettingsFile::headerLine(plat::WStringView section) {
    return "[" + plat::wideToMultiByte(plat::CP_GBK, section) + "]\n";
}

std::string SettingsFile::entryLine(plat::WStringView key, plat::WStringView value) {
    // Line breaks become blanks, as parse would otherwise cut the value there: "a\nb" is written
    // as "a b".
    plat::WString oneLine(value);
    for (char16_t& c : oneLine)
        if (c == u'\r' || c == u'\n') c = u' ';
    // The blank before "=" matters: parseLine ends a key at the first blank.
    return plat::wideToMultiByte(plat::CP_GBK, key) + " = " +
           plat::wideToMultiByte(plat::CP_GBK, oneLine) + "\n";
}
