// The frequency-domain cross-channel processor's first layer: binding to the dataset list,
// progress, the record's description and the memory estimate.
#include "analysis/spectrum_cc_process/SpctmDataCxC.h"

#include "analysis/data_process/ProcessorRoute.h"
#include "analysis/spectrum_cc/SpctmTrlCCData.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"

#include "afx/MessageBox.h"
#include "afxui/Wnd.h"
#include "ui/SettingsDialogParts.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <thread>

namespace spctmcxc {

namespace {
// Declared but never defined: it serves only as a template argument, which makes this processor's
// Route a type of its own.
struct RouteTag;
using Route = ProcessorRoute<RouteTag>;
}  // namespace

void setComputeThreads(int threads) { Route::setThreads(threads); }
int computeThreads() { return Route::threads(); }

void setMessageSink(MessageSink sink, void* context) { Route::setSink(sink, context); }
void message(const CString& text) { Route::message(text); }

}  // namespace spctmcxc

SpctmCxcCells namePairCells(CSpctmChnChnDataqv& pair, const SpctmCxcChannel& first, const SpctmCxcChannel& second,
                            INT64 rows, INT64 columns) {
  // These are positions in the trial's channel array, not in the shorter list of channels that
  // hold a spectrum.
  pair.firstChannel = first.position;
  pair.secondChannel = second.position;
  // A request above the record's size is cut to it, so the full-size callers pass 1 << 62. For a
  // 50 x 30 pair, rows 0 and columns 8 give 1 x 8. An empty pair gives 0 cells, which callers must
  // skip before taking an index modulo the count.
  return {rows > 0 ? std::min(rows, pair.timePt) : std::min<INT64>(1, pair.timePt),
          columns > 0 ? std::min(columns, pair.freqPt) : std::min<INT64>(1, pair.freqPt)};
}

CSpctmDataCCBasic::CSpctmDataCCBasic() {
  // Base constructors run first, so the derived constructors in this file replace this name.
  procName = "Spectral cmpDsCoh4SlctWnd";
  cov.m_nRemoveMean = 1;
}

CSpctmDataCCBasic::~CSpctmDataCCBasic() = default;

CSpctmDataCxC02Prcs::CSpctmDataCxC02Prcs() { procName = "Cross-channel spectrum"; }

CSpctmDataCxCqv::CSpctmDataCxCqv() { procName = "Cross-channel spectrum"; }

CString CSpctmDataCCBasic::operatorText(int index) {
  // The place in this table is the operator code: 12 is the phase lock value here and in the
  // connectivity measures. Reordering the texts would mislabel results.
  static const char* const texts[17] = {"SubAddCov",         "Add Sub0D",         "Add Sub2D",
                                        "Sub All0D",         "Sub All2D",         "Add All",
                                        "Time All",          "Add Time",          "Covariance",
                                        "Correlation",       "Cross-Correlation", "Phase Slope Index",
                                        "Phase Lock Value",  "Phase Lag Index",   "Weighted PLI",
                                        "Direction Phase Index", "Rho Index"};
  if (index < 0 || index > 16) return CString();
  return CString(texts[index]);
}

double CSpctmDataCCBasic::estimateResultMB(INT64 n, INT64 timePoints, INT64 freqPoints, bool withSum) {
  if (n < 1 || timePoints < 1 || freqPoints < 1) return 0.0;
  // Each count becomes a double before multiplying, so large products cannot overflow an integer.
  // 100 channels, 200 time points and 50 frequencies make 200,000,000 values, about 1526 MB, or
  // 3052 MB with a sum.
  const double values = static_cast<double>(n) * static_cast<double>(n) * static_cast<double>(timePoints) *
                        static_cast<double>(freqPoints) * 2.0;  // real and imaginary grids
  // Row tables of the grids and the pair records themselves are small beside the values.
  return values * 8.0 / (1024.0 * 1024.0) * (withSum ? 2.0 : 1.0);
}

int CSpctmDataCCBasic::updateMEGData() {
  // Walks from list to session to trial; a null list leaves megData as it is, and the trial is
  // then taken from that session.
  if (dataSetList) megData = dataSetList->getSessionData(-1);
  if (megData) curTrial = megData->getTrialqv(-1);
  return curTrial ? 1 : 0;
}

