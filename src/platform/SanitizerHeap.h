// QD_SANITIZER_HEAP is defined where a sanitizer's allocator serves the heap: it counts the
// requested bytes of its live blocks exactly, and it must keep its own operator new.
#pragma once

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define QD_SANITIZER_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QD_SANITIZER_HEAP 1
#endif
