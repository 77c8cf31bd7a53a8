// MEG sensor: defaults, model ownership, element indices, gains, bank copies, the axial test
// and the copies of every layer.
#include "core/sensors/magnetic/MEGSensor.h"

#include "core/sensors/magnetic/MegOpm.h"
#include "core/sensors/magnetic/MegSquid.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Builds a sensor of kind 0. The attach call takes the raw pointer into the sensor's ownership, so
// no test deletes it. Tests fetch the model from the returned sensor, because a copied sensor
// holds a model of its own.
CMEGSensorqv squidSensor() {
  CMEGSensorqv s;
  s.attachSquidModel(new CMegSquidqv);
  return s;
}

// The counterpart for kind 1, whose elements are cells instead of coils; ownership passes in the
// same way.
CMEGSensorqv opmSensor() {
  CMEGSensorqv s;
  s.attachOpmModel(new CMegOpmqv);
  return s;
}

// Working coil i at (i, 10 + i, 20 + i) so that every index shows.
void placeWorkingCoils(CMEGSensor& s) {
  CMegSquidqv* m = s.getSquidModel();
  // A fatal assertion leaves only this helper, not the test that called it. It also requires the
  // helper to return void.
  ASSERT_NE(m, nullptr);
  for (int i = 0; i < 8; ++i) {
    m->workCoils[i].posP4[0] = i;
    m->workCoils[i].posP4[1] = 10 + i;
    m->workCoils[i].posP4[2] = 20 + i;
    // The normals start at 100, away from every position value, so a getter that reads the wrong
    // field gives a number that cannot be mistaken for the right one.
    m->workCoils[i].nmlDirXYZW[0] = 100 + i;
  }
}

}  // namespace

TEST(CMEGSensor, NewSensorHasNoModelAndNeutralAnswers) {
  CMEGSensorqv s;
  EXPECT_EQ(s.chnlGeomType, CGeomqv::geomMEGSensor);
  EXPECT_EQ(s.hardwareType, -1);
  EXPECT_EQ(s.channelType, 0);
  EXPECT_EQ(s.rawName, "SnsRaw");
  EXPECT_EQ(s.getTotalCoils(), -1);
  EXPECT_EQ(s.getCurrentCoilID(), -1);
  EXPECT_EQ(s.getSensorGain(), 1.0);
  EXPECT_EQ(s.getGradOrderNo(), 0);
  EXPECT_TRUE(s.getRealIdealCoefMode());
  EXPECT_TRUE(s.getAdaptiveBalance());
  EXPECT_EQ(s.getBscSns(), nullptr);
  EXPECT_EQ(s.getCoil(-1), nullptr);
  EXPECT_EQ(s.getSensorTypeName(), "Unknown");
  EXPECT_EQ(s.getSensorCoilTypeName(), "None");
  EXPECT_EQ(s.getSensorName(), "SnsShow");
  // setBackup answers the count before it adds one, hence 0 and then 1.
  EXPECT_EQ(s.setBackup(), 0);
  EXPECT_EQ(s.setBackup(), 1);
  // Without a model the setters have nowhere to store a value: each returns the same neutral
  // answer as its getter, and the switch set to false below still reads true afterwards.
  EXPECT_EQ(s.setCurrentCoilID(3), -1);
  EXPECT_EQ(s.setGradOrderNo(4), 0);
  EXPECT_EQ(s.setRealIdealCoefMode(false), 1);
  EXPECT_TRUE(s.getRealIdealCoefMode());
  EXPECT_EQ(s.sensorGain(), 1.0);
  EXPECT_EQ(s.getCoilBaseLine(), 1.0);
  EXPECT_EQ(s.isAxialGrad(), 0);
}

// The getters apply the hardware-type argument: a new sensor asked for a SQUID becomes one with a
// fresh model that reads zeros. A sensor of no kind reads zeros too. A getter asked for another
// kind than the model the sensor holds reads zeros and keeps that model.
TEST(CMEGSensor, PositionGettersApplyTheHardwareTypeButKeepAModelOfAnotherKind) {
  CMEGSensorqv fresh;
  // The outputs start at 9 so that the zeros below prove the getter wrote them and did not merely
  // return.
  double x = 9, y = 9, z = 9;
  EXPECT_EQ(fresh.getSnsPos(0, -1, x, y, z), 1);
  EXPECT_EQ(x, 0.0);
  EXPECT_EQ(y, 0.0);
  EXPECT_EQ(z, 0.0);
  EXPECT_EQ(fresh.hardwareType, 0);
  EXPECT_NE(fresh.getSquidModel(), nullptr);
  // The fresh model counts no coils, yet the read succeeded: the banks have a fixed size and
  // element access does not depend on the count.
  EXPECT_EQ(fresh.getTotalCoils(), 0);

  CMEGSensorqv none;
  for (int which = 0; which < 3; ++which) {
    x = y = z = 9;
    // Position, orientation and normal getters must share this behaviour, so one loop runs all
    // three with -1, which means the kind the sensor already has; here that is no kind at all.
    const int result = which == 0   ? none.getSnsPos(-1, 0, x, y, z)
                       : which == 1 ? none.getSnsOrn(-1, 0, x, y, z)
                                    : none.getSnsNmlDir(-1, 0, x, y, z);
    EXPECT_EQ(result, 1) << which;
    EXPECT_EQ(x, 0.0) << which;
    EXPECT_EQ(y, 0.0) << which;
    EXPECT_EQ(z, 0.0) << which;
  }
  EXPECT_EQ(none.hardwareType, -1);
  EXPECT_EQ(none.getBscSns(), nullptr);

  // An OPM sensor whose model was never made gets one on the first read.
  CMEGSensorqv opmWithoutModel;
  // Writing the field directly stores a kind without making a model, a state the getters have to
  // cope with.
  opmWithoutModel.hardwareType = 1;
  EXPECT_EQ(opmWithoutModel.getSnsOrn(-1, 2, x, y, z), 1);
  EXPECT_NE(opmWithoutModel.getOpmModel(), nullptr);

  CMEGSensorqv opm = opmSensor();
  opm.getOpmModel()->workCells[0].posP4[0] = 4.5;
  // The pointer is kept to show that the mismatched read below neither replaces nor remakes the
  // model.
  CMegOpmqv* model = opm.getOpmModel();
  x = y = z = 9;
  // Kind 0 is asked of an OPM sensor. The 4.5 in cell 0 would show up if the getter read the cell
  // in spite of the mismatch.
  EXPECT_EQ(opm.getSnsPos(0, 0, x, y, z), 1);
  EXPECT_EQ(x, 0.0);
  EXPECT_EQ(opm.hardwareType, 1);
  EXPECT_EQ(opm.getOpmModel(), model);
  // With -1 the stored kind is used, so the same cell now gives its 4.5.
  EXPECT_EQ(opm.getSnsPos(-1, 0, x, y, z), 1);
  EXPECT_EQ(x, 4.5);
}

