/*
 * Carries one voxel through three dependent stages: a selection binds its picks, lead field and
 * fits, a row solve fits moments or covariances to the spectra at one time row, and a measuring
 * step matches measured against computed values and adds the results to the caller's array. The
 * stages communicate through m_part and the keys m_voxel, m_window and m_row, which a later stage
 * compares with its own arguments, so they must be called in that order for the same voxel and
 * window. Settings, picks and spectra are read from the scan by reference and must stay unchanged
 * meanwhile. The scan mode decides which parts take part.
 */
#include "source/scan_pipelines/meg_basic_process_spectrum_mag_cxc/SpctmMagCxCRowSteps.h"

#include "dataset/channel/MDChannelqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/scan_pipelines/meg_basic_process_cxc/CxcMatchSetup.h"
#include "source/scan_pipelines/meg_basic_process_spectrum_mag_cxc/MEGSpctmMagCxCSrcPrcs.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>

namespace {

using Pipeline = CMEGSpctmMagCxCSrcPrcsqv;
// Part masks: bit p stands for m_part[p], so bit 0 is the amplitude part and bits 1 to 3 are slots
// 0 to 2.
constexpr unsigned kAmplitudePart = 1u;
constexpr unsigned kSlotParts = 2u | 4u | 8u;

bool windowed(int kind) { return kind == cxc::kRunningCovariance || kind == cxc::kRunningCorrelation; }

// Sample covariance (divisor n - 1) of two series of n values.
double covariance(const double* a, const double* b, int64_t n, int64_t stride) {
  // The stride lets a series be read in place from a block where successive rows of one sensor and
  // frequency are not adjacent. The means are taken in a first pass and the centred products in a
  // second. A single value has no spread and gives 0 instead of a division by zero.
  double ma = 0, mb = 0;
  for (int64_t k = 0; k < n; ++k) {
    ma += a[k * stride];
    mb += b[k * stride];
  }
  ma /= static_cast<double>(n);
  mb /= static_cast<double>(n);
  double s = 0;
  for (int64_t k = 0; k < n; ++k) s += (a[k * stride] - ma) * (b[k * stride] - mb);
  return n > 1 ? s / static_cast<double>(n - 1) : 0.0;
}

// Entry (p, r) of a covariance held as xx, yy, zz, xy, xz, yz.
double covEntry(const double* cov, int64_t p, int64_t r) {
  // Diagonal entries sit at 0 to 2. Off the diagonal the order of p and r does not matter: (0,1)
  // and (1,0) read slot 3, (0,2) reads 4 and (1,2) reads 5.
  if (p == r) return cov[p];
  const int64_t lo = std::min(p, r), hi = std::max(p, r);
  return cov[lo == 0 ? (hi == 1 ? 3 : 4) : 5];
}

}  // namespace

CSpctmMagCxCRowSteps::CSpctmMagCxCRowSteps(const CMEGSpctmMagCxCSrcPrcsqv& scan, CMEGSpctmMagCxCSrcPrcsqv* owner)
    : m_scan(scan), m_owner(owner) {}

void CSpctmMagCxCRowSteps::showMessage(const CString& text) {
  if (m_owner != nullptr)
    m_owner->showMessage(text);
  else
    lastRowMessage = text;
}

int CSpctmMagCxCRowSteps::voxelLeadField(int64_t voxel) {
  const Pipeline& s = m_scan;
  // The voxel index is checked before the lead field array is read. A voxel flagged as outside, a
  // record with another sensor count or a component count other than 1 to 3 is refused, because
  // the covariance and moment layouts have room for three components at most.
  if (s.fwdData == nullptr || s.fwdData->getVoxSnsLfx() == nullptr || voxel < 0 || voxel >= s.numVoxels) return 0;
  const CFISrcSnsLf& rec = s.fwdData->getVoxSnsLfx()[voxel];
  const int64_t S = s.numSensors, C = s.numComponents;
  if (rec.isVoxOut() || rec.snsLf == nullptr || rec.numSns != S || C < 1 || C > 3) return 0;
  m_lfFlat.assign(static_cast<size_t>(S * C), 0.0);
  double sum = 0.0;
  for (int64_t j = 0; j < S; ++j)
    for (int64_t k = 0; k < C; ++k) {
      const double v = rec.snsLf[j].getLf(k);
      m_lfFlat[static_cast<size_t>(j * C + k)] = v;
      sum += v * v;
    }
  // One scale is used for all sensors and components, which keeps the field's shape. Two sensors
  // with one component and values 3 and 4 give a sum of 25 and an rms of sqrt(12.5), about 3.54,
  // so they become about 0.85 and 1.13, whose mean square is 1. The negated test also refuses a
  // NaN rms, not just a zero field.
  if (s.normaliseLeadFields) {
    const double rms = std::sqrt(sum / static_cast<double>(m_lfFlat.size()));
    if (!(rms > 0)) return 0;
    for (double& v : m_lfFlat) v /= rms;
  }
  // The record is allocated again only when its shape changes, since this runs for each voxel.
  // m_lf feeds the fits and the beam match while m_lfFlat feeds the correlation measures, so both
  // must hold the same scaled values.
  if ((m_lf.numSns != S || m_lf.numLf != C || m_lf.snsLf == nullptr) && !m_lf.initSnsLfx(S, C)) return 0;
  for (int64_t j = 0; j < S; ++j) {
    m_lf.snsLf[j].chnlID = rec.snsLf[j].chnlID;
    std::copy(m_lfFlat.begin() + j * C, m_lfFlat.begin() + (j + 1) * C, m_lf.snsLf[j].lf);
  }
  m_C = C;
  return 1;
}

