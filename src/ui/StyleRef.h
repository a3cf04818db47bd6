// A counted reference to a Style. A new style is held by no one; the first StyleRef that
// takes it holds it and the last one to let go deletes it, so a style that a StyleRef holds
// must be on the heap. Functions that only read or fill a style take a plain Style*;
// whatever keeps a style keeps a StyleRef.
#pragma once

#include <cstddef>
#include <utility>

class Style;

void retainStyle(Style* s);
void releaseStyle(Style* s);

class StyleRef {
  public:
    StyleRef() = default;
    StyleRef(std::nullptr_t) {}
    // Taking a plain pointer takes a reference.
    StyleRef(Style* s) : p(s) {
        if (p) retainStyle(p);
    }
    StyleRef(const StyleRef& o) : StyleRef(o.p) {}
    StyleRef(StyleRef&& o) noexcept : p(std::exchange(o.p, nullptr)) {}
    StyleRef& operator=(StyleRef o) noexcept {
        std::swap(p, o.p);
        return *this;
    }
    ~StyleRef() {
        if (p) releaseStyle(p);
    }

    Style* get() const { return p; }
    Style* operator->() const { return p; }
    Style& operator*() const { return *p; }
    explicit operator bool() const { return p != nullptr; }
    bool operator==(const StyleRef& o) const { return p == o.p; }
    bool operator==(const Style* o) const { return p == o; }

  private:
    Style* p = nullptr;
};