// Through a const sensor the getters read what the others read, without changing the sensor:
// no model is made, no kind stored; the index rules are the same.
TEST(CMEGSensor, ConstReadsGiveTheSameValuesAndLeaveTheSensorAlone) {
  CMEGSensorqv fresh;
  // The const reference selects the const getters; the same calls on the sensor itself would
  // choose the ones that may make a model.
  const CMEGSensorqv& freshRead = fresh;
  double x = 9, y = 9, z = 9;
  EXPECT_EQ(freshRead.getSnsPos(0, -1, x, y, z), 1);
  EXPECT_EQ(x, 0.0);
  EXPECT_EQ(y, 0.0);
  EXPECT_EQ(z, 0.0);
  // The non-const getter would have stored kind 0 and made a model for the same arguments; here
  // both stay as they were.
  EXPECT_EQ(fresh.hardwareType, -1);
  EXPECT_EQ(fresh.getBscSns(), nullptr);

  CMEGSensorqv s = squidSensor();
  placeWorkingCoils(s);
  s.setCurrentCoilID(3);
  const CMEGSensorqv& read = s;
  // The field which picks the getter: 0 position, 1 orientation, 2 normal. With coil 3 current,
  // the first row reads (3, 13, 23), the second falls back to coil 0 and reads (0, 10, 20), the
  // fourth reads the normal of coil 0, and the last asks for the other kind and reads zeros.
  const struct {
    int hwType, index, which;
  } cases[] = {{-1, -1, 0}, {-1, 12, 0}, {0, 2, 1}, {-1, -1, 2}, {0, 5, 2}, {1, 0, 0}};
  for (const auto& c : cases) {
    // The two arrays start with different values, so an output that neither getter writes fails
    // the comparison instead of passing by chance.
    double a[3] = {9, 9, 9}, b[3] = {8, 8, 8};
    // The non-const getters work on a fresh copy per case, so nothing they change can reach the
    // sensor under const test or a later case. The copy must carry the current index for the -1
    // rows to agree.
    CMEGSensorqv copy = s;
    const int ra = c.which == 0   ? read.getSnsPos(c.hwType, c.index, a[0], a[1], a[2])
                   : c.which == 1 ? read.getSnsOrn(c.hwType, c.index, a[0], a[1], a[2])
                                  : read.getSnsNmlDir(c.hwType, c.index, a[0], a[1], a[2]);
    const int rb = c.which == 0   ? copy.getSnsPos(c.hwType, c.index, b[0], b[1], b[2])
                   : c.which == 1 ? copy.getSnsOrn(c.hwType, c.index, b[0], b[1], b[2])
                                  : copy.getSnsNmlDir(c.hwType, c.index, b[0], b[1], b[2]);
    EXPECT_EQ(ra, rb) << c.hwType << " " << c.index << " " << c.which;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(a[k], b[k]) << c.hwType << " " << c.index << " " << c.which;
  }
  EXPECT_EQ(s.getCurrentCoilID(), 3);
  EXPECT_EQ(s.hardwareType, 0);
}

