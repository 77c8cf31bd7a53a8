// The portable build of the channel x channel products and the choice between the builds.
#include "analysis/coherence_process/WindowProductsKernel.h"

#include "analysis/coherence_process/WindowProductsKernelBody.inc"

namespace cohkernel {

void productPortable(const double* x, const double* y, int64_t n, int64_t stride, int64_t from, int64_t count,
                     bool same, double* out) {
  body(x, y, n, stride, from, count, same, out);
}

void product(const double* x, const double* y, int64_t n, int64_t stride, int64_t from, int64_t count, bool same,
             double* out) {
  static const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  if (avx2)
    productAvx2(x, y, n, stride, from, count, same, out);
  else
    productPortable(x, y, n, stride, from, count, same, out);
}

}  // namespace cohkernel
