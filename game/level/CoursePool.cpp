#include "level/CoursePool.h"

#include <mutex>
#include <new>
#include <vector>

namespace {

constexpr std::size_t GRAIN = 16;  // block sizes are multiples of this; chunks are aligned to it
constexpr std::size_t CLASSES = CoursePool::MAX_BLOCK / GRAIN;
constexpr std::size_t CHUNK_BYTES = 64 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

// Chunks stay listed here for the life of the process, so leak checkers see
// them as reachable.
struct Chunks {
  std::mutex mutex;
  std::vector<void*> all;
};

Chunks& AllChunks() {
  static Chunks* chunks = new Chunks;  // never destroyed: blocks may outlive static destructors
  return *chunks;
}

struct ThreadLists {
  FreeBlock* free[CLASSES] = {};
  char* next = nullptr;  // unused rest of the current chunk
  char* end = nullptr;
};

thread_local ThreadLists lists;

std::size_t ClassOf(std::size_t bytes) { return (bytes + GRAIN - 1) / GRAIN - 1; }

// Under AddressSanitizer every block goes to the general heap, so that a use
// after free inside a course description is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool POOLED = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool POOLED = false;
#else
constexpr bool POOLED = true;
#endif
#else
constexpr bool POOLED = true;
#endif

}  // namespace

void* CoursePool::Allocate(std::size_t bytes) {
  if (bytes == 0) bytes = 1;
  if (!POOLED || bytes > MAX_BLOCK) return ::operator new(bytes);
  std::size_t c = ClassOf(bytes);
  if (FreeBlock* b = lists.free[c]) {
    lists.free[c] = b->next;
    return b;
  }
  std::size_t size = (c + 1) * GRAIN;
  if (static_cast<std::size_t>(lists.end - lists.next) < size) {
    void* chunk = ::operator new(CHUNK_BYTES, std::align_val_t{GRAIN});
    {
      std::lock_guard<std::mutex> lock(AllChunks().mutex);
      AllChunks().all.push_back(chunk);
    }
    lists.next = static_cast<char*>(chunk);
    lists.end = lists.next + CHUNK_BYTES;
  }
  void* block = lists.next;
  lists.next += size;
  return block;
}

void CoursePool::Deallocate(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  if (bytes == 0) bytes = 1;
  if (!POOLED || bytes > MAX_BLOCK) {
    ::operator delete(block);
    return;
  }
  auto* b = static_cast<FreeBlock*>(block);
  std::size_t c = ClassOf(bytes);
  b->next = lists.free[c];
  lists.free[c] = b;
}
