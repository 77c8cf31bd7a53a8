// The body of the channel x channel products, included by each build of the kernel (after its
// compiler settings) under a name of its own.
#include <Eigen/Core>

#include <cstdint>

namespace {

using Rows = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;
using Block = Eigen::Map<const Rows, 0, Eigen::OuterStride<>>;
using Out = Eigen::Map<Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic>>;

void body(const double* x, const double* y, int64_t n, int64_t stride, int64_t from, int64_t count, bool same,
          double* out) {
  const Block xb(x + from, n, count, Eigen::OuterStride<>(stride));
  Out result(out, n, n);
  if (same) {
    result.setZero();
    result.selfadjointView<Eigen::Lower>().rankUpdate(xb);
  } else {
    const Block yb(y + from, n, count, Eigen::OuterStride<>(stride));
    result.noalias() = xb * yb.transpose();
  }
}

}  // namespace
