// Sensor value colours: the threshold and standard scales against the ramp entries (boundaries,
// saturation, empty ranges, zero steps, NaN), the means they colour, the materials and meshes
// they set, the colour autofit, the fitted centre and sphere of the sensor array.
#include "render3d/meg_sensor_source_3d_d3d/StatD3DMqv.h"

#include "core/colour/M3DIndex2Color.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "render3d/meg_sensor_source_3d_d3d/tests/SensorDataset.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Pins down how a sensor value becomes an entry of the colour ramps, and how that entry reaches
// colours, materials and meshes. The scale functions are first driven from a table of cases, with
// no dataset. The fixture tests then bind a control to a small in-memory dataset, write constant
// samples per channel and follow the path from selection to mean to scale to entry. The later
// tests go the other way and derive the scale, the centre and the sphere from the channels that
// pass the filter. Switches set on the control stay in force for the rest of a test, so the order
// of steps within a test matters.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The ramp colour of an entry by its rule, independent of the table: black-red-yellow above,
// black-blue-cyan below.
void ruleColour(int entry, bool positive, float out[3]) {
  // Dividing a small integer by 256 is exact in float, which is why the colours can be compared
  // with EXPECT_EQ. Entry 300 above zero gives (1, 45/256, 0), and entry 255 is the last one with
  // only the first component lit.
  const float low = float(entry / 256.0), high = float((entry - 255) / 256.0);
  if (positive) {
    out[0] = entry < 256 ? low : 1.0f;
    out[1] = entry < 256 ? 0.0f : high;
    out[2] = 0.0f;
  } else {
    out[0] = 0.0f;
    out[1] = entry < 256 ? 0.0f : high;
    out[2] = entry < 256 ? low : 1.0f;
  }
}

// Compares the colour with the table and with the rule, so a wrong table entry fails even when the
// code reads it faithfully. The last component must be 1 for either sign.
void expectEntry(const DirectX::XMVECTOR& c, int entry, bool positive, const char* what) {
  const CM3DIndex2Colorqv ramp;
  const double* table = positive ? ramp.rgbaRedYellow[entry] : ramp.rgbaBlueCyan[entry];
  float rule[3];
  ruleColour(entry, positive, rule);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(c.vector4_f32[k], float(table[k])) << what << " component " << k;
    EXPECT_EQ(c.vector4_f32[k], rule[k]) << what << " component " << k;
  }
  EXPECT_EQ(c.vector4_f32[3], 1.0f) << what;
}

// One row serves both scales: a and b change meaning with the standard flag, and the two steps are
// ignored on the standard scale, where the rows leave them 0.
struct ScaleCase {
  const char* what;
  bool standard;
  double v, a, b;  // threshold scale: upper, lower (steps below); standard: minimum, maximum
  double upStep, downStep;
  int entry;
  bool positive;
};

