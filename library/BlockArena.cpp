#include "library/BlockArena.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <new>

namespace ortello {

bool TBlockArena::Owns(const void* p) const {
    const auto* c = static_cast<const char*>(p);
    for (const Block& b : blocks_)
        if (c >= b.base && c < b.base + b.size) return true;
    return false;
}

void TBlockArena::Release() {
    for (const Block& b : blocks_) ::operator delete(b.base);
    blocks_.clear();
    used_ = 0;
    populated_ = 0;
}

void TBlockArena::NewBlock(size_t atLeast) {
    // Small owners take a small block; large ones grow to 64 MiB blocks.
    size_t size = blocks_.empty() ? (size_t{1} << 16) : std::min(blocks_.back().size * 2, size_t{64} << 20);
    size = std::max(size, atLeast);
    blocks_.reserve(blocks_.size() + 1);
    blocks_.push_back({static_cast<char*>(::operator new(size)), size});
    used_ = 0;
    populated_ = 0;
}

// The pages a block is about to fill are made present 2 MiB at a time, in one
// call each, not in a fault per page; a kernel without the call faults them in
// as before.
void TBlockArena::Populate() {
    const Block& b = blocks_.back();
    const size_t to = std::min(b.size, populated_ + (size_t{1} << 21));
#ifdef MADV_POPULATE_WRITE
    const uintptr_t page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    const uintptr_t base = reinterpret_cast<uintptr_t>(b.base);
    const uintptr_t from = (base + populated_ + page - 1) & ~(page - 1);
    const uintptr_t end = (base + to) & ~(page - 1);
    if (end > from) ::madvise(reinterpret_cast<void*>(from), end - from, MADV_POPULATE_WRITE);
#endif
    populated_ = to;
}

}  // namespace ortello
