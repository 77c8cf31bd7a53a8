// Sensor and electrode lookup of a trial: positions, extents, sensor parameters, cap positions.
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"

#include <gtest/gtest.h>

#include "acquisition/me_acquisition_data/tests/TrialFixture.h"
#include "core/sensors/electric/StimTrig.h"
#include "testsupport/TestSupport.h"

using namespace trialtest;

// The three placed sensors span x from -80 to 70, which gives the centre -5 and the size 150. In y
// the span is -7 to 9, so centre 1 and size 16. The radius 75 is half of the largest size.
// Counting the reference at 500 would shift all of these.
TEST(AcqTrialSensorInfo, MegExtentCoversTheMeasurementSensorsOnly) {
  CMeAcqTrialqv t;
  placeSensor(add(t, 100, "M1"), -80, 5, 1);
  placeSensor(add(t, 103, "M2"), 0, -7, 2);
  placeSensor(add(t, 10, "Ref"), 500, 500, 500);  // a reference: not counted
  add(t, 101, "NoSensor");
  placeSensor(add(t, 102, "M3"), 70, 9, 3);
  EXPECT_EQ(t.getMeasureMegCoilADimension(), 3);
  EXPECT_EQ(t.megLayout2D.xMin3D, -80);
  EXPECT_EQ(t.megLayout2D.xMax3D, 70);
  double c[3], s[3];
  EXPECT_EQ(t.getMeasureMegSnsrCntDmn(c[0], c[1], c[2], s[0], s[1], s[2]), 1);
  EXPECT_EQ(c[0], -5);
  EXPECT_EQ(s[0], 150);
  EXPECT_EQ(c[1], 1);
  EXPECT_EQ(s[1], 16);
  EXPECT_EQ(s[2], 2);
  EXPECT_DOUBLE_EQ(t.getRadius1stCoilMaxMeg(false), 75);

  CMeAcqTrialqv one;
  placeSensor(add(one, 100, "M"), 1, 2, 3);
  // A marker value that no sensor position here could produce, so a write to the extent would
  // show.
  one.megLayout2D.xMin3D = -42;
  EXPECT_EQ(one.getMeasureMegCoilADimension(), 0);
  EXPECT_EQ(one.megLayout2D.xMin3D, -42) << "a single channel leaves the extent";
  EXPECT_EQ(one.getMeasureEegElctDimension(), 0);

  CMeAcqTrialqv noMeg;
  add(noMeg, 302, "E1");
  add(noMeg, 302, "E2");
  // Without a MEG channel the radius is -1, which cannot be mistaken for a real length.
  EXPECT_EQ(noMeg.getRadius1stCoilMaxMeg(true), -1);
}

// Both limits belong to the accepted range: 210 and 1 pass without a question, 250 and 0.5 ask.
// The spans in y and z are 0 in each case and do not cause the question by themselves.
TEST(AcqTrialSensorInfo, EegSizeQuestionOutsideOneTo210Millimetres) {
  struct Case {
    double span;
    bool asks;
  };
  for (const Case c : {Case{250, true}, Case{210, false}, Case{1, false}, Case{0.5, true}, Case{100, false}}) {
    CMeAcqTrialqv t;
    placeElectrode(add(t, 302, "E1"), 0, 0, 0);
    placeElectrode(add(t, 302, "E2"), c.span, 0, 0);
    // At x = 1000 this electrode would make even the span of 100 ask if it were counted.
    placeElectrode(add(t, 303, "E3"), 1000, 0, 0);  // kind 303 is not counted
    // The recorder answers No, which turns each question into the result 0.
    testsupport::MessageBoxRecorder boxes(IDNO);
    double cx, cy, cz, sx, sy, sz;
    EXPECT_EQ(t.getMeasureEegElctCntDmn(cx, cy, cz, sx, sy, sz), c.asks ? 0 : 1) << c.span;
    ASSERT_EQ(boxes.count(), c.asks ? 1u : 0u) << c.span;
    if (c.span == 250) {
      EXPECT_EQ(boxes.last(), "Electrode array size may be out of range in typical EEG 250.000000 (1-210 mm)! Continue?");
    }
    // The size is written to the caller's variables even when the answer was No.
    EXPECT_EQ(sx, c.span);
  }
}

