// Sensor information over the data set's trials, MEG fiducial sets and dewar region, EEG
// fiducial points taken from digitised points.
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"

#include <gtest/gtest.h>

#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "acquisition/me_acquisition_data/tests/DataSetFixture.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/magnetic/MEGSensor.h"

using namespace datasettest;

namespace {

// Marks the set by its nasion's x, so copies can be told apart.
void tag(CFiducialqv& f, double x) { f.fidPt[CFiducial::kNasion].setFidPtPosition(x, 0, 0); }
// Reads back what tag wrote. Only the nasion's x is compared, so this tells which set was copied,
// not that each point of it was.
double tagOf(const CFiducialqv& f) { return f.fidPt[CFiducial::kNasion].posXYZ[0]; }

}  // namespace

// The answer depends on the type number alone, so it is asked without a data set. Neighbouring
// numbers such as 103 and 104 differ, so the shown types are not one closed range.
TEST(AcqDataSetSensor, SensorTypesShownInTheLayout) {
  for (int type : {100, 101, 102, 103, 300, 302, 303, 600}) EXPECT_TRUE(CMeAcqDataqv::getShow4SensorType01(type)) << type;
  for (int type : {104, 301, 601, 10, 360, 0}) EXPECT_FALSE(CMeAcqDataqv::getShow4SensorType01(type)) << type;
}

TEST(AcqDataSetSensor, DewarRegionSetReadAndReset) {
  CMeAcqDataqv d;
  // The limits go in as low and high pairs, one pair per axis.
  EXPECT_EQ(d.setROIDewar(-50, 50, 0, 100, -80, 80), 1);
  double v[6];
  EXPECT_EQ(d.getROIDewar(v[0], v[1], v[2], v[3], v[4], v[5]), 1);
  const double set[6] = {-50, 50, 0, 100, -80, 80};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(v[i], set[i]) << i;
  // The extent is derived from the limits, 80 - (-80) = 160, and has to be updated together with
  // them.
  EXPECT_EQ(d.dewarExtent[2], 160);
  EXPECT_EQ(d.resetROIDewar(), 1);
  d.getROIDewar(v[0], v[1], v[2], v[3], v[4], v[5]);
  const double initial[6] = {-90, 90, 20, 120, -100, 100};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(v[i], initial[i]) << i;
  EXPECT_EQ(d.dewarExtent[0], 180);
  EXPECT_EQ(d.dewarExtent[1], 100);
  EXPECT_EQ(d.dewarExtent[2], 200);
}

// Work modes 0 and 1 are crossed against the order of the sets: mode 0 takes the measured dewar
// set (tag 2) and mode 1 the standard one (tag 1). Mode 2 takes the measured head set, and mode 3
// is refused.
TEST(AcqDataSetSensor, WorkingFiducialSetByWorkModeTakesTheCrossedCopies) {
  struct Case {
    int mode;
    int result;
    double working;  // tag of the set that becomes the working one
  } cases[] = {{0, 1, 2.0}, {1, 1, 1.0}, {2, 1, 3.0}, {3, 0, 9.0}};
  for (const Case& c : cases) {
    CMeAcqDataqv d;
    oneChannelTrials(d, 1, 100, {1});
    trialtest::placeSensor(d.trials[0]->channels[0], 1, 2, 3);
    tag(d.headLocation.fidDewarStd, 1.0);
    tag(d.headLocation.fidDewarMsr, 2.0);
    tag(d.headLocation.fidHeadMsr, 3.0);
    // A tag that none of the sources has, so a refused mode shows as an unchanged working set.
    tag(*d.getFidWorkMeg(), 9.0);
    d.headLocation.fidWorkMode = c.mode;
    EXPECT_EQ(d.resetSnsFidCoordinate2work(-1, 0), c.result) << c.mode;
    EXPECT_EQ(tagOf(*d.getFidWorkMeg()), c.working) << c.mode;
  }
  CMeAcqDataqv d;
  tag(d.headLocation.fidDewarStd, 1.0);
  tag(d.headLocation.fidDewarMsr, 2.0);
  tag(d.headLocation.fidHeadMsr, 3.0);
  // The second argument chooses between one trial (0) and all trials (1). One trial must exist,
  // but the all-trials form succeeds on an empty data set and still copies the fiducial set.
  EXPECT_EQ(d.setSnsFidDewar2work(-1, 0), 0);  // one trial asked for, none there
  EXPECT_EQ(d.setSnsFidDewar2work(-1, 1), 1);  // all trials: also without any
  EXPECT_EQ(tagOf(*d.getFidWorkMeg()), 1.0);
  // These three setters copy straight, each from the set it is named after, unlike the work modes
  // above.
  struct Copy {
    int (CMeAcqDataqv::*op)();
    double working;
  } copies[] = {{&CMeAcqDataqv::setFidHeadMeasure2work, 3.0},
                {&CMeAcqDataqv::setFidDewarMeasure2work, 2.0},
                {&CMeAcqDataqv::setFidDewarStandard2work, 1.0}};
  for (const Copy& c : copies) {
    EXPECT_EQ((d.*c.op)(), 1);
    EXPECT_EQ(tagOf(*d.getFidWorkMeg()), c.working);
  }
  EXPECT_EQ(d.headCoilChannelName(1, 2), CString("Unknown"));
}

