// The table of outstanding requests by id, ascending. Senders, the receive thread, proxy
// workers and the engine share it; every operation takes the one request-table lock for
// that operation alone, so no caller ever holds it across a NetListener call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "net/NetRequest.h"
#include "platform/CriticalSection.h"

// The request-table lock. The engine's other request tables (synchronous requests, cancel
// cells, the synchronous result slot) are guarded by it too; it is recursive, so a holder
// may call the table's operations.
plat::CriticalSection& requestTableLock();

class RequestTable {
  public:
    // Inserts a copy under its id; an existing entry with that id is kept (false).
    bool insert(const NetRequest& request);
    std::optional<NetRequest> find(int32_t requestId) const;
    bool contains(int32_t requestId) const;
    // Finds and removes in one step.
    std::optional<NetRequest> take(int32_t requestId);
    bool erase(int32_t requestId);
    // Removes every entry made for that screen; their ids, ascending.
    std::vector<int32_t> eraseForScreen(int32_t screenId);
    // The first entry, in ascending id order, whose age (now - sendTick, as a signed
    // difference) is greater than timeoutMs.
    std::optional<NetRequest> firstTimedOut(uint32_t now, int32_t timeoutMs) const;
    // Milliseconds until the first entry times out (0 when one already has); nothing when
    // the table is empty.
    std::optional<int32_t> untilFirstTimeout(uint32_t now, int32_t timeoutMs) const;
    std::optional<int32_t> firstId() const;
    // Marks an entry that is still there as re-sent and restamps it; false when it is
    // gone or already marked.
    bool markResent(int32_t requestId, uint32_t now);
    size_t size() const;
    bool empty() const;
    void clear();

  private:
    std::map<int32_t, NetRequest> requests_;
};

// The process-wide table of outstanding requests.
RequestTable& pendingRequests();
