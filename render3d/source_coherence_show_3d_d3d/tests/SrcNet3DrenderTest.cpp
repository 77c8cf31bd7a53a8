// The source-network renderer record: the remembered set, its parameters, the threshold fit,
// the link thickness and the graded colour.
#include "render3d/source_coherence_show_3d_d3d/SrcNet3Drender.h"

#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/source_coherence_show_3d_d3d/tests/SrcNetFixture.h"

#include <gtest/gtest.h>

#include <vector>

using srcnettest::addItem;

// The fields are widened to double and compared as one list, so a field's position in got must
// match its position in expected. A new default has to be added at the same index in both.
TEST(SrcNet3Drender, DefaultsAreTheDocumentedOnes) {
  const CSrcNet3Drenderqv r;
  const std::vector<double> got = {double(r.lociShapeKind), r.thresholdNegative, r.thresholdPositive,
                                   r.ratioNegative,        r.ratioPositive,     double(r.autofitColor),
                                   double(r.autofitPlace), double(r.showLinks), double(r.colorLinks),
                                   double(r.gradedColor),  double(r.sizeLinks), double(r.directLinks),
                                   double(r.showHubs),     double(r.markSelect), double(r.showFiducials),
                                   double(r.showActiveOnly), double(r.animationFlag), double(r.animationInterval),
                                   double(r.lociRebuild),  double(r.autofitRequest)};
  const std::vector<double> expected = {1, -2.0, 2.0, -0.1, 0.1, 1, 1, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 100, 1, 0};
  EXPECT_EQ(got, expected);
  EXPECT_TRUE(r.rangeText.IsEmpty());
  EXPECT_FLOAT_EQ(r.linkMaterial.m_mat.Diffuse.y, 0.5f);
  EXPECT_FLOAT_EQ(r.linkMaterialGraded.m_mat.Diffuse.y, 0.5f);
  EXPECT_FLOAT_EQ(r.lociMaterial.m_mat.Diffuse.x, 0.8f);
  EXPECT_FLOAT_EQ(r.lociMaterial2.m_mat.Diffuse.z, 0.8f);
  EXPECT_EQ(r.srcCohFace, nullptr);
  EXPECT_EQ(r.dlgSettings, nullptr);
}

// The steps run in order on one renderer, since each answer depends on the pointer that the
// previous call left in srcCohFace.
TEST(SrcNet3Drender, TheSetOfATrialIsRemembered) {
  CSrcNet3Drenderqv r;
  EXPECT_EQ(r.getSrcCohFace(nullptr), nullptr);
  CMEGDataqv data;
  ASSERT_EQ(data.initMEGData(2, 1, 4), 1);
  CMDTrialqv* with = data.getMDTrial(0);
  CMDTrialqv* without = data.getMDTrial(1);
  EXPECT_EQ(r.getSrcCohFace(without), nullptr);
  // The argument 1 makes the set when the trial has none, while the 0 used further down only looks
  // it up and may return null.
  CSrcCohFaceqv* set = with->getFaceSrcCoh(1);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(r.getSrcCohFace(with), set);
  EXPECT_EQ(r.getSrcCohFace(nullptr), set) << "without a trial the remembered set";
  EXPECT_EQ(r.getSrcCohFace(without), nullptr) << "another trial's set is not handed out";
  EXPECT_EQ(without->getFaceSrcCoh(0), nullptr) << "asking made no set";
  // A trial without a set also clears the remembered pointer, so a later call with null cannot
  // return the set of the trial asked about before.
  EXPECT_EQ(r.srcCohFace, nullptr);
}

