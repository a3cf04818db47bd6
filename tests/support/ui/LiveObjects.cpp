/*
 * Gathers the three classes' live counters and the heap byte count into one comparable value.
 */
#include "support/ui/LiveObjects.h"

#include "support/HeapCount.h"
#include "ui/Command.h"
#include "ui/Item.h"
#include "ui/Style.h"

namespace testsupport {

LiveObjects LiveObjects::now() {
    return {Style::liveCount(), Item::liveCount(), Command::liveCount(), heapBytesRequested()};
}

// GoogleTest finds this through argument-dependent lookup, so it stays in the namespace of
// LiveObjects.
void PrintTo(const LiveObjects& live, std::ostream* out) {
    *out << "{styles " << live.styles << ", items " << live.items << ", commands " << live.commands
         << ", heap bytes " << live.heapBytes << "}";
}

}  // namespace testsupport