// Threshold entries are the truncated number of steps beyond the nearer threshold, capped at 510:
// 3.75 gives (3.75 - 1) / 0.5 = 5.5, so 5, and 256.5 gives 511, so 510. Infinity ends at entry 0
// while 1e300 saturates. Standard entries place the magnitude between minimum and maximum: 1.0 in
// 0.5..1.5 is half of 510, so 255. The sign only picks the table, and zero picks the negative one.
const ScaleCase kScaleCases[] = {
    // Threshold scale, thresholds 1 and -1.
    {"at the upper threshold", false, 1.0, 1.0, -1.0, 0.5, 0.25, 0, true},
    {"at the lower threshold", false, -1.0, 1.0, -1.0, 0.5, 0.25, 0, true},
    {"inside the band", false, 0.3, 1.0, -1.0, 0.5, 0.25, 0, true},
    {"just above, truncated", false, 1.0000001, 1.0, -1.0, 0.5, 0.25, 0, true},
    {"5.5 steps up", false, 3.75, 1.0, -1.0, 0.5, 0.25, 5, true},
    {"300 steps up", false, 151.0, 1.0, -1.0, 0.5, 0.25, 300, true},
    {"510 steps up", false, 256.0, 1.0, -1.0, 0.5, 0.25, 510, true},
    {"511 steps up saturates", false, 256.5, 1.0, -1.0, 0.5, 0.25, 510, true},
    {"far above saturates", false, 1e300, 1.0, -1.0, 0.5, 0.25, 510, true},
    {"3 steps down", false, -1.75, 1.0, -1.0, 0.5, 0.25, 3, false},
    {"400 steps down", false, -101.0, 1.0, -1.0, 0.5, 0.25, 400, false},
    {"a negative down step", false, -1.75, 1.0, -1.0, 0.5, -0.25, 3, false},
    {"NaN", false, kNaN, 1.0, -1.0, 0.5, 0.25, 0, true},
    {"infinity", false, kInf, 1.0, -1.0, 0.5, 0.25, 0, true},
    {"minus infinity", false, -kInf, 1.0, -1.0, 0.5, 0.25, 0, false},
    {"zero up step", false, 2.0, 1.0, -1.0, 0.0, 0.25, 0, true},
    {"zero down step", false, -2.0, 1.0, -1.0, 0.5, 0.0, 0, false},
    // Standard scale.
    {"half way", true, 1.0, 0.5, 1.5, 0, 0, 255, true},
    {"half way below zero", true, -1.0, 0.5, 1.5, 0, 0, 255, false},
    {"zero takes the negative table", true, 0.0, 0.5, 1.5, 0, 0, 0, false},
    {"below the minimum", true, 0.25, 0.5, 1.5, 0, 0, 0, true},
    {"at the maximum", true, 1.5, 0.5, 1.5, 0, 0, 510, true},
    {"above the maximum", true, 3.0, 0.5, 1.5, 0, 0, 510, true},
    {"truncated", true, 300.7, 0.0, 510.0, 0, 0, 300, true},
    {"green of the cyan half", true, -256.0, 0.0, 510.0, 0, 0, 256, false},
    {"min = max at the minimum", true, 1.0, 1.0, 1.0, 0, 0, 0, true},
    {"min = max above the minimum", true, 1.001, 1.0, 1.0, 0, 0, 510, true},
    {"min = max below the minimum", true, 0.5, 1.0, 1.0, 0, 0, 0, true},
    {"NaN on the standard scale", true, kNaN, 0.5, 1.5, 0, 0, 0, false},
};

TEST(SensorColours, EveryScaleCaseTakesItsTableEntryExactly) {
  CStatD3DMqv c;
  for (const ScaleCase& s : kScaleCases) {
    // Starts as the opposite of the expected sign, so a scale function that leaves the flag
    // unwritten fails the row.
    bool positive = !s.positive;
    const int entry = s.standard ? CStatD3DM01Basic::stdEntry(s.v, s.a, s.b, positive)
                                 : CStatD3DM01Basic::proEntry(s.v, s.a, s.b, s.upStep, s.downStep, positive);
    EXPECT_EQ(entry, s.entry) << s.what;
    EXPECT_EQ(positive, s.positive) << s.what;

    // The same through the material operations: the colour written and the material's mapped
    // (emissive) colour are the entry.
    DirectX::XMVECTOR colour{};
    // A new material for each row, so no emissive colour carries over from the row before.
    CMMaterialqv material;
    const int done = s.standard
                         ? c.setV2MaterialStd(0, s.v, s.a, s.b, &material, &colour)
                         : c.setV2MaterialPro(0, s.v, s.a, s.b, s.upStep, s.downStep, &material, &colour);
    ASSERT_EQ(done, 1) << s.what;
    expectEntry(colour, s.entry, s.positive, s.what);
    EXPECT_EQ(material.m_mat.Emissive.x, colour.vector4_f32[0]) << s.what;
    EXPECT_EQ(material.m_mat.Emissive.y, colour.vector4_f32[1]) << s.what;
    EXPECT_EQ(material.m_mat.Emissive.z, colour.vector4_f32[2]) << s.what;
  }
  // Only kinds 0 and 1 exist here; 2 and -1 are refused with 0, even with no material or colour to
  // write to.
  EXPECT_EQ(c.setV2MaterialPro(2, 5.0, 1, -1, 1, 1, nullptr, nullptr), 0);
  EXPECT_EQ(c.setV2MaterialStd(-1, 5.0, 0, 1, nullptr, nullptr), 0);
}

TEST(SensorColours, TheScaleValueOfAThresholdScale) {
  // The distance beyond the nearer threshold in steps, positive on both sides: (5 - 1) / 2 = 2,
  // and 8 below the lower threshold at 4 a step is 2 as well. On a threshold it is 0.
  EXPECT_DOUBLE_EQ(CStatD3DM01Basic::getVscale(5, 1, -1, 2, 4), 2.0);
  EXPECT_DOUBLE_EQ(CStatD3DM01Basic::getVscale(-9, 1, -1, 2, 4), 2.0);
  EXPECT_DOUBLE_EQ(CStatD3DM01Basic::getVscale(1, 1, -1, 2, 4), 0.0);
  EXPECT_DOUBLE_EQ(CStatD3DM01Basic::getVscale(-1, 1, -1, 2, 4), 0.0);
}

