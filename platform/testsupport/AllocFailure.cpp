// Replacements of the non-throwing operator new forms that can refuse one chosen allocation;
// linked only into test programs that use FailNothrowAllocation.
#include "testsupport/AllocFailure.h"

#include <new>

namespace {
int g_countdown = -1;  // allocations left before the refused one; -1: refuse none
bool g_happened = false;

bool refuseThisOne() {
  if (g_countdown < 0) return false;
  if (g_countdown-- == 0) {
    g_happened = true;
    return true;
  }
  return false;
}
}  // namespace

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (refuseThisOne()) return nullptr;
  try {
    return ::operator new(size);
  } catch (...) {
    return nullptr;
  }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  if (refuseThisOne()) return nullptr;
  try {
    return ::operator new[](size);
  } catch (...) {
    return nullptr;
  }
}

namespace allocfail {
FailNothrowAllocation::FailNothrowAllocation(int skip) {
  g_countdown = skip;
  g_happened = false;
}
FailNothrowAllocation::~FailNothrowAllocation() { g_countdown = -1; }
bool FailNothrowAllocation::happened() const { return g_happened; }
}  // namespace allocfail
