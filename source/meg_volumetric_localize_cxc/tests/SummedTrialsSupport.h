// What the front-end tests of summed images share: the recording's trials followed by two
// virtual trials made from its first trial (the last one stores the sums); the scan over all
// trials with the sum, run from the dialog; and the check that the storing trial holds the mean
// of the scanned trials' images.
#pragma once

#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/source_scan_basic_process/tests/LendableTrials.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "source/volumetric_localize_frame/tests/ScanDialogTestSupport.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace summedtest {

using lendtest::imagesOf;
using lendtest::samplesOf;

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
  if (imagesDiffer) {
    EXPECT_NE(scanned[0], scanned[scannedTrials - 1]);
  }
  lendtest::expectMeanOf(samplesOf(stored[0]), scanned, true);
}

// On the scan dialog `d` "All Trials" is chosen: "Multi-trial Sum" and "Recorded Trials" are on
// and the dataset's last trial stores the sums; Check (1142) shows no message, and the scan
// started with Start (1141) runs to its end.
template <class Dialog>
void scanAllTrialsWithTheSum(Dialog& d, CMEGDataqv& data, testsupport::MessageBoxRecorder& boxes) {
  testsupport::chooseItem(d, 1177, 1);  // "All Trials"
  EXPECT_EQ(testsupport::checkOf(d, 1176), 1) << "multi-trial sum";
  EXPECT_EQ(testsupport::selectionOf(d, 1179), data.getTotalTrial() - 1) << "the last trial stores the sums";
  EXPECT_EQ(testsupport::checkOf(d, 1171), 1) << "recorded trials only";
  boxes.clear();
  testsupport::clickButton(d, 1142);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{});
  scantest::runScanToItsEnd(d, 1141, boxes, 300000);
}

}  // namespace summedtest
