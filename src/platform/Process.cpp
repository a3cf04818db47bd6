#include "platform/Process.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/MessageLoop.h"
#include "platform/Thread.h"

namespace plat {

namespace {

constexpr int kTerminationSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The handler only writes to a pipe (all a handler may safely do); a thread of its own
// reads it and asks the message loop to close.
int signalPipe[2] = {-1, -1};
std::atomic<bool> signalled{false};

void onTerminationSignal(int sig) {
    if (signalled.exchange(true)) _exit(128 + sig);
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(sig);
    ssize_t ignored = write(signalPipe[1], &byte, 1);
    (void)ignored;
    errno = saved;
}

void watchSignals() {
    unsigned char byte = 0;
    for (;;) {
        ssize_t n = read(signalPipe[0], &byte, 1);
        if (n == 1) {
            MessageLoop::instance().requestClose();
        } else if (n == 0 || errno != EINTR) {
            return;
        }
    }
}

}  // namespace

void reportDiagnostic(std::string_view text) {
    std::fprintf(stderr, "qdpilot: %.*s\n", static_cast<int>(text.size()), text.data());
}

void exitProcess(int status) {
    // Only the output streams: fflush(nullptr) would also lock standard input, which the
    // headless script's reader may hold while it waits for a line, and never return.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}

bool closeOnTerminationSignals() {
    if (signalPipe[0] >= 0) return true;
    if (pipe2(signalPipe, O_CLOEXEC) != 0) return false;
    if (!startThread(watchSignals)) {
        close(signalPipe[0]);
        close(signalPipe[1]);
        signalPipe[0] = signalPipe[1] = -1;
        return false;
    }
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    bool ok = true;
    for (int sig : kTerminationSignals) ok = sigaction(sig, &action, nullptr) == 0 && ok;
    return ok;
}

}  // namespace plat
