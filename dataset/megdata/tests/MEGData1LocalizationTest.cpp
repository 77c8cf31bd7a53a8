// Tests of the dataset's localisation layers: the working MEG frame and fiducials under a known
// dewar-to-head transform, in memory and through trial files, the dewar region of interest and
// the EEG fiducials filled from named points.
#include "dataset/megdata/MEGData1Localization.h"

#include "afx/File.h"
#include "core/geometry/Coregistration.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "core/sensors/magnetic/MegGrdBsc.h"
#include "core/sensors/magnetic/MegSquid.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "dataset/megdata/tests/MEGDataTestState.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Point = std::array<double, 3>;

// Coil 0 of channel c in the dewar frame, for c = 0 (a MEG sensor), 1 (a MEG reference);
// channel 2 is an EEG channel without MEG sensor.
const Point kDewar[2] = {{10, 20, 30}, {-4, 8, 50}};
// The z of 7 matches neither the dewar coils (30 and 50) nor the head coils (3 more), so a working
// coil that still reads 7, 7, 7 was not moved at all.
const Point kWorkBefore = {7, 7, 7};

// The known dewar-to-head transform: a quarter turn about z, then a shift.
Ccoregistration knownTransform() {
  // With the rows applied to a column vector, (x, y, z) becomes (1 - y, x + 2, z + 3), so channel
  // 0's dewar coil (10, 20, 30) lands at (-19, 12, 33) in the head frame.
  Ccoregistration t;
  const double r[3][3] = {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) t.rotation[i][j] = r[i][j];
  t.translation[0] = 1;
  t.translation[1] = 2;
  t.translation[2] = 3;
  return t;
}

// The head coils stored by buildSensors and the values the tests expect both come from this call,
// so the doubles can be compared with plain equality. The dataset itself is not given the
// transform by these helpers; it appears only in the stored head coils.
Point toHead(const Point& p) {
  Point out{};
  knownTransform().rotateandtransmitPt(p.data(), out.data());
  return out;
}

// The sensor pointer is used unchecked, so the channel has to be 0 or 1, the two that buildSensors
// gives a sensor.
Point workingCoil(const CMDTrialqv* trial, int channel) {
  Point p{};
  trial->getChannel(channel)->getMEGSensorqv()->getCoil(0)->getCoilPositionD(p[0], p[1], p[2]);
  return p;
}

// Trial t's sensors: dewar coils at kDewar shifted by 100 * t, head coils at their transform,
// working coils at kWorkBefore.
void buildSensors(CMEGData& data, int trials) {
  // The fatal assertions used here compile only in a function returning void, so the dataset is
  // filled through a reference.
  ASSERT_EQ(data.initMEGData(trials, 3, 2), 1);
  for (int t = 0; t < trials; ++t) {
    CMDTrialqv* trial = data.getMDTrial(t);
    for (int c = 0; c < 2; ++c) {
      CMDChannelqv* ch = trial->getChannel(c);
      // These arguments leave the sensor's total gain at 1, which
      // TheHeadFrameComputesTheGainsAgain relies on as its starting value.
      ASSERT_EQ(ch->initSensorInfo(CMEGSensor::hwSquid, c == 0 ? 100 : 10, 0, 0, 1.0, 1.0, 1.0, 0.0), 1);
      CMegSquidqv* squid = ch->getMEGSensorqv()->getSquidModel();
      ASSERT_NE(squid, nullptr);
      // Only x depends on the trial, which is enough to tell trials apart: channel 0 of trial 2
      // sits at (210, 20, 30). A coil read from the wrong trial is off by at least 100.
      const Point dewar = {kDewar[c][0] + 100 * t, kDewar[c][1], kDewar[c][2]};
      const Point head = toHead(dewar);
      squid->dewarCoils[0].setCoilPosition(dewar[0], dewar[1], dewar[2]);
      squid->headCoils[0].setCoilPosition(head[0], head[1], head[2]);
      squid->workCoils[0].setCoilPosition(kWorkBefore[0], kWorkBefore[1], kWorkBefore[2]);
    }
    // This channel gets no initSensorInfo call, so the frame operations also have to get past a
    // channel without a MEG sensor.
    trial->getChannel(2)->setChannelType(302);
  }
}

// Has to stay the same formula as the dewar position in buildSensors, since the tests compare
// against it exactly.
Point dewarOf(int trial, int channel) { return {kDewar[channel][0] + 100 * trial, kDewar[channel][1], kDewar[channel][2]}; }

