/*
 * Checks the three sensor layout tables and the function that turns one of their rows into a
 * sensor object. The table tests pin the sizes, spot values, name order, the relation between the
 * 33-row and 32-row sets, and the length of the directions. The sensor tests then feed rows of
 * those tables to sensorSetRowToSensor and read the values back from the sensor and its coils.
 * Numbers are compared exactly, so a change to one digit of a tested table value has to be
 * repeated here.
 */
#include "core/tables/MegSensorSets.h"

#include "core/sensors/magnetic/BscMagSns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>

namespace {

// Expected content of one table row. rows points at the first row of a set and carries no length,
// so row has to lie below that set's count.
struct Spot {
  const MEG_OPM_NAME_POS_TYPE* rows;
  int row;
  const char* name;
  double x, y, z, dx, dy, dz;
  int type;
};

void expectRow(const Spot& s) {
  const MEG_OPM_NAME_POS_TYPE& r = s.rows[s.row];
  // Adds set row name and index to failures reported inside this helper, which otherwise would
  // show the same source lines for each Spot.
  SCOPED_TRACE(std::string(s.name) + " row " + std::to_string(s.row));
  EXPECT_EQ(r.name, s.name);
  // EXPECT_EQ on doubles has no tolerance: it passes because the literal in the Spot and the one
  // in the table convert to the same double. A rounded copy of a value would fail.
  EXPECT_EQ(r.posX, s.x);
  EXPECT_EQ(r.posY, s.y);
  EXPECT_EQ(r.posZ, s.z);
  EXPECT_EQ(r.dirX, s.dx);
  EXPECT_EQ(r.dirY, s.dy);
  EXPECT_EQ(r.dirZ, s.dz);
  EXPECT_EQ(r.chnlType, s.type);
}

}  // namespace

TEST(MegSensorSets, RowCounts) {
  // std::size takes the length from the array type itself, independently of the g_megSet21Count
  // constant that bounds the loops below.
  EXPECT_EQ(std::size(g_megSet21), 21u);
  EXPECT_EQ(std::size(g_megSet32), 32u);
  EXPECT_EQ(std::size(g_megSet33), 33u);
}

// First, middle and last rows and the rows the layouts end on, as listed; directions keep the
// precision they were given with.
TEST(MegSensorSets, SpotRows) {
  const Spot spots[] = {
      {g_megSet21, 0, "MLFP1", 30, 70.84885, -104.70795, 0.301, -0.068, -0.948, 100},
      {g_megSet21, 2, "MLF7", 72.69882, 56.2587, -55.7489, -0.558353, 0.046910094084617, 0.828276138304767, 100},
      {g_megSet21, 8, "MZC0", 7.43439, 151.83792, 14.09561, -0.0146875730851347, 0.915750282274253, -0.401479, 100},
      {g_megSet21, 10, "MLT3", 85.19843, 44.54773, -2.21771, -0.727165, -0.267886, -0.63203, 100},
      {g_megSet21, 19, "MGL0", 90.92224, 0.8736, -33.5347, 1, 0, 0, 10},
      {g_megSet21, 20, "MGR0", -90.92224, 0.8736, -33.5347, -1, 0, 0, 10},
      {g_megSet32, 0, "MLFP1", 30, 70.84885, -104.70795, 0.301, -0.068, -0.948, 100},
      {g_megSet32, 4, "MZFZ", 5.10071, 134.61945, -63.15979, 0.0870658425303876, 0.560139486405403, -0.8238, 100},
      {g_megSet32, 15, "MRC4", -69.77783, 120.59814, 11.16196, -0.727165, -0.267886, -0.63203, 100},
      {g_megSet32, 16, "MRT8", -84.14825, 44.76944, -2.4704, 0.923205, -0.06497, -0.378774, 100},
      {g_megSet32, 28, "MZOZ", 0.81717, 36.34674, 96.58279, -0.43961, 0.23958, 0.86564, 100},
      {g_megSet32, 30, "MLA1", 90.92224, 0.8736, -33.5347, 1, 0, 0, 301},
      {g_megSet32, 31, "MRA2", -90.92224, 0.8736, -33.5347, -1, 0, 0, 301},
      {g_megSet33, 0, "M11x", 30, 70.84885, -104.70795, 0.301, -0.068, -0.948, 100},
      {g_megSet33, 4, "M12y", 5.10071, 134.61945, -63.15979, 0.0870658425303876, 0.560139486405403, -0.82381022986727, 100},
      {g_megSet33, 16, "M23y", -84.14825, 44.76944, -2.4704, 0.923205, -0.06497, -0.378774, 100},
      {g_megSet33, 26, "M33z", -83.14825, 44.76944, 80.4704, -0.43961, 0.23958, 0.86564, 100},
      {g_megSet33, 27, "Mr1x", 6.71292, 81.62399, 62.86029, -0.43961, 0.23958, 0.86564, 100},
      {g_megSet33, 31, "Mr2y", -72.92053, 71.36627, 52.34375, -0.43961, 0.23958, 0.86564, 100},
      {g_megSet33, 32, "Mr2z", -53.14825, 24.76944, 50.4704, -0.43961, 0.23958, 0.86564, 100},
  };
  for (const Spot& s : spots) expectRow(s);
}