TEST(AcqDataSetSensor, EegFiducialsMatchedByName) {
  // y and z follow from x, so one number fixes the whole point: x = 50 gives z = 52.
  auto point = [](const char* name, double x) {
    auto* p = new ELCTD_POS_NAME_PXYZ;
    p->name = name;
    p->x = x;
    p->y = x + 1;
    p->z = x + 2;
    return p;
  };
  // The expected count is the number of points matched by name. Case and order do not matter, and
  // an unknown name such as XYZ is passed over, so the third list gives 4. Two matches are too few
  // for the set to be accepted, and three are enough.
  struct Case {
    std::vector<const char*> names;
    int matched;
    bool accepted;
  } cases[] = {
      {{"NAS", "LPA", "RPA"}, 3, true},
      {{"NAS", "LPA"}, 2, false},
      {{"RPA", "nas", "XYZ", "LPA", "Inion"}, 4, true},
  };
  for (const Case& c : cases) {
    CMeAcqDataqv d;
    const char* fidNames[6] = {"nas", "lpa", "rpa", "inion", "top", "bottom"};
    for (int i = 0; i < 6; ++i) d.eegWorkFiducials.fidPt[i].name = fidNames[i];
    // Marks the accepted set, so it shows whether the call replaced it.
    tag(d.eegFiducials, -7.0);
    CPtrArray list;
    // A null entry ahead of the real ones has to be skipped, not counted or read.
    list.Add(nullptr);
    double x = 10;
    for (const char* n : c.names) list.Add(point(n, x += 10));
    EXPECT_EQ(d.setEegFiducialPts(&list), c.matched) << c.names.size();
    EXPECT_EQ(tagOf(d.eegFiducials) != -7.0, c.accepted);
    if (c.accepted) {
      EXPECT_EQ(tagOf(d.eegFiducials), tagOf(d.eegWorkFiducials));
    }
    // The list holds bare pointers and does not free them, so the test does. Deleting the null
    // entry has no effect.
    for (INT_PTR i = 0; i < list.GetSize(); ++i) delete static_cast<ELCTD_POS_NAME_PXYZ*>(list[i]);
  }
  // An empty digitised name matches every point that no earlier element matched.
  CMeAcqDataqv d;
  d.eegWorkFiducials.fidPt[0].name = "Nasion";
  d.eegWorkFiducials.fidPt[1].name = "Left";
  for (int i = 2; i < 6; ++i) d.eegWorkFiducials.fidPt[i].name = "Other";
  CPtrArray list;
  list.Add(point("nasion", 1));
  list.Add(point("", 50));
  // The first element matches one point, and the empty name then takes the other five, 1 + 5 = 6.
  // The nasion keeps x = 1 because it was matched first.
  EXPECT_EQ(d.setEegFiducialPts(&list), 6);
  EXPECT_EQ(d.eegWorkFiducials.fidPt[0].posXYZ[0], 1);
  EXPECT_EQ(d.eegWorkFiducials.fidPt[1].posXYZ[0], 50);
  EXPECT_EQ(d.eegWorkFiducials.fidPt[1].posXYZ[2], 52);
  for (INT_PTR i = 0; i < list.GetSize(); ++i) delete static_cast<ELCTD_POS_NAME_PXYZ*>(list[i]);
  EXPECT_EQ(d.setEegFiducialPts(nullptr), 0);
  EXPECT_EQ(d.setupFiducialPtsEeg(6), 0);
  // The caller gets the data set's own working set and not a copy, so a change through this
  // pointer changes the data set.
  EXPECT_EQ(d.getFidWorkEeg(), &d.eegWorkFiducials);
}

