/*
 * Turns the sensor data of a trial into one time-frequency spectrum per virtual sensor and
 * attaches these spectra to the trial. A run claims the dataset, copies the virtual-sensor list,
 * has lead fields made at the copied positions and inverts them per voxel. It then walks the
 * selected trials: optional filter, transform of the sensors, and a match of measured against
 * computed fields for each row and frequency. Control goes down through a chain of classes that
 * share one pipeline object, which holds the settings, the scan window and the sensor spectra, so
 * the transform must run before rows are stored. New spectra are collected aside and reach the
 * trial together, after it was computed without a failure or a stop.
 */
#include "virtual_sensors/virtual_sensor_maker_spectrum/MEGCellAsmWave2VirtSpctmMaker.h"

#include "afx/MessageBox.h"
#include "afxui/Dialog.h"
#include "afxui/Ui.h"
#include "analysis/data_process/FilteredTrialCopy.h"
#include "analysis/data_process/MEGFilterqv.h"
#include "core/markers/MarkerData.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "dsp/transforms/CwtData01CMorlet06Cmp.h"
#include "dsp/transforms/GaborTransform06Cmp.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/scan_pipelines/meg_basic_process_spectrum_mag_cxc/MEGSpctmMagCxCSrcPrcs.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlSpctm.h"
#include "virtual_sensors/virtual_sensor_data/VirtChnlSpctm.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsPOXlist.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"
#include "virtual_sensors/virtual_sensor_maker_spectrum/MEGMakerVirtChnlSpctm.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <functional>
#include <new>
#include <numeric>
#include <thread>

namespace {

using Pipeline = CMEGSpctmMagCxCSrcPrcsqv;

// Sample-wise combination of the two values of a sensor pair; products for the product and
// covariance kinds (the covariance is taken over the rows of a window by the caller).
double pairValue(int kind, double a, double b) {
  // The last return also takes in the windowed kinds, but cxcResults sends those through
  // windowCovariance, so here it serves the sample-wise product.
  if (kind == Pipeline::kSum) return a + b;
  if (kind == Pipeline::kDifference) return a - b;
  return a * b;
}

// The rows of a window's covariance: mean-removed sum of products over W rows.
double windowCovariance(const std::vector<double>& a, const std::vector<double>& b) {
  const size_t W = a.size();
  // One row has no spread and would make the divisor W - 1 zero. Both vectors must have the same
  // length, since W is taken from a alone.
  if (W < 2) return 0.0;
  double ma = 0, mb = 0;
  for (size_t i = 0; i < W; ++i) {
    ma += a[i];
    mb += b[i];
  }
  ma /= static_cast<double>(W);
  mb /= static_cast<double>(W);
  double s = 0;
  for (size_t i = 0; i < W; ++i) s += (a[i] - ma) * (b[i] - mb);
  // Divides by W - 1, the sample covariance. For a = 1, 2, 3 and b = 2, 4, 6 the means are 2 and
  // 4, the sum is 2 + 0 + 2 = 4 and the result is 4 / 2 = 2.
  return s / static_cast<double>(W - 1);
}

}  // namespace

// ---- The base layer: pipeline, measure column, pattern-match settings ----

CMEGCellAsmWave2VirtSpctm::CMEGCellAsmWave2VirtSpctm() = default;

// The pipeline is left out of the copy on purpose of ownership: the destructor deletes m_pipeline,
// so two makers with the same pointer would delete it twice.
CMEGCellAsmWave2VirtSpctm::CMEGCellAsmWave2VirtSpctm(const CMEGCellAsmWave2VirtSpctm& other)
    : measureColumn(other.measureColumn), ampMatch(other.ampMatch) {}

// Takes over the settings but keeps this maker's own pipeline, for the same reason of ownership as
// in the copy constructor.
CMEGCellAsmWave2VirtSpctm& CMEGCellAsmWave2VirtSpctm::operator=(const CMEGCellAsmWave2VirtSpctm& other) {
  if (this != &other) {
    measureColumn = other.measureColumn;
    ampMatch = other.ampMatch;  // counts, measure set and selections
    srcsnsmatch::copyRemovalFlags(ampMatch, other.ampMatch);
  }
  return *this;
}

CMEGCellAsmWave2VirtSpctm::~CMEGCellAsmWave2VirtSpctm() { delete m_pipeline; }

// Takes ownership of the given pipeline and deletes the one held before, so pointers fetched
// earlier from getMEGSpctmMagCxCSrcPrcsqv become invalid. Passing the pipeline already held
// changes nothing, where an unconditional delete would leave a dangling member. Null drops the
// pipeline.
int CMEGCellAsmWave2VirtSpctm::setSettings(CMEGSpctmMagCxCSrcPrcsqv* pipeline) {
  if (pipeline != m_pipeline) {
    delete m_pipeline;
    m_pipeline = pipeline;
  }
  return 1;
}

// With create at 0 this is a plain read that may give null. With create set, a missing pipeline is
// made and preset, while an existing one comes back with its settings untouched. The allocation
// does not throw, so callers must test for null in both cases.
CMEGSpctmMagCxCSrcPrcsqv* CMEGCellAsmWave2VirtSpctm::getMEGSpctmMagCxCSrcPrcsqv(int create) {
  if (m_pipeline == nullptr && create) {
    m_pipeline = new (std::nothrow) CMEGSpctmMagCxCSrcPrcsqv;
    if (m_pipeline != nullptr) {
      m_pipeline->useVirtualSensors = 1;
      m_pipeline->dataType = Pipeline::kRealImag;
    }
  }
  return m_pipeline;
}

// Adds text to the note when there is no pipeline; with one it returns 1 and leaves the note as it
// was.
int CMEGCellAsmWave2VirtSpctm::getSrcCmpNote(CString& note) {
  if (m_pipeline != nullptr) return 1;
  note += CString("No information is available");
  return 0;
}

int CMEGCellAsmWave2VirtSpctm::normTrlData(CMDTrialqv*) { return 0; }

// Labels a finished spectrum from the pipeline's present state, so it must be called while the
// settings and window that made the spectrum are still in place. The name argument counts when
// param is null; otherwise the record's own name replaces it.
int CMEGCellAsmWave2VirtSpctm::setInfo2VirtSpctm(CVirtChnlSpctmqv* spectrum, const CVirtSnsParamqv* param,
                                                 const CString& name) {
  if (spectrum == nullptr || m_pipeline == nullptr) return 0;
  CString label = name;
  if (param != nullptr) {
    spectrum->setVirtSnsParamqv(param);
    label = param->name;
  }
  spectrum->rawName = label;
  spectrum->displayName = label;
  // Row t of the pipeline's spectra is sample firstSample + kernelBorder + t: the rows whose
  // kernel lies inside the window.
  spectrum->kernelBorder = m_pipeline->getComputedSpctmOffset();
  // Rows follow each other sample by sample, in step with the row-to-sample rule above.
  spectrum->timeStep = 1;
  spectrum->transformType = m_pipeline->timeFreqMode == 1 ? 1 : 0;
  spectrum->transformOption = 0;
  spectrum->accumulated = 0;
  const CGaborTransformqv* g = m_pipeline->gaborAnalyser.gabor;
  const CCwtData01CMorletqv* w = m_pipeline->cwtAnalyser.cwt;
  // The frequency axis of the transformer in use.
  auto frequencies = [spectrum](const auto* t) {
    spectrum->firstFrequency = t->m_freqLow;
    spectrum->lastFrequency = t->m_freqHigh;
    spectrum->logScale = t->m_freqStepPower;
    spectrum->frequencyStep = t->m_freqStepLinear;
    spectrum->frequencyRatio = t->m_freqStepRatio;
  };
  // Mode 1 reads the Gabor analyser and mode 0 the Morlet wavelet one. When the analyser of the
  // mode does not exist, the axis fields of the spectrum keep the values they had.
  if (m_pipeline->timeFreqMode == 1 && g != nullptr)
    frequencies(g);
  else if (m_pipeline->timeFreqMode == 0 && w != nullptr)
    frequencies(w);
  // In a segmented run windows[0] has been moved to the segment, so these are the bounds of the
  // segment and not of the whole selected window.
  spectrum->firstSample = m_pipeline->windows[0].begin;
  spectrum->lastSample = m_pipeline->windows[0].end;
  return 1;
}