// Loads the voxel's slice of the scan's pick table, which holds a fixed number of entries a voxel:
// with K = 4, voxel 2 owns entries 8 to 11. The part is reset first, so a refusal does not leave
// the previous voxel's kinds or count behind.
int CSpctmMagCxCRowSteps::takePicks(int p, int64_t voxel) {
  const Pipeline& s = m_scan;
  Part& part = m_part[p];
  part.picks.clear();
  part.n = 0;
  part.linear = part.quadratic = false;
  part.quadKind = -1;
  if (p == 0) {
    const int64_t K = s.ampK;
    if (K < 1 || s.ampPicks.size() < static_cast<size_t>((voxel + 1) * K)) return 0;
    const int32_t* picks = s.ampPicks.data() + voxel * K;
    // A negative first entry marks a voxel without amplitude picks.
    if (picks[0] < 0) return 0;
    // A single sensor is stored as a pair with both ends equal, so code that walks the a and b of
    // a pick works for the amplitude part as well.
    for (int64_t i = 0; i < K; ++i) part.picks.push_back({picks[i], picks[i], cxc::kSingle});
    part.linear = true;
  } else {
    const int slot = p - 1;
    const int64_t np = s.slotP[slot];
    if (np < 1 || s.slotPairs[slot].size() < static_cast<size_t>((voxel + 1) * np)) return 0;
    const CCxcPair* pairs = s.slotPairs[slot].data() + voxel * np;
    for (int64_t i = 0; i < np; ++i) {
      const int kind = pairs[i].kind;
      if (kind < 0) return 0;
      if (cxc::quadratic(kind)) {
        // One quadratic kind a slot; beside linear pairs only the plain products.
        if (part.quadratic && kind != part.quadKind) return 0;
        part.quadratic = true;
        part.quadKind = kind;
      } else {
        part.linear = true;
      }
      part.picks.push_back(pairs[i]);
    }
    // A slot mixing linear and quadratic pairs is accepted only when the quadratic ones are plain
    // products; covariance or correlation pairs must fill a slot alone.
    if (part.linear && part.quadratic && part.quadKind != cxc::kProduct) return 0;
  }
  part.n = static_cast<int64_t>(part.picks.size());
  return 1;
}

int CSpctmMagCxCRowSteps::preparePart(int p) {
  Part& part = m_part[p];
  // The fit depends only on the lead field and the picks, so it is made once here and reused for
  // every row and frequency. m_lf, the picks and m_F must therefore be set before this call.
  // Moments take three places a frequency whatever the component count, which keeps the offset at
  // f * 3.
  if (!part.fit.prepare(m_lf, part.picks.data(), part.n)) return 0;
  const size_t values = static_cast<size_t>(std::max<int64_t>(m_F, 0) * part.n);
  part.yr.assign(values, 0.0);
  part.yi.assign(values, 0.0);
  part.hr.assign(values, 0.0);
  part.hi.assign(values, 0.0);
  part.mr.assign(static_cast<size_t>(std::max<int64_t>(m_F, 0) * 3), 0.0);
  part.mi.assign(part.mr.size(), 0.0);
  part.cov.assign(static_cast<size_t>(std::max<int64_t>(m_F, 0) * 6), 0.0);
  return 1;
}