TEST(AcqDataSetSensor, SensorsAndNamesAcrossTrials) {
  CMeAcqDataqv d;
  makeSlots(d, 3);
  // Slot 1 stays empty on purpose: the calls below have to cope with a gap between two trials.
  for (int i : {0, 2}) {
    CMeAcqTrialqv* t = putTrial(d, i);
    // The x depends on the slot, 0 in trial 0 and 20 in trial 2, so a position read from the wrong
    // trial is noticed.
    trialtest::placeSensor(trialtest::add(*t, 100, " MEG01 "), 10.0 * i, 1, 2);
    trialtest::add(*t, 302, "EEG MEG ");
  }
  double x = -1, y = -1, z = -1;
  EXPECT_EQ(d.getChannelPos(2, 0, x, y, z), 1);
  EXPECT_EQ(x, 20);
  EXPECT_EQ(d.getChannelPos(2, 1, x, y, z), 1);  // no sensor: zeros
  EXPECT_EQ(x, 0);
  EXPECT_EQ(d.getChannelPos(1, 0, x, y, z), 0);  // empty slot
  EXPECT_EQ(d.getChannelPos(3, 0, x, y, z), 0);
  EXPECT_NE(d.getMEGSensorqv(0, 0), nullptr);
  EXPECT_EQ(d.getMEGSensorqv(1, 0), nullptr);
  EXPECT_EQ(d.getMEGSensorqv(0, 5), nullptr);
  // The given text may be longer than the channel's name: the channel is found because its name
  // occurs inside the text.
  EXPECT_EQ(d.findChannel4SensorName("xx MEG01 yy", 2), d.trials[2]->channels[0]);
  EXPECT_EQ(d.findChannel4SensorName("MEG01", 1), nullptr);
  EXPECT_EQ(d.findSensorGradOrderNo("MEG01", 1), -1);

  // Replacements summed over the trials in memory.
  EXPECT_EQ(d.replaceDataChannlName("MEG", "MAG", 1, false), 2);
  EXPECT_EQ(d.replaceDataChannlName("MEG", "MAG", 7, false), 0);  // no channel 7 anywhere
  // Channel 1 of trials 0 and 2 had one replacement each, which makes the 2 above. The trailing
  // space of the name survives.
  EXPECT_EQ(d.trials[0]->channels[1]->showName, CString("EEG MAG "));

  EXPECT_EQ(d.setMEGSensorName("raw", "shown", 0, -1, 1), 0);  // all trials: 0 although renamed
  EXPECT_EQ(d.trials[2]->channels[0]->showName, CString("shown"));
  // With the last argument 0 only the named trial is changed, and the result then reports success;
  // channel 9 below does not exist and gives 0.
  EXPECT_EQ(d.setMEGSensorName("r2", "s2", 1, 2, 0), 1);
  EXPECT_EQ(d.trials[2]->channels[1]->rawName, CString("r2"));
  EXPECT_EQ(d.setMEGSensorName("r2", "s2", 9, 2, 0), 0);

  EXPECT_EQ(d.initSensorInfo(CMEGSensor::hwSquid, 1, 101, 0, 2, 1.5, 1, 1, 0), 1);
  EXPECT_EQ(d.trials[0]->channels[1]->channelType, 101);
  EXPECT_EQ(d.trials[2]->channels[1]->channelType, 101);

  // The index 5 lies beyond the trials and channels present, whereas -1 is accepted.
  EXPECT_EQ(d.updateCoilADimension(5), 0);
  EXPECT_EQ(d.updateCoilADimension(-1), 1);
}

TEST(AcqDataSetSensor, ExtentsOfTheCurrentTrial) {
  CMeAcqDataqv empty;
  double v[6] = {7, 7, 7, 7, 7, 7};
  // Without a trial the call fails and must leave the six outputs as they were, so the 7s remain.
  EXPECT_EQ(empty.getSnsDimension(v[0], v[1], v[2], v[3], v[4], v[5], true), 0);
  for (double e : v) EXPECT_EQ(e, 7);
  CMeAcqDataqv d;
  makeSlots(d, 1);
  CMeAcqTrialqv* t = putTrial(d, 0);
  trialtest::placeSensor(trialtest::add(*t, 100, "A"), -30, 5, 1);
  trialtest::placeSensor(trialtest::add(*t, 100, "B"), 40, 9, 4);
  EXPECT_EQ(d.getSnsDimension(v[0], v[1], v[2], v[3], v[4], v[5], true), 1);
  // The outputs are pairs of lowest and highest value per axis: x from -30 to 40, with the highest
  // z, 4, in the last place.
  EXPECT_EQ(v[0], -30);
  EXPECT_EQ(v[1], 40);
  EXPECT_EQ(v[5], 4);
}

TEST(AcqDataSetSensor, TrimmingNamesClampsTheCurrentTrialFirst) {
  CMeAcqDataqv d;
  makeSlots(d, 2);
  for (int i : {0, 1}) trialtest::add(*putTrial(d, i), 100, "  A1 \t");
  // Far past the two slots; the call has to bring it down to the last trial, 1, before using it.
  d.currentTrial = 9;
  EXPECT_EQ(d.removeSpaceInChannelName(1), 1);
  EXPECT_EQ(d.currentTrial, 1);
  EXPECT_EQ(d.trials[0]->channels[0]->showName, CString("A1"));
  EXPECT_EQ(d.trials[1]->channels[0]->showName, CString("A1"));
  delete d.trials[0];
  d.trials[0] = nullptr;
  EXPECT_EQ(d.removeSpaceInChannelName(1), 0);  // stops at the first empty slot
  // Now the current trial is the emptied slot, so the form for one trial has nothing to trim and
  // also returns 0.
  d.currentTrial = 0;
  EXPECT_EQ(d.removeSpaceInChannelName(0), 0);
  CMeAcqDataqv none;
  EXPECT_EQ(none.removeSpaceInChannelName(1), 0);
}
