// Tests of sensor picking on the map and of the map menu's commands on the channel flags.
#include "display/contourmap/StaticContourMap07Operation.h"

#include "display/contourmap/tests/MapFixture.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using maptest::MapData;

namespace {

// Five sensors; in a 240 x 240 picture (0, 0) lies at (60, 60) and (20, 20) at (180, 180).
std::vector<maptest::Sensor> five() { return {{0, 0, 1}, {20, 0, 2}, {0, 20, 3}, {20, 20, 4}, {10, 10, 5}}; }

// Each test gets a bound map that has been rebuilt and rendered once, because picking is checked
// against the pixel positions of a drawn picture. The sensors span 20 units over 120 pixels, so
// one unit is 6 pixels and (10, 10) lies at (120, 120).
struct Picked {
  MapData data{five()};
  CStaticContourMapqv map;
  maptest::Screen screen;
  Picked() {
    maptest::bind(map, data, 240, 240);
    // Fixes the reach of a mark: with 4, a click 3 pixels off the centre hits and one 4 pixels off
    // misses.
    map.sensorRadius = 4;
    EXPECT_EQ(map.rebuildMap(), 1);
    EXPECT_EQ(map.renderMap(&screen.dc), 1);
    // Starts on the centre sensor, so a pick of any corner shows as a change and a click without
    // effect leaves 4.
    data.trial()->setCurrentChannel(4);
  }
  int current() { return data.trial()->getCurntChnlIndx(); }
};

}  // namespace

TEST(StaticContourMap07Operation, AClickWithinTheMarkSquarePicksItsChannel) {
  struct Case {
    int x, y;
    bool mirror;
    int channel;  // -1: no hit
  };
  // The limit is tested on both sides of a centre: 57 and 63 hit the mark at 60, 56 and 64 miss
  // it. Mirrored, x counts from the right edge: a click at 180 means 240 - 180 = 60 and picks
  // channel 0 instead of 1.
  const Case cases[] = {
      {60, 60, false, 0},  {63, 63, false, 0},   {57, 57, false, 0}, {64, 60, false, -1}, {56, 60, false, -1},
      {60, 64, false, -1}, {180, 60, false, 1},  {120, 123, false, 4}, {180, 60, true, 0}, {60, 60, true, 1},
      {100, 100, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << (c.mirror ? " mirrored" : ""));
    Picked p;
    // No case expects channel 3, so a hit must change the current channel and a miss must leave
    // it.
    p.data.trial()->setCurrentChannel(3);
    EXPECT_EQ(p.map.pickSensor(CPoint(c.x, c.y), c.mirror, false, false), c.channel >= 0 ? 1 : 0);
    EXPECT_EQ(p.current(), c.channel >= 0 ? c.channel : 3);
    CString name;
    // For a miss this gives "S-01", which the check below does not use.
    name.Format("S%03d", c.channel);
    EXPECT_EQ(p.map.clickedSensorText, c.channel >= 0 ? name : CString("No sensor is clicked!"));
  }
}

TEST(StaticContourMap07Operation, OverlappingMarksGiveTheFirstSensorOfTheList) {
  // The last two sensors are 0.1 units apart, 0.6 pixels at this scale, so the click at (120, 120)
  // lies on both marks. Index 2 must win over index 3 although its position is the less exact
  // match.
  MapData data({{0, 0, 1}, {20, 20, 2}, {10.1, 10, 3}, {10, 10, 4}});
  maptest::Screen screen;
  CStaticContourMapqv map;
  maptest::bind(map, data, 240, 240);
  ASSERT_EQ(map.rebuildMap(), 1);
  ASSERT_EQ(map.renderMap(&screen.dc), 1);
  EXPECT_EQ(map.pickSensor(CPoint(120, 120), false, false, false), 1);
  EXPECT_EQ(data.trial()->getCurntChnlIndx(), 2);
}

TEST(StaticContourMap07Operation, PicksSwitchSelectionAndVisibilityWhenAsked) {
  Picked p;
  CMEGDataqv& d = *p.data.data;
  // The two last arguments ask for switching selection and visibility. The flags carry over from
  // pick to pick here, so the order of the calls matters: select, then deselect and hide, then
  // show again.
  EXPECT_EQ(p.map.pickSensor(CPoint(180, 180), false, true, false), 1);
  EXPECT_TRUE(d.isSelectChnl4Alltrials(3));
  EXPECT_TRUE(d.isShowChnl4Alltrials(3));
  EXPECT_EQ(p.map.pickSensor(CPoint(180, 180), false, true, true), 1);
  EXPECT_FALSE(d.isSelectChnl4Alltrials(3));
  EXPECT_FALSE(d.isShowChnl4Alltrials(3));
  EXPECT_EQ(p.map.pickSensor(CPoint(180, 180), false, false, true), 1);
  EXPECT_TRUE(d.isShowChnl4Alltrials(3));
  // A miss switches nothing.
  EXPECT_EQ(p.map.pickSensor(CPoint(150, 150), false, true, true), 0);
  EXPECT_FALSE(d.isSelectChnl4Alltrials(3));
}