int CSpctmMagCxCRowSteps::prepareVoxelFits(int64_t voxel) {
  const unsigned parts = m_scan.scanMode == 0   ? kAmplitudePart
                         : m_scan.scanMode == 1 ? 2u
                         : m_scan.scanMode == 2 ? kAmplitudePart | kSlotParts
                                                : 0u;
  if (parts == 0 || !voxelLeadField(voxel)) return 0;
  // With no frequencies the row buffers come out empty and only the fits are built. rowReady then
  // refuses to measure until a new selection sets m_F again.
  m_F = 0;
  for (int p = 0; p < 4; ++p) {
    if (!(parts & (1u << p))) continue;
    // Mixed mode: the slots whose operator code is in use.
    if (p > 0 && m_scan.scanMode == 2 && (m_scan.slotCodes[p - 1] < 0 || m_scan.slotCodes[p - 1] > 9)) continue;
    if (!takePicks(p, voxel) || !preparePart(p)) return 0;
  }
  return 1;
}

void CSpctmMagCxCRowSteps::clearRows() {
  // Row and voxel numbers start at 0, so -1 matches no valid request. The buffers keep their
  // memory for the next selection.
  m_voxel = m_row = -1;
  m_window = -1;
  for (Part& part : m_part) part.selected = false;
}

int CSpctmMagCxCRowSteps::selectParts(CMDTrialqv* trial, int window, int64_t voxel, unsigned parts) {
  const Pipeline& s = m_scan;
  // The old selection is dropped before any check, and m_voxel and m_window are set only at the
  // very end. A selection that fails halfway thus leaves them at -1 and solveRows turns down every
  // row.
  clearRows();
  // The picks of every part first: the voxel must lie inside them and be in use.
  for (int p = 0; p < 4; ++p) {
    if (!(parts & (1u << p))) continue;
    const bool picked = p == 0 ? s.ampK > 0 : s.slotP[p - 1] > 0;
    if (!picked || s.numVoxels < 1) return 0;
    if (voxel < 0 || voxel >= s.numVoxels) {
      showMessage(CString("The source ID is out of range which has been initialized!"));
      return 0;
    }
    if (!s.voxelInUse(voxel) || !takePicks(p, voxel)) return 0;
  }
  const CMDChannelqv* first = trial != nullptr && trial->getTotalChannel() > 0 ? trial->getChannel(0) : nullptr;
  if (first == nullptr || first->getTotalSample() < 1) {
    showMessage(CString("The forward and inverse data must have the same number of channels!"));
    return 0;
  }
  if (window != 0 && window != 1) return 0;
  if (s.m_T < 1 || s.m_F < 1) return 0;
  m_T = s.m_T;
  m_F = s.m_F;
  // The spectra are those of this trial and window, in every picked sensor's channel.
  bool held = s.m_spectraTrial == trial && s.m_spectraWindow == window;
  const CFISrcSnsLf& rec = s.fwdData->getVoxSnsLfx()[voxel];
  for (int p = 0; p < 4 && held; ++p) {
    if (!(parts & (1u << p))) continue;
    for (const CCxcPair& pick : m_part[p].picks) {
      for (const int32_t sensor : {pick.a, pick.b}) {
        // Picks number the forward sensors, while the trial is addressed by channel, so chnlID
        // translates between them. Both ends of a pair are checked, and the spectrum must have
        // exactly the scan's rows and frequencies, as later reads index by those sizes.
        const int64_t c = rec.snsLf[sensor].chnlID;
        CMDChannelqv* ch = c >= 0 && c < trial->getTotalChannel() ? trial->getChannel(static_cast<int>(c)) : nullptr;
        const CSpctmChnlqv* spectrum = ch != nullptr ? ch->getSpctmChnl(false, window) : nullptr;
        if (spectrum == nullptr || spectrum->m_timePt != m_T || spectrum->m_freqPt != m_F) held = false;
      }
      if (!held) break;
    }
  }
  if (!held) {
    showMessage(CString("Select trail spectral data error!"));
    return 0;
  }
  if (!voxelLeadField(voxel)) return 0;
  for (int p = 0; p < 4; ++p) {
    if (!(parts & (1u << p))) continue;
    // A covariance needs at least two rows for its divisor n - 1, and the window cannot be longer
    // than the series.
    if (windowed(m_part[p].quadKind) && (s.covWindow < 2 || s.covWindow > m_T)) return 0;
    if (!preparePart(p)) return 0;
    m_part[p].selected = true;
  }
  // The matchers keep work buffers: each selection has its own copies.
  m_ampMatch = s.ampMatch;
  m_cxcMatch = s.cxcMatch;
  // The matcher's assignment keeps the target's remove-mean and remove-negative flags: without
  // these the copies would measure with the defaults, not as the pipeline's matchers are set.
  srcsnsmatch::copyRemovalFlags(m_ampMatch, s.ampMatch);
  srcsnsmatch::copyRemovalFlags(m_cxcMatch, s.cxcMatch);
  // The beam matcher reaches its amplitude matcher through a pointer, so after the copy it is
  // pointed at this object's own matcher. Otherwise steps running on different threads could share
  // one matcher's work buffers.
  m_beam = s.beamPick;
  m_beam.checkInitSnBcmBufAs(s.beamPick);
  m_beam.m_pAmpMatch = &m_ampMatch;
  m_voxel = voxel;
  m_window = window;
  return 1;
}

