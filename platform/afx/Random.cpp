// The Windows runtime's rand(): state = state * 214013 + 2531011, result bits 16-30.
#include "afx/Random.h"

#include <cstdint>

namespace afx {
namespace {
thread_local uint32_t state = 1;
}

void srand(unsigned int seed) { state = seed; }

int rand() {
  state = state * 214013u + 2531011u;
  return static_cast<int>((state >> 16) & 0x7FFFu);
}

}  // namespace afx
