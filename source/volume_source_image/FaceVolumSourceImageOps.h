// The image operations the facade applies to its images, each called through one function
// here. Where the image layer has the operation, these call it; while it has not, the few that
// are one-line rules of the image's fields apply the rule, and the others report 0 (nothing
// done), so that the facade's own steps stay the same either way.
#pragma once

#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace faceimageops {

template <class I>
int isSamLatency(const I& image, double from, double to) {
  if constexpr (requires { image.isSamLatency(from, to); }) {
    return image.isSamLatency(from, to);
  } else {
    return (from >= image.ctlLatencyMs[0] && to <= image.ctlLatencyMs[1]) ||
                   (from >= image.actLatencyMs[0] && to <= image.actLatencyMs[1])
               ? 1
               : 0;
  }
}

template <class I>
void setDataPts4Voxel(I& image, int64_t n) {
  if constexpr (requires { image.setDataPts4Voxel(n); }) {
    image.setDataPts4Voxel(n);
  } else {
    image.ptsPerVoxel = n;
  }
}

template <class I>
int getSamPtVoxelD(I& image, const double* point, double& value) {
  if constexpr (requires { image.getSamPtVoxelD(point, value); }) {
    return image.getSamPtVoxelD(point, value);
  } else {
    value = 0;
    return 0;
  }
}

template <class P>
int getPeakID2Location(P& peaks, int64_t item, int64_t peak, double& x, double& y, double& z) {
  if constexpr (requires { peaks.getPeakID2Location(item, peak, x, y, z); }) {
    return peaks.getPeakID2Location(item, peak, x, y, z);
  } else {
    x = y = z = 0;
    if (peaks.records.empty() || peaks.itemTotal <= 0 || peaks.peakTotal <= 0) return 0;
    const int64_t items = std::min<int64_t>(peaks.itemTotal, static_cast<int64_t>(peaks.records.size()));
    if (item < 0) item = peaks.itemCurrent;
    item = std::clamp<int64_t>(item, 0, items - 1);
    const auto& list = peaks.records[static_cast<size_t>(item)];
    if (list.empty()) return 0;
    if (peak < 0) peak = peaks.peakCurrent;
    peak = std::clamp<int64_t>(peak, 0, std::min<int64_t>(peaks.peakTotal, static_cast<int64_t>(list.size())) - 1);
    const auto& record = list[static_cast<size_t>(peak)];
    x = record.locX;
    y = record.locY;
    z = record.locZ;
    return 1;
  }
}

template <class I>
int setShowCutLimits(I& image, int c, double negCut, double posCut) {
  if constexpr (requires { image.setShowCutLimits(c, negCut, posCut); }) {
    return image.setShowCutLimits(c, negCut, posCut);
  } else {
    if (c < 0 || c > 2) return 0;
    if (!std::isnan(posCut)) {
      if (posCut > image.compMax[c]) posCut = image.compMax[c] - 1e-16;
      if (posCut < 0) posCut = 1e-16;
      image.cutPos[c] = posCut;
    }
    if (!std::isnan(negCut)) {
      if (negCut < image.compMin[c]) negCut = image.compMin[c] + 1e-16;
      if (negCut > 0) negCut = -1e-16;
      image.cutNeg[c] = negCut;
    }
    return 1;
  }
}

// The image's threshold of component c recomputed from its range by its peak type.
template <class I>
double getAbsoluteThreshold(I& image, int c) {
  if constexpr (requires { image.getAbsoluteThreshold(c); }) {
    return image.getAbsoluteThreshold(c);
  } else {
    switch (image.peaks.peakType) {
      case 0: image.absThreshold[c] = std::fabs(image.compMax[c]) / 12; break;
      case 1: image.absThreshold[c] = std::fabs(image.compMin[c]) / 12; break;
      case 2: image.absThreshold[c] = (image.compMax[c] - image.compMin[c]) / 12; break;
      default: break;
    }
    return image.absThreshold[c];
  }
}

// The peak search of one kind (0 active, 1 suppressive, 2 both); 0 when it was refused or
// another kind is asked for.
template <class I>
int searchPeaks(I& image, int kind, const double* t, double separation, int64_t n, int a, int b) {
  if constexpr (requires {
                  image.setSamPeaksActive(t, separation, n, a, b);
                  image.setSamPeaksSuppressiong(t, separation, n, a, b);
                  image.setSamPeaksBoth(t, separation, n, a, b);
                }) {
    switch (kind) {
      case 0: return image.setSamPeaksActive(t, separation, n, a, b);
      case 1: return image.setSamPeaksSuppressiong(t, separation, n, a, b);
      case 2: return image.setSamPeaksBoth(t, separation, n, a, b);
      default: return 0;
    }
  } else {
    return 0;
  }
}

template <class I>
int cut3DSelct(I& image, int inside) {
  if constexpr (requires { image.cut3DSelct(inside); }) {
    return image.cut3DSelct(inside);
  } else {
    return 0;
  }
}

template <class I>
int normalizeSAM_Rng100Abs(I& image) {
  if constexpr (requires { image.normalizeSAM_Rng100Abs(); }) {
    return image.normalizeSAM_Rng100Abs();
  } else {
    return 0;
  }
}

template <class I>
int normalizeSAM_MidMinus(I& image) {
  if constexpr (requires { image.normalizeSAM_MidMinus(); }) {
    return image.normalizeSAM_MidMinus();
  } else {
    return 0;
  }
}

// Whether the image layer has the operations that have no rule here (for the tests).
template <class I>
inline constexpr bool hasPeakSearch = requires(I& image, const double* t) {
  image.setSamPeaksBoth(t, 1.0, int64_t{1}, 0, 0);
};
template <class I>
inline constexpr bool hasBoxCut = requires(I& image) { image.cut3DSelct(1); };
template <class I>
inline constexpr bool hasNormalisation = requires(I& image) { image.normalizeSAM_MidMinus(); };
template <class I>
inline constexpr bool hasPointValue = requires(I& image, const double* p, double& v) { image.getSamPtVoxelD(p, v); };
inline constexpr bool kHasPeakSearch = hasPeakSearch<CVolumSourcImagqv>;
inline constexpr bool kHasBoxCut = hasBoxCut<CVolumSourcImagqv>;
inline constexpr bool kHasNormalisation = hasNormalisation<CVolumSourcImagqv>;
inline constexpr bool kHasPointValue = hasPointValue<CVolumSourcImagqv>;

}  // namespace faceimageops
