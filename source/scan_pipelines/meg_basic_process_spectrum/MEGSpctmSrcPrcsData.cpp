// The spectral pipeline's data links: owned forward and inverse data, the dataset and trial
// references, progress texts, the first trial of a scan, the forward lead fields of the grid
// and the per-frequency scale of a trial's spectra.
#include "source/scan_pipelines/meg_basic_process_spectrum/MEGSpctmSrcPrcs.h"

#include "afx/MessageBox.h"
#include "afxui/Dialog.h"
#include "core/markers/MarkerData.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/source_scan_basic_process/ScanPipelineServices.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/solver_core/spectrum/MDataSpctm.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <cmath>
#include <new>

// Takes over the image passed in and frees the one held before. Passing the held pointer again
// keeps it, and passing null just drops the old image.
int CMEGSpctmSrcPrcsqv::setSamSettings(CVolumSourcImagqv* image) {
  if (image != samSettings) delete samSettings;
  samSettings = image;
  return 1;
}

// Returns the owned object, never a borrowed one: fwdData may point at another pipeline's data
// while this still returns null. Creating the owned object also redirects fwdData to it, so later
// steps work on the new data.
CMDataFwdSpctmqv* CMEGSpctmSrcPrcsqv::getFwd(bool create) {
  if (m_ownFwd == nullptr && create) {
    m_ownFwd = new (std::nothrow) CMDataFwdSpctmqv;
    if (m_ownFwd != nullptr) fwdData = m_ownFwd;
  }
  return m_ownFwd;
}

int CMEGSpctmSrcPrcsqv::setFwd(CMDataFwdSpctmqv* data) {
  if (data != m_ownFwd) {
    // fwdData may be an alias of the object about to be deleted, so it is cleared first. A
    // borrowed pointer is left alone and survives setFwd(nullptr).
    if (fwdData == m_ownFwd) fwdData = nullptr;
    delete m_ownFwd;
  }
  m_ownFwd = data;
  if (data != nullptr) fwdData = data;
  return 1;
}

CMDataSpctrmInverseqv* CMEGSpctmSrcPrcsqv::getInvSpctm(bool create) {
  if (m_ownInv == nullptr && create) {
    m_ownInv = new (std::nothrow) CMDataSpctrmInverseqv;
    if (m_ownInv != nullptr) invData = m_ownInv;
  }
  return m_ownInv;
}

// Same ownership rule as setFwd: the object passed in becomes owned and active, and the previous
// owned one is freed unless it is the same pointer.
int CMEGSpctmSrcPrcsqv::setInvSpctm(CMDataSpctrmInverseqv* data) {
  if (data != m_ownInv) {
    if (invData == m_ownInv) invData = nullptr;
    delete m_ownInv;
  }
  m_ownInv = data;
  if (data != nullptr) invData = data;
  return 1;
}

// This setter and the next two store the pointer as it is and free nothing that was there before.
int CMEGSpctmSrcPrcsqv::setMDTrialqv(CMDTrialqv* trial) {
  mdTrial = trial;
  return 1;
}

int CMEGSpctmSrcPrcsqv::setMEGDataqv(CMEGDataqv* data) {
  megData = data;
  return 1;
}

int CMEGSpctmSrcPrcsqv::setInfDialog(CDialog* dialog) {
  infDialog = dialog;
  return 1;
}

int CMEGSpctmSrcPrcsqv::updateMEGdata() {
  // The dataset list outranks a dataset set by hand: when it is present, its answer replaces
  // megData even if that answer is null. In that case mdTrial keeps its former value and the
  // result is 0.
  if (dataSets != nullptr) megData = dataSets->getSessionData(-1);
  if (megData == nullptr) return 0;
  mdTrial = megData->getTrialqv(-1);
  return mdTrial != nullptr ? 1 : 0;
}

int CMEGSpctmSrcPrcsqv::updateProgressInf(int64_t total, int64_t current) {
  return srcscan::showScanProgress(infDialog, infText, progressPrefix, total, current, kInfoMessage);
}

