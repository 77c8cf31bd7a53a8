// Sensor-pair lead fields, values, picks and waves.
#include "source/scan_pipelines/meg_basic_process_source_wave/SrcCxcWavePrcs.h"

#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "afx/MessageBox.h"
#include "outside/matrix/Matrix2D.h"
#include "source/cai_engines/source_scan_basic_process/ScanPipelineServices.h"
#include "source/cai_engines/source_scan_basic_process/ScanSensorRank.h"
#include "source/cai_engines/source_scan_basic_process/VoxelPass.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/scan_pipelines/meg_basic_process_source_wave/SrcSnsSpctmPrcs.h"
#include "source/solver_core/source_wave/MDataSrcWave.h"
#include "source/meg_forward_leadfield/FISrcSnsLf.h"
#include "source/solver_core/basic/SrcSnsBcm.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numeric>

// Fills the whole n x n table row by row, so the two orders of a pair hold different things: with
// n = 3, entry 2 is the half difference of sensors 0 and 2, and entry 6 is their half sum. For
// lead fields (3, 1) and (1, 5) the difference entry is (1, -2) with strength sqrt(5 / 2) = 1.58,
// and the sum entry is (2, 3) with strength sqrt(13 / 2) = 2.55.
int CSrcCxcWavePrcs::grdAddSub4srcSnsLf(const CFISrcSnsLf* source, std::vector<CSrcSnsPairLf>& pairs) {
  if (source == nullptr || source->numSns < 1 || source->numLf < 1) return 0;
  const int64_t n = source->numSns, C = source->numLf;
  try {
    pairs.assign(static_cast<size_t>(n * n), CSrcSnsPairLf());
  } catch (const std::bad_alloc&) {
    return 0;
  }
  for (int64_t i = 0; i < n; ++i) {
    for (int64_t j = 0; j < n; ++j) {
      CSrcSnsPairLf& p = pairs[static_cast<size_t>(i * n + j)];
      const CFISnsLf& a = source->snsLf[i];
      const CFISnsLf& b = source->snsLf[j];
      p.chnl1 = a.chnlID;
      p.sns1 = a.snsID;
      p.chnl2 = b.chnlID;
      p.sns2 = b.snsID;
      p.mode = i < j ? 0 : 1;
      p.lf.resize(static_cast<size_t>(C));
      double sq = 0.0;
      for (int64_t c = 0; c < C; ++c) {
        const double v = i < j ? (a.getLf(c) - b.getLf(c)) * 0.5 : (b.getLf(c) + a.getLf(c)) * 0.5;
        p.lf[static_cast<size_t>(c)] = v;
        sq += v * v;
      }
      // Dividing by the component count makes this a root mean square, the key by which pickPairs
      // ranks the sensor-normal picks.
      p.strength = std::sqrt(sq / static_cast<double>(C));
    }
  }
  return 1;
}

// Uses the same layout and sign rule as the lead-field table, so entry i x n + j means the same
// pair in both. Values 6 and 2 give 2 at (0, 1) and 4 at (1, 0).
int CSrcCxcWavePrcs::grdAddSub4srcSnsBcm(const CFISrcSnsBcm* source, CFISrcSnsBcm* pairs) {
  if (source == nullptr || pairs == nullptr || source->numSns < 1 || source->snsBcm == nullptr) return 0;
  const int64_t n = source->numSns;
  if (!pairs->checkInitSnsBcm(n * n)) return 0;
  for (int64_t i = 0; i < n; ++i) {
    for (int64_t j = 0; j < n; ++j) {
      const CFISnsBcm& a = source->snsBcm[i];
      const CFISnsBcm& b = source->snsBcm[j];
      CFISnsBcm& p = pairs->snsBcm[i * n + j];
      p.snsId = a.snsId;
      p.snsIdx = a.snsIdx;
      p.snsId2 = b.snsId;
      p.snsIdx2 = b.snsIdx;
      p.pairSign = i < j ? 0 : 1;
      p.bcmp = i < j ? (a.bcmp - b.bcmp) * 0.5 : (b.bcmp + a.bcmp) * 0.5;
    }
  }
  // Set only after every entry is written; the early returns above do not touch it.
  pairs->flag = true;
  return 1;
}

