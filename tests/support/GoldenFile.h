// Golden data files: one file per group of cases, each case a set of "#name" sections
// closed by "#reset" (in the manner of libcss's test data). A section's text is every line
// after its header up to the next header, joined with "\n" (no final line feed). A header
// may carry text after its name ("#attributes href cl"), kept as the section's argument.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace testsupport {

struct GoldenSection {
    std::string argument;
    std::string text;
};

struct GoldenCase {
    int line = 0;  // line of the case's first header, for failure messages
    std::map<std::string, GoldenSection> sections;

    bool has(const std::string& name) const { return sections.count(name) != 0; }
    // The section's text; empty when absent.
    std::string text(const std::string& name) const;
    std::string argument(const std::string& name) const;
};

// Reads $QD_TEST_DATA/<relative>; a missing file fails the calling test (no cases).
std::vector<GoldenCase> readGoldenFile(const std::string& relative);

// Shows control characters of a value so that a dump stays one line per entry.
std::string escapeControls(const std::string& text);

}  // namespace testsupport
