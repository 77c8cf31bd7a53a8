// The AVX2 and FMA build of the channel x channel products (compiled with -mavx2 -mfma). Its
// Eigen lives under a namespace of its own, so that none of its code can stand in for the
// portable build's at link time.
#include "analysis/coherence_process/WindowProductsKernel.h"

#define Eigen EigenAvx2Fma
#include "analysis/coherence_process/WindowProductsKernelBody.inc"
#undef Eigen

namespace cohkernel {

void productAvx2(const double* x, const double* y, int64_t n, int64_t stride, int64_t from, int64_t count, bool same,
                 double* out) {
  body(x, y, n, stride, from, count, same, out);
}

}  // namespace cohkernel