TEST(CMEGSensor, ElementIndicesFollowTheirRules) {
  CMEGSensorqv s = squidSensor();
  placeWorkingCoils(s);
  // The setter returns the index now in force, not the previous one, unlike the balancing setters.
  EXPECT_EQ(s.setCurrentCoilID(3), 3);
  EXPECT_EQ(s.getCoil(-1), &s.getSquidModel()->workCoils[3]);
  // Pointer access is stricter than the value getters: index 8 gives null here, whereas the
  // getters fall back to coil 0.
  EXPECT_EQ(s.getCoil(8), nullptr);
  // The first argument chooses the bank, 1 for head and 2 for dewar. All banks share the one
  // current index, so -1 means coil 3 here too.
  EXPECT_EQ(s.getCoilWkHdDw(1, -1), &s.getSquidModel()->headCoils[3]);
  EXPECT_EQ(s.getCoilWkHdDw(2, 7), &s.getSquidModel()->dewarCoils[7]);
  EXPECT_EQ(s.getCoilWkHdDw(3, 0), nullptr);

  double x = 0, y = 0, z = 0;
  s.getSnsNmlDir(-1, -1, x, y, z);  // -1 is coil 0 here, not the current coil
  EXPECT_EQ(x, 100.0);
  // For positions -1 is the current coil 3, which gives y = 10 + 3 = 13.
  s.getSnsPos(-1, -1, x, y, z);
  EXPECT_EQ(y, 13.0);
  s.getSnsPos(-1, 12, x, y, z);  // out of range reads coil 0 and keeps the current index
  EXPECT_EQ(y, 10.0);
  EXPECT_EQ(s.getCurrentCoilID(), 3);

  // The flag is raised first so that the 0 checked below can only come from the setter. The fourth
  // component gets 77 to show that the setter writes just three.
  s.getSquidModel()->workCoils[0].ptsReady = 1;
  s.getSquidModel()->workCoils[0].posP4[3] = 77;
  // An out-of-range index writes to coil 0, as it does when reading, but a setter also makes the
  // element it wrote the current one. The index therefore goes from 3 to 0.
  EXPECT_EQ(s.setSnsPos(-1, 12, 1, 2, 3), 1);
  const CMagCoilqv& c0 = s.getSquidModel()->workCoils[0];
  EXPECT_EQ(c0.posP4[0], 1.0);
  EXPECT_EQ(c0.posP4[2], 3.0);
  EXPECT_EQ(c0.posP4[3], 77.0);
  EXPECT_EQ(c0.ptsReady, 0);  // the integration points belonged to the old position
  EXPECT_EQ(s.getCurrentCoilID(), 0);

  s.getSquidModel()->workCoils[5].ptsReady = 1;
  EXPECT_EQ(s.setSnsOrn(-1, 5, 0, 0, 1), 1);
  EXPECT_EQ(s.getSquidModel()->workCoils[5].oriP4[2], 1.0);
  EXPECT_EQ(s.getSquidModel()->workCoils[5].nmlDirXYZW[0], 105.0);  // not refreshed here
  EXPECT_EQ(s.getSquidModel()->workCoils[5].ptsReady, 0);
  EXPECT_EQ(s.getCurrentCoilID(), 5);

  // The current coil is 5 at this point, so the 0 shows that an index out of range resets the
  // selection and does not leave it alone.
  EXPECT_EQ(s.setCurrentCoilID(9), 0);
  EXPECT_EQ(s.getSquidModel()->currentCoil, 0);
}

TEST(CMEGSensor, SettingAnotherKindReplacesTheModel) {
  CMEGSensorqv s = squidSensor();
  // Setters treat a mismatched kind differently from getters: the SQUID model is given up for a
  // new OPM model, and the value goes into that one. Pointers to the old model are no longer valid
  // after such a call.
  EXPECT_EQ(s.setSnsPos(1, 2, 4, 5, 6), 1);
  EXPECT_EQ(s.hardwareType, 1);
  EXPECT_EQ(s.getSquidModel(), nullptr);
  ASSERT_NE(s.getOpmModel(), nullptr);
  EXPECT_EQ(s.getOpmModel()->workCells[2].posP4[1], 5.0);
  EXPECT_EQ(s.getCurrentCoilID(), 2);

  // A kind without model drops the model and skips the element.
  EXPECT_EQ(s.setSnsPos(5, 0, 1, 1, 1), 1);
  // The call reports 1 and the kind is stored although no element was written, so the return value
  // does not tell whether a position was kept.
  EXPECT_EQ(s.hardwareType, 5);
  EXPECT_EQ(s.getBscSns(), nullptr);
  EXPECT_EQ(s.getTotalCoils(), -1);
}

TEST(CMEGSensor, GainSignForTheChannelStaysFinite) {
  // The expected value is only the sign of the gain: -2.5 gives -1 and 4 gives 1. Dividing the
  // gain by its own magnitude would give NaN for both zeros and for NaN, so these rows require 1.
  struct Case {
    double properGain;
    double expected;
  } cases[] = {{-2.5, -1.0}, {4.0, 1.0}, {0.0, 1.0}, {-0.0, 1.0}, {NAN, 1.0}};
  for (const Case& c : cases) {
    CMEGSensorqv s = squidSensor();
    s.getSquidModel()->properGain = c.properGain;
    EXPECT_EQ(s.getSnsGainCtf(), c.expected) << c.properGain;
  }
  CMEGSensorqv opm = opmSensor();
  // For an OPM the stored gain does not count: -3 still gives 1, where a SQUID would give -1.
  opm.getOpmModel()->properGain = -3;
  EXPECT_EQ(opm.getSnsGainCtf(), 1.0);
}

TEST(CMEGSensor, GainProducts) {
  CMEGSensorqv s = squidSensor();
  CMegGrdBsc* m = s.getBscSns();
  ASSERT_NE(m, nullptr);
  m->totalGain = 2;
  m->scaleFactor = 1;
  m->gainFactor2 = 3;
  m->gainFactor3 = 4;
  // The four factors give 2 * 1 * 3 * 4 = 24, which is the answer for argument 0. Argument 1 gives
  // 24 * 0.04 = 0.96, a value with no exact binary form, hence the tolerance.
  EXPECT_NEAR(s.sensorNeuromag2Ctf(1), 0.96, 1e-15);
  EXPECT_EQ(s.sensorNeuromag2Ctf(0), 24.0);
  EXPECT_EQ(m->totalGain, 2.0);  // used as stored
  m->properGain = 0.5;
  // The 6 matches 0.5 * 3 * 4. The 2 stored in totalGain earlier is not a further factor, as that
  // would give 12.
  EXPECT_EQ(s.sensorGain(), 6.0);
  EXPECT_EQ(s.getSensorGain(), 6.0);
}