// Appends one group after another without removing repeats, so a pair that is strong overall and
// in one component appears more than once. With enough pairs the result has normal + C x vector
// indexes: 4 normal, 2 vector and 3 components give 10.
std::vector<int64_t> CSrcCxcWavePrcs::pickPairs(const std::vector<CSrcSnsPairLf>& pairs, int64_t normal,
                                                int64_t vector) {
  std::vector<int64_t> out;
  const int64_t n = static_cast<int64_t>(pairs.size());
  if (n == 0) return out;
  std::vector<int64_t> order(static_cast<size_t>(n));
  auto take = [&](int64_t count, auto key) {
    // The index list is refilled for each group, because partial_sort leaves the entries behind
    // the first k in unspecified order.
    std::iota(order.begin(), order.end(), 0);
    // The cap keeps the sort's middle position inside the list when more pairs are asked for than
    // exist.
    const int64_t k = std::min(count, n);
    std::partial_sort(order.begin(), order.begin() + k, order.end(), [&](int64_t a, int64_t b) {
      const double ka = key(pairs[a]), kb = key(pairs[b]);
      // partial_sort is not stable, so the index decides ties: strengths 1, 3, 3, 2 with a count
      // of 2 give indexes 1 and 2, in that order.
      return ka > kb || (ka == kb && a < b);
    });
    out.insert(out.end(), order.begin(), order.begin() + k);
  };
  if (normal > 0) take(normal, [](const CSrcSnsPairLf& p) { return p.strength; });
  // The component count is read from the first pair, so the pairs must share one lead-field
  // length, as grdAddSub4srcSnsLf makes them.
  const int64_t C = static_cast<int64_t>(pairs[0].lf.size());
  for (int64_t c = 0; vector > 0 && c < C; ++c)
    take(vector, [c](const CSrcSnsPairLf& p) { return std::fabs(p.lf[static_cast<size_t>(c)]); });
  return out;
}

int CSrcCxcWavePrcs::setMSnsSnsTim4AllSrcScan4Trl(const CFISrcSnsLf* sensors, CMDTrialqv* trial, int64_t start,
                                                  int64_t end) {
  // Cleared first, so that a message found after a 0 belongs to this call. Several refusals below
  // return 0 without setting one.
  lastMessage.Empty();
  if (sensors == nullptr || sensors->numSns < 1 || trial == nullptr) return 0;
  const int64_t n = sensors->numSns, samples = trial->getTotalSample(0);
  if (trial->getTotalChannel() <= 0 || samples <= 0 || trial->getTotalChannel() < n) {
    lastMessage = CString("The forward and inverse data must have the same number of channels!");
    return 0;
  }
  if (start < 0 || end >= samples || end < start) return 0;
  // Both ends belong to the window: 10 to 19 is 10 samples.
  const int64_t length = end - start + 1;
  CString message;
  // The size is computed in doubles, which cannot wrap like an integer product. 300 sensors and
  // 1000 samples need 8 x 90000 x 1000 bytes, or 720 MB.
  if (!srcscan::checkScanMemory(8.0 * static_cast<double>(n) * static_cast<double>(n) * static_cast<double>(length),
                                "the sensor-pair waves", message)) {
    lastMessage = message;
    return 0;
  }
  // All channel waves are looked up before the matrix is touched, so a missing or too short
  // channel leaves the previous pairTime as it was.
  std::vector<const double*> x(static_cast<size_t>(n));
  for (int64_t k = 0; k < n; ++k) {
    const int64_t ch = sensors->snsLf[k].chnlID;
    // chnlID is used as the position of the channel in the trial, and its range is checked before
    // the narrowing to int.
    const CMDChannelqv* c = ch >= 0 && ch < trial->getTotalChannel() ? trial->getChannel(static_cast<int>(ch)) : nullptr;
    if (c == nullptr || c->getDataWave() == nullptr || c->getTotalSample() <= end) return 0;
    x[static_cast<size_t>(k)] = c->getDataWave() + start;
  }
  if (!checkIniMSnSnTm(n, length)) return 0;
  for (int64_t i = 0; i < n; ++i)
    for (int64_t j = 0; j < n; ++j) {
      // Each pair owns one contiguous run of samples: with n = 3 and length 100, pair (1, 2)
      // starts at (1 x 3 + 2) x 100 = 500.
      double* out = pairTime.v.data() + (i * n + j) * length;
      const double* a = x[static_cast<size_t>(i)];
      const double* b = x[static_cast<size_t>(j)];
      for (int64_t t = 0; t < length; ++t) out[t] = i < j ? (a[t] - b[t]) * 0.5 : (b[t] + a[t]) * 0.5;
    }
  return 1;
}

