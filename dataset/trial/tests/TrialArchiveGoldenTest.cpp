// Kept archives of a trial: a trial holding something in every member its archives store is
// written as a trial archive, an acquired-trial archive, a trial file and an acquired-trial
// file, and older layouts are read and written again in the current one; each is compared byte
// for byte with the archives kept in data/, and each kept archive read back and stored again
// gives the same bytes.
//
// Running the test with SORAVEX_WRITE_GOLDENS=<folder> writes the kept archives anew into that
// folder, for a deliberate change of a layout.
#include "dataset/trial/MDTrialqv.h"

#include "dataset/trial/tests/TrialBytes.h"

#include "analysis/channel_coherence/SnsCohFace.h"
#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "outside/me_ica_data/FaceIca.h"
#include "source/source_coherence/SrcCohFace.h"
#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "testsupport/GoldenBytes.h"
#include "testsupport/TestSupport.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlSpctm.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace trialtest;

namespace {

#include "dataset/trial/tests/data/GoldenTrialArchives.inc"

using Blob = std::vector<BYTE>;

// A trial with channels (one entry empty), every section-1 value, source and source-coherence
// images, spectra A and R, trigger marks, head location, coherence, cross-channel spectra,
// virtual sensors, both montages, ICA data, two SEEG probes, wave-analysis results and the
// re-sampling tail.
void buildGolden(CMDTrialqv& t) {
  basicValues(t);
  setChannels(t, {makeChannel(channelA()), nullptr, makeChannel(channelB())}, 2);
  trigMarkValues(t);
  t.getTrialHeadLocat()->localizeLabel = "golden";
  montageValues(t);
  CMtgUnit4IndividualRefqv ir2;
  ir2.input1Name = "MLC11";
  t.addCopyMuIr(&ir2);
  t.getVolumeSrcFaceqv(true);
  t.getFaceVolumSourceCoherenceImageqv(1);
  t.getSpctmTrial(true, 0);
  t.getSpctmTrial(false, 0)->m_timePt = 12;
  t.getSpctmTrial(true, 2);
  t.getSpctmTrial(false, 2)->m_freqHigh = 40.0;
  t.getCoherenceFaceqvTime(true);
  t.getTrlSpctmCCDataFace(1);
  t.getFaceVirtChnlWave(t.getTotalFaceVirtSnsWave(), 1);
  t.getFaceVirtChnlSpctmqv(1);
  t.getFaceSrcCoh(1);
  t.getFaceIca(1);
  for (const char* name : {"A", "B"}) {
    auto* p = new CSeegProbeqv;
    p->probeName = name;
    t.addSeegProbe(p);
  }
  t.setSeegProbeCrntID(1);
  t.getTrialWaveResults()->trialValue1 = 7;
  t.getTrialWaveResults()->trialValue2 = 8;
  t.getTrialWaveResults()->channelResult2.getStatisticAnalyData(1)->name = "Stats";
  t.setResampling({1, 4});
}

Blob store(CMDTrialqv& t) {
  int result = 0;
  Blob bytes = testsupport::storeWith([&](CArchive& ar) { return t.serializeqv(ar); }, &result);
  EXPECT_EQ(result, 1);
  return bytes;
}
Blob storeAcq(CMDTrialqv& t) {
  int result = 0;
  Blob bytes = testsupport::storeWith([&](CArchive& ar) { return t.serializeAcq(ar); }, &result);
  EXPECT_EQ(result, 1);
  return bytes;
}
int load(CMDTrialqv& t, const Blob& bytes) {
  ULONGLONG remaining = 99;
  const int result = testsupport::loadWith(bytes, [&](CArchive& ar) { return t.serializeqv(ar); }, &remaining);
  EXPECT_EQ(remaining, 0u);
  return result;
}
int loadAcq(CMDTrialqv& t, const Blob& bytes) {
  ULONGLONG remaining = 99;
  const int result = testsupport::loadWith(bytes, [&](CArchive& ar) { return t.serializeAcq(ar); }, &remaining);
  EXPECT_EQ(remaining, 0u);
  return result;
}

// Older layouts built from the field tables: the oldest (sections 1, 2, 3a, 4, 5, 6) and the
// last one before the current (section 9 in its old form, then W and T).
Blob oldestLayout() {
  Bytes f;
  f.str("MEGTRIALQV").i32(20080229).append(basicSection());
  f.i32(1).i32(2).i32(1).i32(1).append(channelRecord(channelA())).i32(1).append(channelRecord(channelB()));
  f.i32(0).i32(0).i32(0).i32(0).append(trigMarkSection()).append(headLocationRecord("oldest"));
  return f.b;
}
Blob layout20190906() {
  Bytes f;
  f.str("MEGTRIALQV").i32(20190906).append(basicSection());
  f.i32(1).i32(2).i32(1).i32(1).append(channelRecord(channelA())).i32(1).append(channelRecord(channelB()));
  f.i32(0).i32(0).i32(0).i32(0).i32(0).append(trigMarkSection()).append(headLocationRecord("older"));
  f.i32(0).i32(0).i32(0).i32(0).i32(0).append(montageSection()).i32(0).i32(-1).i32(0);
  f.append(waveResultRecord(3, 9)).i32(1).i64(2);
  return f.b;
}

// The bytes with the trial file path of section 1 (the second string after the seven leading
// values) replaced by `path`. Both paths are short strings.
Blob withStoredPath(const Blob& in, const CString& path) {
  size_t at = 0;
  auto skipString = [&]() {
    EXPECT_TRUE(at + 4 <= in.size() && in[at] == 0xFF && in[at + 1] == 0xFE && in[at + 2] == 0xFF && in[at + 3] < 0xFF);
    at += 4 + 2 * static_cast<size_t>(in[at + 3]);
  };
  skipString();                   // tag
  at += 4 + 8 + 4 + 4 + 8 + 8 + 4 + 4;  // version and the leading values of section 1
  skipString();                   // trial name
  const size_t begin = at;
  skipString();
  if (at > in.size()) return in;
  Blob out(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(begin));
  Bytes s;
  s.str(path.toUtf16());
  out.insert(out.end(), s.b.begin(), s.b.end());
  out.insert(out.end(), in.begin() + static_cast<std::ptrdiff_t>(at), in.end());
  return out;
}

}  // namespace