TEST(CMEGSensor, AxialTestAndBaseLineFromTheDewarCoils) {
  // Axial needs exactly the two-coil layout and a stored direction along z, of either sign. The
  // base line ignores the direction, so the sideways row still gives 5, while the three-coil row
  // gives 0.
  struct Case {
    int coilCount;
    double ori[3];
    int axial;
    double baseLine;
  } cases[] = {
      {2, {0, 0, 1}, 1, 5.0},
      {2, {0, 0, -1}, 1, 5.0},
      {2, {1, 0, 0}, 0, 5.0},
      {2, {0, 0, 2}, 0, 5.0},  // the orientation is taken as stored, not normalised
      {3, {0, 0, 1}, 0, 0.0},
  };
  for (const Case& c : cases) {
    CMEGSensorqv s = squidSensor();
    CMegSquidqv* m = s.getSquidModel();
    m->coilCount = c.coilCount;
    // Dewar coil 0 stays at the origin, so the distance between the two coils is 5.
    m->dewarCoils[1].posP4[2] = 5;
    for (int k = 0; k < 3; ++k) m->dewarCoils[0].oriP4[k] = c.ori[k];
    // The working coils say something else: only the dewar bank counts.
    m->workCoils[1].posP4[0] = 40;
    EXPECT_EQ(s.isAxialGrad(), c.axial) << c.coilCount << " " << c.ori[0] << c.ori[2];
    EXPECT_EQ(s.getCoilBaseLine(), c.baseLine);
  }
  CMEGSensorqv opm = opmSensor();
  // An OPM answers 1 for both without any cell being placed.
  EXPECT_EQ(opm.isAxialGrad(), 1);
  EXPECT_EQ(opm.getCoilBaseLine(), 1.0);
}

TEST(CMEGSensor, DewarBankToWorkRefreshesDirectionAndEffectiveArea) {
  CMEGSensorqv s = squidSensor();
  CMegSquidqv* m = s.getSquidModel();
  for (int i = 0; i < 8; ++i) {
    m->dewarCoils[i].posP4[0] = i;
    // The direction is stored with length 2, so the 1 expected in the working normal shows that it
    // was normalised on the way. The effective area is 2 turns * 1.5 = 3.
    m->dewarCoils[i].oriP4[2] = 2;
    m->dewarCoils[i].coilTurns = 2;
    m->dewarCoils[i].coilArea = 1.5;
    // The source coils claim to have their points ready; the working copies must not inherit that.
    m->dewarCoils[i].ptsReady = 1;
  }
  m->coilCount = 1;  // all eight are copied whatever the count
  EXPECT_EQ(s.setCoilsDewar2work(), 1);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(m->workCoils[i].posP4[0], i);
    EXPECT_EQ(m->workCoils[i].magApha, 3.0);
    EXPECT_EQ(m->workCoils[i].nmlDirXYZW[2], 1.0);
    EXPECT_EQ(m->workCoils[i].ptsReady, 0);
  }
}

TEST(CMEGSensor, HeadBankToWork) {
  // Records the message boxes raised while it is in scope, so the test can check their number and
  // text.
  testsupport::MessageBoxRecorder boxes;
  CMEGSensorqv none;
  // A failure that is reported is a failure (kept against the always-1 result).
  EXPECT_EQ(none.setCoilsHead2work(), 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), "Sensor hardware type is unknown: SQUID or OPM?");

  boxes.clear();
  CMEGSensorqv opm = opmSensor();
  for (int i = 0; i < 8; ++i) opm.getOpmModel()->headCells[i].posP4[1] = 30 + i;
  EXPECT_EQ(opm.setCoilsHead2work(), 1);
  EXPECT_EQ(boxes.count(), 0u);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(opm.getOpmModel()->workCells[i].posP4[1], 30 + i);

  // Only an unknown kind counts as a failure. A known kind without a model has nothing to copy but
  // returns 1 and shows no message.
  CMEGSensorqv squidWithoutModel;
  squidWithoutModel.hardwareType = 0;
  EXPECT_EQ(squidWithoutModel.setCoilsHead2work(), 1);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(CMEGSensor, HeadLocalisationCopyKeepsTheEffectiveArea) {
  CMEGSensorqv s = squidSensor();
  CMegSquidqv* m = s.getSquidModel();
  for (int i = 0; i < 8; ++i) {
    m->headCoils[i].posP4[2] = 50 + i;
    m->headCoils[i].coilTurns = 2;
    m->headCoils[i].coilArea = 4;
    // The 1.25 deliberately disagrees with 2 turns * 4 = 8, so the check below can tell a copied
    // value from a recalculated one. The dewar copy does recalculate it.
    m->headCoils[i].magApha = 1.25;
  }
  // Index 8 lies just past the last coil: the call returns 0 and copies nothing, as the untouched
  // working coil shows.
  EXPECT_EQ(s.setHeadLocalizationCoil2work(8), 0);
  EXPECT_EQ(m->workCoils[0].posP4[2], 0.0);
  // The index must be valid but does not limit the copy: with 2, all eight coils are still taken
  // over.
  EXPECT_EQ(s.setHeadLocalizationCoil2work(2), 1);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(m->workCoils[i].posP4[2], 50 + i);
    EXPECT_EQ(m->workCoils[i].magApha, 1.25);
  }
}

