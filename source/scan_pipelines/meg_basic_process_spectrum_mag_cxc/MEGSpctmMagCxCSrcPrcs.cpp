#include "source/scan_pipelines/meg_basic_process_spectrum_mag_cxc/MEGSpctmMagCxCSrcPrcs.h"

#include "analysis/data_process/MEGDataProcFace.h"

#include "afx/MessageBox.h"
#include "afxui/Dialog.h"
#include "core/markers/MarkerData.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "dsp/transforms/CwtData01CMorlet06Cmp.h"
#include "dsp/transforms/GaborTransform06Cmp.h"
#include "outside/matrix/Matrix2D.h"
#include "source/cai_engines/source_scan_basic_process/BuildSrcImg4SrcScan.h"
#include "source/cai_engines/source_scan_basic_process/ScanImageSums.h"
#include "source/cai_engines/source_scan_basic_process/ScanNotes.h"
#include "source/cai_engines/source_scan_basic_process/ScanPipelineServices.h"
#include "source/cai_engines/source_scan_basic_process/ScanRootServices.h"
#include "source/cai_engines/source_scan_basic_process/ScanSensorRank.h"
#include "source/cai_engines/source_scan_basic_process/ScanTrials.h"
#include "source/cai_engines/source_scan_basic_process/VoxelPass.h"
#include "source/scan_pipelines/meg_basic_process_cxc/CxcMatchSetup.h"
#include "source/common_forward_leadfield/ForwardSrc.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/meg_forward_leadfield/FISrcSnsLf.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsPOXlist.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <numeric>

