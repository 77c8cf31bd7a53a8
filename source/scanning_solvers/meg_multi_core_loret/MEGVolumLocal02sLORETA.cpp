// Cube lead fields, the regularised cube operator, minimum-norm and sLORETA weights, the cube scan.
#include "source/scanning_solvers/meg_multi_core_loret/MEGVolumLocal02sLORETA.h"

#include "source/common_forward_leadfield/Grid3D.h"
#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTimeqv.h"
#include "source/scan_pipelines/meg_basic_process/GridResultImage.h"
#include "source/scanning_solvers/meg_multi_core_loret/TrialSumScan.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// lambda^2 = 1 / SNR^2 with SNR 3, as the whole-grid minimum norm uses.
constexpr double kLambda2 = 1.0 / 9.0;

}  // namespace

int CMEGVolumLocal02sLORETA::sLORETAinit() {
  if (pipeline == nullptr) return 0;
  if (pipeline->gridDewar2VoxSnsLfx() != 1 || pipeline->_22setInvVxlSnsLf4AllFwd() != 1 ||
      pipeline->_60aInitSrcSnsLfd4MomBcmp() != 1 || pipeline->checkdata4srcscan(1) != 1)
    return 0;
  return sizeCubeMatrices();
}

int CMEGVolumLocal02sLORETA::sizeCubeMatrices() {
  if (pipeline == nullptr || pipeline->getSelectDatTimInv() == nullptr) return 0;
  const CMDataTimeInverseqv* inv = pipeline->getSelectDatTimInv();
  const int64_t S = inv->getNumSns(), M = inv->getNumLfMnt();
  if (S < 1 || M < 1) return 0;
  if (cubeSize <= 0 || cubeSize > CMEGVolumLocal::findMaxSrcCubeSize4SnsLf(S, M)) return 0;
  cubeComponents = cubeSize * cubeSize * cubeSize * M;
  const int64_t n = cubeSize * cubeSize * cubeSize;
  for (auto& w : weights)
    if (w.checkInit(S, n, true) == nullptr) return 0;
  for (auto& m : cubeMoments)
    if (m.checkInit(n, M, true) == nullptr) return 0;
  return L.checkInit(S, cubeComponents, true) != nullptr && inverse.checkInit(S, S, true) != nullptr ? 1 : 0;
}

int CMEGVolumLocal02sLORETA::sLORETAclean() {
  L.cleanMatrixData();
  inverse.cleanMatrixData();
  for (auto& w : weights) w.cleanMatrixData();
  for (auto& m : cubeMoments) m.cleanMatrixData();
  for (auto& m : trialData) m.cleanMatrixData();
  cubeVoxels.clear();
  return 1;
}

int CMEGVolumLocal02sLORETA01::_11getMsrDataGamma(const CMMatrix2Dqv& X, double& g) {
  g = 0.0;
  if (X.getDataPP() == nullptr) return 0;
  Eigen::MatrixXd x(X.m_nRows, X.m_nCols);
  for (int64_t i = 0; i < X.m_nRows; ++i)
    for (int64_t j = 0; j < X.m_nCols; ++j) x(i, j) = X[i][j];
  Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> es(x.transpose() * x, Eigen::EigenvaluesOnly);
  if (es.info() != Eigen::Success) return 0;
  g = es.eigenvalues().maxCoeff();
  return 1;
}

int CMEGVolumLocal02sLORETA01::_09getSrcCubeLfGn(const CGrid3D& grid, int64_t x0, int64_t y0, int64_t z0, int64_t M) {
  const CMDataTimeInverseqv* inv = pipeline != nullptr ? pipeline->getSelectDatTimInv() : nullptr;
  if (inv == nullptr || cubeSize < 1 || M < 1) return 0;
  const int64_t nx = grid.width, ny = grid.height, nz = grid.depth;
  if (x0 < 0 || y0 < 0 || z0 < 0 || x0 >= nx || y0 >= ny || z0 >= nz) return 0;
  cubeVoxels.clear();
  for (int64_t x = x0; x < std::min(nx, x0 + cubeSize); ++x)
    for (int64_t y = y0; y < std::min(ny, y0 + cubeSize); ++y)
      for (int64_t z = z0; z < std::min(nz, z0 + cubeSize); ++z) cubeVoxels.push_back(x * ny * nz + y * nz + z);
  const int64_t S = inv->getNumSns(), n = static_cast<int64_t>(cubeVoxels.size());
  if (L.checkInit(S, n * M, true) == nullptr) return 0;
  // The operator combines the voxels' sensors row by row, and the trial data come in voxel 0's
  // sensor order: every voxel of the cube must list the same sensors in that order.
  const CFISrcSnsLf* first = inv->getVxlSnsLf4VxlID(0);
  for (int64_t i = 0; i < n; ++i) {
    const CFISrcSnsLf* r = inv->getVxlSnsLf4VxlID(cubeVoxels[static_cast<size_t>(i)]);
    if (r == nullptr || first == nullptr || r->numSns != S || r->numLf < M || r->snsLf == nullptr) return 0;
    for (int64_t j = 0; j < S; ++j)
      if (r->snsLf[j].chnlID != first->snsLf[j].chnlID) return 0;
    for (int64_t j = 0; j < S; ++j)
      for (int64_t k = 0; k < M; ++k) L[j][i * M + k] = r->snsLf[j].lf[k];
  }
  return 1;
}

