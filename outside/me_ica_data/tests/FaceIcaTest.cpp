// The ICA data facade's record: its bytes, what it reads back and records it cannot read.
#include "outside/me_ica_data/FaceIca.h"

#include "outside/me_ica_data/TrialIcaData.h"

#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using testsupport::Bytes;

namespace {

// An entry of two components over three samples, its selection and offsets, and its
// parameters: a 2 x 2 unmixing matrix, a 2 x 2 mixing matrix and the channels 4 and 7.
CTrialIcaDataqv* entry(const char* name, double base) {
  auto* data = new CTrialIcaDataqv;
  double w0[] = {1, 2}, w1[] = {3, 4}, a0[] = {0.5, -1}, a1[] = {2.5, 8};
  double y0[] = {base, base + 1, base + 2}, y1[] = {-base, 0.25, 1e-9};
  double* w[] = {w0, w1};
  double* a[] = {a0, a1};
  double* y[] = {y0, y1};
  EXPECT_EQ(data->addIcaData(2, 2, 3, w, a, y), 1);
  data->name = name;
  data->algorithm = "Infomax";
  data->setSelect(1, 2);
  data->sampleOffset = 100;
  data->endSampleOffset = 101;
  data->currentComponent = 1;
  data->show = 0;
  data->filterLow = 1.5;
  data->filterHigh = 45.0;
  data->getComponent(0)->showFlag = 0;
  data->getComponent(1)->removeFlag = 1;
  data->getComponent(1)->name = "eye";
  CIcaParamqv* p = data->getIcaParamqv(0);
  p->channelIndices.Add(4);
  p->channelIndices.Add(7);
  p->trialChannels = 9;
  p->usedChannels = 2;
  return data;
}

void expectSameEntry(CTrialIcaDataqv& a, CTrialIcaDataqv& b) {
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.algorithm, b.algorithm);
  EXPECT_EQ(a.getTotalSample(), b.getTotalSample());
  int64_t af = 0, al = 0, bf = 0, bl = 0;
  a.getSelect(af, al);
  b.getSelect(bf, bl);
  EXPECT_EQ(af, bf);
  EXPECT_EQ(al, bl);
  EXPECT_EQ(a.sampleOffset, b.sampleOffset);
  EXPECT_EQ(a.endSampleOffset, b.endSampleOffset);
  EXPECT_EQ(a.currentComponent, b.currentComponent);
  EXPECT_EQ(a.show, b.show);
  EXPECT_EQ(a.filterLow, b.filterLow);
  EXPECT_EQ(a.filterHigh, b.filterHigh);
  ASSERT_EQ(a.getTotalComponent(), b.getTotalComponent());
  for (int c = 0; c < a.getTotalComponent(); ++c) {
    EXPECT_EQ(a.getComponent(c)->name, b.getComponent(c)->name);
    EXPECT_EQ(a.getComponent(c)->showFlag, b.getComponent(c)->showFlag);
    EXPECT_EQ(a.getComponent(c)->removeFlag, b.getComponent(c)->removeFlag);
    EXPECT_EQ(a.getComponent(c)->wave, b.getComponent(c)->wave);
  }
  const CIcaParamqv* p = a.getIcaParamqv();
  const CIcaParamqv* q = b.getIcaParamqv();
  ASSERT_TRUE(p && q);
  EXPECT_EQ(p->count, q->count);
  EXPECT_EQ(p->trialChannels, q->trialChannels);
  EXPECT_EQ(p->usedChannels, q->usedChannels);
  ASSERT_EQ(p->channelIndices.GetSize(), q->channelIndices.GetSize());
  for (INT_PTR i = 0; i < p->channelIndices.GetSize(); ++i) EXPECT_EQ(p->channelIndices[i], q->channelIndices[i]);
  for (const auto& [m, n] : {std::pair{&p->unmixing, &q->unmixing}, std::pair{&p->mixing, &q->mixing}}) {
    ASSERT_EQ(m->m_nRows, n->m_nRows);
    ASSERT_EQ(m->m_nCols, n->m_nCols);
    for (int64_t r = 0; r < m->m_nRows; ++r)
      for (int64_t c = 0; c < m->m_nCols; ++c) EXPECT_EQ(m->getValueRowCol(r, c), n->getValueRowCol(r, c));
  }
}

// The record of one entry made by entry("A", 10), as the archive lays it out (with another
// component count when given).
testsupport::Bytes entryBytes(int32_t components = 2) {
  testsupport::Bytes b;
  b.str("A").str("Infomax").i64(3).i64(1).i64(2).i64(100).i64(101).i32(1).u8(0).f64(1.5).f64(45.0);
  b.i32(components);
  b.i32(0).i32(0).str("ICA 1").i64(3).f64s({10, 11, 12});
  b.i32(1).i32(1).str("eye").i64(3).f64s({-10, 0.25, 1e-9});
  b.i32(1).i32(2).i32(9).i32(2).i32(2).u32(4).u32(7);
  b.i64(2).i64(2).f64s({1, 2, 3, 4});
  b.i64(2).i64(2).f64s({0.5, -1, 2.5, 8});
  return b;
}

}  // namespace

