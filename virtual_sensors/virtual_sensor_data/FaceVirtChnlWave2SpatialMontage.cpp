// Spatial montages of the virtual wave set (nearest neighbours, surround, mirror) and the
// removal of the current effect.
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"

#include "afx/MessageBox.h"
#include "virtual_sensors/virtual_sensor_data/VirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"
#include "virtual_sensors/virtual_sensor_data/VirtWavePending.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <utility>
#include <vector>

using vswave::lengthOf;

namespace {

double squaredDistance(const CVirtChnlWaveqv* a, const CVirtChnlWaveqv* b) {
  double s = 0;
  for (int i = 0; i < 3; ++i) {
    const double d = a->sensorParam->location[i] - b->sensorParam->location[i];
    s += d * d;
  }
  return s;
}

// out[t] = w x[t] - mean of the references at t, over the shortest of the lengths.
void referenceByMean(double* out, const CVirtChnlWaveqv* c, const CVirtChnlWaveqv* const* refs, int k, double w) {
  INT64 n = lengthOf(c);
  for (int r = 0; r < k; ++r) n = std::min(n, lengthOf(refs[r]));
  const double scale = 1.0 / k;
  for (INT64 t = 0; t < n; ++t) {
    double sum = 0;
    for (int r = 0; r < k; ++r) sum += refs[r]->samples[t];
    out[t] = w * c->samples[t] - sum * scale;
  }
}

}  // namespace

int CFaceVirtChnlWave2SpatialMontage::spatialMontageNeighbours(int k) {
  const INT_PTR count = GetSize();
  if (count < 3) return 0;
  const double w = montageWeight;
  vswave::PendingWaves pending;
  std::vector<std::pair<double, INT_PTR>> candidates;
  try {
    candidates.reserve(static_cast<size_t>(count));
  } catch (const std::bad_alloc&) {
    AfxMessageBox("No enough memory?");
    return 0;
  }
  for (INT_PTR i = 0; i < count; ++i) {
    CVirtChnlWaveqv* c = channelAt(i);
    if (!isWorkVirtSns(c)) continue;
    // The k nearest other participating channels with a position; equal distances go to the
    // earlier channel in the list.
    candidates.clear();
    if (c->sensorParam) {
      for (INT_PTR j = 0; j < count; ++j) {
        CVirtChnlWaveqv* d = channelAt(j);
        if (j != i && isWorkVirtSns(d) && d->sensorParam) candidates.emplace_back(squaredDistance(c, d), j);
      }
    }
    const int found = static_cast<int>(std::min<size_t>(candidates.size(), static_cast<size_t>(k)));
    std::partial_sort(candidates.begin(), candidates.begin() + found, candidates.end());
    if (found < k && AfxMessageBox(k == 2 ? "No close neighber?!" : "No 4 close neighber?!", MB_YESNO) == IDNO)
      return 0;
    double* out;
    if (!pending.make(i, lengthOf(c), out)) {
      AfxMessageBox("No enough memory?");
      return 0;
    }
    if (found < k) continue;
    const CVirtChnlWaveqv* refs[4];
    for (int r = 0; r < k; ++r) refs[r] = channelAt(candidates[static_cast<size_t>(r)].second);
    referenceByMean(out, c, refs, k, w);
  }
  pending.apply(*this);
  montageState = k == 2 ? 8 : 9;
  return 1;
}

int CFaceVirtChnlWave2SpatialMontage::spatialMontage2neighbor() { return spatialMontageNeighbours(2); }

int CFaceVirtChnlWave2SpatialMontage::spatialMontage4neighbor() { return spatialMontageNeighbours(4); }