// Puts an existing pipeline back to the two settings that a newly made one gets; it does not make
// one.
int CMEGCellAsmWave2VirtSpctm00FwdInv::defaultSettings() {
  if (m_pipeline == nullptr) return 0;
  m_pipeline->useVirtualSensors = 1;
  m_pipeline->dataType = Pipeline::kRealImag;
  return 1;
}

// ---- Stores ----

int CMEGCellAsmWave2VirtSpctm01Store::prepareVoxelModels() {
  // Old models go first, so that every early return leaves an empty list, which scoredVoxel and
  // checkVoxelCount refuse, instead of models from an earlier run.
  m_voxels.clear();
  m_numSensors = m_numComponents = 0;
  if (m_pipeline == nullptr) return 0;
  CMDataForwardqv* fwd = m_pipeline->fwdData;
  if (fwd == nullptr || fwd->getVoxSnsLfx() == nullptr) return 0;
  const int64_t V = fwd->getNumSrc(), S = fwd->getNumSns(), C = fwd->getNumLf();
  const int64_t K = m_pipeline->ampSensors;
  if (V < 1 || S < 1 || C < 1) return 0;
  // The sort below takes the first K of S sensors, so a larger K would read past the end of the
  // order. This is the one refusal here that sets its own message.
  if (K < 1 || K > S) {
    CString text;
    text.Format("The %I64d sensors of the inverse exceed the %I64d forward sensors!", static_cast<long long>(K),
                static_cast<long long>(S));
    lastError = text;
    return 0;
  }
  m_numSensors = S;
  m_numComponents = C;
  // One entry per source, whether it can be used or not. The index v therefore stays the same in
  // the models, in the run list and in the pair blocks of the pipeline.
  m_voxels.resize(static_cast<size_t>(V));
  std::vector<double> strength(static_cast<size_t>(S));
  for (int64_t v = 0; v < V; ++v) {
    VoxelModel& m = m_voxels[static_cast<size_t>(v)];
    const CFISrcSnsLf& rec = fwd->getVoxSnsLfx()[v];
    if (rec.isVoxOut() || rec.snsLf == nullptr || rec.numSns != S) continue;  // an unprepared voxel stays out
    // The lead field is stored sensor by sensor: component k of sensor j lies at j * C + k. With C
    // = 3, component 1 of sensor 2 is element 7.
    m.lf.assign(static_cast<size_t>(S * C), 0.0);
    for (int64_t j = 0; j < S; ++j) {
      double s2 = 0;
      for (int64_t k = 0; k < C; ++k) {
        const double x = rec.snsLf[j].getLf(k);
        m.lf[static_cast<size_t>(j * C + k)] = x;
        s2 += x * x;
      }
      // The squared length is enough, because the strengths are compared with each other and not
      // used as values.
      strength[static_cast<size_t>(j)] = s2;
    }
    // The inverse's sensors: the K strongest by lead field (of equal ones the earlier).
    std::vector<int32_t> order(static_cast<size_t>(S));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
      return strength[static_cast<size_t>(a)] > strength[static_cast<size_t>(b)];
    });
    // The order of the picks matters afterwards: column i of the inverse belongs to sensor
    // picks[i], and fieldsAt pairs them by that index.
    m.picks.assign(order.begin(), order.begin() + K);
    Eigen::MatrixXd Lp(K, C);
    for (int64_t i = 0; i < K; ++i)
      for (int64_t k = 0; k < C; ++k) Lp(i, k) = m.lf[static_cast<size_t>(m.picks[static_cast<size_t>(i)] * C + k)];
    // The rank-revealing decomposition still gives a pseudoinverse when the lead-field columns
    // depend on each other or K is smaller than C, where the normal equations could not be
    // inverted. The threshold is relative to the largest pivot and has to be set before compute,
    // which uses it to find the rank.
    Eigen::CompleteOrthogonalDecomposition<Eigen::MatrixXd> cod;
    cod.setThreshold(1e-9);
    cod.compute(Lp);
    const Eigen::MatrixXd pinv = cod.pseudoInverse();  // C x K
    // A NaN or infinity in the inverse leaves the voxel not ready, and voxelLoop then passes over
    // it.
    if (!pinv.allFinite()) continue;
    // Stored by component: the weight of pick i for component k lies at k * K + i, the layout that
    // fieldsAt reads.
    m.pinvPick.assign(static_cast<size_t>(C * K), 0.0);
    for (int64_t k = 0; k < C; ++k)
      for (int64_t i = 0; i < K; ++i) m.pinvPick[static_cast<size_t>(k * K + i)] = pinv(k, i);
    // Set last, so ready means that lead field, picks and inverse are all filled.
    m.ready = true;
  }
  return 1;
}

namespace {

// Returns the text instead of setting lastError, so that the row stores running on several threads
// can put it into their own work record.
CString columnError(int column, int64_t made) {
  CString text;
  text.Format("The measure column %d lies outside the %I64d measures of the match!", column,
              static_cast<long long>(made));
  return text;
}

}  // namespace

// Valid columns run from 0 to made - 1: with made = 5, column 4 passes and column 5 sets
// lastError.
int CMEGCellAsmWave2VirtSpctm01Store::checkColumn(int column, int64_t made) {
  if (column >= 0 && column < made) return 1;
  lastError = columnError(column, made);
  return 0;
}

// The computed fields of voxel v at every forward sensor from the moments fitted to the picked
// sensors' spectral coefficients at [row][f] (real and imaginary parts apart), with the
// measured coefficients of every sensor beside them.
static bool fieldsAt(const CMEGSpctmMagCxCSrcPrcsqv& p, const std::vector<double>& lf,
                     const std::vector<double>& pinv, const std::vector<int32_t>& picks, int64_t S, int64_t C,
                     int64_t row, int64_t f, std::vector<double>& moment, std::vector<double>& measuredRe,
                     std::vector<double>& measuredIm, std::vector<double>& fieldRe, std::vector<double>& fieldIm) {
  // A least-squares fit followed by a forward computation. With one component, lead fields 2, 1
  // and 0.5 and the first two sensors picked, the weights are 0.4 and 0.2. Measured values 4 and 2
  // give the moment 0.4 * 4 + 0.2 * 2 = 2, and the computed fields are 4, 2 and 1, so the third
  // sensor gets a field although it took no part in the fit.
  const int64_t K = static_cast<int64_t>(picks.size());
  measuredRe.resize(static_cast<size_t>(S));
  measuredIm.resize(static_cast<size_t>(S));
  fieldRe.assign(static_cast<size_t>(S), 0.0);
  fieldIm.assign(static_cast<size_t>(S), 0.0);
  // Real moments fill the first C places and imaginary ones the next C. The two parts go through
  // the same real weights and never mix.
  moment.assign(static_cast<size_t>(2 * C), 0.0);
  for (int64_t j = 0; j < S; ++j) {
    measuredRe[static_cast<size_t>(j)] = p.spectrumRe(j, row, f);
    measuredIm[static_cast<size_t>(j)] = p.spectrumIm(j, row, f);
  }
  // Moment = inverse times the measured values at the picks; the other sensors do not enter the
  // fit.
  for (int64_t k = 0; k < C; ++k) {
    double mr = 0, mi = 0;
    for (int64_t i = 0; i < K; ++i) {
      const double w = pinv[static_cast<size_t>(k * K + i)];
      mr += w * measuredRe[static_cast<size_t>(picks[static_cast<size_t>(i)])];
      mi += w * measuredIm[static_cast<size_t>(picks[static_cast<size_t>(i)])];
    }
    moment[static_cast<size_t>(k)] = mr;
    moment[static_cast<size_t>(C + k)] = mi;
  }
  // Field = lead field times moment, now over all S sensors, because the match that follows may
  // choose other sensors than the picks.
  for (int64_t j = 0; j < S; ++j) {
    double hr = 0, hi = 0;
    for (int64_t k = 0; k < C; ++k) {
      hr += lf[static_cast<size_t>(j * C + k)] * moment[static_cast<size_t>(k)];
      hi += lf[static_cast<size_t>(j * C + k)] * moment[static_cast<size_t>(C + k)];
    }
    fieldRe[static_cast<size_t>(j)] = hr;
    fieldIm[static_cast<size_t>(j)] = hi;
  }
  // The sum for moment[0] runs over every pick, so a NaN or infinite real coefficient at one of
  // them shows up here, even where its weight is zero.
  return std::isfinite(moment[0]);
}

