// "down": a file fetched from the server into the resource folder (template pages, command
// menus, style sheets). The file name comes from the server, so it must name a file inside
// the resource folder: no "." or ".." component, no drive or stream colon, no NUL, and an
// absolute name only when it lies in the resource folder. The file is replaced only by a
// whole answer; a failed download leaves it as it was and keeps the page from storing the
// new template version ("save" of "sys-tempver").
#include <optional>

#include "page/PageBuilder.h"
#include "page/PageContext.h"
#include "page/XmlDocument.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "ui/ScreenHost.h"
#include "util/FileUtils.h"
#include "util/TextUtils.h"

namespace {

constexpr int kDownloadProgress = 70;
constexpr int kPageProgressId = -2;

// The path inside the resource folder that the server's file name names; nothing when the
// name would leave the folder or names no file.
std::optional<plat::WString> targetInResources(plat::WString name, const plat::WString& folder) {
    plat::replaceAll(name, u"file://", u"");
    for (char16_t& c : name)
        if (c == u'/') c = u'\\';
    if (!name.empty() && name.front() == u'\\') {
        if (!startsWithNoCase(name, folder)) return std::nullopt;
        name.erase(0, folder.size());
    }
    if (name.empty() || name.back() == u'\\') return std::nullopt;
    for (const plat::WString& part : splitAtChar(name, u'\\')) {
        if (part == u"." || part == u"..") return std::nullopt;
        if (part.find_first_of(plat::WStringView(u":\0", 2)) != plat::WString::npos)
            return std::nullopt;
    }
    return folder + name;
}

bool writeFile(const plat::WString& path, const std::string& bytes) {
    if (plat::writeFileAtomic(path, bytes)) return true;
    // The folder may be missing: made, then the write tried once more.
    const size_t slash = path.rfind(u'\\');
    return slash != plat::WString::npos && createDirectoryPath(path.substr(0, slash)) &&
           plat::writeFileAtomic(path, bytes);
}

}  // namespace

Item* PageBuilder::downTag(XmlDocument& doc, bool) {
    if (!browser) return nullptr;
    const plat::WString href = getAttr(doc, u"href", u"hf");
    const plat::WString name = getAttr(doc, u"filename", u"fn");
    std::optional<plat::WString> target = targetInResources(name, hostResourceFolder());
    if (!target) {
        plat::reportDiagnostic("download refused: the file name \"" + plat::toUtf8(name) +
                               "\" leaves the resource folder");
        downloadsOk = false;
        return nullptr;
    }
    std::optional<std::string> bytes =
        plat::trim(href).empty() ? std::nullopt : browser->fetchSync(href);
    if (!bytes) {
        downloadsOk = false;
        return nullptr;
    }
    browser->showProgress(kDownloadProgress, kPageProgressId);
    if (!writeFile(*target, *bytes)) downloadsOk = false;
    return nullptr;
}