// A control bound to the fixture's dataset, samples written per channel.
class SensorColoursOnData : public ::testing::Test {
 protected:
  // With the list bound, a test can pass a null dataset and the control works on the list's
  // current one.
  void SetUp() override { c.setCbfGetMEGData(&data.list); }
  // Every sample of the channel is v.
  void fill(int channel, double v) {
    // The loop below relies on the fixture's default of 8 samples a channel. A failed assertion
    // here leaves only this helper, not the calling test.
    double* s = data.data->getMDTrial(0)->getChannMEGData(channel);
    ASSERT_NE(s, nullptr);
    for (int i = 0; i < 8; ++i) s[i] = v;
  }
  CSnsColourScale3D scale(int kind) {
    CSnsColourScale3D s;
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(CStatD3DM01Basic::getColourScale3D(data.data, kind, s));
    return s;
  }
  // Declared before the control, so it is destroyed after it: the control is given a pointer to
  // this list.
  sensortest::DatasetList data;
  CStatD3DMqv c;
  testsupport::MessageBoxRecorder messages;
};

TEST_F(SensorColoursOnData, TheColourOfSamplesIsThatOfTheirMean) {
  CSnsColourScale3D s;
  s.upper = 1;
  s.lower = -1;
  s.upStep = 0.5;
  s.downStep = 0.5;
  ASSERT_TRUE(CStatD3DM01Basic::setColourScale3D(data.data, 0, s));
  // The end index is inclusive: samples 0 to 2 give 19/3, which is 10.67 steps above the
  // threshold, so entry 10. The -40 would turn the mean negative if one sample too many were read.
  double samples[4] = {3.0, 5.0, 11.0, -40.0};
  DirectX::XMVECTOR colour{};
  ASSERT_EQ(c.getD3DColor4V(data.data, samples, 1, 1, &colour), 1);  // the sample itself: entry 8
  expectEntry(colour, 8, true, "one sample");
  ASSERT_EQ(c.getD3DColor4V(data.data, samples, 0, 2, &colour), 1);  // mean 19/3: entry 10
  expectEntry(colour, 10, true, "a mean");
  ASSERT_EQ(c.getD3DColor4V(data.data, samples, 2, 1, &colour), 1);  // end before start: mean 0
  expectEntry(colour, 0, true, "no samples");
  EXPECT_EQ(c.getD3DColor4V(data.data, nullptr, 0, 1, &colour), 0);
  EXPECT_EQ(c.getD3DColor4V(nullptr, samples, 0, 1, &colour), 0);
  // The sensor type picks whose scale is used, so a value other than 0 or 1 has none and the call
  // fails.
  c.m_iSnsType = 2;
  EXPECT_EQ(c.getD3DColor4V(data.data, samples, 0, 1, &colour), 0);
  c.m_iSnsType = 0;

  // A channel's samples over the selection, on both scales.
  fill(0, 6.0);
  // Samples 2 to 4 are all 6.0, so the mean is 6 and the threshold entry (6 - 1) / 0.5 = 10.
  ASSERT_EQ(data.data->setSelect(2, 4), 1);
  CMDTrialqv* trial = data.data->getMDTrial(0);
  ASSERT_EQ(c.getD3DColor4ChnVPro(data.data, trial, 0, &colour), 1);
  expectEntry(colour, 10, true, "channel, threshold scale");
  EXPECT_EQ(c.getD3DColor4ChnVPro(data.data, trial, 99, &colour), 0);
  // The scale must be stored in the dataset again before it takes effect, since s is only a local
  // copy. The mean of 6 then maps to 6 * 50 = 300.
  s.stdMin = 0;
  s.stdMax = 10.2;  // 50 per unit
  ASSERT_TRUE(CStatD3DM01Basic::setColourScale3D(data.data, 0, s));
  ASSERT_EQ(c.getD3DColor4ChnVStd(data.data, trial, 0, &colour), 1);
  expectEntry(colour, 300, true, "channel, standard scale");
  EXPECT_EQ(c.getD3DColor4ChnVStd(data.data, trial, 0, nullptr), 1);
  // The EEG scale is its own.
  c.m_iSnsType = 1;
  // Same samples, other scale: 6 of 100 is 30.6 entries, truncated to 30. The MEG maximum of 10.2
  // would have given 300.
  ASSERT_EQ(c.getD3DColor4ChnVStd(data.data, trial, 0, &colour), 1);
  expectEntry(colour, 30, true, "channel, EEG standard scale 0..100");
}