// The entry check shared by the amplitude and pair matches, which also hands back the size T x F
// of the computed spectra. The pointer refers into m_voxels and holds until prepareVoxelModels
// runs again.
const CMEGCellAsmWave2VirtSpctm01Store::VoxelModel* CMEGCellAsmWave2VirtSpctm01Store::scoredVoxel(
    int64_t voxel, int64_t row, int64_t count, int64_t& T, int64_t& F) const {
  if (m_pipeline == nullptr || !m_pipeline->getComputedSpctmSize(T, F) || row < 0 || row >= T) return nullptr;
  if (voxel < 0 || voxel >= static_cast<int64_t>(m_voxels.size()) || !m_voxels[static_cast<size_t>(voxel)].ready)
    return nullptr;
  // count is the room for measures per frequency and must hold a full set of kResults.
  if (count < CSrcSnsAmpMatch::kResults) return nullptr;
  return &m_voxels[static_cast<size_t>(voxel)];
}

// Scores one row of one voxel by amplitude, filling ampRe and ampIm with a set of measures per
// frequency. Two sensor choices are at work: m.picks, fixed per voxel by lead-field strength,
// serve the fit, and the matcher's own key sensors, chosen anew from each computed field, serve
// the comparison.
int CMEGCellAsmWave2VirtSpctm01Store::amplitudeResults(StoreWork& w, int64_t voxel, int64_t row, int64_t count) const {
  int64_t T = 0, F = 0;
  const VoxelModel* model = scoredVoxel(voxel, row, count, T, F);
  if (!model) return 0;
  const VoxelModel& m = *model;
  const int64_t S = m_numSensors, K = w.match.m_nKeySns;
  if (K < 1 || K > S) {
    w.error.Format("The beam of %I64d sensors exceeds the %I64d forward sensors!", static_cast<long long>(K),
                   static_cast<long long>(S));
    return 0;
  }
  // Measure c of frequency f lies at f * count + c, so count is the stride as well as the room.
  // With count = 8, measure 3 of frequency 2 is element 19. storeRow must read with the same
  // stride.
  w.ampRe.assign(static_cast<size_t>(F * count), 0.0);
  w.ampIm.assign(static_cast<size_t>(F * count), 0.0);
  for (int64_t f = 0; f < F; ++f) {
    if (!fieldsAt(*m_pipeline, m.lf, m.pinvPick, m.picks, S, m_numComponents, row, f, w.moment, w.measuredRe,
                  w.measuredIm, w.fieldRe, w.fieldIm))
      return 0;
    // The beam: the K sensors with the strongest computed field, their measured coefficients
    // against their computed fields.
    int64_t n = count;
    if (w.match.patternMatch02KeySns(S, w.measuredRe.data(), w.fieldRe.data(), n, w.ampRe.data() + f * count) < 1)
      return 0;
    // The room is loaded again because the first match may have changed n. The imaginary parts get
    // a match of their own.
    n = count;
    if (w.match.patternMatch02KeySns(S, w.measuredIm.data(), w.fieldIm.data(), n, w.ampIm.data() + f * count) < 1)
      return 0;
  }
  return 1;
}

// Like amplitudeResults, but the matcher compares values of sensor pairs instead of single
// sensors. The results land in cxcRe and cxcIm whichever slot is asked for, so a caller who wants
// two slots must move the first away before the second call.
int CMEGCellAsmWave2VirtSpctm01Store::cxcResults(StoreWork& w, int64_t voxel, int64_t row, int64_t count,
                                                 int64_t& made, int slot) const {
  // Zero until a match has succeeded, so a failed call cannot leave an old count behind.
  made = 0;
  int64_t T = 0, F = 0;
  const VoxelModel* model = scoredVoxel(voxel, row, count, T, F);
  if (!model) return 0;
  const VoxelModel& m = *model;
  const int64_t S = m_numSensors, C = m_numComponents;
  // The pairs of the slot, picked by the pipeline at init.
  if (slot < 0 || slot > 2) return 0;
  const int64_t P = m_pipeline->slotP[slot];
  const int kind = Pipeline::pairKindOfCode(m_pipeline->slotCodes[slot]);
  // Each voxel owns a block of P pairs that starts at voxel * P. With P = 20, voxel 2 uses pairs
  // 40 to 59, and the list must hold at least 60.
  if (P < 1 || kind < 0 || m_pipeline->slotPairs[slot].size() < static_cast<size_t>((voxel + 1) * P)) return 0;
  const Pipeline::Pair* pairs = m_pipeline->slotPairs[slot].data() + voxel * P;
  // The key count matters when the matcher picks its sensors; the match over all pairs has no such
  // limit. Here the limit is P and not S, since each pair stands in the place of a sensor.
  if (w.match.m_bPickSns && (w.match.m_nKeySns < 1 || w.match.m_nKeySns > P)) {
    w.error.Format("The %I64d key sensors exceed the %I64d sensor pairs!", static_cast<long long>(w.match.m_nKeySns),
                   static_cast<long long>(P));
    return 0;
  }
  w.cxcRe.assign(static_cast<size_t>(F * count), 0.0);
  w.cxcIm.assign(static_cast<size_t>(F * count), 0.0);
  const bool windowed = kind == Pipeline::kCovariance || kind == Pipeline::kCorrelation;
  const int64_t W = m_pipeline->covWindow;
  // A window longer than the whole spectrum fails the call, since no row could be scored. That
  // differs from the next case, where single rows at the end run out of window.
  if (windowed && (W < 2 || W > T)) return 0;
  // The window covers rows row to row + W - 1. With T = 100 and W = 10, row 90 is the last one
  // scored; row 91 returns success with the zeros assigned above, so the end of a spectrum does
  // not count as a failed match.
  if (windowed && row + W > T) {
    // Rows without a whole window are not scored.
    made = CSrcSnsAmpMatch::kResults;
    return 1;
  }
  w.mre.resize(static_cast<size_t>(P));
  w.mim.resize(static_cast<size_t>(P));
  w.cre.resize(static_cast<size_t>(P));
  w.cim.resize(static_cast<size_t>(P));
  // Rows of the window (one row for the sample-wise kinds) of measured and computed values.
  const int64_t rows = windowed ? W : 1;
  w.rowMeasRe.resize(static_cast<size_t>(rows));
  w.rowMeasIm.resize(static_cast<size_t>(rows));
  w.rowCmpRe.resize(static_cast<size_t>(rows));
  w.rowCmpIm.resize(static_cast<size_t>(rows));
  w.xa.resize(static_cast<size_t>(rows));
  w.xb.resize(static_cast<size_t>(rows));
  // For each frequency the fit is made first for all rows of the window, then the pair values are
  // formed from those fields, and then they are matched.
  for (int64_t f = 0; f < F; ++f) {
    for (int64_t r = 0; r < rows; ++r) {
      const size_t i = static_cast<size_t>(r);
      // The moment is fitted anew in every row of the window, so the computed fields follow the
      // time course as the measured ones do.
      if (!fieldsAt(*m_pipeline, m.lf, m.pinvPick, m.picks, S, C, row + r, f, w.moment, w.rowMeasRe[i],
                    w.rowMeasIm[i], w.rowCmpRe[i], w.rowCmpIm[i]))
        return 0;
    }
    for (int64_t i = 0; i < P; ++i) {
      // The indices come from the pipeline and address vectors of length S directly; one pair
      // outside that range fails the row before it is read.
      if (pairs[i].a < 0 || pairs[i].b < 0 || pairs[i].a >= S || pairs[i].b >= S) return 0;
      const size_t a = static_cast<size_t>(pairs[i].a), b = static_cast<size_t>(pairs[i].b);
      // Products too are taken within the real parts and within the imaginary parts, not as a
      // complex product. For a difference pair with real values 5 and 3 the entry is 2.
      if (!windowed) {
        w.mre[i] = pairValue(kind, w.rowMeasRe[0][a], w.rowMeasRe[0][b]);
        w.mim[i] = pairValue(kind, w.rowMeasIm[0][a], w.rowMeasIm[0][b]);
        w.cre[i] = pairValue(kind, w.rowCmpRe[0][a], w.rowCmpRe[0][b]);
        w.cim[i] = pairValue(kind, w.rowCmpIm[0][a], w.rowCmpIm[0][b]);
        continue;
      }
      // Collects the time course of sensors a and b from the per-row vectors into xa and xb, since
      // windowCovariance wants one vector per sensor. The buffers are reused from pair to pair.
      auto cov = [&](const std::vector<std::vector<double>>& src) {
        for (int64_t r = 0; r < W; ++r) {
          w.xa[static_cast<size_t>(r)] = src[static_cast<size_t>(r)][a];
          w.xb[static_cast<size_t>(r)] = src[static_cast<size_t>(r)][b];
        }
        return windowCovariance(w.xa, w.xb);
      };
      w.mre[i] = cov(w.rowMeasRe);
      w.mim[i] = cov(w.rowMeasIm);
      w.cre[i] = cov(w.rowCmpRe);
      w.cim[i] = cov(w.rowCmpIm);
    }
    // Each match gets its own copy of the room, so count still holds the stride for the next
    // frequency.
    int64_t n1 = count, n2 = count;
    double* out1 = w.cxcRe.data() + f * count;
    double* out2 = w.cxcIm.data() + f * count;
    const int64_t r1 = w.match.m_bPickSns ? w.match.patternMatch02KeySns(P, w.mre.data(), w.cre.data(), n1, out1)
                                          : w.match.patternMatch01AllSns(P, w.mre.data(), w.cre.data(), n1, out1);
    const int64_t r2 = w.match.m_bPickSns ? w.match.patternMatch02KeySns(P, w.mim.data(), w.cim.data(), n2, out2)
                                          : w.match.patternMatch01AllSns(P, w.mim.data(), w.cim.data(), n2, out2);
    if (r1 < 1 || r2 < 1) return 0;
    // Taken from the real-part match; the value of the last frequency remains and is what storeRow
    // checks the column against.
    made = r1;
  }
  return 1;
}

