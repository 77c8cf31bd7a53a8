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

double CFaceVirtChnlWave2FocalAmplify::focalRule(double x, double a, int focalPeak) {
  if (a > 0) return focalPeak ? x / a : x * std::fabs(x) / a;
  return x * std::fabs(x);
}

int CFaceVirtChnlWave2FocalAmplify::amplifyChnlAverage(int visibleOnly, int noQuestion, int focalPeakArg) {
  const int vis = resolveFlag(visibleOnly, montageVisibleOnly);
  const int peak = resolveFlag(focalPeakArg, focalPeak);
  const INT64 existing = findAverageChannel();
  INT64 shownCount = 0;
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    if (channelAt(i) && channelAt(i)->shown) ++shownCount;
  }
  if (vis && shownCount == 0) {
    AfxMessageBox("No visiable channel to make Average Virtual Channel for removal");
    return 0;
  }
  CVirtChnlWaveqv* average = nullptr;
  std::unique_ptr<CVirtChnlWaveqv> made;
  if (existing >= 0) {
    average = channelAt(static_cast<INT_PTR>(existing));
  } else {
    made.reset(new (std::nothrow) CVirtChnlWaveqv);
    if (!made) {
      AfxMessageBox("Making new average virtual channel failed!?");
      return 0;
    }
    average = made.get();
  }
  const INT64 longest = longestChannel();
  if (longest < 1 || !average->initData(longest)) return 0;

  double* avg = average->samples;
  for (INT64 t = 0; t < longest; ++t) {
    double sum = 0;
    INT64 count = 0;
    for (INT_PTR i = 0; i < GetSize(); ++i) {
      const CVirtChnlWaveqv* w = channelAt(i);
      if (!w || w == average || (vis && !w->shown) || lengthOf(w) <= t) continue;
      sum += std::fabs(w->samples[t]);
      ++count;
    }
    avg[t] = count > 0 ? sum / static_cast<double>(count) : 0.0;
  }

  bool keep = false;
  if (!noQuestion) keep = AfxMessageBox("Add the amplifying data as a channel?", MB_YESNO) == IDYES;
  if (keep || keepAverageChannel) {
    nameAverageChannel(average, vis, shownCount);
    if (!keepAverageChannel4Set(average, made != nullptr, vis)) return 0;
    made.release();
  } else if (!made) {
    average->backupData();  // the reused channel stays in the set and holds the new average
  }

  for (INT_PTR i = 0; i < GetSize(); ++i) {
    CVirtChnlWaveqv* c = channelAt(i);
    if (!c || c == average) continue;
    const INT64 n = lengthOf(c);
    for (INT64 t = 0; t < n; ++t) c->samples[t] = focalRule(c->samples[t], avg[t], peak);
  }
  montageVisibleOnly = vis;
  focalPeak = peak;
  montageState = 7;
  return 1;
}

int CFaceVirtChnlWave2FocalAmplify::amplifyChnlPrimaryAverage(int visibleOnly, int leaveOutMirror,
                                                              int leaveOutSurround, int focalPeakArg) {
  const int vis = resolveFlag(visibleOnly, montageVisibleOnly);
  const int peak = resolveFlag(focalPeakArg, focalPeak);
  auto chosen = [&](const CVirtChnlWaveqv* c) {
    return c && (c->shown || !vis) && !(leaveOutMirror && c->isMirror()) && !(leaveOutSurround && c->isSurround());
  };
  INT64 count = 0;
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    if (chosen(channelAt(i))) ++count;
  }
  if (vis && count == 0) {
    AfxMessageBox("No visiable primary channel to make Average Virtual Channel for removal");
    return 0;
  }
  const INT64 longest = longestChannel();
  if (longest < 1) return 0;
  std::unique_ptr<double[]> avg = vswave::zeros(longest);
  if (!avg) {
    AfxMessageBox("Making new average virtual channel failed!?");
    return 0;
  }
  for (INT64 t = 0; t < longest; ++t) {
    double sum = 0;
    INT64 members = 0;
    for (INT_PTR i = 0; i < GetSize(); ++i) {
      const CVirtChnlWaveqv* c = channelAt(i);
      if (!chosen(c) || lengthOf(c) <= t) continue;
      sum += std::fabs(c->samples[t]);
      ++members;
    }
    avg[t] = members > 0 ? sum / static_cast<double>(members) : 0.0;
  }
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    CVirtChnlWaveqv* c = channelAt(i);
    if (!chosen(c)) continue;
    const INT64 n = lengthOf(c);
    for (INT64 t = 0; t < n; ++t) c->samples[t] = focalRule(c->samples[t], avg[t], peak);
  }
  montageVisibleOnly = vis;
  focalPeak = peak;
  montageState = 7;
  return 1;
}

