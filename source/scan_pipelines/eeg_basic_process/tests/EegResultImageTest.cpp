// Result images of the EEG scan: sized from the forward grid and the window, named after the
// dataset and trial when a trial takes them, and nothing made without forward data.
#include "source/scan_pipelines/eeg_basic_process/tests/EegScanFixture.h"

#include "platform/testsupport/TestSupport.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <gtest/gtest.h>

#include <memory>

TEST(EegResultImage, ImageOfTheGridAndWindowTakenByTheTrial) {
  testsupport::MessageBoxRecorder boxes;
  {
    CEEGVolumLocalqvTimeqv fresh;
    EXPECT_EQ(fresh._91getSam4Default(-1, -1), nullptr) << "no forward data";
  }
  eegscan::Eeg58Scan s;
  s.build();
  ASSERT_EQ(s.pipe.checkSamSettings(), 1);
  s.setUp();
  std::unique_ptr<CVolumSourcImagqv> image(s.pipe._91getSam4Default(-1, -1));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->getSizeWHD(), s.nVox);
  EXPECT_EQ(image->getDataPts4Voxel(), 21);
  EXPECT_EQ(image->getTimeSliceTotal(), 3);
  const std::vector<double> gof = s.gofAt(1);
  ASSERT_EQ(static_cast<int64_t>(gof.size()), s.nVox);
  for (int64_t v = 0; v < s.nVox; ++v) image->getTimeVoxelPt()[21 * s.nVox + 21 * v + 2] = gof[v];
  CVolumSourcImagqv* raw = image.release();
  ASSERT_EQ(s.pipe.addNewFnctVlum2Trial(raw, s.pipe.mdTrial, CString()), 1);
  EXPECT_EQ(raw->getSamName(), "S1_trail_0");
  EXPECT_EQ(s.pipe._91getSam4Default(-1, 0), nullptr) << "an image of no slices";
}
