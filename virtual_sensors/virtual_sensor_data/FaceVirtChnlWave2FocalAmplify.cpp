// Focal amplification of the virtual wave set: scaling each channel against a reference
// amplitude of other channels, and the RMS normalisation.
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"

#include "afx/MessageBox.h"
#include "virtual_sensors/virtual_sensor_data/VirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/VirtWavePending.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

using vswave::lengthOf;
using vswave::resolveFlag;

// Scales each sample against a reference amplitude taken from other channels, or divides a channel
// by its own RMS. The amplify methods resolve their flags against the set's stored settings, build
// the reference, pass every pair of sample and reference to focalRule, and set montageState only
// once the work has succeeded. The average variants share one reference array among the channels,
// while the mirror and surround variants collect references for each channel through
// firstOfFamily. focalRule keeps the sign of x: -2 against 4 gives -0.5 with focalPeak and -1
// without it. A reference of zero or less skips the division and gives -4.
double CFaceVirtChnlWave2FocalAmplify::focalRule(double x, double a, int focalPeak) {
  if (a > 0) return focalPeak ? x / a : x * std::fabs(x) / a;
  return x * std::fabs(x);
}

// visibleOnly limits which channels enter the average, not which are scaled: hidden channels are
// amplified too. An existing average channel is left out of the mean, refilled with the new one
// and not scaled.
int CFaceVirtChnlWave2FocalAmplify::amplifyChnlAverage(int visibleOnly, int noQuestion, int focalPeakArg) {
  const int vis = resolveFlag(visibleOnly, montageVisibleOnly);
  const int peak = resolveFlag(focalPeakArg, focalPeak);
  const INT64 shownCount = countShown();
  if (vis && shownCount == 0) {
    AfxMessageBox("No visiable channel to make Average Virtual Channel for removal");
    return 0;
  }
  const INT64 existing = findAverageChannel();  // reused without a question
  std::unique_ptr<double[]> avg;
  INT64 longest;
  if (!averageChannels(existing, vis, true, avg, longest)) return 0;
  // The question is the left operand, so with noQuestion zero it appears even when
  // keepAverageChannel already forces the channel to be kept.
  const bool keep = (!noQuestion && AfxMessageBox("Add the amplifying data as a channel?", MB_YESNO) == IDYES) ||
                    keepAverageChannel;
  CVirtChnlWaveqv* average;
  // Storing comes before the scaling, so a failure here leaves the other channels unscaled.
  // average comes back null when the data is not kept as a channel, and the filter below then
  // leaves out only null slots.
  if (!storeAverageChannel(existing, avg.get(), longest, keep, vis, shownCount, average)) return 0;
  vswave::applyAcrossChannels(
      *this, avg.get(), [average](const CVirtChnlWaveqv* c) { return c && c != average; },
      [peak](double x, double a) { return focalRule(x, a, peak); });
  montageVisibleOnly = vis;
  focalPeak = peak;
  montageState = 7;
  return 1;
}

// Unlike amplifyChnlAverage, this adds no channel to the set, and one filter decides both who is
// averaged and who is scaled, so channels left out keep their samples. Finding nobody is an error
// only when visibleOnly is in force.
int CFaceVirtChnlWave2FocalAmplify::amplifyChnlPrimaryAverage(int visibleOnly, int leaveOutMirror,
                                                              int leaveOutSurround, int focalPeakArg) {
  const int vis = resolveFlag(visibleOnly, montageVisibleOnly);
  const int peak = resolveFlag(focalPeakArg, focalPeak);
  auto chosen = [&](const CVirtChnlWaveqv* c) { return primaryChosen(c, vis, leaveOutMirror, leaveOutSurround); };
  bool any = false;
  for (INT_PTR i = 0; i < GetSize() && !any; ++i) any = chosen(channelAt(i));
  if (vis && !any) {
    AfxMessageBox("No visiable primary channel to make Average Virtual Channel for removal");
    return 0;
  }
  // Measured over the whole set, not just the chosen channels, so the array has an entry for every
  // sample index that can occur.
  const INT64 longest = longestChannel();
  if (longest < 1) return 0;
  std::unique_ptr<double[]> avg = vswave::zeros(longest);
  if (!avg) {
    AfxMessageBox("Making new average virtual channel failed!?");
    return 0;
  }
  amplifyByPrimaryMean(avg.get(), longest, vis, leaveOutMirror, leaveOutSurround, peak);
  montageVisibleOnly = vis;
  focalPeak = peak;
  montageState = 7;
  return 1;
}

// The two leave-out flags only exclude: with both zero, mirror and surround channels are chosen as
// well.
bool CFaceVirtChnlWave2FocalAmplify::primaryChosen(const CVirtChnlWaveqv* c, int visibleOnly, int leaveOutMirror,
                                                   int leaveOutSurround) {
  return c && (c->shown || !visibleOnly) && !(leaveOutMirror && c->isMirror()) &&
         !(leaveOutSurround && c->isSurround());
}

