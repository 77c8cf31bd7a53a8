// The "SNDSTIMPARMQV" record of the auditory item and the "STIMFACEAUDITORY" record of its
// facade: hand-built bytes, the nested 3D settings and sound records, round trip, the four read
// versions, refusals with their messages, and truncation at every byte leaving the object as
// it was.
#include "stimulus/items/HearingStimuli/StimParaAuditory.h"

#include "AuditoryTestSupport.h"
#include "stimulus/items/HearingStimuli/StimFaceAuditory.h"
#include "stimulus/sound/SoundDeck/DirectSnd3DBuff.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using testsupport::Bytes;
using testsupport::MessageBoxRecorder;

namespace {

Bytes& f32(Bytes& b, float v) { return b.raw(&v, 4); }

// The default trigger package: sending, NT1 and PP1 enabled with value 1.
Bytes defaultTriggerPackage() {
  Bytes b;
  b.str("TRIGGERPACKAGE").i32(20220722).i32(1);
  for (int pass = 0; pass < 2; ++pass)
    for (int r = 0; r < kTrigRouteCount; ++r) b.i32(r == kTrigRouteNT1 || r == kTrigRoutePP1 ? 1 : 0);
  return b;
}

// "STIMPARA" of an auditory item with its defaults, except name, trials and times.
Bytes stimPara() {
  Bytes b;
  b.str("STIMPARA").i32(20140908).append(defaultTriggerPackage());
  b.u8(1).u8(0).u8(0).i32(0).i32(-1).i32(12).i32(0);
  f32(b, 400.0f);  // interval
  f32(b, 900.0f);  // stimulus time
  b.str("Tone").str("NON").u32(0).u32(0).i32(2000).i32(0).i32(0).i32(1);
  b.u32(0).u32(0).i32(0);
  b.i32(0);  // no self-random times
  return b;
}

// The record with mode, source kind and ear, no 3D settings and a holder without sound.
Bytes record(int version, int mode, int kind, int ear) {
  Bytes b;
  b.str("SNDSTIMPARMQV").i32(version).append(stimPara()).i32(mode).i32(kind).i32(ear).i32(0);
  b.str("SNDSTIMPARMQV").i32(20140908).i32(0);
  return b;
}

void mark(CStimParaqvAuditoryqv& item) {
  item.setStimName(CString("Tone"));
  item.setTrial(12);
  item.m_fIntvlTime = 400.0f;
  item.m_fStimTime = 900.0f;
}

std::vector<BYTE> stored(CStimParaqvAuditoryqv& item) {
  return testsupport::storeWith([&](CArchive& ar) { return item.serialize(ar); });
}

int load(CStimParaqvAuditoryqv& item, const std::vector<BYTE>& bytes, ULONGLONG* remaining = nullptr) {
  return testsupport::loadWith(bytes, [&](CArchive& ar) { return item.serialize(ar); }, remaining);
}

// An item with a sound, mode 3, a moved 3D source and ear 1.
void markFull(CStimParaqvAuditoryqv& item) {
  mark(item);
  CSoundBankx sound;
  audtest::setLevelSound(sound, 441, 1, 500);
  ASSERT_EQ(item.setSndData(&sound), 1);
  item.setEar(1);
  item.setSoundMode(3);
  ASSERT_EQ(item.sndData2DirectSnd3D(), 1);  // without a device: the object holds only settings
  item.get3DBuffer()->getSet3DBufferParam().vPosition = {1.0f, 2.0f, 3.0f};
  item.get3DBuffer()->getSet3DBufferParam().flMinDistance = 0.5f;
}

}  // namespace

TEST(AuditoryArchive, StoresVersion20140908ByteForByte) {
  audtest::RunState state;
  CStimParaqvAuditoryqv item;
  mark(item);
  item.setEar(2);
  EXPECT_EQ(stored(item), record(20140908, 2, 0, 2).b);

  // With 3D settings and a sound, the nested records follow as their own classes write them.
  MessageBoxRecorder boxes;
  CStimParaqvAuditoryqv full;
  markFull(full);
  Bytes expected;
  expected.str("SNDSTIMPARMQV").i32(20140908).append(stimPara()).i32(3).i32(2).i32(1).i32(1);
  expected.append(testsupport::storeWith([&](CArchive& ar) { return full.get3DBuffer()->serialize(ar); }));
  expected.str("SNDSTIMPARMQV").i32(20140908).i32(1);
  expected.append(testsupport::storeWith([&](CArchive& ar) { return full.getSndHolder().getSoundBank(0)->serialize(ar); }));
  EXPECT_EQ(stored(full), expected.b);
}

