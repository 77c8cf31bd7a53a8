// Moments, match statistics, matcher set-up and the complete MEG scan pipeline.
#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTimeqv.h"

#include "afx/MessageBox.h"
#include "afxui/Dialog.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "dsp/algebra/DataSvd.h"
#include "source/cai_engines/source_scan_basic_process/ScanMatchLayerT.h"
#include "source/cai_engines/source_scan_basic_process/ScanMomentLayerT.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <thread>
#include <vector>

// Turns the measured samples of a window into match statistics and source moments per voxel, by
// three routes. matchValues takes one voxel and one sample at a time. _82GetGofMom4Window handles
// a whole window with one matrix product per block of voxels and writes into the image itself. The
// block match splits that work into steps: once blockMatchApplies holds, blockMatchWindow builds
// the measured side, blockMatchProject projects it on a block's singular vectors, and
// blockMatchRows makes one voxel's moments and sums. The last step needs the window's moment
// matrix, sized beforehand by _60bInitWavMtx4MomBcmp.
template class CScanMomentLayer<CMEGVolumLocalqvTime02SrcSnsTrlSelect>;
template class CScanMatchLayer<CMEGVolumLocalqvTime08SrcImaging>;

int CMEGVolumLocalqvTime06MomBcmp::_60bInitWavMtx4MomBcmp() {
  if (!checkdata4srcscan(1) || timInvData == nullptr) return 0;
  const int64_t s = timInvData->getNumSns(), l = timInvData->getNumLfMnt();
  if (s <= 0 || l <= 0) return 0;
  auto size = [&](int w, int64_t rows) {
    // Three matrices have a column per sensor and one has a column per moment component, hence 3 s
    // + l. With 100 rows, 58 sensors and 3 components that is 100 x 177 x 8 = 141600 bytes.
    const double bytes = static_cast<double>(rows) * (3 * s + l) * sizeof(double);
    if (!checkMemory(bytes, "the scan's work matrices")) return false;
    return dataMtx[w].checkInit(rows, s, true) != nullptr && bcmpMtx[w].checkInit(rows, s, true) != nullptr &&
           momMtx[w].checkInit(rows, l, true) != nullptr && auxMtx[w].checkInit(rows, s, true) != nullptr;
  };
  switch (scanMode) {
    case kScanRealTime:
    case kScanSequence:
      for (int w = 0; w < 3; ++w)
        if (windowOn[w] && windowSize[w] > 0 && !size(w, windowSize[w])) return 0;
      return 1;
    case kScanAccumulation:
      // Accumulation works on window 0 alone, with one row per accumulated slice. The other two
      // are switched off only once its matrices are made, so a failure leaves their flags as they
      // were.
      windowOn[0] = 1;
      if (accumSliceCount < 1 || !size(0, accumSliceCount)) return 0;
      windowOn[1] = windowOn[2] = 0;
      return 1;
    default:
      return 0;
  }
}

int64_t CMEGVolumLocalqvTime08SrcImaging::_81GetMatchCgcMn4BmeaBcmp(int64_t voxel, int window, int64_t sample,
                                                                   int64_t row, int64_t& count, double* out) {
  return matchValues(voxel, window, sample, row, count, out, nullptr);
}

// Lets rowMatchValues produce the statistics first, then has momentValues add the moments behind
// them, within the room given by count. A null point means a window's sample, which is how
// _81GetMatchCgcMn4BmeaBcmp calls it.
int64_t CMEGVolumLocalqvTime08SrcImaging::matchValues(int64_t voxel, int window, int64_t sample, int64_t row,
                                                      int64_t& count, double* out, const MarkTrigClass* point) {
  // Picked forward sensors: their computed field from the forward lead field, their measured
  // samples from the trial at the same shift and scale as the trial data matrices. A marked
  // point's sample is absolute; a window's sample moves with the trigger shift.
  int64_t written = 0;
  const int64_t used = rowMatchValues(momToBcmp, voxel, window, row, count, written, out, [](auto&) {},
                                      [&](auto& matcher) {
                                        return point != nullptr ? matcher.setPickSnsBcmBmea2MtxSmk(mdTrial, point,
                                                                                                   sample, voxel)
                                                                : matcher.setPickSnsBcmBmea2MtxS(
                                                                      mdTrial, window,
                                                                      sample + getTrialTriggerShift(mdTrial), voxel);
                                      });
  if (used <= 0) return 0;
  return momentValues(window, row, used, count, out);
}

