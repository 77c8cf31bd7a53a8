// The frequency-domain processor's runs: the operator dispatch, one class of one trial, the
// result trial's own sum, and a run over the selected trials of a dataset.
#include "analysis/spectrum_cc_process/SpctmDataCxC.h"

#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"
#include "analysis/spectrum_cc/SpctmTrlCCData.h"
#include "core/markers/MarkerData.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"

#include "afx/SystemDevices.h"

namespace {

using S = CSpctmDataCxC06Select;
using Operator = int (S::*)(int, INT64, INT64, int, CMDChannelqv**, CSpctmTrlCCDataqv*);

// An operator index: its computation as the record keeps the time and frequency points and as it
// zips them, and the texts the record gets.
struct OperatorRow {
  Operator standardRun;
  Operator zippedRun;
  const char* standard;
  const char* measure;  // short name of a connectivity measure, or null
  const char* zipped;
};

const OperatorRow kOperators[17] = {
    {&S::acumTrlSpctmCC_SubAddCov, &S::acumTrlSpctmCCzip_SubAddCov,
     "Two sensor SubAddCov.", nullptr, "Two sensor SubAddCov. "},
    {&S::acumTrlSpctmCC_AddSub0D, &S::acumTrlSpctmCCzip_AddSub0D,
     "Two sensor add-sub.", nullptr, "Two sensor add-sub. "},
    {&S::acumTrlSpctmCC_AddSub2D, &S::acumTrlSpctmCCzip_AddSub2D,
     "Two sensor add-sub.", nullptr, "Two sensor add-sub"},
    {&S::acumTrlSpctmCC_SubAll0D, &S::acumTrlSpctmCCzip_SubAll0D,
     "Two sensor sub all.", nullptr, "Two sensor sub all. "},
    {&S::acumTrlSpctmCC_SubAll2D, &S::acumTrlSpctmCCzip_SubAll2D,
     "Two sensor sub all.", nullptr, "Two sensor sub all. "},
    {&S::acumTrlSpctmCC_AddAll, &S::acumTrlSpctmCCzip_AddAll,
     "Two sensor add all.", nullptr, "Two sensor add all. "},
    {&S::acumTrlSpctmCC_TimAll, &S::acumTrlSpctmCCzip_TimAll,
     "Two sensor time all.", nullptr, "Two sensor time all. "},
    {&S::acumTrlSpctmCC_AddTim, &S::acumTrlSpctmCCzip_AddTim,
     "Two sensor add-time.", nullptr, "Two sensor add-time. "},
    {&S::acumTrlSpctmCC_Covx, &S::acumTrlSpctmCCzip_Covx,
     "Two sensor covariance.", nullptr, "Two sensor covariance. "},
    {&S::acumTrlSpctmCC_Crlx, &S::acumTrlSpctmCCzip_Crlx,
     "Two sensor correlation.", nullptr, "Two sensor correlation. "},
    {&S::acumTrlSpctmNetwk_CrossCorelt, &S::acumTrlSpctmNetwkT1Fn_CrossCorelt,
     "Two sensor cross-correlation (time-all)", "Cross-Correlation", "Two sensor cross-correlation"},
    {&S::acumTrlSpctmNetwk_PhaseSlopIndex, &S::acumTrlSpctmNetwkT1Fn_PhaseSlopIndex,
     "Two sensor phase slope index", "Phase-Slop", "Two sensor phase-lop"},
    {&S::acumTrlSpctmNetwk_PhaseLockValue, &S::acumTrlSpctmNetwkT1Fn_PhaseLockValue,
     "Two sensor phase-lock index", "Phase-Lock", "Two sensor lock-value"},
    {&S::acumTrlSpctmNetwk_PhaseLagIndex, &S::acumTrlSpctmNetwkT1Fn_PhaseLagIndex,
     "Two sensor phase-lag index", "Phase-Lag", "Two sensor phase-lag-index"},
    {&S::acumTrlSpctmNetwk_WeightPhaseLagIndex, &S::acumTrlSpctmNetwkT1Fn_WeightPhaseLagIndex,
     "Two sensor weighted phase-lag index", "Weighted Phase-Lag", "Two sensor weighted PLI"},
    {&S::acumTrlSpctmNetwk_DirectPhaseIndex, &S::acumTrlSpctmNetwkT1Fn_DirectPhaseIndex,
     "Two sensor Direction phase index", "Direction phase index", "Two sensor Direct Phase Index"},
    {&S::acumTrlSpctmNetwk_RhoIndex, &S::acumTrlSpctmNetwkT1Fn_RhoIndex,
     "Two sensor Rho index", "Rho index", "Two sensor Rho Index"},
};

// Runs the present operator into the record, as it keeps or zips the points; a record whose
// operator failed or is unknown is marked as holding none. 0 then.
int applyOperator(S& p, bool zipped, CMDChannelqv** channels, CSpctmTrlCCDataqv* record, INT64 channelCount,
                INT64 spctmChnls, INT64 T, INT64 F) {
  if (!record) return 0;
  record->cxcOperatorType = p.cxcType;
  int ok = 0;
  if (p.cxcType >= 0 && p.cxcType < 17) {
    const OperatorRow& row = kOperators[p.cxcType];
    ok = (p.*(zipped ? row.zippedRun : row.standardRun))(static_cast<int>(spctmChnls), F, T,
                                                         static_cast<int>(channelCount), channels, record);
  }
  if (!ok) record->cxcOperatorType = -1;
  return ok ? 1 : 0;
}

// The causality delay in the record's text (in `format`) and in its field; 0 without causality.
void noteCausality(const S& p, CSpctmTrlCCDataqv& record, const char* format) {
  if (p.causalOn) {
    CString delay;
    delay.Format(format, p.causalDelay);
    record.measureText += delay;
    record.causalityDelay = static_cast<double>(p.causalDelay);
  } else {
    record.causalityDelay = 0.0;
  }
}

}  // namespace