// Decides whether a row is to be matched at all. On false, result is what the store must return: 0
// for a refusal, or passValue when the data type is a single component, which is a success with
// nothing added. The column is looked at after that, so it does not matter for single components.
bool CMEGCellAsmWave2VirtSpctm01Store::storeGate(StoreWork& w, int window, const double* realRow, int64_t passValue,
                                                 int column, int64_t& result) const {
  result = 0;
  if (m_pipeline == nullptr || window != 0 || realRow == nullptr) return false;
  const int kind = m_pipeline->dataType;
  if (kind >= 0 && kind <= 2) {
    // Single components are not matched here: nothing to store.
    result = passValue;
    return false;
  }
  if (kind != Pipeline::kRealImag) return false;
  if (column < 0 || column >= CSrcSnsAmpMatch::kResults) {
    w.error = columnError(column, CSrcSnsAmpMatch::kResults);
    return false;
  }
  return true;
}

// Scores one row with the measures that scanMode asks for and adds the chosen column to the output
// rows. It is const and writes only to w, count and the rows passed in, which is what allows
// storeRows to run it on several threads at once. A result below 1 means failure.
int64_t CMEGCellAsmWave2VirtSpctm01Store::storeRow(StoreWork& w, int64_t voxel, int window, int64_t row,
                                                   int64_t& count, double* realRow, double* imagRow,
                                                   int column) const {
  if (m_pipeline == nullptr) return 0;
  const int mode = m_pipeline->scanMode;
  if (mode != kStoreMag && mode != kStoreCxc && mode != kStoreMix) return 0;
  int64_t early = 0;
  // Only the amplitude kind writes the imaginary row; the other kinds accept null for it.
  if (mode == kStoreMag && imagRow == nullptr) return 0;
  if (!storeGate(w, window, realRow, mode == kStoreMag ? 1 : count, column, early)) return early;
  // count is overwritten at the end, so the stride of the result buffers is kept apart.
  const int64_t room = count;
  int64_t made = CSrcSnsAmpMatch::kResults;
  if ((mode == kStoreMag || mode == kStoreMix) && !amplitudeResults(w, voxel, row, room)) return 0;
  if (mode != kStoreMag) {
    if (!cxcResults(w, voxel, row, room, made)) return 0;
    // storeGate tested the column against the full set; this tests it against what the match
    // really made.
    if (column >= made) {
      w.error = columnError(column, made);
      return 0;
    }
  }
  // The mixed kind adds the pairs of its second slot, the sums ("AmpSubAdd") or the products
  // ("AmpSubtim") that the pipeline picked beside the differences; without them both image
  // types would give the same spectra.
  const bool second = mode == kStoreMix && m_pipeline->slotP[1] > 0 && Pipeline::pairKindOfCode(m_pipeline->slotCodes[1]) >= 0;
  if (second) {
    // Both calls write to cxcRe and cxcIm. The first slot's results are parked in the slot1
    // buffers, the second slot is computed, and the swap back leaves the first slot in cxc and the
    // second in slot1. The swap comes before the test of ok, so the buffers are in order on
    // failure as well.
    w.slot1Re.swap(w.cxcRe);
    w.slot1Im.swap(w.cxcIm);
    int64_t made1 = 0;
    const int ok = cxcResults(w, voxel, row, room, made1, 1);
    w.slot1Re.swap(w.cxcRe);
    w.slot1Im.swap(w.cxcIm);
    if (!ok) return 0;
    if (column >= made1) {
      w.error = columnError(column, made1);
      return 0;
    }
  }
  int64_t T = 0, F = 0;
  m_pipeline->getComputedSpctmSize(T, F);
  for (int64_t f = 0; f < F; ++f) {
    // The same layout as in the match functions, with room as the stride: one chosen measure per
    // frequency.
    const size_t i = static_cast<size_t>(f * room + column);
    // Values are added to what the rows already hold, so their content on entry is part of the
    // result. The amplitude kind keeps the real and imaginary scores in separate rows.
    if (mode == kStoreMag) {
      realRow[f] += w.ampRe[i];
      imagRow[f] += w.ampIm[i];
    } else if (mode == kStoreCxc) {
      realRow[f] += w.cxcRe[i] + w.cxcIm[i];  // the imaginary row is not written
    } else {
      // All scores fall into the one real row: with 0.5 and 0.25 from the amplitudes and 0.125
      // twice from the pairs the row grows by 1, and the second slot, if there is one, comes on
      // top.
      realRow[f] += w.ampRe[i] + w.ampIm[i] + w.cxcRe[i] + w.cxcIm[i];
      if (second) realRow[f] += w.slot1Re[i] + w.slot1Im[i];
    }
  }
  // The amplitude kind reports 1 and leaves count alone; the others report the number of measures
  // in both places. That number is at least 1 here, since the column was found below it.
  if (mode == kStoreMag) return 1;
  count = made;
  return made;
}

// Runs a single row outside the threaded walk and keeps its buffers for inspection. Unlike
// storeRow it changes members, scanMode among them, so it must not run beside another store on the
// same maker.
int64_t CMEGCellAsmWave2VirtSpctm01Store::storeOnce(int mode, int64_t voxel, int window, int64_t row, int64_t& count,
                                                    double* realRow, double* imagRow, int column) {
  if (m_pipeline == nullptr || m_pipeline->scanMode != mode) {
    // A store called directly runs as its kind.
    if (m_pipeline == nullptr) return 0;
    // Sets the wanted kind for one nested call and then puts the old one back. In that call the
    // modes agree, so the recursion ends after one step.
    const int32_t kept = m_pipeline->scanMode;
    m_pipeline->scanMode = mode;
    const int64_t r = storeOnce(mode, voxel, window, row, count, realRow, imagRow, column);
    m_pipeline->scanMode = kept;
    return r;
  }
  // A new work record for each call. After the swaps below, the members show this call alone, and
  // a kind that was not computed shows empty vectors.
  StoreWork w(ampMatch);
  const int64_t r = storeRow(w, voxel, window, row, count, realRow, imagRow, column);
  if (!w.error.IsEmpty()) lastError = w.error;
  ampResultRe.swap(w.ampRe);
  ampResultIm.swap(w.ampIm);
  cxcResultRe.swap(w.cxcRe);
  cxcResultIm.swap(w.cxcIm);
  return r;
}

