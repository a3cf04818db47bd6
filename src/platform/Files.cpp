/*
 * Turns device paths into host paths with hostPath and runs POSIX calls on the result; for a
 * device path, an empty host path ends the operation before any file is touched. Reads of whole
 * files are bounded by the caller's limit, and replacing writes go through a temporary file beside
 * the target. That file's name carries the writer's process id, which removeStaleTempFiles parses
 * to find leftovers of processes that are gone. The name layout must therefore stay the same in
 * writeFileAtomic and tempFileWriter.
 */
#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/DevicePath.h"

namespace plat {
namespace {

bool statPath(WStringView path, struct stat& st) {
    std::string host = hostPath(path);
    return !host.empty() && stat(host.c_str(), &st) == 0;
}

bool writeAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write may take only part of the bytes, so the loop goes on from done; a result of 0
        // counts as failure, which rules out an endless loop.
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string folderOf(const std::string& hostFile) {
    size_t slash = hostFile.rfind('/');
    // A file directly under the root has its last slash at 0, where substr would give an empty
    // path.
    return slash == 0 ? "/" : hostFile.substr(0, slash);
}

// "?" one character, "*" any run; ASCII letters match without regard to case.
bool wildcardMatch(WStringView pattern, WStringView name) {
    size_t p = 0, n = 0, starP = WStringView::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() &&
            (pattern[p] == u'?' || toLowerAscii(pattern[p]) == toLowerAscii(name[n]))) {
            ++p, ++n;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++, starN = n;
        } else if (starP != WStringView::npos) {
            // On a mismatch the latest star takes one more character and matching restarts right
            // after it. For "*ab" and "aab" the first try fails at the second "a"; the star then
            // takes one "a" and "ab" fits the rest.
            p = starP + 1, n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*') ++p;
    return p == pattern.size();
}

constexpr char kTempMarker[] = ".qdtmp.";
constexpr int kMaxTempScanDepth = 8;

// The writer's process id of a temporary file name ("<target>.qdtmp.<pid>.<n>"); 0 when the
// name is not one.
pid_t tempFileWriter(std::string_view name) {
    size_t at = name.rfind(kTempMarker);
    if (at == std::string_view::npos || at == 0) return 0;
    std::string_view rest = name.substr(at + sizeof kTempMarker - 1);
    size_t dot = rest.find('.');
    if (dot == 0 || dot == std::string_view::npos || dot + 1 == rest.size()) return 0;
    auto digits = [](std::string_view t) {
        return t.find_first_not_of("0123456789") == std::string_view::npos;
    };
    // For "a.txt.qdtmp.123.4" rest is "123.4" and the answer 123. At most nine digits are taken,
    // so atoi cannot overflow an int.
    if (!digits(rest.substr(0, dot)) || !digits(rest.substr(dot + 1)) || dot > 9) return 0;
    return static_cast<pid_t>(std::atoi(std::string(rest.substr(0, dot)).c_str()));
}

bool processGone(pid_t pid) {
    // Signal 0 delivers nothing and only tests the id. EPERM means the process exists under
    // another user, so only ESRCH counts as gone.
    return pid != getpid() && kill(pid, 0) != 0 && errno == ESRCH;
}

int removeStaleIn(const std::string& folder, int depth) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    std::vector<std::string> below;
    while (dirent* e = readdir(dir)) {
        std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        std::string path = folder + "/" + std::string(name);
        struct stat st;
        if (lstat(path.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            // depth is the number of levels still allowed below this folder; 0 scans this folder
            // alone.
            if (depth > 0) below.push_back(path);
        } else if (S_ISREG(st.st_mode)) {
            pid_t writer = tempFileWriter(name);
            if (writer > 0 && processGone(writer) && unlink(path.c_str()) == 0) ++removed;
        }
    }
    closedir(dir);
    // Subfolders are visited after closedir, so the recursion holds only one directory open at a
    // time.
    for (const std::string& sub : below) removed += removeStaleIn(sub, depth - 1);
    return removed;
}

}  // namespace

bool pathExists(WStringView path) {
    struct stat st;
    return statPath(path, st);
}

bool isFolder(WStringView path) {
    struct stat st;
    return statPath(path, st) && S_ISDIR(st.st_mode);
}

bool createFolder(WStringView path) {
    std::string host = hostPath(path);
    return !host.empty() && mkdir(host.c_str(), 0777) == 0;
}

bool findFileExists(WStringView pattern) {
    size_t cut = pattern.find_last_of(u"\\/");
    if (cut == WStringView::npos) return false;
    WStringView last = pattern.substr(cut + 1);
    if (last.find_first_of(u"*?") == WStringView::npos) return pathExists(pattern);
    // Taken literally, "*.*" would miss names without a dot.
    if (last == u"*.*") last = u"*";
    // The separator stays in the folder part, so a pattern such as "\a*" looks in "\" and not in
    // an empty path.
    std::string folder = hostPath(pattern.substr(0, cut + 1));
    if (folder.empty()) return false;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return false;
    bool found = false;
    while (!found) {
        dirent* e = readdir(dir);
        if (!e) break;
        std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        found = wildcardMatch(last, fromUtf8(name));
    }
    closedir(dir);
    return found;
}

std::optional<std::string> readWholeFile(WStringView path, size_t maxBytes) {
    std::string host = hostPath(path);
    if (host.empty()) return std::nullopt;
    return readWholeHostFile(host, maxBytes);
}

std::optional<FileStamp> hostFileStamp(const std::string& host) {
    struct stat st;
    if (host.empty() || stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return FileStamp{static_cast<long long>(st.st_size),
                     static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

std::optional<std::string> readWholeHostFile(const std::string& host, size_t maxBytes,
                                             bool* tooLarge) {
    if (tooLarge) *tooLarge = false;
    // Non-blocking, so that a FIFO in the path cannot stall the open; regular files ignore it.
    int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st;
    std::optional<std::string> result;
    bool big = false;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        big = static_cast<unsigned long long>(st.st_size) > maxBytes;
        std::string bytes;
        char buf[16384];
        bool ok = !big;
        // Read to the end rather than trust the size: the file may change meanwhile.
        while (ok) {
            ssize_t n = read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) ok = false;
            if (n <= 0) break;
            // Catches a file that grew after fstat; exactly maxBytes bytes are still accepted.
            if (bytes.size() + static_cast<size_t>(n) > maxBytes) {
                big = true;
                ok = false;
                break;
            }
            bytes.append(buf, static_cast<size_t>(n));
        }
        if (ok) result = std::move(bytes);
    }
    close(fd);
    if (tooLarge) *tooLarge = big;
    return result;
}

bool writeFileAtomic(WStringView path, std::string_view bytes) {
    std::string target = hostPath(path);
    if (target.empty()) return false;
    // Gives each call in this process its own temporary name, so two threads writing one target do
    // not share a file.
    static std::atomic<unsigned> counter{0};
    std::string temp = target + kTempMarker + std::to_string(getpid()) + "." +
                       std::to_string(counter.fetch_add(1));
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    struct stat old;
    // The mode given to open is cut by the umask, so the old bits are set explicitly, before the
    // rename puts the file under the target name.
    if (stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) fchmod(fd, old.st_mode & 07777);
    // The data is synced before the rename; otherwise a crash could leave the target name on
    // content that never reached the disk.
    bool ok = writeAll(fd, bytes) && fsync(fd) == 0;
    // close stands first in the expression so that it runs even after a failed write.
    ok = (close(fd) == 0) && ok;
    if (ok) ok = rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    int dirFd = open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failure here is not reported, as the target already holds the new content.
    if (dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
    return true;
}

bool appendToFile(WStringView path, std::string_view bytes) {
    std::string target = hostPath(path);
    if (target.empty()) return false;
    int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && writeAll(fd, bytes) && fsync(fd) == 0;
    return (close(fd) == 0) && ok;
}

bool removeFile(WStringView path) {
    std::string host = hostPath(path);
    return !host.empty() && unlink(host.c_str()) == 0;
}

bool renameFile(WStringView from, WStringView to) {
    std::string source = hostPath(from), target = hostPath(to);
    // rename works only within one file system; a target on another one makes this fail.
    return !source.empty() && !target.empty() && rename(source.c_str(), target.c_str()) == 0;
}

int removeStaleTempFiles(WStringView folder, bool recursive) {
    std::string host = hostPath(folder);
    if (host.empty()) return 0;
    return removeStaleIn(host, recursive ? kMaxTempScanDepth : 0);
}

}  // namespace plat
