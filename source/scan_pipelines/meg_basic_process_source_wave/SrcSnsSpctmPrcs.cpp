// The source-wave spectral pipeline: kernel bank, forward lead fields, window and
// normalisation, the trial's sensor spectra, the voxels' spectra and their power values.
#include "source/scan_pipelines/meg_basic_process_source_wave/SrcSnsSpctmPrcs.h"

#include "analysis/data_process/MEGDataProcFace.h"

#include "core/markers/MarkerData.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/source_scan_basic_process/ScanImageArithmetic.h"
#include "source/cai_engines/source_scan_basic_process/ScanPipelineServices.h"
#include "source/cai_engines/source_scan_basic_process/VoxelPass.h"
#include "source/common_forward_leadfield/ForwardSrc.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/solver_core/basic/SrcSnsBcm.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <cblas.h>
#include <unsupported/Eigen/FFT>

#include <algorithm>
#include <cmath>
#include <complex>
#include <new>
#include <thread>

// Turns one trial's sensor waves into per-voxel source spectra and power values for a volume
// image. setFirKernel fills the kernel bank and grdSrcDewar2VoxSnsLfx builds the lead fields;
// prepareTrialSpectra then convolves each sensor's window with each kernel. For a voxel,
// beginVoxel gathers its sensors and lead fields into a CSrcWaveVoxelWork, spectraBlock multiplies
// them with the sensor spectra, and computedField and imageValues reduce the result to image
// values. normTrlChnlFwd has to run before prepareTrialSpectra, which divides the waves by
// trialNorm. Voxel steps are const and write to the work object they are given, while the numbered
// wrappers share the member work.
double CSrcWaveVoxelWork::bytes(int64_t rows, int64_t freqs, int64_t components, int64_t sensors) {
  const double r = static_cast<double>(rows), f = static_cast<double>(freqs);
  // The terms are source spectra, projections, computed field (real and imaginary each), the time
  // norm and one value per sensor. With 100 rows, 10 frequencies, 2 components and 50 sensors that
  // is 4000 + 1000 + 2000 + 100 + 50 = 7150 doubles, or 57200 bytes. Working in double keeps large
  // products from overflowing.
  return 8.0 * (2.0 * r * f * static_cast<double>(components) + 2.0 * f * static_cast<double>(sensors) + 2.0 * r * f +
                r + static_cast<double>(sensors));
}

CSrcSnsSpctmPrcsqv::CSrcSnsSpctmPrcsqv() {
  methodNote = CString("PkSns:1 SF:1");
  valuesPerVoxel = 21;
  // A single slice suits accumulate 1 in checkTrlData4SrcSpctmScn, which wants fewer slices than
  // window samples. With accumulate 0 the slice count has to be set to the window length first.
  srcTimeSlices = 1;
  goodSensorsOnly = 0;
}

CSrcSnsSpctmPrcsqv::~CSrcSnsSpctmPrcsqv() = default;

int CSrcSnsSpctmPrcsqv::checkInitFIRBuff(int64_t rows, int64_t taps) {
  return checkInitKernelBank(knlReal, knlImag, knlRows, knlTaps, knlMargin, rows, taps);
}

int CSrcSnsSpctmPrcsqv::cleanFirKernel() { return cleanKernelBank(knlReal, knlImag, knlRows, knlTaps, knlMargin); }

// Sizes the pair of matrices together. A bank that already has the requested size is kept with its
// contents and margin; another size clears it first, so old taps cannot be read with new
// dimensions. Sizes below 1 give 0.
int CSrcSnsSpctmPrcsqv::checkInitKernelBank(CMMatrix2Dqv& real, CMMatrix2Dqv& imag, int64_t& rows, int64_t& taps,
                                            int64_t& margin, int64_t newRows, int64_t newTaps) {
  if (newRows != rows || newTaps != taps) cleanKernelBank(real, imag, rows, taps, margin);
  if (newRows < 1 || newTaps < 1) return 0;
  if (real.getDataPP() == nullptr || imag.getDataPP() == nullptr) {
    if (real.checkInit(newRows, newTaps, true) == nullptr || imag.checkInit(newRows, newTaps, true) == nullptr) {
      // If either matrix fails, both are dropped, so the bank does not stay half allocated.
      cleanKernelBank(real, imag, rows, taps, margin);
      return 0;
    }
  }
  rows = newRows;
  taps = newTaps;
  return 1;
}

int CSrcSnsSpctmPrcsqv::cleanKernelBank(CMMatrix2Dqv& real, CMMatrix2Dqv& imag, int64_t& rows, int64_t& taps,
                                        int64_t& margin) {
  real.cleanMatrixData();
  imag.cleanMatrixData();
  // With the counts at zero, _07aCheckSetWavKnl2InvData4MomBcm and prepareTrialSpectra refuse to
  // run until a new bank is set.
  rows = taps = margin = 0;
  return 1;
}

// Copies the taps, so the caller keeps its own arrays. Each row is the one-sided half of a kernel:
// tap 0 is the centre, and prepareTrialSpectra mirrors taps 1 and up to negative offsets.
int CSrcSnsSpctmPrcsqv::setFirKernel(int64_t rows, int64_t taps, double* const* real, double* const* imag,
                                     int64_t margin) {
  if (real == nullptr || imag == nullptr || !checkInitFIRBuff(rows, taps)) return 0;
  for (int64_t r = 0; r < rows; ++r) {
    // A null row ends the copy with 0; rows before it are already overwritten and knlMargin keeps
    // its value.
    if (real[r] == nullptr || imag[r] == nullptr) return 0;
    std::copy(real[r], real[r] + taps, knlReal[r]);
    std::copy(imag[r], imag[r] + taps, knlImag[r]);
  }
  knlMargin = margin;
  return 1;
}

int CSrcSnsSpctmPrcsqv::setSrcScnAlg(int first, int second) {
  scanAlg[0] = first;
  scanAlg[1] = second;
  return 1;
}

// Creates the forward data on first demand and returns null when it is absent or memory runs out.
// Each call also refreshes fwdData, the raw alias that normTrlChnlFwd and prepareTrialSpectra read
// directly; m_fwd remains the owner.
CMDataFwdSrcWaveqv* CSrcSnsSpctmPrcsqv::getFwd(bool create) {
  if (!m_fwd && create) m_fwd.reset(new (std::nothrow) CMDataFwdSrcWaveqv);
  fwdData = m_fwd.get();
  return m_fwd.get();
}

// Works as getFwd does, for the inverse data: m_inv owns the object and invData is the alias that
// beginVoxel reads.
CMDataInvSrcWaveqv* CSrcSnsSpctmPrcsqv::getInvSpctm(bool create) {
  if (!m_inv && create) m_inv.reset(new (std::nothrow) CMDataInvSrcWaveqv);
  invData = m_inv.get();
  return m_inv.get();
}

// Takes ownership of the pointer, so the caller must not delete it; null releases the held object.
int CSrcSnsSpctmPrcsqv::setFwd(CMDataFwdSrcWaveqv* data) {
  // Resetting to the pointer already held would delete the object and keep its address, hence the
  // comparison.
  if (data != m_fwd.get()) m_fwd.reset(data);
  fwdData = m_fwd.get();
  return 1;
}

int CSrcSnsSpctmPrcsqv::setInvSpctm(CMDataInvSrcWaveqv* data) {
  if (data != m_inv.get()) m_inv.reset(data);
  invData = m_inv.get();
  return 1;
}

int CSrcSnsSpctmPrcsqv::_11setVxlPos() {
  return srcscan::initForwardGrid<CGrid3D>(getFwd(false), samSettings);
}

int CSrcSnsSpctmPrcsqv::_12setSnsPos() {
  if (getFwd(false) == nullptr) return 0;
  // The dataset's current trial stands in when none was set. It stays in mdTrial, so later calls
  // such as checkTrlData4SrcSpctmScn(nullptr) use the same trial.
  if (mdTrial == nullptr && megData != nullptr) mdTrial = megData->getTrialqv(megData->getCurrentTrialIndx());
  if (mdTrial == nullptr) return 0;
  // The waveform channel set: this scan reads the trial's waves (the spectral set would keep
  // only channels that hold spectra, none in a trial of waves).
  return m_fwd->initFwdChn(megData, mdTrial, 0, goodSensorsOnly, referenceSensors);
}

