/*
 * Checks a trial result, which is two values and three channel results that each own optional
 * analysis records. Loading goes through the trial tag and version, the two values and then the
 * channels in order, so a failure in a later channel leaves the earlier parts already replaced.
 * Copying behaves differently: it duplicates the records, and when memory runs out the target
 * stays whole. The helpers prefill a trial with recognisable names and values, so the tests can
 * tell kept, replaced and cleared state apart.
 */
#include "analysis/wave_result/TrlWaveAnalyzedResult.h"

#include "testsupport/AllocFailure.h"
#include "analysis/wave_result/tests/WaveResultBytes.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using wrbytes::Bytes;

namespace {

// Only the tag and version; the caller appends the four presence flags. Passing another tag makes
// a channel block that is refused.
Bytes channel(const std::u16string& tag = u"CHANNELWAVEANALYSISRESULTS") { return Bytes().str(tag).i32(20190609); }

// A channel result holding one statistics record named name.
Bytes channelWithStatistics(const std::u16string& name) {
  // The flags stand in a fixed order with statistics last, so 0, 0, 0, 1 is followed by one
  // statistics record. Apart from the name, its values must equal those of a freshly created
  // record, because the store test compares its output with these bytes.
  return channel().i32(0).i32(0).i32(0).i32(1)
      .str(u"WAVEANALYZDATASTATISTIC").i32(20190609)
      .append(wrbytes::header(name, 1.0, -1, -1, 0, 0, 0.0, 0.0, 0))
      .i64(0).i64(0).i64(1).i64(0).i32(0).i32(0).i32(0).i32(0);
}

Bytes emptyChannel() { return channel().i32(0).i32(0).i32(0).i32(0); }

// trialValue1 7, trialValue2 8; the first channel result empty, the others one record each.
Bytes currentFixture() {
  // trialValue1 is written as 32 bits and trialValue2 as 64 bits.
  return Bytes().str(u"TRIALWAVEANALYSISRESULTS").i32(20190609)
      .i32(7).i64(8)
      .append(emptyChannel())
      .append(channelWithStatistics(u"Two"))
      .append(channelWithStatistics(u"Three"));
}

void fillOld(CTrlWaveAnalyzedResultqv& t) {
  t.trialValue1 = 91;
  t.trialValue2 = 92;
  // The argument 1 makes the getter create the record when there is none, so the result can be
  // used at once on an empty channel.
  t.channelResult1.getFrqAnalyData(1)->name = "Old1";
  t.channelResult3.getHilbertAnalyData(1)->name = "Old3";
}

void expectOld(const CTrlWaveAnalyzedResultqv& t) {
  EXPECT_EQ(t.trialValue1, 91);
  EXPECT_EQ(t.trialValue2, 92);
  // The null checks are fatal because the next line dereferences the pointer. ASSERT leaves only
  // this helper, and the calling test goes on.
  ASSERT_NE(t.channelResult1.frequencyData, nullptr);
  EXPECT_EQ(t.channelResult1.frequencyData->name, "Old1");
  ASSERT_NE(t.channelResult3.hilbertData, nullptr);
  EXPECT_EQ(t.channelResult3.hilbertData->name, "Old3");
}

}  // namespace

TEST(TrlWaveAnalyzedResult, StartsEmptyAndCleanEmptiesIt) {
  CTrlWaveAnalyzedResultqv t;
  EXPECT_EQ(t.trialValue1, 0);
  EXPECT_EQ(t.trialValue2, 0);
  EXPECT_EQ(t.channelResult2.getWadX(0, 0), nullptr);
  fillOld(t);
  // fillOld touches channels 1 and 3 only; this gives channel 2 something to clean as well.
  t.channelResult2.getStatisticAnalyData(1);
  EXPECT_EQ(t.clean(), 1);
  EXPECT_EQ(t.trialValue1, 0);
  EXPECT_EQ(t.trialValue2, 0);
  for (auto* c : {&t.channelResult1, &t.channelResult2, &t.channelResult3}) {
    // A null record for kinds 0 to 3 shows that the channel holds no record at all.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(c->getWadX(k, 0), nullptr);
  }
}

TEST(TrlWaveAnalyzedResult, CopiesDuplicateTheRecords) {
  auto source = std::make_unique<CTrlWaveAnalyzedResultqv>();
  fillOld(*source);
  CTrlWaveAnalyzedResultqv copied(*source);
  CTrlWaveAnalyzedResultqv assigned;
  // The source has no entropy record in channel 2, so the assignment must remove this one and not
  // merely add what the source has.
  assigned.channelResult2.getEntropyAnalyData(1);
  assigned = *source;
  EXPECT_NE(copied.channelResult1.frequencyData, source->channelResult1.frequencyData);
  EXPECT_NE(assigned.channelResult3.hilbertData, source->channelResult3.hilbertData);
  EXPECT_EQ(assigned.channelResult2.entropyData, nullptr);
  // Destroying the source first exposes copies that still share its records.
  source.reset();
  expectOld(copied);
  expectOld(assigned);
  CTrlWaveAnalyzedResultqv& same = copied;
  // Self-assignment must not release the records before they have been copied.
  copied = same;
  expectOld(copied);
}