TEST(MegSensorSets, NamesAndRelations) {
  const char* names21[] = {"MLFP1", "MRFP2", "MLF7", "MLF3", "MZF0", "MRF4", "MRF8", "MLC3", "MZC0", "MRC4", "MLT3",
                           "MRT4",  "MLT5",  "MRT6", "MLP3", "MZP0", "MRP4", "MLO1", "MRO2", "MGL0", "MGR0"};
  // The count constant bounds the loop while names21 has 21 entries, so a row added to the set
  // needs its name added here too, or the loop reads past the list. The same holds for names32 and
  // groups.
  for (int i = 0; i < g_megSet21Count; ++i) EXPECT_EQ(g_megSet21[i].name, names21[i]) << i;
  const char* names32[] = {"MLFP1", "MRFP2", "MLF7",  "MLF3",  "MZFZ",  "MRF4",  "MRF8", "MLFT7",
                           "MLFC3", "MZFCZ", "MRFC4", "MRFT8", "MLT7",  "MLC3",  "MZCZ", "MRC4",
                           "MRT8",  "MLTP7", "MLCP3", "MZCPZ", "MRCP4", "MRTP8", "MLP7", "MLP3",
                           "MZPZ",  "MRP4",  "MRP8",  "MLO1",  "MZOZ",  "MRO2",  "MLA1", "MRA2"};
  for (int i = 0; i < g_megSet32Count; ++i) EXPECT_EQ(g_megSet32[i].name, names32[i]) << i;
  // g_megSet33: the three-axis names, and rows 0 to 26 repeat g_megSet32 but for one digit
  // string in the direction of M12y.
  const char* groups[] = {"M11", "M12", "M13", "M21", "M22", "M23", "M31", "M32", "M33", "Mr1", "Mr2"};
  for (int i = 0; i < g_megSet33Count; ++i) {
    // Three consecutive rows share a group and differ in the axis letter. Row 16 gives groups[5]
    // and "xyz"[1], hence "M23y".
    const std::string expected = std::string(groups[i / 3]) + "xyz"[i % 3];
    EXPECT_EQ(g_megSet33[i].name, expected.c_str()) << i;
    EXPECT_EQ(g_megSet33[i].chnlType, 100) << i;
  }
  for (int i = 0; i < 27; ++i) {
    const MEG_OPM_NAME_POS_TYPE& a = g_megSet33[i];
    const MEG_OPM_NAME_POS_TYPE& b = g_megSet32[i];
    EXPECT_TRUE(a.posX == b.posX && a.posY == b.posY && a.posZ == b.posZ) << i;
    EXPECT_TRUE(a.dirX == b.dirX && a.dirY == b.dirY) << i;
    // Compares two truth values, so row 4 must differ and the other rows must match. M12y holds
    // -0.82381022986727 where MZFZ holds -0.8238; making the two equal would fail here.
    EXPECT_EQ(a.dirZ == b.dirZ, i != 4) << i;
  }
  // The Mr1 and Mr2 rows have no counterpart in g_megSet32 at the same index. They share one
  // direction, the one that row 26 (M33z) also has.
  for (int i = 27; i < g_megSet33Count; ++i)
    EXPECT_TRUE(g_megSet33[i].dirX == -0.43961 && g_megSet33[i].dirY == 0.23958 && g_megSet33[i].dirZ == 0.86564) << i;
  // Sensors that sit on electrode sites of the head frame.
  EXPECT_EQ(g_megSet21[0].posZ, -104.70795);
  EXPECT_EQ(g_megSet21[19].posX, 90.92224);
}

TEST(MegSensorSets, DirectionsAreUnitLength) {
  // An unnamed struct pairs each table with its count, because a plain pointer no longer knows the
  // array length.
  const struct {
    const MEG_OPM_NAME_POS_TYPE* rows;
    int count;
  } sets[] = {{g_megSet21, g_megSet21Count}, {g_megSet32, g_megSet32Count}, {g_megSet33, g_megSet33Count}};
  for (const auto& set : sets) {
    for (int i = 0; i < set.count; ++i) {
      const MEG_OPM_NAME_POS_TYPE& r = set.rows[i];
      const double length = std::sqrt(r.dirX * r.dirX + r.dirY * r.dirY + r.dirZ * r.dirZ);
      // MLFP1 is (0.301, -0.068, -0.948): the squares add up to 0.993929 and the root is about
      // 0.99696. That is just under 0.997, so the row passes thanks to the 1e-4 slack.
      EXPECT_GE(length, 0.997 - 1e-4) << r.name;  // 0.3 per cent, MLFP1 the shortest
      // The upper bound leaves room for floating-point rounding alone; a direction longer than one
      // by more than 1e-12 fails.
      EXPECT_LE(length, 1.0 + 1e-12) << r.name;
    }
  }
}