int CSpctmMagCxCRowSteps::selectTrlData2AmpCxc(CMDTrialqv* trial, int window, int64_t voxel) {
  switch (m_scan.scanMode) {
    case 0: return selectTrlData2Mtx01Amp(trial, window, voxel);
    case 1: return selectTrlData2Mtx02Cxc(trial, window, voxel);
    case 2: return selectTrlData2Mtx03MixAmpCxc(trial, window, voxel);
    default: return 0;
  }
}

int CSpctmMagCxCRowSteps::selectTrlData2Mtx01Amp(CMDTrialqv* trial, int window, int64_t voxel) {
  return selectParts(trial, window, voxel, kAmplitudePart);
}

// Only slot 0 is selected in this mode. The row solve passes all slot bits, but it skips parts
// that are not selected.
int CSpctmMagCxCRowSteps::selectTrlData2Mtx02Cxc(CMDTrialqv* trial, int window, int64_t voxel) {
  return selectParts(trial, window, voxel, 2u);
}

int CSpctmMagCxCRowSteps::selectTrlData2Mtx03MixAmpCxc(CMDTrialqv* trial, int window, int64_t voxel) {
  // Slot 0 maps to bit value 2, slot 1 to 4 and slot 2 to 8. Codes 3, -1 and 7 give 1 + 2 + 8 =
  // 11: the amplitude part with slots 0 and 2.
  unsigned parts = kAmplitudePart;
  for (int slot = 0; slot < 3; ++slot)
    if (m_scan.slotCodes[slot] >= 0 && m_scan.slotCodes[slot] <= 9) parts |= 2u << slot;
  return selectParts(trial, window, voxel, parts);
}

double CSpctmMagCxCRowSteps::quadraticValue(int kind, int32_t a, int32_t b, int64_t j, int64_t f) const {
  const Pipeline& s = m_scan;
  // For magnitude and two-part data the product is the real part of a times the conjugate of b.
  // With a = 1 + 2i and b = 3 + 4i that is 1 * 3 + 2 * 4 = 11.
  if (!windowed(kind)) {
    const double ar = s.spectrumRe(a, j, f), ai = s.spectrumIm(a, j, f);
    const double br = s.spectrumRe(b, j, f), bi = s.spectrumIm(b, j, f);
    if (s.dataType == Pipeline::kReal) return ar * br;
    if (s.dataType == Pipeline::kImag) return ai * bi;
    return ar * br + ai * bi;
  }
  // The window covers rows j to j + W - 1 of one frequency, and the next row of the same frequency
  // lies m_F values further on. There is no range check here: solveRows has already refused rows
  // whose window would run past the last one.
  const int64_t W = s.covWindow, stride = m_F;
  const double* ar = s.m_re.data() + s.index(a, j, f);
  const double* ai = s.m_im.data() + s.index(a, j, f);
  const double* br = s.m_re.data() + s.index(b, j, f);
  const double* bi = s.m_im.data() + s.index(b, j, f);
  if (s.dataType == Pipeline::kReal) return covariance(ar, br, W, stride);
  if (s.dataType == Pipeline::kImag) return covariance(ai, bi, W, stride);
  return covariance(ar, br, W, stride) + covariance(ai, bi, W, stride);
}

