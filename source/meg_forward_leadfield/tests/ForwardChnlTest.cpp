// The MEG forward channel set: which channels are taken for each data kind, private sensor
// copies, the dewar centre and the nearest coil.
#include "source/meg_forward_leadfield/ForwardChnl.h"

#include "analysis/channel_coherence/SnsCohFace.h"
#include "source/meg_forward_leadfield/FISrcSnsLf.h"
#include "source/meg_forward_leadfield/tests/ForwardFixtures.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using fwdtest::Channel;
using fwdtest::Coil;

namespace {

// Builds small trials of known geometry and checks what a forward channel set takes from them. The
// tests share one five-channel layout, and each calls initChnl with a data kind, a good-only
// switch and a reference switch. Kind 0 selects by the dataset's good marks, kind 1 by the
// presence of a spectrum and kind 2 by the channels listed in a coherence matrix. Later tests use
// the filled set, changing its sensor copies or computing the dewar sphere and the nearest coil
// from its coils.
Channel magnetometer(int type, double x, double y, double z) {
  Channel c;
  c.type = type;
  c.coils = {Coil{{x, y, z}, {0, 1, 0}}};
  return c;
}

// Measuring 0, 1, 3; reference 2; an EEG channel 4; a measuring channel without sensor is not
// part of this trial.
std::vector<Channel> mixedChannels() {
  // No coils are given, so this channel gets no sensor; the tests rely on its place at index 4.
  Channel eeg;
  eeg.type = 302;
  return {magnetometer(100, 0, 100, 0), magnetometer(101, 40, 90, 0), magnetometer(10, 0, 200, 0),
          magnetometer(102, -40, 90, 10), eeg};
}

}  // namespace

TEST(ForwardChnl, BasicKindTakesGoodMeasuringChannelsAndReferencesOnRequest) {
  CMDTrialqv trial;
  fwdtest::build(trial, mixedChannels());
  CMEGDataqv data;
  ASSERT_EQ(data.checkInitChnlParam(&trial), 1);
  // Channel 1 becomes the bad one, as the table below shows: it is left out only where goodOnly is
  // 1.
  ASSERT_EQ(data.setGoodChnl4Alltrials(1, 0), 1);

  struct Case {
    int goodOnly, useRef;
    int64_t mea, ref;
    // Expected record type by channel index; -1 marks a channel that was not taken.
    int64_t types[5];
  } cases[] = {
      {1, 0, 2, 0, {100, -1, -1, 102, -1}},
      {1, 1, 2, 1, {100, -1, 10, 102, -1}},
      {0, 1, 3, 1, {100, 101, 10, 102, -1}},
  };
  for (const Case& c : cases) {
    CForwardChnlqv set;
    ASSERT_EQ(set.initChnl(&data, &trial, 0, c.goodOnly, c.useRef), 1);
    // Channels left out keep their slot, so a record's index stays equal to its channel number.
    EXPECT_EQ(set.numChnl, 5);
    EXPECT_EQ(set.numMea, c.mea);
    EXPECT_EQ(set.numRef, c.ref);
    for (int j = 0; j < 5; ++j) EXPECT_EQ(set.records[j].type, c.types[j]) << "channel " << j;
    EXPECT_EQ(set.getMEGSns4ChnlID(4), nullptr);
    // Index 5 is one past the last record and gives null, just like the channel without a sensor.
    EXPECT_EQ(set.getMEGSns4ChnlID(5), nullptr);
    ASSERT_NE(set.getMEGSns4ChnlID(0), nullptr);
    EXPECT_EQ(set.records[3].chnlID, 3);
  }
  CForwardChnlqv set;
  // A data kind of 3 and a null trial are both refused.
  EXPECT_EQ(set.initChnl(&data, &trial, 3, 1, 0), 0);
  EXPECT_EQ(set.initChnl(&data, nullptr, 0, 1, 0), 0);
}

