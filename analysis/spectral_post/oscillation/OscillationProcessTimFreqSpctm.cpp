// Oscillation processing of time-frequency spectra.
#include "analysis/spectral_post/oscillation/OscillationProcessTimFreqSpctm.h"

#include "afx/MessageBox.h"
#include "core/markers/MarkerData.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"

#include <cmath>

namespace {

// Bounds the part loops of offsetOrTrend and background, so they visit parts 0, 1 and 2 and stop
// before part 3.
constexpr int kValueParts = 3;  // the phase is never processed

}  // namespace

// Without a list the dataset set earlier stays in use, but the trial and its spectrum are looked
// up anew on each call.
int COscillationProcessTimFreqSpctm::updateMEGData() {
  if (m_pDataSetList) m_pMEGData = m_pDataSetList->getSessionData(m_pDataSetList->getCurrentID());
  m_pTrial = m_pMEGData ? m_pMEGData->getTrialqv(-1) : nullptr;
  m_pSpctmTrial = nullptr;
  // Stops at the first layer that has a spectrum: with none on layer 0 and one on layer 1, layer 1
  // is taken. A null trial ends the loop at once and the method gives 0.
  for (int layer = 0; m_pTrial && layer < 3 && !m_pSpctmTrial; ++layer) m_pSpctmTrial = m_pTrial->getSpctmTrial(false, layer);
  return m_pSpctmTrial ? 1 : 0;
}

int COscillationProcessTimFreqSpctm::setProgressInfo(const char* text, INT64 total, INT64 index) {
  CString s;
  // The casts make the arguments match %lld whatever type INT64 is. The total comes first: index 4
  // of 64 reads "text:64->4...".
  s.Format("%s:%lld->%lld...", text, static_cast<long long>(total), static_cast<long long>(index));
  return setDlgInfo(s);
}

int COscillationProcessTimFreqSpctm::setDlgInfo(const CString& text) {
  if (m_progress) m_progress(text);
  return 1;
}

void COscillationProcessTimFreqSpctm::tellUser(const char* text) {
  if (m_message) {
    m_message(text);
  } else {
    AfxMessageBox(text);
  }
}

// 0 stands both for a removal that is switched off and for one that was refused.
int COscillationProcessTimFreqSpctm03DcOffset::dcOff(CMDTrialqv* trial) {
  if (!m_removeDc) return 0;
  return offsetOrTrend(trial, false);
}

int COscillationProcessTimFreqSpctm03DcOffset::linearTrendOff(CMDTrialqv* trial) {
  if (!m_removeTrend) return 0;
  return offsetOrTrend(trial, true);
}

int COscillationProcessTimFreqSpctm03DcOffset::offsetOrTrend(CMDTrialqv* trial, bool trend) {
  if (!trial) return 0;
  INT64 channels = 0, minTime = 0, maxTime = 0, minFreq = 0, maxFreq = 0;
  trial->getSpctmChnTimFrq(channels, minTime, maxTime, minFreq, maxFreq);
  // Checked before the default range is built, since a time count of 0 would give an end of -1.
  if (channels <= 0 || minTime <= 0 || minFreq <= 0) return 0;
  // Both ends are inclusive: a minTime of 8 gives rows 0 to 7. Range mode 1 replaces them with the
  // remover's own range once that has passed its check.
  INT64 begin = 0, end = minTime - 1;
  if (m_rangeMode == 1) {
    if (!m_offset.checkCorrectDataRnge(minTime)) return 0;
    begin = m_offset.rangeStart;
    end = m_offset.rangeEnd;
  }
  if (begin < 0) return 0;
  const char* text = trend ? "Spectral linear tread removal" : "Spectral DC offset";
  const int total = trial->getTotalChannel();
  for (int c = 0; c < total; ++c) {
    CMDChannelqv* ch = trial->getChannel(c);
    if (!ch) continue;
    for (int layer = 0; layer < 3; ++layer) {
      CSpctmChnlqv* s = ch->getSpctmChnl(false, layer);
      for (int part = 0; s && part < kValueParts; ++part) {
        INT64 rows = 0, cols = 0;
        double* p = s->getSpctmDataPtr(part, &rows, &cols);
        // A part with too few rows for the range is passed over and the others go on, so a range
        // ending at row 9 skips a part of 10 rows or fewer only when row 9 is missing, that is at
        // 9 rows or fewer.
        if (!p || rows <= 0 || cols <= 0 || end >= rows) continue;
        if (trend) {
          m_offset.linearTrendOffTimeFreqx(p, rows, cols, begin, end);
        } else {
          m_offset.dcOffsetTimeFreqx(p, rows, cols, begin, end);
        }
      }
    }
    setProgressInfo(text, total, c);
  }
  return 1;
}