TEST(SrcNet3Drender, ParametersComeFromTheRememberedSet) {
  CSrcNet3Drenderqv r;
  EXPECT_EQ(r.getSrcCohParam(), 0);
  CSrcCohFaceqv set;
  r.srcCohFace = &set;
  ASSERT_EQ(r.getSrcCohParam(), 1) << "an empty set";
  EXPECT_EQ(r.totalConnections, 0);
  EXPECT_EQ(r.rangeText, CString("R:0.000000 -> 0.000000"));
  // The items hold 3, 2 and 1 slices, so a slice index that suits one item can lie past the end of
  // another.
  addItem(set, {0, 0, 0}, {1, 0, 0}, {0.5, -0.25, 0.75});
  addItem(set, {0, 1, 0}, {1, 1, 0}, {-1.5, 2.0});
  addItem(set, {0, 2, 0}, {1, 2, 0}, {0.125});
  set.setCohDataIDCrnt(1);
  set.crntSlice = 7;  // past the current item's slices: the set corrects it
  ASSERT_EQ(r.getSrcCohParam(), 1);
  EXPECT_EQ(r.totalConnections, 3);
  EXPECT_EQ(r.currentConnection, 1);
  // The slice count is that of the current item, number 1, which has two values. Index 7 is
  // therefore brought down to 1, its last slice, both in the renderer and in the set.
  EXPECT_EQ(r.totalSlices, 2);
  EXPECT_EQ(r.activeSlice, 1);
  EXPECT_EQ(set.crntSlice, 1);
  // The range is over the shown values of the slice the set had before the correction.
  EXPECT_EQ(r.rangeText, CString("R:0.000000 -> 0.000000"));
  // The second call reads slice 1: the first item gives -0.25, the second 2.0, and the third has
  // no such slice and adds nothing.
  ASSERT_EQ(r.getSrcCohParam(), 1);
  EXPECT_EQ(r.rangeText, CString("R:-0.250000 -> 2.000000"));
}

// The thresholds are half of the largest and half of the smallest value over all items and slices,
// and each ratio is its threshold divided by 380. In the first case 0.9 gives 0.45 and -0.6 gives
// -0.3. The signs are not forced: with only positive values the negative threshold is 0.2, and
// with only negative ones the positive threshold is -0.5.
TEST(SrcNet3Drender, AutofitHalvesTheExtremesOfAllValues) {
  CSrcNet3Drenderqv r;
  EXPECT_EQ(r.autoFitColor2WCC(), 0);
  CSrcCohFaceqv set;
  r.srcCohFace = &set;
  const struct {
    std::vector<std::vector<double>> items;
    double thresholdP, thresholdN, ratioP, ratioN;
  } cases[] = {
      {{{0.2, 0.9}, {}, {-0.6, 0.1}}, 0.45, -0.3, 0.45 / 380, -0.3 / 380},  // an item without values
      {{{0.4, 0.8}}, 0.4, 0.2, 0.4 / 380, 0.2 / 380},                       // all positive
      {{}, 0, 0, 0.0001, 0.0001},                                          // no values at all
      {{{-2.0, -1.0}}, -0.5, -1.0, -0.5 / 380, -1.0 / 380},
  };
  for (const auto& c : cases) {
    // Renderer and set are shared by the cases, so the old items must go first. The case without
    // values then also shows that the fit overwrites earlier results, with thresholds of 0 and
    // ratios of 0.0001.
    set.cleanSrcCohData();
    for (const auto& values : c.items) addItem(set, {0, 0, 0}, {1, 1, 1}, values);
    ASSERT_EQ(r.autoFitColor2WCC(), 1);
    EXPECT_DOUBLE_EQ(r.thresholdPositive, c.thresholdP);
    EXPECT_DOUBLE_EQ(r.thresholdNegative, c.thresholdN);
    EXPECT_DOUBLE_EQ(r.ratioPositive, c.ratioP);
    EXPECT_DOUBLE_EQ(r.ratioNegative, c.ratioN);
  }
}

TEST(SrcNet3Drender, LinkSizeFollowsTheValueOnTheSetsLinkRange) {
  CSrcNet3Drenderqv r;
  EXPECT_EQ(r.getConnectSz4CohValue(0.7), 1.0) << "no set";
  CSrcCohFaceqv set;
  set.linkSize3D = 2.0;
  set.linkSizeMax3D = 6.0;
  r.srcCohFace = &set;
  addItem(set, {0, 0, 0}, {1, 0, 0}, {-1.5});
  addItem(set, {0, 0, 0}, {0, 1, 0}, {0.5});
  set.crntSlice = 0;
  // t = max(|-0.5|, |0.3|) = 0.5, r = max(|-1.5|, |0.5|) = 1.5: 4 size units over 1.0.
  r.thresholdNegative = -0.5;
  r.thresholdPositive = 0.3;
  const struct {
    double v, size;
  } cases[] = {{0.5, 2.0}, {-0.5, 2.0}, {1.0, 4.0}, {-1.25, 5.0}, {1.5, 6.0}, {9.0, 6.0}, {0.1, 2.0}};
  // The size is 2 + (|v| - 0.5) * 4, held between 2 and 6. So 1.0 gives 4, -1.25 gives 5, 9.0
  // stops at 6, and 0.1, below the threshold, stays at 2.
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(r.getConnectSz4CohValue(c.v), c.size) << c.v;
  // The threshold now equals the range end of 1.5, which leaves a span of zero to divide by. The
  // result is the same 1.0 as without a set, not the set's linkSize3D.
  r.thresholdPositive = 1.5;
  EXPECT_EQ(r.getConnectSz4CohValue(1.0), 1.0) << "no room above the threshold";
}

