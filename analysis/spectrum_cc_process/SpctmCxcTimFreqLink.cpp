// The time-frequency analysers' road to the spectral cross-channel facade.
#include "analysis/spectrum_cc_process/SpctmCxcTimFreqLink.h"

#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"
#include "analysis/spectrum_cc_process/SpctmCCDataPrcsFace.h"
#include "dataset/trial/MDTrialqv.h"

// Both compute calls run this first, so the facade works with the analyser's present names and
// counters each time. m_face is used unchecked here; the callers test it for null beforehand.
void CSpctmCxcTimFreqLink::handOver() {
  m_face->procName = name;
  m_face->progressWnd = progressWnd;
  m_face->totalTrials = trialCount;
  m_face->curTrialIndex = currentTrial;
  m_face->computedTrials = static_cast<int>(trialsDone);
  // Accumulating adds the window's pairs straight into what the trial holds; a per-trial run
  // keeps the "Cross-channel sum only" choice of the settings dialog.
  if (accumulate) m_face->sumOnly = 1;
}

int CSpctmCxcTimFreqLink::cmpTrlSpctmCCDataX(CMDTrialqv* trial, CMDTrialqv* rslt, int type) {
  if (!m_face) return 0;
  handOver();
  return m_face->cmpTrlSpctmCCDataX(trial, rslt, type);
}

int CSpctmCxcTimFreqLink::cmpTrlSpctmCCData2TrlSum(CMDTrialqv* rslt, int type) {
  if (!m_face) return 0;
  handOver();
  return m_face->cmpTrlSpctmCCData2TrlSum(rslt, type);
}

int CSpctmCxcTimFreqLink::hasCCData(CMDTrialqv* trial, int cls) {
  CMEGSpctmCCDataFaceqv* face = trial ? trial->getTrlSpctmCCDataFace(0) : nullptr;
  // A null trial, a trial without a facade and a facade without data of this class all answer 0.
  return face && face->getCCSpctmTrlData4Class(false, cls) ? 1 : 0;
}

int CSpctmCxcTimFreqLink::scaleCCData(CMDTrialqv* trial, int cls, double factor) {
  CMEGSpctmCCDataFaceqv* face = trial ? trial->getTrlSpctmCCDataFace(0) : nullptr;
  if (!face) return 0;
  // A class of 0 or above is scaled alone; a negative one stands for classes 0 to 2, where those
  // without data are skipped. With data in classes 0 and 2, cls -1 scales two and answers 1.
  if (cls >= 0) return face->scaleSpctmAllClassDataType(cls, factor);
  int done = 0;
  for (int c = 0; c < 3; ++c)
    if (face->getCCSpctmTrlData4Class(false, c)) done += face->scaleSpctmAllClassDataType(c, factor) ? 1 : 0;
  return done > 0 ? 1 : 0;
}

int CSpctmCxcTimFreqLink::addCCData(CMDTrialqv* into, CMDTrialqv* from, int cls, bool initialise) {
  CMEGSpctmCCDataFaceqv* source = from ? from->getTrlSpctmCCDataFace(0) : nullptr;
  CSpctmTrlCCDataqv* data = source ? source->getCCSpctmTrlData4Class(false, cls) : nullptr;
  // Tested before the target's facade is asked for, so a missing source leaves the receiving trial
  // untouched.
  if (!into || !data) return 0;
  CMEGSpctmCCDataFaceqv* target = into->getTrlSpctmCCDataFace(initialise ? 1 : 0);
  if (!target) return 0;
  CSpctmTrlCCDataqv* sum = target->getCCSpctmTrlData4Class(false, cls);
  // A first addition, or a class the target lacks, needs a record prepared from the source and
  // given its parameters before anything can be added; otherwise the pairs go onto the sum already
  // there.
  if (initialise || !sum) {
    sum = target->getCCSpctmTrlData4Class(true, cls);
    if (!sum || !sum->checkInitSpctmCCDataP(data)) return 0;
    sum->setParameters(data);
  }
  return sum->add(data, nullptr, nullptr) ? 1 : 0;
}

int CSpctmCxcTimFreqLink::showDlgCwtGbtCCDSet(CArrayMEDataSetqv* list) {
  return m_face ? m_face->showDlgCwtGbtCCDSet(list) : 0;
}
