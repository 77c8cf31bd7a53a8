// Tests of the acquired channel archive "ACQMECHANNELQV".
#include "dataset/channel/MDChannel9FileRecord.h"

#include "dataset/channel/tests/ChannelBytes.h"

#include "core/sensors/electric/EEGelectrode.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace channeltest;

namespace {

// Expected bytes are put together by hand, so a mistake shared by writer and reader still shows.
// Block B closes this record, whereas the current "MEGCHANNELQV" record has it right after the
// channel information. The electrode comes from its own writer, so only its place in the record is
// checked here, not its layout.
std::vector<BYTE> acqFixture() {
  Bytes f;
  f.str("ACQMECHANNELQV").i32(20200727).append(oldInfo(29.5, 30.5));
  f.str("EEG").i32(302).i32(2).i32(1);
  CEEGelectrodeqv e;
  e.position[0] = 0.25;
  f.append(Bytes{spectrumtest::storeWith([&](CArchive& ar) { return e.serializeqv(ar); })});
  f.i32(2).i32(1).i32(1).i32(4).str("R").f64(-2.5);
  f.i64(2).i32(1).f64s({1, 2}).i64(3).i64(2).i32(1).f64s({3, 4, 5});
  f.append(blockB());
  return f.b;
}

void buildAcq(CMDChannelqv& c) {
  c.megListIndex = 7;
  c.infoValue1 = 1.5;
  c.meg2DX = 2.5;
  c.meg2DY = 3.5;
  c.flag2 = 11;
  c.highlight = 12;
  c.flag3 = 13;
  c.infoCount = 14;
  c.gainAppliedCount = 15;
  c.infoInt1 = 16;
  c.infoInt2 = 17;
  c.infoValue2 = 18.5;
  c.channelName = "MLC11";
  c.recordedName = "MLC11-1609";
  c.sourceIndex = 21;
  c.dataMin = -4;
  c.dataMean = 0.25;
  c.dataMax = 6;
  c.maxAbsValue = 8;
  c.physicalMin = -100;
  c.physicalMax = 100;
  c.infoText1 = "text1";
  c.infoText2 = "text2";
  c.infoValue5 = 29.5;
  c.infoValue6 = 30.5;
  c.infoValue7 = 31.5;
  c.channelTypeName = "EEG";
  c.channelType = 302;
  // Creates the object that fits the kind and sets geomType, so the static_cast on the next line
  // is valid only after this call has succeeded.
  ASSERT_EQ(c._replaceGeomHw(CMDChannel::geomEEGElectrode), 1);
  static_cast<CEEGelectrodeqv*>(c.sensorObject)->position[0] = 0.25;
  c.balanceKind = 2;
  c.balanceCount = 1;
  // The array length must equal balanceCount. The test does not delete it; the channel holds it
  // from here on.
  c.balanceList = new MEG_BalInfo[1];
  c.balanceList[0].index = 4;
  c.balanceList[0].name = "R";
  c.balanceList[0].value = -2.5;
  // Sample count first, backup count second: 3 samples and 2 backup values. The record stores them
  // the other way round, backup before samples. Both buffers have to exist before the element
  // writes below.
  ASSERT_EQ(c.initDataBk(3, 2, false), 1);
  c.getBkData()[0] = 1;
  c.getBkData()[1] = 2;
  c.samples[0] = 3;
  c.samples[1] = 4;
  c.samples[2] = 5;
  c.currentSample = 2;
}

}  // namespace

TEST(CMDChannel9FileRecord, StoresTheRecordByteForByte) {
  CMDChannelqv c;
  buildAcq(c);
  c.getSpctmChnlA(true);  // spectra, results and the summary are not part of this record
  c.getWaveAnalyzeResultA(1);
  c.getShowShrinkData(1);
  int result = 0;
  EXPECT_EQ(storeChannel(c, true, &result), acqFixture());
  EXPECT_EQ(result, 1);
}