// A change of size drops the old matrix before the new one is allocated, so the two need not exist
// together. With unchanged sizes the matrix is only set back to zero.
int CSrcCxcWavePrcs::checkIniMSnSnTm(int64_t n, int64_t samples) {
  if (n != pairTime.sensors || samples != pairTime.samples) cleanMSnSnTm();
  if (n < 1 || samples < 1) return 0;
  try {
    pairTime.v.assign(static_cast<size_t>(n * n * samples), 0.0);
  } catch (const std::bad_alloc&) {
    cleanMSnSnTm();
    return 0;
  }
  // The sizes are recorded after the allocation has succeeded, so they describe what v really
  // holds.
  pairTime.sensors = n;
  pairTime.samples = samples;
  return 1;
}

int CSrcCxcWavePrcs::cleanMSnSnTm() {
  pairTime = CSnsPairTime();
  return 1;
}

CSrcCxcWavePrcsqv::CSrcCxcWavePrcsqv() = default;
// Defined here because the header only forward-declares CMDataInvSrcWaveqv, and the unique_ptr
// that owns it needs the complete type to delete it.
CSrcCxcWavePrcsqv::~CSrcCxcWavePrcsqv() = default;

int CSrcCxcWavePrcsqv::checkInitFIRBuff(int64_t rows, int64_t taps) {
  return CSrcSnsSpctmPrcsqv::checkInitKernelBank(knlReal, knlImag, knlRows, knlTaps, knlMargin, rows, taps);
}

int CSrcCxcWavePrcsqv::cleanFirKernel() {
  return CSrcSnsSpctmPrcsqv::cleanKernelBank(knlReal, knlImag, knlRows, knlTaps, knlMargin);
}

// The dialog is borrowed: the caller must set another pointer, or null, before destroying it,
// since the progress and text calls go on using it.
int CSrcCxcWavePrcsqv::setInfDialog(CDialog* dialog) {
  infDialog = dialog;
  return 1;
}

int CSrcCxcWavePrcsqv::updateProgressInf(int64_t total, int64_t current) {
  return srcscan::showScanProgress(infDialog, infText, progressPrefix, total, current, CSrcSnsSpctmPrcsqv::kInfoMessage);
}

int CSrcCxcWavePrcsqv::setDlgInfo(const CString& text) {
  return srcscan::showScanInfo(infDialog, infText, text, CSrcSnsSpctmPrcsqv::kInfoMessage);
}

CMDataInvSrcWaveqv* CSrcCxcWavePrcsqv::getInvSpctm(bool create) {
  // The non-throwing new gives null when memory runs out, so a caller must test the result even
  // with create set. The object stays owned by this class.
  if (!m_inv && create) m_inv.reset(new (std::nothrow) CMDataInvSrcWaveqv());
  return m_inv.get();
}

int CSrcCxcWavePrcsqv::matchInvVxlSns4SrcFwd(const CFISrcSnsLf* picked, int64_t voxel, CFISrcSnsLf* out) const {
  return forwardSensorsOfInverse(fwdData, picked, voxel, out);
}

int CSrcCxcWavePrcsqv::srcSnsLfd2Spctm(const CFISrcSnsLf* picked, CFISrcSnsLfdSrcWave* out, int64_t rows,
                                       int64_t taps, double* const* real, double* const* imag) {
  return CSrcSnsSpctmPrcsqv::srcSnsLfd2Spctm(picked, out, rows, taps, real, imag);
}