int CSrcSnsSpctmPrcsqv::_13prepareData4GridSnsLf() {
  if (getFwd(false) == nullptr) return 0;
  // The scan is prepared for 2 lead-field components per voxel when the field is tangential and
  // for 3 otherwise.
  return m_fwd->prepare4VoxSnsLfdScan(m_fwd->isTangentialLfd() ? 2 : 3);
}

int CSrcSnsSpctmPrcsqv::_14computeVoxSnsLfx() {
  if (getFwd(false) == nullptr) return 0;
  return forwardModel.forwardExpress ? forwardModel.gridDewarLfx(m_fwd.get()) : forwardModel.gridDewarLfd(m_fwd.get());
}

// Runs the numbered steps in the order they depend on each other: grid, sensors, storage, lead
// fields, post-processing. The short-circuit stops at the first step that returns 0, so a later
// step does not work on incomplete data.
int CSrcSnsSpctmPrcsqv::grdSrcDewar2VoxSnsLfx() {
  if (getFwd(false) == nullptr || !_11setVxlPos() || !_12setSnsPos() || !_13prepareData4GridSnsLf() ||
      !_14computeVoxSnsLfx() || !m_fwd->postScanLfProcess())
    return 0;
  // The optional scaling comes last because it has to see the post-processed lead fields.
  if (normVoxLfRms) m_fwd->normVoxSnsLfd_rootMeanSquare();
  return 1;
}

// Packs the lead fields of a cube of voxels into out, with one row per sensor and one column per
// voxel component. The number of columns used is not returned, and columns beyond them keep their
// old contents.
int CSrcSnsSpctmPrcsqv::_18getCubVxlLfd(const CGrid3D* grid, int64_t x0, int64_t y0, int64_t z0, int64_t size,
                                        const CFISrcSnsLf* voxels, CMMatrix2Dqv* out) const {
  if (grid == nullptr || voxels == nullptr || out == nullptr || out->getDataPP() == nullptr) return 0;
  const int64_t nx = grid->width, ny = grid->height, nz = grid->depth;
  int64_t column = 0;
  // The cube is clipped to the grid: x0 = -1 with size 3 visits x = 0 and 1. The bounds of y and z
  // work the same way.
  for (int64_t x = std::max<int64_t>(x0, 0); x < std::min(nx, x0 + size); ++x)
    for (int64_t y = std::max<int64_t>(y0, 0); y < std::min(ny, y0 + size); ++y)
      for (int64_t z = std::max<int64_t>(z0, 0); z < std::min(nz, z0 + size); ++z) {
        // z runs fastest in the voxel array. With ny = 4 and nz = 5, voxel (1, 2, 3) is element (1
        // * 4 + 2) * 5 + 3 = 33.
        const CFISrcSnsLf& v = voxels[(x * ny + y) * nz + z];
        // A voxel without lead fields takes no column, so the columns stay packed and a column
        // number alone does not tell the voxel.
        if (v.numLf < 1) continue;
        // Checked before each voxel is written, so a matrix that is too small is not overrun;
        // columns of earlier voxels are already filled when 0 is returned.
        if (v.numSns > out->m_nRows || column + v.numLf > out->m_nCols) return 0;
        for (int64_t c = 0; c < v.numLf; ++c, ++column)
          for (int64_t s = 0; s < v.numSns; ++s) (*out)[s][column] = v.snsLf[s].getLf(c);
      }
  return 1;
}

// A change of size goes through cleanMSnSnTm, which also forgets the voxel the matrix belonged to;
// with the same size snsTimVoxel is left alone.
int CSrcSnsSpctmPrcsqv::checkIniMSnSnTm(int64_t rows, int64_t cols) {
  if (rows < 1 || cols < 1) return 0;
  if (snsTimMtx.m_nRows != rows || snsTimMtx.m_nCols != cols) cleanMSnSnTm();
  return snsTimMtx.checkInit(rows, cols, true) != nullptr ? 1 : 0;
}

int CSrcSnsSpctmPrcsqv::cleanMSnSnTm() {
  snsTimMtx.cleanMatrixData();
  // -1 marks that the matrix belongs to no voxel.
  snsTimVoxel = -1;
  return 1;
}

CMEGFilterqv* CSrcSnsSpctmPrcsqv::getCurrentFilter() {
  if (dataProcFace == nullptr) return nullptr;
  // The question appears only when no filter exists and autoConfirm is off, so an unattended run
  // goes on without a dialog. The pointer is read again afterwards and is still null if the user
  // declined.
  if (dataProcFace->megFilter == nullptr && !autoConfirm && askYesNo(CString("Would you like to setup filter?!")))
    dataProcFace->doFilterProf(megData, dataSets, parentWnd);
  return dataProcFace->megFilter;
}

int CSrcSnsSpctmPrcsqv::setParams(const CSrcSnsSpctmPrcsqv* other) {
  if (other == nullptr) return 0;
  if (other == this) return 1;
  // The spectral base copies more than this pipeline takes: those of its own are kept.
  const CMInverseqv ownInverse = inverse;
  CDialog* const ownDialog = infDialog;
  void* const ownHosts[2] = {hostRefs[0], hostRefs[1]};
  const int32_t ownKind = scanKind, ownImage = imageType;
  if (!CMEGSpctmSrcPrcsqv::setParams(static_cast<const CMEGSpctmSrcPrcsqv*>(other))) return 0;
  inverse = ownInverse;
  infDialog = ownDialog;
  hostRefs[0] = ownHosts[0];
  hostRefs[1] = ownHosts[1];
  scanKind = ownKind;
  imageType = ownImage;
  // The base call received other as a CMEGSpctmSrcPrcsqv, so the members from here on are copied
  // by hand. infoText is copied as a pointer: setDlgInfo on either object then writes to the same
  // text.
  ampMatch = other->ampMatch;
  goodSensorsOnly = other->goodSensorsOnly;
  scanAlg[0] = other->scanAlg[0];
  scanAlg[1] = other->scanAlg[1];
  stopFlag = other->stopFlag;
  infoText = other->infoText;
  parentWnd = other->parentWnd;
  return 1;
}

int CSrcSnsSpctmPrcsqv::setupCurrentFilters(int standard) {
  if (dataProcFace == nullptr) return 0;
  return standard ? dataProcFace->doFilterStd(megData, dataSets, parentWnd)
                  : dataProcFace->doFilterBasic(megData, dataSets, parentWnd);
}

// Reports whether a filter exists. With setup set and no filter present, the standard setup runs
// first, and the pointer is tested again because a successful setup call alone does not prove that
// a filter was made.
int CSrcSnsSpctmPrcsqv::checkCurrentFiltersetting(bool setup) {
  if (dataProcFace == nullptr) return 0;
  if (setup && dataProcFace->megFilter == nullptr && !setupCurrentFilters(1)) return 0;
  return dataProcFace->megFilter != nullptr ? 1 : 0;
}

// Derives the window length and checks it against the trial and the slice count. If neither the
// argument nor mdTrial gives a trial, the sample checks are skipped and the slice rule alone
// decides.
int CSrcSnsSpctmPrcsqv::checkTrlData4SrcSpctmScn(CMDTrialqv* trial) {
  // Both window ends are inclusive: 100 to 199 is 100 samples.
  windowLength = windowEnd - windowStart + 1;
  activeSelect[2] = windowLength;  // the inherited image store check compares the slices with it
  if (trial == nullptr) trial = mdTrial;
  if (trial != nullptr) {
    const int64_t samples = trial->getTotalSample(0);
    if (samples <= 0) {
      showMessage(CString("Trial data sample <= 0!"));
      return 0;
    }
    // This compares lengths, not positions. Whether the window, moved by the trigger shift, lies
    // inside the trial is checked in prepareTrialSpectra.
    if (windowLength <= 0 || windowLength > samples) {
      showMessage(CString(" data selection is incorrect!"));
      return 0;
    }
  }
  // accumulate 0 keeps one slice per window sample, so 200 samples need exactly 200 slices.
  // accumulate 1 needs fewer slices than samples, for example 1. Other values are refused.
  if (accumulate == 0) return srcTimeSlices == windowLength ? 1 : 0;
  if (accumulate == 1) return srcTimeSlices < windowLength ? 1 : 0;
  return 0;
}