// Memory running out while the pick takes the channel's name: the map says so and the pick
// ends with 0.
TEST(StaticContourMap07Operation, AnExceptionWhilePickingIsShownAndGivesZero) {
  // The allocation to fail is chosen by its size, so the name's length must stay unique: 34
  // characters and the terminator make 70 bytes. A shorter, more common length could make an
  // unrelated allocation throw.
  const CString name("S003 of a length no other text has");
  std::vector<maptest::Sensor> sensors = five();
  sensors[3].name = name;
  MapData data(sensors);
  CStaticContourMapqv map;
  maptest::Screen screen;
  maptest::bind(map, data, 240, 240);
  map.sensorRadius = 4;
  ASSERT_EQ(map.rebuildMap(), 1);
  ASSERT_EQ(map.renderMap(&screen.dc), 1);
  testsupport::MessageBoxRecorder boxes;
  const size_t bytes = sizeof(char16_t) * static_cast<size_t>(name.GetLength() + 1);
  {
    // Armed only around the pick, after the map is built and drawn, so that setup cannot meet the
    // failure.
    testsupport::ThrowingAllocation fail(bytes);
    EXPECT_EQ(map.pickSensor(CPoint(180, 180), false, false, false), 0);
    EXPECT_TRUE(fail.happened());
  }
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Draw sensor error !"));
}

TEST(StaticContourMap07Operation, WithoutSensorMarksClicksChangeNothing) {
  Picked p;
  p.map.showSensors = 0;
  // The result is 1 although nothing was hit: with the marks switched off, only the unchanged
  // channel, flags and text tell that the click had no effect.
  EXPECT_EQ(p.map.pickSensor(CPoint(60, 60), false, true, true), 1);
  EXPECT_EQ(p.current(), 4);
  EXPECT_FALSE(p.data.data->isSelectChnl4Alltrials(0));
  EXPECT_TRUE(p.data.data->isShowChnl4Alltrials(0));
  EXPECT_EQ(p.map.clickedSensorText, CString("No sensor is clicked!"));
}

TEST(StaticContourMap07Operation, SetBadSensorTakesTheChannelOutOfTheMapAndBack) {
  Picked p;
  p.data.trial()->setCurrentChannel(1);
  p.map.OnSetBadSensor();
  EXPECT_FALSE(p.data.data->isGoodChnl4Alltrials(1));
  ASSERT_EQ(p.map.grid.sensorCount, 4);
  // The count alone would also pass if a wrong sensor had been dropped.
  for (int k = 0; k < 4; ++k) EXPECT_NE(p.map.grid.sensors[k].channel, 1);
  EXPECT_NE(p.map.grid.values, nullptr);  // rebuilt
  // The same command undoes itself, since channel 1 stays current even while it is off the map.
  p.map.OnSetBadSensor();
  EXPECT_TRUE(p.data.data->isGoodChnl4Alltrials(1));
  EXPECT_EQ(p.map.grid.sensorCount, 5);
}

TEST(StaticContourMap07Operation, MenuCommandsSwitchTheCurrentChannelsFlags) {
  Picked p;
  CMEGDataqv& d = *p.data.data;
  p.data.trial()->setCurrentChannel(2);
  p.map.OnSwitchSelection();
  EXPECT_TRUE(d.isSelectChnl4Alltrials(2));
  // Selects a second channel that is not current, to prove that cleaning clears the whole
  // selection and not just channel 2.
  d.setSelectChnl4Alltrials(0, 1, false);
  p.map.OnCleanSelection();
  EXPECT_FALSE(d.isSelectChnl4Alltrials(0));
  EXPECT_FALSE(d.isSelectChnl4Alltrials(2));
  p.map.OnSwitchVisibility();
  EXPECT_FALSE(d.isShowChnl4Alltrials(2));
  p.map.OnSwitchVisibility();
  EXPECT_TRUE(d.isShowChnl4Alltrials(2));
  // Without data the commands do nothing.
  CStaticContourMapqv unbound;
  unbound.OnSwitchSelection();
  unbound.OnSetBadSensor();
  EXPECT_EQ(unbound.grid.sensorCount, 0);
}

// Spatial name colours: the side from the label's first character (L, R, other), the region
// from its second (C, F, O, P, other); a one-character label has another second character.
TEST(StaticContourMap07Operation, SpatialNameColoursBySideAndRegion) {
  struct Case {
    const char* label;
    COLORREF colour;
  } cases[] = {
      {"LC11", RGB(0, 255, 153)},   {"RC11", RGB(255, 153, 0)},    {"MC11", RGB(0, 153, 255)},
      {"LF21", RGB(125, 0, 122)},   {"RF21", RGB(125, 255, 204)},  {"MF21", RGB(0, 204, 255)},
      {"LO31", RGB(0, 200, 255)},   {"RO31", RGB(255, 125, 51)},   {"MO31", RGB(51, 125, 255)},
      {"LP41", RGB(255, 255, 0)},   {"RP41", RGB(255, 102, 102)},  {"ZP41", RGB(102, 102, 255)},
      {"LT11", RGB(0, 255, 0)},     {"RT11", RGB(255, 0, 0)},      {"0111", RGB(0, 0, 255)},
      {"L", RGB(0, 255, 0)},        {"R", RGB(255, 0, 0)},         {"C", RGB(0, 0, 255)},
  };
  // The last three labels show that a lone character sets the side only: "C" gets the plain colour
  // of the other side, not that of region C.
  for (const Case& c : cases)
    EXPECT_EQ(CStaticContourMap08aMeg::spatialNameColour(CString(c.label)), c.colour) << c.label;
}