TEST(TrialKeptArchives, EveryLayoutOfAFullTrialIsStoredAsKept) {
  testsupport::MessageBoxRecorder box;
  CMDTrialqv t;
  buildGolden(t);
  const Blob archive = store(t);
  const Blob acquired = storeAcq(t);
  CMDTrialqv oldest, older;
  ASSERT_EQ(load(oldest, oldestLayout()), 1);
  ASSERT_EQ(load(older, layout20190906()), 1);
  const Blob upgradedOldest = store(oldest);
  const Blob upgraded = store(older);
  // Read back, the full trial loses only its empty montage slot (one presence flag).
  CMDTrialqv back, backAcq;
  ASSERT_EQ(load(back, archive), 1);
  ASSERT_EQ(loadAcq(backAcq, acquired), 1);
  const Blob readBack = store(back);
  const Blob readBackAcq = storeAcq(backAcq);
  EXPECT_EQ(readBack.size(), archive.size() - sizeof(int));
  EXPECT_EQ(readBackAcq.size(), acquired.size() - sizeof(int));
  EXPECT_TRUE(box.texts().empty());

  testsupport::writeKeptBytes("GoldenTrialArchives.inc",
                              {{"kGoldenTrialArchive", archive},
                               {"kGoldenAcquiredTrialArchive", acquired},
                               {"kGoldenTrialArchiveReadBack", readBack},
                               {"kGoldenAcquiredTrialArchiveReadBack", readBackAcq},
                               {"kGoldenUpgradedOldest", upgradedOldest},
                               {"kGoldenUpgraded20190906", upgraded}},
                              "The archives of a full trial and older layouts written again.",
                              "TrialArchiveGoldenTest");
  EXPECT_EQ(archive, testsupport::keptBytes(kGoldenTrialArchive));
  EXPECT_EQ(acquired, testsupport::keptBytes(kGoldenAcquiredTrialArchive));
  EXPECT_EQ(readBack, testsupport::keptBytes(kGoldenTrialArchiveReadBack));
  EXPECT_EQ(readBackAcq, testsupport::keptBytes(kGoldenAcquiredTrialArchiveReadBack));
  EXPECT_EQ(upgradedOldest, testsupport::keptBytes(kGoldenUpgradedOldest));
  EXPECT_EQ(upgraded, testsupport::keptBytes(kGoldenUpgraded20190906));
}