TEST_F(SensorColoursOnData, MaterialsGoToTheKindAndToTheMeshesOfItsCurrentShapes) {
  // Without a material or colour, the kind's own take the entry.
  ASSERT_EQ(c.setV2MaterialPro(1, 3.75, 1, -1, 0.5, 0.5, nullptr, nullptr), 1);
  EXPECT_EQ(c.m_matEeg.m_mat.Emissive.x, float(5 / 256.0));
  EXPECT_EQ(c.m_fColorEeg[0], float(5 / 256.0));
  EXPECT_EQ(c.m_fColorMeg[0], 0.5f);  // the other kind's untouched

  // For kind 0, coil and dir are the meshes expected to be coloured. For kind 1, coil holds the
  // electrode's mesh and dir is null, as there is no direction mesh to check.
  struct MeshCase {
    int kind, coilShape, dirShape, eltShape;
    CShapeT* coil;
    CShapeT* dir;
  };
  CMBasicShapeqv& b = c.m_basicShape;
  const MeshCase cases[] = {
      {0, 2, 1, 1, &b.m_shapeTorus, &b.m_shapeArrow},   {0, 0, 0, 1, &b.m_shapeCube, &b.m_shapeCylinder},
      {0, 1, 2, 0, &b.m_shapeSphere, &b.m_shapeCylinder}, {1, 2, 1, 1, &b.m_shapeSphere, nullptr},
      {1, 2, 1, 0, &b.m_shapeCube, nullptr},
  };
  float value = 10;
  for (const MeshCase& m : cases) {
    c.m_iCoilShape = m.coilShape;
    c.m_iDirShape = m.dirShape;
    c.m_iEltShape = m.eltShape;
    // The cube and the sphere each appear in two cases, so a repeated value would let a colour
    // left by an earlier case pass.
    value += 10;  // a different entry every case
    // A range of 0 to 510 makes one entry per unit, and the added 0.5 keeps truncation away from a
    // boundary: 20.5 gives entry 20. The values stay below 256, where red alone carries the entry.
    ASSERT_EQ(c.setV2MaterialStd(m.kind, value + 0.5, 0, 510, nullptr, nullptr), 1);
    const float want = float(value / 256.0);
    for (CShapeT* mesh : {m.coil, m.dir}) {
      if (!mesh) continue;
      EXPECT_EQ(mesh->material.m_mat.Emissive.x, want) << m.kind << m.coilShape << m.dirShape;
      EXPECT_EQ(mesh->fColor[0], want) << m.kind << m.coilShape << m.dirShape;
    }
    // The coil shape is still 2, the torus, in both electrode cases, so this catches a choice made
    // from the coil's shape instead of the electrode's.
    if (m.kind == 1) EXPECT_NE(b.m_shapeTorus.material.m_mat.Emissive.x, want) << "an electrode is no torus";
  }
}

