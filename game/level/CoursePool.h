#pragma once
// Memory for course descriptions. A course description is a few hundred
// small JSON nodes (objects of one to four keys, arrays of three numbers),
// built and dropped for every course the player starts; taking them from
// per-thread free lists instead of the general heap makes building a course
// several times cheaper.
//
// Blocks up to MAX_BLOCK bytes come from chunks that are never given back
// (the lists only ever hold as much as the largest course needed); larger
// ones go to the general heap. A block may be freed on any thread.
#include <cstddef>

class CoursePool {
 public:
  static constexpr std::size_t MAX_BLOCK = 512;

  static void* Allocate(std::size_t bytes);
  static void Deallocate(void* block, std::size_t bytes) noexcept;
};

// The allocator the course description's containers use.
template <typename T>
struct CourseAllocator {
  using value_type = T;

  CourseAllocator() noexcept = default;
  template <typename U>
  CourseAllocator(const CourseAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) { return static_cast<T*>(CoursePool::Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { CoursePool::Deallocate(p, n * sizeof(T)); }

  template <typename U>
  bool operator==(const CourseAllocator<U>&) const noexcept {
    return true;
  }
};
