// Makes one chosen allocation of this test program throw std::bad_alloc, as operator new does
// when memory runs out, so that a test can show what a command does then.
#pragma once

#include <cstddef>

namespace throwing_allocation {

// While alive, the first plain operator new of exactly `bytes` bytes throws std::bad_alloc;
// every other allocation goes to the allocator that would have served it.
class FailAllocationOfSize {
 public:
  explicit FailAllocationOfSize(std::size_t bytes);
  ~FailAllocationOfSize();
  FailAllocationOfSize(const FailAllocationOfSize&) = delete;
  FailAllocationOfSize& operator=(const FailAllocationOfSize&) = delete;
  // True once the chosen allocation has thrown.
  bool happened() const;
};

}  // namespace throwing_allocation