int CSrcCxcWavePrcsqv::srcSnsBcm2Spctm(const CFISrcSnsBcm* values, CFISrcSnsBcmSrcWave* out, int64_t rows,
                                       int64_t taps, double* const* real, double* const* imag) {
  return CSrcSnsSpctmPrcsqv::srcSnsBcm2Spctm(values, out, rows, taps, real, imag);
}

int CSrcCxcWavePrcsqv::fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf() {
  if (fwdData == nullptr) return 0;
  const CMDataInvSrcWaveqv* inv = m_inv.get();
  // The modes 0 to 5 all lead to the same pair picking. It stores mode 2, which is in this range,
  // so the call can be repeated.
  if (inv == nullptr || inv->m_nBeamMode < 0 || inv->m_nBeamMode > 5) return 0;
  return _23setSnsBeam4Invs_GrdLfdOne();
}

int CSrcCxcWavePrcsqv::_23setSnsBeam4Invs_GrdLfdOne() {
  CMDataInvSrcWaveqv* inv = m_inv.get();
  if (fwdData == nullptr || inv == nullptr || fwdData->getVoxSnsLfx() == nullptr) return 0;
  const int64_t nSrc = fwdData->getNumSrc(), nSns = fwdData->getNumSns(), C = fwdData->getNumLf();
  // Negative counts are treated as 0, so they can neither shrink the place count nor reach
  // pickPairs.
  const int64_t N = std::max<int64_t>(inv->m_nNormalSns, 0), V = std::max<int64_t>(inv->m_nVectorSns, 0);
  if (nSrc < 1 || nSns < 1 || C < 1 || (N < 1 && V < 1)) return 0;
  // 3 components, V = 4 and N = 10 give 3 x 4 + 10 = 22 places a voxel, matching the length of a
  // full pickPairs result.
  const int64_t places = C * V + N;
  CString message;
  // The first term grows with the voxels, the second does not: one pair table is rebuilt for each
  // voxel in turn.
  if (!srcscan::checkScanMemory(static_cast<double>(nSrc) * places * (sizeof(CFISnsLf) + C * sizeof(double)) +
                                    static_cast<double>(nSns) * nSns * (sizeof(CSrcSnsPairLf) + C * sizeof(double)),
                                "the sensor-pair picks", message)) {
    lastMessage = message;
    return 0;
  }
  // The inverse lists hold each voxel's picked pairs (first sensor, partner channel, lead field
  // and strength); the pipeline keeps the pairs whole, with the second sensor and the mode.
  if (!inv->initSrcChbmLf(nSrc, places, C) || !inv->checkInitSortData(nSns * nSns)) return 0;
  try {
    m_picks.assign(static_cast<size_t>(nSrc), {});
  } catch (const std::bad_alloc&) {
    m_picks.clear();
    return 0;
  }
  inv->m_nFwdSns = nSns;
  inv->m_nBeamMode = 2;
  inv->m_nReservedIdx = 2;  // the second mode value: pair beams
  progressPrefix = CString("Computing source sensor grid add-sub : ");
  for (int64_t v = 0; v < nSrc; ++v) {
    const CFISrcSnsLf& voxel = fwdData->getVoxSnsLfx()[v];
    CFISrcSnsLf* list = inv->getVxlSnsLf4VxlID(v);
    // pairLf is overwritten for every voxel, which is why the picks below are copies. A 0 from
    // here leaves the picks of earlier voxels in place and those of this and later voxels empty.
    if (voxel.snsLf == nullptr || list == nullptr || !grdAddSub4srcSnsLf(&voxel, pairLf)) return 0;
    std::vector<CSrcSnsPairLf>& picks = m_picks[static_cast<size_t>(v)];
    for (int64_t k : pickPairs(pairLf, N, V)) picks.push_back(pairLf[static_cast<size_t>(k)]);
    list->copySrcInfo(&voxel);
    // The list has room for every requested pick, but few sensors may give fewer: 2 sensors form
    // only 4 pairs, so N = 10 fills 4 places.
    for (int64_t k = 0; k < list->numSns && k < static_cast<int64_t>(picks.size()); ++k) {
      const CSrcSnsPairLf& q = picks[static_cast<size_t>(k)];
      CFISnsLf& r = list->snsLf[k];
      r.chnlID = q.chnl1;
      r.snsID = q.sns1;
      r.chnlID2 = q.chnl2;
      for (int64_t c = 0; c < C && c < r.numLf && c < static_cast<int64_t>(q.lf.size()); ++c) r.lf[c] = q.lf[c];
      r.strength = q.strength;
    }
    updateProgressInf(nSrc, v);
  }
  return 1;
}

