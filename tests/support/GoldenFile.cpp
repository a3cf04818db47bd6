/*
 * Parses golden files into cases and makes values printable for dumps. readGoldenFile goes line by
 * line: a header opens a section in the current case, later lines are added to that section, and
 * "#reset" or the end of the file stores the case. The body pointer marks the open section and is
 * null between cases.
 */
#include "GoldenFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace testsupport {

std::string GoldenCase::text(const std::string& name) const {
    auto it = sections.find(name);
    return it == sections.end() ? std::string() : it->second.text;
}

// A header without an argument and an absent section both give an empty string; has() tells them
// apart.
std::string GoldenCase::argument(const std::string& name) const {
    auto it = sections.find(name);
    return it == sections.end() ? std::string() : it->second.argument;
}

std::vector<GoldenCase> readGoldenFile(const std::string& relative) {
    // Without the variable the path depends on the working directory.
    const char* root = std::getenv("QD_TEST_DATA");
    const std::string path = std::string(root ? root : "tests/data") + "/" + relative;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "missing golden file " << path;
        return {};
    }
    std::vector<GoldenCase> cases;
    GoldenCase current;
    std::string* body = nullptr;
    bool firstLine = true;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // A lone "#" is ordinary text, as is a line starting with "##".
        if (!line.empty() && line[0] == '#' && line.size() > 1 && line[1] != '#') {
            const size_t space = line.find(' ');
            // For "#attributes href cl" the space is at 11, so the name is the 10 characters after
            // "#" and the argument is "href cl".
            const std::string name = line.substr(1, space == std::string::npos ? space : space - 1);
            if (name == "reset") {
                if (!current.sections.empty()) cases.push_back(current);
                current = {};
                // The pointer led into the sections just cleared. Null also makes text before the
                // next header be dropped.
                body = nullptr;
                continue;
            }
            if (current.sections.empty()) current.line = number;
            GoldenSection& s = current.sections[name];
            s.argument = space == std::string::npos ? std::string() : line.substr(space + 1);
            // Map elements stay in place when others are inserted, so this pointer remains valid.
            body = &s.text;
            firstLine = true;
            continue;
        }
        // "##" at a line start stands for a literal "#".
        if (line.rfind("##", 0) == 0) line.erase(0, 1);
        if (!body) continue;
        // A flag rather than an emptiness test, so that an empty first line counts: "" then "x"
        // gives "\nx".
        if (!firstLine) body->push_back('\n');
        body->append(line);
        firstLine = false;
    }
    // The last case needs no closing "#reset".
    if (!current.sections.empty()) cases.push_back(current);
    return cases;
}

std::string escapeControls(const std::string& text) {
    std::string out;
    // Unsigned, so that UTF-8 bytes from 0x80 up are not negative and pass through unescaped.
    for (unsigned char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out.push_back(char(c));
        }
    }
    return out;
}

}  // namespace testsupport