TEST(AcqTrialSensorInfo, PositionsAndDirectionsByKind) {
  CMeAcqTrialqv t;
  placeSensor(add(t, 100, "M"), 1, 2, 3);
  placeElectrode(add(t, 302, "E"), 4, 5, 6);
  add(t, 600, "T");
  // The 9s differ from the expected results, so an output that was not written is noticed.
  double x = 9, y = 9, z = 9, dx = 9, dy = 9, dz = 9;
  EXPECT_EQ(t.getChannelPos(0, x, y, z), 1);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(z, 3);
  // getChannelPos looks at MEG sensors: for the electrode channel it reports success but writes
  // zeros. getChannelPsnDir does read the electrode, giving y = 5 and a zero direction.
  EXPECT_EQ(t.getChannelPos(1, x, y, z), 1) << "1 also without a sensor";
  EXPECT_EQ(x, 0);
  EXPECT_EQ(t.getChannelPos(5, x, y, z), 0);
  EXPECT_EQ(t.getChannelPsnDir(x, y, z, dx, dy, dz, 1), 1);
  EXPECT_EQ(y, 5);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(t.getChannelPsnDir(x, y, z, dx, dy, dz, 2), 0);
  EXPECT_EQ(t.getChannelPsnDir(x, y, z, dx, dy, dz, 0), 1);
  EXPECT_EQ(y, 2);
  EXPECT_EQ(t.setChannelPos(0, 7, 8, 9), 1);
  EXPECT_EQ(t.getChannelPos(0, x, y, z), 1);
  EXPECT_EQ(y, 8);
  // Channel 2 holds neither a sensor nor an electrode, so the result says that the index is valid,
  // not that a position was stored. Index 3 is the first one outside.
  EXPECT_EQ(t.setChannelPos(2, 7, 8, 9), 1) << "1 for any index inside";
  EXPECT_EQ(t.setChannelPos(3, 7, 8, 9), 0);
  EXPECT_EQ(t.isMEGChannel(0), 1);
  EXPECT_EQ(t.isEEGChannel(1), 1);
  EXPECT_EQ(t.isEEGChannel(7), 0);
}

// The search text must contain the channel name, not the other way round: "G2x" and "xG2" find G2,
// while "G" finds nothing because neither name fits into it.
TEST(AcqTrialSensorInfo, SensorLookupsByTextThatContainsTheName) {
  CMeAcqTrialqv t;
  placeElectrode(add(t, 302, "G1"), 0, 0, 0);
  CMEGSensorqv* s = placeSensor(add(t, 100, "G2"), 0, 0, 0);
  s->setGradOrderNo(1);
  EXPECT_EQ(t.findSensorGradOrderNo("G1"), -1) << "the match holds an electrode";
  EXPECT_EQ(t.findSensorGradOrderNo("G2x"), s->getGradOrderNo());
  EXPECT_EQ(t.getReferenceSensorGain("G1"), 0);
  EXPECT_EQ(t.getReferenceSensorGain("G2"), s->sensorGain());
  EXPECT_EQ(t.findChannel4SensorName("xG2"), t.getChannel(1));
  EXPECT_EQ(t.findChannel4SensorName("G"), nullptr);
  EXPECT_EQ(t.getMEGTrialSensorqv(1), s);
  EXPECT_EQ(t.getMEGTrialSensorqv(0), nullptr);
  EXPECT_EQ(t.replaceDataChannlName("G", "MEG", 1, false), 1);
  EXPECT_EQ(t.getChannelName(1), "MEG2");
  // Starting from the raw name G2 the replacement gives H2. Starting from the shown name MEG2 it
  // would give MEH2.
  EXPECT_EQ(t.replaceDataChannlName("G", "H", 1, true), 1) << "reset to the raw name first";
  EXPECT_EQ(t.getChannelName(1), "H2");
  // Here -1 is refused as an index, while setMEGSensorName below accepts -1 and changes channel 1.
  EXPECT_EQ(t.replaceDataChannlName("G", "H", -1, true), -1);
  EXPECT_EQ(t.setMEGSensorName("Raw", "Shown", -1), 1);
  EXPECT_EQ(t.getChannel(1)->rawName, "Raw");
}