// The table entry is the distance past the threshold divided by the ratio, cut to a whole number:
// (0.83 - 0.5) / 0.1 = 3.3 gives entry 3, and (-0.43 + 0.25) / -0.05 = 3.6 also gives 3. Far
// values stop at entry 510. Values between the thresholds take the first red-yellow entry, even
// when they are negative.
TEST(SrcNet3Drender, GradedColourUsesTheThresholdsAndRatios) {
  CSrcNet3Drenderqv r;
  CM3Dqv device;
  const CM3DIndex2Colorqv& table = device.m_index2Color;
  r.thresholdPositive = 0.5;
  r.thresholdNegative = -0.25;
  r.ratioPositive = 0.1;
  r.ratioNegative = -0.05;
  const struct {
    double v;
    const double* entry;
  } cases[] = {{0.4, table.rgbaRedYellow[0]},  {-0.2, table.rgbaRedYellow[0]}, {0.83, table.rgbaRedYellow[3]},
               {90, table.rgbaRedYellow[510]}, {-0.43, table.rgbaBlueCyan[3]}, {-90, table.rgbaBlueCyan[510]}};
  for (const auto& c : cases) {
    ASSERT_EQ(r.setV2MaterialProx(&device, c.v), 1);
    EXPECT_FLOAT_EQ(r.linkMaterialGraded.m_mat.Emissive.x, float(c.entry[0])) << c.v;
    EXPECT_FLOAT_EQ(r.linkMaterialGraded.m_mat.Emissive.y, float(c.entry[1])) << c.v;
    EXPECT_EQ(device.m_material.m_mat.Emissive.y, r.linkMaterialGraded.m_mat.Emissive.y) << c.v;
  }
  EXPECT_EQ(r.setV2MaterialProx(nullptr, 1.0), 0);
  uint32_t colour = 0;
  CMMaterialqv m;
  // This variant takes thresholds and ratios as arguments and fills the caller's material and
  // packed colour. The colour has full alpha in the top byte, then red, green and blue, each
  // channel cut rather than rounded to 8 bits.
  ASSERT_EQ(r.setV2MaterialPro(&device, 0.83, 0.5, -0.25, 0.1, -0.05, &m, &colour), 1);
  const double* e = table.rgbaRedYellow[3];
  EXPECT_EQ(colour, 0xFF000000u | (uint32_t(int(e[0] * 255)) << 16) | (uint32_t(int(e[1] * 255)) << 8) |
                        uint32_t(int(e[2] * 255)));
}

// Drawing needs both a device and a set, so each is left out in turn.
TEST(SrcNet3Drender, WithoutADeviceOrSetNothingIsDrawnOrBuilt) {
  CSrcNet3Drenderqv r;
  CM3Dqv device;
  EXPECT_EQ(r.rendCCSrcFibers(&device), 0);
  EXPECT_EQ(r.makeSrcLociShape(), 0);
  CSrcCohFaceqv set;
  r.srcCohFace = &set;
  EXPECT_EQ(r.rendCCSrcFibers(nullptr), 0);
  // Without a device the shape cannot be built: it stays marked for rebuilding.
  EXPECT_EQ(r.makeSrcLociShape(), 0);
  // The flag must survive a failed build, because it is what makes a later draw with a working
  // device build the shape.
  EXPECT_EQ(r.lociRebuild, 1);
  EXPECT_EQ(r.pick3DSrcConnect(CPoint(3, 4)), 0);
}
