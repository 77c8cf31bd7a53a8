// 2D layouts of a trial's sensors and electrodes against NumPy goldens, scaling, coil location
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"

// and location codes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "acquisition/me_acquisition_data/tests/TrialFixture.h"
#include "testsupport/TestSupport.h"

using namespace trialtest;

namespace golden {
#include "acquisition/me_acquisition_data/tests/data/AcqTrialGoldens.inc"
}  // namespace golden

namespace {
// Kinds 100 to 103 each occur at least once, so the layout is shown to place every one of them and
// not just 100.
constexpr int kKinds[6] = {100, 101, 102, 103, 100, 100};

// The goldens' six MEG measurement sensors, then a MEG reference with a sensor and an EEG
// electrode, neither of which the MEG layout moves.
void makeSensors(CMeAcqTrialqv& t) {
  static const char* names[] = {"MEG01", "MEG02", "MEG03", "MEG04", "MEG05", "MEG06"};
  for (int i = 0; i < 6; ++i) {
    const double* p = golden::kSensorPos + 3 * i;
    CMeAcgChannelqv* c = add(t, kKinds[i], names[i]);
    placeSensor(c, p[0], p[1], p[2]);
    // -1234 marks a position that has not been written. A sensor left out by its flag must still
    // hold it, which 0 could not show, as 0 is a valid layout position.
    c->meg2DPosX = c->meg2DPosY = -1234;
  }
  placeSensor(add(t, 10, "Ref"), 300, 300, 300)->channelType = 10;
  placeElectrode(add(t, 302, "EEG"), 10, 20, 30);
  // Indices 6 and 7 are the reference and the electrode, by order of adding. Their 77 must survive
  // each MEG projection.
  t.getChannel(6)->meg2DPosX = t.getChannel(7)->meg2DPosX = 77;
}

// Without flags, all six sensors must sit at (u, v). With flags, a sensor whose flag is 0 must
// still hold the -1234 of makeSensors. The frame holds x min, x max, y min and y max, in that
// order.
void expectLayout(const CMeAcqTrialqv& t, const double* u, const double* v, const double* frame, const char* what,
                  const int* flags = nullptr) {
  for (int i = 0; i < 6; ++i) {
    const double x = flags && !flags[i] ? -1234 : u[i], y = flags && !flags[i] ? -1234 : v[i];
    EXPECT_NEAR(t.getChannel(i)->meg2DPosX, x, 1e-12) << what << " " << i;
    EXPECT_NEAR(t.getChannel(i)->meg2DPosY, y, 1e-12) << what << " " << i;
  }
  EXPECT_EQ(t.getChannel(6)->meg2DPosX, 77) << what;
  EXPECT_EQ(t.getChannel(7)->meg2DPosX, 77) << what;
  EXPECT_NEAR(t.megLayout2D.xMin2D, frame[0], 1e-12) << what;
  EXPECT_NEAR(t.megLayout2D.xMax2D, frame[1], 1e-12) << what;
  EXPECT_NEAR(t.megLayout2D.yMin2D, frame[2], 1e-12) << what;
  EXPECT_NEAR(t.megLayout2D.yMax2D, frame[3], 1e-12) << what;
  EXPECT_TRUE(t.isMegSnsr2dPlaneDone()) << what;
  // The MEG and EEG layouts have separate done states, so a MEG projection must not mark the
  // electrodes as placed.
  EXPECT_FALSE(t.isEegElectrod2dPlaneDone()) << what;
}
}  // namespace

// Each projection gets a trial of its own, because a run overwrites the positions, the frame, the
// scale and the done state that the next check relies on.
TEST(AcqTrialLayout, TheThreeProjectionsMatchTheirFormulas) {
  {
    CMeAcqTrialqv t;
    makeSensors(t);
    ASSERT_EQ(t.projectMegMeasureSns3Dto2Dstd(2.0, true), 1);
    expectLayout(t, golden::kStdU, golden::kStdV, golden::kStdFrame, "standard");
    EXPECT_EQ(t.megLayout2D.projScale, 2.0);
  }
  {
    CMeAcqTrialqv t;
    makeSensors(t);
    // The extent is measured first because the selected projection, unlike the standard one, has
    // no argument that asks for it. The result is 6 of 8 channels: the reference and the electrode
    // do not count.
    ASSERT_EQ(t.getMeasureMegCoilADimension(), 6);
    std::vector<int> flags(golden::kSensorFlags, golden::kSensorFlags + 6);
    // The flags go by channel index, so the two channels that are not measurement sensors need
    // entries too. Both are set to 1 and still must not move.
    flags.insert(flags.end(), {1, 1});
    ASSERT_EQ(t.projectMegMeasureSns3Dto2Dpro(8, flags.data()), 1);
    expectLayout(t, golden::kProU, golden::kProV, golden::kProFrame, "selected", golden::kSensorFlags);
    EXPECT_EQ(t.megLayout2D.projScale, 1.0);
  }
  {
    CMeAcqTrialqv t;
    makeSensors(t);
    // A scale of 5 is left over on purpose: the 1.0 expected below then proves that the projection
    // resets it.
    t.megLayout2D.projScale = 5;
    ASSERT_EQ(t.projectMegCart3DCoilTo2DPlanVsm(), 1);
    expectLayout(t, golden::kAziU, golden::kAziV, golden::kAziFrame, "azimuthal");
    EXPECT_EQ(t.megLayout2D.projScale, 1.0);
  }
}