INT64 CSpctmDataCxC06Select::recordTimeSlices(INT64 T) const {
  INT64 slices = T;
  if (causalOn && causalDelay > 0) slices -= causalDelay;
  const bool keepsTime = zipMode == 0 || zipMode == 2;
  if (cxcType == 8 || cxcType == 9) return steppedWindows(slices, cxcWindow);
  if (spctmcxc::windowedIndex(cxcType) && keepsTime) {
    const INT64 W = phaseWindow();
    slices = slices - W + 1;
  }
  return slices;
}

int CSpctmDataCxC06Select::cmpSpctmCxcSelect(CMDChannelqv** channels, CSpctmTrlCCDataqv* record, INT64 channelCount,
                                             INT64 spctmChnls, INT64 timePoints, INT64 freqPoints) {
  if (zipMode == 0) return cmpSpctmCxcSelectStd(channels, record, channelCount, spctmChnls, timePoints, freqPoints);
  if (zipMode >= 1 && zipMode <= 3)
    return cmpSpctmCxcSelectZip(channels, record, channelCount, spctmChnls, timePoints, freqPoints);
  return 0;
}

int CSpctmDataCxC06Select::cmpSpctmCxcSelectStd(CMDChannelqv** channels, CSpctmTrlCCDataqv* record,
                                                INT64 channelCount, INT64 spctmChnls, INT64 T, INT64 F) {
  if (!applyOperator(*this, false, channels, record, channelCount, spctmChnls, T, F)) return 0;
  record->measureText = kOperators[cxcType].standard;
  if (kOperators[cxcType].measure) record->dataKindName[2] = kOperators[cxcType].measure;
  noteCausality(*this, *record, "\nCausality delay:%I64d.");
  return 1;
}

int CSpctmDataCxC06Select::cmpSpctmCxcSelectZip(CMDChannelqv** channels, CSpctmTrlCCDataqv* record,
                                                INT64 channelCount, INT64 spctmChnls, INT64 T, INT64 F) {
  if (!applyOperator(*this, true, channels, record, channelCount, spctmChnls, T, F)) return 0;
  // Each cell already holds the mean of what folded into it; the ratios say how much folded:
  // the record's slices against the time steps (or windows) and its columns against F.
  const INT64 D = causalOn ? causalDelay : 0;
  INT64 steps = T - D;
  if (cxcType == 8 || cxcType == 9) steps = steppedWindows(steps, cxcWindow);
  else if (spctmcxc::windowedIndex(cxcType) && zipMode == 2) steps -= phaseWindow() - 1;
  const double timeRatio = steps > 0 ? static_cast<double>(cxcTimeCount) / static_cast<double>(steps) : 0.0;
  const double freqRatio = F > 0 ? static_cast<double>(cxcFreqCount) / static_cast<double>(F) : 0.0;
  record->measureText = kOperators[cxcType].zipped;
  CString ratios;
  ratios.Format("\nTimeRatio:%f ; FreqRatio:%f", timeRatio, freqRatio);
  record->measureText += ratios;
  noteCausality(*this, *record, "\nCausality delay:%I64d");
  return 1;
}

