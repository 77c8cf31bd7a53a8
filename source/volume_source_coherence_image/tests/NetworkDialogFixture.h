// Small network images for the dialog tests, added to a set that owns them.
#pragma once

#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace ntwkdlgtest {

// slices x (w h d)^2 values, entry [t][n][m] = base + t + (n * N + m) / 1000, slice 0 current,
// steps 1; the set takes the image and makes it current.
inline CVolumSourcCoherencImagqv* addImage(CFaceVolumSourceCoherenceImageqv& set, const char* name, int64_t w = 2,
                                           int64_t h = 1, int64_t d = 1, int64_t slices = 1, double base = 0) {
  auto* image = new CVolumSourcCoherencImagqv;
  EXPECT_NE(image->checkInit(slices, w, h, d, true), nullptr);
  const int64_t n = w * h * d;
  for (int64_t t = 0; t < slices; ++t)
    for (int64_t i = 0; i < n; ++i)
      for (int64_t j = 0; j < n; ++j)
        image->netTimVxlData[t][i][j] = base + static_cast<double>(t) + static_cast<double>(i * n + j) / 1000;
  image->setTimeSliceData(0);
  image->setSAMstep(1);
  image->samName = name;
  EXPECT_GT(set.addSam3Dqv(image, false), 0);
  return image;
}

// The first value component's range and cuts.
inline void setRange(CVolumSourcCoherencImagqv& image, double vmin, double vmax, double cutS, double cut) {
  image.samMin[0] = vmin;
  image.samMax[0] = vmax;
  image.cutSuppress[0] = cutS;
  image.cutActive[0] = cut;
}

}  // namespace ntwkdlgtest
