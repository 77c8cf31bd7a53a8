// The facade with a fake board and the acquisition filter: test signals through the 27-37 Hz
// impedance band give their impedances and colours; showing, feeding and stopping the test.
#include "acquisition/me_acquisition_test_impedance/FaceAcqTestImpedance.h"

#include <gtest/gtest.h>

#include "ShownTestRig.h"

using namespace imptest;


TEST(FaceAcqTestImpedance, NewDataBeforeTheFirstShowIsRefused) {
  AcqRig acq(fourElectrodes(), 100);
  CFaceAcqTestImpedanceqv face;
  EXPECT_EQ(face.newData4ImpedanceMeasure(&acq.data), 0);
  EXPECT_EQ(face.stopImpedanceTest(), 0);
}

TEST(FaceAcqTestImpedance, TestSignalsThroughTheImpedanceBandGiveTheirOhmsAndColours) {
  struct Case {
    double peakMicroVolt;
    double ohms;
    COLORREF colour;
  };
  const Case cases[] = {
      {60, 7800, 0x00FF00}, {4000, 664467, 0x00FF00}, {10000, 1664467, 0x00FFFF}, {20000, 3331133, 0x0000FF}};
  for (bool mains : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.peakMicroVolt << " uV, mains and DC " << mains);
      ShownTest rig(fourElectrodes(), 5000, true);
      ASSERT_NE(rig.prcs.acqFilter, nullptr);
      rig.startOne();
      ASSERT_EQ(rig.map().m_nChannel.load(), 0);
      // The board's 31.25 Hz test signal, with 50 Hz pick-up and an electrode offset when asked.
      rig.feed(3500, [&](int ch, INT64 g) {
        if (ch != 0) return 0.0;
        double v = sine(c.peakMicroVolt, 31.25, g);
        if (mains) v += sine(c.peakMicroVolt, 50.0, g) + 5000.0;
        return v;
      });
      // The filter took the impedance band at the order that passes the test signal.
      const CFilterDcLtSetAcqqv& st = rig.prcs.acqFilter->filterSettings;
      EXPECT_EQ(st.highPassHz, 27.0);
      EXPECT_EQ(st.lowPassHz, 37.0);
      EXPECT_EQ(st.filterOrder, 20);
      const ImpedanceReading r = rig.map().readElectrode(rig.acq.channel(0), false);
      EXPECT_EQ(r.windowSize, 1000);
      EXPECT_NEAR(r.impedance, c.ohms, c.ohms * (mains ? 0.02 : 0.01));
      EXPECT_EQ(r.colour, c.colour);
      EXPECT_EQ(rig.face.stopImpedanceTest(), 0);
    }
  }
}