TEST(AcqTrialLayout, StandardProjectionShrinksByHeightAndLiftsALowArray) {
  // Heights 0 and H: the top sensor keeps half of its offsets (t = 2), the bottom one all.
  // With the lowest sensor at -10 every height is lifted by 10, so t stays within 1 ... 2 and
  // no position becomes infinite.
  struct Case {
    double low, high;
  };
  // The second coordinate is the height. For -10 and 30 the heights become 0 and 40, so t is 1 +
  // 0/40 = 1 and 1 + 40/40 = 2. The offsets -20 and 20 from centre 0 become -20 and 10, and
  // subtracting the smallest gives 0 and 30. The other pairs reach the same t values, hence the
  // same result.
  for (const Case c : {Case{0, 40}, Case{-10, 30}, Case{-40, 40}, Case{-50, -20}}) {
    CMeAcqTrialqv t;
    placeSensor(add(t, 100, "Low"), -20, c.low, 0);
    placeSensor(add(t, 100, "High"), 20, c.high, 0);
    ASSERT_EQ(t.projectMegMeasureSns3Dto2Dstd(1.0, true), 1) << c.low;
    EXPECT_DOUBLE_EQ(t.getChannel(0)->meg2DPosX, 0) << c.low;
    EXPECT_DOUBLE_EQ(t.getChannel(1)->meg2DPosX, 30) << "(-20 -> -20, 20 -> 10) shifted by 20; low " << c.low;
    EXPECT_DOUBLE_EQ(t.megLayout2D.xMax2D, 30);
  }
  CMeAcqTrialqv t;
  placeSensor(add(t, 100, "A"), 0, 1, 0);
  placeSensor(add(t, 100, "B"), 4, 1, 0);
  EXPECT_EQ(t.projectMegMeasureSns3Dto2Dstd(0.0, true), 0) << "a zero scale is refused";
  // A refused projection must not leave the layout marked as done, since later steps such as
  // scaling test that state.
  EXPECT_FALSE(t.isMegSnsr2dPlaneDone());
}

TEST(AcqTrialLayout, AnExtentMeasuredBeforeTheSensorsFellBelowItNeitherMirrorsNorDividesByZero) {
  // The stored extent is the one of a trial whose sensors were all at height 0; they now lie at
  // -100, 0 and 100. Heights are taken above the lowest sensor all the same (0, 100, 200).
  struct Case {
    bool selected;
    double x[3];
  };
  // The heights above the lowest are 0, 100 and 200. The standard projection divides by 1, 1.5 and
  // 2, so 40 becomes 20, and 40 after the shift by 20. The selected one shrinks half as strongly,
  // dividing by 1, 1.25 and 1.5.
  for (const Case& c : {Case{false, {0, 20 + 20 / 1.5, 40}}, Case{true, {0, 20 + 20 / 1.25, 20 + 40 / 1.5}}}) {
    CMeAcqTrialqv t;
    const double x[3] = {-20, 20, 40};
    for (int i = 0; i < 3; ++i) placeSensor(add(t, 100, "MEG"), x[i], 0, 0);
    ASSERT_EQ(t.getMeasureMegCoilADimension(), 3);
    // The measured x extent of -20 to 40 would put the centre at 10, and the expected values above
    // would no longer hold.
    t.megLayout2D.xMin3D = t.megLayout2D.xMax3D = 0;  // centre x at 0
    for (int i = 0; i < 3; ++i) placeSensor(t.getChannel(i), x[i], 100.0 * (i - 1), 0);
    const int flags[3] = {1, 1, 1};
    // Passing false keeps the stored extent. With true it would be measured again, and the stale
    // case would not be tested.
    ASSERT_EQ(c.selected ? t.projectMegMeasureSns3Dto2Dpro(3, flags) : t.projectMegMeasureSns3Dto2Dstd(1.0, false), 1);
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(std::isfinite(t.getChannel(i)->meg2DPosX)) << c.selected << " " << i;
      EXPECT_NEAR(t.getChannel(i)->meg2DPosX, c.x[i], 1e-12) << c.selected << " " << i;
    }
    EXPECT_NEAR(t.megLayout2D.xMax2D, c.x[2], 1e-12) << c.selected;
  }
}

