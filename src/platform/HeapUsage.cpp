#include "platform/HeapUsage.h"

#include "platform/SanitizerHeap.h"

#ifdef QD_SANITIZER_HEAP
#include <sanitizer/allocator_interface.h>
#else
#include <malloc.h>
#endif

namespace plat {

size_t heapBytesInUse() {
#ifdef QD_SANITIZER_HEAP
    return __sanitizer_get_current_allocated_bytes();
#else
    // Blocks in the arenas and the large ones mapped on their own.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

}  // namespace plat
