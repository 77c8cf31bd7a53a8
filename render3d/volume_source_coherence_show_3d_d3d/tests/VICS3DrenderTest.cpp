// The volume-source network renderer record: bindings to the current trial's network image,
// the range fit, the thickness and graded-colour mapping, the owned region under copies, and
// the "VICS3DRENDER" record against bytes packed by an independent script.
#include "render3d/volume_source_coherence_show_3d_d3d/VICS3Drender.h"

#include "afx/Exception.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"
#include "source/volume_source_coherence_image/NtwkRegion.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

using testsupport::Bytes;
using testsupport::MessageBoxRecorder;

namespace {

// The last message after a refused record. A nested record may report its own error first, so the
// tests compare this text with the last box and check the count separately.
constexpr const char* kFormatError = "CVICS3Drender09File File format error";

// A missing file is recorded as a test failure but doesn't stop the test: the caller goes on with
// an empty vector.
std::vector<BYTE> fixture(const std::string& name) {
  std::ifstream in(std::string(SORAVEX_VICS_TEST_DATA) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

// A list with one dataset of one trial, current.
struct OneTrial {
  // The dataset has to be in the list before session 0 can be made current, and the renderer finds
  // its trial through that current session.
  OneTrial() {
    data = new CMEGDataqv;
    EXPECT_EQ(data->initMEGData(1, 1, 4), 1);
    list.addNewData(data);
    list.setCurrentSession(0);
  }
  // An index of -1 asks for the current trial, the one the renderer is expected to bind to.
  CMDTrialqv* trial() { return data->getTrialqv(-1); }
  // A network image of w x h x d voxels whose current slice holds `values` row after row.
  CVolumSourcCoherencImagqv* addImage(int64_t w, int64_t h, int64_t d, const std::vector<double>& values) {
    // The argument 1 creates the network set if the trial has none yet; elsewhere 0 is passed just
    // to look it up.
    CFaceVolumSourceCoherenceImageqv* set = trial()->getFaceVolumSourceCoherenceImageqv(1);
    auto* image = new CVolumSourcCoherencImagqv;
    // Must come before the values are written, because it sets up the slice matrix they go into.
    EXPECT_NE(image->checkInit(1, w, h, d, true), nullptr);
    const int64_t n = w * h * d;
    EXPECT_EQ(static_cast<int64_t>(values.size()), n * n);
    // Entry (i, j) comes from values[i * n + j]: with two voxels, the third value lands in row 1,
    // column 0.
    for (int64_t i = 0; i < n; ++i)
      for (int64_t j = 0; j < n; ++j) image->netTimVxlData[0][i][j] = values[i * n + j];
    // The slice is selected before the image joins the set, so a renderer that finds the image can
    // read a current slice at once.
    image->setTimeSliceData(0);
    EXPECT_GT(set->addSam3Dqv(image, false), 0);
    return image;
  }
  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;  // owned by the list
};

// If left is given, it receives the number of bytes the loader didn't read; 0 shows that the whole
// record was used.
int load(CVICS3Drenderqv& r, const std::vector<BYTE>& bytes, ULONGLONG* left = nullptr) {
  return testsupport::loadWith(bytes, [&](CArchive& ar) { return r.serialize(ar); }, left);
}

std::vector<BYTE> store(CVICS3Drenderqv& r, int* result = nullptr) {
  return testsupport::storeWith([&](CArchive& ar) { return r.serialize(ar); }, result);
}

// Works on a copy because serialize also loads and so can't be called on a const material.
std::vector<BYTE> materialBytes(const CMMaterialqv& m) {
  CMMaterialqv copy(m);
  return testsupport::storeWith([&](CArchive& ar) { return copy.serialize(ar); });
}

// The renderer the fixture script describes: every archived field away from its default, a
// region, and the materials of other colours.
void setFixtureValues(CVICS3Drenderqv& r) {
  // Changes to two different materials make the six records differ from one another where defaults
  // might not, so a swapped order has a chance to show.
  r.connectMaterial.m_mat.SpecularPower = 7;
  r.targetVoxelMaterial.m_strName = "Target";
  CNtwkRegionqv* g = r.getNtwkRegionqv(true);
  g->seedRegionOn = 1;
  g->resultRegionOn = 1;
  // These pointers and the values in bv are matched by position, so both lists must keep the same
  // order.
  double* boxes[] = {&g->seedXmin,   &g->seedXmax,   &g->seedYmin,   &g->seedYmax,   &g->seedZmin,   &g->seedZmax,
                     &g->resultXmin, &g->resultXmax, &g->resultYmin, &g->resultYmax, &g->resultZmin, &g->resultZmax};
  const double bv[] = {-30, 30, -40, 40, 0, 50, -5, 5, -6, 6, 7, 8};
  for (int i = 0; i < 12; ++i) *boxes[i] = bv[i];
  int64_t* vox[] = {&g->seedVxlXmin,   &g->seedVxlXmax,   &g->seedVxlYmin,   &g->seedVxlYmax,
                    &g->seedVxlZmin,   &g->seedVxlZmax,   &g->resultVxlXmin, &g->resultVxlXmax,
                    &g->resultVxlYmin, &g->resultVxlYmax, &g->resultVxlZmin, &g->resultVxlZmax};
  // Gives the twelve voxel bounds the values 1 to 12. Since no two are equal, a swapped or skipped
  // field changes the bytes, and resultVxlZmax ends up as 12.
  for (int i = 0; i < 12; ++i) *vox[i] = i + 1;
  r.showConnect = 0;
  r.connectWeighted = 1;
  r.connectSizeMin = 1.5;
  r.connectSizeMax = 4.5;
  // Deliberately not what the other fields would give, (4.5 - 1.5) / (0.875 - 0.5) = 8. If storing
  // or loading worked the slope out again, the comparison would fail.
  r.connectSizeSlope = 0.75;
  r.connectSize = 2.25;
  r.connectColor = 0;
  r.gradedColor = 1;
  r.connectDirection = 0;
  r.connectMax = 5000;
  r.drawnCount = 123;
  r.rangeMin = 0.125;
  r.rangeMax = 0.875;
  r.threshold = 0.5;
  r.colorStepPositive = 0.01;
  r.colorStepNegative = -0.02;
  r.animationFlag = 1;
  r.animationInterval = 250;
  r.showSources = 1;
  r.sourceSize = 4.0;
  r.showAxes = 1;
  r.axisSize = 3.5;
  r.axisDirection = 1;
  r.showFiducials = 1;
  r.showInformation = 1;
  r.textColor = 0xFF00FF00u;
  r.limitTextColor = 0xFF0000FFu;
  r.autofitColor = 1;
  r.autofitPlace = 0;
}

// The fixture: the script's head, the six materials as the material class writes them, the
// script's tail.
std::vector<BYTE> fixtureRecord(const CVICS3Drenderqv& r) {
  // The material bytes come from the material class itself, so this record checks where the
  // materials sit and in which order, not their inner format. The tail starts with the region
  // flag, so it has to follow the sixth material directly.
  Bytes b(fixture("vics3drender_head.bin"));
  for (const CMMaterialqv* m : {&r.connectMaterial, &r.connectMaterialPositive, &r.connectMaterialNegative,
                                &r.connectMaterialGraded, &r.sourceVoxelMaterial, &r.targetVoxelMaterial})
    b.append(materialBytes(*m));
  b.append(fixture("vics3drender_tail.bin"));
  return b.b;
}

// Every archived scalar of two renderers, for comparing a load with its source.
std::vector<double> scalars(const CVICS3Drender& r) {
  // The order is part of the contract: the defaults test lists its expected numbers in the same
  // sequence. Converting to double loses nothing for the values used here, since 32-bit colours
  // and small counts fit exactly.
  return {double(r.showConnect),   double(r.connectWeighted), r.connectSizeMin,     r.connectSizeMax,
          r.connectSizeSlope,      r.connectSize,             double(r.connectColor), double(r.gradedColor),
          double(r.connectDirection), double(r.connectMax),  double(r.drawnCount), r.rangeMin,
          r.rangeMax,              r.threshold,               r.colorStepPositive,  r.colorStepNegative,
          double(r.animationFlag), double(r.animationInterval), double(r.showSources), r.sourceSize,
          double(r.showAxes),      r.axisSize,                double(r.axisDirection), double(r.showFiducials),
          double(r.showInformation), double(r.textColor),     double(r.limitTextColor), double(r.autofitColor),
          double(r.autofitPlace)};
}

}  // namespace

TEST(VICS3Drender, DefaultsAreTheDocumentedOnes) {
  const CVICS3Drenderqv r;
  // Read in the order of scalars(): for instance 300 is connectMax, 0 and 1.0 after the drawn
  // count are the range, and 1.0 and -1.0 are the two colour steps.
  const std::vector<double> expected = {1, 0, 1.0, 2.0, 0.5, 1.0, 1, 0, 1, 300, 0, 0, 1.0, 0.5, 1.0, -1.0,
                                        0, 100, 0, 3.0, 0, 2.0, 0, 0, 0, double(0xFFFFFFFFu),
                                        double(0xFFFF0000u), 0, 0};
  EXPECT_EQ(scalars(r), expected);
  const struct {
    const CMMaterialqv* m;
    float rgb[3];
  } materials[] = {{&r.connectMaterial, {0.5f, 0.5f, 0.5f}},      {&r.connectMaterialPositive, {0.9f, 0, 0}},
                   {&r.connectMaterialNegative, {0, 0, 0.9f}},     {&r.connectMaterialGraded, {0.9f, 0, 0.9f}},
                   {&r.sourceVoxelMaterial, {0.9f, 0.9f, 0}},      {&r.targetVoxelMaterial, {0.9f, 0, 0.9f}}};
  for (const auto& c : materials) {
    CMMaterialqv expectedMaterial;
    // The expected diffuse colour goes through the same initialiser as the real one, so the check
    // holds whatever that function does with the three components.
    expectedMaterial.initMaterialDAS(c.rgb[0], c.rgb[1], c.rgb[2]);
    EXPECT_EQ(c.m->m_mat.Diffuse.x, expectedMaterial.m_mat.Diffuse.x);
    EXPECT_EQ(c.m->m_mat.Diffuse.y, expectedMaterial.m_mat.Diffuse.y);
    EXPECT_EQ(c.m->m_mat.Diffuse.z, expectedMaterial.m_mat.Diffuse.z);
  }
  EXPECT_EQ(r.region, nullptr);
  EXPECT_EQ(r.dlgSettings, nullptr);
  EXPECT_EQ(r.dlgAdvancedSettings, nullptr);
}

TEST(VICS3Drender, BindingFollowsTheCurrentTrialAndRemembersItsFacade) {
  CVICS3Drenderqv r;
  EXPECT_EQ(r.updateMEGData(), 0) << "no list bound";
  EXPECT_EQ(r.getFaceVolumSourceCoherenceImage(), nullptr);

  OneTrial t;
  // Setting the list is all a caller has to do; updateMEGData derives the current dataset and
  // trial from it.
  r.dataSetList = &t.list;
  ASSERT_EQ(r.updateMEGData(), 1);
  EXPECT_EQ(r.currentData, t.data);
  EXPECT_EQ(r.currentTrial, t.trial());
  EXPECT_EQ(r.getFaceVolumSourceCoherenceImage(), nullptr) << "the trial has no network set yet";
  t.addImage(1, 1, 2, {0, 0, 0, 0});
  // Passing 0 looks the set up without making one, so a null here would mean that addImage had not
  // attached it.
  CFaceVolumSourceCoherenceImageqv* face = t.trial()->getFaceVolumSourceCoherenceImageqv(0);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(r.getFaceVolumSourceCoherenceImage(), face);

  // Without a list the remembered facade is answered; once the bound list has no current
  // dataset (the trial closed) it is forgotten, not handed out dangling.
  r.dataSetList = nullptr;
  // The dataset pointer is cleared along with the list. What answers below is the remembered
  // facade alone, not a fresh look at the trial.
  r.currentData = nullptr;
  EXPECT_EQ(r.updateMEGData(), 0);
  EXPECT_EQ(r.getFaceVolumSourceCoherenceImage(), face);
  // A bound list without a current dataset is a different state from no list at all: here the
  // renderer can tell that its trial is gone and must clear imageFace.
  CArrayMEDataSetqv empty;
  r.dataSetList = &empty;
  EXPECT_EQ(r.updateMEGData(), 0);
  EXPECT_EQ(r.getFaceVolumSourceCoherenceImage(), nullptr);
  EXPECT_EQ(r.imageFace, nullptr);
}

TEST(VICS3Drender, AutofitTakesTheAbsoluteRangeOfTheCurrentSlice) {
  CVICS3Drenderqv r;
  EXPECT_EQ(r.autoFitColor2Sci(), 0);
  OneTrial t;
  r.dataSetList = &t.list;
  EXPECT_EQ(r.autoFitColor2Sci(), 0) << "no network set";
  // 2 voxels: a 2 x 2 slice with a negative entry of the largest magnitude and a diagonal that
  // counts like any other entry.
  t.addImage(2, 1, 1, {0.25, -0.9, 0.5, 0.1});
  // The magnitudes are 0.25, 0.9, 0.5 and 0.1, so the range is 0.1 to 0.9 and the threshold its
  // midpoint, 0.5. A fit on signed values would have started at -0.9.
  ASSERT_EQ(r.autoFitColor2Sci(), 1);
  EXPECT_DOUBLE_EQ(r.rangeMin, 0.1);
  EXPECT_DOUBLE_EQ(r.rangeMax, 0.9);
  EXPECT_DOUBLE_EQ(r.threshold, 0.5);

  // An image without a slice matrix leaves the range as it was.
  CFaceVolumSourceCoherenceImageqv* face = t.trial()->getFaceVolumSourceCoherenceImageqv(0);
  // This image never went through checkInit. Adding it makes it the current one, which the
  // assertion on getSam3Dqv(-1) confirms; otherwise the fit would still see the first image and
  // succeed.
  auto* bare = new CVolumSourcCoherencImagqv;
  ASSERT_GT(face->addSam3Dqv(bare, false), 0);
  ASSERT_EQ(face->getSam3Dqv(-1), bare);
  EXPECT_EQ(r.autoFitColor2Sci(), 0);
  EXPECT_DOUBLE_EQ(r.rangeMax, 0.9);
}

TEST(VICS3Drender, ConnectionSizeFollowsTheValueBetweenThresholdAndRangeMaximum) {
  CVICS3Drenderqv r;
  r.connectSizeMin = 1.0;
  r.connectSizeMax = 3.0;
  r.threshold = 0.5;
  r.rangeMax = 1.0;
  // The size grows by (3 - 1) / (1 - 0.5) = 4 per unit of magnitude, so 0.75 and -0.75 both give 1
  // + 0.25 * 4 = 2. Beyond the ends it is held: 7.0 gives 3 and 0.1 gives 1.
  const struct {
    double v, size;
  } cases[] = {{0.5, 1.0}, {-0.5, 1.0}, {0.75, 2.0}, {-0.75, 2.0}, {1.0, 3.0}, {7.0, 3.0}, {0.1, 1.0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(r.getConnectSz4CohValue(c.v), c.size) << c.v;
  // This method always maps the value, whereas the control's connectThickness answers the fixed
  // connectSize while weighting is off. The choice between the two sizes is left to the caller.
  r.connectWeighted = 0;  // not looked at
  EXPECT_DOUBLE_EQ(r.getConnectSz4CohValue(0.75), 2.0);
  // A maximum of 0.5 leaves no room above the threshold and 0.25 a negative one. Both must give 1
  // instead of a division by zero or a falling slope.
  for (double top : {0.5, 0.25}) {
    r.rangeMax = top;
    EXPECT_EQ(r.getConnectSz4CohValue(0.75), 1.0) << "no room above the threshold: " << top;
  }
}

TEST(VICS3Drender, GradedColourPicksTheTableEntryAndMakesTheMaterialCurrent) {
  CVICS3Drenderqv r;
  CM3Dqv device;
  const CM3DIndex2Colorqv& table = device.m_index2Color;
  // Builds the expected colour with opaque alpha on top, then red, green and blue. The products
  // are cut, not rounded: (1.0, 0.5, 0) gives 255, 127 and 0, so 0xFFFF7F00.
  auto packed = [](const double* c) {
    return 0xFF000000u | (uint32_t(int(c[0] * 255)) << 16) | ((uint32_t(int(c[1] * 255)) << 8) & 0xFFFFu) |
           (uint32_t(int(c[2] * 255)) & 0xFFu);
  };
  const double inf = std::numeric_limits<double>::infinity();
  // The entry is the distance past the nearer bound divided by the step, cut to an integer: (0.537
  // - 0.5) / 0.01 = 3.7 gives entry 3. Values past upper use the red-yellow half, those past lower
  // the blue-cyan half, and both stop at 510. A quotient that isn't finite goes to entry 0 rather
  // than to the end of the table.
  const struct {
    double v, upper, lower, up, down;
    const double* entry;
  } cases[] = {
      {0.0, 0.5, -0.5, 0.01, 0.01, table.rgbaRedYellow[0]},      // between lower and upper
      {0.5, 0.5, -0.5, 0.01, 0.01, table.rgbaRedYellow[0]},      // at upper
      {0.537, 0.5, -0.5, 0.01, 0.01, table.rgbaRedYellow[3]},    // integer part of 3.7
      {99.0, 0.5, -0.5, 0.01, 0.01, table.rgbaRedYellow[510]},   // far above: held at 510
      {-0.537, 0.5, -0.5, 0.01, -0.01, table.rgbaBlueCyan[3]},   // entry 512 + 3
      {-99.0, 0.5, -0.5, 0.01, -0.01, table.rgbaBlueCyan[510]},  // entry 1022
      {-99.0, 0.5, -0.5, 0.01, 0.01, table.rgbaBlueCyan[510]},   // either sign of step
      {9.0, 0.5, -0.5, 0.0, 0.01, table.rgbaRedYellow[0]},       // step 0: infinite, counts as 0
      {0.5 + 1e-300, 0.5, -0.5, inf, 0.01, table.rgbaRedYellow[0]},
      {-9.0, 0.5, -0.5, 0.01, std::nan(""), table.rgbaBlueCyan[0]},  // not finite counts as 0
  };
  for (const auto& c : cases) {
    // A new material for each case, so an emission left by the case before can't pass as this
    // one's result.
    CMMaterialqv material;
    uint32_t colour = 0;
    ASSERT_EQ(r.setV2MaterialPro(&device, c.v, c.upper, c.lower, c.up, c.down, &material, &colour), 1);
    EXPECT_EQ(colour, packed(c.entry)) << c.v;
    // The default colour mapping writes the colour into the emission.
    EXPECT_FLOAT_EQ(material.m_mat.Emissive.x, float(c.entry[0])) << c.v;
    EXPECT_FLOAT_EQ(material.m_mat.Emissive.z, float(c.entry[2])) << c.v;
    // The device must hold the new material too, because what is drawn next takes its colour from
    // there.
    EXPECT_EQ(device.m_material.m_mat.Emissive.x, material.m_mat.Emissive.x) << "made current: " << c.v;
    EXPECT_EQ(device.m_material.m_mat.Emissive.z, material.m_mat.Emissive.z) << c.v;
  }
  // Guards the 0.537 cases: if entries 3 and 4 were the same colour, rounding 3.7 up to 4 would go
  // unnoticed.
  EXPECT_NE(packed(table.rgbaRedYellow[3]), packed(table.rgbaRedYellow[4])) << "entries must differ";
  CMMaterialqv material;
  EXPECT_EQ(r.setV2MaterialPro(nullptr, 1.0, 0.5, -0.5, 0.1, 0.1, &material, nullptr), 0);

  // The renderer's own scale: +/- threshold, its steps and its graded material.
  r.threshold = 0.5;
  // With these steps -0.537 lies 0.037 below the lower bound of -0.5, which leads to blue-cyan
  // entry 3, the same entry as in the table of cases above.
  r.colorStepPositive = 0.01;
  r.colorStepNegative = -0.01;
  ASSERT_EQ(r.setV2MaterialProx(&device, -0.537), 1);
  EXPECT_FLOAT_EQ(r.connectMaterialGraded.m_mat.Emissive.z, float(table.rgbaBlueCyan[3][2]));
  EXPECT_EQ(r.setV2MaterialProx(nullptr, 0.7), 0);
}

TEST(VICS3Drender, CopiesOwnTheirRegion) {
  CVICS3Drenderqv a;
  // The region exists before the copy is made, so the copy constructor has something to duplicate
  // rather than a null pointer.
  a.getNtwkRegionqv(true)->seedXmin = -12;
  a.threshold = 0.7;
  CVICS3Drenderqv b(a);
  ASSERT_NE(b.region, nullptr);
  EXPECT_NE(b.region, a.region);
  EXPECT_EQ(b.region->seedXmin, -12);
  EXPECT_EQ(b.threshold, 0.7);
  // Writing through the copy and reading the source again proves that the two regions are separate
  // objects, not just pointers that happen to differ.
  b.region->seedXmin = 5;
  EXPECT_EQ(a.region->seedXmin, -12);

  CVICS3Drenderqv c;
  // The target already owns a region, so the assignment has to replace an existing one and not
  // merely fill a null pointer.
  c.getNtwkRegionqv(true)->seedXmin = 99;
  c = a;
  EXPECT_NE(c.region, a.region);
  EXPECT_EQ(c.region->seedXmin, -12);
  // An assignment that freed the target's region before copying would destroy its own source here.
  c = c;  // self-assignment keeps the region
  ASSERT_NE(c.region, nullptr);
  EXPECT_EQ(c.region->seedXmin, -12);
  CVICS3Drenderqv none;
  // A null region is copied as well: assigning from a renderer without one must remove the region
  // held so far.
  c = none;
  EXPECT_EQ(c.region, nullptr);
  // Each of a, b and c deletes only its own region (ASan checks the frees).
}

TEST(VICS3Drender, RegionIsMadeOnlyWhenAskedFor) {
  CVICS3Drenderqv r;
  EXPECT_EQ(r.getNtwkRegionqv(false), nullptr);
  CNtwkRegionqv* g = r.getNtwkRegionqv(true);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->seedRegionOn, 0);
  // Asking again gives the same object, so settings made through an earlier pointer are neither
  // lost nor replaced.
  EXPECT_EQ(r.getNtwkRegionqv(true), g);
  EXPECT_EQ(r.getNtwkRegionqv(false), g);
}

TEST(VICS3Drender, ShowOperationsBindBeforeTheDialogs) {
  CVICS3Drenderqv r;
  OneTrial t;
  EXPECT_EQ(r.updateViewers(), 0) << "no host control";
  r.showDlgVlmSrcCohShow3DDx(&t.list, nullptr);
  EXPECT_EQ(r.dataSetList, &t.list);
  r.showDlgVlmSrcCohShow3DDx(nullptr, nullptr);
  EXPECT_EQ(r.dataSetList, nullptr) << "both set even when null";
  // Unlike the call above, this operation binds a list only when it is given one.
  r.showDlgVlmSrcCohShowAdvancedSet(&t.list, nullptr);
  EXPECT_EQ(r.dataSetList, &t.list);
  r.showDlgVlmSrcCohShowAdvancedSet(nullptr, nullptr);
  EXPECT_EQ(r.dataSetList, &t.list) << "a null list keeps the bound one";
  // A new renderer has no region, so one of the calls above must have created it.
  EXPECT_NE(r.region, nullptr) << "the region dialog works on a region";
}

TEST(VICS3Drender, StoresTheFixtureBytesAndLoadsThemBack) {
  // Declared first so that it sees the message boxes of both the store and the load; a clean round
  // trip must show none.
  MessageBoxRecorder boxes;
  CVICS3Drenderqv r;
  setFixtureValues(r);
  int result = -1;
  const std::vector<BYTE> bytes = store(r, &result);
  EXPECT_EQ(result, 1);
  const std::vector<BYTE> golden = fixtureRecord(r);
  EXPECT_EQ(bytes, golden);

  // Starts from the defaults, which differ from the fixture in nearly every scalar, so a field the
  // loader skips stands out in the comparison.
  CVICS3Drenderqv read;
  OneTrial t;
  read.dataSetList = &t.list;  // bindings are not archived and stay
  // Starts at a value that can't pass for success: the check for 0 then proves that the count was
  // written and the record read to its end.
  ULONGLONG left = 99;
  ASSERT_EQ(load(read, golden, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(scalars(read), scalars(r));
  EXPECT_EQ(read.dataSetList, &t.list);
  ASSERT_NE(read.region, nullptr);
  // The upper z bounds of the result box come last in their groups, so a slip in the region's
  // field order or width would most likely reach them.
  EXPECT_EQ(read.region->resultZmax, 8);
  EXPECT_EQ(read.region->resultVxlZmax, 12);
  // The material records carry no colours (the material class derives them); their bytes come
  // back as stored.
  EXPECT_EQ(store(read), golden);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(VICS3Drender, ARecordWithoutRegionLeavesTheLoaderWithoutOne) {
  CVICS3Drenderqv plain;
  const std::vector<BYTE> bytes = store(plain);
  // Head, six materials, then the flag 0 and the scalar fields directly.
  Bytes expected(fixture("vics3drender_head.bin"));
  for (const CMMaterialqv* m : {&plain.connectMaterial, &plain.connectMaterialPositive, &plain.connectMaterialNegative,
                                &plain.connectMaterialGraded, &plain.sourceVoxelMaterial, &plain.targetVoxelMaterial})
    expected.append(materialBytes(*m));
  // The leading 0 is the region flag, and no region bytes follow it. After it come the scalars in
  // the order of scalars(), with connectMax and drawnCount as 64-bit numbers and the flags as
  // 32-bit ones.
  expected.i32(0).i32(1).i32(0).f64s({1.0, 2.0, 0.5, 1.0}).i32(1).i32(0).i32(1).i64(300).i64(0);
  expected.f64s({0, 1.0, 0.5, 1.0, -1.0}).i32(0).i32(100).i32(0).f64(3.0).i32(0).f64(2.0).i32(0).i32(0).i32(0);
  expected.u32(0xFFFFFFFFu).u32(0xFFFF0000u).i32(0).i32(0);
  EXPECT_EQ(bytes, expected.b);

  CVICS3Drenderqv holder;
  // The loading renderer starts with a region and other values, so the flag 0 has to remove
  // something; with an empty renderer the test would prove nothing.
  setFixtureValues(holder);
  ASSERT_EQ(load(holder, bytes), 1);
  EXPECT_EQ(holder.region, nullptr);
  EXPECT_EQ(scalars(holder), scalars(plain));
}

TEST(VICS3Drender, RefusedRecordsKeepTheRendererAsItWas) {
  CVICS3Drenderqv source;
  setFixtureValues(source);
  const std::vector<BYTE> good = store(source);
  // The length of the head locates the fields behind it: the version fills its last four bytes,
  // and the first material starts right after it.
  const size_t headSize = fixture("vics3drender_head.bin").size();
  std::vector<BYTE> wrongTag = good;
  // The text of a tag starts five bytes into its record; the same offset is used for the material
  // and region tags below.
  wrongTag[5] = 'W';  // "WICS3DRENDER"
  std::vector<BYTE> wrongVersion = good;
  // Flips the lowest bit of the version, so the number is off by just one and the loader has to
  // compare it exactly.
  wrongVersion[headSize - 4] ^= 1;
  std::vector<BYTE> wrongMaterial = good;
  wrongMaterial[headSize + 5] = 'X';  // the first material's tag
  // The region's own tag, just after the presence flag.
  const std::vector<BYTE> tail = fixture("vics3drender_tail.bin");
  std::vector<BYTE> wrongRegion = good;
  // Counted from the end, because the length of the six materials isn't known here: the tail
  // begins with the 4-byte presence flag, and the region's tag text starts 5 bytes after that.
  wrongRegion[good.size() - tail.size() + 4 + 5] = 'X';
  const struct {
    const char* name;
    std::vector<BYTE> bytes;
    size_t messages;
  } cases[] = {{"tag", wrongTag, 1}, {"version", wrongVersion, 1}, {"material", wrongMaterial, 2},
               {"region", wrongRegion, 2}};
  for (const auto& c : cases) {
    MessageBoxRecorder boxes;
    CVICS3Drenderqv r;
    r.getNtwkRegionqv(true)->seedXmin = -77;
    r.threshold = 0.33;
    // Keeps the address as well as the contents in view: a refused load must not even swap the
    // region for an equal one.
    CNtwkRegionqv* before = r.region;
    EXPECT_EQ(load(r, c.bytes), 0) << c.name;
    ASSERT_EQ(boxes.count(), c.messages) << c.name;
    EXPECT_EQ(boxes.last(), CString(kFormatError)) << c.name;
    EXPECT_EQ(r.region, before) << c.name;
    EXPECT_EQ(r.region->seedXmin, -77) << c.name;
    EXPECT_EQ(r.threshold, 0.33) << c.name;
  }
}

TEST(VICS3Drender, EveryTruncationIsRefusedWithTheOldStateKept) {
  CVICS3Drenderqv source;
  setFixtureValues(source);
  const std::vector<BYTE> good = store(source);
  CVICS3Drenderqv pristine;
  pristine.getNtwkRegionqv(true)->seedXmin = -77;
  pristine.threshold = 0.33;
  // The stored bytes serve as a snapshot of the whole archived state, so the loop needs no
  // comparison field by field.
  const std::vector<BYTE> before = store(pristine);
  // Runs from an empty record up to one byte short of the full one, so the end of the data falls
  // once inside or at the edge of every field.
  for (size_t n = 0; n < good.size(); ++n) {
    MessageBoxRecorder boxes;
    // Copied anew for each length, so damage done by one cut can't spread to the next.
    CVICS3Drenderqv r(pristine);
    const std::vector<BYTE> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
    int result = -1;
    // A record can run out in two ways: the loader notices and returns 0, or the archive throws on
    // the short read. Both count as a refusal, but any other exception still fails the test.
    try {
      result = load(r, cut);
    } catch (CArchiveException&) {
      result = 0;
    }
    EXPECT_EQ(result, 0) << n;
    ASSERT_NE(r.region, nullptr) << n;
    // Comparing stored bytes also covers the region and the materials. The loader must therefore
    // not touch the renderer until the whole record has been read, since a cut near the end leaves
    // almost everything already parsed. ASSERT stops at the first length that fails.
    ASSERT_EQ(store(r), before) << "changed by a record cut at " << n;
  }
}