TEST(AcqTrialLayout, MissingSensorsAskWhetherToContinue) {
  CMeAcqTrialqv t;
  placeElectrode(add(t, 302, "E1"), -10, 0, 0);
  placeElectrode(add(t, 302, "E2"), 10, 0, 0);
  {
    testsupport::MessageBoxRecorder boxes(IDNO);
    EXPECT_EQ(t.projectMegMeasureSns3Dto2Dstd(1.0, true), 0);
    EXPECT_EQ(boxes.last(), "No MEG sensor!?, Continue?");
    EXPECT_EQ(boxes.count(), 1u);
  }
  {
    testsupport::MessageBoxRecorder boxes(IDYES);
    EXPECT_EQ(t.projectMegMeasureSns3Dto2Dstd(1.0, true), 1);
    // With Yes the run goes on without a sensor, finds that it placed nothing and asks a second
    // time. Yes to both gives 1.
    EXPECT_EQ(boxes.count(), 2u) << "asked again when nothing was placed";
  }
  CMeAcqTrialqv meg;
  placeSensor(add(meg, 100, "M1"), 0, 0, 0);
  placeSensor(add(meg, 100, "M2"), 1, 0, 0);
  testsupport::MessageBoxRecorder boxes(IDNO);
  EXPECT_EQ(meg.projectEegMeasureElectrode3Dto2Dstd(1.0, true), 0);
  EXPECT_EQ(boxes.last(), "No EEG channel!?, Continue?");
  // The recorder still answers No, so a result of 1 means the electrodes were found without a
  // refused question. They lie at -10 and 10 around centre 0, and the shift by 10 puts the second
  // at 20.
  EXPECT_EQ(t.projectEegMeasureElectrode3Dto2Dstd(1.0, true), 1);
  EXPECT_DOUBLE_EQ(t.getChannel(1)->eeg2DPosX, 20);
  EXPECT_TRUE(t.isEegElectrod2dPlaneDone());
}

TEST(AcqTrialLayout, SelectedProjectionClampsTo400AndAsksUntilYes) {
  struct Case {
    std::vector<int> answers;
    size_t questions;
  };
  // The x extent of -2000 to 3000 has its centre at 500, so the offsets -2500, 1500 and 2500 all
  // pass the limit. Each sensor raises the question until one answer is Yes. The positions are
  // clamped whatever the answer.
  for (const Case& c : {Case{{IDNO, IDNO, IDNO}, 3}, Case{{IDYES}, 1}, Case{{IDNO, IDYES}, 2}}) {
    CMeAcqTrialqv t;
    placeSensor(add(t, 100, "Far-"), -2000, 0, 0);
    placeSensor(add(t, 100, "Far+"), 2000, 0, 0);
    placeSensor(add(t, 100, "Far++"), 3000, 0, 10);
    t.getMeasureMegCoilADimension();
    testsupport::MessageBoxRecorder boxes(IDNO);
    for (int a : c.answers) boxes.answer(a);
    const int flags[3] = {1, 1, 1};
    ASSERT_EQ(t.projectMegMeasureSns3Dto2Dpro(3, flags), 1);
    EXPECT_EQ(boxes.count(), c.questions);
    EXPECT_EQ(boxes.last(), "Limit contcour map size to 300 mm?");
    EXPECT_DOUBLE_EQ(t.getChannel(1)->meg2DPosX, 800) << "400 shifted by the smallest, -400";
    EXPECT_DOUBLE_EQ(t.megLayout2D.xMax2D, 800);
  }
  CMeAcqTrialqv t;
  add(t, 100, "A");
  add(t, 100, "B");
  testsupport::MessageBoxRecorder boxes;
  // One flag for two channels: a count that differs from the trial's is refused before anything is
  // placed.
  const int flags[1] = {1};
  EXPECT_EQ(t.projectMegMeasureSns3Dto2Dpro(1, flags), 0);
  EXPECT_EQ(boxes.last(), "Bad channel setting error!");
  EXPECT_FALSE(t.isMegSnsr2dPlaneDone());
}