// Returns the window as set, without the trigger shift. The three outputs are zeroed first; when
// the position check fails, start and end hold the refused values while length is still 0.
int CSrcSnsSpctmPrcsqv::checkCorrectSelect(CMDTrialqv* trial, int64_t& start, int64_t& end, int64_t& length) {
  start = end = length = 0;
  const int64_t samples = trial != nullptr ? trial->getTotalSample(0) : 0;
  if (samples <= 0) {
    showMessage(CString("Trial data sample <= 0!"));
    return 0;
  }
  start = windowStart;
  end = windowEnd;
  if (start < 0 || start >= samples || end < 0 || end >= samples) return 0;
  length = end - start + 1;
  if (length < 1) {
    showMessage(CString(" data sample has not been initialized correctly!"));
    return 0;
  }
  return 1;
}

int64_t CSrcSnsSpctmPrcsqv::getTrialTriggerShift(const CMDTrialqv* trial) const {
  return triggerShiftOf(markerData, fixTriggerShift, trial);
}

// Gives the samples by which this trial's marker lies away from the mean trigger position. A
// marker at 520 with a mean of 500 gives 20, so a window of 100 to 199 is read at 120 to 219. With
// the option off, no marker set, or no marker point for this trial, the shift is 0.
int64_t CSrcSnsSpctmPrcsqv::triggerShiftOf(const CMarkerData* marker, int32_t fixShift, const CMDTrialqv* trial) {
  if (!fixShift || marker == nullptr || trial == nullptr) return 0;
  const MarkTrigClass* point = marker->getMarkPt4Trl(static_cast<int>(trial->getTrialIdentity().index));
  if (point == nullptr) return 0;
  return point->ptBegin - marker->getMeanTrgShft2Syn();
}

// Sets trialNorm to the root mean square over the channels and the window. Channel mean squares of
// 4 and 14 average 9, giving 3. On a return of 0 trialNorm is 1.0, so later divisions leave the
// waves unchanged.
int CSrcSnsSpctmPrcsqv::normTrlChnlFwd(CMDTrialqv* trial) {
  trialNorm = 1.0;
  if (!normTrlSpctm) return 0;
  if (trial == nullptr || fwdData == nullptr || fwdData->getVoxSnsLfx() == nullptr || fwdData->getNumSrc() < 1)
    return 0;
  const int64_t nSrc = fwdData->getNumSrc();
  // The first voxel not flagged by isVoxOut supplies the sensor list; if all are flagged, the last
  // voxel does.
  int64_t ref = nSrc - 1;
  for (int64_t v = 0; v < nSrc; ++v)
    if (!fwdData->getVoxSnsLfx()[v].isVoxOut()) {
      ref = v;
      break;
    }
  const CFISrcSnsLf& f = fwdData->getVoxSnsLfx()[ref];
  const int64_t samples = trial->getTotalSample(0);
  if (samples <= 0) return 0;
  const int64_t shift = getTrialTriggerShift(trial);
  // The shifted window is clamped to the trial here, so a norm can still be formed from a partly
  // overlapping window. prepareTrialSpectra refuses such a window instead.
  const int64_t start = std::clamp<int64_t>(windowStart + shift, 0, samples - 1);
  const int64_t end = std::clamp<int64_t>(windowEnd + shift, 0, samples - 1);
  double sum = 0.0;
  int64_t counted = 0;
  for (int64_t s = 0; s < f.numSns; ++s) {
    const int64_t ch = f.snsLf[s].chnlID;
    if (ch < 0 || ch >= trial->getTotalChannel()) continue;
    const CMDChannelqv* c = trial->getChannel(static_cast<int>(ch));
    // A channel that has no wave or ends too early is left out of the mean and does not fail the
    // trial; counted keeps the divisor right.
    if (c == nullptr || c->getDataWave() == nullptr || end < start || c->getTotalSample() <= end) continue;
    double sq = 0.0;
    for (int64_t t = start; t <= end; ++t) sq += c->getDataWave()[t] * c->getDataWave()[t];
    sum += sq / static_cast<double>(end - start + 1);
    ++counted;
  }
  if (counted == 0) return 0;
  const double norm = std::sqrt(sum / static_cast<double>(counted));
  // The negated comparison rejects NaN as well as zero, which keeps both out of the later
  // divisions.
  if (!(norm > 0.0)) return 0;
  trialNorm = norm;
  return 1;
}

// Copies the shifted window of each sensor picked by the voxel into snsTimMtx, as sensors x
// samples, divided by trialNorm. Voxel -1 stands for the inverse data's currentWave. Unlike
// normTrlChnlFwd, a window outside the trial or a missing channel fails the call.
int CSrcSnsSpctmPrcsqv::getSrcPikSnsData2SnsTimMtx(int64_t voxel, CMDTrialqv* trial) {
  CMDataInvSrcWaveqv* inv = getInvSpctm(false);
  if (inv == nullptr || inv->getVxlSnsLfPt() == nullptr) return 0;
  if (voxel == -1) voxel = inv->currentWave;
  const CFISrcSnsLf* picked = inv->getVxlSnsLf4VxlID(voxel);
  if (picked == nullptr || trial == nullptr) return 0;
  const int64_t samples = trial->getTotalSample(0);
  if (trial->getTotalChannel() <= 0 || samples <= 0) {
    showMessage(CString("The forward and inverse data must have the same number of channels!"));
    return 0;
  }
  const int64_t shift = getTrialTriggerShift(trial);
  const int64_t start = windowStart + shift, end = windowEnd + shift;
  if (start < 0 || start >= samples || end < 0 || end >= samples) return 0;
  const int64_t length = end - start + 1;
  if (length < 1) {
    showMessage(CString(" data sample has not been initialized correctly!"));
    return 0;
  }
  if (snsTimMtx.checkInit(picked->numSns, length, false) == nullptr) return 0;
  snsTimVoxel = voxel;
  for (int64_t s = 0; s < picked->numSns; ++s) {
    const int64_t ch = picked->snsLf[s].chnlID;
    const CMDChannelqv* c = ch >= 0 && ch < trial->getTotalChannel() ? trial->getChannel(static_cast<int>(ch)) : nullptr;
    if (c == nullptr || c->getDataWave() == nullptr || c->getTotalSample() <= end) return 0;
    for (int64_t t = 0; t < length; ++t) snsTimMtx[s][t] = c->getDataWave()[start + t] / trialNorm;
  }
  return 1;
}

// Scales the whole matrix by one factor to a root mean square of 1, so the sensors keep their
// relative amplitudes. Row mean squares of 2 and 6 average 4, so every element is divided by 2. It
// acts on what getSrcPikSnsData2SnsTimMtx left, on top of trialNorm.
int CSrcSnsSpctmPrcsqv::normTrlMsst_rootMeanSquare() {
  const int64_t rows = snsTimMtx.m_nRows, cols = snsTimMtx.m_nCols;
  double sum = 0.0;
  for (int64_t r = 0; r < rows && cols > 0; ++r) {
    double sq = 0.0;
    for (int64_t t = 0; t < cols; ++t) sq += snsTimMtx[r][t] * snsTimMtx[r][t];
    sum += sq / static_cast<double>(cols);
  }
  const double norm = rows > 0 ? std::sqrt(sum / static_cast<double>(rows)) : 0.0;
  // A matrix that is empty, all zero or contains NaN is reported and left unscaled.
  if (!(norm > 0.0)) {
    showMessage(CString("Trial Sns-Sns-time Matrix: is smaller than zero!?"));
    return 0;
  }
  for (int64_t r = 0; r < rows; ++r)
    for (int64_t t = 0; t < cols; ++t) snsTimMtx[r][t] /= norm;
  return 1;
}

int CSrcSnsSpctmPrcsqv::_07aCheckSetWavKnl2InvData4MomBcm() {
  if (knlRows < 1 || knlTaps < 1 || knlReal.getDataPP() == nullptr || knlImag.getDataPP() == nullptr) return 0;
  return setFirKnl2InvSrcSnsLf(knlRows, knlTaps, knlReal.getDataPP(), knlImag.getDataPP());
}