TEST(CMDChannel9FileRecord, LoadsTheRecord) {
  testsupport::MessageBoxRecorder box;
  CMDChannelqv c;
  fillOther(c);
  c.getSpctmChnlA(true);
  // Starts at a value the load cannot leave by chance, so the later 0 shows that the reader
  // consumed the record to its last byte.
  ULONGLONG remaining = 99;
  ASSERT_EQ(loadChannel(c, acqFixture(), true, &remaining), 1);
  EXPECT_EQ(remaining, 0u);
  EXPECT_TRUE(box.texts().empty());
  EXPECT_EQ(c.megListIndex, 7);
  EXPECT_EQ(c.infoValue2, 18.5);
  EXPECT_EQ(c.recordedName, CString("MLC11-1609"));
  EXPECT_EQ(c.sourceIndex, 21);
  EXPECT_EQ(c.physicalMax, 100);
  EXPECT_EQ(c.infoText2, CString("text2"));
  EXPECT_EQ(c.infoValue5, 29.5);
  EXPECT_EQ(c.infoValue7, 31.5);
  EXPECT_EQ(c.channelType, 302);
  auto* e = dynamic_cast<CEEGelectrodeqv*>(c.sensorObject);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->position[0], 0.25);
  ASSERT_EQ(c.balanceCount, 1);
  EXPECT_EQ(c.balanceList[0].name, CString("R"));
  EXPECT_EQ(backupOf(c), (std::vector<double>{1, 2}));
  EXPECT_EQ(samplesOf(c), (std::vector<double>{3, 4, 5}));
  EXPECT_EQ(c.currentSample, 2);
  EXPECT_NE(c.spectra[0], nullptr);  // not in this record: kept
}

TEST(CMDChannel9FileRecord, RoundTripWithoutSpectra) {
  CMDChannelqv c;
  buildAcq(c);
  c.getSpctmChnlA(true);
  CMDChannelqv back;
  ASSERT_EQ(loadChannel(back, storeChannel(c, true), true), 1);
  EXPECT_EQ(samplesOf(back), samplesOf(c));
  EXPECT_EQ(backupOf(back), backupOf(c));
  EXPECT_EQ(back.channelName, c.channelName);
  EXPECT_EQ(back.geomType, 2);
  EXPECT_NE(back.sensorObject, nullptr);
  EXPECT_EQ(back.balanceList[0].value, -2.5);
  EXPECT_EQ(back.infoText1, CString("text1"));
  // The target is new, so the absence of spectra shows that the record carries none; a target that
  // already has some keeps them, as the load test above checks.
  EXPECT_EQ(back.hasSpctmData(), 0);
}

TEST(CMDChannel9FileRecord, RefusedRecords) {
  struct Case {
    Bytes rec;
    const char* message;
  };
  // The first record pairs the right tag with the newest version of the other archive, the second
  // pairs the other tag with the right version. Tag and version are both checked before any member
  // is changed, so the name stays "old".
  const std::vector<Case> cases = {
      {Bytes().str("ACQMECHANNELQV").i32(20200801), "Wrong channel file format!!?"},
      {Bytes().str("MEGCHANNELQV").i32(20200727), "The opened file is not channel file or corrupted!"},
  };
  for (const Case& k : cases) {
    testsupport::MessageBoxRecorder box;
    CMDChannelqv c;
    fillOther(c);
    EXPECT_EQ(loadChannel(c, k.rec.b, true), 0);
    EXPECT_EQ(box.texts(), (std::vector<CString>{k.message}));
    EXPECT_EQ(c.channelName, CString("old"));
  }
  // A failing section stops the record without a message of its own.
  Bytes f;
  f.str("ACQMECHANNELQV").i32(20200727).append(oldInfo()).str("T").i32(1).i32(0).i32(0).i32(0).i32(0).i32(0);
  // A backup count of 2^40 values, 8 TiB, with a single value behind it. Only the backup section
  // reports the error here; the "MEGCHANNELQV" reader in its current version adds a second message
  // in the same situation.
  f.i64(INT64(1) << 40).i32(1).f64(1);
  testsupport::MessageBoxRecorder box;
  CMDChannelqv c;
  EXPECT_EQ(loadChannel(c, f.b, true), 0);
  EXPECT_EQ(box.texts(), (std::vector<CString>{"Read back up data error!?"}));
}
