/*
 * Checks how one channel's container of analysis results creates, cleans, looks up, copies, loads
 * and stores its four optional records. The helpers build expected archives byte by byte, and the
 * same bytes serve as load input and as the expected output of a store. Two orders matter
 * throughout: kind numbers run frequency, entropy, Hilbert, statistics, while the archive holds
 * frequency, Hilbert, entropy, statistics. Failure tests first fill the container with named
 * records, or count allocations, and then check which records survived. Message boxes are
 * recorded, so their number and texts are part of what is checked.
 */
#include "analysis/wave_result/ChnlWaveAnalyzedResult.h"

#include "testsupport/AllocFailure.h"
#include "analysis/wave_result/tests/WaveResultBytes.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using wrbytes::Bytes;

namespace {

// A null series gives an empty vector, so a missing series shows up as a failed comparison and not
// as a read through null.
std::vector<double> values(const double* p, long long n) { return p ? std::vector<double>(p, p + n) : std::vector<double>(); }

// Record archives without series, told apart by their names.
Bytes frqRecord(const std::u16string& name) {
  // Beyond the name, these are the values of a newly created record: StoresAllFourInArchiveOrder
  // sets nothing but the name on its frequency record and expects exactly these bytes. A changed
  // default or field order must be changed here too.
  return Bytes().str(u"WAVEANALYZDATAFREQUNCY").i32(20190609)
      .append(wrbytes::header(name, 1.0, -1, -1, 0, 0, 0.0, 0.0, 0))
      .f64(0.0).f64(0.0).i64(0).i32(0).i32(0).i32(0).i32(0);
}
Bytes entRecord(const std::u16string& name) {
  // The 1.0 and 0.2 are the standardDeviation and disperseR that a new entropy record starts with.
  return Bytes().str(u"WAVEANALYSISDATAENTOPY").i32(20190609)
      .append(wrbytes::header(name, 1.0, -1, -1, 0, 0, 0.0, 0.0, 0))
      .f64(1.0).f64(0.2).i64(0).i64(0).i32(0).i32(0);
}
Bytes staRecord(const std::u16string& name) {
  return Bytes().str(u"WAVEANALYZDATASTATISTIC").i32(20190609)
      .append(wrbytes::header(name, 1.0, -1, -1, 0, 0, 0.0, 0.0, 0))
      .i64(0).i64(0).i64(1).i64(0).i32(0).i32(0).i32(0).i32(0);
}
// Two samples in both series.
Bytes hilRecord(const std::u16string& name, int version = 20190609) {
  // After the header come the sample count, 2, and then each series as a flag of 1 followed by its
  // two doubles. The version parameter lets a test put a refused record inside a frame that is
  // itself accepted.
  return Bytes().str(u"WAVEANALYZDATAFHILBERT").i32(version)
      .append(wrbytes::header(name, 1.0, -1, -1, 0, 0, 0.0, 0.0, 0))
      .i64(2).i32(1).f64(0.5).f64(1.5).i32(1).f64(2.5).f64(3.5);
}

// The defaults give the accepted head; a test overrides one argument to make a head that must be
// refused.
Bytes frame(int version = 20190609, const std::u16string& tag = u"CHANNELWAVEANALYSISRESULTS") {
  return Bytes().str(tag).i32(version);
}

// Archive order: frequency, Hilbert, entropy, statistics.
Bytes allFour() {
  // A 1 before a record says it is present; a 0 stands alone, with no record bytes after it.
  return frame()
      .i32(1).append(frqRecord(u"F"))
      .i32(1).append(hilRecord(u"H"))
      .i32(1).append(entRecord(u"E"))
      .i32(1).append(staRecord(u"S"));
}

// Three kinds are present and Hilbert is absent, so expectOld notices both a replaced record and a
// newly attached one.
void fillOld(CChnlWaveAnalyzedResultqv& c) {
  c.getFrqAnalyData(1)->name = "OldF";
  c.getEntropyAnalyData(1)->name = "OldE";
  c.getStatisticAnalyData(1)->name = "OldS";
  c.cleanHilbertAnalyData();
}

void expectOld(const CChnlWaveAnalyzedResultqv& c) {
  ASSERT_NE(c.frequencyData, nullptr);
  ASSERT_NE(c.entropyData, nullptr);
  ASSERT_NE(c.statisticsData, nullptr);
  EXPECT_EQ(c.frequencyData->name, "OldF");
  EXPECT_EQ(c.entropyData->name, "OldE");
  EXPECT_EQ(c.statisticsData->name, "OldS");
  EXPECT_EQ(c.hilbertData, nullptr);
}

}  // namespace