// Hands the kernel bank to the inverse data and builds one spectral lead-field record per voxel.
// The inverse data must already hold its lead fields, since the sizes V, S and C come from there.
int CSrcSnsSpctmPrcsqv::setFirKnl2InvSrcSnsLf(int64_t rows, int64_t taps, double* const* real, double* const* imag) {
  CMDataInvSrcWaveqv* inv = getInvSpctm(false);
  if (rows < 1 || taps < 1 || real == nullptr || imag == nullptr || inv == nullptr || inv->getVxlSnsLfPt() == nullptr)
    return 0;
  const int64_t V = inv->getNumVxl(), S = inv->getNumSns(), C = inv->getNumLfMnt();
  if (V < 1 || S < 1 || C < 1) return 0;
  if (!inv->setSrcSpctmKernel(rows, taps, real, imag)) return 0;
  // The per-voxel spectral lead-field records keep the lead fields and point at the kernel;
  // their products are formed when read, so they take voxels x sensors x components doubles.
  if (!inv->initSrcChnLfSpctm(V, S, C, rows, taps)) return 0;
  progressPrefix = CString("Set Source Spectral Kernel: ");
  for (int64_t v = 0; v < V; ++v) {
    // The records are given the inverse data's kernel rows, not the caller's arrays, because they
    // go on pointing at them; the kernel in the inverse data therefore has to outlive their use.
    if (!srcSnsLfd2Spctm(inv->getVxlSnsLf4VxlID(v), inv->getVxlSnsLfSpctm4VxlID(v), rows, taps,
                         inv->getKernelReal(), inv->getKernelImag()))
      return 0;
    updateProgressInf(V, v);
  }
  return 1;
}

// Fills one record per picked sensor of one voxel. The count of waves is tested after
// checkSnsLfSpctm, so the comparison sees the record as that call left it.
int CSrcSnsSpctmPrcsqv::srcSnsLfd2Spctm(const CFISrcSnsLf* picked, CFISrcSnsLfdSrcWave* out, int64_t rows,
                                        int64_t taps, double* const* real, double* const* imag) {
  if (picked == nullptr || out == nullptr || picked->snsLf == nullptr || real == nullptr || imag == nullptr ||
      picked->numSns < 1 || !out->checkSnsLfSpctm(picked->numSns, picked->numLf, rows, taps) ||
      picked->numSns > static_cast<int64_t>(out->waves.size()))
    return 0;
  const int64_t C = picked->numLf;
  std::vector<double> lf(static_cast<size_t>(std::max<int64_t>(C, 0)));
  for (int64_t s = 0; s < picked->numSns; ++s) {
    CFISnsLfSrcWave& w = out->waves[static_cast<size_t>(s)];
    for (int64_t c = 0; c < C; ++c) lf[static_cast<size_t>(c)] = picked->snsLf[s].getLf(c);
    if (!w.cmpLf2SpctmLf(C, lf.data(), rows, taps, const_cast<double**>(real), const_cast<double**>(imag))) return 0;
    w.setSnsLfdInfo2Spctm(&picked->snsLf[s]);
  }
  return 1;
}

// Estimates the memory of prepareTrialSpectra. With 10 sensors, 100 rows, 5 kernels of 29 taps and
// 2 threads, n is 128: 8 * 10 * 100 * 11 = 88000 bytes for windows and spectra, plus 16 * 128 * (5
// + 8) = 26624 for the transforms. A change to the buffers there has to be repeated here.
double CSrcSnsSpctmPrcsqv::trialSpectraBytes() const {
  const double sensors = fwdData != nullptr ? static_cast<double>(fwdData->getNumSns()) : 0.0;
  const double rows = static_cast<double>(windowEnd - windowStart + 1);
  // This is the same transform length as N in prepareTrialSpectra, held in double like the rest of
  // the estimate.
  double n = 1.0;
  while (n < rows + static_cast<double>(knlTaps) - 1.0) n *= 2.0;
  // Windows and spectra of every sensor, the kernels' spectra and the transform buffers.
  return 8.0 * sensors * rows * (2.0 * static_cast<double>(knlRows) + 1.0) +
         16.0 * n * (static_cast<double>(knlRows) + 4.0 * srcscan::defaultScanThreads());
}