// The channel starts as a MEG channel with a sensor, and the template's channelType decides which
// object replaces it. The channel takes over the template's type code as well.
TEST(AcqTrialSensorInfo, SensorParametersMakeTheGeometryObjectOfTheTemplatesKind) {
  struct Case {
    int kind, geomKind;
  };
  for (const Case c : {Case{601, CMeAcgChannel::kGeomStimTrig}, Case{605, CMeAcgChannel::kGeomMisceSensor},
                       Case{302, CMeAcgChannel::kGeomEEGElectrode}, Case{100, CMeAcgChannel::kGeomMEGSensor}}) {
    CMeAcqTrialqv t;
    placeSensor(add(t, 100, "M"), 1, 2, 3);
    CMEGSensorqv tpl;
    tpl.channelType = c.kind;
    tpl.rawName = "TplName";
    tpl.snsPosP4[0] = 11;
    ASSERT_EQ(t.setMEGSensorParameter(&tpl, 0), 1) << c.kind;
    const CMeAcgChannelqv* ch = t.getChannel(0);
    EXPECT_EQ(ch->channelType, c.kind);
    EXPECT_EQ(ch->geomType, c.geomKind) << c.kind;
    ASSERT_NE(ch->geomHw, nullptr);
    // static_cast does no check at run time, so each cast stands in the branch of the kind whose
    // geometry object has that type.
    if (c.kind == 601) {
      EXPECT_EQ(static_cast<CStimTrigqv*>(ch->geomHw)->trigName, "TplName");
    }
    if (c.kind == 605) {
      EXPECT_EQ(static_cast<CMisceSnsrqv*>(ch->geomHw)->sensorName, "TplName");
    }
    if (c.kind == 302) {
      EXPECT_EQ(static_cast<CEEGelectrodeqv*>(ch->geomHw)->position[0], 11);
    }
  }
  // Unlike setMEGSensorParameter, setMEGSensorAll does not convert a channel: type 302 is refused.
  // The MEG channel was added without a sensor and gets one, keeping its type 100.
  CMeAcqTrialqv t;
  add(t, 302, "E");
  add(t, 100, "M");
  CMEGSensorqv s;
  s.rawName = "Whole";
  EXPECT_EQ(t.setMEGSensorAll(&s, 0), 0) << "not a MEG channel";
  ASSERT_EQ(t.setMEGSensorAll(&s, 1), 1);
  EXPECT_EQ(t.getChannel(1)->geomType, CMeAcgChannel::kGeomMEGSensor);
  EXPECT_EQ(t.getChannel(1)->channelType, 100);
  EXPECT_EQ(t.getMEGTrialSensorqv(1)->rawName, "Whole");
}

// The channel takes the type code that the table entry left in the electrode's electrodeType:
// the ear reference A1 of the own table is a ground (301).
TEST(AcqTrialSensorInfo, StandardPositionGivesTheChannelTheEntrysTypeCode) {
  CMeAcqTrialqv t;
  placeElectrode(add(t, 302, "A1"), 0, 0, 0);
  EXPECT_EQ(t.setEegElectrodePosStd(false, true), 1);
  EXPECT_EQ(t.getChannType(0), 301);
}

// Fz starts as type 301 at the origin, so both the new type 302 and a nonzero distance show that
// the table entry was applied. An unknown name is reported and leaves its electrode unset, but the
// call still returns 1.
TEST(AcqTrialSensorInfo, StandardCapPositions) {
  CMeAcqTrialqv t;
  add(t, 100, "M");
  CEEGelectrodeqv* fz = placeElectrode(add(t, 301, "Fz"), 0, 0, 0);
  CEEGelectrodeqv* bad = placeElectrode(add(t, 302, "Nowhere"), 0, 0, 0);
  testsupport::MessageBoxRecorder boxes;
  EXPECT_EQ(t.setEegElectrodePosStd(false, false), 1);
  EXPECT_EQ(fz->electrodeName, "Fz");
  EXPECT_EQ(fz->positionSet, 1);
  EXPECT_NE(fz->position[0] * fz->position[0] + fz->position[1] * fz->position[1] + fz->position[2] * fz->position[2], 0);
  EXPECT_EQ(t.getChannType(1), 302) << "the cap's channel code is taken";
  EXPECT_EQ(bad->positionSet, 0);
  EXPECT_EQ(boxes.last(), "Find standard position for Nowhere error");
  boxes.clear();
  EXPECT_EQ(t.setEegElectrodePosStd(true, true), 1);
  EXPECT_EQ(boxes.count(), 0u);

  // An EEG channel without an electrode makes the whole call return 0, in contrast to an unknown
  // name.
  add(t, 302, "NoElectrode");
  EXPECT_EQ(t.setEegElectrodePosStd(true, false), 0);
  // A null channel slot gives 0 as well. The slot is set to null right after the delete so that
  // nothing reaches the deleted channel through it.
  CMeAcqTrialqv holed;
  holed.allocateChannels(2);
  delete holed.channels[0];
  holed.channels[0] = nullptr;
  EXPECT_EQ(holed.setEegElectrodePosStd(true, false), 0);
}
