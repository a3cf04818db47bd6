// A QDException collector that several threads report into. The collector's own table has
// no lock; the transport's components report from senders and from their threads at once.
#pragma once

#include <mutex>

#include "util/QDException.h"

inline constexpr char16_t kNetworkErrorText[] = u"由于网络原因，暂时无法完成连接";

class ErrorCollector {
  public:
    void report(int code, plat::WStringView text = kNetworkErrorText) {
        std::lock_guard lock(mutex_);
        errors_.setError(code, text);
    }
    plat::WString messageFor(int code) const {
        std::lock_guard lock(mutex_);
        return errors_.messageFor(code);
    }
    bool has(int code) const {
        std::lock_guard lock(mutex_);
        return errors_.messages().count(code) != 0;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        errors_.clearMessages();
    }
    // A copy taken under the lock: the component's threads may report meanwhile.
    QDException snapshot() const {
        std::lock_guard lock(mutex_);
        return errors_;
    }

  private:
    mutable std::mutex mutex_;
    QDException errors_;
};