// Builds the spectra of all sensors for one trial, once, so the voxels can share them. trialNorm
// and the kernel bank must be set before, and a change to either, to the window or to the trial
// requires another call.
int CSrcSnsSpctmPrcsqv::prepareTrialSpectra(CMDTrialqv* trial, int threads) {
  // The sizes are cleared first and set again only at the end. A failed call therefore leaves
  // tfrRows at 0, and beginVoxel refuses instead of mixing old and new data.
  tfrSensors = tfrRows = tfrFreqs = 0;
  if (trial == nullptr || fwdData == nullptr || fwdData->getVoxSnsLfx() == nullptr || fwdData->getNumSrc() < 1 ||
      knlRows < 1 || knlTaps < 1 || knlReal.getDataPP() == nullptr)
    return 0;
  // The sensor order of voxel 0 defines the rows of the spectra. A voxel that picks a channel
  // outside this list is refused by beginVoxel.
  const CFISrcSnsLf& f = fwdData->getVoxSnsLfx()[0];
  const int64_t S = f.numSns, samples = trial->getTotalSample(0), channels = trial->getTotalChannel();
  const int64_t shift = getTrialTriggerShift(trial);
  const int64_t start = windowStart + shift, end = windowEnd + shift;
  // The whole shifted window must lie inside the trial; it is not shortened, since every trial has
  // to give the same number of rows.
  if (S < 1 || samples <= 0 || start < 0 || end >= samples || end < start) return 0;
  const int64_t R = end - start + 1, F = knlRows, K = knlTaps;
  try {
    tfrWave.assign(static_cast<size_t>(S * R), 0.0);
    // Spectra are stored sensor by sensor, then row, with frequency fastest. For R = 100 and F =
    // 10, sensor 1, row 3, frequency 4 is element 1000 + 30 + 4 = 1034. spectraBlock relies on
    // this order for its matrix product.
    tfrRe.assign(static_cast<size_t>(S * R * F), 0.0);
    tfrIm.assign(static_cast<size_t>(S * R * F), 0.0);
    // Maps a channel index to its row in the spectra; -1 means the channel has none.
    slotOfChannel.assign(static_cast<size_t>(channels), -1);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  for (int64_t s = 0; s < S; ++s) {
    const int64_t ch = f.snsLf[s].chnlID;
    const CMDChannelqv* c = ch >= 0 && ch < channels ? trial->getChannel(static_cast<int>(ch)) : nullptr;
    if (c == nullptr || c->getDataWave() == nullptr || c->getTotalSample() <= end) return 0;
    slotOfChannel[static_cast<size_t>(ch)] = s;
    for (int64_t t = 0; t < R; ++t) tfrWave[static_cast<size_t>(s * R + t)] = c->getDataWave()[start + t] / trialNorm;
  }
  // Spectrum of sensor s at row j: sum over m of x[j + m] w[m], with w[m] = a[|m|] + i b[m] for
  // m >= 0 and a[|m|] - i b[|m|] for m < 0 (the real kernel even, the imaginary one odd), taps
  // outside the window adding nothing. That is the linear convolution of the window with
  // w[-m], done by FFT on a length that cannot wrap (at least R + K - 1).
  int64_t N = 1;
  while (N < R + K - 1) N *= 2;
  using Cx = std::complex<double>;
  // N is a power of two: R = 100 with K = 29 needs 128 and gets 128, while K = 30 needs 129 and
  // gets 256. The kernel spectra are computed once here and then only read by the threads.
  std::vector<std::vector<Cx>> kernelSpectra(static_cast<size_t>(F));
  {
    Eigen::FFT<double> fft;
    std::vector<Cx> u(static_cast<size_t>(N));
    for (int64_t r = 0; r < F; ++r) {
      std::fill(u.begin(), u.end(), Cx(0.0, 0.0));
      u[0] = Cx(knlReal[r][0], knlImag[r][0]);
      // Negative offsets sit at the end of the circular buffer: with N = 8, tap 1 goes to index 7
      // and its mirror to index 1. Long kernels over a short window can put two far taps at one
      // index, but offsets up to R - 1, the ones rows inside the window use, stay clear because N
      // is at least R + K - 1.
      for (int64_t m = 1; m < K && m < N; ++m) {
        u[static_cast<size_t>(N - m)] = Cx(knlReal[r][m], knlImag[r][m]);  // w[m] at n = -m
        u[static_cast<size_t>(m)] = Cx(knlReal[r][m], -knlImag[r][m]);     // w[-m] at n = m
      }
      fft.fwd(kernelSpectra[static_cast<size_t>(r)], u);
    }
  }
  if (threads < 1) threads = 1;
  // Each thread has its own transform object and buffers, because Eigen's FFT object caches plans
  // while it works and cannot be shared between threads.
  std::vector<Eigen::FFT<double>> ffts(static_cast<size_t>(threads));
  std::vector<std::vector<Cx>> in(static_cast<size_t>(threads)), spec(static_cast<size_t>(threads)),
      prod(static_cast<size_t>(threads)), back(static_cast<size_t>(threads));
  // The pass runs over sensors, not voxels. Each sensor writes only its own R * F stretch of tfrRe
  // and tfrIm, so no locking is needed.
  srcscan::parallelVoxelPass(S, threads, 1, nullptr, [&](int thread, int64_t s) {
    Eigen::FFT<double>& fft = ffts[static_cast<size_t>(thread)];
    std::vector<Cx>& a = in[static_cast<size_t>(thread)];
    std::vector<Cx>& X = spec[static_cast<size_t>(thread)];
    std::vector<Cx>& Y = prod[static_cast<size_t>(thread)];
    std::vector<Cx>& y = back[static_cast<size_t>(thread)];
    a.assign(static_cast<size_t>(N), Cx(0.0, 0.0));
    const double* x = tfrWave.data() + s * R;
    for (int64_t t = 0; t < R; ++t) a[static_cast<size_t>(t)] = Cx(x[t], 0.0);
    fft.fwd(X, a);
    Y.resize(static_cast<size_t>(N));
    double* re = tfrRe.data() + s * R * F;
    double* im = tfrIm.data() + s * R * F;
    for (int64_t r = 0; r < F; ++r) {
      const std::vector<Cx>& U = kernelSpectra[static_cast<size_t>(r)];
      for (int64_t k = 0; k < N; ++k) Y[static_cast<size_t>(k)] = X[static_cast<size_t>(k)] * U[static_cast<size_t>(k)];
      // Eigen's inverse transform already scales by 1 / N by default, so no further factor is
      // applied. Of the N results only the first R are kept, one for each row of the window.
      fft.inv(y, Y);
      for (int64_t j = 0; j < R; ++j) {
        re[j * F + r] = y[static_cast<size_t>(j)].real();
        im[j * F + r] = y[static_cast<size_t>(j)].imag();
      }
    }
  });
  tfrSensors = S;
  tfrRows = R;
  tfrFreqs = F;
  return 1;
}

extern "C" void openblas_set_num_threads(int);
extern "C" int openblas_get_num_threads(void);

// Keeps OpenBLAS to one thread, so that voxel threads calling cblas_dgemm do not each start more.
// The setting holds for the whole process, and spectraBlock does not make it itself.
void CSrcSnsSpctmPrcsqv::blasOneThread() {
  if (openblas_get_num_threads() != 1) openblas_set_num_threads(1);
}

// Prepares a work object for one voxel: sensor slots, lead fields and the time norm. It forms no
// spectra, so spectraBlock has to follow before rows can be read.
int CSrcSnsSpctmPrcsqv::beginVoxel(int64_t voxel, CSrcWaveVoxelWork& w) const {
  // Marks the object as unused until all is filled, so spectraBlock rejects it after a failure
  // here.
  w.voxel = -1;
  const CFISrcSnsLf* picked = invData != nullptr ? invData->getVxlSnsLf4VxlID(voxel) : nullptr;
  if (picked == nullptr || tfrRows < 1 || picked->numSns < 1 || picked->numLf < 1) return 0;
  const int64_t R = tfrRows, F = tfrFreqs, C = picked->numLf, S = picked->numSns;
  try {
    w.slots.resize(static_cast<size_t>(S));
    w.lf.resize(static_cast<size_t>(S * C));
    w.projRe.assign(static_cast<size_t>(F * S), 0.0);
    w.projIm.assign(static_cast<size_t>(F * S), 0.0);
    w.timeNorm.assign(static_cast<size_t>(R), 0.0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  for (int64_t s = 0; s < S; ++s) {
    const int64_t ch = picked->snsLf[s].chnlID;
    const int64_t slot = ch >= 0 && ch < static_cast<int64_t>(slotOfChannel.size()) ? slotOfChannel[ch] : -1;
    // Dropping a sensor silently would change the source spectrum, so a channel without prepared
    // spectra fails the voxel.
    if (slot < 0) return 0;
    w.slots[static_cast<size_t>(s)] = slot;
    for (int64_t c = 0; c < C; ++c) w.lf[static_cast<size_t>(s * C + c)] = picked->snsLf[s].getLf(c);
  }
  for (int64_t s = 0; s < S; ++s) {
    const double* x = tfrWave.data() + w.slots[s] * R;
    // For each row this gathers the squares over the picked sensors, later divided by the square
    // root of their number: 4 sensors whose squares add up to 8 give 8 / 2 = 4. The image values
    // divide by it.
    for (int64_t j = 0; j < R; ++j) w.timeNorm[j] += x[j] * x[j];
  }
  const double root = std::sqrt(static_cast<double>(S));
  for (int64_t j = 0; j < R; ++j) w.timeNorm[j] /= root;
  w.voxel = voxel;
  w.rows = R;
  w.freqs = F;
  w.components = C;
  w.sensors = S;
  w.projRow = -1;
  w.rowBase = 0;
  // No rows are held yet; spectraBlock sets the range.
  w.held = 0;
  return 1;
}

// Computes rows j0 up to but not including j1 for a group of voxels in one matrix product. Each
// work object must have passed beginVoxel against the current spectra; earlier source spectra in
// it are replaced.
int CSrcSnsSpctmPrcsqv::spectraBlock(CSrcWaveVoxelWork* const* works, int64_t count, int64_t j0, int64_t j1) const {
  // cblas_dgemm is called with int sizes, so the stride from sensor to sensor, rows x frequencies,
  // has to fit into 32 bits.
  if (works == nullptr || count < 1 || j0 < 0 || j1 > tfrRows || j1 <= j0 || tfrSensors < 1 ||
      tfrRows * tfrFreqs > INT32_MAX)
    return 0;
  const int64_t F = tfrFreqs, RF = tfrRows * F, n = (j1 - j0) * F;
  for (int64_t k = 0; k < count; ++k) {
    CSrcWaveVoxelWork& w = *works[k];
    if (w.voxel < 0 || w.rows != tfrRows || w.freqs != F) return 0;
    try {
      w.srcRe.assign(static_cast<size_t>(n * w.components), 0.0);
      w.srcIm.assign(static_cast<size_t>(n * w.components), 0.0);
      w.fieldRe.assign(static_cast<size_t>(n), 0.0);
      w.fieldIm.assign(static_cast<size_t>(n), 0.0);
    } catch (const std::bad_alloc&) {
      return 0;
    }
    w.rowBase = j0;
    w.held = j1 - j0;
    // Projections of the previous block no longer match the new spectra, so they are marked as
    // absent.
    w.projRow = -1;
  }
  // Source spectrum component c = sum over the picked sensors of lead field x sensor spectrum:
  // for the group one product (voxels x components) x (sensors) times (sensors) x (block of rows
  // x frequencies), a sensor the voxel does not pick having the lead field 0 there. The groups
  // are fixed by the caller, so the values do not depend on the thread count.
  const int64_t Sall = tfrSensors;
  int64_t M = 0;
  for (int64_t k = 0; k < count; ++k) M += works[k]->components;
  std::vector<double> lead, product;
  try {
    lead.assign(static_cast<size_t>(M * Sall), 0.0);
    product.resize(static_cast<size_t>(M * n));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  int64_t m0 = 0;
  for (int64_t k = 0; k < count; ++k) {
    const CSrcWaveVoxelWork& w = *works[k];
    // Adding, not assigning, lets a channel listed twice by a voxel contribute both lead fields,
    // as in the sum over sensors.
    for (int64_t s = 0; s < w.sensors; ++s)
      for (int64_t c = 0; c < w.components; ++c)
        lead[static_cast<size_t>((m0 + c) * Sall + w.slots[s])] += w.lf[static_cast<size_t>(s * w.components + c)];
    // Voxels are stacked by component: with 2 and 3 components the second voxel starts at row 2
    // and M is 5.
    m0 += w.components;
  }
  for (int part = 0; part < 2; ++part) {
    // Only the requested rows enter the product, without copying. With R = 100, F = 10 and rows 20
    // to 29, x starts 200 values into each sensor, n is 100 and the stride RF stays 1000.
    const double* x = (part == 0 ? tfrRe.data() : tfrIm.data()) + j0 * F;
    // The factor 0.0 makes the call overwrite product, so the imaginary pass can reuse the buffer
    // of the real one.
    cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, static_cast<int>(M), static_cast<int>(n),
                static_cast<int>(Sall), 1.0, lead.data(), static_cast<int>(Sall), x, static_cast<int>(RF), 0.0,
                product.data(), static_cast<int>(n));
    m0 = 0;
    for (int64_t k = 0; k < count; ++k) {
      CSrcWaveVoxelWork& w = *works[k];
      std::vector<double>& out = part == 0 ? w.srcRe : w.srcIm;
      std::copy(product.begin() + m0 * n, product.begin() + (m0 + w.components) * n, out.begin());
      m0 += w.components;
    }
  }
  return 1;
}

// Handles a single voxel over all rows, as a group of one. It is the plain way to fill a work
// object when no blocking is wanted.
int CSrcSnsSpctmPrcsqv::srcSpectra(int64_t voxel, CSrcWaveVoxelWork& w) const {
  CSrcWaveVoxelWork* one = &w;
  blasOneThread();
  return beginVoxel(voxel, w) && spectraBlock(&one, 1, 0, tfrRows) ? 1 : 0;
}

// Projects one row's source spectrum back onto the picked sensors, for each frequency. Lead fields
// 2 and 1 with source components 3 and 4 give 2 * 3 + 1 * 4 = 10. The row must be in the held
// block, and projRow records which row the buffers describe.
int CSrcSnsSpctmPrcsqv::projections(int64_t voxel, int64_t row, CSrcWaveVoxelWork& w) const {
  if (w.voxel != voxel || !w.holds(row)) return 0;
  const int64_t F = w.freqs, C = w.components, S = w.sensors;
  for (int64_t r = 0; r < F; ++r) {
    for (int64_t s = 0; s < S; ++s) {
      double pr = 0.0, pi = 0.0;
      for (int64_t c = 0; c < C; ++c) {
        const double l = w.lf[static_cast<size_t>(s * C + c)];
        pr += l * w.srcRe[w.at(c, row, r)];
        pi += l * w.srcIm[w.at(c, row, r)];
      }
      w.projRe[r * S + s] = pr;
      w.projIm[r * S + s] = pi;
    }
  }
  w.projRow = row;
  return 1;
}

// Uses the source components directly, so projections need not have been called. Components 3 and
// 4 give 9 + 16 = 25, and the result cannot be negative. This holds because spectraBlock formed
// src_c with the same lead fields.
int CSrcSnsSpctmPrcsqv::computedField(int64_t voxel, int64_t row, CSrcWaveVoxelWork& w) const {
  if (w.voxel != voxel || !w.holds(row)) return 0;
  // The sensor spectra weighted by the projections: sum_s (sum_c l_sc src_c) x_s =
  // sum_c src_c (sum_s l_sc x_s) = sum_c src_c^2, for the real and the imaginary part each.
  const int64_t F = w.freqs, C = w.components;
  for (int64_t r = 0; r < F; ++r) {
    double fr = 0.0, fi = 0.0;
    for (int64_t c = 0; c < C; ++c) {
      const double a = w.srcRe[w.at(c, row, r)], b = w.srcIm[w.at(c, row, r)];
      fr += a * a;
      fi += b * b;
    }
    w.fieldRe[(row - w.rowBase) * F + r] = fr;
    w.fieldIm[(row - w.rowBase) * F + r] = fi;
  }
  return 1;
}

int CSrcSnsSpctmPrcsqv::imageValues(int64_t voxel, int64_t row, CSrcWaveVoxelWork& w, int& values,
                                    double* out) const {
  if (lfPickImage == nullptr) return 0;
  return (this->*lfPickImage)(voxel, row, w, values, out);
}

namespace {

// Values 0-8 from per-frequency real and imaginary powers (and the values the means take).
struct PowerSums {
  // Slots 1, 3 and 5 keep the largest value over the frequencies; the other six are sums that
  // become means.
  double v[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
};

}  // namespace

// Takes its powers from the computed field, so computedField must have run for this row. For two
// frequencies with a = 3, 1 and b = 4, 0 and a norm of 5, slot 0 is 2, slot 1 is 9, slot 5 is 25,
// slot 6 is 1 and slot 8 is 2.6.
int CSrcSnsSpctmPrcsqv::ldfPickSns_SrcBcmPowSI(int64_t, int64_t row, CSrcWaveVoxelWork& w, int& values,
                                               double* out) const {
  if (out == nullptr || values < 0) return 0;
  // Zeroing comes before the checks, so a refused voxel leaves zeros in the image instead of stale
  // values. Entries past the ninth also stay 0.
  std::fill(out, out + values, 0.0);
  if (values < kPowerValues || !w.holds(row) || w.freqs < 1) return 0;
  // timeNorm covers the whole window and takes the row itself, while the field buffers hold one
  // block and need row - rowBase.
  const double norm = w.timeNorm[row];
  PowerSums p;
  for (int64_t r = 0; r < w.freqs; ++r) {
    const double a = w.fieldRe[(row - w.rowBase) * w.freqs + r], b = w.fieldIm[(row - w.rowBase) * w.freqs + r];
    const double a2 = a * a, b2 = b * b;
    p.v[0] += std::fabs(a);
    p.v[1] = std::max(p.v[1], a2);
    p.v[2] += std::fabs(b);
    p.v[3] = std::max(p.v[3], b2);
    p.v[4] += std::sqrt((a2 + b2) / 2.0);
    p.v[5] = std::max(p.v[5], a2 + b2);
    // On a row where the picked sensors are all zero, slots 6 to 8 stay 0 instead of dividing by
    // zero.
    if (norm > 0.0) {
      p.v[6] += a2 / norm;
      p.v[7] += b2 / norm;
      p.v[8] += (a2 + b2) / norm;
    }
  }
  const double n = static_cast<double>(w.freqs);
  for (int i : {0, 2, 4, 6, 7, 8}) p.v[i] /= n;
  std::copy(p.v, p.v + 9, out);
  return 1;
}

// Fills the same nine slots straight from the source components, without needing computedField.
// Slots 0, 2, 4, 5 and 8 divide the power by the number of components; 1, 3, 6 and 7 do not. One
// frequency with real parts 3 and 4, no imaginary part and a norm of 5 gives slot 1 = 25, slot 5 =
// 12.5, slot 6 = 5 and slot 8 = 2.5.
int CSrcSnsSpctmPrcsqv::ldfPickSns_SrcMomPowSI(int64_t, int64_t row, CSrcWaveVoxelWork& w, int& values,
                                               double* out) const {
  if (out == nullptr || values < 0) return 0;
  std::fill(out, out + values, 0.0);
  if (values < kPowerValues || !w.holds(row) || w.freqs < 1 || w.components < 1) return 0;
  const double norm = w.timeNorm[row], C = static_cast<double>(w.components);
  PowerSums p;
  for (int64_t r = 0; r < w.freqs; ++r) {
    double a2 = 0.0, b2 = 0.0;
    for (int64_t c = 0; c < w.components; ++c) {
      const double a = w.srcRe[w.at(c, row, r)];
      const double b = w.srcIm[w.at(c, row, r)];
      a2 += a * a;
      b2 += b * b;
    }
    p.v[0] += std::sqrt(a2 / C);
    p.v[1] = std::max(p.v[1], a2);
    p.v[2] += std::sqrt(b2 / C);
    p.v[3] = std::max(p.v[3], b2);
    p.v[4] += std::sqrt((a2 + b2) / C);
    p.v[5] = std::max(p.v[5], (a2 + b2) / C);
    if (norm > 0.0) {
      p.v[6] += a2 / norm;
      p.v[7] += b2 / norm;
      p.v[8] += (a2 + b2) / C / norm;
    }
  }
  const double n = static_cast<double>(w.freqs);
  for (int i : {0, 2, 4, 6, 7, 8}) p.v[i] /= n;
  std::copy(p.v, p.v + 9, out);
  return 1;
}

// Reduces one row to seven values: three means, three normalised peaks and the peak's frequency
// index. It reads the member work, so _07cGetSrcSpctm4LfSpctmFilteMsst must have run for this
// voxel with the current spectra.
int CSrcSnsSpctmPrcsqv::_07SIpower_SrcSpctmSpatialFlt(int64_t voxel, int64_t column, int& values, double* out) {
  if (out == nullptr || values < 0) return 0;
  std::fill(out, out + values, 0.0);
  CSrcWaveVoxelWork& w = work;
  if (values < 7 || w.voxel != voxel || !w.holds(column) || w.sensors < 1 || w.freqs < 1 || w.components < 1 ||
      static_cast<int64_t>(w.timeNorm.size()) <= column || tfrRows != w.rows)
    return 0;
  double squares = 0.0;
  for (int64_t s = 0; s < w.sensors; ++s) {
    const double x = tfrWave[static_cast<size_t>(w.slots[static_cast<size_t>(s)] * tfrRows + column)];
    squares += x * x;
  }
  const double norm = std::sqrt(squares / static_cast<double>(w.sensors));
  // From here on this row's timeNorm is the root mean square over the sensors and no longer the
  // value from beginVoxel, which matters to whatever reads the row's norm next.
  w.timeNorm[static_cast<size_t>(column)] = norm;
  double mean[3] = {0, 0, 0}, largest[3] = {0, 0, 0};
  int64_t at = 0;
  for (int64_t r = 0; r < w.freqs; ++r) {
    double a2 = 0.0, b2 = 0.0;
    for (int64_t c = 0; c < w.components; ++c) {
      const double a = w.srcRe[w.at(c, column, r)], b = w.srcIm[w.at(c, column, r)];
      a2 += a * a;
      b2 += b * b;
    }
    const double m[3] = {(a2 + b2) / 2.0, a2, b2};
    for (int k = 0; k < 3; ++k) {
      mean[k] += m[k];
      // The first frequency seeds the peaks, and the strict comparison keeps the earliest one on a
      // tie. The index follows only the combined power, k = 0.
      if (r == 0 || m[k] > largest[k]) {
        if (k == 0 && r > 0) at = r;
        largest[k] = m[k];
      }
    }
  }
  for (int k = 0; k < 3; ++k) {
    out[k] = mean[k] / static_cast<double>(w.freqs);
    // The peak is squared before the division. Combined powers of 4 and 9 with a norm of 3 give a
    // mean of 6.5 in out[0], 81 / 3 = 27 in out[3] and index 1 in out[6].
    out[3 + k] = norm > 0.0 ? largest[k] * largest[k] / norm : 0.0;
  }
  // This is the kernel row number, counted from 0, stored as a double beside the other values.
  out[6] = static_cast<double>(at);
  return 1;
}

// These wrappers run the voxel steps on the one member work. This one comes first, since the
// others return 0 or read old data without it, and they must not be called from several threads at
// once; threads use the const methods with a work object of their own.
int CSrcSnsSpctmPrcsqv::_07cGetSrcSpctm4LfSpctmFilteMsst(int64_t voxel) { return srcSpectra(voxel, work); }
int CSrcSnsSpctmPrcsqv::_08aGetMom_LfPickSnsBcm(int64_t voxel, int64_t row) { return projections(voxel, row, work); }
int CSrcSnsSpctmPrcsqv::_08bGetBcm_srcWavMom(int64_t voxel, int64_t row) { return computedField(voxel, row, work); }
int CSrcSnsSpctmPrcsqv::_08eLdfPickSnsSpctmSI(int64_t voxel, int64_t row, int& values, double* out) {
  return imageValues(voxel, row, work, values, out);
}

int CSrcSnsSpctmPrcsqv::_09aCheckInitBcmPickSns() {
  const CMDataTimeInverseqv* inv = invData;
  return fwdData != nullptr && fwdData->getNumSns() > 0 && inv != nullptr && inv->getNumSns() > 0 ? 1 : 0;
}

// Does what projections does, for all held rows at once, into buffers of its own, leaving projRe,
// projIm and projRow alone.
int CSrcSnsSpctmPrcsqv::allProjections(int64_t voxel, CSrcWaveVoxelWork& w) const {
  if (w.voxel != voxel || w.held < 1) return 0;
  const int64_t F = w.freqs, C = w.components, S = w.sensors, H = w.held;
  try {
    w.projAllRe.assign(static_cast<size_t>(H * F * S), 0.0);
    w.projAllIm.assign(static_cast<size_t>(H * F * S), 0.0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  for (int64_t j = 0; j < H; ++j)
    for (int64_t r = 0; r < F; ++r)
      for (int64_t s = 0; s < S; ++s) {
        double pr = 0.0, pi = 0.0;
        for (int64_t c = 0; c < C; ++c) {
          const double l = w.lf[static_cast<size_t>(s * C + c)];
          pr += l * w.srcRe[w.at(c, w.rowBase + j, r)];
          pi += l * w.srcIm[w.at(c, w.rowBase + j, r)];
        }
        // Rows count from rowBase. With 5 frequencies and 20 sensors, held row 2, frequency 3,
        // sensor 4 is element (2 * 5 + 3) * 20 + 4 = 264.
        w.projAllRe[static_cast<size_t>((j * F + r) * S + s)] = pr;
        w.projAllIm[static_cast<size_t>((j * F + r) * S + s)] = pi;
      }
  return 1;
}

int CSrcSnsSpctmPrcsqv::_09bGetMom_AllSnsBcm(CMDTrialqv*, int64_t voxel) { return allProjections(voxel, work); }

int CSrcSnsSpctmPrcsqv::bcmPickSnsSpctmGof(int64_t, int64_t, CSrcWaveVoxelWork&, int&, double*) const { return 1; }

int CSrcSnsSpctmPrcsqv::_09bcmPickSnsSpctmSI(int64_t voxel, int64_t row, int& values, double* out) {
  if (bcmPickImage == nullptr) return 0;
  return (this->*bcmPickImage)(voxel, row, work, values, out);
}

// Fills one spectral record per sensor from the sensor values. The first sensor that fails ends
// the call with 0, and the records before it are already filled.
int CSrcSnsSpctmPrcsqv::srcSnsBcm2Spctm(const CFISrcSnsBcm* values, CFISrcSnsBcmSrcWave* out, int64_t rows,
                                        int64_t taps, double* const* real, double* const* imag) {
  if (values == nullptr || out == nullptr || values->snsBcm == nullptr || values->numSns < 1 || real == nullptr ||
      imag == nullptr || !out->checkInitSnsBcmSpctm(values->numSns, rows, taps))
    return 0;
  for (int64_t i = 0; i < values->numSns; ++i) {
    CFISnsBcmSrcWave& w = out->waves[static_cast<size_t>(i)];
    if (!w.cmpBcm2SpctmBcm(values->snsBcm[i].bcmp, rows, taps, const_cast<double**>(real), const_cast<double**>(imag)))
      return 0;
    w.setSnsBcmInfo2Spctm(&values->snsBcm[i]);
  }
  return 1;
}

// Works on the single field held in m_srcSnsBcm and writes to bcmWave, so each call replaces the
// result of the one before.
int CSrcSnsSpctmPrcsqv::setFirKnl2OneSrcSnsBcm(int64_t rows, int64_t taps, double* const* real, double* const* imag) {
  CMDataInvSrcWaveqv* inv = getInvSpctm(false);
  if (rows < 1 || taps < 1 || inv == nullptr || inv->getNumSns() < 1) return 0;
  progressPrefix = CString("Set Source Spectral Kernel: ");
  return srcSnsBcm2Spctm(&inv->m_srcSnsBcm, &inv->bcmWave, rows, taps, real, imag) ? 1 : 0;
}

// Names the image, refreshes its focus and peaks and attaches it to the trial. A return of 0 means
// the trial did not take it, and the caller still has to free it.
int CSrcSnsSpctmPrcsqv::addNewFnctVlum2Trial(CVolumSourcImagqv* image, CMDTrialqv* trial, const CString& label) {
  if (image == nullptr || trial == nullptr) return 0;
  CString name = label;
  // Without a label the name is built from the session name and trial index; without a dataset
  // either, it stays empty.
  if (label.IsEmpty() && megData != nullptr)
    name.Format("%s_trail_%d", megData->getSessionName(), megData->getCurrentTrialIndx());
  image->setSamName(name);
  image->autoFocusAllSlices();
  image->resetSamPeaks();
  return trial->addVolumeSrc(image, false);
}

// Builds a zeroed image over the grid, or returns null after any failure. The caller owns the
// result.
CVolumSourcImagqv* CSrcSnsSpctmPrcsqv::_91getSam4Grid(const CVolumSourcImagqv* settings, CGrid3D* grid,
                                                      int64_t moments, int64_t values, int64_t slices) {
  if (grid == nullptr || values < 1 || slices < 1 || slices > INT32_MAX) return nullptr;
  const int64_t voxels = grid->getTotalGrid();
  if (voxels < 1) return nullptr;
  CString message;
  // The estimate is checked before allocating, so a scan that is too large ends with a message
  // instead of exhausting memory. 1000 voxels with 21 values and 100 slices already take 2.1
  // million doubles, or 16.8 MB.
  if (!srcscan::checkScanMemory(srcscan::imageBytes(voxels, values, slices, 1), "the source image", message)) {
    showMessage(message);
    return nullptr;
  }
  std::unique_ptr<double[]> data(new (std::nothrow) double[static_cast<size_t>(voxels * values * slices)]);
  if (data == nullptr) {
    showMessage(CString("Is memory enough for time domain source estimation?!"));
    return nullptr;
  }
  std::unique_ptr<CVolumSourcImagqv> image(new (std::nothrow) CVolumSourcImagqv);
  if (image == nullptr) {
    showMessage(CString("Initialize functional volume error: is memory enough"));
    return nullptr;
  }
  // The settings are copied before the buffer and geometry are set; copied later, they would
  // replace both.
  if (settings != nullptr) *image = *settings;
  // release passes the buffer to the image. Until this point the unique_ptr frees it on an early
  // return.
  image->setSamTimVxlData(static_cast<int>(slices), grid->width, grid->height, grid->depth, values, data.release());
  image->setSAMstartPoint(grid->startX, grid->startY, grid->startZ);
  image->setSAMendPoint(grid->endX, grid->endY, grid->endZ);
  image->setSAMstep(grid->step);
  image->setSrcMoments(static_cast<int>(moments));
  // The buffer came from new without initial values, so it has to be cleared before sums or
  // partial writes go into it.
  image->zeroVolume();
  return image.release();
}

// Takes grid and moment count from the inverse data. Zero values or slices pass this check but are
// refused by _91getSam4Grid.
CVolumSourcImagqv* CSrcSnsSpctmPrcsqv::_91getSam4DataInv(CMDataInvSrcWaveqv* inverse, int64_t values, int64_t slices) {
  if (inverse == nullptr || values < 0 || slices < 0 || samSettings == nullptr || inverse->getGrid3D() == nullptr ||
      inverse->getNumLfMnt() <= 0)
    return nullptr;
  return _91getSam4Grid(samSettings, inverse->getGrid3D(), inverse->getNumLfMnt(), values, slices);
}

// The same for forward data, whose grid hangs on its source positions; they are not created here,
// so without them the result is null.
CVolumSourcImagqv* CSrcSnsSpctmPrcsqv::_91getSam4DataFwd(CMDataFwdSrcWaveqv* forward, int64_t values, int64_t slices) {
  if (forward == nullptr || values < 0 || slices < 0 || samSettings == nullptr) return nullptr;
  CForwardSrcqv* positions = forward->getFwPos(false);
  if (positions == nullptr) return nullptr;
  return _91getSam4Grid(samSettings, positions->getGrid3D(), forward->getNumLf(), values, slices);
}

// Puts new data into an existing image, keeping its dimensions and values per voxel. The buffer
// must therefore hold nx * ny * nz * ptsPerVoxel * slices doubles. Without a current trial the
// image is not attached, although 1 is returned.
int CSrcSnsSpctmPrcsqv::addNewSrcVolume2Data(double* data, int64_t slices, CVolumSourcImagqv* image) {
  if (image == nullptr) return 0;
  int64_t nx = 0, ny = 0, nz = 0;
  image->getSAMdimension(nx, ny, nz);
  if (!image->setSamTimVxlData(static_cast<int>(slices), nx, ny, nz, image->ptsPerVoxel, data)) return 0;
  CString name;
  if (megData != nullptr) name.Format("%s_trail_%d", megData->getSessionName(), megData->getCurrentTrialIndx());
  image->setSamName(name);
  image->autoFocusAllSlices();
  image->resetSamPeaks();
  if (mdTrial != nullptr) mdTrial->addVolumeSrc(image, false);
  return 1;
}

// A sum holds at least the image's slices.
int CSrcSnsSpctmPrcsqv::_11Sam2SumSelect(const CVolumSourcImagqv* image, CVolumSourcImagqv* sum) {
  return scan_result_img::addToSumByKind(image, sum, true);
}
int CSrcSnsSpctmPrcsqv::_11Sam2SumCGCQ(const CVolumSourcImagqv* image, CVolumSourcImagqv* sum) {
  return scan_result_img::addToSum(image, sum, true);
}
int CSrcSnsSpctmPrcsqv::_11Sam2SumCGCQF(const CVolumSourcImagqv* image, CVolumSourcImagqv* sum) {
  return scan_result_img::addToSumCoded(image, sum, true);
}
int CSrcSnsSpctmPrcsqv::_10ActCtlSubSelect(const CVolumSourcImagqv* active, const CVolumSourcImagqv* control,
                                           CVolumSourcImagqv* out) {
  return scan_result_img::activeMinusControlByKind(active, control, out);
}
int CSrcSnsSpctmPrcsqv::_10ActCtlSubCGCQ(const CVolumSourcImagqv* active, const CVolumSourcImagqv* control,
                                         CVolumSourcImagqv* out) {
  return scan_result_img::activeMinusControl(active, control, out);
}
int CSrcSnsSpctmPrcsqv::_10ActCtlSubCGCQF(const CVolumSourcImagqv* active, const CVolumSourcImagqv* control,
                                          CVolumSourcImagqv* out) {
  return scan_result_img::activeMinusControlCoded(active, control, out);
}

// The coding happens before the image is attached, so the trial does not receive an uncoded one.
// On 0 the image stays with the caller.
int CSrcSnsSpctmPrcsqv::_12CodeFreqStoreImagMFA(CVolumSourcImagqv* image, CMDTrialqv* trial) {
  if (image == nullptr || trial == nullptr || !scan_result_img::codeFrequencyImage(image)) return 0;
  return addNewFnctVlum2Trial(image, trial, CString());
}

// Takes over the image and the rented trial: the image is attached or deleted, and the trial goes
// back to the dataset. With a null trial nothing is touched and the image stays with the caller.
// The result is 1 even if attaching failed.
int CSrcSnsSpctmPrcsqv::_99addSamACX2wkVtTrl(CVolumSourcImagqv* image, CMDTrialqv* trial, int count) {
  if (trial == nullptr) return 0;
  CString label;
  if (trialSelectMode == 1)
    label = CString("All");
  else if (trialSelectMode == 2 && markerData != nullptr)
    label = markerData->getName();
  if (image != nullptr) {
    CString title;
    // Selecting all trials with a count of 40 gives "All 40 trl summational image".
    title.Format("%s %d trl summational image", label, count);
    image->notes += title;
    if (!addNewFnctVlum2Trial(image, trial, label)) delete image;  // nobody else holds it
  }
  // The trial goes back even when there is no image, and only after the attachment, since it
  // should not be written once returned.
  if (megData != nullptr) megData->wkVtTrialReturn(trial);
  return 1;
}

// Notes which trials went into the image, then attaches it to the sum's work trial, or to the
// current trial when neither all trials nor a marker was selected. Unlike _99addSamACX2wkVtTrl it
// does not delete the image on failure, so the caller keeps it when 0 is returned.
int CSrcSnsSpctmPrcsqv::_99addSamMultiTrl2CrntOWkTrl(CVolumSourcImagqv* image) {
  if (image == nullptr || megData == nullptr) return 0;
  if (trialSelectMode == 1)
    image->notes += CString("(all trials)");
  else if (trialSelectMode == 2 && markerData != nullptr)
    image->notes += CString("Trigger") + markerData->getName();
  else
    image->notes += CString("current trail");
  if (trialSelectMode != 1 && trialSelectMode != 2)
    return addNewFnctVlum2Trial(image, megData->getTrialqv(-1), CString()) ? 1 : 0;
  // The work trial is rented for the attachment and handed back, so the dataset keeps it lent
  // only while it is written.
  CMDTrialqv* work = megData->wkVtTrialRent(sumTrialIndex, true);
  if (work == nullptr) return 0;
  const int ok = addNewFnctVlum2Trial(image, work, CString());
  megData->wkVtTrialReturn(work);
  return ok ? 1 : 0;
}

int CSrcSnsSpctmPrcsqv::updateMEGdata() { return megData != nullptr ? 1 : 0; }

void CSrcSnsSpctmPrcsqv::setDlgInfo(const CString& text) {
  // The text belongs to whoever set infoText; without one the message is dropped.
  if (infoText != nullptr) *infoText = text;
}
