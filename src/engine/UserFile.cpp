/*
 * Wraps the platform's whole-file calls so that each failure is reported in one message format.
 * load goes through read, then the caller's parser, and turns to setAside only when the parser
 * says no. Its result is the permission to call write later; write does not check it, so callers
 * must remember it.
 */
#include "engine/UserFile.h"

#include "platform/DevicePath.h"
#include "platform/Files.h"
#include "platform/Process.h"

namespace {

void warn(const char* what, plat::WStringView path, const std::string& text) {
    plat::reportDiagnostic(std::string(what) + " " + UserFile::shownPath(path) + " " + text);
}

}  // namespace

std::optional<std::string> UserFile::read(plat::WStringView path, size_t maxBytes,
                                          const char* what) {
    std::optional<std::string> bytes = plat::readWholeFile(path, maxBytes);
    if (bytes) return bytes;
    // Tested only after a failed read: a missing file becomes empty content without a message.
    if (!plat::pathExists(path)) return std::string();
    warn(what, path, "cannot be read; it is left as it is");
    return std::nullopt;
}

bool UserFile::load(plat::WStringView path, size_t maxBytes, const char* what,
                    const std::function<bool(std::string_view bytes)>& parse) {
    std::optional<std::string> bytes = read(path, maxBytes, what);
    if (!bytes) return false;
    // A missing file arrives here as zero bytes, so parse has to accept empty input.
    if (parse(*bytes)) return true;
    const std::optional<plat::WString> aside = setAside(path);
    if (!aside) {
        warn(what, path, "is damaged and cannot be set aside; it is left as it is");
        return false;
    }
    warn(what, path, "is damaged; it is kept as " + shownPath(*aside));
    // The old bytes now sit under the other name, so a later write cannot destroy them.
    return true;
}

bool UserFile::write(plat::WStringView path, std::string_view bytes, const char* what) {
    if (plat::writeFileAtomic(path, bytes)) return true;
    warn(what, path, "cannot be written; it keeps its old content");
    return false;
}

std::optional<plat::WString> UserFile::setAside(plat::WStringView path) {
    plat::WString aside = plat::WString(path) + kDamagedSuffix;
    if (!plat::renameFile(path, aside)) return std::nullopt;
    return aside;
}

std::string UserFile::shownPath(plat::WStringView path) {
    std::string shown = plat::hostPath(path);
    return shown.empty() ? plat::toUtf8(path) : shown;
}
