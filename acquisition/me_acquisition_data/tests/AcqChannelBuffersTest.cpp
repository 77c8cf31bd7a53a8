// Sample buffers, raw backup, cutting, window statistics and the geometry link of a channel.
#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"

#include <gtest/gtest.h>

#include <vector>

#include "acquisition/channel_geometry/AcqChnlGeom.h"
#include "acquisition/me_acquisition_data/ElectrodeStatusqv.h"
#include "acquisition/me_acquisition_data/tests/ChannelSamples.h"
#include "testsupport/TestSupport.h"

#include "acquisition/me_acquisition_data/tests/data/AcqChannelStatsGoldens.inc"

namespace {

// A fatal assertion only works in a function returning void, and it leaves this helper alone: the
// calling test runs on after a failed fill.
void fill(CMeAcgChannelqv& ch, const std::vector<double>& v) {
  ASSERT_EQ(ch.addData(static_cast<LONGLONG>(v.size()), v.data()), static_cast<LONGLONG>(v.size()));
}

}  // namespace

TEST(AcqChannelBuffers, NewChannelHasTheConstructedValues) {
  CMeAcgChannelqv ch;
  // The -1 values mark a type, list number or range word not yet set, while geomScale starts at 1
  // so that it is neutral as a factor.
  EXPECT_EQ(ch.channelTypeName, "None");
  EXPECT_EQ(ch.channelType, -1);
  EXPECT_EQ(ch.geomScale, 1.0);
  EXPECT_EQ(ch.chnlInfoInt4, 1);
  EXPECT_EQ(ch.chnlInfoInt5, 1);
  EXPECT_EQ(ch.megListNumber, -1);
  EXPECT_EQ(ch.eegListNumber, -1);
  EXPECT_EQ(ch.rangeWord, -1);
  EXPECT_EQ(ch.getDataWave(), nullptr);
  EXPECT_EQ(ch.getGeomType(), 0);
}

