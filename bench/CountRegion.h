// The measured region of a count program: scripts/bench runs the program under callgrind
// with collection off, and only the work between the two toggles is counted. Outside
// callgrind the toggles do nothing, so the programs also run on their own.
#pragma once

#include <valgrind/callgrind.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace bench {

template <typename Work>
void countRegion(Work&& work) {
    CALLGRIND_TOGGLE_COLLECT;
    work();
    CALLGRIND_TOGGLE_COLLECT;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        std::exit(2);
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// What the script divides the counted instructions by ("bytes N"), when a row is per byte.
inline void reportBytes(size_t n) {
    std::printf("bytes %zu\n", n);
}

}  // namespace bench
