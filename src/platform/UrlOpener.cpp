// Opening a web address in the desktop's browser. The address is one argument of xdg-open,
// started without a shell, so nothing in it can become a command.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

#include "platform/ShellInternal.h"
#include "platform/ShellServices.h"

namespace plat {

namespace {

// Starts argv detached (a grandchild, so no zombie is left) and reports whether exec worked.
bool spawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (child == 0) {
        close(fds[0]);
        setsid();
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            execvp(args[0], args.data());
            const int err = errno;
            (void)!write(fds[1], &err, sizeof err);
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    close(fds[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int err = 0;
    ssize_t n;
    do n = read(fds[0], &err, sizeof err);
    while (n < 0 && errno == EINTR);
    close(fds[0]);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && n == 0;
}

std::mutex launcherMutex;
UrlLauncher launcher;

}  // namespace

bool isBrowsableUrl(WStringView url) {
    const bool http = url.size() > 7 && equalsNoCase(url.substr(0, 7), u"http://");
    const bool https = url.size() > 8 && equalsNoCase(url.substr(0, 8), u"https://");
    if (!http && !https) return false;
    for (char16_t c : url)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

bool openUrl(WStringView url) {
    if (!isBrowsableUrl(url)) return false;
    UrlLauncher run;
    {
        std::lock_guard lock(launcherMutex);
        run = launcher;
    }
    std::vector<std::string> argv{"xdg-open", toUtf8(url)};
    return run ? run(argv) : spawnDetached(argv);
}

void setUrlLauncher(UrlLauncher l) {
    std::lock_guard lock(launcherMutex);
    launcher = std::move(l);
}

void resetUrlLauncher() {
    setUrlLauncher(nullptr);
}

}  // namespace plat