int CMEGVolumLocal02sLORETA01::_12computeInvG() {
  if (L.getDataPP() == nullptr) return 0;
  const int64_t S = L.m_nRows;
  Eigen::MatrixXd l(S, L.m_nCols);
  for (int64_t i = 0; i < S; ++i)
    for (int64_t j = 0; j < L.m_nCols; ++j) l(i, j) = L[i][j];
  Eigen::MatrixXd G = l * l.transpose();
  const double trace = G.trace();
  if (!(trace > 0.0) || !std::isfinite(trace)) return 0;
  gamma = kLambda2 * trace / static_cast<double>(S);
  G.diagonal().array() += gamma;
  Eigen::LLT<Eigen::MatrixXd> llt(G);
  if (llt.info() != Eigen::Success) return 0;
  const Eigen::MatrixXd Gi = llt.solve(Eigen::MatrixXd::Identity(S, S));
  if (inverse.checkInit(S, S, false) == nullptr) return 0;
  for (int64_t i = 0; i < S; ++i)
    for (int64_t j = 0; j < S; ++j) inverse[i][j] = Gi(i, j);
  return 1;
}

namespace {

int weightsOf(const CMMatrix2Dqv& L, const CMMatrix2Dqv& inv, int64_t n, int64_t stride, int64_t first,
              CMMatrix2Dqv& W, bool standardise) {
  const int64_t S = L.m_nRows;
  if (L.getDataPP() == nullptr || inv.m_nRows != S || n < 1 || stride < 1 || first < 0 ||
      first + (n - 1) * stride >= L.m_nCols)
    return 0;
  if (W.checkInit(S, n, true) == nullptr) return 0;
  std::vector<double> ml(static_cast<size_t>(S));
  for (int64_t i = 0; i < n; ++i) {
    const int64_t c = first + i * stride;
    double quad = 0.0;
    for (int64_t r = 0; r < S; ++r) {
      double s = 0.0;
      for (int64_t j = 0; j < S; ++j) s += inv[r][j] * L[j][c];
      ml[static_cast<size_t>(r)] = s;
      quad += L[r][c] * s;
    }
    const double scale = !standardise ? 1.0 : (quad > 0.0 ? 1.0 / std::sqrt(quad) : 0.0);
    for (int64_t r = 0; r < S; ++r) W[r][i] = scale * ml[static_cast<size_t>(r)];
  }
  return 1;
}

}  // namespace

int CMEGVolumLocal02sLORETA01::_13getWts4MNL(int64_t n, int64_t stride, int64_t first, CMMatrix2Dqv& W) const {
  return weightsOf(L, inverse, n, stride, first, W, false);
}

int CMEGVolumLocal02sLORETA01::_13getWts4sLORETA(int64_t n, int64_t stride, int64_t first, CMMatrix2Dqv& W) const {
  return weightsOf(L, inverse, n, stride, first, W, true);
}

int CMEGVolumLocal02sLORETA01::_14computeWts() {
  const CMDataTimeInverseqv* inv = pipeline != nullptr ? pipeline->getSelectDatTimInv() : nullptr;
  if (inv == nullptr) return 0;
  const int64_t M = std::min<int64_t>(3, inv->getNumLfMnt()), n = static_cast<int64_t>(cubeVoxels.size());
  for (int64_t m = 0; m < M; ++m) {
    const int ok = pipeline->matchType != 0 ? _13getWts4sLORETA(n, M, m, weights[m]) : _13getWts4MNL(n, M, m, weights[m]);
    if (ok == 0) return 0;
  }
  return 1;
}

