// Base of the toolkit's shared look objects: painters and layout views. Styles and items
// share them by plain pointer and the program never knows when the last user is gone, so
// each one made with new is kept in a process-wide pool until the process ends. Deleting
// one is allowed (it leaves the pool) but only safe when nothing else holds it.
#pragma once

#include <cstddef>

class Pooled {
  public:
    static void* operator new(std::size_t size);
    static void operator delete(void* p) noexcept;
    virtual ~Pooled() = default;

    // Number of pooled objects alive; for tests.
    static std::size_t poolSize();
};
