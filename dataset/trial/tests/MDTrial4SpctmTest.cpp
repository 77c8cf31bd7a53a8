// Tests of the trial's spectrum layer: holders and clean-up, sizes, presence tests, the values
// of selected blocks (texts byte for byte) and the display ranges, on small hand-set spectra.
#include "dataset/trial/MDTrial4Spctm.h"

#include "dataset/trial/tests/TrialSpectrumFixture.h"
#include "dsp/math/frequency_data/FreqDataChnl.h"
#include "dsp/math/frequency_data/FreqDataTrial.h"
#include "testsupport/AllocFailure.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace trialspctm;
using testsupport::MessageBoxRecorder;

// The three kinds of spectrum that the trial keeps apart. The tests also pass 3, 4 and -1, which
// name no kind and must be refused.
constexpr int A = CMDTrial::kindA;
constexpr int C = CMDTrial::kindC;
constexpr int R = CMDTrial::kindR;
constexpr int kMag = 2;  // the magnitude plane

// Fetches one channel's frequency data of a kind and makes the holder when it is absent, because
// the create flag is true. A bare call is therefore enough to give a channel an empty holder. The
// channel pointer is used unchecked, so the channels must be allocated first and the index must be
// in range.
CFreqDataChnlqv* freqData(CMDTrialqv& t, int index, int kind) {
  return static_cast<CFreqDataChnlqv*>(t.getChannel(index)->getFreqChnl(true, kind));
}

// ---------------------------------------------------------------------------------------------
// Holders and clean-up

TEST(TrialSpectrumHolders, MadeOnRequestPerKind) {
  CMDTrialqv t;
  // For each kind, a lookup with the flag false finds nothing until a call with true has made the
  // holder. After that both forms return the same pointer, so repeated requests do not replace a
  // spectrum already in use.
  for (int kind : {A, C, R}) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(t.getSpctmTrial(false, kind), nullptr);
    CSpctmTrialqv* s = t.getSpctmTrial(true, kind);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(t.getSpctmTrial(false, kind), s);
    EXPECT_EQ(t.getSpctmTrial(true, kind), s);
  }
  EXPECT_EQ(t.getSpctmTrialA(false), t.getSpctmTrial(false, A));
  EXPECT_EQ(t.getSpctmTrialC(false), t.getSpctmTrial(false, C));
  EXPECT_EQ(t.getSpctmTrialR(false), t.getSpctmTrial(false, R));
  // The create flag does not help an unknown kind: 3 and -1 give null instead of a new holder.
  EXPECT_EQ(t.getSpctmTrial(true, 3), nullptr);
  EXPECT_EQ(t.getSpctmTrial(true, -1), nullptr);
}

TEST(TrialSpectrumHolders, FrequencyDataNeedChannels) {
  CMDTrialqv t;
  // Without channels even a create request gives null. This differs from the trial spectrum, which
  // can be made on a trial that has no channels.
  EXPECT_EQ(t.getFreqDataTrial(A, true), nullptr);
  EXPECT_EQ(t.getFreqDataTrial(A, false), nullptr);
  ASSERT_EQ(t.allocateChannels(2), 1);
  for (int kind : {A, C, R}) {
    // The pointer stays untyped because the test needs its identity alone: later lookups must
    // return this very object.
    void* d = t.getFreqDataTrial(kind, true);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(t.getFreqDataTrial(kind, false), d);
    EXPECT_EQ(t.getFreqDataTrial(kind, false), d);
  }
  EXPECT_EQ(t.getFreqDataTrial(3, true), nullptr);
}

TEST(TrialSpectrumHolders, CreationFailureIsReported) {
  MessageBoxRecorder boxes;
  CMDTrialqv t;
  ASSERT_EQ(t.allocateChannels(1), 1);
  {
    // The guard is confined to its block, so each creation meets its own forced failure and the
    // checks after the blocks run with normal allocation. happened() proves that the null result
    // came from the failed allocation and not from an earlier refusal.
    allocfail::FailNothrowAllocation fail;
    EXPECT_EQ(t.getSpctmTrialC(true), nullptr);
    EXPECT_TRUE(fail.happened());
  }
  {
    allocfail::FailNothrowAllocation fail;
    EXPECT_EQ(t.getFreqDataTrial(R, true), nullptr);
    EXPECT_TRUE(fail.happened());
  }
  // After a failure the lookup still finds nothing, so no half-made holder has been kept and a
  // later request can try again.
  EXPECT_EQ(t.getSpctmTrial(false, C), nullptr);
  EXPECT_EQ(t.getFreqDataTrial(R, false), nullptr);
  // One message for each failed creation, in call order: the spectrum first, then the frequency
  // data. The lookups with the flag false add none.
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.texts()[0], CString("Initializing trial spectrogram error!"));
  EXPECT_EQ(boxes.texts()[1], CString("Initializing trial frequency data error!"));
}

TEST(TrialSpectrumCleanup, TrialAndChannelData) {
  CMDTrialqv t;
  // On a trial without channels the channel-wide cleaners return 0. The same calls return 1
  // further down, once channels exist.
  EXPECT_EQ(t._cleanSpctmChnlDataAll(), 0);
  EXPECT_EQ(t._cleanFreqDataAllChnl(), 0);
  ASSERT_EQ(t.allocateChannels(2), 1);
  for (int kind : {A, C, R}) {
    setTrialSpectrum(t, kind, 2, 2);
    t.getFreqDataTrial(kind, true);
    // Channel 1 gets the spectra and channel 0 the frequency data, so cleaning must cope with
    // channels that hold one sort of data and not the other.
    setChannelPlane(t, 1, kind, 0, 2, 2, {1, 2, 3, 4});
    freqData(t, 0, kind);
  }
  // The trial's own holders go first. The channel data need their separate calls below.
  EXPECT_EQ(t._cleanSpctmTrlData(), 1);
  EXPECT_EQ(t._cleanFreqDataTrl(), 1);
  for (int kind : {A, C, R}) {
    EXPECT_EQ(t.getSpctmTrial(false, kind), nullptr);
    EXPECT_EQ(t.getFreqDataTrial(kind, false), nullptr);
  }
  EXPECT_EQ(t._cleanSpctmChnlDataAll(), 1);
  EXPECT_EQ(t._cleanFreqDataAllChnl(), 1);
  EXPECT_FALSE(t.getChannel(1)->hasSpctmData());
  EXPECT_EQ(t.getChannel(0)->getFreqChnl(false, A), nullptr);
}