TEST(CMEGSensor, InitialisersFillNamesCountsAndGains) {
  CMEGSensorqv s;
  int turns[2] = {3, 5};
  double areas[2] = {1.5, 2.5};
  double pos0[3] = {1, 2, 3}, pos1[3] = {4, 5, 6};
  EXPECT_EQ(s.initSensorBasic(0, "raw", "show", 2, turns, areas, pos0, pos1, nullptr), 1);
  EXPECT_EQ(s.rawName, "raw");
  EXPECT_EQ(s.getSensorName(), "show");
  CMegSquidqv* m = s.getSquidModel();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->coilCount, 2);
  EXPECT_EQ(m->workCoils[1].posP4[2], 6.0);
  EXPECT_EQ(m->workCoils[1].coilTurns, 5);
  EXPECT_EQ(m->workCoils[0].coilArea, 1.5);
  EXPECT_EQ(m->workCoils[0].magApha, 0.0);  // derived fields are not refreshed
  m->workCoils[1].ptsReady = 1;
  // With -1 the kind and the model stay, so the pointer m remains valid. Writing the positions
  // again drops the ready flag, even though the values are the same.
  EXPECT_EQ(s.initSensorBasic(-1, "raw", "show", 2, turns, areas, pos0, pos1, nullptr), 1);
  EXPECT_EQ(m->workCoils[1].ptsReady, 0);

  // The total gain is the product of the three gains passed: 2 * 0.5 * 10 = 10. The last argument
  // is stored apart as the offset.
  EXPECT_EQ(s.initSensorInfo(-1, 100, 7, 3, 2.0, 0.5, 10.0, 0.25), 1);
  EXPECT_EQ(s.sensorType, 100);
  EXPECT_EQ(s.getSensorTypeName(), "MEG_SNSR");
  EXPECT_EQ(m->totalGain, 10.0);
  EXPECT_EQ(m->runNumber, 7);
  EXPECT_EQ(s.getGradOrderNo(), 3);
  EXPECT_EQ(m->gainOffset, 0.25);

  CMEGSensorqv o;
  // Null turns and areas are accepted, and the positions are still written. The count of 12 is cut
  // to the bank size.
  EXPECT_EQ(o.initSensorBasic(1, "r", "s", 12, nullptr, nullptr, pos0, pos1, nullptr), 1);
  ASSERT_NE(o.getOpmModel(), nullptr);
  EXPECT_EQ(o.getTotalCoils(), 8);  // the banks hold eight cells
  EXPECT_EQ(o.getOpmModel()->workCells[0].posP4[1], 2.0);

  CMEGSensorqv other;
  // A kind without a model still stores the sensor's own fields; the values meant for a model have
  // nowhere to go.
  EXPECT_EQ(other.initSensorInfo(7, 600, 1, 1, 1, 1, 1, 1), 1);
  EXPECT_EQ(other.sensorType, 600);
  EXPECT_EQ(other.getBscSns(), nullptr);
}

TEST(CMEGSensor, AcquisitionRecordPlacesBanksAndSensor) {
  const MEG_OPM_NAME_POS_TYPE row{CString("MLFP1"), 30, 70.5, -104.5, 0.301, -0.068, -0.948, 100};
  CMEGSensorqv s;
  s.getLocSphP()[0] = 1;
  s.setCurrentCoilID(0);
  // The model is attached before its cell is touched; the earlier index call found no model and
  // had no effect.
  s.attachOpmModel(new CMegOpmqv);
  s.getOpmModel()->workCells[0].ptsReady = 1;
  // The second of the four flags stands for the head bank. It is 0 here, so the head cell stays at
  // zero, and it is the only one set in the next call.
  EXPECT_EQ(s.setAcqSnsParam(1, -1, &row, 1, 0, 1, 1), 1);
  EXPECT_EQ(s.getOpmModel()->workCells[0].ptsReady, 0);  // the cell moved
  EXPECT_EQ(s.rawName, "MLFP1");
  EXPECT_EQ(s.showName, "MLFP1");
  CMegOpmqv* m = s.getOpmModel();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->dewarCells[0].posP4[1], 70.5);
  EXPECT_EQ(m->dewarCells[0].oriP4[2], -0.948);
  EXPECT_EQ(m->workCells[0].posP4[2], -104.5);
  EXPECT_EQ(m->headCells[0].posP4[0], 0.0);
  EXPECT_EQ(m->cellCount, 0);  // counts stay
  EXPECT_EQ(s.snsPosP4[1], 70.5);
  EXPECT_EQ(s.snsOriP4[0], 0.301);

  m->currentCell = 4;
  // An explicit index chooses cell 6 for this write only. Unlike setSnsPos, the call leaves the
  // current cell at 4.
  EXPECT_EQ(s.setAcqSnsParam(-1, 6, &row, 0, 1, 0, 0), 1);
  EXPECT_EQ(m->headCells[6].posP4[0], 30.0);
  EXPECT_EQ(m->currentCell, 4);

  CMEGSensorqv none;
  // The sensor's own position is filled even for a kind without a model; only a null row makes the
  // call fail.
  EXPECT_EQ(none.setAcqSnsParam(7, 0, &row, 1, 1, 1, 1), 1);
  EXPECT_EQ(none.snsPosP4[0], 30.0);
  EXPECT_EQ(none.getBscSns(), nullptr);
  EXPECT_EQ(none.setAcqSnsParam(0, 0, nullptr, 1, 1, 1, 1), 0);
}

TEST(CMEGSensor, TypeAndCoilShapeNames) {
  // The last two rows are codes without a name although their neighbourhoods have some: 903 is
  // known, 902 is not. A lookup by range would therefore be wrong.
  const std::pair<int, const char*> types[] = {
      {-1, "INVALID"},          {10, "MEG_REF"},        {13, "MEG_REF3"},       {103, "MEG_SNSR3"},
      {200, "MEG_RESET"},       {354, "EEG_OVER_RANGE_FLAG"}, {402, "ADC_VOLT"}, {601, "STIM_ANALYOG"},
      {701, "TIME_SYSTEM"},     {800, "POSITION"},      {903, "VIRTUAL_SNSR"},  {1002, "HEADLOCATION_FITERROR"},
      {4000, "OTHER"},          {5001, "DIPOLE_SOURCE"}, {301, "Unknown"},       {902, "Unknown"}};
  CMEGSensorqv s;
  for (const auto& [code, name] : types) {
    s.sensorType = code;
    EXPECT_EQ(s.getSensorTypeName(), name) << code;
  }

  const std::pair<int, const char*> shapes[] = {{1, "Circle"}, {2, "Square"}, {0, "Unknown"}, {3, "Unknown"}};
  for (const auto& [shape, name] : shapes) {
    CMEGSensorqv squid = squidSensor();
    squid.getSquidModel()->workCoils[0].coilShape = shape;
    // The second coil has a known shape in every round, so the Unknown rows prove that the first
    // coil alone decides.
    squid.getSquidModel()->workCoils[1].coilShape = 1;
    EXPECT_EQ(squid.getSensorCoilTypeName(), name) << shape;
    CMEGSensorqv opm = opmSensor();
    opm.getOpmModel()->workCells[0].vaporAux1 = shape;
    opm.getOpmModel()->workCells[0].coilShape = 2;  // a cell's shape is vaporAux1
    EXPECT_EQ(opm.getSensorCoilTypeName(), name) << shape;
  }
}

