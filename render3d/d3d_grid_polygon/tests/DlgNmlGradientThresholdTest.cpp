// The smoothing threshold dialog opened by its normals object: its values, the range checks of
// "Threshold" and "Ratio", and the side radios.
#include "render3d/d3d_grid_polygon/DlgNmlGradientThreshold.h"

#include "render3d/d3d_grid_polygon/KSRNmlqv.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using D = CDlgNmlGradientThreshold;

TEST(DlgNmlGradientThreshold, ValuesChecksAndRadios) {
  testsupport::MessageBoxRecorder boxes;
  CKSRNmlqv nml;
  ASSERT_EQ(nml.setVolumeNmlGradientThreshold(nullptr), 1);
  D& dlg = *nml.m_pDlgNmlGradientThreshold;
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_EQ(dlg.m_pOwner, &nml);
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_THRESHOLD), "0");
  for (int id : {D::IDC_LOW, D::IDC_HEIGH, D::IDC_NON}) EXPECT_EQ(testsupport::checkOf(dlg, id), 0);

  struct Case {
    const char* threshold;
    const char* ratio;
    const char* message;  // null: accepted
  };
  for (const Case& c : {Case{"0", "5", "Please enter an integer between 1 and 10000."},
                        Case{"10001", "5", "Please enter an integer between 1 and 10000."},
                        Case{"10000", "1001", "Please enter an integer between 1 and 1000."},
                        Case{"1", "1000", nullptr}}) {
    SCOPED_TRACE(testing::Message() << c.threshold << " " << c.ratio);
    boxes.clear();
    testsupport::typeInto(dlg, D::IDC_THRESHOLD, c.threshold);
    testsupport::typeInto(dlg, D::IDC_RATIO, c.ratio);
    testsupport::clickButton(dlg, D::IDC_APPLY);
    if (c.message) {
      EXPECT_EQ(boxes.last(), c.message);
      EXPECT_EQ(testsupport::textOf(dlg, D::IDC_RATIO), c.ratio);  // kept for correcting
    } else {
      EXPECT_EQ(boxes.count(), 0u);
      EXPECT_EQ(dlg.m_nThreshold, 1);
      EXPECT_EQ(dlg.m_nRatio, 1000);
    }
  }
  testsupport::clickButton(dlg, D::IDC_HEIGH);
  EXPECT_EQ(dlg.m_nSide, 1);
  testsupport::typeInto(dlg, D::IDC_SLOPE, "2.5");
  testsupport::setChecked(dlg, D::IDC_BRIGHT, 1);  // a click: the values are taken
  EXPECT_EQ(dlg.m_dSlope, 2.5);
  EXPECT_EQ(dlg.m_bBright, 1);
  testsupport::clickButton(dlg, IDOK);
  EXPECT_FALSE(dlg.IsWindowVisible());
  // Shown again, the same dialog keeps its values.
  nml.setVolumeNmlGradientThreshold(nullptr);
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_SLOPE), "2.5");
}