TEST(ForwardChnl, SensorCopiesArePrivateAndCarryTheBalancing) {
  CMDTrialqv trial;
  std::vector<Channel> channels = mixedChannels();
  channels[0].balancing = {MEG_BalInfo{0.25, 2, "RREF"}};
  fwdtest::build(trial, channels);
  CForwardChnlqv set;
  // A null dataset is accepted here, since no good marks are asked for.
  ASSERT_EQ(set.initChnl(nullptr, &trial, 0, 0, 1), 1);
  ASSERT_EQ(set.records[0].numBal, 1);
  EXPECT_EQ(set.records[0].bal[0].value, 0.25);
  EXPECT_EQ(set.records[0].bal[0].index, 2);
  EXPECT_EQ(set.records[0].bal[0].name, CString("RREF"));
  // Moves the coil in the set's copy only; the trial's own coil must still be at y = 100.
  set.getMEGSns4ChnlID(0)->getCoil(0)->posP4[1] = -5.0;
  double x, y, z;
  trial.getChannel(0)->getMEGSensorqv()->getCoil(0)->getCoilPositionD(x, y, z);
  EXPECT_EQ(y, 100.0);
}

TEST(ForwardChnl, FewerThanTwoChannelsBuildNothing) {
  CMDTrialqv trial;
  fwdtest::build(trial, {magnetometer(100, 0, 100, 0)});
  CForwardChnlqv set;
  // One channel is below the minimum of two, and the refused call leaves the set empty.
  EXPECT_EQ(set.initChnl(nullptr, &trial, 0, 0, 0), 0);
  EXPECT_EQ(set.records, nullptr);
  EXPECT_EQ(set.numChnl, 0);
}

TEST(ForwardChnl, SpectraKindNeedsASpectrumOnMeasuringChannels) {
  CMDTrialqv trial;
  fwdtest::build(trial, mixedChannels());
  // Only channel 1 is given a spectrum, so channels 0 and 3 drop out although both are measuring
  // channels.
  ASSERT_NE(trial.getChannel(1)->getSpctmChnlA(true), nullptr);
  CForwardChnlqv set;
  ASSERT_EQ(set.initChnl(nullptr, &trial, 1, 1, 1), 1);
  EXPECT_EQ(set.numMea, 1);
  EXPECT_EQ(set.records[1].type, 101);
  EXPECT_EQ(set.records[0].type, -1);
  EXPECT_EQ(set.records[2].type, 10);  // a reference needs no spectrum
  // No good-channel test for spectra: a channel its dataset marks bad is taken all the same.
  CMEGDataqv data;
  ASSERT_EQ(data.checkInitChnlParam(&trial), 1);
  data.setGoodChnl4Alltrials(1, 0);
  for (int goodOnly : {1, 0}) {
    // The same set is filled again on each pass; numMea staying at 1 shows that the counts start
    // afresh and do not add up.
    ASSERT_EQ(set.initChnl(&data, &trial, 1, goodOnly, 1), 1);
    EXPECT_EQ(set.numMea, 1) << "goodOnly " << goodOnly;
    EXPECT_EQ(set.records[1].type, 101) << "goodOnly " << goodOnly;
  }
}

TEST(ForwardChnl, CoherenceKindTakesListedChannels) {
  testsupport::MessageBoxRecorder boxes;
  CMDTrialqv trial;
  fwdtest::build(trial, mixedChannels());
  CForwardChnlqv set;
  EXPECT_EQ(set.initChnl(nullptr, &trial, 2, 0, 1), 0);  // no coherence data yet

  CSnsCohFaceqv* face = trial.getCoherenceFaceqvTime(true);
  ASSERT_NE(face, nullptr);
  face->cohData[0] = new CSnsCohDataqv;
  // A 3 x 3 matrix over the channels 0, 2 and 4.
  ASSERT_EQ(face->cohData[0]->checkInitSnsCohData(3, 3, 1, true), 1);
  const int listed[] = {0, 2, 4};
  // Each cell names its own row and column channel, so matrix index 1 stands for channel 2 and
  // index 2 for channel 4.
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      face->cohData[0]->cellAt(r, c)->rowChannel = listed[r];
      face->cohData[0]->cellAt(r, c)->colChannel = listed[c];
    }
  }
  ASSERT_EQ(set.initChnl(nullptr, &trial, 2, 0, 1), 1);
  EXPECT_EQ(set.numMea, 1);
  // Channel 4 is listed too but is not counted as a reference.
  EXPECT_EQ(set.numRef, 1);
  EXPECT_EQ(set.records[0].type, 100);
  EXPECT_EQ(set.records[1].type, -1);  // measuring but not listed
  EXPECT_EQ(set.records[2].type, 10);  // listed, not measuring: taken as a reference
  EXPECT_EQ(set.dataKind, 2);
  EXPECT_EQ(boxes.count(), 2u);        // channels 2 and 4
  EXPECT_EQ(boxes.last(), CString("Non-MEG Sensor Cxc data for source scan?!"));
}

