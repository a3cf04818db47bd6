/*
 * Supplies the heap figure in one of two ways. Under a sanitizer it passes on the platform's
 * count; otherwise it replaces the global new and delete operators, which all go through take and
 * give. take stores the requested size in front of the block and adds it to a shared counter, and
 * give reads it back and subtracts it. Memory from new must therefore go back through delete with
 * the same alignment, never straight to free.
 */
#include "support/HeapCount.h"

#include "platform/SanitizerHeap.h"

#ifdef QD_SANITIZER_HEAP

#include "platform/HeapUsage.h"

namespace testsupport {

size_t heapBytesRequested() {
    return plat::heapBytesInUse();
}

}  // namespace testsupport

#else

#include <atomic>
#include <cstdlib>
#include <new>

// Every block carries its requested size in front of it; the header is as large as the
// block's alignment, so the block keeps it. Blocks the C libraries take with malloc are
// not counted: they are not the code's own.
namespace {

// Relaxed order is enough, as the counter is only a sum and no other data is published through it.
std::atomic<size_t> requested{0};
constexpr size_t kHeader = alignof(std::max_align_t);

// An alignment of 64 gives a 64-byte header, smaller ones the default, which keeps the returned
// pointer aligned and leaves room for the size.
size_t headerFor(std::align_val_t align) {
    return size_t(align) > kHeader ? size_t(align) : kHeader;
}

void* take(size_t size, std::align_val_t align) noexcept {
    const size_t head = headerFor(align);
    // Adding the header and rounding up could overflow for huge sizes; such requests fail as if
    // memory had run out.
    if (size > size_t(-1) - 2 * head) return nullptr;
    // aligned_alloc wants a size that is a multiple of the alignment: 100 bytes at 64 become (64 +
    // 100 + 63) / 64 * 64 = 192. Only the requested 100 are counted.
    void* block = head > kHeader ? std::aligned_alloc(head, (head + size + head - 1) / head * head)
                                 : std::malloc(head + size);
    if (!block) return nullptr;
    char* p = static_cast<char*>(block) + head;
    // The size sits directly below the returned pointer whatever the header's length, so give can
    // read it before working out where the block starts.
    reinterpret_cast<size_t*>(p)[-1] = size;
    requested.fetch_add(size, std::memory_order_relaxed);
    return p;
}

// A new-handler may free some memory, so the allocation is tried again after each call. The loop
// ends with success, with bad_alloc when no handler is set, or with whatever the handler throws.
void* takeOrThrow(size_t size, std::align_val_t align) {
    for (;;) {
        if (void* p = take(size, align)) return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

// The alignment must be the one given to take, because it decides how far back the real block
// begins. The size is read before the block is freed.
void give(void* p, std::align_val_t align) noexcept {
    if (!p) return;
    char* at = static_cast<char*>(p);
    requested.fetch_sub(reinterpret_cast<size_t*>(at)[-1], std::memory_order_relaxed);
    std::free(at - headerFor(align));
}

constexpr std::align_val_t kPlain{kHeader};

}  // namespace

namespace testsupport {

size_t heapBytesRequested() {
    return requested.load(std::memory_order_relaxed);
}

}  // namespace testsupport

void* operator new(size_t size) {
    return takeOrThrow(size, kPlain);
}
void* operator new[](size_t size) {
    return takeOrThrow(size, kPlain);
}
void* operator new(size_t size, std::align_val_t align) {
    return takeOrThrow(size, align);
}
void* operator new[](size_t size, std::align_val_t align) {
    return takeOrThrow(size, align);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return take(size, kPlain);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    return take(size, kPlain);
}
void* operator new(size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return take(size, align);
}
void* operator new[](size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    return take(size, align);
}

void operator delete(void* p) noexcept {
    give(p, kPlain);
}
void operator delete[](void* p) noexcept {
    give(p, kPlain);
}
// The size passed by the compiler is not needed, as the header holds it.
void operator delete(void* p, size_t) noexcept {
    give(p, kPlain);
}
void operator delete[](void* p, size_t) noexcept {
    give(p, kPlain);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    give(p, kPlain);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    give(p, kPlain);
}
void operator delete(void* p, std::align_val_t align) noexcept {
    give(p, align);
}
void operator delete[](void* p, std::align_val_t align) noexcept {
    give(p, align);
}
void operator delete(void* p, size_t, std::align_val_t align) noexcept {
    give(p, align);
}
void operator delete[](void* p, size_t, std::align_val_t align) noexcept {
    give(p, align);
}
void operator delete(void* p, std::align_val_t align, const std::nothrow_t&) noexcept {
    give(p, align);
}
void operator delete[](void* p, std::align_val_t align, const std::nothrow_t&) noexcept {
    give(p, align);
}

#endif