int CSpctmMagCxCRowSteps::solvePart(int p, int64_t j) {
  const Pipeline& s = m_scan;
  Part& part = m_part[p];
  const int type = s.dataType;
  const int64_t n = part.n;
  // Each frequency is fitted on its own with the same prepared fit. The measured values are
  // gathered first, in pick order, then the computed values and moments are cleared so that a part
  // of the spectrum the data type leaves out stays 0 instead of keeping the previous row's result.
  for (int64_t f = 0; f < m_F; ++f) {
    double* yr = part.yr.data() + f * n;
    double* yi = part.yi.data() + f * n;
    double* hr = part.hr.data() + f * n;
    double* hi = part.hi.data() + f * n;
    for (int64_t i = 0; i < n; ++i) {
      const CCxcPair& q = part.picks[static_cast<size_t>(i)];
      if (q.kind == cxc::kSingle) {
        yr[i] = s.spectrumRe(q.a, j, f);
        yi[i] = s.spectrumIm(q.a, j, f);
      } else if (!cxc::quadratic(q.kind)) {
        const double sign = q.kind == cxc::kSum ? 1.0 : -1.0;
        yr[i] = s.spectrumRe(q.a, j, f) + sign * s.spectrumRe(q.b, j, f);
        yi[i] = s.spectrumIm(q.a, j, f) + sign * s.spectrumIm(q.b, j, f);
      } else {
        yr[i] = quadraticValue(q.kind, q.a, q.b, j, f);
        // A quadratic pair gives one real number, so it has no imaginary measurement.
        yi[i] = 0.0;
      }
      hr[i] = hi[i] = 0.0;
    }
    double* mr = part.mr.data() + f * 3;
    double* mi = part.mi.data() + f * 3;
    std::fill(mr, mr + 3, 0.0);
    std::fill(mi, mi + 3, 0.0);
    // Magnitude data runs both solves, because a moment can be fitted to the complex values but
    // not to their magnitudes; the magnitudes are formed later, when values are compared.
    if (part.linear) {
      if (type != Pipeline::kImag) part.fit.solveLinear(yr, hr, mr);
      if (type != Pipeline::kReal) part.fit.solveLinear(yi, hi, mi);
    }
    if (part.quadratic) part.fit.solveQuadratic(yr, hr, part.cov.data() + f * 6);
  }
  return 1;
}

int CSpctmMagCxCRowSteps::solveRows(int window, int64_t voxel, int64_t row, unsigned parts) {
  const Pipeline& s = m_scan;
  // Cleared before the checks, so a refused row cannot be measured with the values of an earlier
  // one; it is set again once every part is solved.
  m_row = -1;
  if (window != m_window || voxel != m_voxel || voxel < 0 || row < 0 || row >= m_T) return 0;
  const int type = s.dataType;
  if (type != Pipeline::kReal && type != Pipeline::kImag && type != Pipeline::kMagnitude && type != Pipeline::kRealImag)
    return 0;
  bool any = false;
  // All parts are checked before any is solved. With 100 rows, a window of 20 and a step of 10,
  // rows 0, 10 and so on up to 80 pass; row 85 starts off the step and row 90 would need rows up
  // to 109.
  for (int p = 0; p < 4; ++p) {
    if (!(parts & (1u << p)) || !m_part[p].selected) continue;
    // Covariance and correlation windows solve only rows that start a whole window on the step.
    if (windowed(m_part[p].quadKind) && (row + s.covWindow > m_T || row % std::max<int64_t>(s.covStep, 1) != 0))
      return 0;
    any = true;
  }
  if (!any) return 0;
  for (int p = 0; p < 4; ++p)
    if ((parts & (1u << p)) && m_part[p].selected && !solvePart(p, row)) return 0;
  m_row = row;
  return 1;
}

int CSpctmMagCxCRowSteps::_08bGetMom_LfPickSnsBcm(int window, int64_t voxel, int64_t row) {
  switch (m_scan.scanMode) {
    case 0: return _08bGetMom_LfPickSnsBcm01Amp(window, voxel, row);
    case 1: return _08bGetMom_LfPickSnsBcm02Cxc(window, voxel, row);
    case 2: return _08bGetMom_LfPickSnsBcm03Mix(window, voxel, row);
    default: return 0;
  }
}

int CSpctmMagCxCRowSteps::_08bGetMom_LfPickSnsBcm01Amp(int window, int64_t voxel, int64_t row) {
  return solveRows(window, voxel, row, kAmplitudePart);
}

int CSpctmMagCxCRowSteps::_08bGetMom_LfPickSnsBcm02Cxc(int window, int64_t voxel, int64_t row) {
  return solveRows(window, voxel, row, kSlotParts);
}

int CSpctmMagCxCRowSteps::_08bGetMom_LfPickSnsBcm03Mix(int window, int64_t voxel, int64_t row) {
  return solveRows(window, voxel, row, kAmplitudePart | kSlotParts);
}