// Builds the data matrix once, from the sensors of voxel 0, and uses it for all voxels in use.
// Voxels marked out are skipped and keep what the image held. A stop between blocks returns 0 with
// the finished blocks already in the image.
int CMEGVolumLocalqvTime08SrcImaging::_82GetGofMom4Window(CMDTrialqv* trial, int window, CVolumSourcImagqv* image) {
  if (timInvData == nullptr || image == nullptr || window < 0 || window > 2 || image->getTimeVoxelPt() == nullptr)
    return 0;
  const int64_t nVox = timInvData->getNumVxl(), p = image->getDataPts4Voxel();
  if (nVox < 1 || image->getSizeWHD() != nVox || p < 1) return 0;
  const CFISrcSnsLf* first = timInvData->getVxlSnsLf4VxlID(0);
  const int64_t s = first->numSns, l = first->numLf;
  for (int64_t v = 0; v < nVox; ++v) {
    const CFISrcSnsLf* r = timInvData->getVxlSnsLf4VxlID(v);
    if (r->isVoxOut()) continue;
    const CDataSvdqv* d = r->svd;
    if (r->numSns != s || r->numLf != l || d == nullptr || !d->m_decomposed || d->m_m != s || d->m_n != l) return 0;
    // Column j of the data matrix is one channel for all voxels. The same channels in another
    // order would pair singular vector entries with the wrong sensors, so the order is compared
    // too.
    for (int64_t j = 0; j < s; ++j)
      if (r->snsLf[j].chnlID != first->snsLf[j].chnlID) return 0;
  }
  CMMatrix2Dqv& b = dataMtx[window];
  if (!_36getPSVL_TrlDataSI2MtTimSns(first, trial, window, &b)) return 0;
  const int64_t rows = std::min(b.m_nRows, image->getTimeSliceTotal());
  const int64_t block = std::max<int64_t>(1, std::min<int64_t>(nVox, 4096));
  // Room for a (block l x s) and y (block l x rows). 4096 voxels with 3 components, 58 sensors and
  // 3 rows need 4096 x 3 x 61 x 8 = 5996544 bytes.
  const double bytes = static_cast<double>(block) * l * (s + rows) * sizeof(double);
  if (!checkMemory(bytes, "the scan's products")) return 0;
  std::vector<double> bb(static_cast<size_t>(rows), 0.0);
  for (int64_t r = 0; r < rows; ++r)
    for (int64_t j = 0; j < s; ++j) bb[r] += b[r][j] * b[r][j];

  CMMatrix2Dqv a, y;
  double* values = image->getTimeVoxelPt();
  // The goodness of fit takes one value per voxel, so p - 1 remain for moments: p = 1 stores none,
  // p = 21 with l = 3 stores all three.
  const int64_t perSlice = nVox * p, moments = std::min(l, p - 1);
  const int threads = std::max(1, CSFFMatrix06Multiply2D::threadCount() > 0 ? CSFFMatrix06Multiply2D::threadCount()
                                                                : static_cast<int>(std::thread::hardware_concurrency()));
  for (int64_t v0 = 0; v0 < nVox; v0 += block) {
    if (isStopped()) return 0;
    const int64_t nb = std::min(block, nVox - v0);
    if (a.checkInit(nb * l, s, true) == nullptr) return 0;
    for (int64_t v = 0; v < nb; ++v) {
      const CFISrcSnsLf* r = timInvData->getVxlSnsLf4VxlID(v0 + v);
      if (r->isVoxOut()) continue;
      const CDataSvdqv* d = r->svd;
      for (int64_t k = 0; k < l; ++k) {
        if (d->m_S[k] == 0.0) continue;
        // Left singular vectors are columns of m_U and become rows of a, so row v l + k of the
        // product holds component k of voxel v at every sample.
        for (int64_t j = 0; j < s; ++j) a[v * l + k][j] = d->m_U[j][k];
      }
    }
    if (!matrixWork.multiplyABt2C(&a, &b, &y)) return 0;  // nb l x rows
    auto tail = [&](int64_t from, int64_t to) {
      for (int64_t v = from; v < to; ++v) {
        const CFISrcSnsLf* r = timInvData->getVxlSnsLf4VxlID(v0 + v);
        if (r->isVoxOut()) continue;
        const CDataSvdqv* d = r->svd;
        for (int64_t t = 0; t < rows; ++t) {
          double yy = 0.0, m[3] = {0, 0, 0};
          for (int64_t k = 0; k < l; ++k) {
            const double c = y[v * l + k][t];
            // The square enters yy before the singular value is looked at, so the row of a dropped
            // component in a has to be zero for the fit to count kept vectors only.
            yy += c * c;
            if (d->m_S[k] == 0.0) continue;
            for (int64_t j = 0; j < l && j < 3; ++j) m[j] += d->m_V[j][k] * (c / d->m_S[k]);
          }
          double* o = values + t * perSlice + (v0 + v) * p;
          // With |b|^2 = 4 and yy = 3 the residual is 1 and the fit 75 per cent. The test on bb[t]
          // keeps a zero field out of the division.
          const double g = bb[t] > 0.0 ? (1.0 - (bb[t] - yy) / bb[t]) * 100.0 : 100.0;
          o[0] = g > 0.0 ? g : 0.0;
          for (int64_t j = 0; j < moments && j < 3; ++j) o[1 + j] = m[j];
        }
      }
    };
    const int64_t workers = std::min<int64_t>(threads, nb);
    if (workers <= 1) {
      tail(0, nb);
    } else {
      std::vector<std::thread> pool;
      // Neighbouring ranges share a bound, so each voxel falls to one thread: 10 voxels on 4
      // threads give 0-2, 2-5, 5-7 and 7-10, the end excluded. All are joined before a and y are
      // refilled for the next block.
      for (int64_t w = 0; w < workers; ++w) pool.emplace_back(tail, nb * w / workers, nb * (w + 1) / workers);
      for (auto& th : pool) th.join();
    }
    updateProgressInf(nVox, v0 + nb);
  }
  return 1;
}

