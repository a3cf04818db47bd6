// The engine's tables that follow a request from its id to its answer, beside the
// transport's pendingRequests: the request counter, the cancel cells, the list of
// outstanding synchronous fetches and their result slot. All are guarded by the
// request-table lock, held for one table operation at a time.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/SyncResultSlot.h"

// A request's cancel cell: 0 live, 1 cancelled. Shared, so that a page still being built
// for a request can look at its cell after the table let go of it.
using CancelCell = std::shared_ptr<std::atomic<int>>;

class RequestTables {
  public:
    // Request ids travel in the frame header as signed 16-bit values.
    static constexpr int32_t kMaxRequestId = 32767;

    // The last id given.
    int32_t counter() const { return counter_.load(); }
    // Moves the counter to the next id: after 32767 it wraps to 1 (0 marks unsolicited
    // frames), and ids still outstanding (pending or awaited synchronously) are skipped, so
    // that the client keeps hearing its answers however long it runs.
    int32_t advance();
    // advance() and a new live cancel cell under the new id. Cells of requests that are over
    // (neither pending nor awaited, and not the last one issued, which its sender may not
    // have sent yet) leave the table then, so it does not grow with every request; whoever
    // holds such a cell still reads it.
    int32_t issue(CancelCell* cell = nullptr);

    // A new live cell under `id`, replacing an old one.
    CancelCell addCancelCell(int32_t id);
    CancelCell cancelCell(int32_t id) const;
    void removeCancelCell(int32_t id);
    size_t cancelCellCount() const;

    // The user cancels: the cell of the counter's request becomes 1 and the request leaves
    // pendingRequests, so a late answer is dropped.
    void cancelCurrent();

    // The outstanding synchronous fetches.
    void addSync(int32_t id);
    bool isSync(int32_t id) const;
    bool removeSync(int32_t id);

    SyncResultSlot& syncSlot() { return slot_; }

    // Everything back to the start (exit, tests).
    void clear();
    void setCounterForTest(int32_t value) { counter_.store(value); }

  private:
    bool inUse(int32_t id) const;
    void dropFinishedCells();

    std::atomic<int32_t> counter_{0};
    std::map<int32_t, CancelCell> cancelFlags_;
    std::vector<int32_t> syncIds_;
    SyncResultSlot slot_;
};