TEST_F(SensorColoursOnData, TheAutofitSpansTheChannelMeansOfTheSelection) {
  // MEG measuring channels 0, 2 and 5; channel 1 is a MEG reference, 3 and 4 are EEG.
  fill(0, 4.0);
  fill(2, -2.0);
  fill(5, 1.0);
  fill(1, 100.0);
  fill(3, 50.0);
  fill(4, -70.0);
  ASSERT_EQ(data.data->setSelect(2, 5), 1);
  ASSERT_EQ(c.autofitColor2MeasureData(nullptr), 1);
  CSnsColourScale3D s = scale(0);
  // The thresholds are half the extreme means, 4 and -2, and each step is the remaining half over
  // 380. The largest mean therefore lands near entry 380, leaving room before saturation at 510.
  // The down step comes out negative, which the threshold scale accepts.
  EXPECT_DOUBLE_EQ(s.upper, 2.0);
  EXPECT_DOUBLE_EQ(s.lower, -1.0);
  EXPECT_DOUBLE_EQ(s.upStep, 2.0 / 380);
  EXPECT_DOUBLE_EQ(s.downStep, -1.0 / 380);
  EXPECT_DOUBLE_EQ(s.stdMin, 1.2);
  // 0.9 of the largest mean; the EEG fit below gives 45 from 50 in the same way.
  EXPECT_DOUBLE_EQ(s.stdMax, 3.6);
  EXPECT_EQ(c.m_dMegFitMin, -2.0);
  EXPECT_EQ(c.m_dMegFitMax, 4.0);
  EXPECT_EQ(c.m_dMegFitRange, 6.0);
  EXPECT_EQ(c.m_llFitSelStart, 2);
  EXPECT_EQ(c.m_llFitSelEnd, 5);
  // End minus start, not the number of samples: 2 to 5 covers four samples but has length 3.
  EXPECT_EQ(c.m_llFitSelLength, 3);
  // The EEG scale is untouched by a MEG fit.
  EXPECT_DOUBLE_EQ(scale(1).upper, 1.0);

  // Reference channels with every MEG channel; a bad channel leaves the fit.
  c.m_iAllMegChnl = 1;
  ASSERT_EQ(c.autofitColor2MeasureData(data.data), 1);
  EXPECT_EQ(c.m_dMegFitMax, 100.0);
  c.m_iAllMegChnl = 0;
  // Without channel 0 the largest remaining MEG mean is the 1.0 of channel 5; including bad
  // channels brings the 4.0 back.
  ASSERT_EQ(data.data->setGoodChnl4Alltrials(0, 0), 1);
  ASSERT_EQ(c.autofitColor2MeasureData(data.data), 1);
  EXPECT_EQ(c.m_dMegFitMax, 1.0);
  c.m_iIncludeBadChnl = 1;
  ASSERT_EQ(c.autofitColor2MeasureData(data.data), 1);
  EXPECT_EQ(c.m_dMegFitMax, 4.0);

  // EEG measuring channels only (the drawing's rule), into the EEG scale.
  c.m_iSnsType = 1;
  ASSERT_EQ(c.autofitColor2MeasureData(data.data), 1);
  s = scale(1);
  // Channel 3 is the only one fitted, so minimum and maximum are both 50 and both thresholds
  // become 25.
  EXPECT_DOUBLE_EQ(s.upper, 25.0);
  EXPECT_DOUBLE_EQ(s.lower, 25.0);
  EXPECT_DOUBLE_EQ(s.stdMax, 45.0);
  EXPECT_EQ(c.m_dEegFitMin, 50.0);
  c.m_iAllEegChnl = 1;
  ASSERT_EQ(c.autofitColor2MeasureData(data.data), 1);
  EXPECT_EQ(c.m_dEegFitMin, -70.0);

  c.m_iSnsType = 2;
  EXPECT_EQ(c.autofitColor2MeasureData(data.data), 0);
  // Guards the call to last() below, which needs a recorded message.
  ASSERT_GE(messages.count(), 1u);
  EXPECT_EQ(messages.last(), CString("Contour map channel type error!"));
}

TEST_F(SensorColoursOnData, AutofitEdgeCasesZeroMeansAndOneSample) {
  for (int i = 0; i < sensortest::kChannelCount; ++i) fill(i, 0.0);
  ASSERT_EQ(c.autofitColor2MeasureData(data.data), 1);
  CSnsColourScale3D s = scale(0);
  // Means of zero would give steps of zero, and a zero step sends any value to entry 0, so the fit
  // stores 1e-4 instead.
  EXPECT_EQ(s.upStep, 1e-4);
  EXPECT_EQ(s.downStep, 1e-4);
  EXPECT_EQ(s.stdMin, 0.0);
  EXPECT_EQ(s.stdMax, 0.0);

  // One sample selected: that sample is the mean.
  double* m1 = data.data->getMDTrial(0)->getChannMEGData(0);
  // Each sample equals its index, so the fitted maximum tells which sample was read. The other
  // channels still hold zero.
  for (int i = 0; i < 8; ++i) m1[i] = i;
  ASSERT_EQ(data.data->setSelect(3, 3), 1);
  ASSERT_EQ(c.autofitColor2MeasureData(data.data), 1);
  EXPECT_EQ(c.m_dMegFitMax, 3.0);
  EXPECT_EQ(c.m_llFitSelLength, 0);
}

