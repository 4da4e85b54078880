#include "library/BlockArena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

using namespace ortello;

TEST(BlockArena, PiecesAreAlignedApartAndOwnedUntilReleased) {
    TBlockArena arena;
    struct Piece {
        char* p;
        size_t size;
    };
    std::vector<Piece> pieces;
    // Small and odd sizes across many blocks, and pieces larger than a block.
    const size_t sizes[] = {1, 3, 8, 13, 176, 100, 4096, 70000, 24};
    const size_t aligns[] = {1, 4, 8, 16};
    for (int round = 0; round < 6000; ++round) {
        const size_t size = (round % 2000 == 7 ? size_t{5} << 20 : sizes[round % 9]) + static_cast<size_t>(round % 7);
        const size_t align = aligns[round % 4];
        auto* p = static_cast<char*>(arena.Allocate(size, align));
        ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % align, 0u) << round;
        std::memset(p, round & 0xFF, size);
        pieces.push_back({p, size});
    }
    // Each piece still holds what was written to it: none overlaps another.
    for (size_t i = 0; i < pieces.size(); ++i) {
        const auto fill = static_cast<char>(i & 0xFF);
        ASSERT_EQ(pieces[i].p[0], fill) << i;
        ASSERT_EQ(pieces[i].p[pieces[i].size - 1], fill) << i;
        ASSERT_TRUE(arena.Owns(pieces[i].p)) << i;
    }
    int outside = 0;
    EXPECT_FALSE(arena.Owns(&outside));
    arena.Release();
    EXPECT_FALSE(arena.Owns(pieces.front().p));
    // Usable again after the release.
    auto* again = static_cast<char*>(arena.Allocate(32, 8));
    EXPECT_TRUE(arena.Owns(again));
}