TEST(AcqTrialLayout, ScalingMultipliesTheLayoutToTheTarget) {
  CMeAcqTrialqv t;
  add(t, 100, "A");
  add(t, 101, "B");
  add(t, 302, "E")->meg2DPosX = 3;
  {
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(t.scanMegMeasureSns2Dsz(200), 0);
    EXPECT_EQ(boxes.last(), "Please compute sensor 2D position first!");
    EXPECT_EQ(t.scanEegMeasureSns2Dsz(200), 0);
    EXPECT_EQ(boxes.last(), "Please compute EEG electrode 2D position first!");
  }
  // Marking the layout as done by hand gets past the first check. The frame is still 0 by 0, and a
  // factor of 200 / 0 must not be applied.
  t.megLayoutDone = 1;
  EXPECT_EQ(t.scanMegMeasureSns2Dsz(200), 0) << "an empty frame";
  t.megLayout2D.xMax2D = 50;
  t.megLayout2D.yMax2D = 100;
  t.megLayout2D.projScale = 7;
  t.getChannel(1)->meg2DPosX = 25;
  t.getChannel(1)->meg2DPosY = 100;
  // The larger side sets the factor: 200 / 100 = 2, not 200 / 50 = 4. Positions and frame are
  // doubled, the electrode stays at 3, and the old scale 7 is replaced by 2 rather than multiplied
  // to 14.
  ASSERT_EQ(t.scanMegMeasureSns2Dsz(200), 1);
  EXPECT_EQ(t.getChannel(1)->meg2DPosX, 50);
  EXPECT_EQ(t.getChannel(1)->meg2DPosY, 200);
  EXPECT_EQ(t.getChannel(2)->meg2DPosX, 3);
  EXPECT_EQ(t.megLayout2D.xMax2D, 100);
  EXPECT_EQ(t.megLayout2D.yMax2D, 200);
  EXPECT_EQ(t.megLayout2D.projScale, 2);
}

TEST(AcqTrialLayout, LocationCodesReplaceMegInTheRawName) {
  struct Case {
    double x, y;
    const char* name;
  };
  // In a frame of 200 by 200, a large x gives L, a small one R and the middle Z. Along the middle,
  // y of 20, 60, 100 and 180 gives F, C, P and O, while at the sides y of 100 gives T.
  const Case cases[] = {{100, 100, "MZP0113"}, {190, 100, "MLT0113"}, {20, 100, "MRT0113"},
                        {100, 20, "MZF0113"},  {100, 60, "MZC0113"},  {100, 180, "MZO0113"}};
  CMeAcqTrialqv t;
  for (const Case& c : cases) {
    CMeAcgChannelqv* ch = add(t, 101, "shown");
    // The new name is built from the raw name, whose digits are kept. The displayed "shown" is
    // overwritten.
    ch->rawName = "MEG0113";
    ch->meg2DPosX = c.x;
    ch->meg2DPosY = c.y;
  }
  // An electrode keeps its displayed name even though its raw name contains the text to be
  // replaced.
  add(t, 302, "EEG MEG")->rawName = "MEG";
  t.megLayoutDone = 1;
  t.megLayout2D.xMax2D = t.megLayout2D.yMax2D = 200;
  EXPECT_EQ(t.codeSnsLocation2Name(), 1);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(t.getChannelName(i), cases[i].name) << i;
  EXPECT_EQ(t.getChannelName(6), "EEG MEG");
}

TEST(AcqTrialLayout, CoilLocationOfMegChannels) {
  CMeAcqTrialqv t;
  placeSensor(add(t, 100, "M"), 1, 2, 3);
  placeSensor(add(t, 11, "Ref"), 4, 5, 6);
  add(t, 101, "NoSensor");
  struct Case {
    int index;
    bool measureOnly;
    int coil, result;
    double x;
  };
  // Index 1 is a reference: refused when only measurement channels are wanted, found otherwise.
  // The remaining failures are a channel without a sensor, an index below or above the array, and
  // a coil number the sensor does not have.
  for (const Case c : {Case{0, true, 0, 1, 1}, Case{1, true, 0, 0, 0}, Case{1, false, 0, 1, 4}, Case{2, false, 0, 0, 0},
                       Case{-1, false, 0, 0, 0}, Case{3, false, 0, 0, 0}, Case{0, true, 9, 0, 0}}) {
    // The 9s show that a failed call clears both outputs instead of leaving the caller's old
    // values in them.
    double pos[3] = {9, 9, 9}, axis[3] = {9, 9, 9};
    EXPECT_EQ(t.getChnlLoci_PhycVirt(c.index, c.measureOnly, c.coil, pos, axis), c.result) << c.index;
    EXPECT_EQ(pos[0], c.x) << c.index;
    if (!c.result) {
      EXPECT_EQ(axis[0], 0) << c.index;
    }
  }
  EXPECT_EQ(t.getChnlLoci_PhycVirt(0, true, 0, nullptr, nullptr), 0);
}