// Chooses the store by scanMode. The kind passed on then equals the mode, so storeOnce has nothing
// to switch on this path.
int64_t CMEGCellAsmWave2VirtSpctm01Store::_08cBmeaCmp2virtSpctm(int64_t voxel, int window, int64_t sample,
                                                                int64_t row, int64_t& count, double* realRow,
                                                                double* imagRow, int column) {
  if (m_pipeline == nullptr) return 0;
  switch (m_pipeline->scanMode) {
    case kStoreMag:
      return _08cBmeaCmp2virtSpctm01Amp(voxel, window, sample, row, count, realRow, imagRow, column);
    case kStoreCxc:
      return _08cBmeaCmp2virtSpctm02Cxc(voxel, window, sample, row, count, realRow, imagRow, column);
    case kStoreMix:
      return _08cBmeaCmp2virtSpctm03Mix(voxel, window, sample, row, count, realRow, imagRow, column);
    default:
      return 0;
  }
}

int64_t CMEGCellAsmWave2VirtSpctm01Store::_08cBmeaCmp2virtSpctm01Amp(int64_t voxel, int window, int64_t, int64_t row,
                                                                     int64_t& count, double* realRow, double* imagRow,
                                                                     int column) {
  return storeOnce(kStoreMag, voxel, window, row, count, realRow, imagRow, column);
}

int64_t CMEGCellAsmWave2VirtSpctm01Store::_08cBmeaCmp2virtSpctm02Cxc(int64_t voxel, int window, int64_t, int64_t row,
                                                                     int64_t& count, double* realRow, double* imagRow,
                                                                     int column) {
  return storeOnce(kStoreCxc, voxel, window, row, count, realRow, imagRow, column);
}

int64_t CMEGCellAsmWave2VirtSpctm01Store::_08cBmeaCmp2virtSpctm03Mix(int64_t voxel, int window, int64_t, int64_t row,
                                                                     int64_t& count, double* realRow, double* imagRow,
                                                                     int column) {
  return storeOnce(kStoreMix, voxel, window, row, count, realRow, imagRow, column);
}

// ---- One trial in one piece ----

int CMEGCellAsmWave2VirtSpctm02aRealTime::transformTrial(CMDTrialqv* trial) {
  // A filtered copy set by filter4VirtSpctm takes precedence as the source of the data. The trial
  // argument remains the one that receives the spectra.
  CMDTrialqv* data = m_dataTrial != nullptr ? m_dataTrial : trial;
  // Fills the pipeline's sensor spectra that fieldsAt reads later; a message already set by a
  // deeper step is kept.
  if (!m_pipeline->computeAllFwdSnsSpctm(data, 0)) {
    if (lastError.IsEmpty()) lastError = CString("The time-frequency transform of the trial failed!");
    return 0;
  }
  return 1;
}

// Stores all rows of one virtual sensor. At least 16 rows go to each thread: 100 rows on 8 cores
// give min(8, 6) = 6 threads, and 10 rows give 0, raised to 1. The same floor of 1 covers a
// hardware_concurrency of 0, its answer when the number is unknown.
int CMEGCellAsmWave2VirtSpctm02aRealTime::storeRows(int64_t voxel, int64_t rows, double** re, double** im) {
  // Rows are independent: they are shared out over threads, each with its own matcher and
  // buffers, so the result does not depend on the number of threads.
  const int64_t threads =
      std::max<int64_t>(1, std::min<int64_t>(static_cast<int64_t>(std::thread::hardware_concurrency()), rows / 16));
  std::vector<StoreWork> work;
  work.reserve(static_cast<size_t>(threads));
  // All records are in place before a thread starts, because the threads hold references into this
  // vector and a later growth would move them.
  for (int64_t k = 0; k < threads; ++k) work.emplace_back(ampMatch);
  std::atomic<int64_t> next{0};
  std::atomic<int64_t> failedRow{-1};
  auto run = [&](StoreWork& w) {
    while (failedRow.load() < 0) {
      // The atomic counter gives each row index to one thread, so no two threads write the same
      // output row and no lock is needed.
      const int64_t t = next.fetch_add(1);
      if (t >= rows) return;
      // Set anew for every row, since storeRow overwrites it with the number of measures made.
      int64_t count = kMeasureRoom;
      if (storeRow(w, voxel, 0, t, count, re[t], im[t], measureColumn) < 1) {
        int64_t none = -1;
        // Succeeds only while no failure is recorded, so the first failed row stays noted. The
        // other threads finish the row they are on and then leave the loop.
        failedRow.compare_exchange_strong(none, t);
        return;
      }
    }
  };
  std::vector<std::thread> pool;
  for (int64_t k = 1; k < threads; ++k) pool.emplace_back(run, std::ref(work[static_cast<size_t>(k)]));
  // The calling thread works with record 0, which is why the pool starts at 1; with one thread
  // nothing is spawned.
  run(work[0]);
  // All threads must have ended before the records are read and before the caller goes on to use
  // or free the tables.
  for (std::thread& th : pool) th.join();
  const int64_t bad = failedRow.load();
  if (bad < 0) return 1;
  for (const StoreWork& w : work)
    if (!w.error.IsEmpty()) {
      lastError = w.error;
      return 0;
    }
  lastError.Format("The match of virtual sensor %I64d failed at row %I64d!", static_cast<long long>(voxel),
                   static_cast<long long>(bad));
  return 0;
}

// Makes the spectra of all ready virtual sensors from the transform now in the pipeline and
// appends them to m_made. A stop returns 1 with stopped set, while 0 means a failure; callers have
// to look at both.
int CMEGCellAsmWave2VirtSpctm02aRealTime::voxelLoop(CMDTrialqv* trial, int64_t firstSample, bool& stopped) {
  stopped = false;
  int64_t T = 0, F = 0;
  if (!m_pipeline->getComputedSpctmSize(T, F)) return 0;
  const int64_t V = static_cast<int64_t>(m_voxels.size());
  // False until the first ready sensor is begun, so a stop request is not acted on before that
  // one.
  bool computed = false;
  for (int64_t v = 0; v < V; ++v) {
    if (!m_voxels[static_cast<size_t>(v)].ready) continue;  // its data cannot be selected: left out
    // The flag is read between virtual sensors; once the last one is made the trial is whole.
    if (computed && stopRequested()) {
      stopped = true;
      return 1;
    }
    computed = true;
    auto spectrum = std::unique_ptr<CVirtChnlSpctmqv>(new (std::nothrow) CVirtChnlSpctmqv);
    if (spectrum == nullptr || !spectrum->initSpctmSpace(T, F, true, 1, 0)) {
      lastError = CString("Not enough memory!");
      return 0;
    }
    INT64 rows = 0, cols = 0;
    SpctmTable re = spectrum->getSpctmDataPtr(0, &rows, &cols);
    SpctmTable im = spectrum->getSpctmDataPtr(1, &rows, &cols);
    // storeRows writes T rows of F values without further checks, so tables of another size must
    // not get through.
    if (re == nullptr || im == nullptr || rows != T || cols != F) {
      lastError = CString("Not enough memory!");
      return 0;
    }
    if (!storeRows(v, T, re, im)) return 0;
    const CVirtSnsParamqv* param =
        m_runList != nullptr && v < m_runList->GetSize() ? m_runList->elementAt(static_cast<INT_PTR>(v)) : nullptr;
    // No record for this sensor: its spectrum is dropped, the others made (ending the loop here
    // would skip the later sensors and still report the trial as done).
    if (param == nullptr) continue;
    CString fallback;
    fallback.Format("Source%I64d", static_cast<long long>(v));
    setInfo2VirtSpctm(spectrum.get(), param, fallback);
    try {
      // m_made owns the spectra until attachMade hands them over; if the trial fails, clearing
      // that list frees them.
      m_made.list.push_back(std::move(spectrum));
    } catch (const std::bad_alloc&) {
      lastError = CString("Not enough memory!");
      return 0;
    }
    m_pipeline->updateProgressInf(V, v);
  }
  return 1;
}