// blockMatchProject reads m_U, m_S and m_V with the shared sizes and does not compare them itself,
// so this has to hold first. With all voxels out there is no sensor set and the answer is false.
bool CMEGVolumLocalqvTime08SrcImaging::blockMatchApplies() const {
  if (timInvData == nullptr || timInvData->getVxlSnsLfPt() == nullptr || matchType != 1 || ampMatch.m_bPickSns ||
      !ampMatch.measureReadsSums() || inverse.m_nInvType != CMInverse::kSvd)
    return false;
  const CFISrcSnsLf* first = nullptr;
  for (int64_t v = 0; v < timInvData->getNumVxl(); ++v) {
    const CFISrcSnsLf* r = timInvData->getVxlSnsLf4VxlID(v);
    if (r == nullptr) return false;
    if (r->isVoxOut()) continue;
    if (first == nullptr) {
      first = r;
      // blockMatchRows keeps the moment in an array of three, hence the limit on numLf, and
      // blockMatchProject takes its stride from getNumLfMnt, hence the equality.
      if (r->snsLf == nullptr || r->numSns < 1 || r->numLf < 1 || r->numLf > 3 ||
          r->numLf != timInvData->getNumLfMnt())
        return false;
    }
    const CDataSvdqv* d = r->svd;
    if (r->numSns != first->numSns || r->numLf != first->numLf || r->snsLf == nullptr || d == nullptr ||
        !d->m_decomposed || d->m_m != r->numSns || d->m_n != r->numLf || d->m_U == nullptr || d->m_V == nullptr ||
        d->m_S == nullptr)
      return false;
    for (int64_t j = 0; j < r->numSns; ++j)
      if (r->snsLf[j].chnlID != first->snsLf[j].chnlID) return false;
  }
  return first != nullptr;
}

