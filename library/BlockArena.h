// Memory laid out in large blocks one piece after another and given back in one
// step: for a million small objects that live as long as their owner. The
// blocks come from the heap, so leak checkers still see what they hold.
#pragma once

#include <cstddef>
#include <vector>

namespace ortello {

class TBlockArena {
public:
    TBlockArena() = default;
    TBlockArena(const TBlockArena&) = delete;
    TBlockArena& operator=(const TBlockArena&) = delete;
    ~TBlockArena() { Release(); }

    // align: a power of two, at most that of the heap's blocks.
    void* Allocate(size_t bytes, size_t align) {
        used_ = (used_ + align - 1) & ~(align - 1);
        bytes = (bytes + align - 1) & ~(align - 1);
        if (blocks_.empty() || used_ + bytes > blocks_.back().size) NewBlock(bytes);
        void* p = blocks_.back().base + used_;
        used_ += bytes;
        if (used_ > populated_) Populate();
        return p;
    }
    bool Owns(const void* p) const;
    void Release();

private:
    struct Block {
        char* base;
        size_t size;
    };
    void NewBlock(size_t atLeast);
    void Populate();
    std::vector<Block> blocks_;
    size_t used_ = 0;
    size_t populated_ = 0;
};

}  // namespace ortello
