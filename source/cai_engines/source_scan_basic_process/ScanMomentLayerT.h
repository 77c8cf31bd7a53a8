// The definitions of CScanMomentLayer (ScanMomentLayer.h). Only the file of a pipeline that
// instantiates the layer includes this one, after its inverse data's header.
#pragma once

#include "source/cai_engines/source_scan_basic_process/ScanMomentLayer.h"

#include "afx/String.h"
#include "source/cai_engines/source_scan_basic_process/SrcMomentDirPrcs.h"
#include "source/pattern_match/source_sensor_pattern_match/SrcSnsAmpMatch.h"

// Turns a trial into moments and match values, one voxel at a time. _60a makes the voxel operators
// once, _60c binds window and trial, _61a fills dataMtx with the voxel's sensor data, _62 turns a
// row of it into a row of momMtx, and rowMatchValues and momentValues write the results for that
// row. The steps hand data on through the window's matrices, which hold just the latest voxel, so
// they must run in this order before the next voxel starts.
template <class Base>
int CScanMomentLayer<Base>::_60aInitSrcSnsLfd4MomBcmp() {
  auto* data = this->timInvData;
  if (data == nullptr || data->getVxlSnsLfPt() == nullptr) return 0;
  for (int64_t v = 0; v < data->getNumVxl(); ++v) {
    auto* record = data->getVxlSnsLf4VxlID(v);
    // A voxel marked as out gets no operator, so it must not be passed to the moment step.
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

template <class Base>
int CScanMomentLayer<Base>::_60cInitSelectTrl4SrcScan(int window, CMDTrialqv* trial) {
  // Window and trial are stored before the match type is checked, so they stay changed even when 0
  // is returned. The window's range is checked by the later steps, not here.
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

template <class Base>
int CScanMomentLayer<Base>::_61aGetTimSnsMtx4SrcTrlSlc(int64_t voxel, CMDTrialqv* trial,
                                                                        int window) {
  if (this->timInvData == nullptr || window < 0 || window > 2) return 0;
  const auto* record = this->timInvData->getVxlSnsLf4VxlID(voxel);
  if (record == nullptr) return 0;
  return this->_36getPSVL_TrlDataSI2MtTimSns(record, trial, window, &this->dataMtx[window]);
}

template <class Base>
int CScanMomentLayer<Base>::_62GetMom4LfdTimData(int64_t voxel, int window, int64_t row) {
  if (this->timInvData == nullptr || window < 0 || window > 2) return 0;
  auto* record = this->timInvData->getVxlSnsLf4VxlID(voxel);
  const double* b = this->dataMtx[window].getDataPPr(row);
  double* m = this->momMtx[window].getDataPPr(row);
  if (record == nullptr || b == nullptr || m == nullptr) return 0;
  // The computed-field row is not used here, but rowMatchValues writes to it, so a missing row
  // already fails at this point.
  if (this->bcmpMtx[window].getDataPPr(row) == nullptr) return 0;
  // The matrices may be wider than the voxel needs, not narrower: with 40 sensors and 3
  // components, 64 data columns pass and 32 fail.
  if (this->dataMtx[window].m_nCols < record->numSns || this->momMtx[window].m_nCols < record->numLf) return 0;
  return this->inverse.timDat02GetMom4LfdBmea(record, b, m);
}

template <class Base>
template <class ToField, class Prepare, class Read>
int64_t CScanMomentLayer<Base>::rowMatchValues(ToField& toField, int64_t voxel, int window,
                                                                 int64_t row, int64_t count, int64_t& written,
                                                                 double* out, Prepare prepare, Read read) {
  if (window < 0 || window > 2 || out == nullptr || this->timInvData == nullptr) return 0;
  double* b = this->dataMtx[window].getDataPPr(row);
  double* computed = this->bcmpMtx[window].getDataPPr(row);
  const double* m = this->momMtx[window].getDataPPr(row);
  if (m == nullptr || b == nullptr || computed == nullptr) return 0;
  // The room is checked before anything is written. On this and the earlier returns `written` is
  // left untouched, so callers must go by the return value.
  if (count < CSrcSnsAmpMatch::kResults) return 0;
  written = 0;
  const int type = this->matchType;
  if (type == 0 || type == 3 || type == 4) {
    if (this->fwdData == nullptr || this->mdTrial == nullptr) return 0;
    const auto* fwd = this->fwdData->getVoxSnsLfx4ID(voxel);
    if (fwd == nullptr) return 0;
    // The order matters: the matcher is prepared, then computes the field of the row's moments on
    // the forward sensors, then picks from that field, and then reads the trial.
    auto run = [&](auto& matcher) -> int64_t {
      prepare(matcher);
      // normFactor was divided out of the data matrices but not out of the trial, which the pick
      // matchers read directly. The scale makes up for that: a factor of 4 gives 0.25, while
      // another trial or a factor not above 0 gives 1.
      matcher.m_dMeasuredScale = this->normTrial.is(this->mdTrial) && this->normFactor > 0.0 ? 1.0 / this->normFactor : 1.0;
      if (!matcher.getMom_AllFwdSnsBcm(fwd, &this->momMtx[window], row) || !matcher.findAllSns2BcmPickBeam() ||
          !read(matcher))
        return 0;
      // The result of bcmPickSnsPm serves only as a success test, and the count comes from
      // `written`; the cross-channel call's result is returned as the count itself.
      if (type == 3) return matcher.bcmPickSnsPm(written, out) > 0 ? written : 0;
      return matcher.bcmPickSnsCxcPM(written, out);
    };
    // Type 0 shares the cross-channel matcher with type 4, although prepareMatchers readies both
    // pick matchers for it.
    return type == 3 ? run(this->pickMatch) : run(this->cvcPickMatch);
  }
  if (type != 1 && type != 2) return 0;
  const auto* record = this->timInvData->getVxlSnsLf4VxlID(voxel);
  if (record == nullptr) return 0;
  const int64_t s = record->numSns;
  if (s > this->dataMtx[window].m_nCols || s > this->bcmpMtx[window].m_nCols) return 0;
  // Fills the bcmpMtx row with the field of the moments, which the matchers below compare with the
  // measured row b.
  if (!toField.getBcmp4MomLfd01(record, m, computed)) return 0;
  auto& amp = this->ampMatch;
  if (type == 1)
    return amp.m_bPickSns ? amp.patternMatch02KeySns(s, b, computed, written, out)
                          : amp.patternMatch01AllSns(s, b, computed, written, out);
  return amp.m_bPickSns ? this->grdMatch.cxcPm02KeySns(s, b, computed, written, out)
                        : this->grdMatch.cxcPm01allSns(s, b, computed, written, out);
}

template <class Base>
int64_t CScanMomentLayer<Base>::momentValues(int window, int64_t row, int64_t used, int64_t& count,
                                                               double* out) {
  int64_t remaining = count - used;
  auto& dir = this->momDirPrcs;
  // With room for 12 and 9 match values used, 3 remain, which fits three components. With room for
  // 10 only 1 remains, enough for a magnitude alone; otherwise count falls back to 9.
  const int64_t needed = dir.m_nMomImgType == CSrcMomentDirPrcs::kMagnitude ? 1 : this->momMtx[window].m_nCols;
  if (remaining < needed) {
    count = used;
    return count;
  }
  // The correction takes out[0], the first match value, so the match values must be in place
  // before this call.
  const int64_t more = dir.m_bMatchCorrect ? dir.mom2SrcImg_crl(&this->momMtx[window], row, remaining, out + used, out[0])
                                           : dir.mom2SrcImg(&this->momMtx[window], row, remaining, out + used);
  count = used + more;
  return count;
}