TEST(TrlWaveAnalyzedResult, CurrentVersionBothWays) {
  testsupport::MessageBoxRecorder boxes;
  CTrlWaveAnalyzedResultqv t;
  fillOld(t);
  // Starts at 1 so that 0 can only come from the load, and means that the whole fixture was
  // consumed.
  ULONGLONG left = 1;
  ASSERT_EQ(wrbytes::load(t, currentFixture().b, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(t.trialValue1, 7);
  EXPECT_EQ(t.trialValue2, 8);
  // The fixture has no such records, so the ones from fillOld must be gone and not mixed with the
  // loaded data.
  EXPECT_EQ(t.channelResult1.frequencyData, nullptr);
  EXPECT_EQ(t.channelResult3.hilbertData, nullptr);
  ASSERT_NE(t.channelResult2.statisticsData, nullptr);
  ASSERT_NE(t.channelResult3.statisticsData, nullptr);
  EXPECT_EQ(t.channelResult2.statisticsData->name, "Two");
  EXPECT_EQ(t.channelResult3.statisticsData->name, "Three");

  CTrlWaveAnalyzedResultqv built;
  // channelResult1 is left untouched and must be stored as four zero flags, as in emptyChannel.
  built.trialValue1 = 7;
  built.trialValue2 = 8;
  built.channelResult2.getStatisticAnalyData(1)->name = "Two";
  built.channelResult3.getStatisticAnalyData(1)->name = "Three";
  int result = 0;
  EXPECT_EQ(wrbytes::store(built, &result), currentFixture().b);
  EXPECT_EQ(result, 1);
}

TEST(TrlWaveAnalyzedResult, RefusesOtherVersionsAndTags) {
  struct Case {
    std::u16string tag;
    int version;
    const char* message;
  } cases[] = {
      {u"TRIALWAVEANALYSISRESULTS", 20190608, " entropy file format error!"},
      {u"TRIALWAVEANALYSISRESULTS", 20190610, " entropy file format error!"},
      {u"CHANNELWAVEANALYSISRESULTS", 20190609, nullptr},
  };
  // A wrong version is reported in one message box, while a foreign tag is refused silently. Both
  // are found before anything in the trial is replaced.
  for (const Case& k : cases) {
    testsupport::MessageBoxRecorder boxes;
    CTrlWaveAnalyzedResultqv t;
    fillOld(t);
    Bytes b = Bytes().str(k.tag).i32(k.version).i32(7).i64(8).append(emptyChannel()).append(emptyChannel()).append(emptyChannel());
    EXPECT_EQ(wrbytes::load(t, b.b), 0);
    if (k.message) {
      ASSERT_EQ(boxes.count(), 1u);
      EXPECT_EQ(boxes.last(), k.message);
    } else {
      EXPECT_EQ(boxes.count(), 0u);
    }
    expectOld(t);
  }
}

// Reading stops at the first channel result that fails; the third one is not read.
TEST(TrlWaveAnalyzedResult, AChannelResultThatFailsEndsTheLoad) {
  testsupport::MessageBoxRecorder boxes;
  CTrlWaveAnalyzedResultqv t;
  fillOld(t);
  // The second channel block carries a foreign tag. The first and third are valid, so a third
  // channel without statistics proves that reading stopped.
  Bytes b = Bytes().str(u"TRIALWAVEANALYSISRESULTS").i32(20190609).i32(7).i64(8)
                .append(channelWithStatistics(u"One"))
                .append(channel(u"FACEWAVEANALYSISRESULTS").i32(0).i32(0).i32(0).i32(0))
                .append(channelWithStatistics(u"Three"));
  EXPECT_EQ(wrbytes::load(t, b.b), 0);
  // The single message comes from the failed channel read, since a foreign tag brings no message
  // of its own.
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), "Reading Channel-wave-analysis data error!");
  // The values and the first channel are not rolled back.
  EXPECT_EQ(t.trialValue1, 7);
  ASSERT_NE(t.channelResult1.statisticsData, nullptr);
  EXPECT_EQ(t.channelResult1.statisticsData->name, "One");
  EXPECT_EQ(t.channelResult1.frequencyData, nullptr);
  EXPECT_EQ(t.channelResult3.statisticsData, nullptr);
  EXPECT_EQ(t.channelResult3.hilbertData, nullptr);  // cleared before the read
}

// An assignment that runs out of memory leaves the target as it was.
TEST(TrlWaveAnalyzedResult, CopyThatRunsOutOfMemoryChangesNothing) {
  CTrlWaveAnalyzedResultqv source;
  fillOld(source);
  // The two trials are otherwise filled alike; this value would show a copy that began before the
  // allocations had succeeded.
  source.trialValue1 = 5;
  CTrlWaveAnalyzedResultqv target;
  fillOld(target);
  // The argument is the number of allocations let through first. Here the frequency record of
  // channel 1 succeeds and the next request fails.
  allocfail::FailNothrowAllocation refuse(1);  // the third channel result's Hilbert record
  EXPECT_EQ(target.copyFrom(source), 0);
  EXPECT_TRUE(refuse.happened());
  expectOld(target);
}
