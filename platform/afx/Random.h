// The C library's random generator as the Windows runtime has it: a linear congruential
// sequence per thread, seeded with 1, giving numbers from 0 to 32767. Code that scales
// rand() by 32768 relies on this range (glibc's rand() goes up to 2^31 - 1).
#pragma once

namespace afx {

inline constexpr int kRandMax = 32767;

// Seeds the calling thread's sequence.
void srand(unsigned int seed);
// The next number of the calling thread's sequence, 0 to kRandMax.
int rand();

}  // namespace afx
