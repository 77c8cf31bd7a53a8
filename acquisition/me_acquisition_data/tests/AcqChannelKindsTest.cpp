// Channel kind codes, names and tests; the status link; range, deviation and trigger-line steps.
#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"

#include <gtest/gtest.h>

#include <vector>

#include "acquisition/me_acquisition_data/ElectrodeStatusqv.h"
#include "acquisition/me_acquisition_data/tests/ChannelSamples.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "outside/common_tool/DadodavozTime.h"

namespace {

// An empty vector sets only the type and leaves the channel without buffers, which the tests of
// refused calls need.
void setUp(CMeAcgChannelqv& ch, int type, const std::vector<double>& v) {
  ch.channelType = type;
  if (!v.empty()) ch.addData(static_cast<LONGLONG>(v.size()), v.data());
}

}  // namespace

TEST(AcqChannelKinds, TypeNames) {
  // The names do not follow plain ranges. Codes such as 304, 351, 603 and 702 lie between named
  // neighbours yet give "Other", so widening a range in typeName breaks a row here.
  struct Case {
    int code;
    const char* name;
  } cases[] = {{-1, "Unknown"},        {0, "Unknown"},      {9, "MEG"},          {141, "MEG"},
               {200, "MEG"},           {209, "MEG"},        {10, "MEG Ref"},     {13, "MEG Ref"},
               {14, "Other"},          {20, "MCG Ref"},     {100, "MEG Sensor"}, {103, "MEG Sensor"},
               {110, "MEG Average"},   {120, "MEG Average"}, {140, "MEG Average"}, {299, "EEG Ref"},
               {301, "EEG Ref"},       {302, "EEG"},        {303, "EEG"},        {304, "Other"},
               {309, "EEG"},           {352, "EEG"},        {354, "EEG"},        {310, "EOG"},
               {320, "EMG"},           {330, "ECG/EKG"},    {340, "ECoG/iEEG"},  {350, "sEEG"},
               {351, "Other"},         {360, "EEG Average"}, {400, "ADC"},       {401, "CDA"},
               {402, "CDA"},           {600, "Bio"},        {602, "Bio"},        {603, "Other"},
               {630, "Bio"},           {631, "Respiration"}, {632, "Misc"},      {670, "Head Position"},
               {679, "Head Position"}, {800, "Head Position"}, {1000, "Head Position"}, {1002, "Head Position"},
               {1003, "Other"},        {680, "System"},     {682, "System"},     {700, "Time"},
               {701, "Time"},          {702, "Other"},      {4000, "Other"}};
  for (const Case& c : cases) EXPECT_EQ(CMeAcgChannelqv::typeName(c.code), c.name) << c.code;
  CMeAcgChannelqv ch;
  // An argument of -1 means the channel's own type. A new channel's type is -1 as well, which is
  // why this gives "Unknown".
  EXPECT_EQ(ch.chnlType2Name(-1), "Unknown");  // its own code, -1 when new
  ch.channelType = 632;
  EXPECT_EQ(ch.chnlType2Name(), "Misc");
  EXPECT_EQ(ch.chnlType2Name(603), "Other");
}

