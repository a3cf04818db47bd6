// A recursive lock in the manner of CCriticalSection: the owning thread may lock it again.
#pragma once

#include <mutex>

namespace plat {

class CriticalSection {
  public:
    CriticalSection() = default;
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void lock() { mutex_.lock(); }
    void unlock() { mutex_.unlock(); }
    bool tryLock() { return mutex_.try_lock(); }

    // For std::lock_guard and friends.
    bool try_lock() { return tryLock(); }

  private:
    std::recursive_mutex mutex_;
};

// Holds a critical section for its scope.
class CriticalSectionLock {
  public:
    explicit CriticalSectionLock(CriticalSection& cs) : cs_(cs) { cs_.lock(); }
    ~CriticalSectionLock() { cs_.unlock(); }
    CriticalSectionLock(const CriticalSectionLock&) = delete;
    CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

  private:
    CriticalSection& cs_;
};

}  // namespace plat
