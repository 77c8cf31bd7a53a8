// Tests of the channel archive "MEGCHANNELQV" in its current and older versions, and of the
// channel text export.
#include "dataset/channel/MDChannel9File.h"

#include "dataset/channel/tests/ChannelBytes.h"

#include "afx/Exception.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/electric/MisceSnsr.h"
#include "core/sensors/electric/SensorAccelerator.h"
#include "core/sensors/electric/StimTrig.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace channeltest;

namespace {

// 2^60 doubles take 2^63 bytes, one more than INT64 can hold, so a byte count multiplied out in
// INT64 would overflow instead of looking too large.
constexpr INT64 kHuge = INT64(1) << 60;

std::vector<CString> msgs(const testsupport::MessageBoxRecorder& r) { return r.texts(); }

// The current record: a miscellaneous sensor with two balancing entries, three backup and two
// current samples, spectrum C, results A and X and a two-column display summary.
std::vector<BYTE> currentFixture() {
  // Section order: channel information, block B, sensor geometry, balancing, backup, samples,
  // three spectra, three results, display summary. Optional parts follow a 32-bit flag. Writer and
  // reader tests share these bytes, so a change to the layout needs a new version number and a
  // fixture of its own, or existing files stop loading.
  Bytes f;
  f.str("MEGCHANNELQV").i32(20200801);
  f.append(oldInfo(29.5, 30.5)).append(blockB());
  f.str("MISC").i32(450).i32(4).i32(1).append(miscSensor("Resp"));
  f.i32(3).i32(2).i32(1).i32(5).str("B1").f64(0.5).i32(6).str("B2").f64(-0.5);
  // Backup: count 3, flag, values. Samples: count 2, then the current index 1, then flag and
  // values; the index sits between count and flag.
  f.i64(3).i32(1).f64s({1, 2, 3}).i64(2).i64(1).i32(1).f64s({10, 20});
  // One flag for each of the three slots. An empty slot is the flag 0 alone, so the single
  // spectrum lands in slot 1.
  f.i32(0).i32(1).append(emptySpectrum(0.75)).i32(0);
  f.i32(1).append(emptyResult()).i32(0).i32(1).append(emptyResult());
  f.i32(1).i64(500).f64(0.1).i32(0).f64(0.125).i64(10).i64(2);
  f.i32(1);
  f32s(f, {1.5f, 2.5f});
  f.i32(1);
  f32s(f, {-1.5f, -2.5f});
  return f.b;
}

// The channel the current fixture describes, built member by member.
void buildCurrent(CMDChannelqv& c) {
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
  c.infoValue5 = 29.5;
  c.infoValue6 = 30.5;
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
  c.infoValue7 = 31.5;
  c.channelTypeName = "MISC";
  c.channelType = 450;
  ASSERT_EQ(c._replaceGeomHw(CMDChannel::geomMisceSensor), 1);
  static_cast<CMisceSnsrqv*>(c.sensorObject)->sensorName = "Resp";
  c.balanceKind = 3;
  c.balanceCount = 2;
  c.balanceList = new MEG_BalInfo[2];
  c.balanceList[0].index = 5;
  c.balanceList[0].name = "B1";
  c.balanceList[0].value = 0.5;
  c.balanceList[1].index = 6;
  c.balanceList[1].name = "B2";
  c.balanceList[1].value = -0.5;
  // Two samples and three backup values: unequal counts make an exchange of the two visible in the
  // bytes.
  ASSERT_EQ(c.initDataBk(2, 3, false), 1);
  c.getBkData()[0] = 1;
  c.getBkData()[1] = 2;
  c.getBkData()[2] = 3;
  c.samples[0] = 10;
  c.samples[1] = 20;
  c.currentSample = 1;
  c.getSpctmChnlC(true)->m_rangeMean = 0.75;
  c.getWaveAnalyzeResultA(1);
  c.getWaveAnalyzeResultX(1);
  // Filled in by hand and not built from the samples: 500 source samples would give 50 columns of
  // 10, not 2. That is enough for a storage test. Both arrays must hold binCount floats, and the
  // test leaves deleting them to the channel.
  SHOW_SHRINK_DATAF* s = c.getShowShrinkData(1);
  s->sourceCount = 500;
  s->ratio = 0.1;
  s->dirty = 0;
  s->ratioUsed = 0.125;
  s->binSize = 10;
  s->binCount = 2;
  s->binMax = new float[2]{1.5f, 2.5f};
  s->binMin = new float[2]{-1.5f, -2.5f};
}

// infoValue5 and infoValue6 are left out on purpose, because which copy of them counts depends on
// the version; the cases check them separately.
void expectOldInfo(const CMDChannelqv& c) {
  EXPECT_EQ(c.megListIndex, 7);
  EXPECT_EQ(c.infoValue1, 1.5);
  EXPECT_EQ(c.meg2DX, 2.5);
  EXPECT_EQ(c.meg2DY, 3.5);
  EXPECT_EQ(c.flag2, 11);
  EXPECT_EQ(c.highlight, 12);
  EXPECT_EQ(c.flag3, 13);
  EXPECT_EQ(c.infoCount, 14);
  EXPECT_EQ(c.gainAppliedCount, 15);
  EXPECT_EQ(c.infoInt1, 16);
  EXPECT_EQ(c.infoInt2, 17);
  EXPECT_EQ(c.infoValue2, 18.5);
  EXPECT_EQ(c.channelName, CString("MLC11"));
  EXPECT_EQ(c.recordedName, CString("MLC11-1609"));
}

void expectBlockB(const CMDChannelqv& c) {
  EXPECT_EQ(c.sourceIndex, 21);
  EXPECT_EQ(c.dataMin, -4);
  EXPECT_EQ(c.dataMean, 0.25);
  EXPECT_EQ(c.dataMax, 6);
  EXPECT_EQ(c.maxAbsValue, 8);
  EXPECT_EQ(c.physicalMin, -100);
  EXPECT_EQ(c.physicalMax, 100);
  EXPECT_EQ(c.infoText1, CString("text1"));
  EXPECT_EQ(c.infoText2, CString("text2"));
  EXPECT_EQ(c.infoValue5, 29.5);
  EXPECT_EQ(c.infoValue6, 30.5);
  EXPECT_EQ(c.infoValue7, 31.5);
}

// Bytes of a text as the export writes it: UTF-16 code units and one NUL.
std::vector<BYTE> utf16Nul(const std::string& ascii) {
  // Low byte first, then a zero byte, so this holds for ASCII only. "Cz" becomes 43 00 7A 00
  // followed by the two zero bytes of the NUL.
  std::vector<BYTE> out;
  for (char ch : ascii) out.insert(out.end(), {static_cast<BYTE>(ch), 0});
  out.insert(out.end(), {0, 0});
  return out;
}

}  // namespace

