// The shared sensor extent: the box of the placed points, its centre and size, and the question
// about an electrode array of unusual size with the two ways an answer refuses.
#include "core/sensors/electric/SensorExtent.h"

#include "core/sensors/electric/ContourMap2DInfo.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(SensorExtent, BoxCentreAndSizeOfThePlacedPoints) {
  CContourMap2DInfoqv layout;
  layout.xMin3D = layout.xMax3D = 99.0;
  SensorBox3D box;
  EXPECT_EQ(0, box.storeInto(layout));
  EXPECT_EQ(0.0, layout.xMin3D);  // no point: an all-zero box
  const double points[][3] = {{10, -5, 40}, {-20, 15, 30}, {0, 5, 70}};
  for (const auto& p : points) box.add(p);
  EXPECT_EQ(3, box.storeInto(layout));
  double c[3], e[3];
  centreAndExtent3D(layout, c[0], c[1], c[2], e[0], e[1], e[2]);
  EXPECT_DOUBLE_EQ(-5.0, c[0]);
  EXPECT_DOUBLE_EQ(5.0, c[1]);
  EXPECT_DOUBLE_EQ(50.0, c[2]);
  EXPECT_DOUBLE_EQ(30.0, e[0]);
  EXPECT_DOUBLE_EQ(20.0, e[1]);
  EXPECT_DOUBLE_EQ(40.0, e[2]);
}

TEST(SensorExtent, UnusualArraySizeAsksAndTheAnswerDecides) {
  struct Case { double largest; int answer; bool refuseOnNo; bool asked; bool accepted; };
  const Case cases[] = {
      {150.0, IDNO, true, false, true},    {210.0, IDNO, false, false, true}, {1.0, IDNO, false, false, true},
      {0.5, IDYES, false, true, true},     {0.5, IDNO, false, true, false},   {300.0, IDNO, true, true, false},
      {300.0, IDCANCEL, true, true, true}, {300.0, IDCANCEL, false, true, false}, {NAN, IDNO, false, false, true},
  };
  for (const Case& c : cases) {
    testsupport::MessageBoxRecorder boxes;
    boxes.answer(c.answer);
    EXPECT_EQ(c.accepted, eegArraySizeAccepted(c.largest, 0.25, 0.5, c.refuseOnNo)) << c.largest << " " << c.answer;
    EXPECT_EQ(c.asked ? 1u : 0u, boxes.count()) << c.largest;
    if (c.asked) {
      CString text;
      text.Format("Electrode array size may be out of range in typical EEG %f (1-210 mm)! Continue?", c.largest);
      EXPECT_EQ(text, boxes.last());
    }
  }
}

}  // namespace
