// Counts the objects of one kind alive in the process, so that the tests of long sessions
// can tell that building and dropping pages leaves none of them behind. A member of the
// counted class: a copy of the object is one more.
#pragma once

#include <atomic>
#include <cstddef>

template <class Kind>
class LiveCount {
  public:
    LiveCount() { live.fetch_add(1, std::memory_order_relaxed); }
    LiveCount(const LiveCount&) : LiveCount() {}
    LiveCount& operator=(const LiveCount&) { return *this; }
    ~LiveCount() { live.fetch_sub(1, std::memory_order_relaxed); }

    static size_t alive() { return live.load(std::memory_order_relaxed); }

  private:
    static inline std::atomic<size_t> live{0};
};