int CSpctmDataCCBasic::initMEGDataCoherenceqv(CArrayMEDataSetqv* list) {
  dataSetList = list;
  if (list) megData = list->getSessionData(-1);
  if (megData) curTrial = megData->getTrialqv(-1);
  // The result 1 also covers the case of no session or trial, where the counts and ranges below
  // keep their earlier values. Only a trial without a spectrum of spctmClass gives 0.
  if (!curTrial || !megData) return 1;
  trialCount = trialMode != 0 ? megData->getTotalTrial() : 1;
  sampleRate = megData->getSampleRate();
  allTimePoints = 1;
  CSpctmTrialqv* s = curTrial->getSpctmTrial(false, spctmClass);
  if (!s) return 0;
  // This changes the selection stored in the trial's spectrum, then reads it back, so the
  // processor's range is the one the spectrum reports.
  s->setTrialSpctmSelectTime(0, s->m_timePt - 1);
  s->getTrialSpctmSelectTime(timeBegin, timeEnd);
  megData->getTrialSpctmSelectTime2LatencyMsec(timeBeginMs, timeEndMs, spctmClass, spctmDataType);
  // Both ends are included: 0 to 199 makes 200 points. The frequency count below follows the same
  // rule.
  timeCount = timeEnd - timeBegin + 1;
  allFrequency = 1;
  // The count is taken again from the channels' spectra first: the pairs are made from them.
  s->setTrialSpctmSelectFreq(0, curTrial->getSpctmFreqIndexMax(true, spctmClass));
  s->getTrialSpctmSelectFreq(freqBegin, freqEnd);
  freqCount = freqEnd - freqBegin + 1;
  s->getTrialSpctmSelectFreqHz(freqLowHz, freqHighHz);
  spctmChnlCount = s->m_chnlCount;
  return 1;
}

int CSpctmDataCCBasic::setProInfo(CString text) {
  // Without a progress window a null handle is passed on, and the outcome of the post is reduced
  // to 1 or 0.
  return settingsparts::postText(progressWnd ? progressWnd->GetSafeHwnd() : nullptr, kSpctmCxcRunProgress, text) ? 1
                                                                                                                : 0;
}

int CSpctmDataCCBasic::updateProgress(int channelCount, int channel) {
  // The window's visibility is not asked: this runs on the worker, and reading a window's state
  // there would race with the interface thread that shows and hides it.
  if (!progressWnd || !progressWnd->GetSafeHwnd()) return 0;
  // The text travels as a copy in the message: the window never reads a text being rewritten.
  CString text;
  // With 40 trials, trial 3, class 0, 64 channels and channel 5, the part after the name reads
  // "40->3 (0:64->5)...". The last number is a channel position in the general connectivity loop,
  // but a frequency index when phaseByFrequency reports.
  text.Format("%s %d->%d (%d:%d->%d)...", procName, totalTrials, curTrialIndex, spctmClass, channelCount, channel);
  progressText = text;
  return setProInfo(text);
}

int CSpctmDataCCBasic::setSpctmTrl2CCSpctmTrl(const CSpctmTrialqv* s, CSpctmTrlCCDataqv* r) {
  if (!s || !r) return 0;
  r->cxcOperatorType = cxcType;
  // These sizes are the result's, not the source spectrum's, so cxcTimeCount and cxcFreqCount must
  // be settled before this call.
  r->trialSpctmTimePt = cxcTimeCount;
  r->trialSpctmFreqPt = cxcFreqCount;
  // The three leading words by name, not by place: the trial's first word is its computation type.
  r->srcSpctmSelect = s->m_spctmClass;
  r->spctmCmptType = s->m_cmptType;
  r->accumSpctm = s->m_cmptMode;
  r->timeDataLength = s->m_winLength;
  r->timeDataBegin = s->m_winBegin;
  r->timeDataEnd = s->m_winEnd;
  r->timeEdgePt = s->m_beginOffset;
  r->timeAuxPt = s->m_beginOffset2;
  r->trialSpctmTimeStep = s->m_timeStep;
  // Without a session the record's two latencies are left as they were; otherwise seconds become
  // milliseconds, 0.25 giving 250.
  if (megData) {
    r->latencyBeginMs = megData->getLatency4ptSecond(s->m_winBegin) * 1000.0;
    r->latencyEndMs = megData->getLatency4ptSecond(s->m_winEnd) * 1000.0;
  }
  r->timeScale = s->m_sampleRate;
  r->auxScale = s->m_sampleRate2;
  r->auxValue = s->m_analysisValue;
  r->freqBeginHz = s->m_freqLow;
  r->freqEndHz = s->m_freqHigh;
  r->logFreqScale = s->m_logFreq;
  r->freqStepHz = s->m_freqStep;
  r->freqRatio = s->m_freqRatio;
  r->spctmInfoA = static_cast<int>(s->m_analysisSetting);
  r->spctmResultType = s->m_resultType;
  r->spctmInfoB = s->m_reserved2;
  // The selection is copied as it stands in the spectrum now; a later change there does not reach
  // the record.
  r->selTimeBegin = s->m_selTimeBegin;
  r->selTimeEnd = s->m_selTimeEnd;
  r->selFreqBegin = s->m_selFreqBegin;
  r->selFreqEnd = s->m_selFreqEnd;
  r->spctmChnlCount = s->m_chnlCount;
  // The three flags are told apart by index alone, so their order in m_analysisFlag must match
  // these three lines.
  r->goodChnlOnly = s->m_analysisFlag[0];
  r->withReference = s->m_analysisFlag[1];
  r->sensorKind = s->m_analysisFlag[2];
  r->spctmTrialCount = s->m_trialCount;
  r->goodTrialsOnly = s->m_goodTrialsOnly;
  r->recordedTrials = s->m_trialFilter;
  return 1;
}
