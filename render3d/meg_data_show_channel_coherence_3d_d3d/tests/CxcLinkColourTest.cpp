// The link colours without an engine: the table index of a value within the limits, and which
// table of the colour map each scale and polarity selects.
#include "render3d/meg_data_show_channel_coherence_3d_d3d/StaticChnlCoh3D.h"

#include <gtest/gtest.h>

namespace {

TEST(CxcLinkColour, TableIndexOfAValue) {
  struct Case {
    double v, low, high;
    int n, index;
  } cases[] = {
      {0.5, 0.5, 1.0, 256, 0},      // exactly the low limit
      {-0.5, 0.5, 1.0, 256, 0},     // by magnitude
      {0.75, 0.5, 1.0, 256, 128},   // truncated n / R (|v| - low)
      {0.999, 0.5, 1.0, 1024, 1021},
      {1.0, 0.5, 1.0, 512, 511},    // at the high limit
      {3.0, 0.5, 1.0, 768, 767},    // above it
      {0.7, 0.7, 0.7, 256, 0},      // equal limits: no division by zero
      {0.7000001, 0.7, 0.7, 256, 255},
      {0.9, 0.5, 0.4, 256, 255},    // limits crossed: at or above the high one
  };
  for (const Case& c : cases)
    EXPECT_EQ(CStaticCxcLink3D::tableIndex(c.v, c.low, c.high, c.n), c.index) << c.v << " " << c.low << " " << c.high;
}

TEST(CxcLinkColour, EachScaleSelectsItsTables) {
  CStaticChnlCoh3D view;
  const CADRindex2Colorqv& m = view.colourMap;
  struct Case {
    int scale;
    bool polarity, negative;
    const DWORD* table;
    int entries;
  } cases[] = {
      {2, false, false, m.hot256, 256},       {2, false, true, m.hot256, 256},
      {2, true, false, m.red256, 256},        {2, true, true, m.blue256, 256},
      {3, false, true, m.contour512, 512},    {3, true, false, m.blueRed256, 256},
      {3, true, true, m.blueGreen256, 256},   {4, false, false, m.contour768, 768},
      {4, true, false, m.hot256, 256},        {4, true, true, m.cold256, 256},
      {5, false, false, m.contour1024, 1024}, {5, true, false, m.hot768, 768},
      {5, true, true, m.cold768, 768},        {1, false, false, nullptr, 0},
  };
  for (const Case& c : cases) {
    view.colourScale = c.scale;
    int n = -1;
    EXPECT_EQ(view.linkTable(c.polarity, c.negative, n), c.table) << c.scale << c.polarity << c.negative;
    EXPECT_EQ(n, c.entries) << c.scale << c.polarity << c.negative;
  }
  // The tables are the ramps they are named after: red i, blue 255 - i with red i, and the warm
  // ramp starting at index 60 of its formula (dark red).
  EXPECT_EQ(m.red256[200], DWORD(200));
  EXPECT_EQ(m.blueRed256[10], DWORD(10 | (245 << 16)));
  EXPECT_EQ(m.hot256[0], DWORD(65));
}

TEST(CxcLinkColour, ControlsStartWithTheirSettings) {
  CStaticChnlCoh3D meg;
  CStaticEegCxc3D eeg;
  EXPECT_EQ(meg.m_iSnsType, 0);
  EXPECT_EQ(eeg.m_iSnsType, 1);
  EXPECT_FLOAT_EQ(meg.linkMaterial.m_mat.Diffuse.x, 0.5f);
  EXPECT_FLOAT_EQ(meg.positiveMaterial.m_mat.Diffuse.x, 0.9f);
  EXPECT_FLOAT_EQ(meg.negativeMaterial.m_mat.Diffuse.z, 0.9f);
  EXPECT_EQ(meg.maxLinks, 100);
  EXPECT_EQ(meg.colourScale, 1);
  EXPECT_DOUBLE_EQ(meg.lowLimit, 0.5);
  EXPECT_DOUBLE_EQ(meg.highLimit, 1.0);
  // Without data a drawer and the statistics find nothing.
  EXPECT_EQ(meg.drawLinksAllPairs(), 0);
  EXPECT_EQ(meg.drawLinksSeedPolarity(), 0);
  EXPECT_EQ(meg.getNetworkStatistics(true), CString("No Data"));
  EXPECT_EQ(meg.drawInfoText(), 0);
  meg.showInfo = 0;
  EXPECT_EQ(meg.drawInfoText(), 1);
}

}  // namespace
