// The least-squares moment of one voxel through Eigen's SVD in double.
#include "source/meg_basic_modeling/ModelFit.h"

#include "source/meg_forward_leadfield/FISrcSnsLf.h"

#include <Eigen/Dense>

// Decides which records form the rows of the least-squares system that fitModelMoment solves by
// SVD. The fit's vectors have one value per such record, and fit.entries leads from a row back to
// its record, so the views can find a sensor's value.
bool modelEntryHasLeadField(const CFISrcSnsLf& holder, int64_t record) {
  if (!holder.snsLf || record < 0 || record >= holder.numSns) return false;
  const CFISnsLf& r = holder.snsLf[record];
  return r.lf != nullptr && r.numLf > 0;
}

int fitModelMoment(const CFISrcSnsLf& holder, const double* measured, CModelFit& fit) {
  fit = CModelFit{};
  if (!measured || !holder.snsLf) return 0;
  int64_t components = 0;
  for (int64_t j = 0; j < holder.numSns; ++j)
    if (modelEntryHasLeadField(holder, j)) {
      fit.entries.push_back(j);
      components = std::max<int64_t>(components, holder.snsLf[j].numLf);
    }
  const auto n = static_cast<Eigen::Index>(fit.entries.size());
  if (n == 0 || components == 0) {
    fit = CModelFit{};
    return 0;
  }
  // Records may have fewer components than the widest one. Their missing columns stay zero: with 3
  // and 2 values, the second row ends in 0.
  Eigen::MatrixXd L = Eigen::MatrixXd::Zero(n, components);
  Eigen::VectorXd b(n);
  for (Eigen::Index i = 0; i < n; ++i) {
    const CFISnsLf& r = holder.snsLf[fit.entries[size_t(i)]];
    for (int64_t k = 0; k < r.numLf; ++k) L(i, k) = r.lf[k];
    b(i) = measured[fit.entries[size_t(i)]];
  }
  Eigen::BDCSVD<Eigen::MatrixXd> svd(L, Eigen::ComputeThinU | Eigen::ComputeThinV);
  svd.setThreshold(1e-12);
  // With singular values dropped this is the solution of smallest norm.
  const Eigen::VectorXd q = svd.solve(b);
  const Eigen::VectorXd lq = L * q;
  const Eigen::VectorXd r = b - lq;
  fit.measured.assign(b.data(), b.data() + n);
  fit.model.assign(lq.data(), lq.data() + n);
  fit.residual.assign(r.data(), r.data() + n);
  fit.moment.assign(q.data(), q.data() + q.size());
  const double bb = b.squaredNorm();
  // With |b|^2 = 100 and a squared residual of 10 this gives 0.9.
  fit.goodnessOfFit = bb > 0.0 ? 1.0 - r.squaredNorm() / bb : 0.0;
  return 1;
}
