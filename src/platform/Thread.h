// Worker threads. The system's threads are started and left to run; none is ever joined.
#pragma once

#include <functional>

namespace plat {

// Starts fn on a new detached thread. Returns false when the thread could not be made (fn
// is then not run). An exception that escapes fn is reported on stderr and ends only that
// thread.
bool startThread(std::function<void()> fn);

}  // namespace plat