TEST(ChnlWaveAnalyzedResult, GettersCreateOnlyWhenAsked) {
  CChnlWaveAnalyzedResultqv c;
  // An argument of 0 just looks up and gives null for an absent record; 1 creates it when needed.
  EXPECT_EQ(c.getFrqAnalyData(0), nullptr);
  EXPECT_EQ(c.getEntropyAnalyData(0), nullptr);
  EXPECT_EQ(c.getHilbertAnalyData(0), nullptr);
  EXPECT_EQ(c.getStatisticAnalyData(0), nullptr);
  EXPECT_EQ(c.getWadX(1, 0), nullptr);
  EXPECT_EQ(c.entropyData, nullptr);

  // getWadX returns an untyped pointer, so the cast is right only because kind 1 is entropy.
  auto* e = static_cast<CWaveAnalyzDataxEntrpyqv*>(c.getWadX(1, 1));
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e, c.entropyData);
  EXPECT_EQ(e->disperseR, 0.2);
  EXPECT_EQ(e->standardDeviation, 1.0);
  EXPECT_EQ(c.getEntropyAnalyData(1), e);  // kept, not made again
  EXPECT_EQ(c.frequencyData, nullptr);

  // Kind numbers 0 frequency, 1 entropy, 2 Hilbert, 3 statistics.
  void* made[4];
  // Kind 1 is left out because the entropy record already exists. made[1] therefore stays unset
  // and must not be read.
  for (int k : {0, 2, 3}) made[k] = c.getWadX(k, 1);
  EXPECT_EQ(made[0], static_cast<void*>(c.frequencyData));
  EXPECT_EQ(made[2], static_cast<void*>(c.hilbertData));
  EXPECT_EQ(made[3], static_cast<void*>(c.statisticsData));
  EXPECT_NE(c.hilbertData, nullptr);
  EXPECT_EQ(c.statisticsData->option3, 1);
  // A number outside 0 to 3 gives null even when creation is asked for.
  EXPECT_EQ(c.getWadX(4, 1), nullptr);
  EXPECT_EQ(c.getWadX(-1, 1), nullptr);
}

TEST(ChnlWaveAnalyzedResult, CleanOperationsDestroyOneKindEach) {
  CChnlWaveAnalyzedResultqv c;
  for (int k = 0; k < 4; ++k) c.getWadX(k, 1);
  EXPECT_EQ(c.cleanHilbertAnalyData(), 1);
  EXPECT_EQ(c.hilbertData, nullptr);
  EXPECT_EQ(c.cleanHilbertAnalyData(), 1);  // absent too
  EXPECT_NE(c.frequencyData, nullptr);
  EXPECT_EQ(c.cleanFreqAnalyData(), 1);
  EXPECT_EQ(c.frequencyData, nullptr);
  EXPECT_EQ(c.cleanEntropyAnalyData(), 1);
  EXPECT_EQ(c.entropyData, nullptr);
  EXPECT_NE(c.statisticsData, nullptr);
  EXPECT_EQ(c.cleanStatisticAnalyData(), 1);
  EXPECT_EQ(c.statisticsData, nullptr);
  for (int k = 0; k < 4; ++k) c.getWadX(k, 1);
  EXPECT_EQ(c.cleanAll(), 1);
  // Looking up with 0 matters here: a 1 would create the records again and hide whether cleanAll
  // removed them.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(c.getWadX(k, 0), nullptr) << k;
}

