/*
 * Makes a folder path by listing its prefixes top down, finding the deepest parent that exists and
 * creating from there; folders made before a failure stay.
 */
#include "util/FileUtils.h"

#include <vector>

#include "platform/Files.h"

bool createDirectoryPath(plat::WStringView path) {
    auto isSeparator = [](char16_t c) { return c == u'\\' || c == u'/'; };
    while (!path.empty() && isSeparator(path.back())) path.remove_suffix(1);
    if (path.empty()) return false;
    // The folder paths from the top down, the whole path last.
    std::vector<plat::WStringView> folders;
    // "/a//b/c" gives "/a" and "/a//b": a leading or doubled separator adds no prefix.
    for (size_t i = 1; i < path.size(); ++i)
        if (isSeparator(path[i]) && !isSeparator(path[i - 1])) folders.push_back(path.substr(0, i));
    folders.push_back(path);
    size_t next = 0;
    // Starts at the parent, so a last folder that exists still reaches createFolder.
    for (size_t i = folders.size() - 1; i-- > 0;) {
        if (plat::isFolder(folders[i])) {
            next = i + 1;
            break;
        }
    }
    for (size_t i = next; i < folders.size(); ++i)
        if (!plat::createFolder(folders[i])) return false;
    return true;
}