int COscillationProcessTimFreqSpctm06PowerInhibitory::background(CMDTrialqv* trial, int rule) {
  // Inclusive window, so rows 1 to 3 count as 3. An end before its begin gives a length of 0 or
  // less and is refused below, which also keeps the division by the time length valid.
  m_bkTimeLength = m_bkTimeEnd - m_bkTimeBegin + 1;
  m_bkFreqLength = m_bkFreqEnd - m_bkFreqBegin + 1;
  if (!trial || m_bkTimeLength <= 0 || m_bkFreqLength <= 0 || m_bkTimeBegin < 0 || m_bkFreqBegin < 0) return 0;
  // Indexed by the rule, so a new rule needs its caption here as well.
  static const char* const kTexts[] = {"Background oscillation removing (PR)", "Background oscillation removing (PO)",
                                       "Background oscillation removing (DR)"};
  const int total = trial->getTotalChannel();
  for (int c = 0; c < total; ++c) {
    CMDChannelqv* ch = trial->getChannel(c);
    if (!ch) continue;
    for (int part = 0; part < kValueParts; ++part) {
      CSpctmChnlqv* control = ch->getSpctmChnlC(false);
      INT64 nt = 0, nf = 0;
      const double* cp = control ? control->getSpctmDataPtr(part, &nt, &nf) : nullptr;
      // A channel part without control data is skipped without a message, and the trial can still
      // return 1.
      if (!cp || nt <= 0 || nf <= 0) continue;
      // The upper bounds are tested here because the size is known only once the control's table
      // is at hand. A refusal ends the trial, and channels handled before it keep their new
      // results.
      if (m_bkTimeEnd >= nt) {
        tellUser("Selected background-time-window is too large!");
        return 0;
      }
      if (m_bkFreqEnd >= nf) {
        tellUser("Selected background-frequency-window is too large!");
        return 0;
      }
      // Refilled with zeros for each part, so frequencies outside the window have a background of
      // 0. There PO and DR copy the active value, and PR leaves the result as it was.
      m_work.assign(static_cast<size_t>(nf), 0.0);
      for (INT64 f = m_bkFreqBegin; f <= m_bkFreqEnd; ++f) {
        double sum = 0;
        for (INT64 t = m_bkTimeBegin; t <= m_bkTimeEnd; ++t) {
          // Tables are stored row by row with time as the row: with nf = 4, time 2 and frequency 1
          // is element 9.
          const double v = cp[t * nf + f];
          // DR averages signed values, the other rules magnitudes: -2 and 2 give a background of 0
          // for DR and 2 for PR and PO.
          sum += rule == 2 ? v : std::fabs(v);
        }
        m_work[f] = sum / static_cast<double>(m_bkTimeLength);
      }
      CSpctmChnlqv* active = ch->getSpctmChnlA(false);
      INT64 at = 0, af = 0;
      const double* ap = active ? active->getSpctmDataPtr(part, &at, &af) : nullptr;
      if (!ap || at <= 0 || af <= 0) continue;
      // Unlike the control and the active spectrum, the result is asked for with true, so that a
      // channel without one can get it here.
      CSpctmChnlqv* result = ch->getSpctmChnlR(true);
      if (!result) {
        tellUser("Prepare the result spectral error!?");
        continue;
      }
      INT64 rt = 0, rf = 0;
      double* rp = result->getSpctmDataPtr(part, &rt, &rf);
      if (!rp) continue;
      // The loop below runs over the result's size but also indexes the active table, so unequal
      // sizes would read the wrong cells or run past its end.
      if (rt != at || rf != af) {
        tellUser("The active and result spectra must have the same size!");
        return 0;
      }
      // The background row is addressed by the active's columns, so it must be as wide.
      if (af != nf) {
        tellUser("The active and control spectra must have the same number of frequencies!");
        return 0;
      }
      for (INT64 t = 0; t < rt; ++t) {
        for (INT64 f = 0; f < rf; ++f) {
          const double a = ap[t * af + f], b = m_work[f];
          double& r = rp[t * rf + f];
          if (rule == 1) {
            // PO shrinks the value towards 0 without crossing it: with b = 2, 5 becomes 3, -5
            // becomes -3 and 1.5 becomes 0.
            r = b >= std::fabs(a) ? 0 : (a > 0 ? a - b : a + b);
          } else if (rule == 2) {
            r = a - b;
          } else if (b > 0) {
            // Guarded by b > 0 because the ratio is undefined for a background of 0; such cells
            // keep their previous result.
            r = a / b;
          }
        }
      }
    }
    setProgressInfo(kTexts[rule], total, c);
  }
  return 1;
}