TEST(CMEGSensor, ResetKeepsKindModelChannelTypeAndThirdName) {
  CMEGSensorqv s = squidSensor();
  CMegSquidqv* m = s.getSquidModel();
  m->name = "model";
  m->coilCount = 2;
  m->properGain = 5;
  s.auxName = "aux";
  s.channelType = 100;
  s.showName = "A1";
  s.sensorType = 100;
  // The last element of each array is set, so a reset that stops short of the end is noticed.
  s.integWeights[11] = 3;
  s.locSphP4[3] = 2;
  s.setBackup();
  EXPECT_EQ(s.resetSensors(), 1);
  // The model is cleared in place and not remade, so pointers to it survive a reset. Its count and
  // gain return to their starting values while its name stays.
  EXPECT_EQ(s.getSquidModel(), m);
  EXPECT_EQ(s.hardwareType, 0);
  EXPECT_EQ(s.auxName, "aux");
  EXPECT_EQ(s.channelType, 100);
  EXPECT_EQ(s.showName, "SnsShow");
  EXPECT_EQ(s.sensorType, 0);
  EXPECT_EQ(s.integWeights[11], 0.0);
  EXPECT_EQ(s.locSphP4[3], 0.0);
  EXPECT_EQ(s.backupCount, 0);
  EXPECT_EQ(m->coilCount, 0);
  EXPECT_EQ(m->properGain, 1.0);
  EXPECT_EQ(m->name, "model");
}

TEST(CMEGSensor, BalancingSwitchesReturnThePreviousValue) {
  CMEGSensorqv s = opmSensor();
  // A new model starts with the switch off, so the previous value is 0. A sensor without a model
  // answers true to the same question.
  EXPECT_EQ(s.setRealIdealCoefMode(true), 0);
  EXPECT_EQ(s.setRealIdealCoefMode(false), 1);
  EXPECT_FALSE(s.getRealIdealCoefMode());
  EXPECT_EQ(s.setAdaptiveBalance(true), 0);
  EXPECT_TRUE(s.getAdaptiveBalance());
  EXPECT_EQ(s.setGradOrderNo(3), 0);
  EXPECT_EQ(s.setGradOrderNo(1), 3);
  EXPECT_EQ(s.getGradOrderNo(), 1);
}

// Full copies (copy constructors, assignment of the lower layers): every field, the channel
// geometry record included, and a model of their own.
TEST(CMEGSensor, FullCopiesNeverShareTheModel) {
  CMEGSensorqv a = squidSensor();
  a.hwName0 = "dev";
  a.hwParam4 = 9;
  a.showName = "A";
  a.integWeights[3] = 0.5;
  a.getSquidModel()->name = "modelA";
  a.getSquidModel()->scaleFactor = 2;
  a.getSquidModel()->workCoils[2].posP4[0] = 12;

  CMEGSensorqv copy(a);
  ASSERT_NE(copy.getSquidModel(), nullptr);
  EXPECT_NE(copy.getSquidModel(), a.getSquidModel());
  EXPECT_EQ(copy.hwName0, "dev");
  EXPECT_EQ(copy.getSquidModel()->name, "modelA");
  EXPECT_EQ(copy.getSquidModel()->workCoils[2].posP4[0], 12.0);
  // Changing the copy and then reading the source catches shared coils, which comparing the
  // pointers alone would not explain.
  copy.getSquidModel()->workCoils[2].posP4[0] = 99;
  EXPECT_EQ(a.getSquidModel()->workCoils[2].posP4[0], 12.0);

  CMEGSensor09File target;
  // The target starts with the other kind, so the assignment has to remove a model as well as make
  // one.
  target.attachOpmModel(new CMegOpmqv);
  // This is the assignment of the lower layer, which copies the whole geometry record, hwParam4
  // included. The assignment of CMEGSensorqv leaves those fields of the target alone.
  static_cast<CMEGSensor09File&>(target) = static_cast<const CMEGSensor09File&>(a);
  EXPECT_EQ(target.hwParam4, 9);
  EXPECT_EQ(target.showName, "A");
  EXPECT_EQ(target.integWeights[3], 0.5);
  ASSERT_NE(target.getSquidModel(), nullptr);
  EXPECT_EQ(target.getOpmModel(), nullptr);
  EXPECT_EQ(target.getSquidModel()->scaleFactor, 2.0);

  CMEGSensor09File empty;
  target = empty;
  EXPECT_EQ(target.getBscSns(), nullptr);
  EXPECT_EQ(target.hardwareType, -1);

  CMEGSensor& self = a;
  // Self-assignment must not release the model before reading from it, or the 12 would be lost.
  self = a;
  EXPECT_EQ(a.getSquidModel()->workCoils[2].posP4[0], 12.0);
}