CVolumSourcImagqv* CMEGVolumLocal02sLORETA01::_08cInitStorage4sLORETA(const CMDataTimeInverseqv* inv, int64_t T) {
  return inv != nullptr ? gridimage::newResultImage(pipeline, inv, T, inv->getNumLfMnt() + 1) : nullptr;
}

int CMEGVolumLocal02sLORETA02::gridSrcScanLORETA_AllSns02(const CMDataTimeInverseqv* inv, CMDTrialqv* trial,
                                                          int firstSelection, CVolumSourcImagqv* image) {
  if (inv == nullptr || trial == nullptr || image == nullptr || pipeline == nullptr || inv->getGrid3D() == nullptr)
    return 0;
  const int w = firstSelection != 0 ? 0 : 1;
  CMMatrix2Dqv& data = trialData[w];
  if (pipeline->_37getSrcTrlData2MtxTimSns(0, trial, pipeline->windowStart[w], pipeline->windowEnd[w], &data) != 1)
    return 0;
  double g = 0.0;
  if (_11getMsrDataGamma(data, g) == 1 && w == 1) gamma2 = g;
  const CGrid3D& grid = *inv->getGrid3D();
  double* out = image->getTimeVoxelPt();
  const int64_t M = inv->getNumLfMnt(), S = inv->getNumSns(), P = image->getDataPts4Voxel();
  if (out == nullptr || P < M + 1 || data.m_nCols != S || image->getSizeWHD() < grid.width * grid.height * grid.depth)
    return 0;
  const int64_t T = std::min<int64_t>(data.m_nRows, image->getTimeSliceTotal()), perSlice = image->getSizeWHD() * P;
  CMMatrix2Dqv& mom = cubeMoments[w];
  for (int64_t x0 = 0; x0 < grid.width; x0 += cubeSize)
    for (int64_t y0 = 0; y0 < grid.height; y0 += cubeSize)
      for (int64_t z0 = 0; z0 < grid.depth; z0 += cubeSize) {
        if (_09getSrcCubeLfGn(grid, x0, y0, z0, M) != 1 || _12computeInvG() != 1 || _14computeWts() != 1) continue;
        const int64_t n = static_cast<int64_t>(cubeVoxels.size());
        if (mom.checkInit(n, M, true) == nullptr) return 0;
        for (int64_t t = 0; t < T; ++t)
          for (int64_t k = 0; k < n; ++k) {
            double* v = out + t * perSlice + cubeVoxels[static_cast<size_t>(k)] * P;
            double power = 0.0;
            for (int64_t m = 0; m < std::min<int64_t>(M, 3); ++m) {
              double s = 0.0;
              for (int64_t j = 0; j < S; ++j) s += weights[m][j][k] * data[t][j];
              mom[k][m] = s;
              v[m] = s;
              power += s * s;
            }
            v[M] = std::sqrt(power);
          }
        pipeline->updateProgressInf(grid.width, x0);
      }
  image->setSamName(CString("sLORETAs ources"));
  return 1;
}

int CMEGVolumLocal02sLORETA02::gridSrcScan02() {
  if (pipeline == nullptr) return 0;
  if (sLORETAinit() != 1) {
    pipeline->showMessage(CString("Initializing scan error!"));
    return 0;
  }
  return gridSrcScan02Prepared();
}

int CMEGVolumLocal02sLORETA02::gridSrcScan02Prepared() {
  if (pipeline == nullptr) return 0;
  const CMDataTimeInverseqv* inv = pipeline->getSelectDatTimInv();
  CMEGVolumLocalqvTimeqv* p = pipeline;
  return trialsum::scanTrials(
      *pipeline, [&](int64_t slices) { return _08cInitStorage4sLORETA(inv, slices); },
      [&](CMDTrialqv* trial, CVolumSourcImagqv* image) { return gridSrcScanLORETA_AllSns02(inv, trial, 1, image); },
      [p](CVolumSourcImagqv* sum, CMDTrialqv* work, int) {
        sum->notes = sum->getSamName();
        if (p->addNewFnctVlum2Trial(sum, work, CString()) == 0) delete sum;
        if (p->megData != nullptr) p->megData->wkVtTrialReturn(work);
        if (p->workTrial == work) p->workTrial = nullptr;
      },
      "sLORETA source scan met error!", "sLORETA source scan has been done successfully",
      "sLORETA source scan stopped: nothing was filed.");
}
