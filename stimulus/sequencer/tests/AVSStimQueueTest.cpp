// Queue element, sign look and control keys: hand-built bytes, both queue versions, refusals and
// truncation at every byte; colour inverse, sign colours and texts.
#include "stimulus/sequencer/AVSStimQueue.h"

#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using testsupport::Bytes;

namespace {

// Compares what the queue element, sign data and control keys store with records written by hand,
// so a changed field order, width or version number shows up. Two helpers run an object's
// serialize over a memory archive, and the same hand-made records then serve for loading and for
// the truncation check. Objects are compared by their stored bytes, so a member that is not
// archived needs a check of its own.
template <class T>
std::vector<BYTE> stored(T& o) {
  return testsupport::storeWith([&](CArchive& ar) { return o.serialize(ar); });
}
template <class T>
int load(T& o, const std::vector<BYTE>& bytes, ULONGLONG* remaining = nullptr) {
  return testsupport::loadWith(bytes, [&](CArchive& ar) { return o.serialize(ar); }, remaining);
}

// Each field has its own value, so two fields swapped in the archive change the bytes.
Bytes queue20140915() {
  Bytes b;
  b.str("AVSSTIMQUEUEQV").i32(20140915).i32(11).i32(22).i32(33).i32(44).i32(55).i32(66);
  return b;
}
// Holds four values where the newer record has six: 11 (the stimulus wait) and 66 (the list id)
// are missing.
Bytes queue20040320() {
  Bytes b;
  b.str("AVSSTIMQUEUEQV").i32(20040320).i32(22).i32(33).i32(44).i32(55);
  return b;
}

// After the header come six 32-bit values (24 bytes), then the font: five 32-bit numbers, eight
// single bytes and 32 UTF-16 units, 20 + 8 + 64 = 92 bytes. The units after "Arial" are zero, yet
// all 32 are written.
Bytes infoData() {
  Bytes b;
  b.str("STIM-INFO-DATA").i32(20150516).i32(1).i32(0).u32(0x112233).u32(255).u32(0xFF0000).i32(660);
  b.i32(29).i32(0).i32(0).i32(0).i32(0);
  for (int k = 0; k < 8; ++k) b.u8(0);
  const char16_t face[32] = u"Arial";
  for (char16_t c : face) b.u16(c);
  return b;
}

Bytes keys() {
  Bytes b;
  b.str("STIMWINDCTLKEY").i32(20150516).i32(0x70).i32(0x26).str("VK_F1").str("VK_UP").i32(1);
  return b;
}

// Truncations of a record fail and leave the object's stored bytes as they were.
template <class T>
void everyTruncationFails(const Bytes& record, const std::function<void(T&)>& mark) {
  // The loop stops one byte short of the whole record, which would load. mark gives the object
  // values of its own first, so a load that assigns a field before it fails changes the stored
  // bytes and is caught.
  for (size_t n = 0; n < record.b.size(); ++n) {
    SCOPED_TRACE(n);
    testsupport::MessageBoxRecorder boxes;
    T o;
    mark(o);
    const std::vector<BYTE> before = stored(o);
    EXPECT_EQ(load(o, record.cut(n).b), 0);
    EXPECT_EQ(stored(o), before);
  }
}

}  // namespace

TEST(AVSStimQueue, StoresAndReadsBothVersions) {
  CAVSStimQueueqv q;
  q.m_nStimWait = 11;
  q.m_nIntvlWait = 22;
  q.m_nQueueValue1 = 33;
  q.m_nQueueValue2 = 44;
  q.m_nQueueValue3 = 55;
  q.m_nListID = 66;
  EXPECT_EQ(stored(q), queue20140915().b);
  CAVSStimQueueqv r;
  // Starts at a value other than 0, so the check below passes only if the load set it.
  ULONGLONG remaining = 9;
  ASSERT_EQ(load(r, queue20140915().b, &remaining), 1);
  EXPECT_EQ(remaining, 0u);
  EXPECT_EQ(stored(r), queue20140915().b);
  // The old version keeps the stimulus wait and the list id.
  CAVSStimQueueqv old;
  // These two must be set by hand, because the old record lacks them; with them the object stores
  // exactly the bytes of the newer version.
  old.m_nStimWait = 11;
  old.m_nListID = 66;
  ASSERT_EQ(load(old, queue20040320().b, &remaining), 1);
  EXPECT_EQ(remaining, 0u);
  EXPECT_EQ(stored(old), queue20140915().b);
  // reset keeps the list id and the third value.
  EXPECT_EQ(old.reset(), 1);
  EXPECT_EQ(old.m_nListID, 66);
  EXPECT_EQ(old.m_nQueueValue3, 55);
  EXPECT_EQ(old.m_nStimWait + old.m_nIntvlWait + old.m_nQueueValue1 + old.m_nQueueValue2, 0);
  DWORD t = 0;
  EXPECT_EQ(old.sendStim(t), 0);
  EXPECT_EQ(old.setRTNextWaitTimeStim(), 0);
}