TEST(TrialSpectrumCleanup, OneChannelSpectrum) {
  struct Case {
    int index;
    int current;
    int result;
    int emptied;  // channel whose spectrum loses its data, -1 none
  };
  // Index -1 stands for the stored current channel: with current 1 it empties channel 1, but with
  // current 7 of 3 channels it is refused. An explicit index does not consult the current channel.
  // Index 3 is one past the end, and -2 is refused, not treated like -1.
  const Case cases[] = {{2, 0, 1, 2}, {-1, 1, 1, 1}, {-1, 7, 0, -1}, {3, 0, 0, -1}, {-2, 0, 0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "index " << c.index << " current " << c.current);
    CMDTrialqv t;
    ASSERT_EQ(t.allocateChannels(3), 1);
    for (int i = 0; i < 3; ++i) setChannelPlane(t, i, C, 0, 1, 2, {5, 6});
    t.setStoredCurrentChannel(c.current);
    EXPECT_EQ(t._cleanSpctmChnlData(c.index, C), c.result);
    for (int i = 0; i < 3; ++i) {
      const CSpctmChnlqv* s = t.getChannel(i)->getSpctmChnl(false, C);
      ASSERT_NE(s, nullptr);
      // Cleaning frees the plane data but keeps the spectrum object, so pointers to the holder
      // stay valid while m_pSpctm[0] becomes null. The channels that were not addressed must keep
      // their plane.
      EXPECT_EQ(s->m_pSpctm[0] == nullptr, i == c.emptied) << i;
    }
  }
  CMDTrialqv t;
  EXPECT_EQ(t._cleanSpctmChnlData(0, A), 0);
  ASSERT_EQ(t.allocateChannels(2), 1);
  EXPECT_EQ(t._cleanSpctmChnlData(0, A), 1);  // no spectrum to free
  // A slot within the count may hold a null channel. Cleaning it returns 0, unlike a real channel
  // with nothing to free, which returns 1.
  t.setChannelPt(1, nullptr);
  EXPECT_EQ(t._cleanSpctmChnlData(1, A), 0);
}

TEST(TrialSpectrumCleanup, ReloadRestoresEveryBackedUpSpectrum) {
  MessageBoxRecorder boxes;
  CMDTrialqv t;
  EXPECT_EQ(t.reloadSpctmDataAll(), 0);
  ASSERT_EQ(t.allocateChannels(3), 1);
  CSpctmChnlqv* a = setChannelPlane(t, 0, A, 0, 1, 3, {1, 2, 3});
  CSpctmChnlqv* r = setChannelPlane(t, 2, R, 0, 2, 1, {7, 8});
  setChannelPlane(t, 2, R, 2, 2, 1, {-7, -8});
  ASSERT_EQ(a->storeData2Backupfile(), 1);
  ASSERT_EQ(r->storeData2Backupfile(), 1);
  // The two backed-up spectra are damaged in different ways: here one value is overwritten, and on
  // the next line the planes are dropped altogether. Reloading has to correct values in the first
  // case and bring back missing planes in the second.
  a->m_pSpctm[0][1] = -20;
  r->_cleanSpctmData();
  setChannelPlane(t, 1, C, 0, 1, 1, {9});  // without a backup: stays
  EXPECT_EQ(t.reloadSpctmDataAll(), 1);
  EXPECT_EQ(channelPlane(t, 0, A, 0), (Values{1, 2, 3}));
  EXPECT_EQ(channelPlane(t, 2, R, 0), (Values{7, 8}));
  // Planes 0 and 2 both return, so a backup covers more than the first plane of a spectrum.
  EXPECT_EQ(channelPlane(t, 2, R, 2), (Values{-7, -8}));
  EXPECT_EQ(channelPlane(t, 1, C, 0), (Values{9}));
  // Channel 1 has no backup. That is an ordinary case for the reload and raises no message.
  EXPECT_EQ(boxes.count(), 0u);
}

// ---------------------------------------------------------------------------------------------
// Sizes

