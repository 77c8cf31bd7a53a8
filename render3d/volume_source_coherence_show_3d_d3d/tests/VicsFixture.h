// A document list with one dataset whose current trial holds one volume source network image:
// a W x H x D grid with its origin and per-axis steps and T slices of N x N values.
#pragma once

#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace vicstest {

struct NetworkData {
  // A zero network of t slices on the grid; slice 0 is current.
  NetworkData(int64_t w, int64_t h, int64_t d, std::array<double, 3> origin = {0, 0, 0},
              std::array<double, 3> step = {1, 1, 1}, int64_t t = 1) {
    data = new CMEGDataqv;
    EXPECT_EQ(data->initMEGData(1, 1, 4), 1);
    list.addNewData(data);
    list.setCurrentSession(0);
    face = data->getTrialqv(-1)->getFaceVolumSourceCoherenceImageqv(1);
    image = new CVolumSourcCoherencImagqv;
    EXPECT_NE(image->checkInit(t, w, h, d, true), nullptr);
    image->setTimeSliceData(0);
    image->setSamOriginal(origin[0], origin[1], origin[2]);
    for (int a = 0; a < 3; ++a) image->samStep[a] = step[a];
    EXPECT_GT(face->addSam3Dqv(image, false), 0);
  }
  int64_t n() const { return image->getSizeWHD(); }
  double& at(int64_t s, int64_t t, int64_t slice = 0) { return image->netTimVxlData[slice][s][t]; }
  // Slice 0 from a row-major N x N table.
  void fill(const std::vector<double>& values) {
    ASSERT_EQ(int64_t(values.size()), n() * n());
    for (int64_t s = 0; s < n(); ++s)
      for (int64_t t = 0; t < n(); ++t) at(s, t) = values[size_t(s * n() + t)];
  }

  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;                      // owned by the list
  CFaceVolumSourceCoherenceImageqv* face = nullptr;  // owned by the trial
  CVolumSourcCoherencImagqv* image = nullptr;        // owned by the facade
};

}  // namespace vicstest
