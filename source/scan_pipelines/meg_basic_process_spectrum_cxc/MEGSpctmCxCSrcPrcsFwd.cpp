// The forward side of the spectral channel-by-channel pipeline: its forward data, the grid lead
// fields of the trial's sensors and the single-sensor records of a voxel's pairs.
#include "source/scan_pipelines/meg_basic_process_spectrum_cxc/MEGSpctmCxCSrcPrcs.h"

#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"
#include "analysis/spectrum_cc/SpctmTrlCCData.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/source_scan_basic_process/ScanPipelineServices.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/meg_forward_leadfield/FISrcSnsLf.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/meg_forward_leadfield/MForwardqv.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <new>

CMDataForwardqv* CMEGSpctmCxCSrcPrcsqv::getFwd(bool create) {
  return srcscan::forwardData(fwdData, m_ownsFwd, create);
}

int CMEGSpctmCxCSrcPrcsqv::setFwd(CMDataForwardqv* data) {
  return srcscan::replaceForwardData(*this, fwdData, m_ownsFwd, data, true, 0);
}

int CMEGSpctmCxCSrcPrcsqv::_11setVxlPos() {
  return srcscan::initForwardGrid<CGrid3D>(fwdData, samSettings);
}

int CMEGSpctmCxCSrcPrcsqv::_12setSnsPos() {
  // updateMEGdata must come first: it brings mdTrial up to date, and the next line dereferences
  // that pointer without a check of its own.
  if (fwdData == nullptr || !updateMEGdata()) return 0;
  CMEGSpctmCCDataFaceqv* face = mdTrial->getTrlSpctmCCDataFace(0);
  const CSpctmTrlCCDataqv* cc = face != nullptr ? face->getCCSpctmTrlData4Class(false, 0) : nullptr;
  // Without class-0 cross spectra there is no record of which sensors were used, so the step fails
  // rather than falling back on the pipeline's own flags.
  if (cc == nullptr) return 0;
  // The sensors the cross spectra were made of.
  goodSensorsOnly = cc->goodChnlOnly;
  // Both flags overwrite the pipeline's settings and stay changed after the call, so that the
  // forward channels follow the same sensor choice as the spectra they are later matched against.
  referenceSensors = cc->withReference;
  return fwdData->initFwdChn(megData, mdTrial, 0, goodSensorsOnly, referenceSensors);
}

int CMEGSpctmCxCSrcPrcsqv::_13prepareData4GridSnsLf() {
  if (fwdData == nullptr) return 0;
  // The count passed here is the number of lead-field components held per sensor.
  return fwdData->prepare4VoxSnsLfdScan(fwdData->isTangentialLfd() ? 2 : 3);
}

int CMEGSpctmCxCSrcPrcsqv::_14computeVoxSnsLfx() {
  if (fwdData == nullptr || forwardModel == nullptr) return 0;
  return forwardModel->forwardExpress ? forwardModel->gridDewarLfx(fwdData) : forwardModel->gridDewarLfd(fwdData);
}

int CMEGSpctmCxCSrcPrcsqv::grdSrcDewar2VoxSnsLfx() {
  // The order matters, and the chain stops at the first 0: the channels need the forward data, the
  // holders need grid and channels, and the model fills the holders.
  if (!_11setVxlPos() || !_12setSnsPos() || !_13prepareData4GridSnsLf() || !_14computeVoxSnsLfx() ||
      !fwdData->postScanLfProcess())
    return 0;
  // Normalisation rescales the finished lead fields, so it comes last and before any pair lists
  // are built from them.
  if (normVoxLfRms && !fwdData->normVoxSnsLfd_rootMeanSquare()) return 0;
  return 1;
}

int CMEGSpctmCxCSrcPrcsqv::matchInvVxlSns4SrcFwd(int64_t voxel, CFISrcSnsLf* out) const {
  if (out == nullptr || fwdData == nullptr || fwdData->getVoxSnsLfx() == nullptr) return 0;
  if (voxel < 0 || voxel >= fwdData->getNumSrc()) return 0;
  int64_t n = 0;
  // A voxel inside the grid can still lack a list, since building the lists may stop part way
  // through the voxels.
  const CCxcPair* pairs = pairsOf(voxel, n);
  if (pairs == nullptr || n < 1) return 0;
  const CFISrcSnsLf& sensors = fwdData->getVoxSnsLfx()[voxel];
  // All indices are checked before out is resized, so a bad pair leaves out untouched.
  for (int64_t i = 0; i < n; ++i)
    if (pairs[i].a < 0 || pairs[i].a >= sensors.numSns) return 0;
  if (!out->initSnsLfx(n, sensors.numLf)) return 0;
  out->copySrcInfo(&sensors);
  for (int64_t i = 0; i < n; ++i) {
    // Only the first sensor counts: pairs (5, 2) and (5, 7) give two records of sensor 5.
    const CFISnsLf& from = sensors.snsLf[pairs[i].a];
    CFISnsLf& to = out->snsLf[i];
    to.chnlID = from.chnlID;
    to.snsID = from.snsID;
    for (int64_t k = 0; k < sensors.numLf && k < from.numLf; ++k) to.lf[k] = from.lf[k];
    to.strength = from.strength;
    to.bcmp = from.bcmp;
    to.vb = from.vb;
  }
  return 1;
}