TEST(TrialSpectrumSizes, ChannelCountsAndClampedIndex) {
  CMDTrialqv t;
  int count = -5;
  INT64 nt = -5, nf = -5;
  // Without channels the result is -1 and the count is set to 0, while the sizes keep what the
  // caller put in. A caller must check the result before using nt and nf.
  EXPECT_EQ(t.getChnlnumberSpctmTimeFreqPts(&count, &nt, &nf, 0, A), -1);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(nt, -5);
  ASSERT_EQ(t.allocateChannels(5), 1);
  // The two spectra have different shapes, 6 x 3 and 2 x 7, so the sizes returned below show which
  // channel was really read.
  setChannelPlane(t, 4, A, 0, 6, 3, Values(18, 1.0));
  setChannelPlane(t, 0, A, 0, 2, 7, Values(14, 1.0));
  t.setStoredCurrentChannel(4);
  struct Case {
    int index;
    int result;
    INT64 nt, nf;  // -9: untouched
  };
  // The result is the channel index finally used. -1 takes the current channel 4, 99 is clamped to
  // the last index 4, and -7 is clamped to 0. Channel 2 exists but has no spectrum, so its index
  // comes back while the sizes stay at -9.
  const Case cases[] = {{-1, 4, 6, 3}, {99, 4, 6, 3}, {-7, 0, 2, 7}, {0, 0, 2, 7}, {2, 2, -9, -9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    count = 0;
    nt = nf = -9;
    EXPECT_EQ(t.getChnlnumberSpctmTimeFreqPts(&count, &nt, &nf, c.index, A), c.result);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(nt, c.nt);
    EXPECT_EQ(nf, c.nf);
    nt = nf = -9;
    EXPECT_EQ(t.getChnlnumberSpctmTimePt(count, nt, c.index, A), c.result);
    EXPECT_EQ(nt, c.nt);
    EXPECT_EQ(t.getChnlnumberSpctmFreqPt(count, nf, c.index, A), c.result);
    EXPECT_EQ(nf, c.nf);
  }
  // Each output pointer may be null; the resolved index is still returned.
  EXPECT_EQ(t.getChnlnumberSpctmTimeFreqPts(nullptr, nullptr, nullptr, -1, A), 4);
}

TEST(TrialSpectrumSizes, SmallestAndLargestOverChannelsKindsAndPlanes) {
  CMDTrialqv t;
  INT64 n = 1, t0 = 1, t1 = 1, f0 = 1, f1 = 1;
  EXPECT_EQ(t.getSpctmChnTimFrq(n, t0, t1, f0, f1), 0);
  // The five outputs start at 1, so a sum of 0 shows that they were reset even though there was
  // nothing to measure.
  EXPECT_EQ(n + t0 + t1 + f0 + f1, 0);
  ASSERT_EQ(t.allocateChannels(4), 1);
  setChannelPlane(t, 0, A, 1, 4, 5, Values(20, 0.0));
  setChannelPlane(t, 0, R, 3, 9, 2, Values(18, 0.0));
  t.getChannel(1)->getSpctmChnl(true, C);  // a spectrum without planes does not count
  setChannelPlane(t, 3, C, 0, 3, 8, Values(24, 0.0));
  // Channels are counted, not spectra: channel 0 holds kinds A and R but counts once, and with
  // channel 3 that makes 2. The extremes run over every filled spectrum: times 4, 9 and 3 give 3
  // to 9, frequencies 5, 2 and 8 give 2 to 8. They need not come from the same spectrum.
  EXPECT_EQ(t.getSpctmChnTimFrq(n, t0, t1, f0, f1), 2);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(t0, 3);
  EXPECT_EQ(t1, 9);
  EXPECT_EQ(f0, 2);
  EXPECT_EQ(f1, 8);
}

TEST(TrialSpectrumSizes, WholeOrSelectedSize) {
  CMDTrialqv t;
  INT64 tb = 9, te = 9, fb = 9, fe = 9;
  EXPECT_EQ(t.getSpctmSize(true, tb, te, fb, fe, A), 0);
  EXPECT_EQ(tb + te + fb + fe, 0);
  CSpctmTrialqv* s = setTrialSpectrum(t, A, 10, 6);
  // Whole size: 10 time points by 6 frequency points is 60. The end indices are inclusive, hence 9
  // and 5.
  EXPECT_EQ(t.getSpctmSize(true, tb, te, fb, fe, A), 60);
  EXPECT_EQ(te, 9);
  EXPECT_EQ(fe, 5);
  s->m_selTimeBegin = 2;
  s->m_selTimeEnd = 4;
  s->m_selFreqBegin = 1;
  s->m_selFreqEnd = 4;
  // Selected size with inclusive bounds: times 2 to 4 are 3 points and frequencies 1 to 4 are 4
  // points, so 3 * 4 = 12.
  EXPECT_EQ(t.getSpctmSize(false, tb, te, fb, fe, A), 12);
  EXPECT_EQ(tb, 2);
  EXPECT_EQ(te, 4);
  EXPECT_EQ(fb, 1);
  EXPECT_EQ(fe, 4);
  // Both ranges reversed: an empty selection, not a positive product.
  s->m_selTimeEnd = 0;
  s->m_selFreqEnd = 0;
  EXPECT_EQ(t.getSpctmSize(false, tb, te, fb, fe, A), 0);
  EXPECT_EQ(t.getSpctmSize(true, tb, te, fb, fe, 4), 0);
}

TEST(TrialSpectrumSizes, LastFrequencyIndex) {
  CMDTrialqv t;
  // The result is the number of frequency points less one, with -1 meaning none. It needs both a
  // trial spectrum of that kind and allocated channels, as the next checks show one at a time.
  EXPECT_EQ(t.getSpctmFreqIndexMax(false, A), -1);
  CSpctmTrialqv* s = setTrialSpectrum(t, A, 4, 12);
  EXPECT_EQ(t.getSpctmFreqIndexMax(false, A), -1);  // no channels
  ASSERT_EQ(t.allocateChannels(3), 1);
  EXPECT_EQ(t.getSpctmFreqIndexMax(false, A), 11);
  EXPECT_EQ(t.getSpctmFreqIndexMax(false, C), -1);
  // Recounting without channel spectra stores 0.
  EXPECT_EQ(t.getSpctmFreqIndexMax(true, A), -1);
  // Asking for a recount is not a pure query: it overwrites m_freqPt. The 12 set by
  // setTrialSpectrum is lost here, because no channel has a spectrum to count from.
  EXPECT_EQ(s->m_freqPt, 0);
  setChannelPlane(t, 0, A, 0, 1, 9, Values(9, 0.0));
  setChannelPlane(t, 2, A, 0, 1, 5, Values(5, 0.0));  // the last one wins
  setChannelPlane(t, 1, C, 0, 1, 30, Values(30, 0.0));
  // Channel 2 is the last with a spectrum of kind A, so its 5 points decide and the index is 4.
  // Channel 0's larger 9 is overridden, and the 30 points of kind C play no part.
  EXPECT_EQ(t.getSpctmFreqIndexMax(true, A), 4);
  EXPECT_EQ(s->m_freqPt, 5);
}

TEST(TrialSpectrumSizes, SampleOfATimePoint) {
  CMDTrialqv t;
  EXPECT_EQ(t.getSpctmTimePt(0, A), -1);
  CSpctmTrialqv* s = setTrialSpectrum(t, C, 6, 2);
  s->m_timeStep = 8;
  s->m_beginOffset = 3;
  s->m_winBegin = 100;
  s->m_beginOffset2 = 1000;  // not read
  struct Case {
    INT64 index, sample;
  };
  // The sample is m_winBegin + m_beginOffset + index * m_timeStep, with the index clamped to the 6
  // time points. Index 2 gives 100 + 3 + 16 = 119. Index 9 becomes 5 and gives 100 + 3 + 40 = 143,
  // and -4 becomes 0.
  const Case cases[] = {{0, 103}, {2, 119}, {5, 143}, {9, 143}, {-4, 103}};
  for (const Case& c : cases) EXPECT_EQ(t.getSpctmTimePt(c.index, C), c.sample) << c.index;
  EXPECT_EQ(t.getSpctmTimePt(0, 3), -1);
  // With no time points there is no index to clamp to, so the answer is -1 and not the sample of
  // index 0.
  s->m_timePt = 0;
  EXPECT_EQ(t.getSpctmTimePt(0, C), -1);
}

TEST(TrialSpectrumSizes, PointsOfTheFirstFrequencyData) {
  CMDTrialqv t;
  EXPECT_EQ(t.getSample4FreqData(A, 0), 0);
  ASSERT_EQ(t.allocateChannels(4), 1);
  EXPECT_EQ(t.getSample4FreqData(A, 0), 0);
  freqData(t, 3, A)->checkInit(40);
  freqData(t, 2, A)->checkInit(16);
  freqData(t, 0, C)->checkInit(8);
  // Channels 2 and 3 both hold data of kind A, and the lower one answers with 16 although channel
  // 3 was filled first. The second argument is 7 here, beyond the 4 channels, and does not prevent
  // the answer.
  EXPECT_EQ(t.getSample4FreqData(A, 7), 16);
  EXPECT_EQ(t.getSample4FreqData(C, 0), 8);
  EXPECT_EQ(t.getSample4FreqData(R, 0), 0);
}

// ---------------------------------------------------------------------------------------------
// Presence tests

TEST(TrialSpectrumPresence, PerChannel) {
  CMDTrialqv t;
  EXPECT_FALSE(t.hasSpctmData4Chnl(A, 0, 0));
  ASSERT_EQ(t.allocateChannels(3), 1);
  // A holder without planes is enough for these two tests: they ask whether the object exists, not
  // whether it has values. The drawing tests further down demand real data.
  t.getChannel(1)->getSpctmChnl(true, C);
  freqData(t, 2, R);
  // Channel 1 has a spectrum of kind C. If -1 meant the current channel, the check with -1 below
  // would come out true.
  t.setStoredCurrentChannel(1);
  EXPECT_TRUE(t.hasSpctmData4Chnl(C, 0, 1));
  EXPECT_FALSE(t.hasSpctmData4Chnl(A, 0, 1));
  EXPECT_FALSE(t.hasSpctmData4Chnl(C, 0, -1));  // -1 is not the current channel here
  EXPECT_FALSE(t.hasSpctmData4Chnl(C, 0, 3));
  EXPECT_TRUE(t.hasFreqData4Chnl(R, 0, 2));
  EXPECT_FALSE(t.hasFreqData4Chnl(A, 0, 2));
  EXPECT_FALSE(t.hasFreqData4Chnl(R, 0, -1));
}

TEST(TrialSpectrumPresence, DrawableDataMovesAnEarlierCurrentChannel) {
  struct Case {
    int current;
    int after;
  };
  // Channel 2 is the first with the wanted plane. A current channel before it is moved up to 2;
  // one at or after it stays, even channel 5, which has no data itself.
  const Case cases[] = {{5, 5}, {0, 2}, {2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    CMDTrialqv t;
    ASSERT_EQ(t.allocateChannels(6), 1);
    t.getChannel(0)->getSpctmChnl(true, A);             // no planes
    setChannelPlane(t, 1, A, 1, 2, 2, Values(4, 1.0));  // another plane
    setChannelPlane(t, 2, A, kMag, 2, 2, Values(4, 1.0));
    setChannelPlane(t, 4, A, kMag, 2, 2, Values(4, 1.0));
    t.setStoredCurrentChannel(c.current);
    EXPECT_TRUE(t.hasSpctmData4draw(A, kMag));
    EXPECT_EQ(t.getChannelArray().current(), c.after);
    // The previous call may have moved the current channel. It is put back so that
    // hasSpctmData4SrcScan starts from the same position and has to do the move itself.
    t.setStoredCurrentChannel(c.current);
    EXPECT_FALSE(t.hasSpctmData4draw(C, kMag));
    EXPECT_EQ(t.hasSpctmData4SrcScan(A, kMag), 0);  // no trial spectrum
    setTrialSpectrum(t, A, 2, 2);
    // This test needs both a channel with the plane and a trial spectrum of the kind. It moves the
    // current channel by the same rule as hasSpctmData4draw.
    EXPECT_EQ(t.hasSpctmData4SrcScan(A, kMag), 1);
    EXPECT_EQ(t.getChannelArray().current(), c.after);
    EXPECT_EQ(t.hasSpctmData4SrcScan(A, 3), 0);
  }
}

TEST(TrialSpectrumPresence, DrawableFrequencyData) {
  CMDTrialqv t;
  EXPECT_FALSE(t.hasFreqData4draw(A, 0));
  ASSERT_EQ(t.allocateChannels(4), 1);
  freqData(t, 0, A);  // no points
  CFreqDataChnlqv* counted = freqData(t, 1, A);
  counted->m_nFreq = 5;  // points but no arrays
  // The first channel with both a point count and arrays is channel 3. Channel 0 has neither and
  // channel 1 has a count alone, so both must be passed over.
  freqData(t, 3, A)->checkInit(5);
  EXPECT_TRUE(t.hasFreqData4draw(A, 0));
  EXPECT_EQ(t.getChannelArray().current(), 3);
  EXPECT_FALSE(t.hasFreqData4draw(C, 0));
  // The made-up count is taken back before t is destroyed, so that the count and the missing
  // arrays agree again.
  counted->m_nFreq = 0;
}

TEST(TrialSpectrumPresence, ChannelToShow) {
  struct Case {
    const char* name;
    int current;
    int after;
  };
  // Channels 0 (stimulus), 1 (EEG) and 3 (MEG) hold data, channel 2 (MEG) a spectrum without
  // that plane.
  const Case cases[] = {
      {"current EEG channel with data stays", 1, 1}, {"current MEG channel with data stays", 3, 3},
      {"current MEG channel without data", 2, 0},    {"invalid current channel", 9, 0},
      {"negative current channel", -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMDTrialqv t;
    ASSERT_EQ(t.allocateChannels(4), 1);
    const int types[4] = {600, 302, 100, 100};
    for (int i = 0; i < 4; ++i) t.getChannel(i)->channelType = types[i];
    setChannelPlane(t, 0, R, 0, 1, 1, {1});
    setChannelPlane(t, 1, R, 0, 1, 1, {1});
    setChannelPlane(t, 2, R, 1, 1, 1, {1});
    setChannelPlane(t, 3, R, 0, 1, 1, {1});
    t.setStoredCurrentChannel(c.current);
    EXPECT_TRUE(t.findSpctmChnl4Show(R, 0));
    EXPECT_EQ(t.getChannelArray().current(), c.after);
  }
  CMDTrialqv t;
  EXPECT_FALSE(t.findSpctmChnl4Show(R, 0));
  ASSERT_EQ(t.allocateChannels(2), 1);
  t.getChannel(1)->channelType = 600;
  setChannelPlane(t, 1, R, 0, 1, 1, {1});
  EXPECT_TRUE(t.findSpctmChnl4Show(R, 0));  // any type when no MEG or EEG channel has data
  EXPECT_EQ(t.getChannelArray().current(), 1);
  // Channel 1 has kind R alone, so a search for kind A fails even though the current channel has
  // data.
  EXPECT_FALSE(t.findSpctmChnl4Show(A, 0));
}

// ---------------------------------------------------------------------------------------------
// Selected values

// A trial of 3 channels whose channel 1 holds a 5 x 4 magnitude plane c(t, f) = t - f/4 - 2.5,
// with a trial spectrum of kind A on the same grid whose summed maximum array holds
// 100 t + f + 0.125 and whose mean array holds 10 t - f; the other summed arrays are missing.
class TrialSelectedValues : public testing::Test {
 protected:
  // Planes are stored time by time: the value for (t, f) is at t * F + f. The trial spectrum must
  // exist before its summed arrays can be filled, and channel 1 becomes current so that index -1
  // reaches the one filled channel.
  void SetUp() override {
    ASSERT_EQ(t.allocateChannels(3), 1);
    setChannelPlane(t, 1, A, kMag, 5, 4,
                    grid(5, 4, [](INT64 tt, INT64 f) { return tt - f * 0.25 - 2.5; }));
    s = setTrialSpectrum(t, A, 5, 4);
    setSummed(s, kMag, CSumChnlSpctmData::kMax,
              grid(5, 4, [](INT64 tt, INT64 f) { return 100.0 * tt + f + 0.125; }));
    setSummed(s, kMag, CSumChnlSpctmData::kMean,
              grid(5, 4, [](INT64 tt, INT64 f) { return 10.0 * tt - f; }));
    // Drops the summed arrays other than these two. The tests of a missing array, with sources 2,
    // 5 and 6, depend on this.
    keepSummed(s, kMag, {CSumChnlSpctmData::kMax, CSumChnlSpctmData::kMean});
    t.setStoredCurrentChannel(1);
  }
  // Sets the trial's stored selection, with inclusive bounds. Calls that pass -1 for the bounds
  // fall back on it.
  void select(INT64 tb, INT64 te, INT64 fb, INT64 fe) {
    s->m_selTimeBegin = tb;
    s->m_selTimeEnd = te;
    s->m_selFreqBegin = fb;
    s->m_selFreqEnd = fe;
  }
  // Reads a block of kind A as text and converts it to UTF-8, so that the comparison covers each
  // space and line end.
  std::string text(int source, int index, INT64 tb, INT64 te, INT64 fb, INT64 fe,
                   int plane = kMag) {
    return t.getSelectSpctmValue2Txt(source, A, plane, index, tb, te, fb, fe).toUtf8();
  }

  CMDTrialqv t;
  CSpctmTrialqv* s = nullptr;
};

TEST_F(TrialSelectedValues, TextOfTheChannelSpectrumByteForByte) {
  // The header gives the block's size. Then comes one line per frequency, highest first, with one
  // column per time point. The first value is t 2, f 3: 2 - 0.75 - 2.5 = -1.25. Each value is
  // followed by a space, the last of a line included.
  const std::string expected =
      "X->Time 3   Y-Frequency 3 \n"
      "-1.250000 -0.250000 0.750000 \n"
      "-1.000000 0.000000 1.000000 \n"
      "-0.750000 0.250000 1.250000 \n";
  EXPECT_EQ(text(0, -1, 2, 4, 1, 3), expected);
  EXPECT_EQ(text(0, 1, 2, 99, 1, 99), expected);  // last bounds clamped to T-1 and F-1
  select(2, 4, 1, 3);
  EXPECT_EQ(text(0, 1, -1, -1, -1, -1), expected);
  EXPECT_EQ(text(0, 1, 7, 7, 0, 0),
            "X->Time 1   Y-Frequency 1 \n"
            "1.500000 \n");  // a first time point beyond T becomes T-1
}

TEST_F(TrialSelectedValues, TextOfASummedSpectrumByteForByte) {
  select(2, 4, 1, 3);
  // Source 3 is the summed maximum array, laid out like the channel's text. The first value is t
  // 2, f 3: 200 + 3 + 0.125 = 203.125.
  EXPECT_EQ(text(3, -1, -1, -1, -1, -1),
            "X->Time 3   Y-Frequency 3 \n"
            "203.125000 303.125000 403.125000 \n"
            "202.125000 302.125000 402.125000 \n"
            "201.125000 301.125000 401.125000 \n");
  EXPECT_EQ(text(1, 0, 0, 1, 2, 3),
            "X->Time 2   Y-Frequency 2 \n"
            "-3.000000 7.000000 \n"
            "-2.000000 8.000000 \n");
}

TEST_F(TrialSelectedValues, TextWithoutData) {
  struct Case {
    const char* name;
    int source, index, plane;
    const char* expected;
  };
  // Two texts report absence. "No data" appears when a channel spectrum lacks the plane, and also
  // when the trial has no spectrum of the kind. "None" covers a channel without a spectrum, a
  // missing summed array and an unknown source.
  const Case cases[] = {
      {"channel without a spectrum", 0, 0, kMag, "None"},
      {"channel spectrum without the plane", 0, 1, 0, "No data"},
      {"summed array missing", 2, 1, kMag, "None"},
      {"summed spectrum of an empty plane", 3, 1, 0, "None"},
      {"unknown source", 7, 1, kMag, "None"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(text(c.source, c.index, 0, 1, 0, 1, c.plane), c.expected) << c.name;
  EXPECT_EQ(t.getSelectSpctmValue2Txt(0, C, kMag, 1, 0, 1, 0, 1),
            CString("No data"));  // no trial spectrum
}

TEST_F(TrialSelectedValues, StatisticsOfABlock) {
  // The channel read returns 4 and the summed read returns 1, so callers should test for a result
  // other than 0 and not for 1. Index -1 reads the current channel 1.
  double mn = 0, mean = 0, mx = 0, rms = 0;
  // Channel: the block t 2..3, f 0..1 holds -0.5, -0.75, 0.5, 0.25.
  EXPECT_EQ(t.getSelectSpctmValueMMMR(0, A, kMag, -1, 2, 3, 0, 1, mn, mean, mx, rms), 4);
  EXPECT_DOUBLE_EQ(mn, -0.75);
  EXPECT_DOUBLE_EQ(mx, 0.5);
  EXPECT_DOUBLE_EQ(mean, -0.125);
  EXPECT_DOUBLE_EQ(rms, std::sqrt((0.25 + 0.5625 + 0.25 + 0.0625) / 4));
  // Summed mean array: t 1..2, f 2..3 holds 8, 7, 18, 17.
  EXPECT_EQ(t.getSelectSpctmValueMMMR(1, A, kMag, -1, 1, 2, 2, 3, mn, mean, mx, rms), 1);
  EXPECT_DOUBLE_EQ(mn, 7);
  EXPECT_DOUBLE_EQ(mx, 18);
  EXPECT_DOUBLE_EQ(mean, 12.5);
  EXPECT_DOUBLE_EQ(rms, std::sqrt((64.0 + 49 + 324 + 289) / 4));
}

TEST_F(TrialSelectedValues, StatisticsOfASingleValue) {
  struct Case {
    int source;
    INT64 tt, f;
    double value;
  };
  // Sources 0 and 1 both give -3 here: 0 - 0.5 - 2.5 from the channel and 0 - 3 from the mean
  // array. With one negative value, minimum, mean and maximum keep the sign while the RMS becomes
  // 3.
  const Case cases[] = {{0, 0, 2, -3.0}, {1, 0, 3, -3.0}, {3, 4, 0, 400.125}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    double mn = 0, mean = 0, mx = 0, rms = 0;
    EXPECT_NE(
        t.getSelectSpctmValueMMMR(c.source, A, kMag, 1, c.tt, c.tt, c.f, c.f, mn, mean, mx, rms),
        0);
    EXPECT_DOUBLE_EQ(mean, c.value);
    EXPECT_DOUBLE_EQ(mn, c.value);
    EXPECT_DOUBLE_EQ(mx, c.value);
    EXPECT_DOUBLE_EQ(rms, std::fabs(c.value));
  }
}

TEST_F(TrialSelectedValues, StatisticsRefused) {
  struct Case {
    const char* name;
    int source, kind, plane;
    INT64 tb, te;
  };
  const Case cases[] = {
      {"empty time range of a summed array", 3, A, kMag, 3, 1},
      {"empty time range of the channel", 0, A, kMag, 3, 1},
      {"summed array missing", 5, A, kMag, 0, 1},
      {"unknown source", 8, A, kMag, 0, 1},
      {"no trial spectrum", 1, R, kMag, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double mn = 11, mean = 12, mx = 13, rms = 14;
    EXPECT_EQ(t.getSelectSpctmValueMMMR(c.source, c.kind, c.plane, 1, c.tb, c.te, 0, 1, mn, mean,
                                        mx, rms),
              0);
    // A refusal leaves the outputs alone: 11 + 12 + 13 + 14 is still 50.
    // getSelectSpctmValueX_PhyVirt behaves differently and sets its outputs to 0.
    EXPECT_EQ(mn + mean + mx + rms, 50);
  }
}

TEST_F(TrialSelectedValues, FrequencyProfiles) {
  struct Case {
    const char* name;
    int source, mode;
    INT64 tb, te, fb, fe, maxCount;
    Values expected;
  };
  // Summed mean array m(t, f) = 10 t - f; channel c(t, f) = t - f/4 - 2.5.
  const Case cases[] = {
      {"largest magnitude of the block", 0, 1, 0, 1, 1, 2, 8, {2.75, 3.0}},
      {"mean of the block", 1, 2, 1, 3, 0, 2, 8, {20, 19, 18}},
      {"RMS of the block", 1, 3, 0, 1, 1, 1, 8, {std::sqrt((1.0 + 81) / 2)}},
      {"mean of every time point", 1, 5, 1, 3, 0, 3, 8, {20, 19, 18, 17}},
      {"count limited", 1, 5, 1, 3, 0, 3, 2, {20, 19}},
      {"largest magnitude over the grid", 0, 4, 2, 2, 2, 2, 8, {2.5, 2.75, 3.0, 3.25}},
      {"RMS over the grid",
       0,
       6,
       0,
       0,
       0,
       0,
       1,
       {std::sqrt((6.25 + 2.25 + 0.25 + 0.25 + 2.25) / 5)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fill value -99 shows how far the call wrote. Entries after the expected ones must keep
    // it, so neither the frequency count nor maxCount may be overrun.
    Values out(8, -99);
    EXPECT_EQ(t.getSelectSpctmValueXX(c.source, A, kMag, c.mode, 1, c.tb, c.te, c.fb, c.fe,
                                      c.maxCount, out.data()),
              1);
    for (size_t k = 0; k < c.expected.size(); ++k) EXPECT_DOUBLE_EQ(out[k], c.expected[k]) << k;
    for (size_t k = c.expected.size(); k < out.size(); ++k) EXPECT_EQ(out[k], -99) << k;
  }
}

TEST(TrialFrequencyProfile, MeanOverAllTimePointsIgnoresTheSelection) {
  CMDTrialqv t;
  ASSERT_EQ(t.allocateChannels(1), 1);
  CSpctmTrialqv* s = setTrialSpectrum(t, R, 10, 8);
  setSummed(s, 0, CSumChnlSpctmData::kMean,
            grid(10, 8, [](INT64 tt, INT64 f) { return tt * 2.0 + f * 100.0; }));
  // Over the selected times 3 to 5 the mean of 2t would be 8; over times 0 to 9 it is 9. The
  // expected 9 therefore proves that mode 5 passes over the selection.
  s->m_selTimeBegin = 3;
  s->m_selTimeEnd = 5;
  Values out(8, 0);
  EXPECT_EQ(t.getSelectSpctmValueXX(1, R, 0, 5, 0, -1, -1, -1, -1, 8, out.data()), 1);
  for (int f = 0; f < 8; ++f) EXPECT_DOUBLE_EQ(out[f], 9.0 + f * 100.0) << f;
}

TEST_F(TrialSelectedValues, FrequencyProfilesRefused) {
  struct Case {
    const char* name;
    int source, mode, index;
    INT64 tb, te, fb, fe;
  };
  // Modes 4 and 5 do not use the bounds for their result, yet a reversed range is still refused.
  const Case cases[] = {
      {"empty time range", 1, 2, 1, 3, 2, 0, 1},
      {"empty frequency range", 1, 2, 1, 0, 1, 3, 2},
      {"empty time range, mean over the grid", 1, 5, 1, 3, 2, 0, 1},
      {"empty frequency range, largest magnitude over the grid", 0, 4, 1, 0, 1, 3, 2},
      {"unknown source", 7, 2, 1, 0, 1, 0, 1},
      {"negative source", -1, 2, 1, 0, 1, 0, 1},
      {"mode 0", 1, 0, 1, 0, 1, 0, 1},
      {"mode 7", 1, 7, 1, 0, 1, 0, 1},
      {"summed array missing", 6, 2, 1, 0, 1, 0, 1},
      {"channel without a spectrum", 0, 2, 2, 0, 1, 0, 1},
  };
  for (const Case& c : cases) {
    Values out(4, -99);
    EXPECT_EQ(t.getSelectSpctmValueXX(c.source, A, kMag, c.mode, c.index, c.tb, c.te, c.fb, c.fe, 4,
                                      out.data()),
              0)
        << c.name;
    // The buffer must be untouched after a refusal, so a caller that ignores the result sees its
    // old values and not zeros.
    EXPECT_EQ(out, Values(4, -99)) << c.name;
  }
  EXPECT_EQ(t.getSelectSpctmValueXX(1, A, kMag, 2, 1, 0, 1, 0, 1, 4, nullptr), 0);
}

TEST_F(TrialSelectedValues, ProfilesOfAChannelSpectrumSmallerThanTheGrid) {
  // The trial's grid is larger than the channel's 2 x 2 spectrum: nothing past its end is read.
  setChannelPlane(t, 2, A, 0, 2, 2, {1, -2, 3, -4});
  Values out(4, -99);
  // The trial's grid is 5 x 4. Frequency 0 has magnitudes 1 and 3, frequency 1 has 2 and 4, which
  // gives 3 and 4. The call succeeds with two values although up to 4 were asked for.
  EXPECT_EQ(t.getSelectSpctmValueXX(0, A, 0, 4, 2, 0, 0, 0, 0, 4, out.data()), 1);
  EXPECT_EQ(out, (Values{3, 4, -99, -99}));
}

TEST_F(TrialSelectedValues, MeanOfABlock) {
  double mean = -1;
  INT64 count = -1;
  // The channel's mean, not its sum: t 2..3, f 0..1 holds -0.5, -0.75, 0.5, 0.25.
  EXPECT_EQ(t.getSelectSpctmValueX_PhyVirt(0, -1, 2, 3, 0, 1, mean, count, A, kMag), 1);
  EXPECT_DOUBLE_EQ(mean, -0.125);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(t.getSelectSpctmValueX_PhyVirt(1, -1, 1, 2, 2, 3, mean, count, A, kMag), 1);
  EXPECT_DOUBLE_EQ(mean, 12.5);
  EXPECT_EQ(count, 4);
  select(4, 4, 0, 3);
  EXPECT_EQ(t.getSelectSpctmValueX_PhyVirt(3, 0, -1, -1, -1, -1, mean, count, A, kMag), 1);
  // With bounds of -1 the selection t 4, f 0 to 3 is used: 400.125, 401.125, 402.125 and 403.125
  // have the mean 401.625.
  EXPECT_DOUBLE_EQ(mean, 401.625);
  EXPECT_EQ(count, 4);
  // Bounds outside the grid are clamped.
  EXPECT_EQ(t.getSelectSpctmValueX_PhyVirt(1, 0, 4, 40, 3, 30, mean, count, A, kMag), 1);
  // Times 4 to 40 shrink to 4 and frequencies 3 to 30 shrink to 3, leaving the single value 40 - 3
  // = 37.
  EXPECT_DOUBLE_EQ(mean, 37);
  EXPECT_EQ(count, 1);

  struct Case {
    const char* name;
    int source, index, kind, plane, result;
  };
  // A channel without a spectrum counts as success with nothing averaged, while a missing plane,
  // array, source or trial spectrum gives 0. Since mean and count are 0 in both situations, a
  // caller must look at count to know whether the mean rests on data.
  const Case cases[] = {
      {"channel without a spectrum", 0, 0, A, kMag, 1},
      {"channel spectrum without the plane", 0, 1, A, 1, 0},
      {"summed array missing", 2, 0, A, kMag, 0},
      {"unknown source", 7, 0, A, kMag, 0},
      {"no trial spectrum", 1, 0, C, kMag, 0},
  };
  for (const Case& c : cases) {
    mean = -1;
    count = -1;
    EXPECT_EQ(
        t.getSelectSpctmValueX_PhyVirt(c.source, c.index, 0, 1, 0, 1, mean, count, c.kind, c.plane),
        c.result)
        << c.name;
    EXPECT_EQ(mean, 0) << c.name;
    EXPECT_EQ(count, 0) << c.name;
  }
}

// ---------------------------------------------------------------------------------------------
// Display ranges

TEST_F(TrialSelectedValues, RangeOfOneChannelSpectrum) {
  double mn = 5, mx = 5, mean = 5;
  EXPECT_EQ(t.getSpctmRange4OneChnlShow(0, -1, &mn, &mx, &mean, true, A, kMag), 1);
  // The extremes lie in opposite corners: t 0, f 3 gives -0.75 - 2.5 = -3.25, and t 4, f 0 gives
  // 1.5. The mean is 2 - 0.375 - 2.5 = -0.875.
  EXPECT_DOUBLE_EQ(mn, -3.25);
  EXPECT_DOUBLE_EQ(mx, 1.5);
  EXPECT_DOUBLE_EQ(mean, -0.875);
  // Without recompute the range kept in the channel spectrum comes back.
  CSpctmChnlqv* c = t.getChannel(1)->getSpctmChnl(false, A);
  // Writing into the plane does not invalidate the kept range. The old minimum therefore comes
  // back until a call passes true to recompute.
  c->m_pSpctm[kMag][0] = -50;
  EXPECT_EQ(t.getSpctmRange4OneChnlShow(0, 1, &mn, nullptr, nullptr, false, A, kMag), 1);
  EXPECT_DOUBLE_EQ(mn, -3.25);
  EXPECT_EQ(t.getSpctmRange4OneChnlShowAbs(0, 1, &mn, &mx, &mean, true, A, kMag), 1);
  EXPECT_DOUBLE_EQ(mn, 0);
  // The recomputed absolute range sees the new value as 50. Its minimum is 0 because the plane
  // holds 3 - 0.5 - 2.5 = 0 at t 3, f 2.
  EXPECT_DOUBLE_EQ(mx, 50);

  struct Case {
    const char* name;
    int source, index, plane, result;
  };
  // A channel without a spectrum again gives 1 with zeros, while a bad index, plane or source
  // gives 0. The outputs are zeroed either way.
  const Case cases[] = {
      {"channel without a spectrum", 0, 0, kMag, 1},
      {"index past the channels", 0, 3, kMag, 0},
      {"negative index", 0, -2, kMag, 0},
      {"plane missing", 0, 1, 1, 0},
      {"unknown source", 7, 1, kMag, 0},
  };
  for (const Case& k : cases) {
    mn = mx = mean = 5;
    EXPECT_EQ(t.getSpctmRange4OneChnlShow(k.source, k.index, &mn, &mx, &mean, true, A, k.plane),
              k.result)
        << k.name;
    EXPECT_EQ(mn + mx + mean, 0) << k.name;
  }
  // The mean alone is not enough: with both minimum and maximum null the call is refused. The
  // earlier call with just the minimum was accepted.
  EXPECT_EQ(t.getSpctmRange4OneChnlShow(0, 1, nullptr, nullptr, &mean, true, A, kMag), 0);
}

TEST(TrialSummedRange, FrequencyPointZeroLeftOutOfTheUpperSums) {
  // 2 x 3 arrays; frequency point 0 holds a large value in both rows, the larger one in the
  // second row (the first row's is the array's very first value).
  const Values v = {900, 1, -2, 950, 3, 4};
  struct Case {
    int source;
    bool absolute;
    double mn, mx, mean;
  };
  // The mean is the average of the two row means. With every value the rows sum to 900 + 1 - 2 =
  // 899 and 950 + 3 + 4 = 957. Without frequency point 0 they sum to -1 and 7, or to 3 and 7 as
  // magnitudes.
  const Case cases[] = {
      {1, false, -2, 950, (899.0 / 3 + 957.0 / 3) / 2},  // mean: every value
      {2, false, -2, 950, (899.0 / 3 + 957.0 / 3) / 2},  // minimum: every value
      // maximum: frequency point 0 left out of the rows, the row sum still divided by the row
      // length 3; the very first value (900) still starts minimum and maximum, while the 950 of
      // the second row takes no part
      {3, false, -2, 900, (-1.0 / 3 + 7.0 / 3) / 2},
      {6, false, -2, 900, (-1.0 / 3 + 7.0 / 3) / 2},
      {4, true, 1, 900, (3.0 / 3 + 7.0 / 3) / 2},
      {1, true, 1, 950, (903.0 / 3 + 957.0 / 3) / 2},
  };
  // Maps a source number to the summed array it reads. Entry 0 is a filler, because source 0 means
  // the channel's own spectrum.
  const int arrayOf[7] = {-1,
                          CSumChnlSpctmData::kMean,
                          CSumChnlSpctmData::kMin,
                          CSumChnlSpctmData::kMax,
                          CSumChnlSpctmData::kPositive,
                          CSumChnlSpctmData::kNegative,
                          CSumChnlSpctmData::kRms};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "source " << c.source << " absolute " << c.absolute);
    CMDTrialqv t;
    ASSERT_EQ(t.allocateChannels(1), 1);
    CSpctmTrialqv* s = setTrialSpectrum(t, C, 2, 3);
    setSummed(s, 1, arrayOf[c.source], v);
    double mn = 0, mx = 0, mean = 0;
    const int result =
        c.absolute ? t.getSpctmRange4OneChnlShowAbs(c.source, 0, &mn, &mx, &mean, false, C, 1)
                   : t.getSpctmRange4OneChnlShow(c.source, 0, &mn, &mx, &mean, false, C, 1);
    EXPECT_EQ(result, 1);
    EXPECT_DOUBLE_EQ(mn, c.mn);
    EXPECT_DOUBLE_EQ(mx, c.mx);
    EXPECT_DOUBLE_EQ(mean, c.mean);
    // The calls passed false for recompute and still got fresh figures, since a summed array's
    // range is worked out on each request and not kept.
    EXPECT_EQ(s->getSumChnlSpctmData(1)->m_computed, 0);  // nothing is stored
  }
}

TEST(TrialSummedRange, MissingPieces) {
  CMDTrialqv t;
  ASSERT_EQ(t.allocateChannels(1), 1);
  double mn = 5, mx = 5;
  // A missing trial spectrum or array gives 1 and a zero range; a plane number that does not exist
  // gives 0.
  EXPECT_EQ(t.getSpctmRange4OneChnlShow(3, 0, &mn, &mx, nullptr, false, A, 0),
            1);  // no trial spectrum
  EXPECT_EQ(mn + mx, 0);
  setTrialSpectrum(t, A, 2, 2);
  EXPECT_EQ(t.getSpctmRange4OneChnlShow(3, 0, &mn, &mx, nullptr, false, A, 4), 0);  // no such plane
  mn = mx = 5;
  EXPECT_EQ(t.getSpctmRange4OneChnlShow(3, 0, &mn, &mx, nullptr, false, A, 0), 1);  // no array
  EXPECT_EQ(mn + mx, 0);
}

// Three channels with kind-R magnitude spectra spanning -2..6 (channel 0), 1..3 (channel 2), and
// channel 1 with a spectrum but without that plane.
class TrialAllChannelRange : public testing::Test {
 protected:
  void SetUp() override {
    // Channel 1's values of 100 sit in plane 0. They would show up at once in the maximum if the
    // wrong plane were read.
    ASSERT_EQ(t.allocateChannels(3), 1);
    setChannelPlane(t, 0, R, kMag, 2, 2, {-2, 6, 0, 4});
    setChannelPlane(t, 1, R, 0, 2, 2, {100, 100, 100, 100});
    setChannelPlane(t, 2, R, kMag, 1, 2, {1, 3});
    s = setTrialSpectrum(t, R, 2, 2);
    sum = s->getSumChnlSpctmData(kMag);
    // The summed grid size is set by hand so that a range can be computed straight away.
    // SummedGridTakenFromTheChannels sets it back to 0 to test the other route.
    sum->m_timePt = 2;
    sum->m_freqPt = 2;
  }
  CMDTrialqv t;
  CSpctmTrialqv* s = nullptr;
  CSumChnlSpctmDataqv* sum = nullptr;
};

TEST_F(TrialAllChannelRange, ComputedKeptAndRecomputed) {
  double mn = 0, mx = 0, mean = 0;
  // Only the channels whose plane answered take part, in the count and in the mean.
  EXPECT_EQ(t.getSpctmRangeAllChann(&mn, &mx, &mean, 0, R, kMag), 2);
  EXPECT_DOUBLE_EQ(mn, -2);
  EXPECT_DOUBLE_EQ(mx, 6);
  // The mean averages the channel means without weighting by size: channel 0 has (-2 + 6 + 0 + 4)
  // / 4 = 2 and channel 2 has (1 + 3) / 2 = 2.
  EXPECT_DOUBLE_EQ(mean, (2.0 + 2.0) / 2);
  EXPECT_EQ(sum->m_computed, 1);
  EXPECT_DOUBLE_EQ(sum->m_min, -2);
  EXPECT_DOUBLE_EQ(sum->m_max, 6);
  EXPECT_DOUBLE_EQ(sum->m_mean, 2);
  // Kept until recomputation is asked.
  t.getChannel(2)->getSpctmChnl(false, R)->m_pSpctm[kMag][1] = 30;
  // The result tells the two routes apart: 1 for the kept range, and the number of contributing
  // channels, here 2, for a computed one. The kept maximum is still 6 although channel 2 now holds
  // 30.
  EXPECT_EQ(t.getSpctmRangeAllChann(&mn, &mx, &mean, 0, R, kMag), 1);
  EXPECT_DOUBLE_EQ(mx, 6);
  EXPECT_EQ(t.getSpctmRangeAllChann(&mn, &mx, &mean, 1, R, kMag), 2);
  EXPECT_DOUBLE_EQ(mx, 30);
  // Channel 2 now holds 1 and 30, so its mean is 15.5.
  EXPECT_DOUBLE_EQ(mean, (2.0 + 15.5) / 2);
}

TEST_F(TrialAllChannelRange, AbsoluteRangeKeptOnItsOwn) {
  double mn = 0, mx = 0, mean = 0;
  EXPECT_EQ(t.getSpctmRangeAllChann(&mn, &mx, &mean, 0, R, kMag), 2);
  // A kept signed range does not stand in for an absolute range never computed.
  EXPECT_EQ(t.getSpctmRangeAllChannAbs(&mn, &mx, &mean, 0, R, kMag), 2);
  EXPECT_DOUBLE_EQ(mn, 0);
  EXPECT_DOUBLE_EQ(mx, 6);
  EXPECT_DOUBLE_EQ(mean, (3.0 + 2.0) / 2);
  // The absolute range has its own store in m_more, in the order maximum, mean, minimum. Channel
  // 0's magnitudes 2, 6, 0, 4 have the mean 3 and channel 2's mean is 2, hence 2.5.
  EXPECT_DOUBLE_EQ(sum->m_more[0], 6);
  EXPECT_DOUBLE_EQ(sum->m_more[1], 2.5);
  EXPECT_DOUBLE_EQ(sum->m_more[2], 0);
  EXPECT_DOUBLE_EQ(sum->m_min, -2);  // the signed range stays
  // This -70 must stay unseen while the kept absolute range is used, and becomes 70 once
  // recomputation is asked.
  t.getChannel(0)->getSpctmChnl(false, R)->m_pSpctm[kMag][0] = -70;
  EXPECT_EQ(t.getSpctmRangeAllChannAbs(&mn, &mx, &mean, 0, R, kMag), 1);
  EXPECT_DOUBLE_EQ(mx, 6);
  EXPECT_EQ(t.getSpctmRangeAllChannAbs(&mn, &mx, &mean, 1, R, kMag), 2);
  EXPECT_DOUBLE_EQ(mx, 70);
}

TEST_F(TrialAllChannelRange, WithoutChannelSpectraStoresZeros) {
  t._cleanSpctmChnlDataAll();
  // Old values are planted so that the zeros found afterwards must have been written by the call.
  sum->m_min = -9;
  sum->m_max = 9;
  double mn = 5, mx = 5, mean = 5;
  EXPECT_EQ(t.getSpctmRangeAllChann(&mn, &mx, &mean, 1, R, kMag), 0);
  EXPECT_EQ(mn, 0);
  EXPECT_EQ(mx, 0);
  EXPECT_EQ(mean, 0);
  EXPECT_EQ(sum->m_min, 0);
  EXPECT_EQ(sum->m_max, 0);
  // The range is marked as computed even though no channel took part.
  EXPECT_EQ(sum->m_computed, 1);
}

TEST_F(TrialAllChannelRange, SummedGridTakenFromTheChannels) {
  sum->m_timePt = 0;
  sum->m_freqPt = 0;
  double mn = 0, mx = 0, mean = 0;
  // The absolute version does not fill in a missing grid: it returns 0 with the range 0 to 1. This
  // call has to come before the signed one, which takes the grid from the channels and stores it.
  EXPECT_EQ(t.getSpctmRangeAllChannAbs(&mn, &mx, &mean, 1, R, kMag), 0);
  EXPECT_EQ(mn, 0);
  EXPECT_EQ(mx, 1);
  EXPECT_EQ(t.getSpctmRangeAllChann(&mn, &mx, &mean, 1, R, kMag), 2);
  EXPECT_EQ(sum->m_timePt, 2);
  EXPECT_EQ(sum->m_freqPt, 2);
  t._cleanSpctmChnlDataAll();
  // One missing dimension is enough to need the channels again. They are gone by now, so the call
  // fails with the default range -1 to 1 and mean 0.
  sum->m_timePt = 0;
  EXPECT_EQ(t.getSpctmRangeAllChann(&mn, &mx, &mean, 1, R, kMag), 0);
  EXPECT_EQ(mn, -1);
  EXPECT_EQ(mx, 1);
  EXPECT_EQ(mean, 0);
}

TEST_F(TrialAllChannelRange, Refused) {
  double mn = 5, mx = 5, mean = 5;
  EXPECT_EQ(t.getSpctmRangeAllChann(nullptr, &mx, &mean, 1, R, kMag), 0);
  // The mean pointer is required here, unlike in getSpctmRange4OneChnlShow, which accepts null for
  // it.
  EXPECT_EQ(t.getSpctmRangeAllChann(&mn, &mx, nullptr, 1, R, kMag), 0);
  EXPECT_EQ(t.getSpctmRangeAllChann(&mn, &mx, &mean, 1, A, kMag), 0);  // no trial spectrum
  EXPECT_EQ(mn, -1);
  EXPECT_EQ(mx, 1);
  EXPECT_EQ(mean, 0);
  EXPECT_EQ(t.getSpctmRangeAllChannAbs(&mn, &mx, &mean, 1, R, 4), 0);  // no such plane
  // On refusal the absolute version sets the minimum to 0, where the signed one sets -1. The
  // summed data must also stay unmarked, so that a later valid call still computes.
  EXPECT_EQ(mn, 0);
  EXPECT_EQ(sum->m_computed, 0);
}

}  // namespace
