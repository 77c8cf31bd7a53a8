// The front end holds one scan pipeline, made on first use.
#include "source/meg_volumetric_localize/MEGVolumetricLocalizeFace.h"

#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTimeqv.h"

#include <gtest/gtest.h>

TEST(MEGVolumetricLocalizeFace, ThePipelineIsMadeOnceOnRequest) {
  CMEGVolumetricLocalizeFaceqv face;
  EXPECT_EQ(face.getMEGVolumLocTime(false), nullptr);
  CMEGVolumLocalqvTimeqv* pipe = face.getMEGVolumLocTime(true);
  ASSERT_NE(pipe, nullptr);
  EXPECT_EQ(face.getMEGVolumLocTime(true), pipe);
  EXPECT_EQ(pipe->pointsPerVoxel, 21);
  EXPECT_EQ(face.showVolumLocalizeTimeDlg(nullptr, nullptr, nullptr, nullptr), 0) << "the dialog is not built";
}