// One pass of averaging and scaling. The caller supplies avg with room for longest values, so
// repeated passes need no further allocation and cannot fail halfway for lack of it.
void CFaceVirtChnlWave2FocalAmplify::amplifyByPrimaryMean(double* avg, INT64 longest, int visibleOnly,
                                                          int leaveOutMirror, int leaveOutSurround, int peak) {
  auto chosen = [&](const CVirtChnlWaveqv* c) { return primaryChosen(c, visibleOnly, leaveOutMirror, leaveOutSurround); };
  vswave::meanAcrossChannels(*this, avg, longest, true, chosen);
  vswave::applyAcrossChannels(*this, avg, chosen, [peak](double x, double a) { return focalRule(x, a, peak); });
}

// The reference is the sum of both magnitudes at the same sample, so with focalPeak the result
// stays within -1 to 1. For example, 3 against a mirror value of -1 gives 3 / 4 = 0.75, or 9 / 4 =
// 2.25 without focalPeak.
int CFaceVirtChnlWave2FocalAmplify::amplifierMirrorVsc(int focalPeakArg) {
  if (GetSize() < 3) return 0;
  const int peak = resolveFlag(focalPeakArg, focalPeak);
  // Answered Yes, a channel without a mirror gets zeros; No leaves the whole set unchanged.
  const bool done = vswave::referenceWalk(
      *this, 1, "No mirror virtual sensor?!", [](const CVirtChnlWaveqv* c) { return c && !c->isMirror(); },
      [this](INT_PTR i, const CVirtChnlWaveqv** refs) { return firstOfFamily(i, true, 1, refs); },
      [peak](double* out, const CVirtChnlWaveqv* c, const CVirtChnlWaveqv* const* refs, int) {
        const INT64 n = std::min(lengthOf(c), lengthOf(refs[0]));
        for (INT64 t = 0; t < n; ++t) {
          const double x = c->samples[t];
          out[t] = focalRule(x, std::fabs(x) + std::fabs(refs[0]->samples[t]), peak);
        }
      });
  if (!done) return 0;
  focalPeak = peak;
  montageState = 11;
  return 1;
}

// Here the reference is the mean magnitude of the surround channels plus the channel's own. With x
// = 2 and surrounds 1 and -3 it is 2 + 2 = 4, giving 0.5 with focalPeak and 1 without.
int CFaceVirtChnlWave2FocalAmplify::amplifierSurroundVsc(int focalPeakArg) {
  if (GetSize() < 3) return 0;
  const int peak = resolveFlag(focalPeakArg, focalPeak);
  const bool done = vswave::referenceWalk(
      *this, 1, "No surround virtual sensor?!", [](const CVirtChnlWaveqv* c) { return c && !c->isSurround(); },
      [this](INT_PTR i, const CVirtChnlWaveqv** refs) { return firstOfFamily(i, false, vswave::kMostReferences, refs); },
      [peak](double* out, const CVirtChnlWaveqv* c, const CVirtChnlWaveqv* const* refs, int k) {
        INT64 n = lengthOf(c);
        // The shortest channel involved sets the range, since all of them are read at the same
        // index.
        for (int s = 0; s < k; ++s) n = std::min(n, lengthOf(refs[s]));
        for (INT64 t = 0; t < n; ++t) {
          double sum = 0;
          for (int s = 0; s < k; ++s) sum += std::fabs(refs[s]->samples[t]);
          const double x = c->samples[t];
          out[t] = focalRule(x, sum / k + std::fabs(x), peak);
        }
      });
  if (!done) return 0;
  montageState = 11;
  return 1;
}

// Collects the related channels in list order, not by distance, and stops at most, so refs must
// have room for that many. Channel i must not be null, because its own methods make the test.
int CFaceVirtChnlWave2FocalAmplify::firstOfFamily(INT_PTR i, bool mirror, int most,
                                                  const CVirtChnlWaveqv** refs) const {
  const CVirtChnlWaveqv* c = channelAt(i);
  int k = 0;
  for (INT_PTR j = 0; j < GetSize() && k < most; ++j) {
    if (j != i && (mirror ? c->isMirrorVsc(channelAt(j)) : c->isSurroundVsc(channelAt(j)))) refs[k++] = channelAt(j);
  }
  return k;
}

// Brings each channel to an RMS of 1: samples 3 and -4 have an RMS of about 3.54 and become about
// 0.85 and -1.13. It reads montageVisibleOnly directly and leaves montageState as it is.
int CFaceVirtChnlWave2FocalAmplify::temporalNormalize() {
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    CVirtChnlWaveqv* c = channelAt(i);
    const INT64 n = lengthOf(c);
    if (n < 1 || (montageVisibleOnly && !c->shown)) continue;
    double sumSq = 0;
    for (INT64 t = 0; t < n; ++t) sumSq += c->samples[t] * c->samples[t];
    const double rms = std::sqrt(sumSq / static_cast<double>(n));
    // Written as a negation so that a NaN is skipped along with the zero RMS of a flat channel.
    if (!(rms > 0)) continue;
    for (INT64 t = 0; t < n; ++t) c->samples[t] /= rms;
  }
  return 1;
}