// The oldest layout, written again, is left out: a trial read from it stores the new trial's
// current SEEG probe 0, which reading without probes turns into -1.
TEST(TrialKeptArchives, KeptArchivesReadBackAndStoreTheSameBytes) {
  testsupport::MessageBoxRecorder box;
  const struct {
    Blob kept;
    Blob readBack;
  } archives[] = {
      {testsupport::keptBytes(kGoldenTrialArchive), testsupport::keptBytes(kGoldenTrialArchiveReadBack)},
      {testsupport::keptBytes(kGoldenTrialArchiveReadBack), testsupport::keptBytes(kGoldenTrialArchiveReadBack)},
      {testsupport::keptBytes(kGoldenUpgraded20190906), testsupport::keptBytes(kGoldenUpgraded20190906)},
  };
  for (const auto& a : archives) {
    SCOPED_TRACE(&a - archives);
    CMDTrialqv t;
    ASSERT_EQ(load(t, a.kept), 1);
    EXPECT_EQ(store(t), a.readBack);
  }
  for (const Blob& kept :
       {testsupport::keptBytes(kGoldenAcquiredTrialArchive), testsupport::keptBytes(kGoldenAcquiredTrialArchiveReadBack)}) {
    CMDTrialqv t;
    ASSERT_EQ(loadAcq(t, kept), 1);
    EXPECT_EQ(storeAcq(t), testsupport::keptBytes(kGoldenAcquiredTrialArchiveReadBack));
  }
  EXPECT_TRUE(box.texts().empty());
}

// Saving writes the archive with the path of the file written; opening the file reads it back
// with that path.
TEST(TrialKeptArchives, TrialFilesHoldTheKeptArchives) {
  testsupport::MessageBoxRecorder box;
  testsupport::TempDir dir;
  struct Case {
    const char* name;
    bool acquired;
  } cases[] = {{"golden.trl", false}, {"golden.trla", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMDTrialqv t;
    buildGolden(t);
    CString path = dir.file(c.name), folder;
    ASSERT_EQ(c.acquired ? t.saveTrialAcq(path, folder) : t.saveTrialData(path, nullptr, CString(), true), 1);
    const Blob kept =
        c.acquired ? testsupport::keptBytes(kGoldenAcquiredTrialArchive) : testsupport::keptBytes(kGoldenTrialArchive);
    const Blob keptBack = c.acquired ? testsupport::keptBytes(kGoldenAcquiredTrialArchiveReadBack)
                                     : testsupport::keptBytes(kGoldenTrialArchiveReadBack);
    const Blob onDisk = testsupport::readFileBytes(path.toUtf8());
    EXPECT_EQ(onDisk, withStoredPath(kept, path));

    CMDTrialqv back;
    CString reference, third;
    ASSERT_EQ(c.acquired ? back.openTrialAcq(path, reference, third) : back.openTrialData(path, nullptr, CString()), 1);
    EXPECT_EQ(c.acquired ? storeAcq(back) : store(back), withStoredPath(keptBack, path));
  }
  EXPECT_TRUE(box.texts().empty());
}