CMEGCellAsmWave2VirtSpctm02aRealTime::MadeSpectra::MadeSpectra() = default;
// Copies nothing: the list holds unique pointers, and spectra waiting for their trial belong to
// one maker. The copy begins with an empty list.
CMEGCellAsmWave2VirtSpctm02aRealTime::MadeSpectra::MadeSpectra(const MadeSpectra&) {}
CMEGCellAsmWave2VirtSpctm02aRealTime::MadeSpectra::~MadeSpectra() = default;

// Counts every voxel model, including those that are not ready and would be left out.
int CMEGCellAsmWave2VirtSpctm02aRealTime::checkVoxelCount() {
  const int64_t V = static_cast<int64_t>(m_voxels.size());
  if (V < 1) {
    lastError = CString("The virtual sensors have no lead fields!");
    return 0;
  }
  if (V > kMaxVirtualSensors) {
    lastError = CString("At most 9 virtual sensors are computed in one run!");
    return 0;
  }
  return 1;
}

// Transforms the whole window once and makes the spectra from it. A stop is told through
// m_trialStopped while the return value stays 1, so that trial2VirtSpctm can tell it from a
// failure.
int CMEGCellAsmWave2VirtSpctm02aRealTime::virtSpctm01RealTime(CMDTrialqv* trial) {
  if (m_pipeline == nullptr || trial == nullptr || !checkVoxelCount()) return 0;
  if (!transformTrial(trial)) return 0;
  bool stopped = false;
  const int ok = voxelLoop(trial, m_pipeline->windows[0].begin, stopped);
  if (stopped) m_trialStopped = true;
  return ok;
}

// ---- One trial in segments ----

int CMEGCellAsmWave2VirtSpctm02bAcumulat::virtSpctm02Acumul(CMDTrialqv* trial) {
  if (m_pipeline == nullptr || trial == nullptr || !checkVoxelCount()) return 0;
  Pipeline::Window& w = m_pipeline->windows[0];
  const int64_t L = m_pipeline->accumulationPoints;
  if (L < 7) {
    lastError = CString("The accumulation segment must hold at least 7 samples!");
    return 0;
  }
  const int64_t s0 = w.begin, e0 = w.end, N = e0 - s0 + 1, b = m_pipeline->getSpctmKBorder();
  // The name is changed for each segment to show the progress and is put back after the loop.
  const CString kept = m_pipeline->scanName;
  int ok = 1;
  for (int64_t e = 0; e < N; e += L) {
    m_pipeline->scanName.Format("%sSegment:%I64d->%I64d:", kept, static_cast<long long>(N),
                                static_cast<long long>(e));
    const int64_t first = std::max(s0, s0 + e - 2 * b);
    if (first > e0) break;
    const int64_t last = first + L - 1;
    if (last > e0) break;  // a final partial segment is not computed
    // Not asked before the first segment. voxelLoop asks as well, between the sensors inside a
    // segment.
    if (e > 0 && stopRequested()) {
      m_trialStopped = true;
      break;
    }
    // The segment is set by moving the pipeline's own window. setInfo2VirtSpctm reads the same
    // window, so each spectrum carries the bounds of its segment.
    w.begin = first;
    w.end = last;
    if (!m_pipeline->checkSelectBE4ScanStor(1)) break;
    // Every segment needs its own transform before voxelLoop, which reads whatever spectra the
    // pipeline holds. Leaving by break and not by return matters here, because the window and the
    // name are restored behind the loop.
    if (!transformTrial(trial)) {
      ok = 0;
      break;
    }
    bool stopped = false;
    if (!voxelLoop(trial, first, stopped)) {
      ok = 0;
      break;
    }
    if (stopped) {
      m_trialStopped = true;
      break;
    }
  }
  // The next trial starts from the whole window again.
  w.begin = s0;
  // The selection check is then run once more, so that the pipeline is set for the restored window
  // and not for the last segment.
  w.end = e0;
  m_pipeline->checkSelectBE4ScanStor(1);
  m_pipeline->scanName = kept;
  return ok;
}

int CMEGCellAsmWave2VirtSpctm04SetScanStore::trial2VirtSpctm(CMDTrialqv* trial) {
  // Computes one trial, either in one piece (storeMode 0) or in segments (storeMode 1), and
  // attaches the result. The return value is 1 only for a whole trial: a stop gives 0 like a
  // failure, with m_trialStopped telling them apart.
  if (m_pipeline == nullptr) return 0;
  m_made.list.clear();
  m_trialStopped = false;
  int ok = 0;
  if (m_pipeline->storeMode == 0)
    ok = virtSpctm01RealTime(trial);
  else if (m_pipeline->storeMode == 1)
    ok = virtSpctm02Acumul(trial);
  else  // returning 1 here would count a trial as done with nothing computed
    lastError = CString("Unknown run mode!");
  // A trial cut short by a failure or by Stop keeps its spectra as they were.
  if (ok && m_trialStopped) lastError = CString("Stopped");
  // All or nothing: the spectra made before a stop or failure are dropped by the clear that
  // follows.
  if (ok && !m_trialStopped) ok = attachMade(trial);
  m_made.list.clear();
  return ok && !m_trialStopped ? 1 : 0;
}

int CMEGCellAsmWave2VirtSpctm04SetScanStore::attachMade(CMDTrialqv* trial) {
  if (trial == nullptr) return 0;
  // With nothing made there is nothing to attach, and this is no error.
  if (m_made.list.empty()) return 1;
  int attached = 0;
  // The set is read by the spectrum windows and the manager: it changes on their thread only,
  // and all at once.
  std::function<void()> attach = [&] {
    CFaceVirtChnlSpctmqv* set = trial->getFaceVirtChnlSpctmqv(1);
    if (set == nullptr) return;
    // The old size is the mark for undoing. If the set held 3 and the third of the new spectra is
    // refused, entries 4 and 3 are deleted from the end, which leaves the 3 from before.
    const INT64 before = set->getTotalVirtChnlSpctm();
    for (auto& s : m_made.list) {
      if (set->addVirtChnlSpctm(std::move(s)) < 0) {
        while (set->getTotalVirtChnlSpctm() > before) set->deleteVirtChnlSpctm(set->getTotalVirtChnlSpctm() - 1);
        return;
      }
    }
    attached = 1;
  };
  CDialog* dialog = m_pipeline != nullptr ? m_pipeline->infDialog : nullptr;
  // The work runs directly on the interface thread or when there is no dialog. Otherwise
  // SendMessage passes the address of the local function object; it waits until the message is
  // handled, so the object and the variables it refers to are still alive. A posted message would
  // outlive them.
  if (afxui::isUiThread() || dialog == nullptr)
    attach();
  else
    ::SendMessage(dialog->GetSafeHwnd(), kVirtSpctmRunOnUiMessage, 0, reinterpret_cast<LPARAM>(&attach));
  // Still 0 when the set refused a spectrum or the message was not carried out, so both are
  // reported as failures.
  if (!attached) lastError = CString("The spectra could not be attached to the trial!");
  return attached;
}

// ---- Filter, then compute ----