bool CSpctmMagCxCRowSteps::slotMeasures(int p, int64_t f, double* out, int64_t& reported) {
  const Pipeline& s = m_scan;
  Part& part = m_part[p];
  const int type = s.dataType;
  const int64_t n = part.n, C = m_C;
  const double* yr = part.yr.data() + f * n;
  const double* yi = part.yi.data() + f * n;
  const double* hr = part.hr.data() + f * n;
  const double* hi = part.hi.data() + f * n;
  const double* cov = part.cov.data() + f * 6;
  // The values compared: a linear value by the data type (magnitudes against the magnitude of
  // the computed complex value; both parts one after the other), a quadratic value as it is, a
  // correlation as the correlation of the window and of the covariance the source gives.
  const bool both = type == Pipeline::kRealImag && part.linear;
  // When both parts are compared, each linear pair appears twice and each quadratic pair once: 3
  // linear pairs and 2 products give 5 + 3 = 8 values.
  int64_t linearCount = 0;
  for (const CCxcPair& q : part.picks) linearCount += cxc::quadratic(q.kind) ? 0 : 1;
  std::vector<double> y(static_cast<size_t>(n + (both ? linearCount : 0))), h(y.size());
  size_t e = 0;
  for (int64_t i = 0; i < n; ++i) {
    const CCxcPair& q = part.picks[static_cast<size_t>(i)];
    if (cxc::quadratic(q.kind)) {
      if (q.kind == cxc::kRunningCorrelation) {
        // yr holds the covariance of the pair; the variances come from pairing each sensor with
        // itself over the same window. A covariance of 3 with variances 4 and 9 gives 3 / 6 = 0.5.
        // A sensor without variance gives 0 instead of a division by zero.
        const double va = quadraticValue(q.kind, q.a, q.a, m_row, f), vb = quadraticValue(q.kind, q.b, q.b, m_row, f);
        y[e] = va > 0 && vb > 0 ? yr[i] / std::sqrt(va * vb) : 0.0;
        // The covariance the fitted source produces between sensors u and w: u's lead field row
        // times the source covariance times w's row. Using it for the pair and for both variances
        // puts the computed value on the same correlation scale as the measured one.
        auto lql = [&](int32_t u, int32_t w) {
          double sum = 0;
          for (int64_t a = 0; a < C; ++a)
            for (int64_t b = 0; b < C; ++b)
              sum += m_lfFlat[static_cast<size_t>(u * C + a)] * covEntry(cov, a, b) *
                     m_lfFlat[static_cast<size_t>(w * C + b)];
          return sum;
        };
        const double ca = lql(q.a, q.a), cb = lql(q.b, q.b);
        h[e] = ca > 0 && cb > 0 ? lql(q.a, q.b) / std::sqrt(ca * cb) : 0.0;
      } else {
        y[e] = yr[i];
        h[e] = hr[i];
      }
    } else if (type == Pipeline::kImag) {
      y[e] = yi[i];
      h[e] = hi[i];
    } else if (type == Pipeline::kMagnitude) {
      y[e] = std::sqrt(yr[i] * yr[i] + yi[i] * yi[i]);
      h[e] = std::sqrt(hr[i] * hr[i] + hi[i] * hi[i]);
    } else {
      y[e] = yr[i];
      h[e] = hr[i];
    }
    ++e;
  }
  if (both)
    for (int64_t i = 0; i < n; ++i) {
      if (cxc::quadratic(part.picks[static_cast<size_t>(i)].kind)) continue;
      y[e] = yi[i];
      h[e] = hi[i];
      ++e;
    }
  // The matcher writes its six measures whatever the room: they go to a buffer of their own, and
  // the number reported is bounded by the room so that a row of `reported` slots holds them.
  double measures[CSrcSnsAmpMatch::kResults] = {};
  // The matcher gets its own copy of the room, so the original still bounds the result. If the
  // room is 4 and the matcher answers 6 with a count of 6, reported becomes 4, though out still
  // receives the full kResults values and must have space for them.
  int64_t count = reported;
  const int64_t got = cxc::scanMatch(m_cxcMatch, static_cast<int64_t>(y.size()), y.data(), h.data(), count, measures);
  if (got < 1) return false;
  reported = std::clamp<int64_t>(std::min(got, count), 0, std::min<int64_t>(reported, CSrcSnsAmpMatch::kResults));
  std::copy(measures, measures + CSrcSnsAmpMatch::kResults, out);
  return true;
}

