// The replacement of this test program's plain operator new that can throw for one chosen size;
// it hands every other request on to the next definition (the C++ runtime's, or a sanitizer's),
// so that the matching operator delete stays the one that would have been used.
#include "display/multi_freq/tests/ThrowingAllocation.h"

#include <dlfcn.h>

#include <atomic>
#include <new>

namespace {

std::atomic<std::size_t> g_size{0};
std::atomic<bool> g_happened{false};

using NewFunction = void* (*)(std::size_t);

NewFunction nextNew() {
  static const NewFunction next = reinterpret_cast<NewFunction>(dlsym(RTLD_NEXT, "_Znwm"));
  return next;
}

}  // namespace

void* operator new(std::size_t size) {
  std::size_t wanted = g_size.load(std::memory_order_relaxed);
  if (wanted != 0 && size == wanted && g_size.compare_exchange_strong(wanted, 0)) {
    g_happened = true;
    throw std::bad_alloc();
  }
  return nextNew()(size);
}

namespace throwing_allocation {

FailAllocationOfSize::FailAllocationOfSize(std::size_t bytes) {
  g_happened = false;
  g_size = bytes;
}

FailAllocationOfSize::~FailAllocationOfSize() { g_size = 0; }

bool FailAllocationOfSize::happened() const { return g_happened; }

}  // namespace throwing_allocation
