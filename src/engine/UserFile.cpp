#include "engine/UserFile.h"

#include "platform/Files.h"
#include "platform/Process.h"

std::optional<std::string> UserFile::read(plat::WStringView path, size_t maxBytes,
                                          const char* what) {
    std::optional<std::string> bytes = plat::readWholeFile(path, maxBytes);
    if (bytes) return bytes;
    if (!plat::pathExists(path)) return std::string();
    plat::reportDiagnostic(std::string(what) + " " + plat::toUtf8(path) +
                           " cannot be read; it is left as it is");
    return std::nullopt;
}

bool UserFile::write(plat::WStringView path, std::string_view bytes, const char* what) {
    if (plat::writeFileAtomic(path, bytes)) return true;
    plat::reportDiagnostic(std::string(what) + " " + plat::toUtf8(path) +
                           " cannot be written; it keeps its old content");
    return false;
}