namespace {

// The record of class cls of the trial's facade, made when missing and create is set.
CSpctmTrlCCDataqv* existingRecord(CMDTrialqv* trial, int cls) {
  CMEGSpctmCCDataFaceqv* face = trial ? trial->getTrlSpctmCCDataFace(0) : nullptr;
  return face ? face->getCCSpctmTrlData4Class(false, cls) : nullptr;
}

}  // namespace

int CSpctmDataCxC07Trl::cmpTrlSpctmCCDataX(CMDTrialqv* trial, CMDTrialqv* result, int cls) {
  spctmClass = cls;
  if (!trial) return 0;
  CSpctmTrialqv* s = trial->getSpctmTrial(false, cls);
  CMDChannelqv** channels = trial->getAllChannelPt();
  const INT64 N = trial->getTotalChannel();
  if (!s || s->m_chnlCount <= 0 || !channels || N <= 0) return 0;
  const INT64 F = s->m_freqPt, T = s->m_timePt;
  if (F <= 0 || T <= 0) return 0;
  if (causalOn && causalDelay <= 0) {
    causalDelay = 0;
    causalOn = 0;
  }
  INT64 slices = recordTimeSlices(T);
  if (slices <= 0) {
    spctmcxc::message("the Size is <= 0?!");
    return 0;
  }
  switch (zipMode) {
    case 0: cxcTimeCount = slices, cxcFreqCount = F; break;
    case 1: cxcTimeCount = 1, cxcFreqCount = F; break;
    case 2: cxcTimeCount = slices, cxcFreqCount = 1; break;
    case 3: cxcTimeCount = 1, cxcFreqCount = 1; break;
    default: spctmcxc::message("Time-frequency CxC type error!?"); return 0;
  }
  // The records are sized from the channels that really hold a spectrum of this grid.
  const INT64 n = static_cast<INT64>(spectralChannels(N, channels, T, F).size());
  if (n <= 0) return 0;
  auto makeOrVerify = [&](CMDTrialqv* owner) -> CSpctmTrlCCDataqv* {
    if (computedTrials != 0) {
      CSpctmTrlCCDataqv* r = existingRecord(owner, cls);
      if (r && r->verifySpctmCCData(n, n, cxcTimeCount, cxcFreqCount, 1, 0)) return r;
      if (r) return nullptr;  // a sum of another size is left as it is
    }
    CMEGSpctmCCDataFaceqv* face = owner->getTrlSpctmCCDataFace(1);
    if (!face) return nullptr;
    // No progress window is handed to the record: the record keeps it and outlives the window,
    // and a later sizing after another record (A-C=X, a sum) would post to a window gone by then.
    CSpctmTrlCCDataqv* r = face->checkInitSpctmCxCData4Class(cls, n, n, cxcTimeCount, cxcFreqCount, true, 1, 0,
                                                             nullptr, nullptr);
    if (r) setSpctmTrl2CCSpctmTrl(s, r);
    return r;
  };
  if (sumOnly && result) {
    CSpctmTrlCCDataqv* r = makeOrVerify(result);
    if (!r) return 0;
    return cmpSpctmCxcSelect(channels, r, N, s->m_chnlCount, T, F) ? 1 : 0;
  }
  CMEGSpctmCCDataFaceqv* face = trial->getTrlSpctmCCDataFace(1);
  if (!face) return 0;
  CSpctmTrlCCDataqv* own =
      face->checkInitSpctmCxCData4Class(cls, n, n, cxcTimeCount, cxcFreqCount, true, 1, 0, nullptr, nullptr);
  if (!own) return 0;
  setSpctmTrl2CCSpctmTrl(s, own);
  if (!cmpSpctmCxcSelect(channels, own, N, s->m_chnlCount, T, F) || stopped()) {
    // A record the operator could not fill, or filled only in part before a stop, is not kept.
    face->deleteSpctmTrlData(cls);
    return 0;
  }
  if (!result) return 1;
  CSpctmTrlCCDataqv* sum = makeOrVerify(result);
  if (!sum) return 0;
  return sum->add(own, nullptr, nullptr) ? 1 : 0;
}