// The fiducial sets told apart by their nasion's x.
void giveFiducialSets(CMEGData1Localization01Meg& data) {
  // After an operation the working nasion's x names its source: 1 for the standard dewar set, 2
  // for the measured dewar set, 3 for the measured head set. A remaining 9 means that nothing was
  // copied.
  data.getFidDewarStd()->fidPt[CFiducial::kNasion].posXYZ[0] = 1;
  data.getFidDewarMsr()->fidPt[CFiducial::kNasion].posXYZ[0] = 2;
  data.getFidHeadMsr()->fidPt[CFiducial::kNasion].posXYZ[0] = 3;
  data.getFidWorkMeg()->fidPt[CFiducial::kNasion].posXYZ[0] = 9;
}

double workingNasionX(CMEGData1Localization01Meg& data) {
  return data.getFidWorkMeg()->fidPt[CFiducial::kNasion].posXYZ[0];
}

// Names the trials' files in `folder` and writes them; no trial stays loaded.
void putOnDisk(CMEGData& data, const std::string& folder) {
  // Old paths go first so that the path at index t belongs to trial t; a later test deletes
  // paths[1] as the file of trial 1.
  datasettest::clearTrialPaths(data);
  for (int t = 0; t < data.getTotalTrial(); ++t) {
    CString path;
    path.Format("%s/loc_Trial%d.trl", CString(folder.c_str()), t);
    datasettest::addTrialPath(data, path);
  }
  datasettest::placeFiles(data, CString((folder + "/loc").c_str()), CString((folder + "/").c_str()));
  ASSERT_EQ(data.saveTrialFiles(), 1);
  ASSERT_EQ(data.saveAllTrials(), 1);
}

ELCTD_POS_NAME_PXYZ point(const char* name, double x, double y, double z) {
  ELCTD_POS_NAME_PXYZ p;
  p.name = name;
  p.x = x;
  p.y = y;
  p.z = z;
  return p;
}

Point positionOf(const CFiducialqv& set, int index) {
  const double* p = set.fidPt[index].posXYZ;
  return {p[0], p[1], p[2]};
}

}  // namespace

// ---- Working MEG frame --------------------------------------------------------------------------