// The complete class copies chnlGeomType of the geometry record, every sensor field and the
// model through the models' partial assignment.
TEST(CMEGSensorqv, AssignmentCopiesWhatDefinesTheSensor) {
  CMEGSensorqv source = squidSensor();
  source.chnlGeomType = 0;
  source.hwName0 = "sourceDevice";
  source.hwParam0 = 5;
  source.backupCount = 4;
  source.rawName = "r";
  source.showName = "s";
  source.auxName = "x";
  source.spareValue = 6;
  source.channelType = 100;
  source.sensorType = 10;
  source.snsPosP4[3] = 1.5;
  source.snsOriP4[1] = 2.5;
  source.locSphP4[2] = 3.5;
  source.w12Evaluate = 1;
  source.integOrder = 2;
  source.integPoints = 12;
  source.integWeights[11] = 0.75;
  CMegSquidqv* sm = source.getSquidModel();
  // The model fields fall into two groups. Name, scaleFactor and reserveCount belong to the target
  // and differ on both sides to show it; gain, coil count and coil banks come from the source.
  sm->name = "A";
  sm->scaleFactor = 2;
  sm->properGain = -7;
  sm->coilCount = 2;
  sm->reserveCount = 3;
  sm->dewarCoils[4].posP4[1] = 44;

  CMEGSensorqv target = squidSensor();
  target.hwName0 = "targetDevice";
  target.hwParam0 = 8;
  // Kept to prove that a model of the same kind is filled in place, so that pointers held to it
  // stay valid across the assignment.
  CMegSquidqv* tm = target.getSquidModel();
  tm->name = "B";
  tm->scaleFactor = 1;
  tm->reserveCount = 9;

  target = source;
  EXPECT_EQ(target.chnlGeomType, 0);
  EXPECT_EQ(target.hwName0, "targetDevice");  // the rest of the geometry record stays
  EXPECT_EQ(target.hwParam0, 8);
  EXPECT_EQ(target.backupCount, 4);
  EXPECT_EQ(target.rawName, "r");
  EXPECT_EQ(target.showName, "s");
  EXPECT_EQ(target.auxName, "x");
  EXPECT_EQ(target.spareValue, 6);
  EXPECT_EQ(target.channelType, 100);
  EXPECT_EQ(target.sensorType, 10);
  EXPECT_EQ(target.snsPosP4[3], 1.5);
  EXPECT_EQ(target.snsOriP4[1], 2.5);
  EXPECT_EQ(target.locSphP4[2], 3.5);
  EXPECT_EQ(target.w12Evaluate, 1);
  EXPECT_EQ(target.integOrder, 2);
  EXPECT_EQ(target.integPoints, 12);
  EXPECT_EQ(target.integWeights[11], 0.75);
  ASSERT_EQ(target.getSquidModel(), tm);  // the target's own model, assigned
  EXPECT_EQ(tm->name, "B");
  EXPECT_EQ(tm->scaleFactor, 1.0);
  EXPECT_EQ(tm->reserveCount, 9);
  EXPECT_EQ(tm->properGain, -7.0);
  EXPECT_EQ(tm->coilCount, 2);
  EXPECT_EQ(tm->dewarCoils[4].posP4[1], 44.0);
}

TEST(CMEGSensorqv, AssignmentMakesOrKeepsTheModelOfTheNewKind) {
  // A target without model gets one of the source's kind.
  CMEGSensorqv opmSource = opmSensor();
  opmSource.getOpmModel()->cellCount = 3;
  CMEGSensorqv bare;
  bare = opmSource;
  ASSERT_NE(bare.getOpmModel(), nullptr);
  EXPECT_NE(bare.getOpmModel(), opmSource.getOpmModel());
  EXPECT_EQ(bare.getTotalCoils(), 3);

  // A model of the other kind is replaced.
  CMEGSensorqv squid = squidSensor();
  // The kinds differ, so the SQUID model cannot be filled in place: it goes, and the count of 3
  // comes from a new OPM model.
  squid = opmSource;
  EXPECT_EQ(squid.getSquidModel(), nullptr);
  EXPECT_EQ(squid.getTotalCoils(), 3);

  // A source without model: the target keeps a model of the new kind, drops another one.
  CMEGSensorqv kindOnly;
  kindOnly.hardwareType = 1;
  CMEGSensorqv keeps = opmSensor();
  keeps.getOpmModel()->cellCount = 5;
  keeps = kindOnly;
  ASSERT_NE(keeps.getOpmModel(), nullptr);
  EXPECT_EQ(keeps.getTotalCoils(), 5);
  CMEGSensorqv drops = squidSensor();
  // The old model is dropped but none is made in its place, because the source has none to copy.
  // The result is kind 1 with a null model, so callers must check the pointer and not just the
  // kind.
  drops = kindOnly;
  EXPECT_EQ(drops.getBscSns(), nullptr);
  EXPECT_EQ(drops.hardwareType, 1);
  CMEGSensorqv none;
  CMEGSensorqv cleared = squidSensor();
  cleared = none;
  EXPECT_EQ(cleared.getBscSns(), nullptr);

  CMEGSensorqv self = squidSensor();
  self.getSquidModel()->coilCount = 2;
  CMEGSensorqv& alias = self;
  self = alias;
  EXPECT_EQ(self.getTotalCoils(), 2);

  // A null source is refused with 0 before anything changes; a real one has the effect of an
  // assignment, change of kind included.
  EXPECT_EQ(self.setSensorParameters(nullptr), 0);
  EXPECT_EQ(self.getTotalCoils(), 2);
  EXPECT_EQ(self.setSensorParameters(&opmSource), 1);
  EXPECT_EQ(self.hardwareType, 1);
  EXPECT_EQ(self.getTotalCoils(), 3);
}

TEST(CMEGSensorqv, OpmSetupWithoutDialogChangesNothing) {
  CMEGSensorqv s = squidSensor();
  CMegSquidqv* m = s.getSquidModel();
  // The return value 0 goes with an unchanged sensor: the kind stays and the model is the same
  // object.
  EXPECT_EQ(s.setupSensorOpm(), 0);
  EXPECT_EQ(s.hardwareType, 0);
  EXPECT_EQ(s.getSquidModel(), m);
}

