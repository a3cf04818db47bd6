// File operations on device paths (see DevicePath.h). A refused path behaves as a missing
// file: queries answer false, changes fail.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Str.h"

namespace plat {

bool pathExists(WStringView path);  // a file or a folder
bool isFolder(WStringView path);
// Creates one folder (CreateDirectory): false when it exists or its parent is missing.
bool createFolder(WStringView path);
// Whether any entry matches, as FindFirstFile finds one: the last component may hold the
// wildcards "*" and "?" (ASCII case ignored; "*.*" matches every name).
bool findFileExists(WStringView pattern);

// The whole content of a regular file; nothing when it is missing, unreadable, or longer
// than maxBytes.
std::optional<std::string> readWholeFile(WStringView path, size_t maxBytes);
// The same on a host path; `tooLarge` (when given) tells a file beyond maxBytes apart from
// one that cannot be read. A FIFO or device never blocks it: only regular files are read.
std::optional<std::string> readWholeHostFile(const std::string& hostPath, size_t maxBytes,
                                             bool* tooLarge = nullptr);
// What tells one version of a regular file from the next: its size and modification time.
struct FileStamp {
    long long size = 0;
    long long modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};
// The stamp of a regular file at a host path; nothing when there is none.
std::optional<FileStamp> hostFileStamp(const std::string& hostPath);
// Replaces the file's content: writes a new file beside it, syncs it and renames it over the
// target, so the target holds either the old or the new content, never a part. The folder
// must exist. An existing target keeps its permission bits.
bool writeFileAtomic(WStringView path, std::string_view bytes);
// Appends the bytes to a regular file (made when missing) with one write and syncs it, so
// records of several writers never interleave. The folder must exist.
bool appendToFile(WStringView path, std::string_view bytes);
// Removes a file (not a folder).
bool removeFile(WStringView path);
// Renames a file, replacing a file of the new name.
bool renameFile(WStringView from, WStringView to);
// Removes what writeFileAtomic of a process that no longer runs left beside its targets
// (a write cut short by a kill): in the folder and, with `recursive`, the folders below it
// (symbolic links are not followed). Answers the number of files removed.
int removeStaleTempFiles(WStringView folder, bool recursive);

}  // namespace plat