// A row becomes an OPM sensor of type 100, also where the row holds 10 or 301; the name,
// position and direction reach element 0 of every bank and the sensor's own vectors.
TEST(MegSensorRows, RowBecomesSensor) {
  // MLF7 and Mr2z hold type 100, MGL0 holds 10 and MRA2 holds 301, so each type value listed in
  // the spot rows is converted at least once.
  const MEG_OPM_NAME_POS_TYPE* rows[] = {&g_megSet21[2], &g_megSet21[19], &g_megSet32[31], &g_megSet33[32]};
  for (const MEG_OPM_NAME_POS_TYPE* row : rows) {
    // A new sensor for each row, so that values left by the previous row cannot satisfy the
    // checks.
    CMEGSensorqv sensor;
    SCOPED_TRACE(CStringA(row->name).GetString());
    // A return of 1 means the row was converted. ASSERT leaves the test at once, since the checks
    // below would make no sense on an unfilled sensor.
    ASSERT_EQ(sensorSetRowToSensor(row, sensor), 1);
    EXPECT_EQ(sensor.channelType, 100);
    EXPECT_EQ(sensor.hardwareType, CMEGSensor::hwOpm);
    EXPECT_NE(sensor.getOpmModel(), nullptr);
    EXPECT_EQ(sensor.rawName, row->name);
    EXPECT_EQ(sensor.showName, row->name);
    // The first index selects one of three banks and the second the coil within it; a conversion
    // that filled bank 0 alone would fail at frame 1.
    for (int frame = 0; frame < 3; ++frame) {
      const CBscMagSnsqv* coil = sensor.getCoilWkHdDw(frame, 0);
      // Has to be an ASSERT: coil is dereferenced right below, and an EXPECT would carry on with a
      // null pointer.
      ASSERT_NE(coil, nullptr) << frame;
      double x = 0, y = 0, z = 0;
      coil->getCoilPositionD(x, y, z);
      EXPECT_EQ(x, row->posX);
      EXPECT_EQ(y, row->posY);
      EXPECT_EQ(z, row->posZ);
      EXPECT_EQ(coil->oriP4[0], row->dirX);
      EXPECT_EQ(coil->oriP4[1], row->dirY);
      EXPECT_EQ(coil->oriP4[2], row->dirZ);
    }
    EXPECT_EQ(sensor.snsPosP4[0], row->posX);
    EXPECT_EQ(sensor.snsPosP4[2], row->posZ);
    EXPECT_EQ(sensor.snsOriP4[0], row->dirX);
    EXPECT_EQ(sensor.snsOriP4[2], row->dirZ);
  }
  CMEGSensorqv untouched;
  // Keeps the name the sensor was constructed with, so the check after the call does not depend on
  // what that default is.
  const CString before = untouched.showName;
  EXPECT_EQ(sensorSetRowToSensor(nullptr, untouched), 0);
  EXPECT_EQ(untouched.showName, before);
  // A converted sensor has channelType 100, so 0 shows that the null row returned before the type
  // was set.
  EXPECT_EQ(untouched.channelType, 0);
}

// The QuSpin device: sensor a takes row a of g_megSet21, for a from 0 to 20.
TEST(MegSensorRows, WholeSetBecomesSensors) {
  // The count is used as an array bound and therefore has to be a compile-time constant.
  CMEGSensorqv sensors[g_megSet21Count];
  // Stops at the first row that fails, so the checks below read sensors that were all converted.
  for (int a = 0; a < g_megSet21Count; ++a) ASSERT_EQ(sensorSetRowToSensor(&g_megSet21[a], sensors[a]), 1);
  EXPECT_EQ(sensors[0].showName, "MLFP1");
  EXPECT_EQ(sensors[10].showName, "MLT3");
  EXPECT_EQ(sensors[20].showName, "MGR0");
  // MGR0 points along negative x, the mirror image of MGL0 in the row before it.
  EXPECT_EQ(sensors[20].snsOriP4[0], -1.0);
  // Covers rows 19 and 20 as well, whose table type is 10.
  for (const CMEGSensorqv& s : sensors) EXPECT_EQ(s.channelType, 100);
}
