// The shared re-sampling steps of a record's timing (see RecordResampleTiming.h).
#include "core/sensors/electric/RecordResampleTiming.h"

#include "afx/MessageBox.h"
#include "afx/String.h"
#include "core/sensors/electric/MEGRecordInfo.h"

// Keeps the recorded timing apart from the current one, so that re-sampling starts from the
// recorded values. keepRecordedTiming must run before setResampledTiming, which divides what it
// saved.
void keepRecordedTiming(CMEGRecordInfo& info) {
  if (info.orgSamplesPerTrial > 0) return;
  info.orgSamplesPerTrial = info.samplesPerTrial;
  info.orgPreTrigPts = info.preTrigPts;
  info.orgSampleRate = info.sampleRate;
}

bool resampleFactorFits(INT64 factor, INT64 source) {
  // The limit itself is refused: for a source of 1000, 499 passes and 500 does not.
  if (factor < source / 2) return true;
  CString text;
  text.Format("Re-sampling factor (%I64d) cannot be larger than half of the sampling rate (%I64d)", factor, source / 2);
  AfxMessageBox(text);
  return false;
}

void setResampledTiming(CMEGRecordInfo& info, INT64 samplesPerTrial, INT64 factor, bool average) {
  info.samplesPerTrial = samplesPerTrial;
  info.preTrigPts = info.orgPreTrigPts / factor;
  // Dividing the recorded rate keeps factors from piling up: 1000 re-sampled by 4 gives 250, and
  // then by 2 gives 500, not 125.
  info.sampleRate = info.orgSampleRate / static_cast<double>(factor);
  info.resampleByAveraging = average ? 1 : 0;
  info.resampleRatio = factor;
}
