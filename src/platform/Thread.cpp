/*
 * Runs a function on a detached thread of its own and catches whatever it throws, since an
 * exception leaving a thread's function would end the process.
 */
#include "platform/Thread.h"

#include <cstdio>
#include <exception>
#include <system_error>
#include <thread>

namespace plat {

bool startThread(std::function<void()> fn) {
    // An empty function is refused before a thread is made.
    if (!fn) return false;
    try {
        std::thread t([fn = std::move(fn)] {
            try {
                fn();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "qdpilot: worker thread ended by exception: %s\n", e.what());
            } catch (...) {
                std::fprintf(stderr, "qdpilot: worker thread ended by exception\n");
            }
        });
        t.detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

}  // namespace plat
