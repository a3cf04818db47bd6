// "down": a file fetched from the server into the resource folder (template pages, command
// menus, style sheets). The file name comes from the server, so it must name a file inside
// the resource folder: no "." or ".." component, no drive or stream colon, no NUL, and an
// absolute name only when it lies in the resource folder; and none of the program's own
// files there (its settings, its local pages, its pictures), which a server could otherwise
// replace for good. The file is replaced only by a whole answer; a failed download leaves
// it as it was and keeps the page from storing the new template version ("save" of
// "sys-tempver").
#include <optional>

#include "page/BuildContext.h"
#include "page/DataTags.h"
#include "page/PageContext.h"
#include "page/XmlDocument.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "ui/ImageCache.h"
#include "ui/ScreenHost.h"
#include "util/FileUtils.h"
#include "util/TextUtils.h"

namespace {

constexpr int kDownloadProgress = 70;
constexpr int kPageProgressId = -2;

// The program's own files in the resource folder, as paths below it: the settings and
// traffic files, the host chooser and the local index page, and the pictures it loads by
// name (the logos, the tree marks, the bar, soft-key, grid, table and chart pictures).
constexpr const char16_t* kProgramFiles[] = {
    u"QDConfigDefault.ini",
    u"QDConfig.ini",
    u"MyRegInfo.ini",
    u"init.qdml",
    u"index_s.qdml",
    u"logo.png",
    u"320_240logo.png",
    u"add.png",
    u"del.png",
    u"images\\back.png",
    u"images\\big.png",
    u"images\\contrl1.png",
    u"images\\contrl1_.png",
    u"images\\contrl2.png",
    u"images\\contrl2_.png",
    u"images\\contrl3.png",
    u"images\\contrl3_.png",
    u"images\\contrl4.png",
    u"images\\contrl4_.png",
    u"images\\first.png",
    u"images\\gbg.png",
    u"images\\last.png",
    u"images\\lock.png",
    u"images\\menu.png",
    u"images\\oper.png",
    u"images\\quit.png",
    u"images\\remove.png",
    u"images\\select.png",
    u"images\\small.png",
};

// Names compare as the device's file system does, without regard to case.
bool isProgramFile(const WStringList& parts) {
    plat::WString path;
    for (const plat::WString& part : parts) {
        if (part.empty()) continue;  // repeated separators name the same file
        if (!path.empty()) path += u'\\';
        path += part;
    }
    for (const char16_t* file : kProgramFiles)
        if (plat::equalsNoCase(path, file)) return true;
    return false;
}

// The path inside the resource folder that the server's file name names; nothing when the
// name would leave the folder, names no file or names one of the program's own.
std::optional<plat::WString> targetInResources(plat::WString name, const plat::WString& folder) {
    plat::replaceAll(name, u"file://", u"");
    for (char16_t& c : name)
        if (c == u'/') c = u'\\';
    if (!name.empty() && name.front() == u'\\') {
        if (!startsWithNoCase(name, folder)) return std::nullopt;
        name.erase(0, folder.size());
    }
    if (name.empty() || name.back() == u'\\') return std::nullopt;
    const WStringList parts = splitAtChar(name, u'\\');
    for (const plat::WString& part : parts) {
        if (part == u"." || part == u"..") return std::nullopt;
        if (part.find_first_of(plat::WStringView(u":\0", 2)) != plat::WString::npos)
            return std::nullopt;
    }
    if (isProgramFile(parts)) return std::nullopt;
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

Item* DataTags::downTag(XmlDocument& doc, bool) {
    PageContext* browser = context.engine();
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
    if (!writeFile(*target, *bytes)) {
        downloadsOk = false;
        return nullptr;
    }
    // A picture of the resource folder may have changed: the next paint decodes it anew.
    clearImageCache();
    return nullptr;
}