int CSpctmDataCxC07Trl::cmpTrlSpctmCCData2TrlSum(CMDTrialqv* trial, int cls) {
  spctmClass = cls;
  if (!trial) return 0;
  CSpctmTrialqv* s = trial->getSpctmTrial(false, cls);
  CMDChannelqv** channels = trial->getAllChannelPt();
  const INT64 N = trial->getTotalChannel();
  if (!s || s->m_chnlCount <= 0 || !channels || N <= 0) return 0;
  const INT64 F = s->m_freqPt, T = s->m_timePt;
  if (F <= 0 || T <= 0) return 0;
  const INT64 n = static_cast<INT64>(spectralChannels(N, channels, T, F).size());
  if (n <= 0) return 0;
  // The sum keeps the full spectral grid; it is described with that grid and filled as the
  // standard operators fill a record of its size, whatever sizes an earlier call left.
  cxcTimeCount = T;
  cxcFreqCount = F;
  CSpctmTrlCCDataqv* r = nullptr;
  if (computedTrials != 0) {
    r = existingRecord(trial, cls);
    if (!r || !r->verifySpctmCCData(n, n, T, F, 1, 0)) return 0;
  } else {
    CMEGSpctmCCDataFaceqv* face = trial->getTrlSpctmCCDataFace(1);
    if (!face) return 0;
    r = face->checkInitSpctmCxCData4Class(cls, n, n, T, F, true, 1, 0, nullptr, nullptr);
    if (!r) return 0;
    r->cxcOperatorType = cxcType;
    setSpctmTrl2CCSpctmTrl(s, r);
  }
  const int saved = zipMode;
  zipMode = 0;
  const int ok = cmpSpctmCxcSelect(channels, r, N, s->m_chnlCount, T, F);
  zipMode = saved;
  return ok ? 1 : 0;
}

int CSpctmDataCxC08Dataset::_01SpctmCxCPrepare() {
  updateMEGData();
  if (!curTrial || !megData) return 0;
  totalTrials = megData->getTotalTrial();
  firstTrial = 0;
  if (totalTrials == 1) trialMode = 0;
  rstTrial = nullptr;
  keptTrialIndex = megData->getCurrentTrialIndx();
  if (multiTrialResults && trialMode != 0) {
    const int current = megData->getCurrentTrialIndx();
    rstTrial = megData->wkVtTrialRent(static_cast<int>(rstTrialIndex), true);
    if (!rstTrial) return 0;
    // Renting may let the loaded trials go: the current one is looked up again.
    curTrial = current != rstTrialIndex ? megData->getTrialqv(current) : rstTrial;
    if (!curTrial) return 0;
    rstTrial->_cleanSpctmChnlDataAll();
    rstTrial->_cleanSpctmTrlData();
  }
  return 1;
}

int CSpctmDataCxC08Dataset::_02SpctmCxCComplete() {
  if (rstTrial && megData) {
    // The sums become means over the trials that went into them.
    CMEGSpctmCCDataFaceqv* face = rstTrial->getTrlSpctmCCDataFace(0);
    for (int c = 0; face && c < 3; ++c) {
      if (stopped())
        face->deleteSpctmTrlData(c);  // a stopped run keeps no partial sum
      else if (classSums[c] > 1)
        face->scaleSpctmAllClassDataType(c, 1.0 / classSums[c]);
    }
    megData->wkVtTrialReturn(rstTrial);
  }
  rstTrial = nullptr;
  // Opening the trials and the result trial's return unloaded the trials held: the one current
  // before the run is opened again.
  if (megData && keptTrialIndex >= 0) curTrial = megData->getTrialqv(keptTrialIndex);
  keptTrialIndex = -1;
  return 1;
}

int CSpctmDataCxC08Dataset::checkMemory4Run() {
  if (!curTrial) return 1;
  CSpctmTrialqv* s = curTrial->getSpctmTrial(false, 0);
  if (!s) return 1;
  const INT64 T = s->m_timePt, F = s->m_freqPt;
  const INT64 n = static_cast<INT64>(spectralChannels(curTrial->getTotalChannel(), curTrial->getAllChannelPt(), T, F).size());
  INT64 slices = recordTimeSlices(T), columns = F;
  if (zipMode == 1 || zipMode == 3) slices = 1;
  if (zipMode == 2 || zipMode == 3) columns = 1;
  if (n < 1 || slices < 1) return 1;
  // Three classes per trial; a run over trials with a result trial also holds their sums.
  const bool sums = rstTrial != nullptr;
  const double need = estimateResultMB(n, slices, columns, sums) * 3.0;
  const double available = AfxGetAvailableMemoryMB();
  if (available > 0.0 && need > available) {
    CString text;
    text.Format("The cross-channel spectra of %I64d channels x %I64d slices x %I64d frequencies need %.0f MB, but "
                "only %.0f MB are available. Zip over time or frequency, or use fewer channels.",
                n, slices, columns, need, available);
    spctmcxc::message(text);
    return 0;
  }
  return 1;
}