bool CSpctmMagCxCRowSteps::beamMeasures(int64_t f, int64_t& work, double* out) {
  const Pipeline& s = m_scan;
  const Part& part = m_part[0];
  const int type = s.dataType;
  const int64_t S = s.numSensors, C = m_C;
  // The passes add into out, so it has to start at zero.
  std::fill(out, out + CSrcSnsAmpMatch::kResults, 0.0);
  // The field is computed from the linear fit's moment, so a part without linear picks has nothing
  // to match.
  if (m_beam.m_nFwdSns != S || m_beam.m_nPick < 1 || m_lf.numSns != S || !part.linear) return false;
  m_beam.m_pAmpMatch = &m_ampMatch;
  const double* mr = part.mr.data() + f * 3;
  const double* mi = part.mi.data() + f * 3;
  // One beam match of a spectral part: the moment's field at every forward sensor, the sensors
  // of largest field and their spectra at the row; the magnitudes are those of the complex
  // field and spectra. The picks' measured values are the trial's spectra, not the samples the
  // pick matcher reads itself: a spectral field matched with time samples would score noise.
  auto pass = [&](int kind) -> bool {
    m_beamMeasured.clear();
    m_beamComputed.clear();
    if (kind == Pipeline::kMagnitude) {
      if (!m_beam.getMom_AllFwdSnsBcmG(&m_lf, mr, C)) return false;
      // The real field is copied out before the matcher computes the imaginary one, because both
      // are needed together for the magnitude.
      m_fieldRe = m_beam.computedField();
      if (!m_beam.getMom_AllFwdSnsBcmG(&m_lf, mi, C)) return false;
      const std::vector<double>& im = m_beam.computedField();
      m_beamMag.resize(static_cast<size_t>(S));
      for (int64_t j = 0; j < S; ++j) m_beamMag[j] = std::hypot(m_fieldRe[j], im[j]);
      // The sensors are chosen by the size of the combined magnitude, not by either part alone: a
      // field of 3 and 4 counts as 5. Computed and measured values are pushed in step, so equal
      // positions belong to the same sensor.
      for (const int64_t j : srcsnsmatch::keySlots(S, m_beamMag.data(), m_beam.m_nPick)) {
        m_beamComputed.push_back(m_beamMag[j]);
        m_beamMeasured.push_back(std::hypot(s.spectrumRe(j, m_row, f), s.spectrumIm(j, m_row, f)));
      }
    } else {
      if (!m_beam.getMom_AllFwdSnsBcmG(&m_lf, kind == Pipeline::kImag ? mi : mr, C) ||
          !m_beam.findAllSns2BcmPickBeam())
        return false;
      m_beamComputed = m_beam.pickedComputed();
      // The spectra are read in the order of picks(), to line up with the computed values taken
      // from pickedComputed().
      for (const int64_t j : m_beam.picks())
        m_beamMeasured.push_back(kind == Pipeline::kImag ? s.spectrumIm(j, m_row, f) : s.spectrumRe(j, m_row, f));
    }
    double measures[CSrcSnsAmpMatch::kResults] = {};
    if (srcsnsmatch::pairTypeMatch(m_ampMatch, static_cast<int64_t>(m_beamMeasured.size()), m_beamMeasured.data(),
                                   m_beamComputed.data(), m_beamPairX, m_beamPairY, work, measures) < 1)
      return false;
    for (int64_t k = 0; k < CSrcSnsAmpMatch::kResults; ++k) out[k] += measures[k];
    return true;
  };
  // Both parts: the real and the imaginary pass add into one measure row.
  if (type == Pipeline::kRealImag) return pass(Pipeline::kReal) && pass(Pipeline::kImag);
  return pass(type);
}

// Accepts only the row last solved for this very voxel and window. A room of 0 is allowed and
// simply adds nothing.
bool CSpctmMagCxCRowSteps::rowReady(int64_t voxel, int window, int64_t row, int64_t count, const double* values) const {
  return values != nullptr && row >= 0 && row == m_row && voxel == m_voxel && window == m_window && count >= 0 &&
         m_F > 0;
}

int64_t CSpctmMagCxCRowSteps::_08cBmeaCmp2SI(int64_t voxel, int window, int64_t sample, int64_t row, int64_t& count,
                                             double* values) {
  switch (m_scan.scanMode) {
    case 0: return _08cBmeaCmp2SI01Amp(voxel, window, sample, row, count, values);
    case 1: return _08cBmeaCmp2SI02Cxc(voxel, window, sample, row, count, values);
    case 2: return _08cBmeaCmp2SI03Mix(voxel, window, sample, row, count, values);
    default: return 0;
  }
}

int CSpctmMagCxCRowSteps::beamRows(int64_t count) {
  constexpr int64_t R = CSrcSnsAmpMatch::kResults;
  // Every frequency is measured into this buffer before the caller adds anything, so a failure at
  // a late frequency leaves the image values untouched.
  m_ampRows.assign(static_cast<size_t>(m_F * R), 0.0);
  int64_t work = count;
  for (int64_t f = 0; f < m_F; ++f)
    if (!beamMeasures(f, work, m_ampRows.data() + f * R)) return 0;
  return 1;
}