int CFaceVirtChnlWave2FocalAmplify::amplifierMirrorVsc(int focalPeakArg) {
  if (GetSize() < 3) return 0;
  const int peak = resolveFlag(focalPeakArg, focalPeak);
  vswave::PendingWaves pending;
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    const CVirtChnlWaveqv* c = channelAt(i);
    if (!c || c->isMirror()) continue;
    const CVirtChnlWaveqv* mirror = nullptr;
    for (INT_PTR j = 0; j < GetSize() && !mirror; ++j) {
      if (j != i && c->isMirrorVsc(channelAt(j))) mirror = channelAt(j);
    }
    // Answered Yes, a channel without a mirror gets zeros; No leaves the whole set unchanged.
    if (!mirror && AfxMessageBox("No mirror virtual sensor?!", MB_YESNO) == IDNO) return 0;
    double* out;
    if (!pending.make(i, lengthOf(c), out)) {
      AfxMessageBox("No enough memory?");
      return 0;
    }
    if (!mirror) continue;
    const INT64 n = std::min(lengthOf(c), lengthOf(mirror));
    for (INT64 t = 0; t < n; ++t) {
      const double x = c->samples[t];
      out[t] = focalRule(x, std::fabs(x) + std::fabs(mirror->samples[t]), peak);
    }
  }
  pending.apply(*this);
  focalPeak = peak;
  montageState = 11;
  return 1;
}

int CFaceVirtChnlWave2FocalAmplify::amplifierSurroundVsc(int focalPeakArg) {
  if (GetSize() < 3) return 0;
  constexpr int kMostSurround = 6;
  const int peak = resolveFlag(focalPeakArg, focalPeak);
  vswave::PendingWaves pending;
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    const CVirtChnlWaveqv* c = channelAt(i);
    if (!c || c->isSurround()) continue;
    const CVirtChnlWaveqv* surround[kMostSurround];
    int k = 0;
    for (INT_PTR j = 0; j < GetSize() && k < kMostSurround; ++j) {
      if (j != i && c->isSurroundVsc(channelAt(j))) surround[k++] = channelAt(j);
    }
    if (k == 0 && AfxMessageBox("No surround virtual sensor?!", MB_YESNO) == IDNO) return 0;
    double* out;
    if (!pending.make(i, lengthOf(c), out)) {
      AfxMessageBox("No enough memory?");
      return 0;
    }
    if (k == 0) continue;
    INT64 n = lengthOf(c);
    for (int s = 0; s < k; ++s) n = std::min(n, lengthOf(surround[s]));
    for (INT64 t = 0; t < n; ++t) {
      double sum = 0;
      for (int s = 0; s < k; ++s) sum += std::fabs(surround[s]->samples[t]);
      const double x = c->samples[t];
      out[t] = focalRule(x, sum / k + std::fabs(x), peak);
    }
  }
  pending.apply(*this);
  montageState = 11;
  return 1;
}

int CFaceVirtChnlWave2FocalAmplify::temporalNormalize() {
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    CVirtChnlWaveqv* c = channelAt(i);
    const INT64 n = lengthOf(c);
    if (n < 1 || (montageVisibleOnly && !c->shown)) continue;
    double sumSq = 0;
    for (INT64 t = 0; t < n; ++t) sumSq += c->samples[t] * c->samples[t];
    const double rms = std::sqrt(sumSq / static_cast<double>(n));
    if (!(rms > 0)) continue;
    for (INT64 t = 0; t < n; ++t) c->samples[t] /= rms;
  }
  return 1;
}