int COscillationProcessTimFreqSpctm08TrlPrcs::checkPrcsTrlSpctm(CMDTrialqv* trial) {
  if (!trial) return 0;
  if (m_goodTrialsOnly && !trial->isGoodTrial()) return 0;
  // The current-trial selection (0) is exempt, so a virtual trial can be processed when it is the
  // chosen one.
  if (m_recordedTrialsOnly && m_trialSelection != 0 && trial->isVirtualTrial()) return 0;
  // Trend and offset go first because they change the active and control tables in place, and the
  // background step then reads the corrected values. Their return values are ignored: 0 also means
  // switched off.
  linearTrendOff(trial);
  dcOff(trial);
  int ok = 1;
  // Counting a trial whose background window was refused would report a removal that never ran as done.
  if (m_removeBackground) {
    ok = m_bkRule == 0 ? bkGrdPowerRatio_AC2M(trial) : m_bkRule == 1 ? bkGrdPowerOffset_AC2M(trial) : bkGrdDcOffset_AC2M(trial);
  }
  // Called even when the background was refused, since the trend and offset steps may already have
  // changed the channels.
  if (m_pMEGData) m_pMEGData->computTrialSpctmAllDataType(trial, false, false, false, false, 2);
  return ok;
}

int COscillationProcessTimFreqSpctmqv::startOscillationProcess() {
  m_stopped = false;
  // Success here guarantees a dataset and a trial, which the code below uses without testing
  // again.
  if (!updateMEGData()) return 0;
  const int trials = m_pMEGData->getTotalTrial();
  // In the member: the trial check reads it too (recorded-trials-only never skips the one trial).
  if (trials == 1) m_trialSelection = 0;
  const int selection = m_trialSelection;
  // From a successful claim on there is no return before the flag is cleared near the end; an
  // early return added in between would leave the dataset marked as processing.
  if (!m_processingHeld && !m_pMEGData->claimProcessing()) {
    tellUser("MEG data processing in progress...");
    return 0;
  }
  m_processed = 0;
  CString done;
  bool ok = false;
  // Each trial found becomes the trial member; a stop request ends the walk before the next one.
  auto process = [&](int index) {
    if (stopRequested()) {
      m_stopped = true;
      return false;
    }
    m_pTrial = m_pMEGData->getTrialqv(index);
    if (m_pTrial && checkPrcsTrlSpctm(m_pTrial)) ++m_processed;
    // A trial that is missing, skipped or refused does not end the walk; only a stop request does.
    return true;
  };
  if (selection == 0) {
    if (checkPrcsTrlSpctm(m_pTrial)) m_processed = 1;
    done.Format("Spectral processing for trial %s with %s has done!", m_pTrial->getTrialName().toUtf8().c_str(),
                m_label.toUtf8().c_str());
    ok = true;
  } else if (selection == 1) {
    for (int i = 0; i < trials && process(i); ++i) {
    }
    done.Format("Spectral processing for %d out of %d have been done successfully  with %s", m_processed, trials,
                m_label.toUtf8().c_str());
    ok = true;
  } else if (selection == 2) {
    if (m_pMarker) {
      for (INT64 i = 0; i < m_pMarker->getTotalTrgMrkPts(); ++i) {
        const MarkTrigClass* mark = m_pMarker->getMarkPt(static_cast<int>(i));
        // Marks that point outside the dataset are passed over: with 3 trials, indices 0 to 2 are
        // accepted.
        if (!mark || mark->trial < 0 || mark->trial >= trials) continue;
        if (!process(mark->trial)) break;
      }
      done.Format("Spectral processing for %s (%d trials) have been done sucessfully with %s ",
                  m_pMarker->getName().toUtf8().c_str(), m_processed, m_label.toUtf8().c_str());
      ok = true;
    }
  } else {
    tellUser("Selected trial-trigger error!");
  }
  // The walk opened each trial it found, which unloaded the one before: the trial member is the
  // current trial, and its first spectrum the spectrum member.
  m_pTrial = m_pMEGData->getCurrentTrialPt();
  // The spectrum found before the walk may belong to a trial that has since been unloaded, so it
  // is looked up again.
  m_pSpctmTrial = nullptr;
  for (int layer = 0; m_pTrial && layer < 3 && !m_pSpctmTrial; ++layer) m_pSpctmTrial = m_pTrial->getSpctmTrial(false, layer);
  // Nothing processed is not a success, nor is a run that was stopped part way.
  if (ok && (m_processed == 0 || m_stopped)) ok = false;
  if (!m_processingHeld) m_pMEGData->setProcessing(0);
  if (!ok) {
    setDlgInfo("Spectral processing error!");
    return 0;
  }
  setDlgInfo(done);
  return 1;
}
