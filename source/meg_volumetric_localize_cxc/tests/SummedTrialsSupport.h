// What the front-end tests of summed images share: the recording's trials followed by two
// virtual trials made from its first trial (the last one stores the sums); and the check that
// the storing trial holds the mean of the scanned trials' images.
#pragma once

#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace summedtest {

inline std::vector<CVolumSourcImagqv*> imagesOf(CMDTrialqv* trial) {
  std::vector<CVolumSourcImagqv*> out;
  CFaceVolumSourceImageqv* face = trial != nullptr ? trial->getVolumeSrcFaceqv(false) : nullptr;
  for (int i = 0; face != nullptr && i < face->getTotalSamFiles(); ++i) out.push_back(face->samFiles[i]);
  return out;
}

inline std::vector<double> samplesOf(const CVolumSourcImagqv* image) {
  const int64_t n = image->getTimeSliceTotal() * image->getSizeWHD() * image->getDataPts4Voxel();
  return std::vector<double>(image->getTimeVoxelPt(), image->getTimeVoxelPt() + n);
}

// The recording's trials are followed by two virtual trials; each trial then gets `prepare`,
// and the first trial is current again.
inline void addVirtualTrials(CMEGDataqv& data, const std::function<void(CMDTrialqv*)>& prepare) {
  const int recorded = data.getTotalTrial();
  ASSERT_GE(recorded, 1);
  for (int k = 0; k < 2; ++k) {
    CMDTrialqv* from = data.getTrialqv(0);
    ASSERT_NE(from, nullptr);
    const int channels = from->getTotalChannel();
    const INT64 samples = from->getTotalSample(-1);
    std::vector<double> block(static_cast<size_t>(channels * samples));
    for (int c = 0; c < channels; ++c)
      for (INT64 i = 0; i < samples; ++i) block[c * samples + i] = from->getChannel(c)->getDataWave()[i];
    CMDTrialqv* made = data.virtualTrialInit(from, 2, CString(), false);
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(data.virtualTrialUpdate(made, channels, samples, block.data()), 1);
  }
  ASSERT_EQ(data.getTotalTrial(), recorded + 2);
  int recordedCount = 0, virtualCount = 0;
  data.getTrialRecordVirtual(recordedCount, virtualCount, 1);  // counted again, as the averager does
  ASSERT_EQ(virtualCount, 2);
  for (int t = 0; t < recorded + 2; ++t) {
    CMDTrialqv* trial = data.getTrialqv(t);
    ASSERT_NE(trial, nullptr);
    ASSERT_GT(trial->getTotalSample(-1), 0) << t;
    prepare(trial);
  }
  ASSERT_NE(data.getTrialqv(0), nullptr);
}

// The recorded trials hold one image each, and the images differ; the first virtual trial is
// left out ("Recorded Trials" is on) and the last trial holds the mean of the recorded trials'
// images alone, noted as their sum over "All Trials". With imagesDiffer the recorded trials'
// images are required to differ.
inline void expectMeanOnStoringTrial(CMEGDataqv& data, bool imagesDiffer = true) {
  const int storing = data.getTotalTrial() - 1, scannedTrials = storing - 1;
  ASSERT_GE(scannedTrials, 2);
  std::vector<std::vector<double>> scanned;
  for (int t = 0; t < scannedTrials; ++t) {
    const std::vector<CVolumSourcImagqv*> images = imagesOf(data.getTrialqv(t));
    ASSERT_EQ(images.size(), 1u) << t;
    scanned.push_back(samplesOf(images[0]));
  }
  EXPECT_TRUE(imagesOf(data.getTrialqv(scannedTrials)).empty()) << "a virtual trial is not scanned";
  const std::vector<CVolumSourcImagqv*> stored = imagesOf(data.getTrialqv(storing));
  ASSERT_EQ(stored.size(), 1u) << "the storing trial holds the sum only";
  CString note;
  note.Format("All %d trl summational image", scannedTrials);
  EXPECT_NE(stored[0]->notes.Find(note), -1) << stored[0]->notes.toUtf8();
  const std::vector<double> sum = samplesOf(stored[0]);
  if (imagesDiffer) EXPECT_NE(scanned[0], scanned[scannedTrials - 1]);
  for (const std::vector<double>& x : scanned) ASSERT_EQ(x.size(), sum.size());
  for (size_t i = 0; i < sum.size(); ++i) {
    double want = 0;
    for (const std::vector<double>& x : scanned) want += x[i] / scannedTrials;
    if (std::isfinite(want))
      ASSERT_NEAR(sum[i], want, 1e-12 * std::max(1.0, std::fabs(want))) << i;
    else
      ASSERT_EQ(sum[i], want) << i;
  }
}

}  // namespace summedtest
