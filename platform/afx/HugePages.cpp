/*
 * Rounds the block's start up and its end down to 4096-byte pages, as madvise needs an aligned
 * start, and advises what remains.
 */
#include "afx/HugePages.h"

#include <sys/mman.h>

#include <cstdint>

void afx::adviseHugePages(void* block, size_t bytes, size_t minBytes) {
  if (block == nullptr || bytes < minBytes) return;
  constexpr uintptr_t kPage = 4096;
  const uintptr_t start = (reinterpret_cast<uintptr_t>(block) + kPage - 1) & ~(kPage - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(kPage - 1);
  if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}
