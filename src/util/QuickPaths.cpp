/*
 * Turns the bytes of a small settings file into name and value pairs held in one process-wide
 * table. loadQuickPaths reads the file and hands its bytes to parseQuickPaths, which cuts them
 * into pieces for parseLine to store. Loading adds to what the table holds; nothing here clears
 * it.
 */
#include "util/QuickPaths.h"

#include <algorithm>
#include <optional>

#include "platform/CodePage.h"
#include "platform/Files.h"

namespace {

constexpr size_t kMaxLine = 999;
constexpr size_t kMaxFileBytes = 1 << 20;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The first blank-free word at or after `pos`; `pos` ends after it.
std::string_view word(std::string_view line, size_t& pos) {
    while (pos < line.size() && isBlank(line[pos])) ++pos;
    size_t start = pos;
    while (pos < line.size() && !isBlank(line[pos])) ++pos;
    return line.substr(start, pos - start);
}

void parseLine(std::string_view line, QuickPathMap& map) {
    line = line.substr(0, line.find('\0'));  // the text ends at a NUL
    if (line.find('=') == std::string_view::npos) return;
    size_t pos = 0;
    std::string_view name = word(line, pos);
    if (name.empty()) return;
    std::string_view value;
    while (pos < line.size() && isBlank(line[pos])) ++pos;
    // With `go = "x"` the word after "=" still has its quotes, open is 0 and close is 2, so x is
    // stored. Any character other than "=" here leaves the value empty, and the name is stored all
    // the same.
    if (pos < line.size() && line[pos] == '=') value = word(line, ++pos);
    size_t open = value.find('"');
    size_t close = open == std::string_view::npos ? open : value.find('"', open + 1);
    if (close != std::string_view::npos) value = value.substr(open + 1, close - open - 1);
    map[plat::multiByteToWide(plat::CP_GBK, name)] = plat::multiByteToWide(plat::CP_GBK, value);
}

}  // namespace

QuickPathMap& quickPathMap() {
    static QuickPathMap map;
    return map;
}

void parseQuickPaths(std::string_view bytes, QuickPathMap& map) {
    while (!bytes.empty()) {
        size_t end = bytes.find('\n');
        // The line feed is taken along and counts towards the limit, so take is at least 1 and the
        // loop ends. A line of 1500 bytes is parsed as two, of 999 and 501.
        size_t take = std::min(end == std::string_view::npos ? bytes.size() : end + 1, kMaxLine);
        parseLine(bytes.substr(0, take), map);
        bytes.remove_prefix(take);
    }
}

void loadQuickPaths(plat::WStringView path) {
    if (std::optional<std::string> bytes = plat::readWholeFile(path, kMaxFileBytes))
        parseQuickPaths(*bytes, quickPathMap());
}