TEST(CMDChannel9File, StoresTheCurrentRecordByteForByte) {
  testsupport::MessageBoxRecorder box;
  CMDChannelqv c;
  buildCurrent(c);
  int result = 0;
  // Comparing with fixed bytes catches what a round trip cannot: writer and reader changed in the
  // same way, which would cut off existing files.
  EXPECT_EQ(storeChannel(c, false, &result), currentFixture());
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(box.texts().empty());
}

TEST(CMDChannel9File, LoadsTheCurrentRecord) {
  testsupport::MessageBoxRecorder box;
  CMDChannelqv c;
  fillOther(c);
  // Spectrum A and result C exist beforehand while the record has flag 0 for both, so the null
  // checks further down prove that loading removes them. The acquired record differs: it has no
  // such flags and leaves spectra alone.
  c.getSpctmChnlA(true);
  c.getWaveAnalyzeResultC(1);
  ULONGLONG remaining = 99;
  ASSERT_EQ(loadChannel(c, currentFixture(), false, &remaining), 1);
  EXPECT_EQ(remaining, 0u);
  EXPECT_TRUE(box.texts().empty());
  expectOldInfo(c);
  expectBlockB(c);
  EXPECT_EQ(c.eegListIndex, -1);  // not stored
  EXPECT_EQ(c.channelTypeName, CString("MISC"));
  EXPECT_EQ(c.channelType, 450);
  EXPECT_EQ(c.geomType, 4);
  auto* misc = dynamic_cast<CMisceSnsrqv*>(c.sensorObject);
  ASSERT_NE(misc, nullptr);
  EXPECT_EQ(misc->sensorName, CString("Resp"));
  EXPECT_EQ(c.balanceKind, 3);
  ASSERT_EQ(c.balanceCount, 2);
  EXPECT_EQ(c.balanceList[1].index, 6);
  EXPECT_EQ(c.balanceList[1].name, CString("B2"));
  EXPECT_EQ(c.balanceList[1].value, -0.5);
  EXPECT_EQ(backupOf(c), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(samplesOf(c), (std::vector<double>{10, 20}));
  EXPECT_EQ(c.currentSample, 1);
  EXPECT_EQ(c.spectra[0], nullptr);
  ASSERT_NE(c.spectra[1], nullptr);
  EXPECT_EQ(c.spectra[1]->m_rangeMean, 0.75);
  EXPECT_EQ(c.spectra[2], nullptr);
  EXPECT_NE(c.waveResults[0], nullptr);
  EXPECT_EQ(c.waveResults[1], nullptr);
  EXPECT_NE(c.waveResults[2], nullptr);
  const SHOW_SHRINK_DATAF* s = c.showShrink;
  ASSERT_NE(s, nullptr);
  // An address has no meaning in a file, so source comes back null. That is why the summary does
  // not count as ready although dirty is 0.
  EXPECT_EQ(s->source, nullptr);
  EXPECT_EQ(s->sourceCount, 500);
  EXPECT_EQ(s->ratio, 0.1);
  EXPECT_EQ(s->dirty, 0);
  EXPECT_EQ(s->ratioUsed, 0.125);
  EXPECT_EQ(s->binSize, 10);
  ASSERT_EQ(s->binCount, 2);
  EXPECT_EQ(s->binMax[1], 2.5f);
  EXPECT_EQ(s->binMin[0], -1.5f);
  // A summary read from a file is not drawn from before it is rebuilt.
  EXPECT_EQ(c.isReady4FastBufDraw(0.1), 0);
}

TEST(CMDChannel9File, SecondCopyOfInfoValuesFiveAndSixWins) {
  Bytes f;
  // The channel information carries 1.0 and 2.0, block B 29.5 and 30.5. Both are read into the
  // same members, so the later one stays.
  f.str("MEGCHANNELQV").i32(20200801).append(oldInfo(1.0, 2.0)).append(blockB());
  f.str("").i32(-1).i32(0).i32(0).i32(0).i32(0).i32(0);
  f.i64(0).i32(0).i64(0).i64(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0);
  CMDChannelqv c;
  ASSERT_EQ(loadChannel(c, f.b), 1);
  EXPECT_EQ(c.infoValue5, 29.5);
  EXPECT_EQ(c.infoValue6, 30.5);
}

TEST(CMDChannel9File, OlderVersions) {
  // Empty backup and sample sections: backup count and flag, then sample count, current index and
  // flag. Even an empty section takes up its full set of fields, and leaving one out would shift
  // the rest of the record.
  const Bytes noTime = Bytes().i64(0).i32(0).i64(0).i64(0).i32(0);
  const Bytes noSpectra = Bytes().i32(0).i32(0).i32(0);
  struct Case {
    int version;
    Bytes body;
    std::function<void(const CMDChannelqv&)> check;
  };
  const std::vector<Case> cases = {
      {20080101, Bytes(), [](const CMDChannelqv& c) { EXPECT_EQ(c.channelName, CString("old")); }},
      {20080216, Bytes(),
       [](const CMDChannelqv& c) {
         EXPECT_EQ(c.channelName, CString("old"));
         // This version ends after its number, so the load succeeds and the samples the channel
         // had before remain.
         EXPECT_EQ(samplesOf(c), (std::vector<double>{-1, -2}));
       }},
      {20090726,
       Bytes()
           .append(oldInfo())
           .str("T")
           .i32(0)
           .i32(3)  // kind 3 has no object in this form: no flag follows
           .i32(0)
           .i32(0)
           .i32(0)
           .i64(0)
           .i32(0)
           .i64(2)
           .i64(5)
           .i32(1)
           .f64s({4, 5})
           .append(noSpectra),
       [](const CMDChannelqv& c) {
         expectOldInfo(c);
         // Taken from the channel information, the only place this version stores it. Newer
         // versions overwrite it from block B.
         EXPECT_EQ(c.infoValue5, 19.5);
         EXPECT_EQ(c.channelType, 10);  // type 0 of these files is 10
         EXPECT_EQ(c.geomType, 3);
         EXPECT_EQ(c.sensorObject, nullptr);
         EXPECT_EQ(c.getBkData(), nullptr);
         EXPECT_EQ(c.getBkDataSample(), 0);
         EXPECT_EQ(samplesOf(c), (std::vector<double>{4, 5}));
         EXPECT_EQ(c.currentSample, 1);  // clamped into the samples read
         // This version ends with the spectra, so these members keep what fillOther put there.
         // Loading an older record into a used channel does not reset what the record lacks.
         EXPECT_EQ(c.sourceIndex, -64);
         EXPECT_EQ(c.physicalMin, -69);
         EXPECT_EQ(c.infoText1, CString("oldText1"));
         EXPECT_NE(c.waveResults[0], nullptr);  // results are not in this version
         EXPECT_EQ(c.spectra[0], nullptr);
       }},
      {20140513,
       Bytes()
           .append(oldInfo())
           .str("T")
           .i32(0)
           .i32(4)
           .i32(1)
           .append(miscSensor("M"))
           .i32(1)
           .i32(0)
           .i32(0)
           .append(noTime)
           .append(noSpectra)
           .i32(33)
           .f64s({1, 2, 3, 4}),
       [](const CMDChannelqv& c) {
         expectOldInfo(c);
         // Type 0 stays 0 from this version on; the mapping to 10 applies to the 20090726 record
         // above.
         EXPECT_EQ(c.channelType, 0);
         EXPECT_EQ(c.geomType, 4);
         auto* m = dynamic_cast<CMisceSnsrqv*>(c.sensorObject);
         ASSERT_NE(m, nullptr);
         EXPECT_EQ(m->sensorName, CString("M"));
         EXPECT_EQ(c.balanceKind, 1);
         EXPECT_EQ(c.sampleCount, 0);
         // A sample count of 0 also drops the buffer the channel had before, so the pointer must
         // be null and not merely unused.
         EXPECT_EQ(c.samples, nullptr);
         // A shorter tail than block B: the source index 33, then minimum, mean, maximum and
         // largest magnitude. The physical range and infoValue7 are not in it and keep their
         // earlier values.
         EXPECT_EQ(c.sourceIndex, 33);
         EXPECT_EQ(c.dataMin, 1);
         EXPECT_EQ(c.dataMean, 2);
         EXPECT_EQ(c.dataMax, 3);
         EXPECT_EQ(c.maxAbsValue, 4);
         EXPECT_EQ(c.physicalMin, -69);
         EXPECT_EQ(c.infoValue7, -71);
       }},
      {20150707,
       Bytes()
           .append(oldInfo())
           .str("Trigger")
           .i32(600)
           .i32(3)
           .i32(0)
           .i32(0)
           .i32(0)
           .append(noTime)
           .append(noSpectra)
           .append(blockB()),
       [](const CMDChannelqv& c) {
         expectOldInfo(c);
         // Block B is complete in this version but stands at the end, after the spectra. From
         // 20190609 on it comes directly after the channel information.
         expectBlockB(c);
         EXPECT_EQ(c.channelTypeName, CString("Trigger"));
         EXPECT_EQ(c.geomType, 3);
         // No object flag follows kind 3 in this form. Reading one would take the first balancing
         // field for it and shift everything behind.
         EXPECT_EQ(c.sensorObject, nullptr);
       }},
      {20190112,
       Bytes()
           .append(oldInfo())
           .str("Acc")
           .i32(5)
           .i32(5)  // kind 5 has no object in the 20200730 form
           .i32(0)
           .i32(0)
           .i32(0)
           .append(noTime)
           .append(noSpectra)
           .append(blockB()),
       [](const CMDChannelqv& c) {
         expectBlockB(c);
         EXPECT_EQ(c.channelType, 5);
         EXPECT_EQ(c.geomType, 5);
         EXPECT_EQ(c.sensorObject, nullptr);
       }},
      {20190609,
       Bytes()
           .append(oldInfo(1.0, 2.0))
           .append(blockB())
           .str("EEG")
           .i32(302)
           .i32(2)
           .i32(0)  // kind 2 has its flag; 0: no electrode
           .i32(0)
           .i32(0)
           .i32(0)
           .append(noTime)
           .append(noSpectra)
           .i32(0)
           .i32(1)
           .append(emptyResult())
           .i32(0),
       [](const CMDChannelqv& c) {
         expectBlockB(c);
         EXPECT_EQ(c.geomType, 2);
         EXPECT_EQ(c.sensorObject, nullptr);
         // Results have flags 0, 1, 0 here. The result A made before the load is removed by its 0,
         // unlike in versions without a result section, where it is kept.
         EXPECT_EQ(c.waveResults[0], nullptr);
         EXPECT_NE(c.waveResults[1], nullptr);
         EXPECT_NE(c.showShrink, nullptr);  // no display summary in this version
       }},
      {20190723,
       Bytes()
           .append(oldInfo())
           .append(blockB())
           .str("EEG")
           .i32(302)
           .i32(4)
           .i32(1)
           .append(miscSensor("X"))
           .i32(0)
           .i32(0)
           .i32(0)
           .append(noTime)
           .append(noSpectra)
           .i32(0)
           .i32(0)
           .i32(0)
           .i32(0),
       [](const CMDChannelqv& c) {
         EXPECT_EQ(c.geomType, 4);
         EXPECT_NE(c.sensorObject, nullptr);
         EXPECT_EQ(c.waveResults[0], nullptr);
         // The summary section exists from this version on, so its flag 0 removes the summary made
         // before the load.
         EXPECT_EQ(c.showShrink, nullptr);
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.version);
    testsupport::MessageBoxRecorder box;
    CMDChannelqv c;
    fillOther(c);
    // Result A, spectrum A and a summary are made before each load, so that a case can tell
    // "removed by the record" from "not in this version and kept".
    c.getWaveAnalyzeResultA(1);
    c.getSpctmChnlA(true);
    c.getShowShrinkData(1);
    Bytes f;
    f.str("MEGCHANNELQV").i32(k.version).append(k.body);
    ULONGLONG remaining = 99;
    ASSERT_EQ(loadChannel(c, f.b, false, &remaining), 1);
    EXPECT_EQ(remaining, 0u);
    EXPECT_TRUE(box.texts().empty());
    k.check(c);
  }
}

TEST(CMDChannel9File, NonZeroFlagsReadAsPresent) {
  Bytes f;
  f.str("MEGCHANNELQV").i32(20200801).append(oldInfo()).append(blockB());
  // Sensor flag 2. The flags below are 2, -1, 7, -3, 5, 9, -2 and 4, so a reader comparing with 1
  // would skip data that is there and lose its place.
  f.str("M").i32(450).i32(4).i32(2).append(miscSensor("Two"));
  f.i32(0).i32(1).i32(-1).i32(9).str("B").f64(1.25);
  f.i64(1).i32(7).f64(3).i64(1).i64(0).i32(-3).f64(4);
  f.i32(5).append(emptySpectrum(1.5)).i32(0).i32(0);
  f.i32(0).i32(0).i32(9).append(emptyResult());
  // Summary flag -2, then source count, ratio, dirty, used ratio, column size and a column count
  // of 1. The maxima are flagged with 4 and the minima with 0, so one array can be null although
  // binCount is 1.
  f.i32(-2).i64(0).f64(0).i32(1).f64(0).i64(0).i64(1).i32(4);
  f32s(f, {7.5f});
  f.i32(0);
  CMDChannelqv c;
  ASSERT_EQ(loadChannel(c, f.b), 1);
  EXPECT_NE(dynamic_cast<CMisceSnsrqv*>(c.sensorObject), nullptr);
  ASSERT_EQ(c.balanceCount, 1);
  EXPECT_EQ(c.balanceList[0].value, 1.25);
  EXPECT_EQ(backupOf(c), (std::vector<double>{3}));
  EXPECT_EQ(samplesOf(c), (std::vector<double>{4}));
  ASSERT_NE(c.spectra[0], nullptr);
  EXPECT_EQ(c.spectra[0]->m_rangeMean, 1.5);
  EXPECT_NE(c.waveResults[2], nullptr);
  ASSERT_NE(c.showShrink, nullptr);
  ASSERT_NE(c.showShrink->binMax, nullptr);
  EXPECT_EQ(c.showShrink->binMax[0], 7.5f);
  EXPECT_EQ(c.showShrink->binMin, nullptr);
}

TEST(CMDChannel9File, WrongTagAndUnknownVersion) {
  struct Case {
    Bytes rec;
    const char* message;
  };
  // "MEGCHANNEL" is a prefix of the right tag, so comparing only the shorter length would accept
  // it. 20200802 lies just above the newest version: versions are matched and not merely compared
  // with a lower limit. 20200727 belongs to the acquired archive.
  const std::vector<Case> cases = {
      {Bytes().str("MEGCHANNEL").i32(20200801), "The opened file is not channel file or corrupted!"},
      {Bytes().str("ACQMECHANNELQV").i32(20200727), "The opened file is not channel file or corrupted!"},
      {Bytes().str("MEGCHANNELQV").i32(20200802), "Wrong channel file format!!?"},
      {Bytes().str("MEGCHANNELQV").i32(20200727), "Wrong channel file format!!?"},
  };
  for (const Case& k : cases) {
    testsupport::MessageBoxRecorder box;
    CMDChannelqv c;
    fillOther(c);
    EXPECT_EQ(loadChannel(c, k.rec.b), 0);
    EXPECT_EQ(msgs(box), (std::vector<CString>{k.message}));
    EXPECT_EQ(c.channelName, CString("old"));
  }
}

TEST(CMDChannel9File, NestedRecordFailureStopsTheReader) {
  // A spectrum record with a wrong tag: the reader stops at the spectra, the display summary
  // of the channel stays as it was; versions from 20190609 on add their own message.
  const Bytes badSpectrum = Bytes().i32(1).str("SPCTMTRIALQV").i32(20190609);
  for (int version : {20090726, 20200801}) {
    SCOPED_TRACE(version);
    Bytes f;
    f.str("MEGCHANNELQV").i32(version).append(oldInfo());
    if (version == 20200801) f.append(blockB());
    f.str("T").i32(1).i32(0);
    // The current form writes the object flag for any kind, the older form writes none for kind 0.
    // Adding it to both would shift the older record by four bytes.
    if (version == 20200801) f.i32(0);
    f.i32(0).i32(0).i32(0);
    f.i64(1).i32(1).f64(9).i64(1).i64(0).i32(1).f64(8);
    f.append(badSpectrum).i32(0).i32(0);
    testsupport::MessageBoxRecorder box;
    CMDChannelqv c;
    c.getShowShrinkData(1);
    EXPECT_EQ(loadChannel(c, f.b), 0);
    std::vector<CString> expected = {"This is error in opening channel spectral data!"};
    // The nested reader's message comes first, then the channel reader's own; the order of the
    // vector matters.
    if (version == 20200801) expected.push_back("Wrong channel file format!!?");
    EXPECT_EQ(msgs(box), expected);
    // Nothing is rolled back on failure: the samples are already the new ones while later sections
    // are untouched. A caller has to treat a channel after result 0 as half loaded.
    EXPECT_EQ(samplesOf(c), (std::vector<double>{8}));  // read before the failure
    EXPECT_EQ(c.spectra[0], nullptr);
    EXPECT_NE(c.showShrink, nullptr);
  }
  // A sensor record that refuses itself stops the reader at the sensor geometry.
  Bytes f;
  f.str("MEGCHANNELQV").i32(20200801).append(oldInfo()).append(blockB());
  f.str("M").i32(450).i32(4).i32(1).str("MISCESNSRQV").i32(20200210).i32(2).str("wrong kind");
  f.i32(0).i32(0).i32(0).i64(1).i32(1).f64(9);
  testsupport::MessageBoxRecorder box;
  CMDChannelqv c;
  EXPECT_EQ(loadChannel(c, f.b), 0);
  // Only the last message is compared, which leaves room for the sensor record to report its own
  // refusal before it.
  EXPECT_EQ(msgs(box).back(), CString("Wrong channel file format!!?"));
  EXPECT_EQ(c.sensorObject, nullptr);
  EXPECT_EQ(c.samples, nullptr);
}

TEST(CMDChannel9File, CountsTheFileCannotHoldAreRefusedBeforeAllocating) {
  const Bytes head = Bytes().str("MEGCHANNELQV").i32(20200801).append(oldInfo()).append(blockB());
  const Bytes geom = Bytes().str("T").i32(1).i32(0).i32(0).i32(0).i32(0).i32(0);
  struct Case {
    const char* what;
    Bytes tail;
    std::vector<CString> messages;
  };
  // Each case promises more entries than the record has bytes for: 2^60 doubles or floats, or
  // 2147483647 balancing entries. The count has to be held against the remaining file length
  // before new is called, otherwise a damaged file asks for an impossible allocation. A negative
  // backup count is different: it reads as no backup, its flag is ignored, and the load goes on.
  const std::vector<Case> cases = {
      {"backup", Bytes().append(geom).i64(kHuge).i32(1).f64(1),
       {"Read back up data error!?", "Wrong channel file format!!?"}},
      {"samples", Bytes().append(geom).i64(0).i32(0).i64(kHuge).i64(0).i32(1).f64(1),
       {"Read back up data error!?", "Wrong channel file format!!?"}},
      {"negative-backup", Bytes().append(geom).i64(-5).i32(1).i64(0).i64(0).i32(0).i32(0).i32(0).i32(0).i32(0)
                              .i32(0).i32(0).i32(0),
       {}},
      {"balancing", Bytes().str("T").i32(1).i32(0).i32(0).i32(0).i32(0x7FFFFFFF).i32(1).i32(1),
       {"Wrong channel file format!!?"}},
      {"shrink",
       Bytes().append(geom).i64(0).i32(0).i64(0).i64(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(1)
           .i64(0).f64(0).i32(1).f64(0).i64(0).i64(kHuge).i32(1).i32(0),
       {"Read ShowShrink data error!?", "Wrong channel file format!!?"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    testsupport::MessageBoxRecorder box;
    CMDChannelqv c;
    Bytes f = head;
    f.append(k.tail);
    // A case without messages is one that must load, so the list of messages also decides the
    // expected result.
    EXPECT_EQ(loadChannel(c, f.b), k.messages.empty() ? 1 : 0);
    EXPECT_EQ(msgs(box), k.messages);
    EXPECT_EQ(c.getBkData(), nullptr);
    EXPECT_EQ(c.getBkDataSample(), 0);
    EXPECT_EQ(c.samples, nullptr);
    EXPECT_EQ(c.balanceList, nullptr);
  }
}

TEST(CMDChannel9File, ShortSampleBlockIsRefusedAndCutOffRecordThrows) {
  Bytes f;
  f.str("MEGCHANNELQV").i32(20200801).append(oldInfo()).append(blockB());
  f.str("T").i32(1).i32(0).i32(0).i32(0).i32(0).i32(0);
  // The count says three samples and only two follow; the four extra bytes added next make the
  // shortage a fraction of a value, so rounding to whole values must not hide it.
  f.i64(0).i32(0).i64(3).i64(0).i32(1).f64s({1, 2});
  f.b.resize(f.b.size() + 4, 0);  // 20 of the 24 bytes of three samples
  {
    testsupport::MessageBoxRecorder box;
    CMDChannelqv c;
    EXPECT_EQ(loadChannel(c, f.b), 0);
    EXPECT_EQ(msgs(box), (std::vector<CString>{"Read back up data error!?", "Wrong channel file format!!?"}));
    EXPECT_EQ(c.samples, nullptr);
    EXPECT_EQ(c.sampleCount, 0);
  }
  // A record that ends inside the channel information raises the archive's end-of-file.
  std::vector<BYTE> cut(f.b.begin(), f.b.begin() + 40);
  CMDChannelqv c;
  EXPECT_THROW(loadChannel(c, cut), CArchiveException);
}

TEST(CMDChannel9File, RoundTripOfAFullChannel) {
  testsupport::MessageBoxRecorder box;
  CMDChannelqv c;
  buildCurrent(c);
  // Swaps the miscellaneous sensor for an MEG sensor. Pointers to the former object are invalid
  // afterwards, so the new one is fetched from sensorObject.
  c._replaceGeomHw(CMDChannel::geomMEGSensor);
  auto* sensor = static_cast<CMEGSensorqv*>(c.sensorObject);
  sensor->rawName = "MLC11-1609";
  sensor->showName = "MLC11";
  std::vector<double> wave(1000);
  for (size_t i = 0; i < wave.size(); ++i) wave[i] = 0.5 * static_cast<double>(i) - 7;
  ASSERT_EQ(c.addData(1000, wave.data()), 1000);
  // addData left the same values in both buffers; negating the backup makes sure that an exchange
  // of samples and backup on the way cannot go unnoticed.
  for (INT64 i = 0; i < 1000; ++i) c.getBkData()[i] = -wave[static_cast<size_t>(i)];
  c.currentSample = 999;
  for (int kind = 0; kind < 3; ++kind) {
    CSpctmChnlqv* s = c.getSpctmChnl(true, kind);
    ASSERT_EQ(s->initSpctmSpace(2, 3, 1, 1, 0), 1);
    // Offsets of 10 per kind tell the spectra apart: the last cell is 5, 15 or 25, so a spectrum
    // loaded into the wrong slot fails below.
    for (int i = 0; i < 6; ++i) s->m_pSpctm[0][i] = kind * 10 + i;
  }
  c.getWaveAnalyzeResultC(1);
  // Replaces the hand-made summary from buildCurrent by a built one: 1000 samples at 0.1 give 100
  // columns of 10.
  ASSERT_EQ(c.checkInitBuf4FastDraw(0.1, 1), 1);
  int result = 0;
  const auto bytes = storeChannel(c, false, &result);
  ASSERT_EQ(result, 1);

  CMDChannelqv back;
  fillOther(back);
  ASSERT_EQ(loadChannel(back, bytes), 1);
  EXPECT_TRUE(box.texts().empty());
  expectOldInfo(back);
  expectBlockB(back);
  auto* s2 = dynamic_cast<CMEGSensorqv*>(back.sensorObject);
  ASSERT_NE(s2, nullptr);
  EXPECT_EQ(s2->rawName, CString("MLC11-1609"));
  EXPECT_EQ(back.balanceCount, 2);
  EXPECT_EQ(samplesOf(back), samplesOf(c));
  EXPECT_EQ(backupOf(back), backupOf(c));
  EXPECT_EQ(back.currentSample, 999);
  for (int kind = 0; kind < 3; ++kind) {
    ASSERT_NE(back.spectra[kind], nullptr);
    EXPECT_EQ(back.spectra[kind]->m_timePt, 2);
    EXPECT_EQ(back.spectra[kind]->m_pSpctm[0][5], kind * 10 + 5);
    EXPECT_NE(back.waveResults[kind], nullptr);
  }
  ASSERT_NE(back.showShrink, nullptr);
  EXPECT_EQ(back.showShrink->binCount, 100);
  EXPECT_EQ(back.showShrink->binMax[99], c.showShrink->binMax[99]);
  // The loaded summary has no source address, so it must be rebuilt once before drawing; the
  // requested ratio came with the record.
  EXPECT_EQ(back.initSetBuf4FastDraw(0), 1);  // rebuilt against the samples read
}

TEST(CMDChannel9File, SensorObjectOnlyForKindsOneToFive) {
  // Kind 8 with an object (a state only direct member access makes) is written without it.
  CMDChannelqv c;
  c._replaceGeomHw(CMDChannel::geomMisceSensor);
  c.geomType = 8;
  CMDChannelqv back;
  ASSERT_EQ(loadChannel(back, storeChannel(c)), 1);
  // The kind itself is stored unchecked; only the object is dropped, so kind and object need not
  // go together after a load.
  EXPECT_EQ(back.geomType, 8);
  EXPECT_EQ(back.sensorObject, nullptr);
  // Stimulus/trigger definitions and accelerometers come back in the current form.
  for (int kind : {CMDChannel::geomStimTrig, CMDChannel::geomAccelerator}) {
    CMDChannelqv k;
    ASSERT_EQ(k._replaceGeomHw(kind), 1);
    CMDChannelqv b;
    ASSERT_EQ(loadChannel(b, storeChannel(k)), 1);
    EXPECT_EQ(b.geomType, kind);
    if (kind == CMDChannel::geomStimTrig)
      EXPECT_NE(dynamic_cast<CStimTrigqv*>(b.sensorObject), nullptr);
    else
      EXPECT_NE(dynamic_cast<CSensorAcceleratorqv*>(b.sensorObject), nullptr);
  }
}

TEST(CMDChannel9File, ChannelWithoutSamplesWritesZeroFlagsAndCounts) {
  CMDChannelqv c;
  // An index without any samples. The writer stores it unchanged, as the 4 in the sample section
  // below shows; limiting it to the samples is the reader's part.
  c.currentSample = 4;
  const auto bytes = storeChannel(c);
  Bytes f;
  f.str("MEGCHANNELQV").i32(20200801);
  f.i32(-1).f64(0).f64(0).f64(0).i32(1).i32(0).i32(1).i64(0).i32(0).i32(0).i32(0).f64(0).f64(0).f64(0).str("")
      .str("");
  f.i32(-1).f64s({0, 0, 0, 0, 0, 0}).str("").str("").f64s({0, 0, 0});
  // The starting state in the record: type name "None", type -1 and kind 0, then zeros for flag
  // and balancing. Changing a default in the constructor changes these bytes.
  f.str("None").i32(-1).i32(0).i32(0).i32(0).i32(0).i32(0);
  f.i64(0).i32(0).i64(0).i64(4).i32(0);
  f.i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0);
  EXPECT_EQ(bytes, f.b);
}

TEST(CMDChannel9File, EarliestEntryPoint) {
  CMDChannelqv c;
  const auto written = spectrumtest::storeWith([&](CArchive& ar) { return c.serializeqv_obsolete20071230(ar, true); });
  // Storing writes tag and version and nothing else; none of the channel's members are saved
  // through this entry point.
  EXPECT_EQ(written, Bytes().str("MEGCHANNELQV").i32(20080101).b);
  struct Case {
    Bytes rec;
    bool tag;
    int result;
    std::vector<CString> messages;
  };
  // The result tells only whether the tag was right. An unknown version shows a message and still
  // returns 1, and a wrong tag returns 0. Without the tag argument the version number is the first
  // thing read, as in the second case.
  const std::vector<Case> cases = {
      {Bytes().str("MEGCHANNELQV").i32(20030219), true, 1, {}},
      {Bytes().i32(20021120), false, 1, {}},
      {Bytes().str("MEGCHANNELQV").i32(20080101), true, 1, {"Wrong file format!!?"}},
      {Bytes().str("MEGTRIAL").i32(20030219), true, 0, {"The opened file is not MEG file or corrupted!"}},
  };
  for (const Case& k : cases) {
    testsupport::MessageBoxRecorder box;
    EXPECT_EQ(spectrumtest::loadWith(k.rec.b, [&](CArchive& ar) { return c.serializeqv_obsolete20071230(ar, k.tag); }),
              k.result);
    EXPECT_EQ(msgs(box), k.messages);
  }
}

TEST(CMDChannel9File, TextExport) {
  const double v[4] = {0.5, -1, 2, 4};
  struct Case {
    int kind;
    bool object;
    INT64 first, last;
    int rangeOnly;
    std::string text;
  };
  // The range includes both ends and is limited to the samples: -3 to 2 writes indices 0 to 2, and
  // 2 to 9 writes indices 2 and 3. With rangeOnly 0 the range is ignored and all four values
  // appear. A first index above the last, as in 3 to 1, leaves an empty line and still returns 1.
  const std::vector<Case> cases = {
      {2, true, -3, 2, 1,
       " Cz Samples: 4 Electrode_Position: 1.000000 2.500000 -3.000000 \n0.500000 -1.000000 2.000000 \n"},
      {2, false, 0, 0, 0, " Cz Samples: 4 No_EEEG_Electrode_Info\n0.500000 -1.000000 2.000000 4.000000 \n"},
      {3, true, 2, 9, 1, " Cz Samples: 4 Stim_trig: Trig AcqTrig \n\n2.000000 4.000000 \n"},
      {3, false, 3, 1, 1, " Cz Samples: 4 No_Stimulation_Info\n\n"},
      {4, true, 0, 0, 1, " Cz Samples: 4 Resp\n0.500000 \n"},
      {4, false, 0, 0, 1, " Cz Samples: 4 No_Misc_Channel_Info\n0.500000 \n"},
      {1, false, 0, 0, 1, " Cz Samples: 4 No_MEG_Sensor_Info\n0.500000 \n"},
      {1, true, 0, 0, 1, " Cz Samples: 4 Coil_Position: 0.000000 0.000000 0.000000 \n0.500000 \n"},
      {5, true, 0, 0, 1, " Cz Samples: 4 \n0.500000 \n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    CMDChannelqv c;
    c.channelName = "Cz";
    ASSERT_EQ(c.addData(4, v), 4);
    if (k.object) {
      ASSERT_EQ(c._replaceGeomHw(k.kind), 1);
      if (auto* e = dynamic_cast<CEEGelectrodeqv*>(c.sensorObject)) {
        e->position[0] = 1;
        e->position[1] = 2.5;
        e->position[2] = -3;
      }
      if (auto* m = dynamic_cast<CMisceSnsrqv*>(c.sensorObject)) m->sensorName = "Resp";
    } else {
      // Sets the kind without an object, so the export must test sensorObject before using it and
      // write the "No_" text instead.
      c.geomType = k.kind;
    }
    CMemFile f;
    EXPECT_EQ(c.exportMEGData2TxtFile(f, k.first, k.last, k.rangeOnly), 1);
    EXPECT_EQ(f.GetData(), utf16Nul(k.text));
  }
}

// Samples kept as counts with the size of one count (a CTF channel) are written in the unit:
// count times factor; a channel without a factor writes its samples as they are (above).
TEST(CMDChannel9File, TextExportWritesTheValuesInTheChannelsUnit) {
  const double counts[3] = {1000, -2, 0};
  CMDChannelqv c;
  c.channelName = "MLC11";
  ASSERT_EQ(c.addData(3, counts), 3);
  c.geomType = 5;
  // 1000 x -0.25 = -250 and -2 x -0.25 = 0.5. The third product, 0 x -0.25, is negative zero in
  // IEEE arithmetic and would print as -0.000000, while the expected text has no minus sign. The
  // unit name does not appear in the text.
  c.setUnit(-0.25, CString("femtotesla"));
  CMemFile f;
  EXPECT_EQ(c.exportMEGData2TxtFile(f, 0, 0, 0), 1);
  EXPECT_EQ(f.GetData(), utf16Nul(" MLC11 Samples: 3 \n-250.000000 0.500000 0.000000 \n"));
}

TEST(CMDChannel9File, ValueExports) {
  CMemFile f;
  CMDChannelqv c;
  c.channelName = "MLC11";
  EXPECT_EQ(c.exportSnsrInf2TxtFile(f), 1);
  EXPECT_EQ(CMDChannel9File::exportCString(f, "abc"), 1);
  EXPECT_EQ(CMDChannel9File::exportDWORD(f, 42), 1);
  EXPECT_EQ(CMDChannel9File::exportDouble(f, 0.5), 1);
  // Each export call ends its text with a NUL of its own, so the file holds NULs between the
  // values and is not one continuous string.
  std::vector<BYTE> expected = utf16Nul("MLC11 \n");
  for (const char* t : {"abc \n", "42 \n", "0.50000000000000000000000000000000 \n"}) {
    const auto part = utf16Nul(t);
    expected.insert(expected.end(), part.begin(), part.end());
  }
  EXPECT_EQ(f.GetData(), expected);
  EXPECT_EQ(c.export_importChalData(&f, true), 1);
}

TEST(CMDChannel9File, GeometryKindIsCheckedBeforeAnObjectIsRead) {
  // Current form: a flag beside a kind outside 1 to 5 is read and ignored; no sensor record
  // follows it. 20200730 form: a stimulus/trigger definition is stored for kind 3.
  CStimTrigqv trig;
  trig.trigName = "T7";
  const Bytes trigRecord{spectrumtest::storeWith([&](CArchive& ar) { return trig.serializeqv(ar); })};
  struct Case {
    int version;
    Bytes geom;
    int kind;
    bool object;
  };
  // In the first case a balancing entry directly follows the ignored flag, so a reader that tried
  // to load a sensor for kind 9 would consume it. The last two cases share a version: kind 3 has a
  // flag and an object, kind 5 goes straight on to the three balancing fields.
  const std::vector<Case> cases = {
      {20200801, Bytes().str("X").i32(700).i32(9).i32(1).i32(0).i32(1).i32(1).i32(2).str("Q").f64(0.5), 9, false},
      {20200801, Bytes().str("X").i32(700).i32(-2).i32(1).i32(0).i32(0).i32(0), -2, false},
      {20190723, Bytes().str("X").i32(600).i32(3).i32(1).append(trigRecord).i32(0).i32(0).i32(0), 3, true},
      {20190723, Bytes().str("X").i32(600).i32(5).i32(0).i32(0).i32(0), 5, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.kind);
    Bytes f;
    f.str("MEGCHANNELQV").i32(k.version).append(oldInfo()).append(blockB()).append(k.geom);
    f.i64(0).i32(0).i64(0).i64(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0);
    testsupport::MessageBoxRecorder box;
    CMDChannelqv c;
    ULONGLONG remaining = 99;
    ASSERT_EQ(loadChannel(c, f.b, false, &remaining), 1);
    // Zero bytes left shows that the flag was read exactly when the form has one; a skipped or
    // extra field would move the end of the record.
    EXPECT_EQ(remaining, 0u);
    EXPECT_EQ(c.geomType, k.kind);
    if (k.object) {
      auto* t = dynamic_cast<CStimTrigqv*>(c.sensorObject);
      ASSERT_NE(t, nullptr);
      EXPECT_EQ(t->trigName, CString("T7"));
    } else {
      EXPECT_EQ(c.sensorObject, nullptr);
    }
  }
}
