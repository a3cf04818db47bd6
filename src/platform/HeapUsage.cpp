#include "platform/HeapUsage.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define QD_SANITIZER_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QD_SANITIZER_HEAP 1
#endif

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