TEST(AVSStimQueue, RefusalsAndTruncations) {
  struct Case {
    Bytes bytes;
    const char* message;
  };
  // Near misses: a version one too high, a tag wrong in its last letter, and a version one too
  // low. Each record ends after the version, and the expected message shows that the header was
  // refused.
  Bytes q;
  q.str("AVSSTIMQUEUEQV").i32(20140916);
  Bytes i;
  i.str("STIM-INFO-DATX").i32(20150516);
  Bytes k;
  k.str("STIMWINDCTLKEY").i32(20150515);
  {
    testsupport::MessageBoxRecorder boxes;
    CAVSStimQueueqv o;
    EXPECT_EQ(load(o, q.b), 0);
    CStimInfoDataqvx d;
    EXPECT_EQ(load(d, i.b), 0);
    CStimWndCtlKeyqv c;
    EXPECT_EQ(load(c, k.b), 0);
    ASSERT_EQ(boxes.count(), 3u);
    EXPECT_EQ(boxes.texts()[0], CString("CAVSStimQueueqv:: wrong file format!"));
    EXPECT_EQ(boxes.texts()[1], CString("CStimInfoDataqv09File:: wrong file format!"));
    EXPECT_EQ(boxes.texts()[2], CString("CStimWndCtlKey09File:: wrong file format!"));
  }
  const auto markQueue = [](CAVSStimQueueqv& o) { o.m_nStimWait = 7; o.m_nListID = 8; o.m_nQueueValue2 = 9; };
  everyTruncationFails<CAVSStimQueueqv>(queue20140915(), markQueue);
  everyTruncationFails<CAVSStimQueueqv>(queue20040320(), markQueue);
  everyTruncationFails<CStimInfoDataqvx>(infoData(), [](CStimInfoDataqvx& o) { o.m_crSign = 5; o.m_lfFont.lfHeight = 3; });
  everyTruncationFails<CStimWndCtlKeyqv>(keys(), [](CStimWndCtlKeyqv& o) { o.m_nStartKey = 65; });
}

TEST(StimInfoData, ArchiveWithTheFontFieldByField) {
  CStimInfoDataqvx d;
  d.m_bBlinkPhase = 1;
  d.m_crBkgrnd = 0x112233;
  EXPECT_EQ(stored(d), infoData().b);
  // 24 bytes of values, then the 92 bytes of the font.
  EXPECT_EQ(infoData().b.size() - Bytes().str("STIM-INFO-DATA").i32(0).b.size(), 24u + 92u);
  CStimInfoDataqvx r;
  // The colour and the first letter of the face name are spoilt, so equal bytes prove that the
  // load replaced both.
  r.m_crSign = 1;
  r.m_lfFont.lfFaceName[0] = u'X';
  ASSERT_EQ(load(r, infoData().b), 1);
  EXPECT_EQ(stored(r), infoData().b);
}

TEST(StimInfoData, ColourInverseAndBlinkingSign) {
  // The three cases fit 256 minus each colour byte, held at 255: 0xFF gives 1, while 0 and 1 both
  // give 0xFF. The inverse of an inverse is therefore not always the first colour.
  EXPECT_EQ(CStimInfoDataqv::getColorInverse(0xFFFFFF), 0x010101u);
  EXPECT_EQ(CStimInfoDataqv::getColorInverse(0), 0xFFFFFFu);
  EXPECT_EQ(CStimInfoDataqv::getColorInverse(0x0100FF), 0xFFFF01u);
  CStimInfoDataqvx d;
  COLORREF text = 0, bk = 0;
  d.nextSignColours(text, bk);  // phase 0: red on blue
  EXPECT_EQ(text, 255u);
  EXPECT_EQ(bk, 0xFF0000u);
  d.nextSignColours(text, bk);  // phase 1: blue on red
  EXPECT_EQ(text, 0xFF0000u);
  EXPECT_EQ(bk, 255u);
  // Each call moves to the other phase, so this third one is back in phase 0. The sign colour
  // 0x0000FF has the inverse 0xFFFF01.
  d.m_bInverseColor = 1;
  d.nextSignColours(text, bk);  // phase 0: the sign colour on its inverse
  EXPECT_EQ(text, 255u);
  EXPECT_EQ(bk, 0xFFFF01u);
}

TEST(StimInfoData, SignAndProgressTexts) {
  CStimInfoDataqvx d;
  EXPECT_EQ(d.signText(false), CString("Start: Enter  ||  Stop: Esc"));
  EXPECT_EQ(d.signText(true), CString("Start:Enter  ||  Stop: Esc"));
  CStimWndCtlKeyqv keys;
  d.m_pCtlKeys = &keys;
  EXPECT_EQ(d.signText(true), CString("Start: RETURN || Stop: ESCAPE "));
  keys.m_bShowKeyCode = 1;
  // The codes are in hexadecimal without a prefix: 13 is shown as d and 27 as 1b.
  EXPECT_EQ(d.signText(true), CString("Start: RETURN (d)  || Stop: ESCAPE (1b)"));
  EXPECT_EQ(CStimInfoDataqv::progressText(12, 0), CString("12 --> 0"));
}

TEST(StimWndCtlKey, Archive) {
  CStimWndCtlKeyqv k;
  EXPECT_EQ(k.m_nStartKey, 13);
  EXPECT_EQ(k.m_nStopKey, 27);
  k.m_nStartKey = 0x70;
  k.m_nStopKey = 0x26;
  k.m_strStartKey = CString("VK_F1");
  k.m_strStopKey = CString("VK_UP");
  k.m_bShowKeyCode = 1;
  EXPECT_EQ(stored(k), keys().b);
  CStimWndCtlKeyqv r;
  ASSERT_EQ(load(r, keys().b), 1);
  EXPECT_EQ(stored(r), keys().b);
}
