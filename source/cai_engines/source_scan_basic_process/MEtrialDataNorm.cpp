// The windowed RMS normalisation of a trial's EEG or MEG measurement channels.
#include "source/cai_engines/source_scan_basic_process/MEtrialDataNorm.h"

#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Scales the EEG or MEG measurement channels of a trial by one common factor, so their relative
// sizes stay as they were. The public methods only choose the channel kind; selectFactor picks the
// channels and computes the factor without touching a sample, and normSelect then divides. Since
// the factor is complete before the first division, a failure leaves the trial unchanged.
int CMEtrialDataNormqv::normSelectData4Eeg(CMDTrialqv* trial, int64_t actBegin, int64_t actEnd, int64_t ctlBegin,
                                           int64_t ctlEnd, int32_t useCtl, int32_t goodOnly, int32_t shownOnly) {
  return normSelect(true, trial, actBegin, actEnd, ctlBegin, ctlEnd, useCtl, goodOnly, shownOnly);
}

int CMEtrialDataNormqv::normSelectData4Meg(CMDTrialqv* trial, int64_t actBegin, int64_t actEnd, int64_t ctlBegin,
                                           int64_t ctlEnd, int32_t useCtl, int32_t goodOnly, int32_t shownOnly) {
  return normSelect(false, trial, actBegin, actEnd, ctlBegin, ctlEnd, useCtl, goodOnly, shownOnly);
}

// With no channel list to fill, selectFactor only computes, and factor keeps the caller's value
// when the answer is 0.
int CMEtrialDataNormqv::selectDataFactor4Eeg(const CMDTrialqv* trial, int64_t actBegin, int64_t actEnd,
                                             int64_t ctlBegin, int64_t ctlEnd, int32_t useCtl, int32_t goodOnly,
                                             int32_t shownOnly, double& factor) const {
  return selectFactor(true, trial, actBegin, actEnd, ctlBegin, ctlEnd, useCtl, goodOnly, shownOnly, factor, nullptr);
}

int CMEtrialDataNormqv::selectFactor(bool eeg, const CMDTrialqv* trial, int64_t actBegin, int64_t actEnd,
                                     int64_t ctlBegin, int64_t ctlEnd, int32_t useCtl, int32_t goodOnly,
                                     int32_t shownOnly, double& factor, std::vector<CMDChannelqv*>* chosen) const {
  if (trial == nullptr || trial->getAllChannelPt() == nullptr || trial->getTotalChannel() < 1) return 0;
  if ((goodOnly || shownOnly) && m_pDataset == nullptr) return 0;  // the flags cannot be read
  CMDChannelqv** channels = trial->getAllChannelPt();
  if (channels[0] == nullptr) return 0;
  const int64_t n = channels[0]->getTotalSample();
  if (n <= 0) return 0;
  // The first channel's length sets the range for all: with n = 1000, a window of -50 to 2000
  // becomes 0 to 999.
  auto clamp = [n](int64_t x) { return std::clamp<int64_t>(x, 0, n - 1); };
  const int64_t a0 = clamp(actBegin), a1 = clamp(actEnd);
  // The order is tested on the bounds as given, because clamping can hide a reversed window: with
  // n = 1000, 1500 to 1200 would become 999 to 999 and count one sample.
  const bool control = useCtl && ctlEnd >= ctlBegin;
  const int64_t c0 = clamp(ctlBegin), c1 = clamp(ctlEnd);
  double total = 0.0;
  int64_t contributing = 0;
  for (int c = 0; c < trial->getTotalChannel(); ++c) {
    CMDChannelqv* ch = channels[c];
    if (ch == nullptr || ch->getDataWave() == nullptr) continue;
    if (!(eeg ? ch->isEEGMeasureChannel() : ch->isMEGMeasureChannel())) continue;
    // The loop index doubles as the dataset's channel index, so skipped channels must still
    // advance it.
    if (goodOnly && !m_pDataset->isGoodChnl4Alltrials(c)) continue;
    if (shownOnly && !m_pDataset->isShowChnl4Alltrials(c)) continue;
    if (chosen != nullptr) chosen->push_back(ch);
    // Every channel is taken to hold n samples; one that holds fewer is read only that far.
    const double* x = ch->getDataWave();
    const int64_t m = std::min<int64_t>(n, ch->getTotalSample());
    double sum = 0.0;
    int64_t count = 0;
    auto add = [&](int64_t a, int64_t b) {
      for (int64_t t = a; t <= b && t < m; ++t, ++count) sum += x[t] * x[t];
    };
    add(a0, a1);
    if (control) add(c0, c1);
    if (count > 0) {
      // Each channel adds its own mean square, so one with fewer samples weighs as much as the
      // rest. Mean squares of 9 and 16 average to 12.5, a factor of about 3.54.
      total += sum / static_cast<double>(count);
      ++contributing;
    }
  }
  if (contributing == 0) return 0;
  const double mean = total / static_cast<double>(contributing);
  // The negated comparison also turns away NaN, and isfinite an overflowed sum, so the factor can
  // be divided by.
  if (!(mean > 0.0) || !std::isfinite(mean)) return 0;
  factor = std::sqrt(mean);
  return 1;
}

int CMEtrialDataNormqv::normSelect(bool eeg, CMDTrialqv* trial, int64_t actBegin, int64_t actEnd, int64_t ctlBegin,
                                   int64_t ctlEnd, int32_t useCtl, int32_t goodOnly, int32_t shownOnly) {
  std::vector<CMDChannelqv*> chosen;
  double factor = 1.0;
  if (!selectFactor(eeg, trial, actBegin, actEnd, ctlBegin, ctlEnd, useCtl, goodOnly, shownOnly, factor, &chosen))
    return 0;
  const int64_t n = trial->getAllChannelPt()[0]->getTotalSample();
  for (CMDChannelqv* ch : chosen) {
    double* x = ch->getDataWave();
    const int64_t m = std::min<int64_t>(n, ch->getTotalSample());
    // The whole channel is divided, not just the windows that gave the factor.
    for (int64_t t = 0; t < m; ++t) x[t] /= factor;
  }
  return 1;
}
