// An ordered list of objects it owns, read as a vector of plain pointers (what layout, paint
// and the focus searches walk). Objects enter by insert (adopted); they leave by take,
// replace or takeAll (handed back to the caller), or by clear and the list's end, which
// destroy them first to last: destroy() is the one place a listed object is freed.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

template <class T>
class OwningList {
  public:
    OwningList() = default;
    OwningList(const OwningList&) = delete;
    OwningList& operator=(const OwningList&) = delete;
    ~OwningList() { clear(); }

    const std::vector<T*>& view() const { return items_; }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    T* operator[](size_t index) const { return items_[index]; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    // Adopts the object at index (appended when index >= size()); null is not listed.
    void insert(size_t index, std::unique_ptr<T> object) {
        if (!object) return;
        if (index > items_.size()) index = items_.size();
        items_.insert(items_.begin() + std::ptrdiff_t(index), object.get());
        (void)object.release();  // listed now
    }
    void push_back(std::unique_ptr<T> object) { insert(items_.size(), std::move(object)); }

    // The object at index leaves the list and goes to the caller.
    std::unique_ptr<T> take(size_t index) {
        std::unique_ptr<T> out(items_[index]);
        items_.erase(items_.begin() + std::ptrdiff_t(index));
        return out;
    }
    // Puts the object in the place of the one at index, which goes to the caller.
    std::unique_ptr<T> replace(size_t index, std::unique_ptr<T> object) {
        std::unique_ptr<T> out(items_[index]);
        items_[index] = object.release();
        return out;
    }
    // Every object leaves the list for the caller, in order.
    std::vector<std::unique_ptr<T>> takeAll() {
        std::vector<std::unique_ptr<T>> out;
        out.reserve(items_.size());
        for (T* object : items_) out.emplace_back(object);
        items_.clear();
        return out;
    }

    // Destroys every object, first to last, each after before(object); the list is empty
    // while they go.
    template <class Before>
    void clear(Before&& before) {
        Doomed gone{std::exchange(items_, {})};
        while (gone.next < gone.objects.size()) {
            T* object = gone.objects[gone.next];
            before(object);
            ++gone.next;
            destroy(object);
        }
    }
    void clear() {
        clear([](T*) {});
    }

  private:
    // The objects from `next` on, freed when it goes (also when before() throws).
    struct Doomed {
        std::vector<T*> objects;
        size_t next = 0;
        ~Doomed() {
            for (size_t i = next; i < objects.size(); ++i) destroy(objects[i]);
        }
    };
    static void destroy(T* object) { delete object; }

    std::vector<T*> items_;
};
