/*
 * Maps device paths to host paths: the first component selects a root folder, and the others are
 * matched one by one against what exists on the host. The base folders sit in one mutex-guarded
 * record, are worked out on first request and then kept, so later changes to the environment go
 * unnoticed. A setter replaces a folder or, given an empty path, clears its ready flag so that the
 * next request computes the default again.
 */
#include "platform/DevicePath.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

namespace plat {
namespace {

struct Roots {
    std::mutex mutex;
    std::string data;
    std::string program;
    bool dataReady = false;
    // A flag rather than an empty string marks the folder as looked up, because a failed lookup
    // leaves it empty and that result is kept too.
    bool programReady = false;
};

Roots& roots() {
    static Roots* r = new Roots;  // outlives detached threads at exit
    return *r;
}

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    passwd pw{};
    passwd* found = nullptr;
    char buf[4096];
    // A user without an entry yields 0 with found null, so both are tested. pw_dir points into buf
    // and is copied into the returned string before buf goes away.
    if (getpwuid_r(getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return "/tmp";
}

// Resolves against the current directory and folds ".." by text alone, without following links:
// "data/../x/" under /home becomes "/home/x".
std::string normalFolder(const std::string& path) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(path, ec);
    if (ec) p = path;
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

std::string defaultDataFolder() {
    const char* env = std::getenv("QD_DATA");
    if (env && *env) return env;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, whereas QD_DATA may be relative since normalFolder
    // makes it absolute.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/qdpilot";
    return homeFolder() + "/.local/share/qdpilot";
}

void makeFolders(const std::string& data) {
    std::error_code ec;
    // Creating "Temp" also creates the data folder above it. A failure is only reported, and the
    // path stays in use.
    std::filesystem::create_directories(data + "/Temp", ec);
    if (ec)
        std::fprintf(stderr, "qdpilot: cannot create data folder %s: %s\n", data.c_str(),
                     ec.message().c_str());
}

std::string defaultProgramFolder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

bool isSeparator(char16_t c) {
    return c == u'\\' || c == u'/';
}

// Folds A to Z only; bytes of multi-byte UTF-8 characters must match exactly.
bool equalsNoCaseAscii(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

// The name under which `name` exists in `folder`: itself, else the first (in byte order)
// entry equal without regard to case; empty when none.
std::string existingName(const std::string& folder, const std::string& name) {
    struct stat st;
    // lstat does not follow links, so a dangling link still counts as existing.
    if (lstat((folder + "/" + name).c_str(), &st) == 0) return name;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return {};
    std::string best;
    while (dirent* e = readdir(dir)) {
        std::string entry = e->d_name;
        // readdir has no fixed order, so the smallest match is kept: for "abc", "ABC" wins over
        // "Abc".
        if (equalsNoCaseAscii(entry, name) && (best.empty() || entry < best)) best = entry;
    }
    closedir(dir);
    return best;
}

// Takes the roots mutex through dataFolder or programFolder, so it must not be called with that
// mutex held.
std::string rootFolder(WStringView root) {
    if (equalsNoCase(root, u"windows")) return dataFolder();
    if (equalsNoCase(root, u"Temp")) return dataFolder() + "/Temp";
    if (equalsNoCase(root, u"QD Pilot")) return programFolder();
    return {};
}

std::vector<WStringView> components(WStringView path) {
    std::vector<WStringView> parts;
    size_t i = 0;
    while (i < path.size()) {
        while (i < path.size() && isSeparator(path[i])) ++i;
        size_t start = i;
        while (i < path.size() && !isSeparator(path[i])) ++i;
        if (i > start) parts.push_back(path.substr(start, i - start));
    }
    return parts;
}

}  // namespace

std::string dataFolder() {
    Roots& r = roots();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (!r.dataReady) {
        r.data = normalFolder(defaultDataFolder());
        makeFolders(r.data);
        r.dataReady = true;
    }
    return r.data;
}

std::string programFolder() {
    Roots& r = roots();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (!r.programReady) {
        r.program = defaultProgramFolder();
        r.programReady = true;
    }
    return r.program;
}

void setDataFolder(const std::string& hostFolder) {
    Roots& r = roots();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.dataReady = !hostFolder.empty();
    if (r.dataReady) {
        r.data = normalFolder(hostFolder);
        makeFolders(r.data);
    }
}

void setProgramFolder(const std::string& hostFolder) {
    Roots& r = roots();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.programReady = !hostFolder.empty();
    if (r.programReady) r.program = normalFolder(hostFolder);
}

WString moduleFileName() {
    if (programFolder().empty()) return {};
    return u"\\QD Pilot\\qdpilot.exe";
}

std::string hostPath(WStringView devicePath) {
    if (devicePath.find(u'\0') != WStringView::npos) return {};
    if (devicePath.empty() || !isSeparator(devicePath[0])) return {};
    if (devicePath.size() > 1 && isSeparator(devicePath[1])) return {};
    std::vector<WStringView> parts = components(devicePath);
    if (parts.empty()) return {};
    std::string path = rootFolder(parts[0]);
    if (path.empty()) return {};
    bool walking = true;  // still inside folders that exist on the host
    for (size_t i = 1; i < parts.size(); ++i) {
        if (parts[i] == u"." || parts[i] == u"..") return {};
        std::string name = toUtf8(parts[i]);
        if (walking) {
            std::string real = existingName(path, name);
            // Below a missing component nothing can exist, so the lookups stop. If Temp holds only
            // "Maps", "\Temp\maps\New\a.txt" ends in "/Temp/Maps/New/a.txt".
            walking = !real.empty();
            if (walking) name = real;
        }
        path += '/';
        path += name;
    }
    return path;
}

}  // namespace plat