TEST(ChnlWaveAnalyzedResult, SeriesLookUpByKind) {
  CChnlWaveAnalyzedResultqv c;
  // The container's own address serves as a recognisable non-null marker. It is compared but never
  // read through, and together with -7 it shows that a failed getWad writes neither output.
  double* v = reinterpret_cast<double*>(&c);
  long long n = -7;
  for (int kind : {0, 1, 2, 3, 4, -1}) {
    EXPECT_EQ(c.getWad(kind, 0, v, n), 0) << kind;
    EXPECT_EQ(c.getSelectV(kind, 0, 0), 0.0);
  }
  EXPECT_EQ(v, reinterpret_cast<double*>(&c));  // outputs untouched
  EXPECT_EQ(n, -7);

  CWaveAnalyzDataxStatisticsqv* s = c.getStatisticAnalyData(1);
  s->sampleCount = 2;
  s->series2 = new double[2]{8.0, 9.0};
  ASSERT_EQ(c.getWad(3, 2, v, n), 1);
  // getWad hands out the record's own array, not a copy.
  EXPECT_EQ(v, s->series2);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(c.getSelectV(3, 2, 1), 9.0);
  // With two samples the last index is 1, so index 2 gives 0.0. The next line gets 0.0 because no
  // Hilbert series exists yet.
  EXPECT_EQ(c.getSelectV(3, 2, 2), 0.0);
  EXPECT_EQ(c.getSelectV(2, 2, 1), 0.0);

  ASSERT_EQ(c.getHilbertAnalyData(1)->checkInitBuf(5), 1);
  c.hilbertData->series1[4] = 6.5;
  EXPECT_EQ(c.getSelectV(2, 1, 4), 6.5);

  struct Case {
    int kind;
    long long expected;
  } cases[] = {{0, 0}, {1, 0}, {2, 5}, {3, 2}, {5, -1}, {-1, -1}};
  // Kinds 0 and 1 hold no samples and give 0, while numbers that name no kind give -1, so the two
  // situations stay distinguishable.
  for (const Case& k : cases) EXPECT_EQ(c.getMaxSample(k.kind), k.expected) << k.kind;
}

TEST(ChnlWaveAnalyzedResult, CopiesDuplicateTheRecords) {
  auto source = std::make_unique<CChnlWaveAnalyzedResultqv>();
  source->getFrqAnalyData(1)->name = "F";
  ASSERT_EQ(source->getHilbertAnalyData(1)->checkInitBuf(2), 1);
  source->hilbertData->series0[0] = 4.0;
  source->hilbertData->series0[1] = 5.0;

  CChnlWaveAnalyzedResultqv copied(*source);
  CChnlWaveAnalyzedResultqv assigned;
  // This record has no counterpart in the source, so the assignment must remove it and not merge
  // the two sets.
  assigned.getStatisticAnalyData(1);
  assigned = *source;
  for (CChnlWaveAnalyzedResultqv* c : {&copied, &assigned}) {
    EXPECT_NE(c->frequencyData, source->frequencyData);
    EXPECT_NE(c->hilbertData, source->hilbertData);
    EXPECT_EQ(c->entropyData, nullptr);
    EXPECT_EQ(c->statisticsData, nullptr);
  }
  // The source is destroyed before the values are read, so copies that shared its records or
  // series would be caught.
  source.reset();
  for (CChnlWaveAnalyzedResultqv* c : {&copied, &assigned}) {
    EXPECT_EQ(c->frequencyData->name, "F");
    EXPECT_EQ(values(c->hilbertData->series0, c->hilbertData->sampleCount), (std::vector<double>{4.0, 5.0}));
  }
  CChnlWaveAnalyzedResultqv& same = copied;
  // Self-assignment must keep the series; clearing the target before copying would destroy the
  // data being copied.
  copied = same;
  ASSERT_NE(copied.hilbertData, nullptr);
  EXPECT_EQ(copied.hilbertData->series0[1], 5.0);
}