TEST(CMEGSensor, AttachedModelIsOwnedAndSetsTheKind) {
  CMEGSensorqv s = squidSensor();
  auto* opm = new CMegOpmqv;
  EXPECT_EQ(s.attachOpmModel(opm), 1);
  EXPECT_EQ(s.hardwareType, 1);
  EXPECT_EQ(s.getOpmModel(), opm);
  EXPECT_EQ(s.attachOpmModel(opm), 1);  // the same model again is kept, not freed
  EXPECT_EQ(s.getOpmModel(), opm);
  EXPECT_EQ(s.cleanHardwareType(), 1);
  EXPECT_EQ(s.hardwareType, -1);
  EXPECT_EQ(s.getBscSns(), nullptr);
  // A kind set by hand never makes the model look like the other class.
  s.attachSquidModel(new CMegSquidqv);
  s.hardwareType = 1;
  // A typed getter needs the stored kind and the class of the model to agree. Here kind 1 meets a
  // SQUID model, so both getters give null and the count is -1 as if there were no model.
  EXPECT_EQ(s.getOpmModel(), nullptr);
  EXPECT_EQ(s.getSquidModel(), nullptr);
  EXPECT_EQ(s.getTotalCoils(), -1);
}

// The geometry every MEG forward takes from a sensor: the flux along the stored normals with
// the sign of the samples, for coils of a CTF resource file (whose counts read minus that flux)
// and for every other sensor, with either sign of gain applied to the samples or not.
TEST(MEGSensorForward, NormalsTakeTheSignOfTheSamples) {
  // The expected sign is the recorded flux sign times the sample sign: for CTF coils -1 * 1 = -1
  // and -1 * -1 = 1, for the others 1 * 1 = 1 and 1 * -1 = -1.
  struct Case {
    const char* what;
    bool ctf;
    double sampleSign;
    double sign;
  } cases[] = {
      {"CTF, positive gain applied", true, 1.0, -1.0},
      {"CTF, negative gain applied", true, -1.0, 1.0},
      {"other, gain sign 1", false, 1.0, 1.0},
      {"other, negative gain applied", false, -1.0, -1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CMEGSensorqv s = squidSensor();
    CMegSquidqv* m = s.getSquidModel();
    m->coilCount = 2;
    for (int k = 0; k < 2; ++k) {
      // The two directions are opposite and of length 2, so the check covers both normalising and
      // keeping the coils' relative orientation.
      m->workCoils[k].oriP4[0] = 0.0, m->workCoils[k].oriP4[1] = k == 0 ? 2.0 : -2.0, m->workCoils[k].oriP4[2] = 0.0;
      m->workCoils[k].coilTurns = 2;
      m->workCoils[k].ptsReady = 1;
    }
    // The conversion is what marks coils as coming from a CTF file; without it the recorded flux
    // sign stays 1.
    if (c.ctf)
      for (int k = 0; k < 2; ++k) m->workCoils[k].convertCTFm2qvCm();
    EXPECT_EQ(s.getRecordedFluxSign(), c.ctf ? -1 : 1);
    EXPECT_EQ(s.prepareFwdGeometry(c.sampleSign), c.sign);
    for (int k = 0; k < 2; ++k) {
      // In the first case coil 0 goes from 2 to -1 and coil 1 from -2 to 1. A changed direction
      // also makes the ready integration points stale, hence the cleared flag.
      EXPECT_DOUBLE_EQ(m->workCoils[k].oriP4[1], (k == 0 ? 1.0 : -1.0) * c.sign);  // unit length
      EXPECT_EQ(m->workCoils[k].ptsReady, 0);
      EXPECT_EQ(m->workCoils[k].coilTurns, 2);
    }
  }
}

TEST(MEGSensorForward, RadiiInThePositionsUnitAndATurnForElementsWithout) {
  // A CTF coil of 3.1 cm^2 in millimetres: the area is scaled once by the conversion, one more
  // factor gives mm^2; a recorded radius stands.
  CMEGSensorqv s = squidSensor();
  CMegSquidqv* m = s.getSquidModel();
  m->coilCount = 2;
  m->workCoils[0].coilArea = 3.1;
  m->workCoils[0].convertCTFm2qvCm();
  m->workCoils[1].coilRadius = 4.5;
  // An area of 99 would mean a radius of about 5.61, so the 4.5 expected below shows that a
  // recorded radius takes precedence over the area.
  m->workCoils[1].coilArea = 99.0;
  s.prepareFwdGeometry(1.0);
  // 3.1 cm^2 are 310 mm^2, and a circle of that area has a radius of about 9.93 mm.
  EXPECT_NEAR(m->workCoils[0].coilRadius, std::sqrt(310.0 / 3.14159265358979), 1e-9);
  EXPECT_EQ(m->workCoils[1].coilRadius, 4.5);
  EXPECT_EQ(m->workCoils[0].coilTurns, 1);  // none recorded
  // An OPM cell records no turns: it reads the field at its centre once.
  CMEGSensorqv opm = opmSensor();
  opm.getOpmModel()->cellCount = 1;
  opm.getOpmModel()->workCells[0].oriP4[2] = -3.0;
  EXPECT_EQ(opm.prepareFwdGeometry(1.0), 1.0);
  EXPECT_EQ(opm.getOpmModel()->workCells[0].coilTurns, 1);
  EXPECT_DOUBLE_EQ(opm.getOpmModel()->workCells[0].oriP4[2], -1.0);
  // Without a model there is nothing to prepare.
  CMEGSensorqv none;
  // Zero cannot be confused with a sign, so a caller can tell that no geometry was prepared.
  EXPECT_EQ(none.prepareFwdGeometry(1.0), 0.0);
}
