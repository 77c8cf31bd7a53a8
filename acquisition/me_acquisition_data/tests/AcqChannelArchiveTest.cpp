// The channel archive against its byte fixture, round trips, damaged archives, text export.
#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "acquisition/me_acquisition_data/ElectrodeStatusqv.h"
#include "acquisition/me_acquisition_data/tests/ChannelSamples.h"
#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/File.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/electric/SensorAccelerator.h"
#include "core/sensors/electric/SensorAnalog.h"
#include "core/sensors/electric/StimTrig.h"
#include "testsupport/TestSupport.h"

#include "acquisition/me_acquisition_data/tests/data/AcqChannelFixture.inc"

namespace {

// Every call gives a fresh copy of the fixture, so a test may patch or cut its bytes without
// touching what the next test reads.
std::vector<BYTE> fixture() { return std::vector<BYTE>(kAcqChannelFixture, kAcqChannelFixture + sizeof(kAcqChannelFixture)); }

// Archives ch into memory and hands the bytes over. The archive buffers its output, so it is
// closed, and its scope left, before Detach takes the file's content; detaching earlier could miss
// the last bytes.
std::vector<BYTE> store(CMeAcgChannelqv& ch) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    EXPECT_EQ(ch.serializeAcqqv(ar), 1);
    ar.Close();
  }
  return file.Detach();
}

// Loads bytes into ch: the result, or -1 when the archive threw.
int load(CMeAcgChannelqv& ch, const std::vector<BYTE>& bytes) {
  // Two kinds of failure stay apart: 0 is the reader's own refusal, -1 an archive exception such
  // as an early end of file. Only CArchiveException is caught; anything else thrown would fail the
  // test.
  CMemFile file(bytes);
  CArchive ar(&file, CArchive::load);
  try {
    return ch.serializeAcqqv(ar);
  } catch (CArchiveException&) {
    return -1;
  }
}


// A channel whose every archived field differs from the fixture's.
void makeOther(CMeAcgChannelqv& ch) {
  // The geometry comes first because _initGeomHw can reset channelType and channelTypeName, as
  // InitAndCleanGeometry shows for kind 6; set before it, the two values might be lost.
  ch._initGeomHw(3);
  ch.channelType = 602;
  ch.channelTypeName = "Trig";
  const double v[2] = {9, 8};
  ch.addData(2, v);
  ch.showName = "before";
  ch.megListNumber = 99;
}

// Patches with memcpy since the count fields may lie at unaligned offsets. Nothing checks the
// range: `at` plus the width of the value must stay inside b.
void putI32(std::vector<BYTE>& b, size_t at, int32_t v) { std::memcpy(b.data() + at, &v, 4); }
void putI64(std::vector<BYTE>& b, size_t at, int64_t v) { std::memcpy(b.data() + at, &v, 8); }

// Offsets of the fixture's count fields (see scripts/make_acq_channel_fixtures.py).
size_t cstringBytes(size_t units) { return 4 + 2 * units; }
// A stored string takes four bytes plus two per UTF-16 unit, so the 14-unit tag fills 32 bytes and
// the 4-byte version follows: section 1 starts at 36. Each constant below builds on the one
// before, so their order matters and a change in layout moves all later offsets.
const size_t kSection1 = cstringBytes(14) + 4;
// The fixed fields take 84 bytes, "AUX1" 12 and "raw-AUX1" 20, so section 2 starts at 36 + 116 =
// 152.
const size_t kSection2 = kSection1 + 4 + 8 + 16 + 12 + 8 + 4 + 8 + 8 + 16 + cstringBytes(4) + cstringBytes(8);
// "Analog" takes 16 bytes and 16 more precede the count: 152 + 32 = 184.
const size_t kBalCount = kSection2 + cstringBytes(6) + 12 + 4;
// The 4-byte count and 4-byte flag are followed by two entries of 20 bytes, each with a two-unit
// name: 184 + 8 + 40 = 232. The fixture's names must keep that length.
const size_t kSection3 = kBalCount + 8 + (4 + cstringBytes(2) + 8) * 2;
// An 8-byte backup count, its 4-byte flag and three doubles come first: 232 + 36 = 268.
const size_t kWaveCount = kSection3 + 8 + 4 + 24;

}  // namespace

