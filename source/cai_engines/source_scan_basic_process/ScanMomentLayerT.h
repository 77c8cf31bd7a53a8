// The definitions of CScanMomentLayer (ScanMomentLayer.h). Only the file of a pipeline that
// instantiates the layer includes this one, after its inverse data's header.
#pragma once

#include "source/cai_engines/source_scan_basic_process/ScanMomentLayer.h"

#include "afx/String.h"

template <class Base, bool checkComputedRow>
int CScanMomentLayer<Base, checkComputedRow>::_60aInitSrcSnsLfd4MomBcmp() {
  auto* data = this->timInvData;
  if (data == nullptr || data->getVxlSnsLfPt() == nullptr) return 0;
  for (int64_t v = 0; v < data->getNumVxl(); ++v) {
    auto* record = data->getVxlSnsLf4VxlID(v);
    if (record->isVoxOut()) continue;
    if (!this->inverse.timDat01SetSrcSnsLfd4mom(record)) {
      CString text;
      text.Format("The inverse operator of voxel %I64d cannot be made.", v);
      this->showMessage(text);
      return 0;
    }
  }
  return 1;
}

template <class Base, bool checkComputedRow>
int CScanMomentLayer<Base, checkComputedRow>::_60cInitSelectTrl4SrcScan(int window, CMDTrialqv* trial) {
  this->windowIndex = window;
  this->mdTrial = trial;
  switch (this->matchType) {
    case 0:
    case 1:
      return 1;
    case 2:
      this->grdMatch.m_pAmpMatch = &this->ampMatch;
      return 1;
    case 3:
      this->pickMatch.m_pAmpMatch = &this->ampMatch;
      return 1;
    case 4:
      this->cvcPickMatch.m_pAmpMatch = &this->ampMatch;
      return 1;
    default:
      this->showMessage(CString("Pattern Match parameter error!"));
      return 0;
  }
}

template <class Base, bool checkComputedRow>
int CScanMomentLayer<Base, checkComputedRow>::_61aGetTimSnsMtx4SrcTrlSlc(int64_t voxel, CMDTrialqv* trial,
                                                                        int window) {
  if (this->timInvData == nullptr || window < 0 || window > 2) return 0;
  const auto* record = this->timInvData->getVxlSnsLf4VxlID(voxel);
  if (record == nullptr) return 0;
  return this->_36getPSVL_TrlDataSI2MtTimSns(record, trial, window, &this->dataMtx[window]);
}

template <class Base, bool checkComputedRow>
int CScanMomentLayer<Base, checkComputedRow>::_62GetMom4LfdTimData(int64_t voxel, int window, int64_t row) {
  if (this->timInvData == nullptr || window < 0 || window > 2) return 0;
  auto* record = this->timInvData->getVxlSnsLf4VxlID(voxel);
  const double* b = this->dataMtx[window].getDataPPr(row);
  double* m = this->momMtx[window].getDataPPr(row);
  if (record == nullptr || b == nullptr || m == nullptr) return 0;
  if (checkComputedRow && this->bcmpMtx[window].getDataPPr(row) == nullptr) return 0;
  if (this->dataMtx[window].m_nCols < record->numSns || this->momMtx[window].m_nCols < record->numLf) return 0;
  return this->inverse.timDat02GetMom4LfdBmea(record, b, m);
}