int CFaceVirtChnlWave2SpatialMontage::spatialMontageSurround4() {
  const INT_PTR count = GetSize();
  if (count < 3) return 0;
  const double w = montageWeight;
  vswave::PendingWaves pending;
  for (INT_PTR i = 0; i < count; ++i) {
    const CVirtChnlWaveqv* c = channelAt(i);
    if (!c || !c->isPrimary() || (montageVisibleOnly && !c->shown) || (montageExcludeAverage && c->montage)) continue;
    const CVirtChnlWaveqv* refs[4];
    int k = 0;
    for (INT_PTR j = 0; j < count && k < 4; ++j) {
      if (j != i && c->isSurroundVsc(channelAt(j))) refs[k++] = channelAt(j);
    }
    if (k < 4 && AfxMessageBox("No 4 surround virtual sensor?!", MB_YESNO) == IDNO) return 0;
    double* out;
    if (!pending.make(i, lengthOf(c), out)) {
      AfxMessageBox("No enough memory?");
      return 0;
    }
    if (k == 4) referenceByMean(out, c, refs, 4, w);
  }
  pending.apply(*this);
  montageState = 10;
  return 1;
}

int CFaceVirtChnlWave2SpatialMontage::spatialMontageMirror1() {
  const INT_PTR count = GetSize();
  if (count < 3) return 0;
  const double w = montageWeight;
  vswave::PendingWaves pending;
  for (INT_PTR i = 0; i < count; ++i) {
    const CVirtChnlWaveqv* c = channelAt(i);
    if (!c || c->isMirror()) continue;
    const CVirtChnlWaveqv* mirror = nullptr;
    for (INT_PTR j = 0; j < count && !mirror; ++j) {
      if (j != i && c->isMirrorVsc(channelAt(j))) mirror = channelAt(j);
    }
    if (!mirror && AfxMessageBox("No mirror virtual sensor?!", MB_YESNO) == IDNO) return 0;
    double* out;
    if (!pending.make(i, lengthOf(c), out)) {
      AfxMessageBox("No enough memory?");
      return 0;
    }
    if (mirror) referenceByMean(out, c, &mirror, 1, w);
  }
  pending.apply(*this);
  montageState = 11;
  return 1;
}

int CFaceVirtChnlWave2SpatialMontage::removeCurrentEffect() {
  const int vis = montageVisibleOnly;
  auto counts = [vis](const CVirtChnlWaveqv* c) { return c && (c->shown || !vis) && !c->isMirror() && !c->isSurround(); };
  bool any = false;
  for (INT_PTR i = 0; i < GetSize() && !any; ++i) any = counts(channelAt(i));
  if (vis && !any) {
    AfxMessageBox("No visiable primary channel to make Average Virtual Channel for removal");
    return 0;
  }
  // Everything that can fail is settled before the mirror amplification changes the set.
  const int passes = currentEffectPasses;
  const INT64 longest = longestChannel();
  std::unique_ptr<double[]> avg;
  if (passes >= 1 && longest >= 1) {
    avg = vswave::zeros(longest);
    if (!avg) {
      AfxMessageBox("Making new average virtual channel failed!?");
      return 0;
    }
  }
  if (!amplifierMirrorVsc(-1)) return 0;
  if (!avg) return 1;
  const int peak = focalPeak;
  for (int pass = 0; pass < passes; ++pass) {
    for (INT64 t = 0; t < longest; ++t) {
      double sum = 0;
      INT64 members = 0;
      for (INT_PTR i = 0; i < GetSize(); ++i) {
        const CVirtChnlWaveqv* c = channelAt(i);
        if (!counts(c) || lengthOf(c) <= t) continue;
        sum += std::fabs(c->samples[t]);
        ++members;
      }
      avg[t] = members > 0 ? sum / static_cast<double>(members) : 0.0;
    }
    for (INT_PTR i = 0; i < GetSize(); ++i) {
      CVirtChnlWaveqv* c = channelAt(i);
      if (!counts(c)) continue;
      const INT64 n = lengthOf(c);
      for (INT64 t = 0; t < n; ++t) c->samples[t] = focalRule(c->samples[t], avg[t], peak);
    }
  }
  montageVisibleOnly = vis;
  focalPeak = peak;
  montageState = 7;
  return 1;
}
