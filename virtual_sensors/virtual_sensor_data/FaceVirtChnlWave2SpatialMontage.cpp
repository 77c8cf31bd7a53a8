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

// Subtracts from a channel the mean of references picked by sensor distance or by surround and
// mirror relation, and chains the focal amplifications in removeCurrentEffect. Each montage hands
// referenceWalk a filter for the channels to change, a function that collects their references,
// and referenceByMean to compute the result; montageState is set only when the walk succeeds.
// squaredDistance takes no root because its value serves only for ordering: locations 0, 0, 0 and
// 1, 2, 2 give 9. Both channels must have a sensorParam.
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

// k is the number of neighbours wanted, 2 or 4 from the callers below, and also picks the message
// and the montageState code. nearest may return fewer than k.
int CFaceVirtChnlWave2SpatialMontage::spatialMontageNeighbours(int k) {
  const INT_PTR count = GetSize();
  if (count < 3) return 0;
  const double w = montageWeight;
  std::vector<std::pair<double, INT_PTR>> candidates;
  try {
    // A channel has at most count - 1 candidates, so with this reserve the later emplace_back
    // calls need no allocation. Memory can therefore run out here only before the walk has begun.
    candidates.reserve(static_cast<size_t>(count));
  } catch (const std::bad_alloc&) {
    AfxMessageBox("No enough memory?");
    return 0;
  }
  // The k nearest other participating channels with a position; equal distances go to the
  // earlier channel in the list.
  auto nearest = [&](INT_PTR i, const CVirtChnlWaveqv** refs) {
    const CVirtChnlWaveqv* c = channelAt(i);
    candidates.clear();
    // A channel without a position has no measurable neighbours and reports zero references.
    if (!c->sensorParam) return 0;
    for (INT_PTR j = 0; j < count; ++j) {
      CVirtChnlWaveqv* d = channelAt(j);
      if (j != i && isWorkVirtSns(d) && d->sensorParam) candidates.emplace_back(squaredDistance(c, d), j);
    }
    // Limits the sort to the candidates that exist: with k = 4 and three candidates, only three
    // references are filled.
    const size_t found = std::min(candidates.size(), static_cast<size_t>(k));
    // Pairs compare by distance first and by list index second, which settles ties. Only the first
    // found entries need to be in order.
    std::partial_sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(found), candidates.end());
    for (size_t r = 0; r < found; ++r) refs[r] = channelAt(candidates[r].second);
    return static_cast<int>(found);
  };
  const bool done = vswave::referenceWalk(
      *this, k, k == 2 ? "No close neighber?!" : "No 4 close neighber?!",
      [this](CVirtChnlWaveqv* c) { return isWorkVirtSns(c) != 0; }, nearest,
      [w](double* out, const CVirtChnlWaveqv* c, const CVirtChnlWaveqv* const* refs, int n) {
        referenceByMean(out, c, refs, n, w);
      });
  if (!done) return 0;
  montageState = k == 2 ? 8 : 9;
  return 1;
}

int CFaceVirtChnlWave2SpatialMontage::spatialMontage2neighbor() { return spatialMontageNeighbours(2); }

int CFaceVirtChnlWave2SpatialMontage::spatialMontage4neighbor() { return spatialMontageNeighbours(4); }

// Changes primary channels only and takes up to four surrounds in list order, not the closest
// four. Visibility and average exclusion come straight from the stored settings.
int CFaceVirtChnlWave2SpatialMontage::spatialMontageSurround4() {
  if (GetSize() < 3) return 0;
  const double w = montageWeight;
  const bool done = vswave::referenceWalk(
      *this, 4, "No 4 surround virtual sensor?!",
      [this](const CVirtChnlWaveqv* c) {
        return c && c->isPrimary() && (c->shown || !montageVisibleOnly) && (!c->montage || !montageExcludeAverage);
      },
      [this](INT_PTR i, const CVirtChnlWaveqv** refs) { return firstOfFamily(i, false, 4, refs); },
      [w](double* out, const CVirtChnlWaveqv* c, const CVirtChnlWaveqv* const* refs, int n) {
        referenceByMean(out, c, refs, n, w);
      });
  if (!done) return 0;
  montageState = 10;
  return 1;
}

// With a single reference the mean is the mirror sample itself: 5 against 3 at weight 1 gives 2.
// Every channel that is not a mirror is a target, hidden ones included. The state code is the one
// amplifierMirrorVsc also sets.
int CFaceVirtChnlWave2SpatialMontage::spatialMontageMirror1() {
  if (GetSize() < 3) return 0;
  const double w = montageWeight;
  const bool done = vswave::referenceWalk(
      *this, 1, "No mirror virtual sensor?!", [](const CVirtChnlWaveqv* c) { return c && !c->isMirror(); },
      [this](INT_PTR i, const CVirtChnlWaveqv** refs) { return firstOfFamily(i, true, 1, refs); },
      [w](double* out, const CVirtChnlWaveqv* c, const CVirtChnlWaveqv* const* refs, int n) {
        referenceByMean(out, c, refs, n, w);
      });
  if (!done) return 0;
  montageState = 11;
  return 1;
}

// Runs the mirror amplification once, then currentEffectPasses rounds of scaling by the primary
// mean, with mirror and surround channels left out.
int CFaceVirtChnlWave2SpatialMontage::removeCurrentEffect() {
  const int vis = montageVisibleOnly;
  bool any = false;
  for (INT_PTR i = 0; i < GetSize() && !any; ++i) any = primaryChosen(channelAt(i), vis, 1, 1);
  const int passes = currentEffectPasses;
  const INT64 longest = longestChannel();
  // The average is made before the mirror amplification changes the set: a failed allocation
  // would otherwise leave the set half processed and report it done.
  std::unique_ptr<double[]> avg;
  if (passes >= 1 && longest >= 1 && (any || !vis)) {
    avg = vswave::zeros(longest);
    if (!avg) {
      AfxMessageBox("Making new average virtual channel failed!?");
      return 0;
    }
  }
  // The result is not checked: the averaging passes follow even when this returns 0, as it does
  // for fewer than three slots.
  amplifierMirrorVsc(-1);
  if (vis && !any) {
    // Each pass says that it has nothing to average.
    for (int pass = 0; pass < passes; ++pass)
      AfxMessageBox("No visiable primary channel to make Average Virtual Channel for removal");
    return 1;
  }
  if (!avg) return 1;  // no passes or no samples
  // Each pass averages the samples left by the pass before, so the effect builds up. The one
  // buffer serves them all, as its length stays valid while the channels are scaled.
  for (int pass = 0; pass < passes; ++pass) amplifyByPrimaryMean(avg.get(), longest, vis, 1, 1, focalPeak);
  // Replaces the code that the mirror amplification may have set.
  montageState = 7;
  return 1;
}