TEST(ChnlWaveAnalyzedResult, LoadsRecordsInArchiveOrder) {
  testsupport::MessageBoxRecorder boxes;
  CChnlWaveAnalyzedResultqv c;
  fillOld(c);
  // Starts at 1 so that the 0 expected below must have been written by the load: the whole archive
  // was consumed.
  ULONGLONG left = 1;
  ASSERT_EQ(wrbytes::load(c, allFour().b, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(c.frequencyData->name, "F");
  EXPECT_EQ(c.hilbertData->name, "H");
  EXPECT_EQ(c.entropyData->name, "E");
  EXPECT_EQ(c.statisticsData->name, "S");
  EXPECT_EQ(values(c.hilbertData->series1, 2), (std::vector<double>{2.5, 3.5}));
}

TEST(ChnlWaveAnalyzedResult, PresenceFlagsChooseTheRecordsBothWays) {
  // The flags 0, 1, 0, 0 follow archive order, so the second one announces Hilbert, although its
  // kind number is 2.
  const Bytes hilbertOnly = frame().i32(0).i32(1).append(hilRecord(u"H")).i32(0).i32(0);
  CChnlWaveAnalyzedResultqv c;
  fillOld(c);
  ASSERT_EQ(wrbytes::load(c, hilbertOnly.b), 1);
  EXPECT_EQ(c.frequencyData, nullptr);  // the records held before the load are gone
  EXPECT_EQ(c.entropyData, nullptr);
  EXPECT_EQ(c.statisticsData, nullptr);
  ASSERT_NE(c.hilbertData, nullptr);
  EXPECT_EQ(c.hilbertData->name, "H");

  CChnlWaveAnalyzedResultqv built;
  CWaveAnalyzDataxHilbertqv* h = built.getHilbertAnalyData(1);
  h->name = "H";
  ASSERT_EQ(h->checkInitBuf(2), 1);
  h->series0[0] = 0.5, h->series0[1] = 1.5, h->series1[0] = 2.5, h->series1[1] = 3.5;
  int result = 0;
  EXPECT_EQ(wrbytes::store(built, &result), hilbertOnly.b);
  EXPECT_EQ(result, 1);

  CChnlWaveAnalyzedResultqv empty;
  EXPECT_EQ(wrbytes::store(empty), frame().i32(0).i32(0).i32(0).i32(0).b);
}

TEST(ChnlWaveAnalyzedResult, StoresAllFourInArchiveOrder) {
  CChnlWaveAnalyzedResultqv c;
  // The records are created in another order than the archive's, so the stored order cannot come
  // from the order of creation.
  c.getFrqAnalyData(1)->name = "F";
  c.getEntropyAnalyData(1)->name = "E";
  c.getStatisticAnalyData(1)->name = "S";
  CWaveAnalyzDataxHilbertqv* h = c.getHilbertAnalyData(1);
  h->name = "H";
  ASSERT_EQ(h->checkInitBuf(2), 1);
  h->series0[0] = 0.5, h->series0[1] = 1.5, h->series1[0] = 2.5, h->series1[1] = 3.5;
  EXPECT_EQ(wrbytes::store(c), allFour().b);
}

TEST(ChnlWaveAnalyzedResult, RefusesOtherVersionsAndTags) {
  struct Case {
    Bytes head;
    const char* message;
  } cases[] = {
      {frame(20190608), " entropy file format error!"},
      {frame(0), " entropy file format error!"},
      {frame(20190609, u"TRIALWAVEANALYSISRESULTS"), nullptr},
  };
  // A wrong version is reported in one box, a wrong tag fails silently. What follows the head is
  // well formed, so the head alone causes the refusal.
  for (const Case& k : cases) {
    testsupport::MessageBoxRecorder boxes;
    CChnlWaveAnalyzedResultqv c;
    fillOld(c);
    Bytes b = k.head;
    b.append(Bytes().i32(0).i32(1).append(hilRecord(u"H")).i32(0).i32(0));
    EXPECT_EQ(wrbytes::load(c, b.b), 0);
    if (k.message) {
      ASSERT_EQ(boxes.count(), 1u);
      EXPECT_EQ(boxes.last(), k.message);
    } else {
      EXPECT_EQ(boxes.count(), 0u);
    }
    // The head is checked before the held records are dropped, so a refused archive leaves the
    // container as it was.
    expectOld(c);
  }
}

// A record that fails to read ends the load with 0; nothing after it is read.
TEST(ChnlWaveAnalyzedResult, ARecordThatFailsEndsTheLoad) {
  // In the first case the Hilbert record reports its version and the container adds its own
  // message. In the second a frequency record stands in Hilbert's place; that mismatch of tags
  // brings only the container's message.
  struct Case {
    Bytes hilbert;
    std::vector<const char*> messages;
  } cases[] = {
      {hilRecord(u"H", 20180101), {"Hilbert file format error!", "Reading Channel-wave-analysis data error!"}},
      {frqRecord(u"H"), {"Reading Channel-wave-analysis data error!"}},
  };
  for (const Case& k : cases) {
    testsupport::MessageBoxRecorder boxes;
    CChnlWaveAnalyzedResultqv c;
    const Bytes tail = Bytes().i32(1).append(entRecord(u"E")).i32(0);
    ULONGLONG left = 0;
    EXPECT_EQ(wrbytes::load(c, frame().i32(1).append(frqRecord(u"F")).i32(1).append(k.hilbert).append(tail).b, &left), 0);
    ASSERT_EQ(boxes.count(), k.messages.size());
    for (size_t i = 0; i < k.messages.size(); ++i) EXPECT_EQ(boxes.texts()[i], k.messages[i]);
    // A failed load is not rolled back: records read before the failure stay, and the old ones are
    // gone.
    ASSERT_NE(c.frequencyData, nullptr);
    EXPECT_EQ(c.frequencyData->name, "F");
    EXPECT_NE(c.hilbertData, nullptr);  // the partly read record stays attached
    EXPECT_EQ(c.entropyData, nullptr);
    // At least the whole tail must be unread. The failing record may leave bytes of its own as
    // well, so the exact number is not fixed.
    EXPECT_GE(left, tail.b.size());
  }
}

TEST(ChnlWaveAnalyzedResult, RunningOutOfMemory) {
  {
    CChnlWaveAnalyzedResultqv c;
    // The guard is made after the container, so only allocations made from here on are affected.
    allocfail::FailNothrowAllocation refuse;
    EXPECT_EQ(c.getHilbertAnalyData(1), nullptr);
    EXPECT_TRUE(refuse.happened());
    EXPECT_EQ(c.hilbertData, nullptr);
  }
  {
    testsupport::MessageBoxRecorder boxes;
    CChnlWaveAnalyzedResultqv c;
    // Counting starts at 0: the frequency record is allocation 0 and succeeds, the Hilbert record
    // is 1 and is refused.
    allocfail::FailNothrowAllocation refuse(1);  // the Hilbert record
    EXPECT_EQ(wrbytes::load(c, allFour().b), 0);
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.texts()[0], "Creating new Wave analysis frequency error!?");
    EXPECT_EQ(boxes.texts()[1], "Reading Channel-wave-analysis data error!");
    ASSERT_NE(c.frequencyData, nullptr);
    EXPECT_EQ(c.hilbertData, nullptr);
    EXPECT_EQ(c.entropyData, nullptr);
  }
  {
    CChnlWaveAnalyzedResultqv source;
    source.getFrqAnalyData(1);
    ASSERT_EQ(source.getHilbertAnalyData(1)->checkInitBuf(2), 1);
    CChnlWaveAnalyzedResultqv target;
    CWaveAnalyzDataxStatisticsqv* kept = target.getStatisticAnalyData(1);
    // Allocations 0 and 1 are the copies of the frequency and Hilbert records. The target's
    // statistics record is made before the guard, so it does not shift the count.
    allocfail::FailNothrowAllocation refuse(2);  // the first Hilbert series of the copy
    EXPECT_EQ(target.copyFrom(source), 0);
    EXPECT_TRUE(refuse.happened());
    // Unlike a load, a failed copy changes nothing: the target keeps the very same record and
    // receives none of the partial copies.
    EXPECT_EQ(target.statisticsData, kept);
    EXPECT_EQ(target.frequencyData, nullptr);
    EXPECT_EQ(target.hilbertData, nullptr);
  }
}