int CMEGVolumLocalqvTime08SrcImaging::blockMatchWindow(CMDTrialqv* trial, int window, CBlockMatchWindow& out) {
  if (timInvData == nullptr || window < 0 || window > 2) return 0;
  const CFISrcSnsLf* first = nullptr;
  for (int64_t v = 0; v < timInvData->getNumVxl() && first == nullptr; ++v) {
    const CFISrcSnsLf* r = timInvData->getVxlSnsLf4VxlID(v);
    if (r != nullptr && !r->isVoxOut()) first = r;
  }
  CMMatrix2Dqv& b = dataMtx[window];
  if (first == nullptr || !_36getPSVL_TrlDataSI2MtTimSns(first, trial, window, &b)) return 0;
  const int64_t rows = b.m_nRows, s = b.m_nCols;
  if (rows < 1 || s != first->numSns) return 0;
  try {
    out.samples.resize(static_cast<size_t>(rows * s));
    out.mean.assign(static_cast<size_t>(rows), 0.0);
    out.sumSq.assign(static_cast<size_t>(rows), 0.0);
    out.centredSq.assign(static_cast<size_t>(rows), 0.0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  out.rows = rows;
  out.sensors = s;
  for (int64_t t = 0; t < rows; ++t) {
    // The sums in the order the matcher takes them from the vectors.
    const double* x = b[t];
    std::copy(x, x + s, out.samples.begin() + t * s);
    // For samples 1, 2, 3 the mean is 2, the sum of squares 14 and the mean-removed sum 2. The
    // second loop needs the finished mean.
    double mx = 0.0, sxx = 0.0, vx = 0.0;
    for (int64_t i = 0; i < s; ++i) mx += x[i];
    mx /= static_cast<double>(s);
    for (int64_t i = 0; i < s; ++i) {
      const double e = x[i] - mx;
      sxx += x[i] * x[i];
      vx += e * e;
    }
    out.mean[static_cast<size_t>(t)] = mx;
    out.sumSq[static_cast<size_t>(t)] = sxx;
    out.centredSq[static_cast<size_t>(t)] = vx;
  }
  return 1;
}

int CMEGVolumLocalqvTime08SrcImaging::blockMatchProject(const CBlockMatchWindow& data, int64_t first, int64_t last,
                                                        CBlockMatchWork& work) const {
  const int64_t s = data.sensors, rows = data.rows, nb = last - first;
  if (timInvData == nullptr || nb < 1 || s < 1 || rows < 1) return 0;
  const int64_t l = timInvData->getNumLfMnt(), cols = nb * l;
  try {
    // These buffers are cleared for each block because work can be reused: voxels marked out and
    // dropped components are skipped below and must read as 0. projections is only resized, since
    // the product with factor 0 for the old content overwrites it.
    work.vectors.assign(static_cast<size_t>(s * cols), 0.0);
    work.vectorSums.assign(static_cast<size_t>(cols), 0.0);
    work.projections.resize(static_cast<size_t>(rows * cols));
    work.singular.assign(static_cast<size_t>(cols), 0.0);
    work.right.assign(static_cast<size_t>(cols * l), 0.0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  work.first = first;
  work.voxels = nb;
  work.components = l;
  for (int64_t v = 0; v < nb; ++v) {
    const CFISrcSnsLf* r = timInvData->getVxlSnsLf4VxlID(first + v);
    if (r == nullptr || r->isVoxOut() || r->svd == nullptr) continue;
    const CDataSvdqv* d = r->svd;
    for (int64_t k = 0; k < l; ++k) {
      if (d->m_S[k] == 0.0) continue;
      work.singular[static_cast<size_t>(v * l + k)] = d->m_S[k];
      for (int64_t i = 0; i < l; ++i) work.right[static_cast<size_t>((v * l + i) * l + k)] = d->m_V[i][k];
      double sum = 0.0;
      for (int64_t i = 0; i < s; ++i) {
        work.vectors[static_cast<size_t>(i * cols + v * l + k)] = d->m_U[i][k];
        sum += d->m_U[i][k];
      }
      // A vector's sum over the sensors times its projection is that component's share of the
      // computed field's sum. blockMatchRows gets the field's mean from it without building the
      // field.
      work.vectorSums[static_cast<size_t>(v * l + k)] = sum;
    }
  }
  // Row blocks small enough to stay one single-threaded product each.
  constexpr int64_t kRows = 256;
  for (int64_t r0 = 0; r0 < rows; r0 += kRows) {
    const int64_t m = std::min(kRows, rows - r0);
    CSFFMatrix06Multiply2D::gemm(false, false, m, cols, s, 1.0, data.samples.data() + r0 * s, s, work.vectors.data(),
                                 cols, 0.0, work.projections.data() + r0 * cols, cols);
  }
  return 1;
}

int64_t CMEGVolumLocalqvTime08SrcImaging::blockMatchRows(const CBlockMatchWindow& data, CBlockMatchWork& work,
                                                         int64_t voxel, int window, int64_t first, int64_t rows,
                                                         int64_t& count, double* out, int64_t stride) {
  const int64_t j = voxel - work.first, l = work.components;
  if (window < 0 || window > 2 || out == nullptr || first < 0 || rows < 1 || first + rows > data.rows || j < 0 ||
      j >= work.voxels || count < CSrcSnsAmpMatch::kResults || stride < count)
    return 0;
  const CMMatrix2Dqv& moments = momMtx[window];
  if (moments.m_nCols < l || first + rows > moments.m_nRows) return 0;
  if (static_cast<int64_t>(work.sums.size()) < rows) work.sums.resize(static_cast<size_t>(rows));
  const double* ones = work.vectorSums.data() + j * l;
  const double* w = work.singular.data() + j * l;
  const double* V = work.right.data() + j * l * l;
  const int64_t ldc = work.voxels * l;
  const double n = static_cast<double>(data.sensors);
  for (int64_t i = 0; i < rows; ++i) {
    const int64_t row = first + i;
    const double* c = work.projections.data() + row * ldc + j * l;
    // The moment as the SVD operator gives it; the field U c over the kept vectors has the
    // squared norm |c|^2, which is also its product with the measured field.
    double mom[3] = {0.0, 0.0, 0.0}, cc = 0.0, oc = 0.0;
    for (int64_t k = 0; k < l; ++k) {
      // A zero marks a dropped component. Skipping it avoids a division by zero and keeps it out
      // of the field and the moment alike.
      if (w[k] == 0.0) continue;
      cc += c[k] * c[k];
      oc += c[k] * ones[k];
      const double q = c[k] / w[k];
      for (int64_t e = 0; e < l; ++e) mom[e] += V[e * l + k] * q;
    }
    double* m = moments[row];
    for (int64_t e = 0; e < l; ++e) m[e] = mom[e];
    CSrcSnsMatchSums& z = work.sums[static_cast<size_t>(i)];
    z.n = n;
    z.mx = data.mean[static_cast<size_t>(row)];
    // For samples (1, 1, 1, 3) and the single vector (0.5, 0.5, 0.5, 0.5), c is 3, cc 9 and oc 6.
    // Then my is 1.5, dr 12 - 9 = 3 and vy 9 - 4 x 2.25 = 0, so r is set to 0.
    z.my = oc / n;
    z.sxx = data.sumSq[static_cast<size_t>(row)];
    z.syy = cc;
    z.sxy = cc;
    // The residual's square is sxx - 2 cc + cc. Rounding can take it just below 0 for a
    // near-perfect fit, hence the bound, as for vy and dc.
    z.dr = std::max(0.0, z.sxx - cc);
    z.vx = data.centredSq[static_cast<size_t>(row)];
    z.vy = std::max(0.0, cc - n * z.my * z.my);
    z.cxy = cc - n * z.mx * z.my;
    z.dc = std::max(0.0, z.vx + z.vy - 2.0 * z.cxy);
    z.r = z.vx != 0.0 && z.vy != 0.0 ? z.cxy / (std::sqrt(z.vx) * std::sqrt(z.vy)) : 0.0;
    z.t = z.r * std::sqrt((n - 2.0) / (1.0 - z.r * z.r));
    // The mean-removed vectors at unit length (a zero one stays zero).
    z.hx = z.vx > 0.0 ? 1.0 : 0.0;
    z.hy = z.vy > 0.0 ? 1.0 : 0.0;
    z.lu = z.r;
    // Two unit vectors have the squared distance 1 + 1 - 2 r, so r = 0.8 gives 0.4.
    z.dn = std::max(0.0, z.hx + z.hy - 2.0 * z.lu);
  }
  const int64_t used = ampMatch.measureFromSums(work.sums.data(), rows, stride, out);
  if (used <= 0) return 0;
  const int64_t room = count;
  for (int64_t i = 0; i < rows; ++i) {
    // momentValues takes count as the room and may change it, so each row starts from the full
    // room again.
    count = room;
    momentValues(window, first + i, used, count, out + i * stride);
  }
  return count;
}

int CMEGVolumLocalqvTime09ScanInfo::checkPatternMatchParam() {
  if (timInvData == nullptr) return 0;
  const int64_t s = timInvData->getNumSns();
  ampMatch.m_nTotalSelect = timInvData->m_nTotalSns;
  ampMatch.m_nKeySelect = timInvData->m_nKeySns;
  ampMatch.m_nSns = s;
  ampMatch.m_nKeySns = timInvData->m_nKeySns;
  if (ampMatch.m_bPickSns && ampMatch.m_nKeySns >= s) {
    CString text;
    text.Format("Key Sensors should  be smaller than inverse sensor (%I64d <%I64d), Correct and continue?!",
                ampMatch.m_nKeySns, s);
    if (!askYesNo(text)) return 0;
    // The corrected count also goes back into the inverse data, so the next call copies a valid
    // one and does not ask again. With 58 sensors, 58 key sensors become 57.
    timInvData->m_nKeySns = s - 1;
    ampMatch.m_nKeySns = ampMatch.m_nKeySelect = s - 1;
    // Asked on the user-interface thread, the matcher's settings dialog then shows the corrected
    // counts; a worker (autoConfirm) opens no dialog, a window there being unsafe.
    if (!autoConfirm && !ampMatch.setupPatternMatchx(s, s - 1, nullptr)) return 0;
    // The limit is applied again in case the dialog changed the count, before checkInitPickData
    // receives it.
    if (ampMatch.m_nKeySns >= s) ampMatch.m_nKeySns = s - 1;
    if (!ampMatch.checkInitPickData(s, ampMatch.m_nKeySns)) return 0;
  }
  ampMatch.ccgCmpSelect(-1);
  return prepareMatchers(s);
}

// Copying from itself returns 1 and touches nothing. Otherwise the result is that of
// copySamAndScanMode, the last step.
int CMEGVolumLocalqvTimeqv::setSettings(const CMEGVolumLocalqvTimeqv* other) {
  if (other == nullptr || other == this) return other != nullptr ? 1 : 0;
  matrixWork = other->matrixWork;
  svdFace = other->svdFace;
  copyScanSettings(*other);
  return copySamAndScanMode(*other);
}

// The host has to set srcModelingCallback first. Without it a message is shown and 0 returned,
// which the caller cannot tell from a callback's own 0.
int CMEGVolumLocalqvTimeqv::cbfshowDlgSrcModeling() {
  if (srcModelingCallback != nullptr) return srcModelingCallback(0, this);
  showMessage(CString("Dialog for source modeling has not been initialized?!"));
  return 0;
}