TEST(MEGData1Localization, TheCoordinateModeChoosesFrameAndFiducials) {
  // Modes 0 and 1 put the sensors in the same place, so only the nasion tells them apart.
  struct Case {
    int mode;
    bool head;
    double nasionX;
  } cases[] = {{0, false, 1}, {1, false, 2}, {2, true, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // A new dataset for each case keeps the coils moved by mode 0 from passing as the result of
    // mode 1.
    CMEGData1Localization02Eeg data;
    buildSensors(data, 1);
    giveFiducialSets(data);
    data.getHeadLocationDataset()->fidWorkMode = c.mode;
    // With -1 no trial has to be opened: the trials here have no files, and the call still
    // succeeds and moves trial 0.
    ASSERT_EQ(data.resetSnsFidCoordinate2work(-1, false), 1);
    const CMDTrialqv* trial = data.getMDTrial(0);
    for (int ch = 0; ch < 2; ++ch) {
      const Point expected = c.head ? toHead(dewarOf(0, ch)) : dewarOf(0, ch);
      EXPECT_EQ(workingCoil(trial, ch), expected) << "channel " << ch;
    }
    EXPECT_EQ(workingNasionX(data), c.nasionX);
  }
}

TEST(MEGData1Localization, EachFrameOperationMovesSensorsAndFiducials) {
  struct Case {
    const char* what;
    // The pointers name members of the base class; applied with .* they work on the derived 02Eeg
    // object without a cast.
    int (CMEGData1Localization01Meg::*operation)(int, bool);
    bool head;
    double nasionX;
  } cases[] = {
      {"dewar, standard fiducials", &CMEGData1Localization01Meg::setSnsFidDewarStd2work, false, 1},
      {"dewar, measured fiducials", &CMEGData1Localization01Meg::setSnsFidDewar2work, false, 2},
      {"head", &CMEGData1Localization01Meg::setSnsFidHead2work, true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CMEGData1Localization02Eeg data;
    buildSensors(data, 1);
    giveFiducialSets(data);
    ASSERT_EQ((data.*c.operation)(0, false), 1);
    const Point expected = c.head ? toHead(dewarOf(0, 0)) : dewarOf(0, 0);
    EXPECT_EQ(workingCoil(data.getMDTrial(0), 0), expected);
    EXPECT_EQ(workingNasionX(data), c.nasionX);
  }
}

TEST(MEGData1Localization, TheHeadFrameComputesTheGainsAgain) {
  CMEGData1Localization02Eeg data;
  buildSensors(data, 1);
  CMEGSensorqv* sensor = data.getMDTrial(0)->getChannel(0)->getMEGSensorqv();
  // The total gain is a stored value, so writing properGain directly does not change it until
  // something computes it again.
  sensor->getBscSns()->properGain = 5.0;  // the total gain still says 1
  ASSERT_EQ(sensor->getSensorGain(), 1.0);
  // The dewar move has to come before the head move: it must leave the total at 1, which could no
  // longer be seen once the head move has raised it to 5.
  ASSERT_EQ(data.setSnsFidDewar2work(-1, false), 1);
  EXPECT_EQ(sensor->getSensorGain(), 1.0);
  ASSERT_EQ(data.setSnsFidHead2work(-1, false), 1);
  EXPECT_EQ(sensor->getSensorGain(), 5.0);
}

TEST(MEGData1Localization, AnUnknownModeOrATrialThatCannotOpenChangesNothing) {
  testsupport::MessageBoxRecorder boxes;
  CMEGData1Localization02Eeg data;
  buildSensors(data, 2);
  giveFiducialSets(data);
  // The accepted modes are 0 to 2; 3 and -1 lie just outside them on either side.
  for (int mode : {5, -1, 3}) {
    data.getHeadLocationDataset()->fidWorkMode = mode;
    EXPECT_EQ(data.resetSnsFidCoordinate2work(-1, false), 0) << mode;
  }
  EXPECT_EQ(workingCoil(data.getMDTrial(0), 0), kWorkBefore);
  EXPECT_EQ(workingNasionX(data), 9.0);

  // Trial 1 is loaded but has no file: opening it to make it current fails, as does a trial
  // outside the dataset, and the working set stays.
  EXPECT_EQ(data.setSnsFidHead2work(1, false), 0);
  EXPECT_EQ(boxes.last(), CString("File path and trial error!"));
  // With two trials the valid indexes are 0 and 1, so 2 is the first one outside.
  EXPECT_EQ(data.setSnsFidDewarStd2work(2, false), 0);
  EXPECT_EQ(workingNasionX(data), 9.0);
  EXPECT_EQ(workingCoil(data.getMDTrial(1), 0), kWorkBefore);
}

TEST(MEGData1Localization, TheEveryTrialFormMovesTheSensorsOfEveryTrialFile) {
  // Locals are destroyed in reverse order, so the folder declared first outlives the dataset whose
  // files lie in it.
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  CMEGData1Localization02Eeg data;
  buildSensors(data, 3);
  giveFiducialSets(data);
  // Must follow buildSensors, because the files take the coil positions set there.
  putOnDisk(data, dir.path());
  ASSERT_EQ(data.setSnsFidHead2work(-1, true), 1);
  EXPECT_EQ(workingNasionX(data), 3.0);
  // Each trial was opened in turn and written back when the next one was opened.
  for (int t = 0; t < 3; ++t) {
    SCOPED_TRACE(t);
    const CMDTrialqv* trial = data.getTrialqv(t);
    ASSERT_NE(trial, nullptr);
    // The trial's shift in dewar x shows up in head y: channel 0 of trial 2 is expected at (-19,
    // 212, 33).
    EXPECT_EQ(workingCoil(trial, 0), toHead(dewarOf(t, 0)));
    EXPECT_EQ(workingCoil(trial, 1), toHead(dewarOf(t, 1)));
  }
  EXPECT_EQ(boxes.count(), 0u) << boxes.last();

  // A trial whose file is gone is skipped; the others still move.
  ASSERT_EQ(data.saveTrialFiles(), 1);
  ASSERT_EQ(data.saveAllTrials(), 1);
  // The saves above leave no trial loaded, so the next pass depends on the files and deleting this
  // one really takes trial 1 away.
  ASSERT_EQ(std::remove(afx::nativePath(data.getTrialStore().paths[1]).c_str()), 0);
  // The result is still 1 although a trial is skipped, so the return value does not tell that
  // every trial moved.
  ASSERT_EQ(data.setSnsFidDewar2work(-1, true), 1);
  EXPECT_EQ(workingNasionX(data), 2.0);
  // Trial 2 comes after the missing one, so its dewar position, replacing the head position of the
  // first pass, shows that the loop went on past the gap.
  EXPECT_EQ(workingCoil(data.getTrialqv(2), 0), dewarOf(2, 0));
  EXPECT_EQ(workingCoil(data.getTrialqv(0), 0), dewarOf(0, 0));
}

TEST(MEGData1Localization, FiducialSetsAndDefaults) {
  CMEGData1Localization02Eeg data;
  giveFiducialSets(data);
  // Comparing addresses shows that the working MEG set is fidCurrent itself and not a copy, so a
  // change through either is seen through both.
  EXPECT_EQ(data.getFidWorkMeg(), &data.getHeadLocationDataset()->fidCurrent);
  struct Case {
    int (CMEGData1Localization01Meg::*copy)();
    double nasionX;
  } cases[] = {{&CMEGData1Localization01Meg::setFidDewarMeasure2work, 2},
               {&CMEGData1Localization01Meg::setFidHeadMeasure2work, 3},
               {&CMEGData1Localization01Meg::setFidDewarStandard2work, 1}};
  // The dataset is shared between the cases, but the nasion goes 9, 2, 3, 1, so each copy has to
  // change it. No trials exist here: these calls handle fiducials alone.
  for (const Case& c : cases) {
    EXPECT_EQ((data.*c.copy)(), 1);
    EXPECT_EQ(workingNasionX(data), c.nasionX);
  }
  EXPECT_EQ(data.initDefaultHeadLocalizationParams(), 1);
  // The defaults replace the x of 1 that giveFiducialSets put into this set.
  EXPECT_EQ(positionOf(*data.getFidDewarStd(), CFiducial::kNasion), (Point{0, -21, 8}));
  // No channels were set up, so any index pair, plausible or negative, gives the fallback name.
  EXPECT_EQ(data.headCoilChannelName(0, 0), CString("Unknown"));
  EXPECT_EQ(data.headCoilChannelName(-5, 99), CString("Unknown"));
}

// ---- Dewar region of interest -------------------------------------------------------------------

TEST(MEGData1Localization, TheDewarRegionOfInterest) {
  CMEGData1Localization02Eeg data;
  double b[6];
  auto bounds = [&] {
    data.getROIDewar(b[0], b[1], b[2], b[3], b[4], b[5]);
    return std::vector<double>(b, b + 6);
  };
  // The sizes are fields of their own beside the bounds, so they are checked separately. Each is
  // upper minus lower bound, as in 90 - (-90) = 180 for x.
  auto sizes = [&] {
    return std::vector<double>{data.getDewarRegion().sizeX, data.getDewarRegion().sizeY, data.getDewarRegion().sizeZ};
  };
  const std::vector<double> defaults = {-90, 90, 20, 120, -100, 100};
  EXPECT_EQ(bounds(), defaults);
  EXPECT_EQ(sizes(), (std::vector<double>{180, 100, 200}));

  EXPECT_EQ(data.setROIDewar(-50, 50, 0, 100, -80, 80), 1);
  EXPECT_EQ(bounds(), (std::vector<double>{-50, 50, 0, 100, -80, 80}));
  EXPECT_EQ(sizes(), (std::vector<double>{100, 100, 160}));
  EXPECT_EQ(data.resetROIDewar(), 1);
  EXPECT_EQ(bounds(), defaults);
  // Resetting restores the bounds only. The sizes stay as the last setROIDewar left them, 100 and
  // 160 in x and z where the default bounds span 180 and 200.
  EXPECT_EQ(sizes(), (std::vector<double>{100, 100, 160}));

  // Bounds in the wrong order are kept as given.
  EXPECT_EQ(data.setROIDewar(10, -10, 5, 0, 3, 1), 1);
  EXPECT_EQ(bounds(), (std::vector<double>{10, -10, 5, 0, 3, 1}));
  // Nothing is swapped or clamped, so the sizes turn negative: -10 - 10 = -20, 0 - 5 = -5 and 1 -
  // 3 = -2.
  EXPECT_EQ(sizes(), (std::vector<double>{-20, -5, -2}));
}

// ---- EEG fiducials ------------------------------------------------------------------------------

TEST(MEGData1Localization, EegFiducialsFromNamedPoints) {
  // These fractions are exact in binary and no case uses them as a point, so an untouched fiducial
  // is recognised by equality.
  const Point kBefore = {0.5, 0.25, 0.125};
  struct Case {
    const char* what;
    std::vector<ELCTD_POS_NAME_PXYZ> points;
    std::vector<int> nulls;  // indexes that hold a null entry instead
    int found;
    Point nasion, left, right;  // in the working set afterwards
  } cases[] = {
      {"three matches",
       {point("Nas", 1, 2, 3), point("LPA", 4, 5, 6), point("RPA", 7, 8, 9)},
       {},
       3,
       {1, 2, 3},
       {4, 5, 6},
       {7, 8, 9}},
      {"two matches", {point("nas", 1, 2, 3), point("lpa", 4, 5, 6)}, {}, 2, {1, 2, 3}, {4, 5, 6}, kBefore},
      {"null and unnamed entries are passed over",
       {point("", 50, 50, 50), point("x", 0, 0, 0), point("NAS", 1, 2, 3), point("Lpa", 4, 5, 6),
        point("rPA", 7, 8, 9)},
       {1},
       3,
       {1, 2, 3},
       {4, 5, 6},
       {7, 8, 9}},
      {"the first matching point wins",
       {point("RPA", 7, 8, 9), point("rpa", -7, -8, -9), point("nasion", 1, 2, 3), point("LPA", 4, 5, 6)},
       {},
       3,
       {1, 2, 3},
       {4, 5, 6},
       {7, 8, 9}},
      {"nothing matches", {point("Cz", 1, 1, 1), point("Oz", 2, 2, 2)}, {}, 0, kBefore, kBefore, kBefore},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CMEGData1Localization02Eeg data;
    CFiducialqv& work = *data.getFidWorkEeg();
    // The cases match this name with "Nas", "nas", "NAS" and "nasion", so letter case does not
    // count and a part of the name is enough.
    work.fidPt[CFiducial::kNasion].name = "Nasion NAS";
    work.fidPt[CFiducial::kLeft].name = "Left LPA";
    work.fidPt[CFiducial::kRight].name = "Right RPA";
    for (int i = 0; i < CFiducial::kPoints; ++i) work.fidPt[i].setFidPtPosition(kBefore[0], kBefore[1], kBefore[2]);
    // A marker different from kBefore, so the last checks can tell whether the working nasion was
    // copied into the EEG set.
    data.getFidEeg()->fidPt[CFiducial::kNasion].setFidPtPosition(-1, -1, -1);

    // The list stores addresses of these elements, so the vector must be complete before the loop
    // and must not grow while the list is in use.
    std::vector<ELCTD_POS_NAME_PXYZ> points = c.points;
    CPtrArray list;
    for (size_t i = 0; i < points.size(); ++i) {
      const bool isNull = std::find(c.nulls.begin(), c.nulls.end(), static_cast<int>(i)) != c.nulls.end();
      list.Add(isNull ? nullptr : &points[i]);
    }
    EXPECT_EQ(data.setEegFiducialPts(&list), c.found);
    EXPECT_EQ(positionOf(work, CFiducial::kNasion), c.nasion);
    EXPECT_EQ(positionOf(work, CFiducial::kLeft), c.left);
    EXPECT_EQ(positionOf(work, CFiducial::kRight), c.right);
    EXPECT_EQ(positionOf(work, CFiducial::kInion), kBefore);
    // Only more than two found points reach the EEG fiducial set.
    const Point untouched = {-1, -1, -1};
    // Two matches already change the working set, yet the EEG set keeps its marker: a partial
    // result stays in the working set.
    EXPECT_EQ(positionOf(*data.getFidEeg(), CFiducial::kNasion), c.found > 2 ? c.nasion : untouched);
    if (c.found > 2) {
      // The name copied is the fiducial's own, not the "LPA" of the matching point.
      EXPECT_EQ(data.getFidEeg()->fidPt[CFiducial::kLeft].name, CString("Left LPA"));
    }
  }
  CMEGData1Localization02Eeg data;
  EXPECT_EQ(data.setEegFiducialPts(nullptr), 0);
  // Valid indexes run from 0 to kPoints - 1; both calls are one step outside.
  EXPECT_EQ(data.setupFiducialPtsEeg(-1), 0);  // no such point: no dialog
  EXPECT_EQ(data.setupFiducialPtsEeg(CFiducial::kPoints), 0);
}