bool CSpctmDataCxC08Dataset::takesTrial(CMDTrialqv* t) const {
  if (!t || t == rstTrial) return false;
  if (goodTrials && !t->isGoodTrial()) return false;
  if (recordedTrials && t->isVirtualTrial()) return false;
  return true;
}

int CSpctmDataCxC08Dataset::computeClasses(CMDTrialqv* t, CMDTrialqv* result) {
  // A trial counts when at least one of its classes was computed.
  int done = 0;
  for (int c = 0; c < 3; ++c) {
    if (cmpTrlSpctmCCDataX(t, result, c) && !stopped()) {
      ++done;
      ++classSums[c];
    }
    if (stopped()) break;
  }
  return done;
}

int CSpctmDataCxC08Dataset::cmpSpctmCC4MEG() {
  if (!_01SpctmCxCPrepare()) return 0;
  if (!checkMemory4Run()) {
    _02SpctmCxCComplete();
    setProInfo("Compute spectral CxC error!");
    return 0;
  }
  const int ok = runSelectedTrials();
  _02SpctmCxCComplete();
  return ok;
}

int CSpctmDataCxC08Dataset::runSelectedTrials() {
  if (!megData || !curTrial) return 0;
  if (!megData->claimProcessing()) {
    spctmcxc::message("The data are being processed: wait until that has finished.");
    return 0;
  }
  computedTrials = 0;
  classSums[0] = classSums[1] = classSums[2] = 0;
  CString text;
  bool ok = false;
  switch (trialMode) {
    case 0:
      sumOnly = 0;
      totalTrials = 1;
      curTrialIndex = 0;
      if (computeClasses(curTrial, nullptr)) computedTrials = 1;
      ok = computedTrials > 0;
      text.Format("%s has been analyzed with %s  successfully!", curTrial->getTrialName(), procName);
      break;
    case 1:
      for (int i = firstTrial; i < totalTrials && !stopped(); ++i) {
        if (rstTrial && i == rstTrialIndex) continue;
        curTrialIndex = i;
        CMDTrialqv* t = megData->getTrialqv(i);
        if (!takesTrial(t)) continue;
        curTrial = t;
        if (computeClasses(t, rstTrial)) ++computedTrials;
      }
      ok = computedTrials > 0;
      text.Format("Total:%d successfully computed:%d with %s", totalTrials, computedTrials, procName);
      break;
    case 2: {
      if (!trigClass) break;
      const INT64 marks = trigClass->getTotalTrgMrkPts();
      int last = -1;
      for (INT64 m = 0; m < marks && !stopped(); ++m) {
        const MarkTrigClass* mark = trigClass->getMarkPt(static_cast<int>(m));
        if (!mark) continue;
        const int d = mark->trial;
        curTrialIndex = d;
        if (d < 0 || d >= totalTrials || (rstTrial && d == rstTrialIndex)) continue;
        if (onePerTrial) {
          if (d == last) continue;
          last = d;
        }
        CMDTrialqv* t = megData->getTrialqv(d);
        if (!takesTrial(t)) continue;
        curTrial = t;
        if (computeClasses(t, rstTrial)) ++computedTrials;
      }
      ok = computedTrials > 0;
      text.Format("%s trigger:%d :computed:%d with %s ", trigClass->getName(), static_cast<int>(marks),
                  computedTrials, procName);
      break;
    }
    default:
      megData->setProcessing(0);
      spctmcxc::message("Selected trial-trigger error!");
      return 0;
  }
  if (stopped()) {
    ok = false;
    text.Format("%s stopped: the run was ended before it was complete (%d trials computed).", procName,
                computedTrials);
  } else if (!ok) {
    text = "Computing cross-channel spectral data error!";
  }
  megData->setProcessing(0);
  spctmClass = 0;
  setProInfo(text);
  return ok ? 1 : 0;
}
