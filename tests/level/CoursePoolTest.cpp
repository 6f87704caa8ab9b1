#include "level/CoursePool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Blocks of every size class and beyond: aligned for any node, and no two
// overlap, also when freed blocks are handed out again.
TEST(CoursePoolTest, BlocksAreAlignedAndNeverOverlap) {
  const std::vector<std::size_t> sizes = {1, 16, 17, 24, 48, 200, 512, 513, 4096};
  struct Block {
    unsigned char* p;
    std::size_t bytes;
  };
  std::vector<Block> blocks;
  for (int round = 0; round < 3; ++round) {
    for (std::size_t bytes : sizes)
      for (int copy = 0; copy < 40; ++copy)
        blocks.push_back({static_cast<unsigned char*>(CoursePool::Allocate(bytes)), bytes});
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(blocks[i].p) % 16, 0u);
      std::memset(blocks[i].p, static_cast<int>(i % 251), blocks[i].bytes);
    }
    for (std::size_t i = 0; i < blocks.size(); ++i)
      for (std::size_t k = 0; k < blocks[i].bytes; ++k)
        ASSERT_EQ(blocks[i].p[k], i % 251) << "block " << i << " of " << blocks[i].bytes << " bytes overwritten";
    // Free every other block so the next round reuses them among fresh ones.
    std::vector<Block> kept;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      if (i % 2)
        CoursePool::Deallocate(blocks[i].p, blocks[i].bytes);
      else
        kept.push_back(blocks[i]);
    }
    blocks = kept;
  }
  for (const auto& b : blocks) CoursePool::Deallocate(b.p, b.bytes);
}

}  // namespace