TEST(AcqChannelKinds, TypeTestsAtTheirBorders) {
  // Each row: a code and the expected result of every test in the order of the columns.
  struct Case {
    // The flags are integers because the last column is not a yes or no: isAcceleratChnl returns a
    // position, 1 for code 900 up to 4 for 903.
    int code;
    // The tests do not always agree with typeName: 9 and 209 are named "MEG", yet isMEGChannel
    // gives 0 for both while isMXG_EXG_Channel gives 1. Code 310 is the reverse case among the
    // electrodes, an EEG channel outside the MXG/EXG group.
    int meg, megMeasure, megRef, megEeg, mxgExg, eeg, eegMeasure, eegRef, ekg, ieeg, seeg, mkg, mkgMeasure,
        mkgRef, trigger, quaternion, accel;
  } cases[] = {
      {9, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {10, 1, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {13, 1, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {100, 1, 1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {103, 1, 1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {120, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0},
      {140, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0},
      {200, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {209, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {299, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {300, 0, 0, 0, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {302, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {303, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {310, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {330, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0},
      {340, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0},
      {350, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0},
      {354, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {355, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {599, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {600, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0},
      {607, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0},
      {608, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {670, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},
      {679, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},
      {899, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {900, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
      {903, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4},
      {904, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
  };
  // One channel serves all rows and has no geometry linked, so the answers can depend only on
  // channelType.
  CMeAcgChannelqv ch;
  for (const Case& c : cases) {
    ch.channelType = c.code;
    // Both lists must keep the order of the columns in Case; they are matched by index alone, and
    // the test number in a failure message is that index.
    const int got[] = {ch.isMEGChannel(),         ch.isMEGMeasureChannel(), ch.isMEGReferenceChannel(),
                       ch.isMEG_EEG_Channel(),    ch.isMXG_EXG_Channel(),   ch.isEEGChannel(),
                       ch.isEEGMeasureChannel(),  ch.isEEGReferenceChannel(), ch.isEKGChannel(),
                       ch.isIeegChannel(),        ch.isSeegChannel(),       ch.isMKGChannel(),
                       ch.isMKGMeasureChannel(),  ch.isMKGReferenceChannel(), ch.isTriggerChannel(),
                       ch.isNeuromagQuaternionChnl(), ch.isAcceleratChnl()};
    const int want[] = {c.meg,     c.megMeasure, c.megRef,  c.megEeg,    c.mxgExg,     c.eeg,
                        c.eegMeasure, c.eegRef, c.ekg,     c.ieeg,      c.seeg,       c.mkg,
                        c.mkgMeasure, c.mkgRef, c.trigger, c.quaternion, c.accel};
    for (size_t i = 0; i < sizeof(want) / sizeof(want[0]); ++i) EXPECT_EQ(got[i], want[i]) << c.code << " test " << i;
  }
}

TEST(AcqChannelKinds, ElectrodeTypeListBothWays) {
  // The position in this list is the electrode type and the value its channel code. The list has
  // gaps, so neither can be calculated from the other.
  const int codes[] = {300, 301, 302, 303, 310, 320, 330, 340, 350};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(CMeAcgChannelqv::eegType2ChnlType(i), codes[i]);
    EXPECT_EQ(CMeAcgChannelqv::chnlType2eegType(codes[i]), i);
  }
  // Whatever lies outside the list ends in 354 one way and in 10 the other. The way back therefore
  // loses information: 352 becomes 10, and 10 becomes 354.
  for (int other : {9, 10, -1, 100}) EXPECT_EQ(CMeAcgChannelqv::eegType2ChnlType(other), 354) << other;
  for (int other : {354, 352, 360, -1}) EXPECT_EQ(CMeAcgChannelqv::chnlType2eegType(other), 10) << other;
}

TEST(AcqChannelKinds, SettersRefuseWhatTheyCannotHold) {
  CMeAcgChannelqv ch;
  // The accepted range is 0 to 4000 with both ends included. The -1 of a new channel cannot be set
  // again this way, and a refused value leaves the last accepted one in place.
  EXPECT_EQ(ch.setChannelType(0), 1);
  EXPECT_EQ(ch.setChannelType(4000), 1);
  EXPECT_EQ(ch.setChannelType(4001), 0);
  EXPECT_EQ(ch.setChannelType(-1), 0);
  EXPECT_EQ(ch.channelType, 4000);

  // setGeomType does not create an object; it only accepts a kind that fits the one already
  // linked, so a channel without geometry refuses.
  EXPECT_EQ(ch.setGeomType(1), 0);  // nothing linked
  ch._initGeomHw(2);
  EXPECT_EQ(ch.setGeomType(5), 0);
  // The linked electrode cannot be used as a MEG sensor.
  EXPECT_EQ(ch.setGeomType(1), 0);
  // The refused calls left the kind at 2. If it had become 1, later code would treat the electrode
  // as a sensor object.
  EXPECT_EQ(ch.getGeomType(), 2);
  EXPECT_EQ(ch.getMEGSensorqv(), nullptr);
  EXPECT_EQ(ch.setGeomType(2), 1);
}

TEST(AcqChannelKinds, NamesAndReplacement) {
  CMeAcgChannelqv ch;
  ch.setChannelName("EEG-C3", true);
  // With false, a name that is already set is kept; "old" appears in neither field.
  ch.setChannelName("old", false);
  // Returns the number of replacements. The text searched for is the first argument, and "MEG"
  // does not occur in "EEG-C3", so the result is 0 and the names stay.
  EXPECT_EQ(ch.replaceDataChannlName("MEG", "EEG", true), 0);
  EXPECT_EQ(ch.showName, "EEG-C3");
  EXPECT_EQ(ch.rawName, "EEG-C3");
  ch.showName = "A-A-B";
  EXPECT_EQ(ch.replaceDataChannlName("A", "X", false), 2);
  // Despite its name, getSensorTypeName gives the shown name here, with both replacements in it.
  EXPECT_EQ(ch.getSensorTypeName(), "X-X-B");
}

TEST(AcqChannelKinds, SensorSetupLinksAMegSensor) {
  CMeAcgChannelqv ch;
  // Starts with a trigger object linked, so the set-up has to replace an object of another kind
  // and not just fill an empty link.
  ch._initGeomHw(3);
  int turns[1] = {1};
  double areas[1] = {1}, p0[4] = {}, p1[4] = {}, unused[4] = {};
  ch.initSensorBasic(0, 101, "raw", "show", 1, turns, areas, p0, p1, unused);
  // Has to stop the test on failure, since the next line reads through the pointer.
  ASSERT_NE(ch.getMEGSensorqv(), nullptr);
  EXPECT_EQ(ch.getMEGSensorqv()->rawName, "raw");
  EXPECT_EQ(ch.channelType, 101);

  CMeAcgChannelqv eeg;
  // The outcome depends on what is linked already: type 302 is refused on an empty channel and
  // links nothing, 101 creates a sensor, and after that 302 is accepted, too.
  EXPECT_EQ(eeg.initSensorInfo(0, 302, 0, 0, 1, 1, 1, 0), 0);  // no sensor for a non-MEG type
  EXPECT_EQ(eeg.getMEGSensorqv(), nullptr);
  EXPECT_EQ(eeg.initSensorInfo(0, 101, 0, 0, 1, 1, 1, 0), 1);
  EXPECT_NE(eeg.getMEGSensorqv(), nullptr);
  EXPECT_EQ(eeg.initSensorInfo(0, 302, 0, 0, 1, 1, 1, 0), 1);  // a sensor is linked now
}

TEST(AcqChannelKinds, StatusObjectOnDemand) {
  CMeAcgChannelqv ch;
  // With 0 the call only looks and may return null; with 1 it creates the object when there is
  // none. Later calls return the same object, so values stored in it persist.
  EXPECT_EQ(ch.getAcqDataStatus(0), nullptr);
  CElectrodeStatusqv* s = ch.getAcqDataStatus(1);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->impedance, 140000.0);
  EXPECT_EQ(ch.getAcqDataStatus(0), s);
}

TEST(AcqChannelKinds, MeasuredRateFromElapsedTime) {
  CMeAcgChannelqv ch;
  ch.initData(2000, true);
  ch.currentSample = 1500;
  // A value no calculation here would give, so the next check can tell "unchanged" from "computed
  // as zero".
  ch.measuredRate = 7;
  EXPECT_EQ(ch.update(CDadodavozTime(0.0), CDadodavozTime(9.0)), 1);
  EXPECT_EQ(ch.measuredRate, 7);  // no elapsed time: unchanged
  // The rate is the position divided by the elapsed seconds, 1500 / 1.5 = 1000. The buffer length
  // of 2000 plays no part, so the rate counts samples received, not room reserved.
  EXPECT_EQ(ch.update(CDadodavozTime(1.5), CDadodavozTime()), 1);
  EXPECT_EQ(ch.measuredRate, 1000);
  EXPECT_EQ(ch.reset4record(), 1);
  EXPECT_EQ(ch.currentSample, 0);
}

TEST(AcqChannelProcess, DataRangeAndDeviation) {
  CMeAcgChannelqv ch;
    setUp(ch, 302, {});
  EXPECT_EQ(ch.computeDataRange(), 0);
  EXPECT_EQ(ch.checkValidity4StdDeviat(), 0);
  // The temporary vector lives only to the end of this statement, which is enough because addData
  // copies the samples.
  ch.addData(4, std::vector<double>{-4, 1, 2, 3}.data());
  EXPECT_EQ(ch.computeDataRange(), 1);
  EXPECT_EQ(ch.dataMin, -4);
  EXPECT_EQ(ch.dataMax, 3);
  // The largest magnitude comes from the minimum here, so taking it from dataMax alone would fail.
  EXPECT_EQ(ch.dataMaxAbs, 4);
  EXPECT_EQ(ch.dataMean, 0.5);

  // One sample has no spread to measure, and the call refuses it with 0.
  EXPECT_EQ(ch.stdDeviat(2, 2), 0);
  EXPECT_EQ(ch.stdDeviat(1, 2), 1);
  // The sum of squares is divided by the number of samples, not by one less: for 1 and 2 that is
  // sqrt((0.25 + 0.25) / 2) = 0.5.
  EXPECT_DOUBLE_EQ(ch.stdDev, 0.5);  // half the distance of two samples
  EXPECT_EQ(ch.checkValidity4StdDeviat(), 1);
  EXPECT_EQ(ch.stdDeviat(-3, 99), 1);  // clamped to 0..3
  // The window is stored after clamping, so stdDevStart and stdDevEnd name the samples really used
  // and not the bounds passed in.
  EXPECT_EQ(ch.stdDevStart, 0);
  EXPECT_EQ(ch.stdDevEnd, 3);
  // Around the mean 0.5 the squares are 20.25, 0.25, 2.25 and 6.25; their sum 29 over 4 samples
  // gives 7.25.
  EXPECT_DOUBLE_EQ(ch.stdDev, std::sqrt(7.25));
}

TEST(AcqChannelProcess, BitValueAndOffset) {
  CMeAcgChannelqv ch;
  // Equal data limits would make the divisor zero; both functions answer 0 in that case instead of
  // dividing.
  ch.dataMin = ch.dataMax = 2;
  ch.digitalMin = -10;
  ch.digitalMax = 10;
  EXPECT_EQ(ch.getBitValue(), 0.0);
  EXPECT_EQ(ch.getOffset(), 0.0);
  ch.dataMin = -1;
  ch.dataMax = 4;
  // The digital span over the data span: (10 - -10) / (4 - -1) = 4. The offset is digitalMax
  // divided by this value, less dataMax: 2.5 - 4 = -1.5.
  EXPECT_DOUBLE_EQ(ch.getBitValue(), 4.0);
  EXPECT_DOUBLE_EQ(ch.getOffset(), 10.0 / 4.0 - 4.0);
}

TEST(AcqChannelProcess, ScaleAndDcRemoval) {
  CMeAcgChannelqv ch;
    setUp(ch, 600, {1, 2, 6});
  // The second argument 1 asks for the backup to be scaled along with the working samples.
  EXPECT_EQ(ch.scaleWaveData(2, 1), 1);
  EXPECT_EQ(wave(ch), (std::vector<double>{2, 4, 12}));
  EXPECT_EQ(backup(ch), wave(ch));
  // Makes the two arrays differ, to show that each loses its own mean: 6 for the working samples
  // 2, 4, 12, and 3 for the backup.
  ch.bkData[2] = 3;  // backup 2, 4, 3: mean 3
  EXPECT_EQ(ch.stimTrgChnl_Dc(1), 1);
  EXPECT_EQ(wave(ch), (std::vector<double>{-4, -2, 6}));
  EXPECT_EQ(backup(ch), (std::vector<double>{-1, 1, 0}));
  EXPECT_EQ(ch.dataMean, 6);  // range of before the removal

  CMeAcgChannelqv noBackup;
  noBackup.initDataBk(2, 0, true);
  // Asking for the backup where there is none is refused, while the same DC removal with 0 works
  // on the samples alone.
  EXPECT_EQ(noBackup.scaleWaveData(2, 1), 0);
  EXPECT_EQ(noBackup.stimTrgChnl_Dc(1), 0);
  EXPECT_EQ(noBackup.stimTrgChnl_Dc(0), 1);
}

TEST(AcqChannelProcess, Rectification) {
  // The samples are first made absolute, so -3, 1, 2 becomes 3, 1, 2. Then the minimum, 1, or the
  // mean, 2, is taken off if `subtract` is set. With the mean the second sample would be -1 and is
  // held at 0. Types 302 and 608 lie outside the trigger codes 600 to 607 and stay untouched.
  struct Case {
    int type;
    bool byMean;
    int subtract;
    std::vector<double> in, expected;
    int result;
  } cases[] = {
      {602, false, 1, {-3, 1, 2}, {2, 0, 1}, 1},
      {602, false, 0, {-3, 1, 2}, {3, 1, 2}, 1},
      {602, true, 1, {-3, 1, 2}, {1, 0, 0}, 1},  // mean of 3, 1, 2 is 2
      {302, false, 1, {-3, 1, 2}, {-3, 1, 2}, 0},
      {608, true, 1, {-3, 1, 2}, {-3, 1, 2}, 0},
  };
  for (const Case& c : cases) {
    CMeAcgChannelqv ch;
    setUp(ch, c.type, c.in);
    const int r = c.byMean ? ch.stimTrigChnl_AbsDcM(c.subtract, 1) : ch.stimTrigChnl_AbsDc(c.subtract, 1);
    EXPECT_EQ(r, c.result) << c.type;
    EXPECT_EQ(wave(ch), c.expected) << c.type << " " << c.byMean;
    EXPECT_EQ(backup(ch), c.expected);
    if (c.result) {
      // The range describes the samples after rectification, so dataMax falls by what was
      // subtracted: 3 - 1 = 2 or 3 - 2 = 1. stimTrgChnl_Dc differs, as it leaves the range from
      // before.
      EXPECT_EQ(ch.dataMax, 3 - (c.subtract ? (c.byMean ? 2 : 1) : 0));
    }
  }
}

TEST(AcqChannelProcess, MegSensorPropertiesNeedAMegType) {
  CMeAcgChannelqv ch;
  ch._initGeomHw(1);
  // A sensor is linked but the type is an electrode's. The gradiometer and base line queries go by
  // the type and answer 0, while the coil position asks only for a linked sensor and succeeds.
  ch.channelType = 302;
  EXPECT_EQ(ch.isAxialGrad(), 0);
  EXPECT_EQ(ch.hasSyntheticGradiometer(), 0);
  EXPECT_EQ(ch.getCoilBaseLine(), 0.0);
  double x = 1, y = 1, z = 1;
  EXPECT_EQ(ch.getSnsCoilWkCpyXYZ(0, x, y, z), 1);
  CMeAcgChannelqv none;
  EXPECT_EQ(none.getSnsCoilWkCpyXYZ(0, x, y, z), 0);
  EXPECT_EQ(none.getMEGCoilqv(0), nullptr);
}