namespace {

// What the spectra take of the two analysers, by kind: the transform object, whether its kernels
// are made, making them for a copy, sizing it for a stretch of samples, the samples from a
// stretch's first to its first row, and the per-channel run.
struct CwtRun {
  using Analyser = CMicroTimeFreqAnalyzCwtqv;
  using Transform = CCwtData01CMorletqv;
  static const Transform* transform(const Analyser& a) { return a.cwt; }
  static bool ready(const Analyser& a) {
    const Transform* w = a.cwt;
    return w != nullptr && w->m_knlReal != nullptr && w->m_spctmFreqPts > 0 && w->m_knlFreqPts == w->m_spctmFreqPts &&
           w->m_border >= 1;
  }
  static bool makeKernels(Analyser& a) {
    Transform* w = a.getUsedCwtData();
    return w != nullptr && a.checkSetAdvSet2Cwt() && w->_initKernel() && w->_computeKernel();
  }
  // Real-time rows one sample apart, whatever the dialog chose for a long window of its own.
  static bool size(Analyser& a, int64_t points) {
    Transform* w = a.getUsedCwtData();
    if (w == nullptr) return false;
    w->m_timeStep = 1;
    return w->checkDataSzAcmSpctm4Kernel(points, 0, 0, false) == 1 && w->m_spctmTimePts > 0;
  }
  static int64_t offset(const Analyser& a) { return a.cwt != nullptr && a.cwt->m_border >= 1 ? a.cwt->m_border - 1 : 0; }
  static int run(Analyser& a, CMDChannelqv* ch, int64_t begin, int64_t end) { return a.cwt01RealTime(ch, begin, end); }
  static int64_t freqs(const Transform* w) { return w->m_spctmFreqPts; }
};

struct GaborRun {
  using Analyser = CMicroTimeFreqAnalyzGaborqv;
  using Transform = CGaborTransformqv;
  static const Transform* transform(const Analyser& a) { return a.gabor; }
  static bool ready(const Analyser& a) {
    const Transform* g = a.gabor;
    return g != nullptr && g->m_freqBands > 0 && g->m_border >= 1 && g->m_knlReal != nullptr &&
           g->m_knlBufRows == g->m_freqBands && g->m_knlBufCols == g->m_border;
  }
  static bool makeKernels(Analyser& a) {
    Transform* g = a.getGaborT(false);
    return g != nullptr && a.checkSetAdvSet2Gb() && g->_computeKernel();
  }
  static bool size(Analyser& a, int64_t points) {
    Transform* g = a.getGaborT(false);
    if (g == nullptr) return false;
    g->m_tau = 1;
    g->m_acumMode = 0;
    g->m_timeDataSize = points;
    g->m_spctmTimePts = g->m_spctmTimePtsReq = g->m_spctmTimePtsMax = std::max<int64_t>(points - 2 * g->m_border, 0);
    return g->m_spctmTimePts > 0;
  }
  static int64_t offset(const Analyser& a) { return a.gabor != nullptr ? a.gabor->m_border : 0; }
  static int run(Analyser& a, CMDChannelqv* ch, int64_t begin, int64_t end) { return a.gb01RealTime(ch, begin, end); }
  static int64_t freqs(const Transform* g) { return g->m_freqBands; }
};

using Cod = Eigen::CompleteOrthogonalDecomposition<Eigen::MatrixXd>;
constexpr double kRankThreshold = 1e-9;

void decompose(Cod& cod, const Eigen::MatrixXd& m) {
  cod.setThreshold(kRankThreshold);
  cod.compute(m);
}

// A design of `columns` columns, one row a pair of pairs[first, first + count): fill(la, lb, row)
// writes the row from the lead-field rows of the pair's two channels (C components each).
template <class Fill>
Eigen::MatrixXd pairDesign(const double* lf, int64_t C, const std::vector<CMEGSpctmMagCxCSrcPrcsqv::Pair>& pairs,
                           size_t first, size_t count, int64_t columns, Fill fill) {
  Eigen::MatrixXd d(static_cast<Eigen::Index>(count), static_cast<Eigen::Index>(columns));
  for (size_t r = 0; r < count; ++r) {
    const auto& pr = pairs[first + r];
    fill(lf + pr.a * C, lf + pr.b * C, d.row(static_cast<Eigen::Index>(r)));
  }
  return d;
}

// Columns of the quadratic design of l_a' Q l_b: Q_pp and sqrt(2) Q_pq (p < q), so that the
// minimum-norm solution is the one of least Frobenius norm, the covariance on the lead fields' span.
Eigen::MatrixXd quadraticDesign(const double* lf, int64_t C, const std::vector<CMEGSpctmMagCxCSrcPrcsqv::Pair>& pairs,
                                size_t first, size_t count) {
  return pairDesign(lf, C, pairs, first, count, C * (C + 1) / 2, [C](const double* la, const double* lb, auto row) {
    Eigen::Index cs = 0;
    for (int64_t p = 0; p < C; ++p)
      for (int64_t q = p; q < C; ++q) row(cs++) = p == q ? la[p] * lb[p] : (la[p] * lb[q] + la[q] * lb[p]) * M_SQRT1_2;
  });
}

void unpackSymmetric(const Eigen::VectorXd& q, int64_t C, std::vector<double>& Q) {
  Q.assign(static_cast<size_t>(C * C), 0.0);
  Eigen::Index i = 0;
  for (int64_t p = 0; p < C; ++p)
    for (int64_t r = p; r < C; ++r) {
      Q[static_cast<size_t>(p * C + r)] = Q[static_cast<size_t>(r * C + p)] = p == r ? q(i) : q(i) * M_SQRT1_2;
      ++i;
    }
}

void unpackAntisymmetric(const Eigen::VectorXd& q, int64_t C, std::vector<double>& Q) {
  Q.assign(static_cast<size_t>(C * C), 0.0);
  Eigen::Index i = 0;
  for (int64_t p = 0; p < C; ++p)
    for (int64_t r = p + 1; r < C; ++r) {
      Q[static_cast<size_t>(p * C + r)] = q(i);
      Q[static_cast<size_t>(r * C + p)] = -q(i++);
    }
}

Eigen::MatrixXd antisymmetricDesign(const double* lf, int64_t C,
                                    const std::vector<CMEGSpctmMagCxCSrcPrcsqv::Pair>& pairs, size_t first,
                                    size_t count) {
  return pairDesign(lf, C, pairs, first, count, C * (C - 1) / 2, [C](const double* la, const double* lb, auto row) {
    Eigen::Index ca = 0;
    for (int64_t p = 0; p < C; ++p)
      for (int64_t q = p + 1; q < C; ++q) row(ca++) = la[p] * lb[q] - la[q] * lb[p];
  });
}

// Sample covariance (divisor n - 1) of two series of n values.
double covariance(const double* a, const double* b, int64_t n, int64_t stride) {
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

}  // namespace

CMEGSpctmMagCxCSrcPrcsqv::CMEGSpctmMagCxCSrcPrcsqv() : CSpctmMagCxCRowSteps(*this, this) {
  windows[0].active = 1;
  // The first matcher keeps its key-sensor switch; the one for pair values starts without it.
  cxcMatch.m_bPickSns = 0;
}

CMEGSpctmMagCxCSrcPrcsqv::~CMEGSpctmMagCxCSrcPrcsqv() {
  if (m_ownsFwd) delete fwdData;
}

CMDataForwardqv* CMEGSpctmMagCxCSrcPrcsqv::getFwd(bool create) {
  return srcscan::forwardData(fwdData, m_ownsFwd, create);
}

int CMEGSpctmMagCxCSrcPrcsqv::setFwd(CMDataForwardqv* data) {
  return srcscan::replaceForwardData(*this, fwdData, m_ownsFwd, data, false, 1);
}

int CMEGSpctmMagCxCSrcPrcsqv::_11setGrdVxlPos() {
  return srcscan::initForwardGrid<CGrid3D>(fwdData, samSettings);
}

int CMEGSpctmMagCxCSrcPrcsqv::_11setVirtSnsPos() {
  if (virtSnsList == nullptr || virtSnsList->GetSize() < 1) {
    showMessage(CString("Virtual sensor position has not been defined!?"));
    return 0;
  }
  if (getFwd(true) == nullptr) return 0;
  return fwdData->initFwdPosVsp(virtSnsList);
}

int CMEGSpctmMagCxCSrcPrcsqv::_12setSnsPos() {
  // The dataset's current trial is read where it is, never made current here.
  if (fwdData == nullptr || megData == nullptr) return 0;
  CMDTrialqv* trial = mdTrial != nullptr ? mdTrial : megData->getCurrentTrialPt();
  if (trial == nullptr) return 0;
  return fwdData->initFwdChn(megData, trial, 0, goodSensorsOnly, referenceSensors);
}

int CMEGSpctmMagCxCSrcPrcsqv::_13prepareData4GridSnsLf() {
  if (fwdData == nullptr) return 0;
  return fwdData->prepare4VoxSnsLfdScan(fwdData->isTangentialLfd() ? 2 : 3);
}

int CMEGSpctmMagCxCSrcPrcsqv::_14computeVoxSnsLfx() {
  if (fwdData == nullptr) return 0;
  return forwardModel.forwardExpress ? forwardModel.gridDewarLfx(fwdData) : forwardModel.gridDewarLfd(fwdData);
}

int CMEGSpctmMagCxCSrcPrcsqv::_16fwdVoxSnsLfd2Svd() {
  if (fwdData == nullptr || fwdData->getFwPos(false) == nullptr || fwdData->getVoxSnsLfx() == nullptr ||
      fwdData->getNumSrc() < 1)
    return 0;
  return decomposeVoxelLeadFields(*this, fwdData, inverse);
}

int CMEGSpctmMagCxCSrcPrcsqv::finishForward() {
  if (!_12setSnsPos() || !_13prepareData4GridSnsLf() || !_14computeVoxSnsLfx() || !fwdData->postScanLfProcess())
    return 0;
  if (normaliseLeadFields) fwdData->normVoxSnsLfd_rootMeanSquare();
  return 1;
}

int CMEGSpctmMagCxCSrcPrcsqv::posGridDewar2VxlSnsLfd() {
  if (fwdData == nullptr || !_11setGrdVxlPos()) return 0;
  return finishForward();
}

int CMEGSpctmMagCxCSrcPrcsqv::posVirtDewar2VxlSnsLfd() {
  if (!_11setVirtSnsPos()) return 0;
  return finishForward();
}

int CMEGSpctmMagCxCSrcPrcsqv::defaultAllSndFwdLfd() {
  return useVirtualSensors ? posVirtDewar2VxlSnsLfd() : posGridDewar2VxlSnsLfd();
}

int CMEGSpctmMagCxCSrcPrcsqv::setParams(const CMEGSpctmMagCxCSrcPrcsqv* o) {
  if (o == nullptr) return 0;
  if (o == this) return 1;
  matrixWork = o->matrixWork;
  svdFace = o->svdFace;
  dataSets = o->dataSets;
  megData = o->megData;
  mdTrial = o->mdTrial;
  trialSelectMode = o->trialSelectMode;
  markerData = o->markerData;
  goodSensorsOnly = o->goodSensorsOnly;
  referenceSensors = o->referenceSensors;
  goodTrialsOnly = o->goodTrialsOnly;
  recordedTrialsOnly = o->recordedTrialsOnly;
  multiTrialResults = o->multiTrialResults;
  if (o->fwdData != fwdData) {
    if (m_ownsFwd) delete fwdData;
    fwdData = o->fwdData;
    m_ownsFwd = false;
  }
  for (int k = 0; k < 3; ++k) slotCodes[k] = o->slotCodes[k];
  scanMode = o->scanMode;
  cxcSubMode = o->cxcSubMode;
  samSettings = o->samSettings;
  storeMode = o->storeMode;
  infDialog = o->infDialog;
  infText = o->infText;
  parentWnd = o->parentWnd;
  ampInverse = o->ampInverse;
  for (int k = 0; k < 3; ++k) slotInverse[k] = o->slotInverse[k];
  return 1;
}

std::shared_ptr<CMDataTimeInverseqv> CMEGSpctmMagCxCSrcPrcsqv::makeInverse(int part) {
  std::shared_ptr<CMDataTimeInverseqv> data(new (std::nothrow) CMDataTimeInverseqv);
  if (data == nullptr) {
    showMessage(CString("Is memory enough?!"));
    return nullptr;
  }
  data->m_nTotalSns = static_cast<int32_t>(part < 0 ? ampSensors : slotSensors[part]);
  data->m_nNormalSns = static_cast<int32_t>(part < 0 ? ampSensors : slotNormalSensors[part]);
  data->m_nVectorSns = static_cast<int32_t>(part < 0 ? 0 : slotVectorSensors[part]);
  return data;
}

CMDataTimeInverseqv* CMEGSpctmMagCxCSrcPrcsqv::getInvTime(bool create) {
  if (scanMode < 0 || scanMode > 2) return nullptr;
  if (scanMode != 1 && create && ampInverse == nullptr && (ampInverse = makeInverse(-1)) == nullptr) return nullptr;
  if (scanMode == 0) return ampInverse.get();
  if (slotInverse[0] == nullptr && (slotInverse[0] = makeInverse(0)) == nullptr) return nullptr;
  return slotInverse[0].get();
}

void CMEGSpctmMagCxCSrcPrcsqv::takeInverseCounts() {
  if (ampInverse != nullptr) ampSensors = ampInverse->m_nTotalSns;
  for (int k = 0; k < 3; ++k) {
    if (slotInverse[k] == nullptr) continue;
    slotSensors[k] = slotInverse[k]->m_nTotalSns;
    slotNormalSensors[k] = slotInverse[k]->m_nNormalSns;
    slotVectorSensors[k] = slotInverse[k]->m_nVectorSns;
  }
}

int CMEGSpctmMagCxCSrcPrcsqv::showDlgForwardSettings() {
  CMDataForwardqv* forward = getFwd(true);
  if (forward == nullptr) return 0;
  return forwardModel.showDlgFwdSetting(forward, parentWnd);
}

int CMEGSpctmMagCxCSrcPrcsqv::showDlgInverseSettings() {
  CMDataForwardqv* forward = getFwd(true);
  CMDataTimeInverseqv* data = getInvTime(true);
  if (forward == nullptr || data == nullptr) return 0;
  return inverse.showDlgInvSettings(data, forward, parentWnd);
}

int64_t CMEGSpctmMagCxCSrcPrcsqv::trlDataCxcOperator(int kind, const double* a, const double* b, int64_t start,
                                                     int64_t n, double** rows, int64_t column) const {
  if (a == nullptr || b == nullptr || rows == nullptr || start < 0 || n < 1 || column < 0) return 0;
  a += start;
  b += start;
  if (kind >= 0 && kind <= 2) {
    for (int64_t k = 0; k < n; ++k)
      rows[k][column] = kind == 0 ? a[k] - b[k] : kind == 1 ? a[k] + b[k] : a[k] * b[k];
    return n;
  }
  if (kind != 3 && kind != 4) return 0;
  const int64_t W = covWindow, step = std::max<int64_t>(covStep, 1);
  if (W < 2) return 0;
  int64_t written = 0;
  for (int64_t k = 0; k + W <= n; k += step) {
    double v = covariance(a + k, b + k, W, 1);
    if (kind == 4) {
      const double va = covariance(a + k, a + k, W, 1), vb = covariance(b + k, b + k, W, 1);
      v = va > 0 && vb > 0 ? v / std::sqrt(va * vb) : 0.0;
    }
    rows[written++][column] = v;
  }
  return written;
}

void CMEGSpctmMagCxCSrcPrcsqv::copySettingsFrom(const CMEGSpctmMagCxCSrcPrcsqv& o) {
  if (m_ownsFwd) delete fwdData;
  m_ownsFwd = false;
  fwdData = o.fwdData;
  forwardModel = o.forwardModel;
  ampMatch = o.ampMatch;
  cxcMatch = o.cxcMatch;
  // A scan's copy measures with its owner's remove-mean and remove-negative flags, which the
  // matcher's assignment leaves as the target had them.
  srcsnsmatch::copyRemovalFlags(ampMatch, o.ampMatch);
  srcsnsmatch::copyRemovalFlags(cxcMatch, o.cxcMatch);
  megData = o.megData;
  mdTrial = o.mdTrial;
  virtSnsList = o.virtSnsList;
  useVirtualSensors = o.useVirtualSensors;
  goodSensorsOnly = o.goodSensorsOnly;
  referenceSensors = o.referenceSensors;
  samSettings = o.samSettings;
  trialSelectMode = o.trialSelectMode;
  markerData = o.markerData;
  resultTrial = o.resultTrial;
  useTriggerShift = o.useTriggerShift;
  triggerShift = o.triggerShift;
  triggerMarks = o.triggerMarks;
  goodTrialsOnly = o.goodTrialsOnly;
  recordedTrialsOnly = o.recordedTrialsOnly;
  multiTrialResults = o.multiTrialResults;
  resultTrialIndex = o.resultTrialIndex;
  scanMode = o.scanMode;
  cxcSubMode = o.cxcSubMode;
  dataType = o.dataType;
  timeFreqMode = o.timeFreqMode;
  for (int w = 0; w < 3; ++w) windows[w] = o.windows[w];
  storeMode = o.storeMode;
  accumulationPoints = o.accumulationPoints;
  normaliseLeadFields = o.normaliseLeadFields;
  ampSensors = o.ampSensors;
  for (int k = 0; k < 3; ++k) {
    slotCodes[k] = o.slotCodes[k];
    slotSensors[k] = o.slotSensors[k];
    slotNormalSensors[k] = o.slotNormalSensors[k];
    slotVectorSensors[k] = o.slotVectorSensors[k];
  }
  covWindow = o.covWindow;
  covStep = o.covStep;
  pointsPerVoxel = o.pointsPerVoxel;
  filterMode = o.filterMode;
  autoConfirm = o.autoConfirm;
  dataProcFace = o.dataProcFace;
  scanName = o.scanName;
  progressPrefix = o.progressPrefix;
  infDialog = o.infDialog;
  infText = o.infText;
  parentWnd = o.parentWnd;
  momentDir = o.momentDir;
  voxelStore = o.voxelStore;
  cwtBlock = o.cwtBlock;
  gaborBlock = o.gaborBlock;
  // The analysers' copies take the settings of their transforms, not their kernels nor their
  // dialogs: the kernels the other's run check accepted are made here again, so that a scan's copy
  // runs what its owner checked.
  cwtAnalyser = o.cwtAnalyser;
  gaborAnalyser = o.gaborAnalyser;
  if (CwtRun::ready(o.cwtAnalyser)) CwtRun::makeKernels(cwtAnalyser);
  if (GaborRun::ready(o.gaborAnalyser)) GaborRun::makeKernels(gaborAnalyser);
  // The counts the owner's inverse settings hold now; later edits there do not reach a run.
  if (o.ampInverse != nullptr) ampSensors = o.ampInverse->m_nTotalSns;
  for (int k = 0; k < 3; ++k) {
    if (o.slotInverse[k] == nullptr) continue;
    slotSensors[k] = o.slotInverse[k]->m_nTotalSns;
    slotNormalSensors[k] = o.slotInverse[k]->m_nNormalSns;
    slotVectorSensors[k] = o.slotInverse[k]->m_nVectorSns;
  }
}

void CMEGSpctmMagCxCSrcPrcsqv::showMessage(const CString& text) {
  srcscan::tellUser(lastMessage, autoConfirm != 0, text);
}

int CMEGSpctmMagCxCSrcPrcsqv::updateProgressInf(int64_t total, int64_t current) {
  return srcscan::showScanProgress(infDialog, infText, progressPrefix, total, current, kInfoMessage);
}

int CMEGSpctmMagCxCSrcPrcsqv::setDlgInfo(const CString& text) {
  return srcscan::showScanInfo(infDialog, infText, text, kInfoMessage);
}

CMEGFilterqv* CMEGSpctmMagCxCSrcPrcsqv::getCurrentFilter() {
  if (dataProcFace == nullptr) return nullptr;
  if (dataProcFace->megFilter == nullptr && !autoConfirm && askYesNo(CString("Would you like to setup filter?!")))
    dataProcFace->doFilterProf(megData, dataSets, parentWnd);
  return dataProcFace->megFilter;
}

int CMEGSpctmMagCxCSrcPrcsqv::askYesNo(const CString& text) {
  return srcscan::askUser(lastMessage, autoConfirm != 0, text);
}

int CMEGSpctmMagCxCSrcPrcsqv::setCxcSrcScanImgType(int type) {
  if (type != -1) cxcSubMode = type;
  return 1;
}

int CMEGSpctmMagCxCSrcPrcsqv::pairKindOfCode(int code) {
  if (cxc::pairKind(code, 0, 0, cxc::kSeriesFamily) < 0) return -1;
  const int kind = cxc::pairKind(code, 1, 0, cxc::kSeriesFamily);
  return cxc::pairKind(code, 0, 0, cxc::kSeriesFamily) == kind && cxc::pairKind(code, 0, 1, cxc::kSeriesFamily) == kind
             ? kind
             : -1;
}

int CMEGSpctmMagCxCSrcPrcsqv::checkPatternMatchParam() {
  if (scanMode < 0 || scanMode > 2) return 0;
  if (scanMode != 1) {
    const int64_t key = ampInverse != nullptr ? ampInverse->m_nKeySns : ampMatch.m_nKeySns;
    // Checked against the K picked sensors the match runs over, not all forward sensors: a key
    // count from K to S - 1 would pass and then fail every voxel's match, leaving its measures 0.
    const int64_t K = ampK > 0 ? ampK : ampSensors;
    if (ampMatch.m_bPickSns && key == K && K < numSensors) {
      // A beam of all K: the beam's picks are matched whole, so the matcher's own pick
      // buffers (which take fewer keys than entries) are not made.
      ampMatch.m_nTotalSelect = ampSensors;
      ampMatch.m_nKeySelect = ampMatch.m_nKeySns = key;
      ampMatch.m_nSns = K;
      ampMatch.ccgCmpSelect(-1);
    } else if (!cxc::setUpScanMatcher(ampMatch, ampSensors, key, K)) {
      return 0;
    }
    if (!beamPick.checkInitSnBcmBuf(&ampMatch, numSensors, K, key)) return 0;
  }
  if (scanMode != 0) {
    const int64_t key = slotInverse[0] != nullptr ? slotInverse[0]->m_nKeySns : cxcMatch.m_nKeySns;
    if (!cxc::setUpScanMatcher(cxcMatch, slotP[0], key, slotP[0])) return 0;
  }
  return 1;
}

int CMEGSpctmMagCxCSrcPrcsqv::checkInitDataInvAmpCxc() {
  for (int& c : slotCodes) c = -1;
  if (ampInverse == nullptr && (ampInverse = makeInverse(-1)) == nullptr) return 0;
  slotCodes[0] = 3;
  if (slotInverse[0] == nullptr && (slotInverse[0] = makeInverse(0)) == nullptr) return 0;
  if (scanMode == 0) return 1;
  if (scanMode == 1) {
    slotCodes[0] = cxcSubMode == 0 ? 3 : cxcSubMode == 1 ? 5 : cxcSubMode == 2 ? 6 : 8;
  } else if (scanMode == 2) {
    slotCodes[1] = cxcSubMode == 0 ? 5 : 6;
  } else {
    return 0;
  }
  for (int k = 0; k < 3; ++k) {
    if (slotCodes[k] < 0 || slotCodes[k] > 9)
      slotInverse[k].reset();
    else if (slotInverse[k] == nullptr && (slotInverse[k] = makeInverse(k)) == nullptr)
      return 0;
  }
  return 1;
}

int CMEGSpctmMagCxCSrcPrcsqv::checkSelectBE4ScanStor(int quiet) {
  if (storeMode != 0 && storeMode != 1) return 0;
  for (Window& w : windows) {
    if (!w.active) {
      w.points = w.timeCount = 0;
      continue;
    }
    w.points = w.end - w.begin + 1;
    if (w.points < 1) {
      showMessage(CString("Too few selections for source scan!"));
      w.active = 0;
      w.points = w.timeCount = 0;
      return 0;
    }
    if (w.points > kMaxRealTimePoints && storeMode != 1) {
      CString text;
      text.Format("The data size (%d) is too big for real-time source scan, use accumulation instead?",
                  static_cast<int>(kMaxRealTimePoints));
      // No keeps the real-time scan, whose image the memory check then weighs.
      if (quiet || askYesNo(text)) storeMode = 1;
    }
  }
  for (Window& w : windows) {
    if (!w.active) continue;
    // Each window is transformed over its own samples, a segment over its accumulation points.
    if (storeMode == 0) {
      w.timeCount = transformRows(w.points);
    } else {
      if (accumulationPoints < 1 || accumulationPoints > kMaxRealTimePoints) {
        if (!quiet) showMessage(CString("The accumulation points must lie between 1 and 12000!"));
        return 0;
      }
      // A segment is transformed with the kernel border around it: one row for each of its samples.
      const int64_t rows = timeFreqMode == 0 || timeFreqMode == 1 ? std::min(accumulationPoints, w.points) : 0;
      w.timeCount = std::max<int64_t>(1, rows);
    }
  }
  return 1;
}

int64_t CMEGSpctmMagCxCSrcPrcsqv::transformRows(int64_t points) const {
  return timeFreqMode == 0 || timeFreqMode == 1 ? std::max<int64_t>(points - 2 * rowOffset(), 0) : 0;
}

int64_t CMEGSpctmMagCxCSrcPrcsqv::getSpctmKFreq() const {
  return timeFreqMode == 0 ? cwtAnalyser.getCwtKFreq() : timeFreqMode == 1 ? gaborAnalyser.getGaborKFreq() : 0;
}

int64_t CMEGSpctmMagCxCSrcPrcsqv::getSpctmKTime() const {
  return timeFreqMode == 0 ? cwtAnalyser.getCwtKTime() : timeFreqMode == 1 ? gaborAnalyser.getGaborKTime() : 0;
}

int64_t CMEGSpctmMagCxCSrcPrcsqv::getSpctmKBorder() const {
  return timeFreqMode == 0 ? cwtAnalyser.getCwtKBorder() : timeFreqMode == 1 ? gaborAnalyser.getGaborKBorder() : 0;
}

bool CMEGSpctmMagCxCSrcPrcsqv::transformReady() const {
  return timeFreqMode == 0 ? CwtRun::ready(cwtAnalyser) : timeFreqMode == 1 && GaborRun::ready(gaborAnalyser);
}

int64_t CMEGSpctmMagCxCSrcPrcsqv::rowOffset() const {
  if (timeFreqMode == 0) return CwtRun::offset(cwtAnalyser);
  return timeFreqMode == 1 ? GaborRun::offset(gaborAnalyser) : 0;
}

int CMEGSpctmMagCxCSrcPrcsqv::_60bInitWavMtx4MomBcmp() {
  if (scanMode < 0 || scanMode > 2 || !checkSelectBE4ScanStor(1) || getSpctmKFreq() < 1 || numComponents < 1) return 0;
  if ((scanMode == 0 || scanMode == 2) && ampK < 1) return 0;
  if ((scanMode == 1 || scanMode == 2) && slotP[0] < 1) return 0;
  if (storeMode == 1) {
    windows[0].active = 1;
    windows[1].active = windows[2].active = 0;
    if (!checkSelectBE4ScanStor(1)) return 0;
  }
  clearRows();
  return 1;
}

int CMEGSpctmMagCxCSrcPrcsqv::_07aInitSrcSnsLfAmpGrd4MomBcm() {
  if (fwdData == nullptr || fwdData->getVoxSnsLfx() == nullptr || numVoxels < 1 || numComponents < 1) return 0;
  if (scanMode < 0 || scanMode > 2) return 0;
  if ((scanMode == 0 || scanMode == 2) && ampK < 1) return 0;
  if ((scanMode == 1 || scanMode == 2) && (slotCodes[0] < 0 || slotP[0] < 1)) return 0;
  m_unfit.assign(static_cast<size_t>(numVoxels), 0);
  failedVoxels = 0;
  CSpctmMagCxCRowSteps probe(*this);
  for (int64_t v = 0; v < numVoxels; ++v) {
    if (!voxelInUse(v) || probe.prepareVoxelFits(v)) continue;
    // Taken out of use; the other voxels go on.
    m_unfit[static_cast<size_t>(v)] = 1;
    ++failedVoxels;
  }
  return 1;
}

int CMEGSpctmMagCxCSrcPrcsqv::_08aCheckInitLfdPickSns() {
  if (scanMode < 0 || scanMode > 2) return 0;
  if (scanMode != 1) {
    const int64_t key = ampInverse != nullptr ? ampInverse->m_nKeySns : ampMatch.m_nKeySns;
    if (!cxc::checkPickBuffers(ampMatch, ampK, key)) return 0;
  }
  if (scanMode != 0) {
    const int64_t key = slotInverse[0] != nullptr ? slotInverse[0]->m_nKeySns : cxcMatch.m_nKeySns;
    if (!cxc::checkPickBuffers(cxcMatch, slotP[0], key)) return 0;
  }
  return 1;
}

int CMEGSpctmMagCxCSrcPrcsqv::checkTimeFreqSettings(int) {
  for (Window& w : windows) {
    if (!w.active) continue;
    w.points = w.end - w.begin + 1;
    if (w.points < 1) {
      showMessage(CString("Too few selections for time-frequency transform!"));
      w.active = 0;
      return 0;
    }
    const int64_t n = storeMode == 1 ? accumulationPoints : w.points;
    if (n < 7) {
      showMessage(CString("The selected time data points seem too small for time-frequency transform!?"));
      return 0;
    }
    if (n > 765536) {
      CString text;
      text.Format("The data size (%d) is too big for time-frequency transform, continue?", static_cast<int>(n));
      if (!askYesNo(text)) return 0;
    }
  }
  // A scan's copy has no dialog: it runs the kernels of the settings its owner's dialog checked.
  if (timeFreqMode == 0) return !cwtAnalyser.dialog && CwtRun::ready(cwtAnalyser) ? 1 : cwtAnalyser.check4run(1);
  if (timeFreqMode == 1) return !gaborAnalyser.dialog && GaborRun::ready(gaborAnalyser) ? 1 : gaborAnalyser.check4run(1);
  return 0;
}

int CMEGSpctmMagCxCSrcPrcsqv::setupTimeFreqCompute() {
  if (timeFreqMode != 0 && timeFreqMode != 1) return 0;
  double rate = updateMEGData() ? megData->getSampleRate() : 1.0;
  if (!(rate > 0)) rate = 1.0;
  const int64_t points = std::max<int64_t>(windows[0].end - windows[0].begin + 1, 0);
  return timeFreqMode == 0 ? cwtAnalyser.setupCWT(rate, points) : gaborAnalyser.setupGabor(rate, points);
}

int CMEGSpctmMagCxCSrcPrcsqv::getComputedSpctmSize(int64_t& times, int64_t& freqs) const {
  if (timeFreqMode != 0 && timeFreqMode != 1) return times > 0 && freqs > 0 ? 1 : 0;
  times = m_T;
  freqs = m_F;
  return m_T > 0 && m_F > 0 ? 1 : 0;
}

int CMEGSpctmMagCxCSrcPrcsqv::voxelInUse(int64_t voxel) const {
  if (fwdData == nullptr || fwdData->getVoxSnsLfx() == nullptr || voxel < 0 || voxel >= fwdData->getNumSrc()) return 0;
  if (static_cast<size_t>(voxel) < m_unfit.size() && m_unfit[static_cast<size_t>(voxel)]) return 0;
  return fwdData->getVoxSnsLfx()[voxel].isVoxOut() ? 0 : 1;
}

bool CMEGSpctmMagCxCSrcPrcsqv::rowScored(int64_t j, int64_t T) const {
  if (j < 0 || j >= T) return false;
  if (scanMode != 1 && scanMode != 2) return true;
  const int kind = pairKindOfCode(slotCodes[0]);
  if (kind != kCovariance && kind != kCorrelation) return true;
  return j + covWindow <= T && j % std::max<int64_t>(covStep, 1) == 0;
}

const CFISrcSnsLf* CMEGSpctmMagCxCSrcPrcsqv::pickRecords(int64_t v) const {
  if (!voxelInUse(v)) return nullptr;
  const CFISrcSnsLf& rec = fwdData->getVoxSnsLfx()[v];
  return rec.snsLf != nullptr && rec.numSns == numSensors && rec.numLf == numComponents ? &rec : nullptr;
}

bool CMEGSpctmMagCxCSrcPrcsqv::beamsInRange(int64_t beams) {
  if (beams * beams < 2 || beams > numSensors) {
    showMessage(CString("Number of sensor-beam is out of range?!"));
    return false;
  }
  return true;
}

int CMEGSpctmMagCxCSrcPrcsqv::_41BsetSnsBeam4Invs_LfdAmpPikOpt() {
  const int64_t K = ampSensors;
  if (!beamsInRange(K) || K < 3) return 0;  // inverse data take no fewer than 3 records
  progressPrefix = CString("Leadfield Amp pick-operating:");
  ampK = K;
  ampPicks.assign(static_cast<size_t>(numVoxels * K), -1);
  for (int64_t v = 0; v < numVoxels; ++v) {
    updateProgressInf(numVoxels, v);
    const CFISrcSnsLf* rec = pickRecords(v);
    if (rec == nullptr) continue;  // a voxel not in use keeps no picks
    const std::vector<int64_t> order = cxc::strongestSensors(*rec, K);
    std::copy(order.begin(), order.end(), ampPicks.begin() + v * K);
  }
  return 1;
}

bool CMEGSpctmMagCxCSrcPrcsqv::startSlot(int code, int slot, int64_t side) {
  if (slot < 0 || slot > 2 || !beamsInRange(side) || cxc::pairKind(code, 0, 0, cxc::kSeriesFamily) < 0) return false;
  slotP[slot] = side * side;
  slotPairs[slot].assign(static_cast<size_t>(numVoxels * slotP[slot]), Pair{0, 0, -1});
  return true;
}

int CMEGSpctmMagCxCSrcPrcsqv::_42aBsetSnsBeam4Invs_LfdCxcPikOpt(int code, int slot) {
  const int64_t K = slot >= 0 && slot < 3 ? slotSensors[slot] : 0;
  if (!startSlot(code, slot, K)) return 0;
  progressPrefix = CString("Leadfield Cxc pick-operating:");
  CFISrcSnsLf work;
  if (!work.initSnsLfx(K, numComponents)) return 0;
  std::vector<CCxcPairRec> pairs;
  for (int64_t v = 0; v < numVoxels; ++v) {
    updateProgressInf(numVoxels, v);
    const CFISrcSnsLf* rec = pickRecords(v);
    if (rec == nullptr) continue;
    // The K strongest sensors are the records the operator combines, strongest first.
    const std::vector<int64_t> order = cxc::strongestSensors(*rec, K);
    for (int64_t i = 0; i < K; ++i) {
      const CFISnsLf& from = rec->snsLf[order[static_cast<size_t>(i)]];
      work.snsLf[i].chnlID = from.chnlID;
      std::copy(from.lf, from.lf + numComponents, work.snsLf[i].lf);
    }
    if (!cmpLfdCxcSelect(code, &work, pairs)) return 0;
    Pair* out = slotPairs[slot].data() + v * slotP[slot];
    for (size_t i = 0; i < pairs.size(); ++i)
      out[i] = Pair{static_cast<int32_t>(order[static_cast<size_t>(pairs[i].posA)]),
                    static_cast<int32_t>(order[static_cast<size_t>(pairs[i].posB)]), pairs[i].kind};
  }
  return 1;
}

int CMEGSpctmMagCxCSrcPrcsqv::_42bBsetSnsBeam4Invs_LfdCxcOptPik(int code, int slot) {
  const int64_t B = slot >= 0 && slot < 3 ? numComponents * slotVectorSensors[slot] + slotNormalSensors[slot] : 0;
  if (!startSlot(code, slot, B)) return 0;
  progressPrefix = CString("Leadfield Cxc operat-picking:");
  std::vector<CCxcPairRec> pairs;
  for (int64_t v = 0; v < numVoxels; ++v) {
    updateProgressInf(numVoxels, v);
    const CFISrcSnsLf* rec = pickRecords(v);
    if (rec == nullptr) continue;
    if (!cmpLfdCxcSelect(code, rec, pairs)) return 0;
    // Every pair ranked by the strength of its combined lead field, the strongest B x B kept.
    Pair* out = slotPairs[slot].data() + v * slotP[slot];
    int64_t i = 0;
    for (const int64_t k : cxc::strongest(pairs, slotP[slot]))
      out[i++] = Pair{static_cast<int32_t>(pairs[static_cast<size_t>(k)].posA),
                      static_cast<int32_t>(pairs[static_cast<size_t>(k)].posB), pairs[static_cast<size_t>(k)].kind};
  }
  return 1;
}

int CMEGSpctmMagCxCSrcPrcsqv::fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf() {
  if (fwdData == nullptr || fwdData->getVoxSnsLfx() == nullptr || !checkInitDataInvAmpCxc()) return 0;
  takeInverseCounts();
  numVoxels = fwdData->getNumSrc();
  numSensors = fwdData->getNumSns();
  numComponents = fwdData->getNumLf();
  if (numVoxels < 1 || numSensors < 1 || numComponents < 1) return 0;
  const bool amplitude = scanMode == 0 || scanMode == 2;
  const int slots = scanMode == 1 ? 1 : scanMode == 2 ? 2 : 0;
  auto operatesFirst = [&](int s) { return (s == 0 && scanMode == 1 && cxcSubMode == 0) || (s == 0 && scanMode == 2); };
  // The side of a slot's pair square: K, or B = C x M + N when the pairs are ranked first.
  int64_t side[3] = {0, 0, 0};
  for (int s = 0; s < slots; ++s)
    side[s] = operatesFirst(s) ? numComponents * slotVectorSensors[s] + slotNormalSensors[s] : slotSensors[s];
  // The pick lists are estimated before they are made.
  double bytes = amplitude ? static_cast<double>(numVoxels) * static_cast<double>(std::max<int64_t>(ampSensors, 0)) * 4.0 : 0.0;
  for (int s = 0; s < slots; ++s)
    bytes += static_cast<double>(numVoxels) * static_cast<double>(side[s] * side[s]) * sizeof(Pair);
  CString message;
  if (!srcscan::checkScanMemory(bytes, "the sensor picks of the scan", message)) {
    showMessage(message);
    return 0;
  }
  ampPicks.clear();
  ampK = 0;
  m_unfit.clear();
  failedVoxels = 0;
  for (int s = 0; s < 3; ++s) {
    slotPairs[s].clear();
    slotP[s] = 0;
  }
  bool ok = false;
  switch (scanMode) {
    case 0: ok = _41BsetSnsBeam4Invs_LfdAmpPikOpt(); break;
    case 1:
      ok = cxcSubMode == 0 ? _42bBsetSnsBeam4Invs_LfdCxcOptPik(slotCodes[0], 0)
                           : _42aBsetSnsBeam4Invs_LfdCxcPikOpt(slotCodes[0], 0);
      break;
    case 2:
      ok = _41BsetSnsBeam4Invs_LfdAmpPikOpt() && _42bBsetSnsBeam4Invs_LfdCxcOptPik(slotCodes[0], 0) &&
           _42aBsetSnsBeam4Invs_LfdCxcPikOpt(slotCodes[1], 1);
      break;
    default: break;
  }
  if (!ok) return 0;
  progressPrefix.Format("Computing LfNml pick and operate(%d %d %d)", scanMode, cxcSubMode, slotCodes[0]);
  return 1;
}

double CMEGSpctmMagCxCSrcPrcsqv::estimateScanBytes(int64_t valuesPerVoxel, int64_t slices, int64_t images) const {
  const double S = static_cast<double>(fwdData != nullptr ? fwdData->getNumSns() : numSensors);
  const double V = static_cast<double>(fwdData != nullptr ? fwdData->getNumSrc() : numVoxels);
  double T = 0;
  for (const Window& w : windows)
    if (w.active) T = std::max(T, static_cast<double>(storeMode == 1 ? accumulationPoints : w.end - w.begin + 1));
  const double F = static_cast<double>(std::max<int64_t>(getSpctmKFreq(), 1));
  return 2.0 * S * T * F * 8.0 + srcscan::imageBytes(static_cast<int64_t>(V), valuesPerVoxel, slices, images);
}

int CMEGSpctmMagCxCSrcPrcsqv::checkScanMemory(int64_t valuesPerVoxel, int64_t slices, int64_t images) {
  CString message;
  if (srcscan::checkScanMemory(estimateScanBytes(valuesPerVoxel, slices, images),
                               "the spectral-magnitude CxC source scan", message))
    return 1;
  showMessage(message);
  return 0;
}

template <class Run>
int CMEGSpctmMagCxCSrcPrcsqv::transformSensors(typename Run::Analyser& a, CMDTrialqv* trial, int window,
                                               const CFISrcSnsLf& rec, int64_t S, int64_t pad) {
  const Window& w = windows[window];
  const int64_t first = w.begin - pad, last = w.end + pad;
  if (!Run::size(a, last - first + 1)) {
    showMessage(CString("The selected time data points seem too small for time-frequency transform!?"));
    return 0;
  }
  // Row r of the stretch lies at sample first + o + r; the rows kept are those of the window's
  // samples, begin + e to end - e.
  const int64_t o = Run::offset(a), e = std::max<int64_t>(0, o - pad), T = w.end - w.begin + 1 - 2 * e;
  const int64_t r0 = w.begin + e - first - o, F = Run::freqs(Run::transform(a));
  if (T < 1 || F < 1) {
    showMessage(CString("The selected time data points seem too small for time-frequency transform!?"));
    return 0;
  }
  CString message;
  if (!srcscan::checkScanMemory(2.0 * S * T * F * 8.0, "the sensor spectra of the scan", message)) {
    showMessage(message);
    return 0;
  }
  std::vector<double> re(static_cast<size_t>(S * T * F)), im(re.size());
  a.channelsComputed = 0;
  for (int64_t s = 0; s < S; ++s) {
    const int64_t c = rec.snsLf[s].chnlID;
    CMDChannelqv* ch = c >= 0 && c < trial->getTotalChannel() ? trial->getChannel(static_cast<int>(c)) : nullptr;
    if (ch == nullptr || ch->getDataWave() == nullptr) {
      showMessage(CString("The forward and inverse data must have the same number of channels!"));
      return 0;
    }
    // The analyser writes a channel's active spectrum: the control window's go to the control
    // spectrum, the active one staying as it is.
    if (window == 1) std::swap(ch->spectra[0], ch->spectra[1]);
    const int ok = Run::run(a, ch, first, last);
    if (window == 1) std::swap(ch->spectra[0], ch->spectra[1]);
    const auto* t = Run::transform(a);
    if (!ok || a.resultRows < r0 + T || a.resultCols != F) return 0;
    for (int64_t k = 0; k < T; ++k)
      for (int64_t f = 0; f < F; ++f) {
        re[static_cast<size_t>((s * T + k) * F + f)] = t->m_spctmReal[r0 + k][f];
        im[static_cast<size_t>((s * T + k) * F + f)] = t->m_spctmImag[r0 + k][f];
      }
  }
  m_re.swap(re);
  m_im.swap(im);
  m_T = T;
  m_F = F;
  m_rowOffset = e;
  m_spectraWindow = window;
  return 1;
}

int CMEGSpctmMagCxCSrcPrcsqv::storeSpectra2Trial(CMDTrialqv* trial, int window) {
  if (trial == nullptr || window != m_spectraWindow || m_T < 1 || m_F < 1 || fwdData == nullptr ||
      fwdData->getVoxSnsLfx() == nullptr)
    return 0;
  const int64_t S = fwdData->getNumSns(), V = fwdData->getNumSrc(), T = m_T, F = m_F;
  const CFISrcSnsLf* first = nullptr;
  for (int64_t v = 0; v < V && first == nullptr; ++v)
    if (!fwdData->getVoxSnsLfx()[v].isVoxOut()) first = &fwdData->getVoxSnsLfx()[v];
  if (first == nullptr || first->snsLf == nullptr) return 0;
  std::vector<double> magnitude(static_cast<size_t>(T * F));
  for (int64_t s = 0; s < S; ++s) {
    const int64_t c = first->snsLf[s].chnlID;
    CMDChannelqv* ch = c >= 0 && c < trial->getTotalChannel() ? trial->getChannel(static_cast<int>(c)) : nullptr;
    CSpctmChnlqv* spectrum = ch != nullptr ? ch->getSpctmChnl(true, window) : nullptr;
    if (spectrum == nullptr) return 0;
    const double* re = m_re.data() + s * T * F;
    const double* im = m_im.data() + s * T * F;
    for (int64_t k = 0; k < T * F; ++k) magnitude[k] = std::sqrt(re[k] * re[k] + im[k] * im[k]);
    if (!spectrum->addSpctmDataRIM1d(re, im, magnitude.data(), T, F, 1, 1, 1)) return 0;
  }
  if (timeFreqMode == 1)
    return setGbtData2Trial(gaborAnalyser.getGaborT(false), trial, window, 0, static_cast<int>(S), 1, true);
  return setCwtData2Trial(cwtAnalyser.getUsedCwtData(), trial, window, 0, static_cast<int>(S), 1, true);
}

int CMEGSpctmMagCxCSrcPrcsqv::writeSpectralHeader(CMDTrialqv* trial, int cls, int value, int channels, bool flag,
                                                  int64_t freqPts, double freqLow, double freqHigh, double freqStep,
                                                  int logStep, double freqRatio, double sampleRate, int thirdFlag) {
  if (trial == nullptr) return 0;
  if (cls < 0 || cls > 2) return 0;
  CSpctmTrialqv* head = trial->getSpctmTrial(true, cls);
  if (head == nullptr) {
    showMessage(CString("Getting spectral trial failed !?"));
    return 0;
  }
  const Window& w = windows[cls == 1 ? 1 : 0];
  head->m_flagR = 1;
  head->m_flagI = thirdFlag;
  head->m_flagX = flag ? 1 : 0;
  head->m_spctmClass = cls;
  head->m_cmptMode = value;
  head->m_cmptType = 1;
  head->m_winBegin = w.begin;
  head->m_winEnd = w.end;
  head->m_winLength = w.end - w.begin + 1;
  head->m_timeStep = 1;
  // Row t of the spectra is sample m_winBegin + m_beginOffset + t.
  head->m_beginOffset = head->m_beginOffset2 = m_rowOffset;
  head->m_timePt = m_T;
  head->m_freqPt = freqPts;
  head->m_freqLow = freqLow;
  head->m_freqHigh = freqHigh;
  head->m_logFreq = logStep;
  head->m_freqStep = freqStep;
  head->m_freqRatio = freqRatio;
  const double rate = megData != nullptr ? megData->getSampleRate() : sampleRate;
  head->m_sampleRate = head->m_sampleRate2 = rate;
  head->m_analysisValue = channels;
  head->m_analysisSetting = triggerShift;
  head->m_chnlCount = trial->getTotalChannel();
  head->m_analysisFlag[0] = goodSensorsOnly;
  head->setTrialSpctmSelectTime(head->m_selTimeBegin, head->m_selTimeEnd);
  head->setTrialSpctmSelectFreq(head->m_selFreqBegin, head->m_selFreqEnd);
  if (megData != nullptr) megData->computTrialSpctmAllDataType(trial, false, false, false, false, cls);
  return 1;
}

int CMEGSpctmMagCxCSrcPrcsqv::setCwtData2Trial(const CCwtData01CMorletqv* cwt, CMDTrialqv* trial, int cls, int value,
                                               int channels, int, bool flag) {
  if (cwt == nullptr || cwt->m_spctmFreqPts < 1) return 0;
  return writeSpectralHeader(trial, cls, value, channels, flag, cwt->m_spctmFreqPts, cwt->m_freqLow, cwt->m_freqHigh,
                             cwt->m_freqStepLinear, cwt->m_freqStepPower, cwt->m_freqStepRatio, cwt->m_sampleRate, 1);
}

int CMEGSpctmMagCxCSrcPrcsqv::setGbtData2Trial(const CGaborTransform* g, CMDTrialqv* trial, int cls, int value,
                                               int channels, int value2, bool flag) {
  if (g == nullptr || g->m_freqBands < 1) return 0;
  return writeSpectralHeader(trial, cls, value, channels, flag, g->m_freqBands, g->m_freqLow, g->m_freqHigh,
                             g->m_freqStepLinear, g->m_freqStepPower, g->m_freqStepRatio, g->m_sampleRate, value2);
}

int CMEGSpctmMagCxCSrcPrcsqv::computeAllFwdSnsSpctm(CMDTrialqv* trial, int window, int64_t pad) {
  m_T = m_F = 0;
  m_spectraTrial = nullptr;
  if (trial == nullptr && megData != nullptr) trial = megData->getCurrentTrialPt();
  if (trial == nullptr || fwdData == nullptr || fwdData->getVoxSnsLfx() == nullptr) return 0;
  const int64_t S = fwdData->getNumSns(), V = fwdData->getNumSrc();
  const CFISrcSnsLf* first = nullptr;
  for (int64_t v = 0; v < V && first == nullptr; ++v)
    if (!fwdData->getVoxSnsLfx()[v].isVoxOut()) first = &fwdData->getVoxSnsLfx()[v];
  if (first == nullptr || first->snsLf == nullptr || S < 1) return 0;
  const int n = trial->getTotalChannel();
  if (n < 1 || trial->getChannel(0) == nullptr || trial->getChannel(0)->getTotalSample() < 1) {
    showMessage(CString("The forward and inverse data must have the same number of channels!"));
    return 0;
  }
  const int64_t samples = trial->getChannel(0)->getTotalSample();
  for (int c = 0; c < n; ++c) {
    const CMDChannelqv* ch = trial->getChannel(c);
    if (ch == nullptr || ch->getTotalSample() != samples) return 0;
  }
  if (window != 0 && window != 1) return 0;
  if (useTriggerShift && markerData != nullptr) triggerShift = markerData->getMeanTrgShft2Syn();
  if (!transformReady() || pad < 0) return 0;
  const int64_t d = triggerOffset(trial);
  Window& w = windows[window];
  w.begin += d;
  w.end += d;
  int ok = 0;
  // A window outside the samples (a mark may move it there) is refused without a message.
  if (w.begin < 0 || w.begin >= samples || w.end < 0 || w.end >= samples) {
    ok = 0;
  } else if (w.end < w.begin) {
    showMessage(CString(" data sample has not been initialized correctly!"));
  } else if (timeFreqMode == 0) {
    if (cwtAnalyser.dialog == nullptr) {
      ok = transformSensors<CwtRun>(cwtAnalyser, trial, window, *first, S, pad);
    } else {
      // The dialog may change the analyser's transform at any time: the run has its own.
      CMicroTimeFreqAnalyzCwtqv run(cwtAnalyser);
      ok = CwtRun::makeKernels(run) && transformSensors<CwtRun>(run, trial, window, *first, S, pad);
      cwtAnalyser.channelsComputed = run.channelsComputed;
      cwtAnalyser.resultRows = run.resultRows;
      cwtAnalyser.resultCols = run.resultCols;
    }
  } else if (gaborAnalyser.dialog == nullptr) {
    ok = transformSensors<GaborRun>(gaborAnalyser, trial, window, *first, S, pad);
  } else {
    CMicroTimeFreqAnalyzGaborqv run(gaborAnalyser);
    ok = GaborRun::makeKernels(run) && transformSensors<GaborRun>(run, trial, window, *first, S, pad);
    gaborAnalyser.channelsComputed = run.channelsComputed;
    gaborAnalyser.resultRows = run.resultRows;
    gaborAnalyser.resultCols = run.resultCols;
  }
  // The header records the window's samples as the spectra were taken.
  if (ok) ok = storeSpectra2Trial(trial, window);
  if (ok) m_spectraTrial = trial;
  w.begin -= d;
  w.end -= d;
  return ok;
}

int64_t CMEGSpctmMagCxCSrcPrcsqv::triggerOffset(const CMDTrialqv* trial) const {
  if (!useTriggerShift || markerData == nullptr || trial == nullptr) return 0;
  const MarkTrigClass* mark = markerData->getMarkPt4Trl(static_cast<int>(trial->getTrialIdentity().index));
  return mark != nullptr ? mark->ptBegin - markerData->getMeanTrgShft2Syn() : 0;
}

int CMEGSpctmMagCxCSrcPrcsqv::_99addSamSum2TrlSum(CVolumSourcImagqv* a, CVolumSourcImagqv* b, CVolumSourcImagqv* c,
                                                  CMDTrialqv* trial, int count) {
  return srcscan::attachSumImages(*this, a, b, c, trial, count, false);
}

int CMEGSpctmMagCxCSrcPrcsqv::solveSourceCovariance(const double* lf, int64_t rows, int64_t C,
                                                    const std::vector<Pair>& pairs, const double* y, const double* yi,
                                                    std::vector<double>& Qre, std::vector<double>& Qim) {
  if (lf == nullptr || y == nullptr || C < 1 || pairs.empty()) return 0;
  for (const Pair& p : pairs)
    if (p.a < 0 || p.b < 0 || p.a >= rows || p.b >= rows) return 0;
  const Eigen::MatrixXd d = quadraticDesign(lf, C, pairs, 0, pairs.size());
  Cod cod;
  decompose(cod, d);
  const Eigen::Map<const Eigen::VectorXd> yv(y, static_cast<Eigen::Index>(pairs.size()));
  unpackSymmetric(cod.solve(yv), C, Qre);
  Qim.assign(static_cast<size_t>(C * C), 0.0);
  if (yi != nullptr && C > 1) {
    Cod ca;
    decompose(ca, antisymmetricDesign(lf, C, pairs, 0, pairs.size()));
    const Eigen::Map<const Eigen::VectorXd> yiv(yi, static_cast<Eigen::Index>(pairs.size()));
    unpackAntisymmetric(ca.solve(yiv), C, Qim);
  }
  return 1;
}

int CMEGSpctmMagCxCSrcPrcsqv::scanVoxelRows(int64_t voxel, int64_t rows, int64_t P, double* out,
                                            std::vector<char>& valid) const {
  if (out == nullptr || rows < 1 || rows > m_T || P < 0 || m_F < 1) return 0;
  if (dataType != kReal && dataType != kImag && dataType != kMagnitude && dataType != kRealImag) return 0;
  CSpctmMagCxCRowSteps steps(*this);
  const int w = m_spectraWindow;
  if (!steps.selectTrlData2AmpCxc(m_spectraTrial, w, voxel)) return 0;
  std::fill(out, out + rows * P, 0.0);
  valid.assign(static_cast<size_t>(rows), 0);
  const int64_t begin = w >= 0 && w < 3 ? windows[w].begin : 0;
  for (int64_t j = 0; j < rows; ++j) {
    int64_t n = P;
    if (steps._08bGetMom_LfPickSnsBcm(w, voxel, j) && steps._08cBmeaCmp2SI(voxel, w, begin + j, j, n, out + j * P) > 0)
      valid[static_cast<size_t>(j)] = 1;
  }
  return 1;
}

CVolumSourcImagqv* CMEGSpctmMagCxCSrcPrcsqv::_91getSam4Default(int64_t valuesPerVoxel, int64_t slices) {
  if (valuesPerVoxel == -1) valuesPerVoxel = pointsPerVoxel;
  if (slices == -1) slices = windows[0].timeCount;
  if (valuesPerVoxel < 1 || slices < 1 || slices > INT32_MAX || fwdData == nullptr) return nullptr;
  return srcscan::newForwardGridImage(*this, valuesPerVoxel, slices, "the spectral-magnitude CxC source image");
}

int CMEGSpctmMagCxCSrcPrcsqv::addNewFnctVlum2Trial(CVolumSourcImagqv* image, CMDTrialqv* trial, const CString& name) {
  if (image == nullptr || trial == nullptr) return 0;
  // An image without a name keeps the one it has.
  const CString text = srcscan::trialImageName(megData, name);
  if (!text.IsEmpty()) image->setSamName(text);
  image->autoFocusCurrentSlice();
  image->resetSamPeaks();
  return trial->addVolumeSrc(image, false);
}

CString CMEGSpctmMagCxCSrcPrcsqv::getSettingInfo() const {
  return srcscan::scanSettingNote(normaliseLeadFields, scanMode, cxcSubMode, static_cast<int>(resultTrialIndex),
                                  multiTrialResults, recordedTrialsOnly, matrixWork.m_nInvMethod, svdFace.m_nSvdType,
                                  markerData);
}

CVolumSourcImagqv* CMEGSpctmMagCxCSrcPrcsqv::getSamSettings(bool create) {
  if (samSettings == nullptr && create) {
    m_ownSamSettings.reset(new (std::nothrow) CVolumSourcImagqv);
    samSettings = m_ownSamSettings.get();
  }
  return samSettings;
}

int CMEGSpctmMagCxCSrcPrcsqv::setSamSettings(CVolumSourcImagqv* image) {
  if (image != m_ownSamSettings.get()) m_ownSamSettings.reset();
  samSettings = image;
  return 1;
}

int CMEGSpctmMagCxCSrcPrcsqv::checkSamSettings() {
  if (samSettings == nullptr) {
    // A second attempt when the first allocation fails.
    if (getSamSettings(true) == nullptr) getSamSettings(true);
    if (samSettings != nullptr) CBuildSrcImg4SrcScanqv().resetSrcImg(samSettings);
  }
  return CBuildSrcImg4SrcScanqv().checkSrcImg(samSettings);
}

int CMEGSpctmMagCxCSrcPrcsqv::resetSamSettings() {
  CVolumSourcImagqv* image = getSamSettings(true);
  if (image == nullptr) return 0;
  CBuildSrcImg4SrcScanqv().resetSrcImg(image);
  return 1;
}

int CMEGSpctmMagCxCSrcPrcsqv::setMDTrialqv(CMDTrialqv* trial) {
  mdTrial = trial;
  return 1;
}

int CMEGSpctmMagCxCSrcPrcsqv::setMEGDataqv(CMEGDataqv* data) {
  megData = data;
  return 1;
}

int CMEGSpctmMagCxCSrcPrcsqv::setInfDialog(CDialog* dialog) {
  infDialog = dialog;
  return 1;
}

int CMEGSpctmMagCxCSrcPrcsqv::checkTrl(int a, int b) const {
  return srcscan::trialInSelection(trialSelectMode, markerData, a, b);
}

CMDTrialqv* CMEGSpctmMagCxCSrcPrcsqv::openCheckTril(int index, bool recordedOnly) const {
  // The trial where it is: a scan does not make another trial current.
  if (megData == nullptr) return nullptr;
  return srcscan::checkedTrial(megData->getMDTrial(index), goodTrialsOnly != 0, recordedOnly);
}

int64_t CMEGSpctmMagCxCSrcPrcsqv::findMaxSrcCubeSize4SnsLf(int64_t limit, int64_t perVoxel) {
  return srcscan::maxSourceCubeEdge(limit, perVoxel);
}

int CMEGSpctmMagCxCSrcPrcsqv::updateMEGData() {
  if (dataSets != nullptr && dataSets->getSessionData(-1) != nullptr) megData = dataSets->getSessionData(-1);
  if (megData == nullptr) return 0;
  mdTrial = megData->getCurrentTrialPt();
  return mdTrial != nullptr ? 1 : 0;
}

int CMEGSpctmMagCxCSrcPrcsqv::getSnsLfd4SA(int64_t& fwdSensors, int64_t& invSensors, int64_t& leadFields) const {
  if (fwdData == nullptr) return 0;
  fwdSensors = fwdData->getNumSns();
  leadFields = fwdData->getNumLf();
  if (slotInverse[0] == nullptr || slotCodes[0] < 0) return 0;
  invSensors = slotInverse[0]->m_nTotalSns;
  return 1;
}

int CMEGSpctmMagCxCSrcPrcsqv::getMtxSnsVxgn(const CFISrcSnsLf* lf, CMMatrix2Dqv* m) const {
  if (lf == nullptr || m == nullptr || lf->snsLf == nullptr || lf->numSns < 1 || lf->numLf < 1) return 0;
  if (m->checkInit(lf->numSns, lf->numLf) == nullptr) return 0;
  return srcscan::leadFieldRows(lf, m);
}

int CMEGSpctmMagCxCSrcPrcsqv::findFirstTrl4SrcScan(CArrayMEDataSetqv* list, CMEGDataqv* data, CMDTrialqv* trial) {
  return srcscan::firstPairPipelineTrial(*this, list, data, trial);
}

CVirtSnsPOXlistqv* CMEGSpctmMagCxCSrcPrcsqv::getVirtSnsPOXlistqv(int kind) {
  if (updateMEGData()) virtSnsList = megData->getVirtSnsPOXlist4Spctm(kind);
  return virtSnsList;
}

int CMEGSpctmMagCxCSrcPrcsqv::checkCurrentFiltersetting(bool setup) {
  if (dataProcFace == nullptr) return 0;
  if (setup && dataProcFace->megFilter == nullptr && !setupCurrentFilters(1)) return 0;
  return dataProcFace->megFilter != nullptr ? 1 : 0;
}

int CMEGSpctmMagCxCSrcPrcsqv::setupCurrentFilters(int standard) {
  if (dataProcFace == nullptr) return 0;
  return standard ? dataProcFace->doFilterStd(megData, dataSets, parentWnd)
                  : dataProcFace->doFilterBasic(megData, dataSets, parentWnd);
}

int CMEGSpctmMagCxCSrcPrcsqv::checkSrcImgStoreParam(int window, int64_t) const {
  if (window < 0 || window > 2) return 0;
  const Window& w = windows[window];
  if (storeMode == 0) return w.points == w.timeCount ? 1 : 0;
  if (storeMode == 1) return w.timeCount < w.points ? 1 : 0;
  return 0;
}