int CMEGSpctmSrcPrcsqv::setDlgInfo(const CString& text) {
  return srcscan::showScanInfo(infDialog, infText, text, kInfoMessage);
}

// Copies the links shallowly, so both pipelines then share datasets, trials, markers and spectral
// data, which must outlive their use here. Only the image settings are duplicated, because
// setSamSettings takes ownership and two owners would free the same object.
int CMEGSpctmSrcPrcsqv::setParams(const CMEGSpctmSrcPrcsqv* o) {
  if (o == nullptr || o == this) return o == this ? 1 : 0;
  matrixWork = o->matrixWork;
  svdFace = o->svdFace;
  inverse = o->inverse;
  dataSets = o->dataSets;
  megData = o->megData;
  mdTrial = o->mdTrial;
  goodTrialsOnly = o->goodTrialsOnly;
  referenceSensors = o->referenceSensors;
  markerData = o->markerData;
  trialSelectMode = o->trialSelectMode;
  infDialog = o->infDialog;
  hostRefs[0] = o->hostRefs[0];
  hostRefs[1] = o->hostRefs[1];
  infText = o->infText;
  scanKind = o->scanKind;
  imageType = o->imageType;
  // Only the working pointers are taken over; m_ownFwd and m_ownInv stay as they are. After this
  // call fwdData can therefore differ from what getFwd returns.
  fwdData = o->fwdData;
  invData = o->invData;
  if (o->samSettings != nullptr) {
    // A whole copy: an assigned one would drop the grid sizes of the image without samples.
    CVolumSourcImagqv* copy = new (std::nothrow) CVolumSourcImagqv(*o->samSettings);
    // The fields above have already been replaced when this fails, so a result of 0 leaves a
    // partly copied pipeline.
    if (copy == nullptr) return 0;
    setSamSettings(copy);
  }
  accumulate = o->accumulate;
  multiTrialSum = o->multiTrialSum;
  recordedTrialsOnly = o->recordedTrialsOnly;
  return 1;
}

int CMEGSpctmSrcPrcsqv::cbfshowDlgSrcModeling() {
  if (srcModeling == nullptr) {
    showMessage(CString("Dialog for source modeling has not been initialized?!"));
    return 0;
  }
  return srcModeling(0, this);
}

// Looks first for the trial the dataset already holds and goes through getTrialqv only when there
// is none. Null for an index out of range or without a dataset.
CMDTrialqv* CMEGSpctmSrcPrcsqv::trialAt(int index) const {
  if (megData == nullptr || index < 0 || index >= megData->getTotalTrial()) return nullptr;
  CMDTrialqv* t = megData->getMDTrial(index);
  return t != nullptr ? t : megData->getTrialqv(index);
}

bool CMEGSpctmSrcPrcsqv::trialEligible(int index) const {
  if (megData == nullptr || index < 0 || index >= megData->getTotalTrial()) return false;
  // The trial that collects the sum must not feed itself; its index counts only while sumTrial is
  // set.
  if (sumTrial != nullptr && index == sumTrialIndex) return false;
  CMDTrialqv* t = trialAt(index);
  return t != nullptr && !(recordedTrialsOnly && t->isVirtualTrial());
}