TEST(AuditoryArchive, RoundTripKeepsEveryStoredField) {
  audtest::RunState state;
  MessageBoxRecorder boxes;
  CStimParaqvAuditoryqv full;
  markFull(full);
  boxes.clear();  // the 3D buffer without a device says so
  const std::vector<BYTE> bytes = stored(full);
  CStimParaqvAuditoryqv back;
  back.setListItemId(5);
  ULONGLONG remaining = 99;
  ASSERT_EQ(load(back, bytes, &remaining), 1);
  EXPECT_EQ(remaining, 0u);
  EXPECT_EQ(back.getStimName(), CString("Tone"));
  EXPECT_EQ(back.getTrial(), 12);
  EXPECT_EQ(back.getStimTime(), 900.0f);
  EXPECT_EQ(back.getIntvlTime(), 400.0f);
  EXPECT_EQ(back.getSoundMode(), 3);
  EXPECT_EQ(back.getSourceKind(), 2);
  EXPECT_EQ(back.getEar(), 1);
  EXPECT_EQ(back.getListItemId(), -1);  // the load clears the list position
  ASSERT_NE(back.get3DBuffer(), nullptr);
  EXPECT_EQ(back.get3DBuffer()->getSet3DBufferParam().vPosition.y, 2.0f);
  EXPECT_EQ(back.get3DBuffer()->getSet3DBufferParam().flMinDistance, 0.5f);
  EXPECT_EQ(back.getSndDataSize(), 882u);
  EXPECT_FLOAT_EQ(back.getPlayTime(), 10.0f);
  EXPECT_EQ(stored(back), bytes);
  EXPECT_TRUE(boxes.texts().empty());
}

TEST(AuditoryArchive, ReadsTheOlderVersions) {
  audtest::RunState state;
  MessageBoxRecorder boxes;
  // 20040318 and 20050816: empty bodies, read as success, the item as it was.
  for (int version : {20040318, 20050816}) {
    CStimParaqvAuditoryqv item;
    item.setStimName(CString("Kept"));
    Bytes b;
    b.str("SNDSTIMPARMQV").i32(version);
    ULONGLONG remaining = 9;
    EXPECT_EQ(load(item, b.b, &remaining), 1) << version;
    EXPECT_EQ(remaining, 0u);
    EXPECT_EQ(item.getStimName(), CString("Kept"));
  }
  // 20060516: the sound data's own record in place of the holder's.
  CSoundBankx sound;
  audtest::setLevelSound(sound, 4410, 2, 300);
  Bytes b;
  b.str("SNDSTIMPARMQV").i32(20060516).append(stimPara()).i32(2).i32(1).i32(0).i32(0);
  b.append(testsupport::storeWith([&](CArchive& ar) { return sound.serialize(ar); }));
  CStimParaqvAuditoryqv item;
  ASSERT_EQ(load(item, b.b), 1);
  EXPECT_EQ(item.getSourceKind(), 1);
  EXPECT_EQ(item.getSndDataSize(), 17640u);
  EXPECT_EQ(item.getWfx().nChannels, 2);
  EXPECT_EQ(item.get3DBuffer(), nullptr);
  // Written back, it is version 20140908.
  const std::vector<BYTE> again = stored(item);
  ASSERT_GT(again.size(), 34u);
  EXPECT_EQ(std::vector<BYTE>(again.begin() + 30, again.begin() + 34), Bytes().i32(20140908).b);
  EXPECT_TRUE(boxes.texts().empty());
}

TEST(AuditoryArchive, RefusesAnotherTagOrVersion) {
  audtest::RunState state;
  Bytes wrongTag;
  wrongTag.str("SNDSTIMPARMQX").i32(20140908);
  Bytes wrongVersion = record(20140909, 2, 0, 0);
  for (const Bytes* b : {&wrongTag, &wrongVersion}) {
    MessageBoxRecorder boxes;
    CStimParaqvAuditoryqv item;
    mark(item);
    item.setStimName(CString("Kept"));
    EXPECT_EQ(load(item, b->b), 0);
    EXPECT_EQ(boxes.last(), CString("CStimParaqvAuditoryqv: bad format!"));
    EXPECT_EQ(item.getStimName(), CString("Kept"));
  }
}