int64_t CSpctmMagCxCRowSteps::slotRows(int64_t count) {
  constexpr int64_t R = CSrcSnsAmpMatch::kResults;
  m_cxcRows.assign(static_cast<size_t>(m_F * R), 0.0);
  m_cxcReported.assign(static_cast<size_t>(m_F), 0);
  for (int64_t f = 0; f < m_F; ++f) {
    // Each frequency starts from the full room again, unlike the beam match, whose work count runs
    // on from one frequency to the next. Failure is answered with -1 because 0 is a valid number
    // of measures when there is no room.
    int64_t reported = count;
    if (!slotMeasures(1, f, m_cxcRows.data() + f * R, reported)) return -1;
    m_cxcReported[static_cast<size_t>(f)] = reported;
  }
  return m_cxcReported.back();
}

int64_t CSpctmMagCxCRowSteps::_08cBmeaCmp2SI01Amp(int64_t voxel, int window, int64_t, int64_t row, int64_t& count,
                                                  double* values) {
  if (!rowReady(voxel, window, row, count, values) || !m_part[0].selected || !beamRows(count)) return 0;
  constexpr int64_t R = CSrcSnsAmpMatch::kResults;
  // Every frequency's measures up to the room; the count stays the room.
  const int64_t upTo = std::min(count, R);
  for (int64_t f = 0; f < m_F; ++f)
    for (int64_t k = 0; k < upTo; ++k) values[k] += m_ampRows[static_cast<size_t>(f * R + k)];
  return 1;
}

int64_t CSpctmMagCxCRowSteps::_08cBmeaCmp2SI02Cxc(int64_t voxel, int window, int64_t, int64_t row, int64_t& count,
                                                  double* values) {
  // Slot 0 alone gives the image values of a CxC scan.
  if (!rowReady(voxel, window, row, count, values) || !m_part[1].selected) return 0;
  // Each frequency adds as many measures as it reported, while the count handed back is that of
  // the last one. If the first of two frequencies reports 6 and the second 4, positions 4 and 5
  // receive only the first one's values and count becomes 4.
  const int64_t last = slotRows(count);
  if (last < 0) return 0;
  constexpr int64_t R = CSrcSnsAmpMatch::kResults;
  for (int64_t f = 0; f < m_F; ++f)
    for (int64_t k = 0; k < m_cxcReported[static_cast<size_t>(f)]; ++k)
      values[k] += m_cxcRows[static_cast<size_t>(f * R + k)];
  count = last;
  return count;
}

int64_t CSpctmMagCxCRowSteps::_08cBmeaCmp2SI03Mix(int64_t voxel, int window, int64_t, int64_t row, int64_t& count,
                                                  double* values) {
  // The amplitude part's beam measures and slot 0's pair measures, summed measure by measure.
  if (!rowReady(voxel, window, row, count, values) || !m_part[0].selected || !m_part[1].selected ||
      !beamRows(count))
    return 0;
  // Both buffers must be complete before the sum starts. One bound, the last frequency's number,
  // then serves all frequencies and both kinds of measure, and it cannot exceed the incoming
  // count.
  const int64_t last = slotRows(count);
  if (last < 0) return 0;
  constexpr int64_t R = CSrcSnsAmpMatch::kResults;
  for (int64_t f = 0; f < m_F; ++f)
    for (int64_t k = 0; k < last; ++k)
      values[k] += m_ampRows[static_cast<size_t>(f * R + k)] + m_cxcRows[static_cast<size_t>(f * R + k)];
  count = last;
  return count;
}

const double* CSpctmMagCxCRowSteps::rowMoment(int part, int64_t f, bool imaginary) const {
  // The pointer leads into the part's own buffer, so the next solved row overwrites the values and
  // a new selection may move them. Only the first C of the three places belong to the moment.
  if (part < 0 || part > 3 || !m_part[part].selected || m_row < 0 || f < 0 || f >= m_F) return nullptr;
  return (imaginary ? m_part[part].mi : m_part[part].mr).data() + f * 3;
}

const double* CSpctmMagCxCRowSteps::rowCovariance(int part, int64_t f) const {
  // A part with only linear picks has no covariance fit and shows the zeros set when it was
  // prepared.
  if (part < 0 || part > 3 || !m_part[part].selected || m_row < 0 || f < 0 || f >= m_F) return nullptr;
  return m_part[part].cov.data() + f * 6;
}
