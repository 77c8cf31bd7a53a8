// The range scaling of the source image operations; the other operations are the basic ones.
#include "source/volume_source_coherence_process/SrcImgProcess.h"

#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>
#include <cstdint>

// Rescales an image in place, separately for each of the np values a voxel holds, with
// non-negative and negative values scaled by their own ranges. A first pass finds the extremes and
// counts, which are recorded in param, and a second rewrites the values.
int CSrcImgProcess02cmp::normalize_rang100X(CVolumSourcImagqv* image) {
  if (image == nullptr || !image->checkData2show()) return 0;
  const int64_t count = image->blockCount();
  const int64_t np = image->ptsPerVoxel;
  if (count < 1 || np < 1) return 0;
  CSrcDataParamqv& param = image->param;
  // The param arrays are written at every p below np, so they must be ready first; on failure the
  // image's values stay untouched.
  if (!param.checkInitParam(np)) {
    param.cleanData();
    return 0;
  }
  double* data = image->timeVoxelData;
  for (int64_t p = 0; p < np; ++p) {
    // Each group's extremes come from its own values only.
    double posMin = 0, posMax = 0, negMin = 0, negMax = 0;
    int64_t pos = 0, neg = 0;
    // Values of one voxel lie side by side: with np = 3, p = 1 visits 1, 4, 7 and so on.
    for (int64_t i = p; i < count; i += np) {
      const double v = data[i];
      if (v >= 0) {
        // The group's first value seeds both extremes; starting from 0 would pin posMin there.
        posMin = pos == 0 ? v : std::min(posMin, v);
        posMax = pos == 0 ? v : std::max(posMax, v);
        ++pos;
      } else {
        negMin = neg == 0 ? v : std::min(negMin, v);
        negMax = neg == 0 ? v : std::max(negMax, v);
        ++neg;
      }
    }
    const double posRange = posMax - posMin, negRange = negMax - negMin;
    // An empty group or one of equal values has no range; the zero scale avoids a division by
    // zero.
    const double posScale = posRange != 0 ? 100.0 / posRange : 0.0;
    const double negScale = negRange != 0 ? 100.0 / negRange : 0.0;
    param.posMin[p] = posMin;
    param.posMax[p] = posMax;
    param.posRange[p] = posRange;
    param.posCount[p] = pos;
    param.posHasD[p] = posScale;
    param.posHasI[p] = posRange != 0 ? 1 : 0;
    param.negMin[p] = negMin;
    param.negMax[p] = negMax;
    param.negRange[p] = negRange;
    param.negCount[p] = neg;
    param.negHasD[p] = negScale;
    param.negHasI[p] = negRange != 0 ? 1 : 0;
    for (int64_t i = p; i < count; i += np) {
      const double v = data[i];
      // Values 2, 4 and 6 have range 4 and scale 25, and become 0, 50 and 100.
      data[i] = v >= 0 ? (posRange != 0 ? (v - posMin) * posScale : 0.0)
                       : (negRange != 0 ? (v - negMin) * negScale : 0.0);
    }
  }
  // These limits are fixed, not measured from the new values, and only entry 0 is changed.
  image->compMax[0] = image->showHigh[0] = 60.0;
  image->compMin[0] = image->showLow[0] = -60.0;
  image->nmlPosScale = image->nmlNegScale = 1.0;
  image->nmlRangeDone = 1;
  return 1;
}