// Settles the dataset, then looks for a starting trial by trialSelectMode: 0 takes the current
// trial, 1 the first eligible one in index order, 2 the first eligible one named by a trigger
// mark. On success mdTrial is that trial; in mode 2 currentMark is also left at the mark that led
// to it.
int CMEGSpctmSrcPrcsqv::findFirstTrl4SrcScan(CArrayMEDataSetqv* list, CMEGDataqv* data, CMDTrialqv* trial) {
  updateMEGdata();
  if (list != nullptr && list->getSessionData(-1) != nullptr) megData = list->getSessionData(-1);
  if (data != nullptr) megData = data;
  if (trial != nullptr) mdTrial = trial;
  // The pipeline's own list is asked again here, so it overrides both the list and the data
  // argument when it is set.
  if (dataSets != nullptr) megData = dataSets->getSessionData(-1);
  if (megData != nullptr) mdTrial = megData->getTrialqv(-1);
  if (megData == nullptr) return 0;
  const int total = megData->getTotalTrial();
  // With a single trial there is nothing to choose. The mode is written back to the field, so it
  // stays 0 for later calls too.
  if (total == 1) trialSelectMode = 0;
  // Examining a trial opens it and makes it current; the trial field follows every one examined.
  // A dataset without trial files keeps its current trial, and its trials are taken as they are.
  // A trial file that fails to open is read once (one message), not again through trialAt.
  auto examine = [&](int index) {
    CMDTrialqv* opened = megData->getTrialqv(index);
    mdTrial = opened;
    if (opened == nullptr || megData->getCurrentTrialIndx() != index) {
      // Reached when the trial did not open or did not become current; the trial object already
      // held for that index is then preferred.
      CMDTrialqv* held = index >= 0 && index < total ? megData->getMDTrial(index) : nullptr;
      mdTrial = held != nullptr ? held : opened;
    }
    return mdTrial != nullptr && !(recordedTrialsOnly && mdTrial->isVirtualTrial());
  };
  switch (trialSelectMode) {
    case 0: return mdTrial != nullptr ? 1 : 0;
    case 1:
      for (int i = 0; i < total; ++i) {
        if (sumTrial != nullptr && i == sumTrialIndex) continue;
        if (examine(i)) return 1;
      }
      return 0;
    case 2:
      if (markerData == nullptr) return 0;
      trgMarkCount = markerData->getTotalTrgMrkPts();
      for (int64_t i = 0; i < trgMarkCount; ++i) {
        currentMark = i;
        const MarkTrigClass* mark = markerData->getMarkPt(static_cast<int>(i));
        // Marks can refer to trials this dataset does not have. With 3 trials, a mark on trial 3
        // or on -1 is passed over, not treated as an error.
        if (mark == nullptr || mark->trial < 0 || mark->trial >= total) continue;
        if (sumTrial != nullptr && mark->trial == sumTrialIndex) continue;
        if (examine(mark->trial)) return 1;
      }
      return 0;
    default:
      showMessage(CString("Selected trial-trigger error!"));
      return 0;
  }
}

int CMEGSpctmSrcPrcsqv::_11setVxlPos() {
  return srcscan::initForwardGrid<CGrid3D>(fwdData, samSettings);
}

// Must follow _11setVxlPos and precede the lead field computation, since it fixes which sensors
// the forward data holds. It needs a spectrum of kind 0 on the current trial and returns 0 without
// one.
int CMEGSpctmSrcPrcsqv::_12setSnsPos() {
  if (fwdData == nullptr) return 0;
  updateMEGdata();
  const CSpctmTrialqv* active = mdTrial != nullptr ? mdTrial->getSpctmTrial(false, 0) : nullptr;
  if (active == nullptr) return 0;
  // The forward sensors are those the spectra were computed on.
  goodSensorsOnly = active->m_analysisFlag[0];
  referenceSensors = active->m_analysisFlag[1];
  return fwdData->initFwdChn(megData, mdTrial, 1, goodSensorsOnly, referenceSensors);
}

int CMEGSpctmSrcPrcsqv::_13prepareData4GridSnsLf() {
  if (fwdData == nullptr) return 0;
  // A tangential lead field is prepared with 2 source directions per voxel, any other with 3.
  return fwdData->prepare4VoxSnsLfdScan(fwdData->isTangentialLfd() ? 2 : 3);
}

int CMEGSpctmSrcPrcsqv::_14computeVoxSnsLfx() {
  if (fwdData == nullptr) return 0;
  return forwardModel.forwardExpress ? forwardModel.gridDewarLfx(fwdData) : forwardModel.gridDewarLfd(fwdData);
}