int CSrcCxcWavePrcsqv::fwdGrdSrcSnsLfxMom2InvGrdSrcPickSnsBcm(int64_t, double*, int) {
  if (fwdData == nullptr || m_inv == nullptr) return 0;
  progressPrefix = CString(" Bcmp sensor grid add-sub sort has done : ");
  return 1;
}

// The pointer leads into m_picks and is valid until the picks are built again. A voxel inside the
// range can still have an empty list.
const std::vector<CSrcSnsPairLf>* CSrcCxcWavePrcsqv::pairsOfVoxel(int64_t voxel) const {
  return voxel >= 0 && voxel < static_cast<int64_t>(m_picks.size()) ? &m_picks[static_cast<size_t>(voxel)] : nullptr;
}

int CSrcCxcWavePrcsqv::shiftedWindow(const CMDTrialqv* trial, int64_t& start, int64_t& end) {
  // Without a trial the sample count is 0, and the range check below then refuses any window.
  const int64_t samples = trial != nullptr ? trial->getTotalSample(0) : 0;
  const int64_t shift = CSrcSnsSpctmPrcsqv::triggerShiftOf(markerData, fixTriggerShift, trial);
  start = windowStart + shift;
  end = windowEnd + shift;
  // Both ends must lie inside the trial after the shift. A window of 0 to 99 shifted by 50 becomes
  // 50 to 149 and needs at least 150 samples. start and end hold the shifted values even when the
  // answer is 0.
  if (start < 0 || start >= samples || end < 0 || end >= samples) return 0;
  if (end - start + 1 < 1) {
    lastMessage = CString(" data sample has not been initialized correctly!");
    AfxMessageBox(lastMessage);
    return 0;
  }
  return 1;
}

int CSrcCxcWavePrcsqv::grdAddSub4trlMtSnsTim(const std::vector<CSrcSnsPairLf>* pairs, CMDTrialqv* trial, int,
                                             CMMatrix2Dqv* out) {
  lastMessage.Empty();
  if (pairs == nullptr || trial == nullptr || out == nullptr) return 0;
  const int64_t n = static_cast<int64_t>(pairs->size());
  if (trial->getTotalChannel() <= 0 || trial->getTotalSample(0) <= 0 || trial->getTotalChannel() < n) {
    lastMessage = CString("The forward and inverse data must have the same number of channels!");
    AfxMessageBox(lastMessage);
    return 0;
  }
  int64_t start = 0, end = 0;
  if (n < 1 || !shiftedWindow(trial, start, end)) return 0;
  const int64_t length = end - start + 1;
  if (out->checkInit(n, length, false) == nullptr) return 0;
  auto wave = [&](int64_t ch) -> const double* {
    const CMDChannelqv* c = ch >= 0 && ch < trial->getTotalChannel() ? trial->getChannel(static_cast<int>(ch)) : nullptr;
    // The channel's own length is checked here, as shiftedWindow looked only at the trial's sample
    // count. The pointer is to the start of the wave, so the loop below adds the window start
    // itself.
    return c != nullptr && c->getDataWave() != nullptr && c->getTotalSample() > end ? c->getDataWave() : nullptr;
  };
  for (int64_t k = 0; k < n; ++k) {
    const CSrcSnsPairLf& p = (*pairs)[static_cast<size_t>(k)];
    if (p.mode != 0 && p.mode != 1) continue;
    const double* a = wave(p.chnl1);
    const double* b = wave(p.chnl2);
    // Rows of the pairs before this one are already written when a missing wave ends the call.
    if (a == nullptr || b == nullptr) return 0;
    for (int64_t t = 0; t < length; ++t)
      (*out)[k][t] = p.mode == 0 ? (a[start + t] - b[start + t]) * 0.5 : (a[start + t] + b[start + t]) * 0.5;
  }
  return 1;
}