// A cut record raises the archive's exception to the caller (a nested record whose own reader
// refuses its cut part gives 0); the item keeps what it held either way.
TEST(AuditoryArchive, EveryTruncationFailsAndLeavesTheItem) {
  audtest::RunState state;
  CStimParaqvAuditoryqv source;
  {
    MessageBoxRecorder boxes;
    markFull(source);
  }
  const std::vector<BYTE> full = stored(source);
  for (size_t n = 0; n < full.size(); ++n) {
    SCOPED_TRACE(n);
    MessageBoxRecorder boxes;
    CStimParaqvAuditoryqv item;
    item.setStimName(CString("Before"));
    item.setEar(2);
    CSoundBankx sound;
    audtest::setLevelSound(sound, 10, 1, 7);
    item.setSndData(&sound);
    const std::vector<BYTE> before = stored(item);
    int result = -1;
    try {
      result = load(item, std::vector<BYTE>(full.begin(), full.begin() + n));
    } catch (const CArchiveException&) {
      result = 0;
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(stored(item), before);
    EXPECT_EQ(item.getEar(), 2);
    EXPECT_EQ(item.get3DBuffer(), nullptr);
  }
}

// The facade's record: flag 0 without parameters, else the parameters' record.
TEST(AuditoryFaceArchive, StoresAndReadsTheParameters) {
  audtest::RunState state;
  CStimFaceqvAuditoryqv face;
  const std::vector<BYTE> empty = testsupport::storeWith([&](CArchive& ar) { return face.serialize(ar); });
  EXPECT_EQ(empty, Bytes().str("STIMFACEAUDITORY").i32(20050818).i32(0).b);

  ASSERT_EQ(face.showDlgSndDsndSetting(false), 0);
  EXPECT_EQ(face.getStimParaqv(), nullptr);  // nothing created
  CSoundBankx sound;
  audtest::setLevelSound(sound, 100, 1, 1);
  ASSERT_EQ(face.setSndData(&sound), 1);
  ASSERT_NE(face.getAuditoryParaqv(), nullptr);
  EXPECT_EQ(face.getStimParaqv(), face.getAuditoryParaqv());
  mark(*face.getAuditoryParaqv());
  const std::vector<BYTE> params = stored(*face.getAuditoryParaqv());
  const std::vector<BYTE> bytes = testsupport::storeWith([&](CArchive& ar) { return face.serialize(ar); });
  EXPECT_EQ(bytes, Bytes().str("STIMFACEAUDITORY").i32(20050818).i32(1).append(params).b);

  CStimFaceqvAuditoryqv back;
  ASSERT_EQ(testsupport::loadWith(bytes, [&](CArchive& ar) { return back.serialize(ar); }), 1);
  ASSERT_NE(back.getAuditoryParaqv(), nullptr);
  EXPECT_EQ(back.getStimParaqv(), back.getAuditoryParaqv());
  EXPECT_EQ(stored(*back.getAuditoryParaqv()), params);
  EXPECT_FLOAT_EQ(back.getPlayTime(), 100.0f / 44.1f);

  // Flag 0 read back: no parameters.
  ASSERT_EQ(testsupport::loadWith(empty, [&](CArchive& ar) { return back.serialize(ar); }), 1);
  EXPECT_EQ(back.getStimParaqv(), nullptr);

  // The older entry layout: the parameters' record alone.
  ASSERT_EQ(testsupport::loadWith(params, [&](CArchive& ar) { return back.serialize20050818_obsolete(ar); }), 1);
  ASSERT_NE(back.getAuditoryParaqv(), nullptr);
  EXPECT_EQ(back.getStimName(), CString("Tone"));
  EXPECT_TRUE(testsupport::storeWith([&](CArchive& ar) { return back.serialize20050818_obsolete(ar); }).empty());
}

// A refused or damaged record leaves the facade's parameters as they were.
TEST(AuditoryFaceArchive, RefusedOrTruncatedRecordsKeepTheParameters) {
  audtest::RunState state;
  CStimFaceqvAuditoryqv source;
  CSoundBankx sound;
  audtest::setLevelSound(sound, 100, 1, 1);
  source.setSndData(&sound);
  const std::vector<BYTE> bytes = testsupport::storeWith([&](CArchive& ar) { return source.serialize(ar); });

  CStimFaceqvAuditoryqv face;
  face.setSndData(&sound);
  face.setStimName(CString("Mine"));
  CStimParaqv* mine = face.getStimParaqv();
  {
    MessageBoxRecorder boxes;
    Bytes wrong;
    wrong.str("STIMFACEAUDITORY").i32(20050819).i32(0);
    EXPECT_EQ(testsupport::loadWith(wrong.b, [&](CArchive& ar) { return face.serialize(ar); }), 0);
    EXPECT_EQ(boxes.last(), CString("CStimFaceqvAuditory09File:: wrong file format!"));
    EXPECT_EQ(face.getStimParaqv(), mine);
  }
  for (size_t n = 0; n < bytes.size(); ++n) {
    SCOPED_TRACE(n);
    MessageBoxRecorder boxes;
    int result = -1;
    try {
      result = testsupport::loadWith(std::vector<BYTE>(bytes.begin(), bytes.begin() + n),
                                     [&](CArchive& ar) { return face.serialize(ar); });
    } catch (const CArchiveException&) {
      result = 0;
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(face.getStimParaqv(), mine);
    EXPECT_EQ(face.getStimName(), CString("Mine"));
  }
}