TEST(AcqChannelArchive, ReadsTheFixtureFieldByField) {
  CMeAcgChannelqv ch;
  // Set before loading, so that the check at the end can tell a status object left alone from one
  // that was reset or replaced.
  ch.getAcqDataStatus(1)->impedance = 5.0;
  ASSERT_EQ(load(ch, fixture()), 1);
  EXPECT_EQ(ch.megListNumber, 7);
  // All eight bytes differ, so a reader that dropped the upper half or swapped bytes would be
  // caught.
  EXPECT_EQ(ch.chnlInfoValue1, 0x0123456789ABCDEFLL);
  EXPECT_EQ(ch.meg2DPosX, 0.25);
  EXPECT_EQ(ch.meg2DPosY, -0.5);
  EXPECT_EQ(ch.chnlInfoInt4, 41);
  EXPECT_EQ(ch.chnlInfoInt3, 31);
  EXPECT_EQ(ch.chnlInfoInt5, 51);
  EXPECT_EQ(ch.chnlInfoValue4, -2);
  EXPECT_EQ(ch.gainDirApplied, 1);
  EXPECT_EQ(ch.chnlInfoInt1, 11);
  EXPECT_EQ(ch.chnlInfoInt2, 21);
  EXPECT_EQ(ch.geomScale, 2.5);
  EXPECT_EQ(ch.showName, "AUX1");
  EXPECT_EQ(ch.rawName, "raw-AUX1");
  EXPECT_EQ(ch.channelTypeName, "Analog");
  EXPECT_EQ(ch.channelType, 420);
  EXPECT_EQ(ch.geomType, 6);  // an analog sensor: the kind only
  EXPECT_EQ(ch.geomHw, nullptr);
  EXPECT_EQ(ch.megBalParam, 9);
  // An assertion that stops the test, because the lines after it index the table up to entry 1.
  ASSERT_EQ(ch.getMegChnlNumBal(), 2);
  EXPECT_EQ(ch.megBalInf[0].index, 3);
  EXPECT_EQ(ch.megBalInf[0].name, "G1");
  EXPECT_EQ(ch.megBalInf[1].value, -8.0);
  // Three backup samples against four working ones: the two arrays carry their own counts in the
  // archive.
  EXPECT_EQ(backup(ch), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(wave(ch), (std::vector<double>{-1.5, 0, 1.5, 3}));
  EXPECT_EQ(ch.currentSample, 2);
  EXPECT_EQ(ch.rangeWord, 5);
  EXPECT_EQ(ch.dataMin, -1.5);
  EXPECT_EQ(ch.dataMean, 0.75);
  EXPECT_EQ(ch.dataMax, 3.0);
  EXPECT_EQ(ch.dataMaxAbs, 3.0);
  EXPECT_EQ(ch.digitalMin, -32768.0);
  EXPECT_EQ(ch.digitalMax, 32767.0);
  EXPECT_EQ(ch.rangeText1, "uV");
  EXPECT_EQ(ch.rangeText2, "note");
  EXPECT_EQ(ch.rangeValue1, 1.25);  // the range block's values win over section 1's
  EXPECT_EQ(ch.rangeValue2, 2.25);
  EXPECT_EQ(ch.rangeValue3, 3.25);
  EXPECT_EQ(ch.acqDataStatus->impedance, 5.0);  // not part of the archive
}

TEST(AcqChannelArchive, WritesTheFixtureBytes) {
  CMeAcgChannelqv ch;
  ASSERT_EQ(load(ch, fixture()), 1);
  // The writer puts the range values it holds into section 1 too, where the fixture has others.
  std::vector<BYTE> expected = fixture();
  const double section1Values[2] = {1.25, 2.25};
  // The two doubles are the last fixed fields of section 1: 4 + 8 + 16 + 12 + 8 + 4 + 8 + 8 = 68
  // bytes precede them, and the name strings follow.
  std::memcpy(expected.data() + kSection1 + 68, section1Values, 16);
  EXPECT_EQ(store(ch), expected);
}

// Stores a channel, loads it into a new one and stores that again. The closing byte comparison
// also covers archived fields that no expectation here names.
TEST(AcqChannelArchive, RoundTripsObjectsAndLengths) {
  struct Case {
    int kind;
    LONGLONG n, nBk;
  } cases[] = {{0, 0, 0}, {1, 3, 3}, {2, 4, 2}, {3, 2, 0}, {4, 1, 1}, {5, 3, 3}};
  for (const Case& c : cases) {
    CMeAcgChannelqv ch;
    ch._initGeomHw(c.kind);
    // For kind 5 the object is linked by hand, so geomType has to be set along with geomHw; the
    // two fields must agree for the kind to be written and read back.
    if (c.kind == 5) {
      ch.geomHw = new CSensorAcceleratorqv;
      ch.geomType = 5;
    }
    ch.channelType = 100 + c.kind;
    // With n = 0 no buffer is made, so the case covers a channel without arrays. The other cases
    // mix equal, shorter and missing backups, such as 4 working samples with 2 in the backup.
    if (c.n) ch.initDataBk(c.n, c.nBk, true);
    // Halves and whole numbers are exact in binary, which lets the arrays be compared with ==
    // after the round trip.
    for (LONGLONG i = 0; i < c.n; ++i) ch.dataWave[i] = 0.5 * static_cast<double>(i) - 1;
    for (LONGLONG i = 0; i < c.nBk; ++i) ch.bkData[i] = static_cast<double>(i) + 10;
    ch.currentSample = c.n ? c.n - 1 : 0;
    ch.gainDirApplied = 3;
    if (auto* e = dynamic_cast<CEEGelectrodeqv*>(ch.geomHw)) e->givenName = "Fp1";
    const std::vector<BYTE> bytes = store(ch);

    CMeAcgChannelqv back;
    ASSERT_EQ(load(back, bytes), 1) << c.kind;
    EXPECT_EQ(back.getGeomType(), c.kind);
    EXPECT_EQ(back.geomType, c.kind);
    EXPECT_EQ(back.channelType, 100 + c.kind);
    EXPECT_EQ(wave(back), wave(ch));
    EXPECT_EQ(backup(back), backup(ch));
    EXPECT_EQ(back.totalSample, c.n);
    EXPECT_EQ(back.bkDataSample, c.nBk);
    EXPECT_EQ(back.currentSample, ch.currentSample);
    EXPECT_EQ(back.gainDirApplied, 3);
    if (c.kind == 2) {
      const auto* e = dynamic_cast<const CEEGelectrodeqv*>(back.geomHw);
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(e->givenName, "Fp1");
    }
    EXPECT_EQ(store(back), bytes) << c.kind;
  }
}

TEST(AcqChannelArchive, AnalogSensorIsStoredAsItsKindOnly) {
  CMeAcgChannelqv ch;
  ch.geomHw = new CSensorAnalogqv;
  // Kind 6 keeps its number but loses its object in the archive, so after loading geomType can be
  // nonzero while geomHw is null. Code that follows geomHw has to test the pointer, not the kind.
  ch.geomType = 6;
  CMeAcgChannelqv back;
  ASSERT_EQ(load(back, store(ch)), 1);
  EXPECT_EQ(back.geomType, 6);
  EXPECT_EQ(back.geomHw, nullptr);
}

TEST(AcqChannelArchive, RefusesForeignTagsAndVersions) {
  testsupport::MessageBoxRecorder boxes;
  std::vector<BYTE> other = fixture();
  // "MEGCHANNELQV": another channel format of the system.
  CMemFile tagFile;
  {
    CArchive ar(&tagFile, CArchive::store);
    ar << CString("MEGCHANNELQV") << 20200727;
    ar.Close();
  }
  CMeAcgChannelqv ch;
  makeOther(ch);
  EXPECT_EQ(load(ch, tagFile.Detach()), 0);
  EXPECT_EQ(boxes.last(), "The opened file is not channel file or corrupted!");
  // The version sits in the four bytes just before section 1. The tag stays valid here, so the
  // reader gets past its first check and fails on the second, with the other message.
  putI32(other, kSection1 - 4, 20200728);
  EXPECT_EQ(load(ch, other), 0);
  EXPECT_EQ(boxes.last(), "Wrong channel file format!!?");
  EXPECT_EQ(ch.showName, "before");
}

// Cuts each archive at every length from 0 to one byte short and demands that a failed load
// changes nothing. A reader that wrote into the channel before it had read everything would fail
// here.
TEST(AcqChannelArchive, EveryTruncationLeavesTheChannelUnchanged) {
  testsupport::MessageBoxRecorder boxes;
  // The fixture, and archives with a nested sensor and electrode object.
  std::vector<std::vector<BYTE>> archives = {fixture()};
  for (int kind : {1, 2}) {
    CMeAcgChannelqv withObject;
    withObject._initGeomHw(kind);
    const double v[3] = {1, 2, 3};
    withObject.addData(3, v);
    archives.push_back(store(withObject));
  }
  CMeAcgChannelqv reference;
  makeOther(reference);
  // The stored bytes serve as a snapshot of the archived state; comparing them later covers every
  // archived field at once.
  const std::vector<BYTE> before = store(reference);
  for (const std::vector<BYTE>& full : archives) {
    for (size_t len = 0; len < full.size(); ++len) {
      // A new channel for each length, so that damage done by one failed load cannot carry over
      // into the next.
      CMeAcgChannelqv ch;
      makeOther(ch);
      const int r = load(ch, std::vector<BYTE>(full.begin(), full.begin() + static_cast<long>(len)));
      // Either failure is accepted: depending on where the cut falls, the reader refuses with 0 or
      // the archive throws, which load turns into -1.
      EXPECT_NE(r, 1) << len << " of " << full.size();
      EXPECT_EQ(store(ch), before) << len << " of " << full.size();
    }
  }
}

TEST(AcqChannelArchive, CountsTheDataContradictAreRefusedBeforeAllocating) {
  testsupport::MessageBoxRecorder boxes;
  // `wide` tells an 8-byte count from a 4-byte one, and a null `message` marks the case that ends
  // in an archive exception instead of a message box. A backup count of 2^28 doubles would mean 2
  // GiB, so the count has to be judged before memory is asked for.
  struct Case {
    const char* what;
    size_t at;
    bool wide;
    int64_t value;
    const char* message;
  } cases[] = {
      {"backup count", kSection3, true, 1LL << 28, "Read back up data error!?"},
      {"backup count negative", kSection3, true, -5, "Read back up data error!?"},
      {"backup count past 2^29", kSection3, true, 1LL << 40, "Read back up data error!?"},
      {"working count", kWaveCount, true, 1000, "Read back up data error!?"},
      {"working count huge", kWaveCount, true, 0x7FFFFFFFFFFFLL, "Read back up data error!?"},
      {"balancing count", kBalCount, false, 0x7FFFFFFF, nullptr},
  };
  CMeAcgChannelqv reference;
  makeOther(reference);
  const std::vector<BYTE> before = store(reference);
  for (const Case& c : cases) {
    std::vector<BYTE> bytes = fixture();
    // The balancing count is only four bytes wide; an 8-byte write there would also overwrite the
    // table flag behind it.
    if (c.wide)
      putI64(bytes, c.at, c.value);
    else
      putI32(bytes, c.at, static_cast<int32_t>(c.value));
    CMeAcgChannelqv ch;
    makeOther(ch);
    // Emptied for each case, so that last() and count() speak of this load and not of an earlier
    // one.
    boxes.clear();
    if (c.message) {
      EXPECT_EQ(load(ch, bytes), 0) << c.what;
      EXPECT_EQ(boxes.last(), c.message) << c.what;
    } else {
      EXPECT_EQ(load(ch, bytes), -1) << c.what;  // the archive's end of file, before allocating
      EXPECT_EQ(boxes.count(), 0u) << c.what;
    }
    EXPECT_EQ(store(ch), before) << c.what;
  }
}

// A negative balancing count brings no table; the count is kept as stored and the reader goes on.
TEST(AcqChannelArchive, NegativeBalancingCountReadsNoTable) {
  std::vector<BYTE> bytes = fixture();
  putI32(bytes, kBalCount, -1);  // the table flag after it stays 1; its two entries go
  // The cut starts behind the 4-byte count and the 4-byte flag and ends at section 3, which
  // removes the 40 bytes of the two entries. If the reader still expected a table, it would take
  // section 3 for entries.
  bytes.erase(bytes.begin() + static_cast<long>(kBalCount + 8), bytes.begin() + static_cast<long>(kSection3));
  CMeAcgChannelqv ch;
  testsupport::MessageBoxRecorder boxes;
  ASSERT_EQ(load(ch, bytes), 1);
  EXPECT_EQ(boxes.count(), 0u);
  // The count can be -1 while the table is null, so a nonzero count alone does not prove that
  // megBalInf may be indexed.
  EXPECT_EQ(ch.megChnlNumBal, -1);
  EXPECT_EQ(ch.megBalInf, nullptr);
}

TEST(AcqChannelArchive, AFlagOfZeroLeavesNoArrayAndNoCount) {
  std::vector<BYTE> bytes = fixture();
  // Working samples: count 4, position 2, flag 0, and the block removed.
  putI32(bytes, kWaveCount + 16, 0);
  bytes.erase(bytes.begin() + static_cast<long>(kWaveCount + 20), bytes.begin() + static_cast<long>(kWaveCount + 52));
  CMeAcgChannelqv ch;
  ASSERT_EQ(load(ch, bytes), 1);
  EXPECT_EQ(ch.dataWave, nullptr);
  // The archive still says 4, but without a block the length becomes 0, so the length never
  // promises samples that are not there.
  EXPECT_EQ(ch.totalSample, 0);
  EXPECT_EQ(ch.addV(1.0), -1);
  EXPECT_EQ(backup(ch), (std::vector<double>{1, 2, 3}));
}

namespace {
std::u16string textOf(const std::vector<BYTE>& bytes) {
  std::u16string s;
  // Joins little-endian byte pairs into UTF-16 units; an odd byte at the end is dropped.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) s.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
  return s;
}
}  // namespace

TEST(AcqChannelArchive, TextExport) {
  CMeAcgChannelqv ch;
  ch.showName = "Trig1";
  ch._initGeomHw(3);
  // The cast relies on _initGeomHw(3) having linked a CStimTrigqv.
  static_cast<CStimTrigqv*>(ch.geomHw)->acqTrigName = "AcqTrig";
  const double v[4] = {1, 2.5, -3, 4};
  ch.addData(4, v);
  // With useRange 0 the bounds are ignored and all four samples are written. Otherwise they are
  // clamped to the data: -2..1 gives samples 0 and 1, 2..10 gives 2 and 3. A reversed window such
  // as 3..1 writes no samples, yet still reports success.
  struct Case {
    LONGLONG first, last;
    int useRange;
    const char16_t* samples;
  } cases[] = {{0, 0, 0, u"1.000000 2.500000 -3.000000 4.000000 "},
               {-2, 1, 1, u"1.000000 2.500000 "},
               {2, 10, 1, u"-3.000000 4.000000 "},
               {3, 1, 1, u""}};
  for (const Case& c : cases) {
    CMemFile file;
    EXPECT_EQ(ch.exportMEGData2TxtFile(file, c.first, c.last, c.useRange), 1);
    std::u16string expected = u" Trig1 Samples: 4 AcqTrig\n";
    expected += c.samples;
    expected += u"\n";
    // The export ends with a null unit. It is pushed separately because appending a string literal
    // stops at its terminator.
    expected.push_back(u'\0');
    EXPECT_EQ(textOf(file.Detach()), expected) << c.first;
  }
  struct Kind {
    int kind;
    const char16_t* header;
  } kinds[] = {{0, u" X Samples: 0 Unknown Geometry\n"},
               {1, u" X Samples: 0 Coil_Position: 0.000000 0.000000 0.000000 \n"},
               {2, u" X Samples: 0 Electrode_Position: 0.000000 0.000000 0.000000 \n"},
               {4, u" X Samples: 0 Miscellaneous\n"}};
  for (const Kind& k : kinds) {
    CMeAcgChannelqv one;
    one.showName = "X";
    one._initGeomHw(k.kind);
    CMemFile file;
    one.exportMEGData2TxtFile(file, 0, 0, 0);
    std::u16string expected = k.header;
    expected += u"\n";
    expected.push_back(u'\0');
    EXPECT_EQ(textOf(file.Detach()), expected) << k.kind;
  }
  CMeAcgChannelqv bare;
  bare.geomType = 3;  // kind without object
  bare.showName = "Y";
  CMemFile file;
  bare.exportMEGData2TxtFile(file, 0, 0, 0);
  EXPECT_EQ(textOf(file.Detach()), std::u16string(u" Y Samples: 0 No_Trig_Info\n\n") + u'\0');

  CMemFile small;
  CMeAcgChannelqv::exportCString(small, "ab");
  CMeAcgChannelqv::exportDWORD(small, 42);
  CMeAcgChannelqv::exportDouble(small, 0.5);
  // Each helper puts a space and a newline after its value, and a double gets 32 decimals. Unlike
  // the channel export, they write no closing null unit.
  EXPECT_EQ(textOf(small.Detach()), u"ab \n42 \n0.50000000000000000000000000000000 \n");
}