int CSrcCxcWavePrcsqv::setMSnsSnsTim4AllSrcScan4Trl(CMDTrialqv* trial) {
  if (fwdData == nullptr || fwdData->getVoxSnsLfx() == nullptr || fwdData->getNumSrc() < 1 || trial == nullptr)
    return 0;
  // The sensor list of voxel 0 stands for all voxels, because one pair-time matrix serves the
  // whole scan of a trial.
  const CFISrcSnsLf* sensors = &fwdData->getVoxSnsLfx()[0];
  if (trial->getTotalChannel() <= 0 || trial->getTotalSample(0) <= 0 || trial->getTotalChannel() < sensors->numSns) {
    lastMessage = CString("The forward and inverse data must have the same number of channels!");
    AfxMessageBox(lastMessage);
    return 0;
  }
  int64_t start = 0, end = 0;
  if (!shiftedWindow(trial, start, end)) return 0;
  // The qualified name is required: this one-argument method hides the base method of the same
  // name. The base repeats the channel check but shows no message box, so the check above is the
  // one the user sees.
  return CSrcCxcWavePrcs::setMSnsSnsTim4AllSrcScan4Trl(sensors, trial, start, end);
}

int CSrcCxcWavePrcsqv::_07bSetTrlMsnsntm4MomBcm(CMDTrialqv* trial) {
  return trial != nullptr ? setMSnsSnsTim4AllSrcScan4Trl(trial) : 0;
}

// Needs earlier steps: the voxel's picks from _23setSnsBeam4Invs_GrdLfdOne, the pair waves from
// _07bSetTrlMsnsntm4MomBcm, and source spectra whose real and imaginary cubes have equal sizes.
int CSrcCxcWavePrcsqv::_09bGetMom_AllSnsBcm(CMDTrialqv*, int64_t v) {
  const std::vector<CSrcSnsPairLf>* picks = pairsOfVoxel(v);
  if (picks == nullptr || picks->empty() || srcRe.empty() || srcIm.empty() || srcRe.T != srcIm.T ||
      srcRe.F != srcIm.F || srcRe.S != srcIm.S)
    return 0;
  const int64_t R = srcRe.T, F = srcRe.F, S = static_cast<int64_t>(picks->size());
  // Only components present in both the spectra and the lead fields are summed, so neither is read
  // past its end.
  const int64_t C = std::min<int64_t>(srcRe.S, static_cast<int64_t>((*picks)[0].lf.size()));
  if (!projRe.init(R, F, S) || !projIm.init(R, F, S)) return 0;
  for (int64_t r = 0; r < R; ++r) {
    for (int64_t f = 0; f < F; ++f)
      for (int64_t s = 0; s < S; ++s) {
        const std::vector<double>& lf = (*picks)[static_cast<size_t>(s)].lf;
        // The lead field is real, so the real and imaginary parts are projected separately. Lead
        // field (1, 2) and real spectrum (0.5, -1) give 0.5 - 2 = -1.5.
        double pr = 0.0, pi = 0.0;
        for (int64_t c = 0; c < C && c < static_cast<int64_t>(lf.size()); ++c) {
          pr += lf[static_cast<size_t>(c)] * srcRe.row(r, f)[c];
          pi += lf[static_cast<size_t>(c)] * srcIm.row(r, f)[c];
        }
        projRe.at(r, f, s) = pr;
        projIm.at(r, f, s) = pi;
      }
    // The order matters, and || stops at the first step that answers 0: values for row r, then the
    // picks, then the signals of the picked pairs out of pairTime. The rows before a failing one
    // keep their projections.
    if (!gridBeam.cmpAllSnsBcmCxC(fwdData, m_inv.get(), v, r, &srcRe, &srcIm) ||
        !gridBeam.pickSnsBcmCxC4SrcMtx(m_inv.get(), r) || !gridBeam.setTrlData4grdBeamPickSns(&pairTime, v, r))
      return 0;
  }
  return 1;
}
