// The favourites file's reader on arbitrary bytes: no crash, and what it read is written as a
// text that reads back whole and into the same text, so the writer keeps every code it read
// (a code from a line holding a CR may merge with one holding a blank there: the writer
// turns line breaks into blanks, so for such input the second round is the fixed point).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/FavouritesFile.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

std::string readAndWrite(std::string_view bytes, bool* whole = nullptr) {
    FavouriteStore store;
    const bool read = FavouritesFile::parse(bytes, store);
    if (whole) *whole = read;
    return FavouritesFile::format(store);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string first = readAndWrite(bytes);
    bool whole = false;
    const std::string second = readAndWrite(first, &whole);
    check(whole);
    if (bytes.find('\r') == std::string_view::npos) check(second == first);
    check(readAndWrite(second, &whole) == second && whole);
    return 0;
}
