// The selection boxes a surface data set derives from its volume's 3D selector.
#include "render3d/mri_render_3d_surface_d3d/Data4SfcRnd.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// A volume of nx x 6 x 6 voxels of 1 mm, origin at 0, without voxel words (the boxes need only
// the sizes).
struct Volume {
  explicit Volume(INT64 nx) {
    v.dimX = nx;
    v.dimY = 6;
    v.dimZ = 6;
  }
  // A selector over voxels [x0, x1] along x and the whole of y and z.
  void select(INT64 x0, INT64 x1) {
    s.m_nLocX = (x0 + x1) / 2;
    s.m_nSizeX = x1 - x0;
    s.m_nLocY = s.m_nLocZ = 3;
    s.m_nSizeY = s.m_nSizeZ = 6;
    v.set3DSelect(&s);
  }
  CAnaDataqv v;
  C3DSelectqv s;
};

TEST(CData4SfcRnd, StartsFromTheDocumentedRecord) {
  CData4SfcRndqv d;
  EXPECT_EQ(d.m_pAnaData, nullptr);
  EXPECT_DOUBLE_EQ(d.m_dContrast, 0.1);
  EXPECT_EQ(d.m_nMarkComponents, 100);
  EXPECT_DOUBLE_EQ(d.m_dMriWeightRec, 0.5);
  EXPECT_DOUBLE_EQ(d.m_dSrcWeightRec, 0.5);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(d.m_cubeGrid.bound[i] + d.m_cubeVoxel.bound[i] + d.m_cubeUpdated.bound[i], 0);
  EXPECT_EQ(d.m_nStep, 0);
}

// The grid has nx / step + 2 points on an axis and needs at least 3; a box bound v becomes cell
// v / step + 1.
TEST(CData4SfcRnd, DerivesTheGridBoxForTheStep) {
  struct Case {
    const char* name;
    INT64 nx, x0, x1;
    int step, result, stepAfter;
    INT64 cell0, cell1;
  };
  const Case cases[] = {
      {"7 voxels at step 8: 2 points", 7, 0, 6, 8, 0, 5, 0, 0},
      {"5 voxels at step 3: 3 points", 5, 0, 4, 3, 1, 3, 1, 2},
      {"10 voxels at step 3, box 0 to 10", 10, 0, 10, 3, 1, 3, 1, 4},
      {"step 1 keeps the voxels", 10, 2, 8, 1, 1, 1, 3, 9},
      {"step 0 would divide by zero", 10, 0, 10, 0, 0, 5, 0, 0},
      {"a negative step", 10, 0, 10, -2, 0, 5, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::MessageBoxRecorder messages;
    Volume vol(c.nx);
    vol.select(c.x0, c.x1);
    CData4SfcRndqv d;
    d.m_nStep = 5;
    EXPECT_EQ(d.set3DSelect4Rend(&vol.v, c.step), c.result);
    EXPECT_EQ(d.m_pAnaData, &vol.v);
    EXPECT_EQ(d.m_nStep, c.stepAfter);
    EXPECT_EQ(d.m_cubeVoxel.bound[0], c.x0);
    EXPECT_EQ(d.m_cubeVoxel.bound[1], c.x1);
    EXPECT_EQ(d.m_select.m_nLocX, vol.s.m_nLocX);  // the selector was copied
    if (c.result) {
      EXPECT_EQ(d.m_cubeGrid.bound[0], c.cell0);
      EXPECT_EQ(d.m_cubeGrid.bound[1], c.cell1);
      EXPECT_EQ(d.m_cubeGrid.bound[5], 6 / c.step + 1);
    }
    EXPECT_EQ(messages.count(), 0u);
  }
}

TEST(CData4SfcRnd, RefusesMissingVolumeSelectorOrVoxels) {
  testsupport::MessageBoxRecorder messages;
  CData4SfcRndqv d;
  d.m_n3DSelectMode = 2;
  EXPECT_EQ(d.set3DSelect4Rend(nullptr, 3), 0);
  EXPECT_EQ(d.m_n3DSelectMode, 2);

  Volume unselected(10);  // still bound, the selection mode cleared
  EXPECT_EQ(d.set3DSelect4Rend(&unselected.v, 3), 0);
  EXPECT_EQ(d.m_pAnaData, &unselected.v);
  EXPECT_EQ(d.m_n3DSelectMode, 0);
  EXPECT_EQ(messages.count(), 0u);

  Volume empty(10);
  empty.select(0, 10);
  empty.v.dimY = 0;
  d.m_nStep = 5;
  EXPECT_EQ(d.set3DSelect4Rend(&empty.v, 3), 0);
  EXPECT_EQ(d.m_nStep, 5);
  ASSERT_EQ(messages.count(), 1u);
  EXPECT_EQ(messages.last(), CString("Volume surface rendering need volume data!"));
}

// Copies are whole: boxes, records and the selector.
TEST(CData4SfcRnd, CopiesEveryMember) {
  Volume vol(10);
  vol.select(0, 10);
  CData4SfcRndqv d;
  ASSERT_EQ(d.set3DSelect4Rend(&vol.v, 3), 1);
  d.m_nVisibleHigh = 4000;
  d.m_dSrcWeightRec = 0.25;
  CData4SfcRndqv copy(d), assigned;
  assigned = d;
  for (const CData4SfcRndqv* c : {&copy, &assigned}) {
    EXPECT_EQ(c->m_pAnaData, &vol.v);
    EXPECT_EQ(c->m_nStep, 3);
    EXPECT_EQ(c->m_cubeGrid.bound[1], 4);
    EXPECT_EQ(c->m_nVisibleHigh, 4000);
    EXPECT_DOUBLE_EQ(c->m_dSrcWeightRec, 0.25);
    EXPECT_TRUE(c->m_select.isSameSelection(&vol.s));
  }
}

}  // namespace