TEST(ForwardChnl, DewarCentreAndNearestCoil) {
  testsupport::MessageBoxRecorder boxes;
  CMDTrialqv trial;
  fwdtest::build(trial, mixedChannels());
  CForwardChnlqv set;
  ASSERT_EQ(set.initChnl(nullptr, &trial, 0, 0, 1), 1);
  ASSERT_EQ(set.updateDewarCnt(), 1);
  EXPECT_DOUBLE_EQ(set.dewarSphere.centreX, 0.0);
  // The mean runs over the three measuring coils: (100 + 90 + 90) / 3. The reference at y = 200
  // was taken into the set but does not count; with it the mean would be 120.
  EXPECT_DOUBLE_EQ(set.dewarSphere.centreY, 280.0 / 3);
  EXPECT_DOUBLE_EQ(set.dewarSphere.centreZ, 10.0 / 3);
  EXPECT_EQ(set.coilBox.startX, -40.0);
  // The box leaves the reference out as well, or it would end at 200.
  EXPECT_EQ(set.coilBox.endY, 100.0);
  EXPECT_EQ(set.dewarSphere.radius, 10.0);  // the smallest extent: y 90..100, z 0..10

  MAGFIELD src{};
  src.pos[1] = 90.0;  // 40 mm from channels 1 and 3, 10 mm from channel 0
  EXPECT_EQ(set.findNearestCoil4Src(&src), set.getMEGSns4ChnlID(0)->getCoil(0));
  MAGFIELD tie{};  // as far from the coil of channel 0 as from that of channel 1
  tie.pos[0] = 20.0;
  tie.pos[1] = 95.0;
  CBscMagSnsqv* a = set.getMEGSns4ChnlID(0)->getCoil(0);
  CBscMagSnsqv* b = set.getMEGSns4ChnlID(1)->getCoil(0);
  auto d2 = [&](CBscMagSnsqv* c) {
    double p[3];
    c->getCoilPositionD(p[0], p[1], p[2]);
    return (p[0] - tie.pos[0]) * (p[0] - tie.pos[0]) + (p[1] - tie.pos[1]) * (p[1] - tie.pos[1]) +
           (p[2] - tie.pos[2]) * (p[2] - tie.pos[2]);
  };
  // Both squared distances are 20 * 20 + 5 * 5 = 425, exact in doubles, so this is a true tie and
  // the coil of the lower channel must win.
  ASSERT_EQ(d2(a), d2(b));
  EXPECT_EQ(set.findNearestCoil4Src(&tie), a);
  // No message so far, which ties the one below to the source placed on a coil.
  EXPECT_EQ(boxes.count(), 0u);

  MAGFIELD onCoil{};
  onCoil.pos[1] = 100.0;
  // The source coincides with channel 0's coil; the zero distance is reported and gives null, not
  // that coil.
  EXPECT_EQ(set.findNearestCoil4Src(&onCoil), nullptr);
  EXPECT_EQ(boxes.last(), CString("Distance between coil and src almost zero"));
  EXPECT_EQ(set.findNearestCoil4Src(nullptr), nullptr);
}
