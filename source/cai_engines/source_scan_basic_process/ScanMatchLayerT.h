// The definitions of CScanMatchLayer (ScanMatchLayer.h). Only the file of a pipeline that
// instantiates the layer includes this one, after its forward and inverse data's headers.
#pragma once

#include "source/cai_engines/source_scan_basic_process/ScanMatchLayer.h"

#include "afx/String.h"

// Hands out one row of moments, prepares the matcher that matchType selects, opens the settings
// dialogs and copies a pipeline's settings into another object. The gradient and pick matchers
// work through a pointer to an amplitude matcher, and both preparation and copying keep that
// pointer on this object's own ampMatch. A copy takes the dataset, trial, dialog, stop flag and
// model data as plain pointers, so those objects must outlive it.
template <class Base>
int CScanMatchLayer<Base>::getSrcMomTimC(int window, int64_t row, int& components, double*& moments) {
  components = 0;
  moments = nullptr;
  if (window < 0 || window > 2) return 0;
  double* r = this->momMtx[window].getDataPPr(row);
  if (r == nullptr || this->momMtx[window].m_nCols <= 0) return 0;
  components = static_cast<int>(this->momMtx[window].m_nCols);
  // The caller gets the matrix's own row, not a copy made here: it must not free it, and a later
  // moment step for the same window and row overwrites it.
  moments = r;
  return 1;
}

template <class Base>
int CScanMatchLayer<Base>::prepareMatchers(int64_t s) {
  switch (this->matchType) {
    case 1:
      // Without sensor picking the amplitude matcher has nothing to prepare here, so type 1
      // succeeds at once.
      return this->ampMatch.m_bPickSns ? (this->ampMatch.checkInitPickData(s, -1) ? 1 : 0) : 1;
    case 2:
      return this->grdMatch.checkInitPMGrdBuff(&this->ampMatch, s);
    case 0:
    case 3:
    case 4: {
      if (this->fwdData == nullptr) return 0;
      // The key-sensor count is read before any matcher is prepared, so m_nKeySns must already
      // hold the count wanted for the pick matchers.
      const int64_t f = this->fwdData->getNumSns(), k = this->ampMatch.m_nKeySns;
      // Type 0 needs all four matchers; the chain stops at the first that fails, and the amplitude
      // matcher comes first because the others are given its address.
      if (this->matchType == 0)
        return this->ampMatch.checkInitPickData(s, -1) &&
                       this->grdMatch.checkInitPMGrdBuff(&this->ampMatch, s) &&
                       this->cvcPickMatch.checkInitSnBcmBuf(&this->ampMatch, f, s, k) &&
                       this->pickMatch.checkInitSnBcmBuf(&this->ampMatch, f, s, k)
                   ? 1
                   : 0;
      return this->matchType == 3 ? this->pickMatch.checkInitSnBcmBuf(&this->ampMatch, f, s, k)
                                  : this->cvcPickMatch.checkInitSnBcmBuf(&this->ampMatch, f, s, k);
    }
    default:
      this->showMessage(CString("Pattern Match parameter error!"));
      return 0;
  }
}

template <class Base>
int CScanMatchLayer<Base>::showDlgForwardSettings() {
  auto* forward = this->getFwd(true);
  if (forward == nullptr) return 0;
  return this->forwardModel.showDlgFwdSetting(forward, this->infDialog);
}

template <class Base>
int CScanMatchLayer<Base>::showDlgInverseSettings() {
  auto* forward = this->getFwd(true);
  auto* data = this->getInvTime(true);
  if (forward == nullptr || data == nullptr) return 0;
  return this->inverse.showDlgInvSettings(data, forward, this->infDialog);
}

template <class Base>
void CScanMatchLayer<Base>::copyScanSettings(const CScanMatchLayer& other) {
  this->ampMatch = other.ampMatch;
  // The prepared matchers, each linked to this object's own amplitude matcher, so that a
  // worker's copy scans without preparing them again; the pick matchers' copies build their
  // own buffers for the counts of the prepared ones.
  this->grdMatch = other.grdMatch;
  this->pickMatch = other.pickMatch;
  this->cvcPickMatch = other.cvcPickMatch;
  // Must follow the assignments above, since it takes the buffer counts from the source's
  // matchers.
  this->pickMatch.checkInitSnBcmBufAs(other.pickMatch);
  this->cvcPickMatch.checkInitSnBcmBufAs(other.cvcPickMatch);
  // A link that is set is moved to this object's ampMatch; otherwise the copy would go on reading
  // the source's matcher. A null link stays null.
  if (this->grdMatch.m_pAmpMatch != nullptr) this->grdMatch.m_pAmpMatch = &this->ampMatch;
  if (this->pickMatch.m_pAmpMatch != nullptr) this->pickMatch.m_pAmpMatch = &this->ampMatch;
  if (this->cvcPickMatch.m_pAmpMatch != nullptr) this->cvcPickMatch.m_pAmpMatch = &this->ampMatch;
  this->dataSets = other.dataSets;
  this->megData = other.megData;
  this->mdTrial = other.mdTrial;
  this->goodTrialsOnly = other.goodTrialsOnly;
  this->goodChannelsOnly = other.goodChannelsOnly;
  this->withReferenceSensors = other.withReferenceSensors;
  this->markerData = other.markerData;
  this->trialSelectMode = other.trialSelectMode;
  this->copyWindows(other);
  this->parentWnd = other.parentWnd;
  this->infDialog = other.infDialog;
  this->infText = other.infText;
  this->stopFlag = other.stopFlag;
  this->srcImagingType = other.srcImagingType;
  this->matchType = other.matchType;
  if (this->fwdData != other.fwdData) this->setFwd(other.fwdData);  // shared, not owned by the copy
  // Only inverse data that this object owns and is about to replace is deleted; clearing the flag
  // below keeps the destructor from deleting the shared data.
  if (this->ownsTimInvData && this->timInvData != other.timInvData) delete this->timInvData;
  this->timInvData = other.timInvData;
  this->ownsTimInvData = false;
}
