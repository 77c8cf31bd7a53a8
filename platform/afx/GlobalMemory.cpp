// Global memory blocks: a size header before the block's bytes.
#include "afx/GlobalMemory.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Keeps the block aligned for any type after the header.
struct alignas(std::max_align_t) Header {
  size_t size;
  unsigned magic;
};
constexpr unsigned kMagic = 0x474D454D;  // "GMEM"

Header* headerOf(HGLOBAL block) {
  if (!block) return nullptr;
  Header* h = static_cast<Header*>(block) - 1;
  return h->magic == kMagic ? h : nullptr;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, size_t bytes) {
  if (bytes > static_cast<size_t>(-1) - sizeof(Header)) return nullptr;
  auto* h = static_cast<Header*>(std::malloc(sizeof(Header) + bytes));
  if (!h) return nullptr;
  h->size = bytes;
  h->magic = kMagic;
  if (flags & GMEM_ZEROINIT) std::memset(h + 1, 0, bytes);
  return h + 1;
}

void* GlobalLock(HGLOBAL block) { return headerOf(block) ? block : nullptr; }

BOOL GlobalUnlock(HGLOBAL block) { return FALSE; }

size_t GlobalSize(HGLOBAL block) {
  Header* h = headerOf(block);
  return h ? h->size : 0;
}

HGLOBAL GlobalFree(HGLOBAL block) {
  Header* h = headerOf(block);
  if (!h) return block;
  h->magic = 0;
  std::free(h);
  return nullptr;
}