int CMEGCellAsmWave2VirtSpctm06Filter::filter4VirtSpctm(CMDTrialqv* trial, CVolumSourcImagqv*, CVolumSourcImagqv*) {
  if (m_pipeline == nullptr || trial == nullptr) return 0;
  std::unique_ptr<CMDTrialqv> copy;
  // Mode 1 filters, mode 0 takes the data as they are, and other values are refused below.
  if (m_pipeline->filterMode == 1) {
    CMEGFilterqv* filter = m_pipeline->getCurrentFilter();
    if (filter == nullptr) {
      lastError = CString("No current filter is set up!");
      return 0;
    }
    // The filter works into a copy, so the samples of the dataset's trial stay as they were.
    copy = dataprocess::filteredTrialCopy(*filter, *trial);
    if (copy == nullptr) {
      lastError = CString("The trial could not be filtered!");
      return 0;
    }
  } else if (m_pipeline->filterMode != 0) {
    return 0;
  }
  // Returning 1 would count the trial as done with nothing computed: a failure told as success.
  if (!m_pipeline->windows[0].active) {
    lastError = CString("The active window is not enabled!");
    return 0;
  }
  // Lends the copy to transformTrial; a null pointer here means the original data. The original
  // trial is passed on, so the spectra are attached to it and not to the copy.
  m_dataTrial = copy.get();
  const int ok = trial2VirtSpctm(trial);
  // The copy is freed on return, so the pointer has to be cleared or the next transform would read
  // a freed trial.
  m_dataTrial = nullptr;
  return ok;
}

// ---- Trials ----

int CMEGCellAsmWave2VirtSpctm07Trl::getCheck1stTrl4InitFwdInvData() {
  // Tells whether the trial selection names at least one trial. It also has lasting effects:
  // mdTrial is set to the dataset's current trial, and the selection mode may be changed.
  if (m_pipeline == nullptr || m_pipeline->megData == nullptr) return 0;
  CMEGDataqv* data = m_pipeline->megData;
  m_pipeline->mdTrial = data->getCurrentTrialPt();
  if (m_pipeline->mdTrial == nullptr) return 0;
  const int n = data->getTotalTrial();
  // With one trial or none, every selection becomes the current trial, and the mode stays so after
  // the call.
  if (n <= 1) m_pipeline->trialSelectMode = 0;
  switch (m_pipeline->trialSelectMode) {
    case 0:
      return 1;
    case 1:
      return n > 0 ? 1 : 0;
    // One usable marker point is enough. With 10 trials and points in trials -1, 12 and 4, the
    // third point gives 1.
    case 2: {
      const CMarkerData* marker = m_pipeline->markerData;
      if (marker == nullptr) return 0;
      for (int64_t i = 0; i < marker->getTotalTrgMrkPts(); ++i) {
        const int d = marker->getTrgMrkTrial(static_cast<int>(i));
        if (d >= 0 && d < n) return 1;
      }
      return 0;
    }
    default:
      return 0;
  }
}

// ---- Dataset: init and trial walk ----

CMEGCellAsmWave2VirtSpctm08Dataset::CMEGCellAsmWave2VirtSpctm08Dataset() = default;
CMEGCellAsmWave2VirtSpctm08Dataset::~CMEGCellAsmWave2VirtSpctm08Dataset() = default;

// Copies the records themselves, not the pointers, so the run has its own positions. The
// pipeline's list comes first and the dataset's list is the fallback.
int CMEGCellAsmWave2VirtSpctm08Dataset::copyRunList() {
  m_runList.reset();
  CVirtSnsPOXlistqv* source = m_pipeline->virtSnsList;
  if (source == nullptr && m_pipeline->megData != nullptr)
    source = m_pipeline->megData->getVirtSnsPOXlist4Spctm(0);
  if (source == nullptr || source->GetSize() < 1) {
    lastError = CString("Virtual sensor position has not been defined!?");
    return 0;
  }
  // More than kMaxVirtualSensors are copied and given lead fields: each trial step refuses them.
  auto copy = std::make_unique<CVirtSnsPOXlistqv>();
  for (INT_PTR i = 0; i < source->GetSize(); ++i) {
    const CVirtSnsParamqv* p = source->elementAt(i);
    // Empty entries are left out, so an index in the copy can be lower than in the source. The
    // voxel index follows the copy.
    if (p == nullptr) continue;
    auto* q = new (std::nothrow) CVirtSnsParamqv(*p);
    if (q == nullptr) {
      lastError = CString("Not enough memory!");
      return 0;
    }
    copy->Add(q);
  }
  if (copy->GetSize() < 1) {
    lastError = CString("Virtual sensor position has not been defined!?");
    return 0;
  }
  m_runList = std::move(copy);
  return 1;
}

// Prepares a run from the start: current trial, copy of the list, lead fields, then the checks of
// wave2virtSpctmInitPicks. The order counts, since the lead fields are made at the copied
// positions.
int CMEGCellAsmWave2VirtSpctm08Dataset::wave2virtSpctmInit() {
  lastError = CString();
  if (m_pipeline == nullptr) return 0;
  // The sensors are those of the dataset's current trial (a trial kept from earlier may be gone).
  if (m_pipeline->megData != nullptr) m_pipeline->mdTrial = m_pipeline->megData->getCurrentTrialPt();
  if (!copyRunList()) return 0;  // a new copy for every run
  // The lead fields are made at the copied positions, so that edits of the list during the run
  // cannot reach it.
  CVirtSnsPOXlistqv* owners = m_pipeline->virtSnsList;
  // The copy is lent to the pipeline for this one call. The owner's list is put back before the
  // result is tested, so no path leaves the pipeline pointing at a copy that the next copyRunList
  // frees.
  m_pipeline->virtSnsList = m_runList.get();
  const int ok = m_pipeline->posVirtDewar2VxlSnsLfd();
  m_pipeline->virtSnsList = owners;
  if (!ok) {
    lastError = m_pipeline->lastMessage.IsEmpty() ? CString("The lead fields of the virtual sensors failed!")
                                                  : m_pipeline->lastMessage;
    return 0;
  }
  return wave2virtSpctmInitPicks();
}

// The second half of the preparation, which works on lead fields already there and copies the list
// only when there is no copy yet. All settings are checked here, so that a wrong one is told
// before the first transform.
int CMEGCellAsmWave2VirtSpctm08Dataset::wave2virtSpctmInitPicks() {
  lastError = CString();
  if (m_pipeline == nullptr || m_pipeline->fwdData == nullptr) return 0;
  if (m_pipeline->megData != nullptr) m_pipeline->mdTrial = m_pipeline->megData->getCurrentTrialPt();
  if (m_runList == nullptr && !copyRunList()) return 0;
  // Keeps the most exact message: one already in lastError, else the pipeline's, else the general
  // text given.
  auto fail = [&](const char* text) {
    if (lastError.IsEmpty())
      lastError = m_pipeline->lastMessage.IsEmpty() ? CString(text) : m_pipeline->lastMessage;
    return 0;
  };
  if (!m_pipeline->fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf()) return fail("The sensor picks of the virtual sensors failed!");
  const int64_t S = m_pipeline->fwdData->getNumSns();
  if (ampMatch.m_nKeySns < 1 || ampMatch.m_nKeySns > S) {
    lastError.Format("The beam of %I64d sensors exceeds the %I64d forward sensors!",
                     static_cast<long long>(ampMatch.m_nKeySns), static_cast<long long>(S));
    return 0;
  }
  if (!checkColumn(measureColumn, CSrcSnsAmpMatch::kResults)) return 0;
  // Enabled before the check of the selection; filter4VirtSpctm refuses a trial whose window is
  // not active.
  m_pipeline->windows[0].active = 1;
  if (!m_pipeline->checkSelectBE4ScanStor(1)) return fail("The active window cannot be scanned!");
  if (m_pipeline->storeMode == 1 && m_pipeline->accumulationPoints < 7) {
    lastError = CString("The accumulation segment must hold at least 7 samples!");
    return 0;
  }
  if (!m_pipeline->checkTimeFreqSettings()) return fail("The time-frequency transform is not set up!");
  if (!prepareVoxelModels()) return fail("The lead fields of the virtual sensors cannot be inverted!");
  // Results of single rows from earlier calls no longer fit the new models.
  ampResultRe.clear();
  ampResultIm.clear();
  cxcResultRe.clear();
  cxcResultIm.clear();
  return 1;
}

// Claims the dataset for this run, or reports that another one holds it. After a 1 the caller must
// give it back with setProcessing(0) on every way out. Neither data nor m_pipeline may be null.
int CMEGCellAsmWave2VirtSpctm08Dataset::claimDataset(CMEGDataqv* data) {
  if (data->claimProcessing()) return 1;
  lastError = CString("Data Processing in progress...?!");
  lastInfo = CString("Spectral source scan error!");
  m_pipeline->setDlgInfo(lastInfo);
  return 0;
}

