// Huge-page advice for large blocks: the kernel backs a block with 2 MiB pages, where it does so
// only when asked, so that a gigabyte block costs a few hundred page faults instead of a quarter
// of a million when it is first filled.
#pragma once

#include <cstddef>

namespace afx {

// Advises the whole pages inside [block, block + bytes) when the block holds at least `minBytes`;
// nothing for a null or smaller block. The block stays its allocator's (freed as it was taken).
void adviseHugePages(void* block, size_t bytes, size_t minBytes = size_t{8} << 20);

}  // namespace afx