// The facade's record, byte for byte: tag, version, length, then name, amplitude factor,
// current entry and the entries.
TEST(FaceIca, StoresItsEntriesInItsRecord) {
  CFaceIcaqv face;
  face.appendIcaData(entry("A", 10));
  face.amplitudeFactor = 2.5;
  testsupport::Bytes body;
  body.str("ICA").f64(2.5).i32(0).i32(1).append(entryBytes());
  int result = 0;
  const std::vector<BYTE> stored = testsupport::storeWith([&](CArchive& ar) { return face.serialize(ar); }, &result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(stored, Bytes().str("FACEICAQV").i32(CFaceIcaqv::kVersion).i64(static_cast<int64_t>(body.b.size())).append(body).b);
}

// Stored and read back between the values around it, a facade gives every entry and value again,
// and an empty facade writes nothing (the trial writes it as absent).
TEST(FaceIca, ReadsBackWhatItStored) {
  testsupport::MessageBoxRecorder boxes;
  CFaceIcaqv face;
  face.appendIcaData(entry("A", 10));
  face.appendIcaData(entry("B", -3));
  face.setCurrentIca(1);
  face.name = "Run ICA";
  face.amplitudeFactor = 0.75;
  const std::vector<BYTE> stored = testsupport::storeWith([&](CArchive& ar) {
    ar << 5;
    face.serialize(ar);
    ar << 6;
  });
  CFaceIcaqv read;
  read.appendIcaData(entry("old", 1));
  int after = 0;
  ULONGLONG left = 1;
  ASSERT_EQ(testsupport::loadWith(stored, [&](CArchive& ar) {
    int before = 0;
    ar >> before;
    const int r = read.serialize(ar);
    ar >> after;
    return before == 5 ? r : 0;
  }, &left), 1);
  EXPECT_EQ(after, 6);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(read.name, CString("Run ICA"));
  EXPECT_EQ(read.amplitudeFactor, 0.75);
  EXPECT_EQ(read.getCurrentIca(), 1);
  ASSERT_EQ(read.getTotalIca(), 2);
  for (int i = 0; i < 2; ++i) expectSameEntry(*face.getIcaData(i), *read.getIcaData(i));
  EXPECT_EQ(boxes.count(), 0u);

  CFaceIcaqv empty;
  int result = 1;
  EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return empty.serialize(ar); }, &result), std::vector<BYTE>{});
  EXPECT_EQ(result, 0);
}

// A record that cannot be read is said, passed over when its length is known, and leaves the
// facade as it was.
TEST(FaceIca, ARecordThatCannotBeReadLeavesTheFacadeAsItWas) {
  testsupport::Bytes body;
  body.str("ICA").f64(1.0).i32(0).i32(1).append(entryBytes());
  testsupport::Bytes damaged;  // the entry's component count made huge
  damaged.str("ICA").f64(1.0).i32(0).i32(1).append(entryBytes(1 << 30));
  auto record = [](int version, const testsupport::Bytes& b) {
    return Bytes().str("FACEICAQV").i32(version).i64(static_cast<int64_t>(b.b.size())).append(b);
  };
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
    const char* why;
    ULONGLONG left;  // bytes left unread: the marker behind the record, and what was not passed
  } cases[] = {
      {"another kind", Bytes().str("OTHERDATA").i32(CFaceIcaqv::kVersion).i64(0).i32(9).b, "the record is of another kind.", 16},
      {"another version", record(20000101, body).i32(9).b, "the record is of an unknown version.", 4},
      {"a damaged entry", record(CFaceIcaqv::kVersion, damaged).i32(9).b, "the record is damaged.", 4},
      {"bytes after the entries", record(CFaceIcaqv::kVersion, Bytes(body.b).i32(3)).i32(9).b, "the record is damaged.", 4},
      {"a length past the file", Bytes().str("FACEICAQV").i32(CFaceIcaqv::kVersion).i64(1000).i32(9).b,
       "the record runs past the file.", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::MessageBoxRecorder boxes;
    CFaceIcaqv face;
    face.appendIcaData(entry("kept", 1));
    ULONGLONG left = 99;
    EXPECT_EQ(testsupport::loadWith(c.bytes, [&](CArchive& ar) { return face.serialize(ar); }, &left), 0);
    EXPECT_EQ(left, c.left);
    ASSERT_EQ(face.getTotalIca(), 1);
    EXPECT_EQ(face.getIcaData(0)->name, CString("kept"));
    EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("The ICA results of the trial cannot be read: ") + c.why});
  }
}