// Runs the numbered steps in order, each relying on the one before; the first failure stops the
// chain through short-circuit evaluation. Normalization comes last because it needs the finished
// lead fields.
int CMEGSpctmSrcPrcsqv::grdSrcDewar2VoxSnsLfx() {
  if (!_11setVxlPos() || !_12setSnsPos() || !_13prepareData4GridSnsLf() || !_14computeVoxSnsLfx() ||
      !fwdData->postScanLfProcess())
    return 0;
  if (normVoxLfRms) fwdData->normVoxSnsLfd_rootMeanSquare();
  return 1;
}

// Computes one root mean square per frequency over the times and channels of a trial. The old
// scale is cleared first, so a failure leaves an empty vector and not the scale of an earlier
// trial.
int CMEGSpctmSrcPrcsqv::normTrlSpctmData_rootMeanSquare(CMDTrialqv* trial, int kind) {
  if (trial == nullptr || kind < 0 || kind > 2) return 0;
  spectrumScale[kind].clear();
  int64_t F = -1;
  std::vector<double> sum;
  int64_t channels = 0;
  // The complex values when both parts are there; else the part the data type scans.
  for (int c = 0; c < trial->getTotalChannel(); ++c) {
    CMDChannelqv* channel = trial->getChannel(c);
    const CSpctmChnlqv* spectrum = channel != nullptr ? channel->getSpctmChnl(false, kind) : nullptr;
    // Channels without a usable spectrum are skipped and not counted in the mean.
    if (spectrum == nullptr) continue;
    INT64 nt[3] = {0, 0, 0}, nf[3] = {0, 0, 0};
    const double* plane[3];
    for (int p = 0; p < 3; ++p) plane[p] = spectrum->getSpctmDataPtr(p, &nt[p], &nf[p]);
    std::vector<int> parts;
    if (plane[0] != nullptr && plane[1] != nullptr && nt[0] == nt[1] && nf[0] == nf[1])
      parts = {0, 1};
    else if (dataType == kReal || dataType == kImag || dataType == kMagnitude)
      parts = {dataType};
    if (parts.empty() || plane[parts[0]] == nullptr || nt[parts[0]] < 1 || nf[parts[0]] < 1) continue;
    const int64_t T = nt[parts[0]], n = nf[parts[0]];
    const double unit = spectrumUnitOf(channel);
    // The first usable channel sets the number of frequencies; a later one with another number
    // fails the whole call, as the sums could not be lined up.
    if (F < 0) {
      F = n;
      sum.assign(static_cast<size_t>(F), 0.0);
    }
    if (n != F) return 0;
    for (int64_t f = 0; f < F; ++f) {
      double sq = 0;
      // Samples are stored time by time with F frequencies in each row. For T = 2 with real values
      // 3, 3 and imaginary values 4, 4 the sum is 50; divided by T it gives 25, so one channel
      // with unit 1 ends at a scale of 5.
      for (int p : parts)
        for (int64_t t = 0; t < T; ++t) sq += plane[p][t * F + f] * plane[p][t * F + f];
      sum[static_cast<size_t>(f)] += sq * unit * unit / static_cast<double>(T);
    }
    ++channels;
  }
  if (channels < 1) return 0;
  spectrumScale[kind].resize(static_cast<size_t>(F));
  for (int64_t f = 0; f < F; ++f) {
    const double rms = std::sqrt(sum[static_cast<size_t>(f)] / static_cast<double>(channels));
    // A frequency without any signal gets 1.0, so dividing by the scale leaves its zeros as zeros
    // instead of producing NaN.
    spectrumScale[kind][static_cast<size_t>(f)] = rms > 0 ? rms : 1.0;
  }
  return 1;
}

int CMEGSpctmSrcPrcsqv::_06bCheckSetTrlSpctmData4MomBcm(CMDTrialqv* trial, int kind, bool checkSensors) {
  if (trial == nullptr || kind < 0 || kind > 2 || !checkTrlSpctmData4SrcScn(trial, kind, checkSensors)) return 0;
  // Cleared only after the check has passed, so a rejected trial leaves the former scale in place.
  // With normTrlSpctm off the scale stays empty.
  spectrumScale[kind].clear();
  if (normTrlSpctm && !normTrlSpctmData_rootMeanSquare(trial, kind)) return 0;
  return 1;
}
