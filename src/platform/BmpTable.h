// A value for each unit of the Basic Multilingual Plane, kept in blocks of 256 made on first
// use. Reads take no lock; writes come from one thread at a time (the owner's lock), and a
// reader sees a block only once it is filled with `kMissing`.
#pragma once

#include <array>
#include <atomic>
#include <memory>

namespace plat {

template <typename T, T kMissing>
class BmpTable {
  public:
    T get(char16_t c) const {
        const Block* b = blocks_[c >> 8].load(std::memory_order_acquire);
        return b ? (*b)[c & 0xFF].load(std::memory_order_relaxed) : kMissing;
    }
    void set(char16_t c, T value) {
        std::unique_ptr<Block>& block = made_[c >> 8];
        if (!block) {
            block = std::make_unique<Block>();
            for (std::atomic<T>& e : *block) e.store(kMissing, std::memory_order_relaxed);
            blocks_[c >> 8].store(block.get(), std::memory_order_release);
        }
        (*block)[c & 0xFF].store(value, std::memory_order_relaxed);
    }

  private:
    using Block = std::array<std::atomic<T>, 256>;
    std::array<std::atomic<Block*>, 256> blocks_{};
    std::array<std::unique_ptr<Block>, 256> made_;
};

}  // namespace plat