int CMEGCellAsmWave2VirtSpctm08Dataset::gridSrcScan01AllTrials() { return walkTrials(false); }

// Runs filter4VirtSpctm over the selected trials and releases the dataset at the end. With claimed
// set, the caller already holds the dataset and hands over the duty to release it; otherwise the
// claim is made here.
int CMEGCellAsmWave2VirtSpctm08Dataset::walkTrials(bool claimed) {
  if (m_pipeline == nullptr) return 0;
  auto info = [this](const CString& text) {
    lastInfo = text;
    m_pipeline->setDlgInfo(text);
  };
  lastError = CString();
  CMEGDataqv* const claimedData = claimed ? m_pipeline->megData : nullptr;
  getCheck1stTrl4InitFwdInvData();  // refreshes the dataset's trial and the trial mode
  CMEGDataqv* data = m_pipeline->megData;
  if (data == nullptr || m_pipeline->mdTrial == nullptr) {
    // A claim handed over must be released on this early way out too.
    if (claimedData != nullptr) claimedData->setProcessing(0);
    lastError = CString("No trial to compute!");
    return 0;
  }
  if (!claimed && !claimDataset(data)) return 0;
  trialsDone = 0;
  trialsTotal = 0;
  trialCurrent = 0;
  const int n = data->getTotalTrial();
  const int current = data->getCurrentTrialIndx();
  bool stopped = false, failed = false, switched = false;
  // A trial of the walk: the loaded one as it is, else opened (which makes it current; the
  // current trial is given back at the end).
  auto trialAt = [&](int i) -> CMDTrialqv* {
    // Trials already loaded are used without changing the current one. switched is set before the
    // opening is tried, so the current trial is restored even when that fails.
    CMDTrialqv* t = data->getMDTrial(i);
    if (t != nullptr) return t;
    switched = true;
    return data->openTrial(i) ? data->getMDTrial(i) : nullptr;
  };
  // A trial that could not be opened arrives as null and counts as a failed step.
  auto step = [&](CMDTrialqv* trial) {
    if (trial == nullptr) return false;
    m_pipeline->mdTrial = trial;
    return filter4VirtSpctm(trial, nullptr, nullptr) != 0;
  };
  int result = 0;
  CString text;
  switch (m_pipeline->trialSelectMode) {
    case 0: {
      trialsTotal = 1;
      CMDTrialqv* trial = m_pipeline->mdTrial;
      if (step(trial)) {
        trialsDone = 1;
        text.Format("Source scan for current trial %s has done!",
                    trial->getTrialIdentity().name);
        result = 1;
      }
      stopped = stopRequested();
      if (stopped) result = 1;  // said as a stop, not as an error
      break;
    }
    case 1:
      trialsTotal = n;
      // A failed trial does not end the walk: the next one is tried, and failed makes the whole
      // run return 0 at the end. A stop request does end it.
      for (int i = 0; i < n && !stopped; ++i) {
        trialCurrent = i;
        if (step(trialAt(i)))
          ++trialsDone;
        else
          failed = true;
        stopped = stopRequested();
      }
      text.Format("Spectral source scan for %d out of %d have been done successfully  with %s",
                  static_cast<int>(trialsDone), static_cast<int>(trialsTotal),
                  m_pipeline->scanName);
      result = 1;
      break;
    case 2: {
      const CMarkerData* marker = m_pipeline->markerData;
      if (marker == nullptr) break;
      // The total counts all marker points, also those that are skipped. With 5 points and one
      // outside the dataset, 4 are done out of 5 and the run still succeeds. A trial named by two
      // points is computed for each of them.
      trialsTotal = marker->getTotalTrgMrkPts();
      for (int64_t i = 0; i < trialsTotal && !stopped; ++i) {
        trialCurrent = i;
        const int d = marker->getTrgMrkTrial(static_cast<int>(i));
        // A point whose trial index lies outside the dataset is skipped; a failed step fails.
        if (d >= 0 && d < n) {
          if (step(trialAt(d)))
            ++trialsDone;
          else
            failed = true;
        }
        stopped = stopRequested();
      }
      text.Format("Spectral source scan for %s (%d trials) have been done sucessfully with %s ",
                  marker->getName(), static_cast<int>(trialsDone),
                  m_pipeline->scanName);
      result = 1;
      break;
    }
    default:
      AfxMessageBox(CString("Selected trial-trigger error!"));
      break;
  }
  // The user's trial is made current again while the claim is still held; mdTrial is then read
  // anew, since it points at the last trial of the walk. The release comes after both.
  if (switched && current >= 0 && current < n) data->openTrial(current);
  m_pipeline->mdTrial = data->getCurrentTrialPt();
  data->setProcessing(0);
  // A stop goes before all other outcomes and returns 0, even if every trial tried was done.
  if (result && stopped) {
    text.Format("Spectral source scan stopped after %d of %d trials!", static_cast<int>(trialsDone),
                static_cast<int>(trialsTotal));
    info(text);
    if (lastError.IsEmpty()) lastError = CString("Stopped");
    return 0;
  }
  if (!result) {
    info(CString("Spectral source scan error!"));
    return 0;
  }
  info(text);
  // Trials that failed make the run fail, with the count of those done in the text.
  return failed ? 0 : 1;
}

// The entry point of a full run: claim, prepare, walk.
int CMEGCellAsmWave2VirtSpctm08Dataset::wave2virtSpctmStart() {
  if (m_pipeline == nullptr) return 0;
  // The dataset is claimed before the lead fields are made, so that nothing changes it until
  // the walk has ended.
  CMEGDataqv* data = m_pipeline->megData;
  if (data != nullptr && !claimDataset(data)) {
    m_pipeline->showMessage(lastError);
    return 0;
  }
  if (!wave2virtSpctmInit()) {
    // The walk that would release the claim is not reached from here.
    if (data != nullptr) data->setProcessing(0);
    m_pipeline->showMessage(CString("Initializing scan error!"));
    return 0;
  }
  // Passes the claim on to walkTrials, which releases it. Without a dataset nothing was claimed,
  // and walkTrials reports that there is no trial.
  return walkTrials(data != nullptr);
}

// The test is split in two so that the preparation, which makes the lead fields, can be called
// apart from the transform alone.
int CMEGCellAsmWave2VirtSpctm08Dataset::timeFreqTest() { return prepareTimeFreqTest() ? runTimeFreqTest() : 0; }

int CMEGCellAsmWave2VirtSpctm08Dataset::runTimeFreqTest() {
  if (m_pipeline == nullptr || m_testTrial == nullptr) return 0;
  // The transform runs on the trial as it is; the filter step of a real run is not part of the
  // test.
  return m_pipeline->computeAllFwdSnsSpctm(m_testTrial, 0);
}

int CMEGCellAsmWave2VirtSpctm08Dataset::prepareTimeFreqTest() {
  // Cleared first and set as the last step, so a preparation that failed makes runTimeFreqTest
  // return 0 instead of using an earlier trial. The pointer comes from the dataset and is not
  // owned here.
  m_testTrial = nullptr;
  if (m_pipeline == nullptr || m_pipeline->megData == nullptr) return 0;
  CMDTrialqv* trial = m_pipeline->megData->getCurrentTrialPt();
  if (trial == nullptr) return 0;
  m_pipeline->mdTrial = trial;
  if (!m_pipeline->checkTimeFreqSettings()) return 0;
  // The lead fields are made anew at the virtual positions for every test, as for every run:
  // the positions, the channels or the dataset may have changed since the last.
  if (!copyRunList()) return 0;
  CVirtSnsPOXlistqv* owners = m_pipeline->virtSnsList;
  // The same loan as in wave2virtSpctmInit: the pipeline works on the copied positions and gets
  // its own list back before the result is tested.
  m_pipeline->virtSnsList = m_runList.get();
  const int ok = m_pipeline->posVirtDewar2VxlSnsLfd();
  m_pipeline->virtSnsList = owners;
  if (!ok) return 0;
  m_testTrial = trial;
  return 1;
}
