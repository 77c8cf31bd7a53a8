// The sums of products of two channel sets over a run of samples, as a channel x channel
// matrix: the one heavy step of the windowed operators. It has a build for processors with AVX2
// and FMA, chosen when the processor has them, and one for any x86-64 processor.
#pragma once

#include <cstdint>

namespace cohkernel {

// out (n x n, column-major) = sum over samples from .. from + count - 1 of x[i] y[j], where x
// and y hold n rows of samples `stride` apart. With same (y is x) only the lower triangle is
// formed and the upper one is set to 0.
void product(const double* x, const double* y, int64_t n, int64_t stride, int64_t from, int64_t count, bool same,
             double* out);

// The builds behind product.
void productPortable(const double* x, const double* y, int64_t n, int64_t stride, int64_t from, int64_t count,
                     bool same, double* out);
void productAvx2(const double* x, const double* y, int64_t n, int64_t stride, int64_t from, int64_t count, bool same,
                 double* out);

}  // namespace cohkernel