TEST_F(SensorColoursOnData, TheCentreAndSphereFitTheSensorBox) {
  // Measuring MEG coils at (1, 2, 3), (7, 8, 9) and (-1.5, 0.25, 10); the reference at (4, 5, 6).
  ASSERT_EQ(c.autofitSensorCenter(nullptr), 1);
  // The midpoint of the box: x runs from -1.5 to 7, so 2.75. The radius is the mean of the three
  // extents, (8.5 + 7.75 + 7) / 3 = 7.75, and not half of it.
  EXPECT_DOUBLE_EQ(c.m_sphMegBox.centreX, 2.75);
  EXPECT_DOUBLE_EQ(c.m_sphMegBox.centreY, 4.125);
  EXPECT_DOUBLE_EQ(c.m_sphMegBox.centreZ, 6.5);
  EXPECT_DOUBLE_EQ(c.m_sphMegBox.radius, 7.75);
  EXPECT_DOUBLE_EQ(c.m_sphMegShow.radius, 7.75);

  ASSERT_EQ(c.findMegSnsSphere(nullptr), 1);
  // Not a plain centre and radius: index 1 is the lowest y of the box, 0.25, rather than its
  // middle. Indices 4 and 5 are the smallest and largest extents, 7.0 and 8.5.
  const float want[7] = {2.75f, 0.25f, 6.5f, 7.75f, 7.0f, 8.5f, 7.75f};
  for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(c.m_fMegSphere[i], want[i]) << i;

  // EEG measuring electrodes: the box of channel 3 and, with every EEG channel, channel 4; a box
  // smaller than 10 asks whether the electrodes are on a head.
  const double at[2][3] = {{10, 20, 30}, {14, 26, 36}};
  for (int i = 0; i < 2; ++i) {
    CMDChannelqv* channel = data.data->getMDTrial(0)->getChannel(3 + i);
    // The geometry type is set first, and only then is the channel's electrode fetched and given
    // its position.
    ASSERT_EQ(channel->setGeomType(CMDChannel::geomEEGElectrode), 1);
    CEEGelectrodeqv* e = channel->getEegElectrode(0);
    ASSERT_NE(e, nullptr);
    for (int k = 0; k < 3; ++k) e->position[k] = at[i][k];
  }
  c.m_iSnsType = 1;
  // The recorder keeps earlier messages, so the question is counted relative to this point.
  const size_t asked = messages.count();
  ASSERT_EQ(c.autofitSensorCenter(data.data), 1);
  EXPECT_DOUBLE_EQ(c.m_sphEegBox.centreX, 10.0);
  // One electrode makes a box of zero size. That raises the question, yet the fit still succeeds.
  EXPECT_DOUBLE_EQ(c.m_sphEegBox.radius, 0.0);
  EXPECT_EQ(messages.count(), asked + 1);
  EXPECT_EQ(messages.last(), CString("The electrodes may not be applied to head, Adjust the location or unit?"));
  c.m_iAllEegChnl = 1;
  ASSERT_EQ(c.autofitSensorCenter(data.data), 1);
  EXPECT_DOUBLE_EQ(c.m_sphEegBox.centreY, 23.0);
  // The extents are 4, 6 and 6, whose mean is 16/3.
  EXPECT_DOUBLE_EQ(c.m_sphEegBox.radius, 16.0 / 3);
  EXPECT_DOUBLE_EQ(c.m_sphEegShow.radius, 16.0 / 3);
  ASSERT_EQ(c.findEegEltSphere(data.data), 1);
  EXPECT_FLOAT_EQ(c.m_fEegSphere[1], 20.0f);
  EXPECT_FLOAT_EQ(c.m_fEegSphere[4], 4.0f);
  EXPECT_FLOAT_EQ(c.m_fEegSphere[5], 6.0f);
  c.m_iAllEegChnl = 0;
  c.m_iSnsType = 0;

  // No channel passes: the centre fit fails with its message, the sphere is all zero.
  for (int i = 0; i < sensortest::kChannelCount; ++i) data.data->setGoodChnl4Alltrials(i, 0);
  EXPECT_EQ(c.autofitSensorCenter(data.data), 0);
  EXPECT_EQ(messages.last(), CString(" No MEG channels!"));
  // Unlike the centre fit, the sphere reports success on an empty array, so a caller must look at
  // the zeros and not at the return value.
  ASSERT_EQ(c.findMegSnsSphere(data.data), 1);
  for (float v : c.m_fMegSphere) EXPECT_EQ(v, 0.0f);
  c.m_iSnsType = 1;
  EXPECT_EQ(c.autofitSensorCenter(data.data), 0);
  EXPECT_EQ(messages.last(), CString(" No EEG channels!"));
}

}  // namespace