// addV writes at currentSample and returns the position after it, so the third value in a buffer
// of three returns 3. Without a buffer, or at its end, it returns -1 and writes nothing.
TEST(AcqChannelBuffers, AddVStopsAtTheEndAndRestartsFromANegativePosition) {
  CMeAcgChannelqv ch;
  EXPECT_EQ(ch.addV(1.0), -1);  // no buffer
  ASSERT_EQ(ch.initData(3, true), 1);
  EXPECT_EQ(ch.addV(1.0), 1);
  EXPECT_EQ(ch.addV(2.0), 2);
  EXPECT_EQ(ch.addV(3.0), 3);
  EXPECT_EQ(ch.addV(4.0), -1);
  EXPECT_EQ(wave(ch), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(backup(ch), (std::vector<double>{1, 2, 3}));
  // A negative position counts as the start: the value goes to index 0 of both arrays and the new
  // position is 1.
  ch.currentSample = -5;
  EXPECT_EQ(ch.addV(9.0), 1);
  EXPECT_EQ(ch.dataWave[0], 9.0);
  EXPECT_EQ(ch.bkData[0], 9.0);
}

// A negative index means the current position, here 2, and other indices are used as given. The
// result is 4 whether or not something was written, so a caller cannot detect an ignored index
// from it.
TEST(AcqChannelBuffers, AddData1WritesBothArraysAndIgnoresAnIndexOutside) {
  CMeAcgChannelqv ch;
  ASSERT_EQ(ch.initData(4, true), 1);
  ch.currentSample = 2;
  EXPECT_EQ(ch.addData1(-1, 5.0), 4);
  EXPECT_EQ(ch.addData1(0, 1.0), 4);
  EXPECT_EQ(ch.addData1(4, 7.0), 4);  // outside: nothing written
  EXPECT_EQ(wave(ch), (std::vector<double>{1, 0, 5, 0}));
  EXPECT_EQ(backup(ch), wave(ch));
  // Unlike addV, addData1 leaves the position where it was, even when it wrote there.
  EXPECT_EQ(ch.currentSample, 2);
}

TEST(AcqChannelBuffers, FillFamilyReusesArraysOfTheSameLengthOnly) {
  CMeAcgChannelqv ch;
  const double d[3] = {1, 2, 3};
  ASSERT_EQ(ch.addData(3, d), 3);
  // The addresses are kept to prove reuse: a fill of the same length must overwrite the arrays in
  // place, so pointers held by others stay valid. A different length gives no such promise.
  double* firstWave = ch.dataWave;
  double* firstBackup = ch.bkData;
  ch.currentSample = 2;
  const float f[3] = {0.5f, 1.5f, 2.5f};
  EXPECT_EQ(ch.addDataF(3, f), 3);
  EXPECT_EQ(ch.dataWave, firstWave);
  EXPECT_EQ(ch.bkData, firstBackup);
  // Each fill moves the position back to 0; it was put at 2 above so that the reset shows.
  EXPECT_EQ(ch.currentSample, 0);
  EXPECT_EQ(wave(ch), (std::vector<double>{0.5, 1.5, 2.5}));

  // Same working length but a backup of another length: both arrays are made anew.
  ASSERT_EQ(ch.initDataBk(3, 5, true), 1);
  const int32_t l[3] = {-1, 0, 7};
  EXPECT_EQ(ch.addDataL(3, l), 3);
  EXPECT_EQ(ch.bkDataSample, 3);
  EXPECT_EQ(backup(ch), (std::vector<double>{-1, 0, 7}));

  // Takes two of the three floats and doubles them: 0.5 and 1.5 become 1 and 3. The length drops
  // from 3 to 2, and the backup gets the scaled values, not the raw ones.
  EXPECT_EQ(ch.addDataFscaleD(2, f, 2.0), 2);
  EXPECT_EQ(wave(ch), (std::vector<double>{1.0, 3.0}));
  EXPECT_EQ(backup(ch), wave(ch));

  // A zero count or a null source is refused with 0 before anything is freed or resized.
  EXPECT_EQ(ch.addData(0, d), 0);
  EXPECT_EQ(ch.addData(3, nullptr), 0);
  EXPECT_EQ(ch.totalSample, 2);  // refused calls leave the channel as it was
}

TEST(AcqChannelBuffers, InitDataBkKeepsIndependentLengths) {
  CMeAcgChannelqv ch;
  // A backup length of 0 leaves bkData null while the working array exists, so code that uses the
  // backup has to test it separately.
  ASSERT_EQ(ch.initDataBk(4, 0, true), 1);
  EXPECT_EQ(ch.totalSample, 4);
  EXPECT_EQ(ch.bkDataSample, 0);
  EXPECT_EQ(ch.bkData, nullptr);
  // addV on a channel without backup writes the working samples only.
  EXPECT_EQ(ch.addV(2.0), 1);
  // A negative length returns 1 just as a successful call does; only totalSample shows that no new
  // buffer was made.
  EXPECT_EQ(ch.initData(-1, true), 1);  // nothing happens
  EXPECT_EQ(ch.totalSample, 4);
}

TEST(AcqChannelBuffers, AddDataInt4IDRefusesWindowsOutsideTheArrays) {
  CMeAcgChannelqv ch;
  ASSERT_EQ(ch.initData(4, true), 1);
  const int32_t v[2] = {5, 6};
  // The window start..start+n-1 has to lie wholly inside the array: start 2 with two values ends
  // on the last index, 3, while start 3 would need index 4. Success returns the array length, 4,
  // not the number of values written.
  struct Case {
    LONGLONG start, n;
    const int32_t* src;
    LONGLONG result;
  } cases[] = {{2, 2, v, 4}, {3, 2, v, 0}, {-1, 1, v, 0}, {0, 0, v, 0}, {0, 1, nullptr, 0}};
  for (const Case& c : cases) EXPECT_EQ(ch.addDataInt4ID(c.start, c.n, c.src), c.result) << c.start << " " << c.n;
  // Index 3 still holds 6, so the refused window at start 3 did not write its first value before
  // it gave up.
  EXPECT_EQ(wave(ch), (std::vector<double>{0, 0, 5, 6}));
  EXPECT_EQ(backup(ch), wave(ch));
}

TEST(AcqChannelBuffers, SetSizeDataTakesTheArrayOrFreesOnNull) {
  CMeAcgChannelqv ch;
  // The channel takes this very array over, so it must come from new[] and the test must not
  // delete it.
  double* a = new double[3]{4, 5, 6};
  EXPECT_EQ(ch.setSizeData(3, a), 3);
  EXPECT_EQ(ch.dataWave, a);
  // The backup is filled from the array that was handed over, so reverseRawData has matching
  // content to go back to.
  EXPECT_EQ(backup(ch), (std::vector<double>{4, 5, 6}));
  // A null array clears the channel whatever length is passed: both arrays go and both counts
  // become 0. The pointer `a` must not be used from here on.
  EXPECT_EQ(ch.setSizeData(3, nullptr), 0);
  EXPECT_EQ(ch.dataWave, nullptr);
  EXPECT_EQ(ch.bkData, nullptr);
  EXPECT_EQ(ch.totalSample, 0);
  EXPECT_EQ(ch.bkDataSample, 0);
}

TEST(AcqChannelBuffers, UpdateHDTrialDataLTouchesTheWorkingSamplesOnly) {
  CMeAcgChannelqv ch;
  fill(ch, {1, 2});
  const int32_t v[2] = {8, 9};
  // The count has to equal the working length exactly; 3 values for 2 samples are refused and
  // nothing is written.
  EXPECT_EQ(ch.updateHDTrialDataL(3, v), 0);
  EXPECT_EQ(ch.updateHDTrialDataL(2, v), 1);
  EXPECT_EQ(wave(ch), (std::vector<double>{8, 9}));
  // The backup still holds the earlier samples, so a later reverseRawData would undo the update.
  EXPECT_EQ(backup(ch), (std::vector<double>{1, 2}));
}

TEST(AcqChannelBuffers, BackupRestoreAndMontageBuffer) {
  CMeAcgChannelqv ch;
  // On a channel without arrays the two copy calls report 0, but the montage call reports -1,
  // since its positive result is a sample count.
  EXPECT_EQ(ch.backup2RawData(), 0);
  EXPECT_EQ(ch.reverseRawData(), 0);
  EXPECT_EQ(ch.checkInitData4MontageIr(), -1);

  // Without backup the montage buffer is refused and the samples stay.
  ASSERT_EQ(ch.initDataBk(2, 0, true), 1);
  ch.dataWave[0] = 3;
  EXPECT_EQ(ch.checkInitData4MontageIr(), -1);
  EXPECT_EQ(wave(ch), (std::vector<double>{3, 0}));

  fill(ch, {1, 2, 3, 4});
  // With 0 as second argument the scaling leaves the backup alone, which is what makes it possible
  // to undo it below.
  ch.scaleWaveData(10, 0);
  ch.currentSample = 3;
  // Copies the backup over the working samples, and leaves the position at 3 instead of rewinding
  // it.
  EXPECT_EQ(ch.reverseRawData(), 1);
  EXPECT_EQ(wave(ch), (std::vector<double>{1, 2, 3, 4}));
  EXPECT_EQ(ch.currentSample, 3);

  ch.scaleWaveData(2, 0);
  // Copies the other way: the scaled samples 2, 4, 6, 8 become the new backup, and the values
  // before scaling can no longer be restored.
  EXPECT_EQ(ch.backup2RawData(), 1);
  EXPECT_EQ(backup(ch), (std::vector<double>{2, 4, 6, 8}));

  // Returns the sample count and sets the working samples to zero so that a montage can be built
  // up in them. The backup keeps the source data, which is why a channel without one was refused
  // above.
  EXPECT_EQ(ch.checkInitData4MontageIr(), 4);
  EXPECT_EQ(wave(ch), (std::vector<double>(4, 0.0)));
  EXPECT_EQ(backup(ch), (std::vector<double>{2, 4, 6, 8}));
}

TEST(AcqChannelBuffers, ChopSizeForSelectPadsAsItsModeSays) {
  // The result has n samples, and those falling outside start..last become zeros. Mode 1 begins at
  // start and mode 3 ends at last. Mode 2 begins at mid - n/2 with mid = (start + last) / 2 in
  // whole numbers: for n = 7 and 3..5, mid is 4 and the span 1..7, so indices 1, 2, 6 and 7 are
  // zero.
  struct Case {
    LONGLONG n;
    int mode;
    LONGLONG start, last;
    std::vector<double> expected;
  } cases[] = {
      {5, 1, 2, 4, {2, 3, 4, 0, 0}},       // from the start: tail padded
      {5, 3, 2, 4, {0, 0, 2, 3, 4}},       // up to the end: head padded
      {5, 2, 2, 6, {2, 3, 4, 5, 6}},       // centred, mid 4, odd n: extra sample after the centre
      {4, 2, 0, 9, {2, 3, 4, 5}},          // centred on mid 4
      {7, 2, 3, 5, {0, 0, 3, 4, 5, 0, 0}}, // centred, padded both sides
  };
  for (const Case& c : cases) {
    CMeAcgChannelqv ch;
    // Each sample equals its own index, so the expected values can be read directly as source
    // indices.
    fill(ch, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(ch.chopSize4Select(c.n, c.mode, c.start, c.last), 1);
    EXPECT_EQ(wave(ch), c.expected) << c.mode << " " << c.start;
    EXPECT_EQ(backup(ch), c.expected);
    // The working samples are spoiled on purpose; restoring them shows that the backup was cut to
    // the new length too, and does not hold the ten samples from before.
    ch.scaleWaveData(3, 0);
    EXPECT_EQ(ch.reverseRawData(), 1);  // the backup holds the chopped content
    EXPECT_EQ(wave(ch), c.expected);
  }
}

TEST(AcqChannelBuffers, ChopSizeForSelectRefusesAnUndefinedMode) {
  CMeAcgChannelqv ch;
  fill(ch, {1, 2, 3});
  EXPECT_EQ(ch.chopSize4Select(2, 4, 0, 2), 0);
  // A count of 0 is answered before the mode is looked at, so even the undefined mode 4 gives 1
  // here, and the samples stay as they are.
  EXPECT_EQ(ch.chopSize4Select(0, 4, 0, 2), 1);
  EXPECT_EQ(wave(ch), (std::vector<double>{1, 2, 3}));
}

TEST(AcqChannelBuffers, WindowStatisticsMatchNumPy) {
  CMeAcgChannelqv ch;
  const LONGLONG n = sizeof(kStatsData) / sizeof(kStatsData[0]);
  ASSERT_EQ(ch.addData(n, kStatsData), n);
  for (const StatsGolden& g : kStatsGoldens) {
    // The deviation starts at -1, a value it can never have, so an output that was not written
    // would show.
    double mn = 0, mean = 0, mx = 0, sq = 0, sd = -1, m2 = 0;
    EXPECT_EQ(ch.getSelectMinMeaMaxSdV(g.start, g.end, &mn, &mean, &mx, &sq, &sd, &m2), g.count) << g.start;
    // Minimum and maximum are samples picked from the data and must match exactly. The mean, mean
    // square and deviation are sums whose rounding depends on the order of adding, hence the
    // tolerances; the one for the mean square grows with its size.
    EXPECT_EQ(mn, g.min);
    EXPECT_EQ(mx, g.max);
    EXPECT_NEAR(mean, g.mean, 1e-9);
    EXPECT_NEAR(sq, g.meanSquare, g.meanSquare * 1e-14);
    EXPECT_NEAR(sd, g.sd, 1e-11) << g.start;
    EXPECT_NEAR(m2, g.meanPlus2Sd, 1e-9);
    // All outputs may be null; the call then only returns the number of samples in the window.
    EXPECT_EQ(ch.getSelectMinMeaMaxV(g.start, g.end, nullptr, nullptr, nullptr, nullptr), g.count);
    // stdDeviat refuses a window of one sample, so it is compared only where at least two exist.
    if (g.count > 1) {
      ASSERT_EQ(ch.stdDeviat(g.start, g.end), 1);
      EXPECT_NEAR(ch.stdDev, g.sd, 1e-11) << g.start;
    }
  }
  // Compared with a range over all samples, so the first golden row has to remain the one for the
  // whole data.
  const StatsGolden& whole = kStatsGoldens[0];
  ASSERT_EQ(ch.computeDataRange(), 1);
  EXPECT_EQ(ch.dataMin, whole.min);
  EXPECT_EQ(ch.dataMax, whole.max);
  EXPECT_NEAR(ch.dataMean, whole.mean, 1e-9);
}

TEST(AcqChannelBuffers, WindowQueriesOnTheCurrentPositionAndEmptyChannels) {
  CMeAcgChannelqv empty;
  double out[4] = {};
  // getSelectData takes the address of a buffer pointer and fills the buffer the caller provides;
  // `out` has room for all four samples used below.
  double* p = out;
  EXPECT_EQ(empty.getCurrentV(0, 3), 0.0);
  EXPECT_EQ(empty.getSelectMinMeaMaxV(0, 3, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(empty.getSelectData(&p, 0, 3), 0);

  CMeAcgChannelqv ch;
  fill(ch, {1, 2, 3, 4});
  ch.currentSample = 2;
  // An end of -1 stands for the current position, so with currentSample 2 the mean runs over
  // indices 0 to 2.
  EXPECT_DOUBLE_EQ(ch.getCurrentV(0, -1), 2.0);   // 1, 2, 3
  EXPECT_DOUBLE_EQ(ch.getCurrentV(1, 99), 3.0);   // end clamped: 2, 3, 4
  // A start behind the end gives 0.0, the same value as an empty channel, so the result alone does
  // not tell an empty window from a mean of zero.
  EXPECT_EQ(ch.getCurrentV(3, 1), 0.0);
  EXPECT_EQ(ch.getSelectData(&p, 1, 9), 3);
  EXPECT_EQ(std::vector<double>(out, out + 3), (std::vector<double>{2, 3, 4}));
  double* none = nullptr;
  // A null buffer is refused; the call does not allocate one for the caller.
  EXPECT_EQ(ch.getSelectData(&none, 0, 1), 0);
  EXPECT_EQ(ch.getSelectData(&p, 3, 1), 0);
}

TEST(AcqChannelBuffers, TraceDataInfoText) {
  CMeAcgChannelqv ch;
  fill(ch, {-1, 3});
  // Gives the range fields known values before the text is made: for -1 and 3 the mean is 1 and
  // the largest magnitude is 3.
  ch.computeDataRange();
  EXPECT_EQ(ch.traceDataInfo(),
            "Data points:2 (Min -1.000000000; Mean 1.000000000;  Max 3.000000000; MaxAbsValue 3.000000000 \n)");
}

TEST(AcqChannelBuffers, StatusValuesBecomeTheSamples) {
  CMeAcgChannelqv ch;
  // Without a status object there is nothing to take over, and the call reports 0 instead of
  // creating one.
  EXPECT_EQ(ch.acqVct2data(), 0);
  ch.getAcqDataStatus(1)->values = {0.5, -0.5, 2};
  EXPECT_EQ(ch.acqVct2data(), 3);
  EXPECT_EQ(wave(ch), (std::vector<double>{0.5, -0.5, 2}));
  EXPECT_EQ(backup(ch), wave(ch));
}

TEST(AcqChannelGeometry, InitAndCleanGeometry) {
  testsupport::MessageBoxRecorder boxes;
  CMeAcgChannelqv ch;
  // The same channel goes through all four kinds, so each call also has to replace the object left
  // by the one before.
  for (int kind : {1, 2, 3, 4}) {
    EXPECT_EQ(ch._initGeomHw(kind), 1);
    EXPECT_EQ(ch.getGeomType(), kind);
  }
  ch.channelType = 632;
  ch.channelTypeName = "Misc";
  // The table is handed to the channel, so it is made with new[] and its entry count is set along
  // with it.
  ch.megBalInf = new MEG_BalInfo[2];
  ch.megChnlNumBal = 2;
  // Kind 6 builds no object here, although the call returns 1. It clears the link, the type, the
  // type name and the balancing table, which makes it a full reset of the geometry.
  EXPECT_EQ(ch._initGeomHw(6), 1);
  EXPECT_EQ(ch.geomType, 0);
  EXPECT_EQ(ch.geomHw, nullptr);
  EXPECT_EQ(ch.channelType, -1);
  EXPECT_TRUE(ch.channelTypeName.IsEmpty());
  EXPECT_EQ(ch.getMegChnlNumBal(), 0);
  EXPECT_EQ(boxes.count(), 0u);
}

// Each record kind keeps its names in different fields, and the table further down pins which of
// them become rawName and showName.
TEST(AcqChannelGeometry, SetChnlGeomTakesKindNamesAndType) {
  CAcqChnlGeomqv meg;
  auto* sensor = new CMEGSensorqv;
  sensor->channelType = 101;
  sensor->rawName = "MRO11";
  sensor->showName = "MRO11-show";
  meg.m_nGeomType = 1;
  meg.m_pSensor = sensor;
  meg.m_dGain = 0.5;

  CAcqChnlGeomqv eeg;
  auto* electrode = new CEEGelectrodeqv;
  electrode->electrodeName = "Cz";
  electrode->givenName = "Cz-shown";
  electrode->channelType = 303;
  // These three values do not stay with the electrode alone; setChnlGeom also carries them into
  // the channel's status object, as checked below.
  electrode->comPort = "COM4";
  electrode->ipAddress = "10.0.0.2";
  electrode->auxInt = 7;
  eeg.m_nGeomType = 2;
  eeg.m_pSensor = electrode;

  CAcqChnlGeomqv misc;
  auto* m = new CMisceSnsrqv;
  // No channel type is set for this kind: the expected 632 is supplied by setChnlGeom. The single
  // name serves as both raw and shown name.
  m->sensorName = "Resp";
  misc.m_nGeomType = 4;
  misc.m_pSensor = m;

  CAcqChnlGeomqv acc;
  auto* a = new CSensorAcceleratorqv;
  // Two different names on purpose: the shown name comes from sensorName and the raw name from
  // acqSensorName, and equal texts would hide a mix-up.
  a->sensorName = "AccFirst";
  a->acqSensorName = "AccSecond";
  a->channelType = 902;
  acc.m_nGeomType = 5;
  acc.m_pSensor = a;

  struct Case {
    const CAcqChnlGeomqv* record;
    int kind, type;
    const char *raw, *shown;
  } cases[] = {{&meg, 1, 101, "MRO11", "MRO11-show"},
               {&eeg, 2, 303, "Cz", "Cz-shown"},
               {&misc, 4, 632, "Resp", "Resp"},
               {&acc, 5, 902, "AccSecond", "AccFirst"}};
  for (const Case& c : cases) {
    CMeAcgChannelqv ch;
    EXPECT_EQ(ch.setChnlGeom(c.record), 1);
    EXPECT_EQ(ch.getGeomType(), c.kind);
    EXPECT_EQ(ch.channelType, c.type);
    EXPECT_EQ(ch.rawName, c.raw);
    EXPECT_EQ(ch.showName, c.shown);
    EXPECT_NE(ch.geomHw, c.record->m_pSensor);  // a copy, owned by the channel
  }
  CMeAcgChannelqv ch;
  ASSERT_EQ(ch.setChnlGeom(&meg), 1);
  EXPECT_EQ(ch.geomScale, 0.5);
  // A MEG record creates no status object; the electrode record set next on the same channel does,
  // because it has connection values to keep.
  EXPECT_EQ(ch.acqDataStatus, nullptr);
  ASSERT_EQ(ch.setChnlGeom(&eeg), 1);
  ASSERT_NE(ch.acqDataStatus, nullptr);
  EXPECT_EQ(ch.acqDataStatus->portName, "COM4");
  EXPECT_EQ(ch.acqDataStatus->netAddress, "10.0.0.2");
  EXPECT_EQ(ch.acqDataStatus->boardChannel, 7);
  EXPECT_NE(ch.getEegElectrode(0), nullptr);
  EXPECT_EQ(ch.getEegElectrode(1), nullptr);  // 303 is not the measuring type 302

  EXPECT_EQ(ch.setChnlGeom(nullptr), 0);
  CAcqChnlGeomqv empty;
  empty.m_nGeomType = 3;
  // A record with a kind but no sensor is accepted and leaves the channel with kind 0, whereas the
  // unknown kind 7 is refused.
  EXPECT_EQ(ch.setChnlGeom(&empty), 1);
  EXPECT_EQ(ch.getGeomType(), 0);
  empty.m_nGeomType = 7;
  EXPECT_EQ(ch.setChnlGeom(&empty), 0);
  // The channels only hold copies, so the sensors made in this test still belong to the records,
  // which are cleaned one by one.
  meg.clean();
  eeg.clean();
  misc.clean();
  acc.clean();
}

TEST(AcqChannelGeometry, CopyChannelInfoCopiesAllButSamples) {
  CMeAcgChannelqv src;
  src._initGeomHw(1);
  src.channelType = 101;
  src.channelTypeName = "MEG Sensor";
  src.megBalParam = 3;
  src.megChnlNumBal = 2;
  src.megBalInf = new MEG_BalInfo[2];
  // The initializer gives the value first and the name last, so it depends on the order of the
  // members of MEG_BalInfo.
  src.megBalInf[1] = {42, 5, "B"};
  src.megListNumber = 4;
  src.eegListNumber = 6;
  src.chnlInfoInt3 = 9;
  src.geomScale = 2;
  src.rangeValue2 = 8;
  src.showName = "S";
  src.rawName = "R";
  src.digitalMax = 100;
  src.gainDirApplied = 2;
  fill(src, {1, 2});

  CMeAcgChannelqv dst;
  ASSERT_EQ(dst.copyChannelInfo(&src), 1);
  EXPECT_EQ(dst.getGeomType(), 1);
  // The sensor and the balancing table must be copies of their own; shared pointers would leave
  // two channels owning one object.
  EXPECT_NE(dst.geomHw, src.geomHw);
  EXPECT_EQ(dst.channelType, 101);
  EXPECT_EQ(dst.channelTypeName, "MEG Sensor");
  ASSERT_NE(dst.megBalInf, src.megBalInf);
  EXPECT_EQ(dst.megBalInf[1].value, 42);
  EXPECT_EQ(dst.megBalInf[1].name, "B");
  EXPECT_EQ(dst.megListNumber, 4);
  EXPECT_EQ(dst.eegListNumber, 6);
  EXPECT_EQ(dst.chnlInfoInt3, 9);
  EXPECT_EQ(dst.geomScale, 2);
  EXPECT_EQ(dst.rangeValue2, 8);
  EXPECT_EQ(dst.showName, "S");
  EXPECT_EQ(dst.rawName, "R");
  EXPECT_EQ(dst.totalSample, 0);
  // digitalMax and gainDirApplied stay behind like the samples: a gain mark taken over without its
  // samples would claim a correction that the new channel's data never had.
  EXPECT_EQ(dst.digitalMax, 0);
  EXPECT_EQ(dst.gainDirApplied, 0);
  EXPECT_EQ(dst.copyChannelInfo(nullptr), 0);

  CAcqChnlGeomqv acc;
  acc.m_nGeomType = 5;
  acc.m_pSensor = new CSensorAcceleratorqv;
  ASSERT_EQ(src.setChnlGeom(&acc), 1);
  ASSERT_EQ(dst.copyChannelInfo(&src), 1);
  // An accelerator is the exception: it is not copied, yet the call succeeds. The destination also
  // loses the MEG sensor it had from the first copy and ends with kind 0.
  EXPECT_EQ(dst.geomHw, nullptr);
  EXPECT_EQ(dst.getGeomType(), 0);
  acc.clean();
}

TEST(AcqChannelGeometry, GainSignIsAppliedOnceAndOnlyToMegSensors) {
  CMeAcgChannelqv ch;
  fill(ch, {1, -2});
  EXPECT_EQ(ch.applyMEGSnsrGainDir2Data(false), 0);  // no sensor
  ch._initGeomHw(1);
  // Called with true twice, the mark goes to 1 and stays there. The call with false then sets it
  // to 2, so the field records which direction was applied last.
  EXPECT_EQ(ch.applyMEGSnsrGainDir2Data(true), 1);
  EXPECT_EQ(ch.applyMEGSnsrGainDir2Data(true), 1);
  EXPECT_EQ(ch.gainDirApplied, 1);
  EXPECT_EQ(ch.applyMEGSnsrGainDir2Data(false), 1);
  EXPECT_EQ(ch.gainDirApplied, 2);
  // A sensor without SQUID model has the sign 1: the samples stay.
  EXPECT_EQ(wave(ch), (std::vector<double>{1, -2}));
}

TEST(AcqChannelArithmetic, OperateChannelsSampleBySample) {
  CMeAcgChannelqv a, b, r;
  fill(a, {1, 2, 3});
  fill(b, {4, 5, 6, 7});
  // Operation 0 subtracts, 1 adds and 2 multiplies: for the first samples 1 and 4 this gives -3, 5
  // and 4. The result has the length of the first operand, so the fourth sample of b is not used.
  struct Case {
    int op;
    std::vector<double> expected;
  } cases[] = {{0, {-3, -3, -3}}, {1, {5, 7, 9}}, {2, {4, 10, 18}}};
  for (const Case& c : cases) {
    EXPECT_EQ(r.operateChnl(&a, &b, false, c.op), 1);
    EXPECT_EQ(wave(r), c.expected);
    EXPECT_EQ(backup(r), c.expected);
  }
  // Refused: unknown operation, b shorter than a, missing operands; r keeps its last result.
  EXPECT_EQ(r.operateChnl(&a, &b, false, 3), 0);
  // Swapping the operands is not symmetric: the second one may be longer than the first but not
  // shorter, since each sample of the first needs a partner.
  EXPECT_EQ(r.operateChnl(&b, &a, false, 0), 0);
  EXPECT_EQ(r.operateChnl(&a, nullptr, false, 0), 0);
  EXPECT_EQ(wave(r), (std::vector<double>{4, 10, 18}));
  // In place: this = this + b.
  EXPECT_EQ(a.operateChnl(&a, &b, false, 1), 1);
  EXPECT_EQ(wave(a), (std::vector<double>{5, 7, 9}));
}
