/*
 * Re-references a trial's channels in place: one average wave is built for a modality and then
 * taken off its measurement channels. The public montage methods choose the modality and the range
 * and hand over to subtractWave, which calls buildWave first and goes on once that returns 1. The
 * wave passes between the two through the trial's montageRefChannels, so both must compute the
 * slot with the same formula. A call that cannot build the wave returns 0 before a measurement
 * channel is changed.
 */
#include "acquisition/me_acquisition_data_process/MeMontage.h"

#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"

#include <new>
#include <vector>

namespace {

bool isMeasure(const CMeAcgChannelqv* c, bool eeg) {
  return eeg ? c->isEEGMeasureChannel() != 0 : c->isMEGMeasureChannel() != 0;
}
bool isReference(const CMeAcgChannelqv* c, bool eeg) {
  return eeg ? c->isEEGReferenceChannel() : c->isMEGReferenceChannel();
}
// A channel whose buffer covers the range (a shorter buffer is treated as having no samples).
bool covers(const CMeAcgChannelqv* c, INT64 to) { return c->getDataWave() && c->getTotalSample() > to; }

}  // namespace

INT64 CMeMontage::trialLength(const CMeAcqTrialqv* trial) {
  for (int i = 0; i < trial->getTotalChannel(); ++i) {
    const CMeAcgChannelqv* c = trial->getChannel(i);
    if (c && c->getDataWave() && c->getTotalSample() > 0) return c->getTotalSample();
  }
  return 0;
}

int CMeMontage::buildWave(CMeAcqTrialqv* trial, Modality m, INT64 from, INT64 to, bool whole) {
  if (!trial || montageKind == -1 || trial->getTotalChannel() <= 0) return 0;
  if (montageKind != 0 && montageKind != 1) return 0;
  const INT64 n = trialLength(trial);
  if (n <= 0) return 0;
  // Only a range is held to from < to: the whole trial is every sample, also a single one.
  if (whole) {
    from = 0;
    to = n - 1;
  } else if (from < 0 || from >= to || to >= n) {
    return 0;
  }
  const bool eeg = m == kEeg;
  const bool common = montageKind == 1;

  std::vector<CMeAcgChannelqv*> sources;
  int count = 0;
  for (int i = 0; i < trial->getTotalChannel(); ++i) {
    CMeAcgChannelqv* c = trial->getChannel(i);
    if (!c) continue;
    // count becomes the divisor while sources supplies the sum. A measurement channel is counted
    // even when its buffer is too short for the range, so it enters the average as zeros: samples
    // 3 and 6 beside one short channel give 9 / 3 = 3.
    if (common ? isMeasure(c, eeg) : (isReference(c, eeg) && c->getDataWave())) {
      ++count;
      if (covers(c, to)) sources.push_back(c);
    }
  }
  if (count == 0) return 0;

  // Slots: MEG common 0, MEG reference 1, EEG common 2, EEG reference 3. Binding by reference
  // stores a channel created below in the trial itself, where the next block finds it again.
  CMeAcgChannelqv*& ref = trial->montageRefChannels[(eeg ? 2 : 0) + (common ? 0 : 1)];
  if (!ref) {
    ref = new (std::nothrow) CMeAcgChannelqv;
    if (!ref) return 0;
  }
  if (!ref->initData(n, true) || !ref->getDataWave()) return 0;
  double* w = ref->getDataWave();
  bool first = true;
  for (CMeAcgChannelqv* c : sources) {
    const double* x = c->getDataWave();
    if (first) {
      for (INT64 s = from; s <= to; ++s) w[s] = x[s];
      first = false;
    } else {
      for (INT64 s = from; s <= to; ++s) w[s] += x[s];
    }
  }
  // With a single counted channel the sum already is the average.
  if (count >= 2) {
    const double k = static_cast<double>(count);
    for (INT64 s = from; s <= to; ++s) w[s] /= k;
  }
  return 1;
}

int CMeMontage::subtractWave(CMeAcqTrialqv* trial, Modality m, INT64 from, INT64 to, bool whole) {
  // The average must be complete before the first subtraction, since with kind 1 the same samples
  // are both source and target. Values 1, 2 and 6 give a wave of 3 and become -2, -1 and 3.
  if (!buildWave(trial, m, from, to, whole)) return 0;
  if (whole) {
    // buildWave widened only its own copies of from and to, so the full range is set again here.
    from = 0;
    to = trialLength(trial) - 1;
  }
  const bool eeg = m == kEeg;
  const double* w = trial->montageRefChannels[(eeg ? 2 : 0) + (montageKind == 1 ? 0 : 1)]->getDataWave();
  for (int i = 0; i < trial->getTotalChannel(); ++i) {
    CMeAcgChannelqv* c = trial->getChannel(i);
    if (!c || !isMeasure(c, eeg) || !covers(c, to)) continue;
    double* x = c->getDataWave();
    for (INT64 s = from; s <= to; ++s) x[s] -= w[s];
  }
  return 1;
}

int CMeMontage02Prcs::checkInitMontageMEG(CMeAcqTrialqv* trial) {
  return buildWave(trial, kMeg, 0, 0, true);
}
int CMeMontage02Prcs::checkInitMontageEEG(CMeAcqTrialqv* trial) {
  return buildWave(trial, kEeg, 0, 0, true);
}
int CMeMontage02Prcs::montageMeg(CMeAcqTrialqv* trial) {
  return subtractWave(trial, kMeg, 0, 0, true);
}
int CMeMontage02Prcs::montageEeg(CMeAcqTrialqv* trial) {
  return subtractWave(trial, kEeg, 0, 0, true);
}

int CMeMontage03Acq::checkInitMontageAcqMEG(CMeAcqTrialqv* trial, INT64 from, INT64 to, int) {
  return buildWave(trial, kMeg, from, to);
}
int CMeMontage03Acq::checkInitMontageAcqEEG(CMeAcqTrialqv* trial, INT64 from, INT64 to, int) {
  return buildWave(trial, kEeg, from, to);
}
int CMeMontage03Acq::montageAcqMeg(CMeAcqTrialqv* trial, INT64 from, INT64 to, int) {
  return subtractWave(trial, kMeg, from, to);
}
int CMeMontage03Acq::montageAcqEeg(CMeAcqTrialqv* trial, INT64 from, INT64 to, int) {
  return subtractWave(trial, kEeg, from, to);
}
int CMeMontage03Acq::montageAcq(CMeAcqTrialqv* trial, INT64 from, INT64 to, int flag) {
  // A 0 from the EEG step does not stop the MEG step.
  return montageAcqEeg(trial, from, to, flag) + montageAcqMeg(trial, from, to, flag);
}
