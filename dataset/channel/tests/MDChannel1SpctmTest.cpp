// Tests of the channel's spectrum, wave-analysis, display summary and processing layers.
#include "dataset/channel/MDChannel1Spctm.h"

#include "afx/Event.h"
#include "analysis/wave_result/ChnlWaveAnalyzedResult.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dsp/math/frequency_data/FreqDataChnl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace {

std::vector<double> samplesOf(const CMDChannel& c) { return {c.samples, c.samples + c.sampleCount}; }
// The backup has its own length, set apart from sampleCount by initDataBk, so reading it with the
// sample count could run past its end.
std::vector<double> backupOf(const CMDChannel& c) { return {c.getBkData(), c.getBkData() + c.getBkDataSample()}; }

void fill(CMDChannel& c, const std::vector<double>& values) {
  // addData puts the values into the samples and the backup alike, which later tests rely on. A
  // failed ASSERT leaves only this helper; the calling test goes on.
  ASSERT_EQ(c.addData(static_cast<INT64>(values.size()), values.data()), static_cast<INT64>(values.size()));
}

// A 2 x 3 spectrum with the real plane base + i and, on request, the magnitude plane.
void setSpectrum(CSpctmChnlqv* s, double base, bool imag, bool magnitude) {
  // Planes 1 and 2 exist only when their flags are passed here, so this call comes first and the
  // writes below repeat the flag test. With base 10 the real plane runs from 10 to 15, the
  // imaginary one holds -10 and the magnitude one 20.
  ASSERT_EQ(s->initSpctmSpace(2, 3, 1, imag ? 1 : 0, magnitude ? 1 : 0), 1);
  for (int i = 0; i < 6; ++i) {
    s->m_pSpctm[0][i] = base + i;
    if (imag) s->m_pSpctm[1][i] = -base;
    if (magnitude) s->m_pSpctm[2][i] = 2 * base;
  }
}

std::vector<double> planeOf(const CSpctmChnlqv* s, int p) { return {s->m_pSpctm[p], s->m_pSpctm[p] + 6}; }

}  // namespace

TEST(CMDChannel1Spctm, KindsAreMadeOnDemand) {
  CMDChannel7ProcessX c;
  EXPECT_EQ(c.hasSpctmData(), 0);
  for (int kind = 0; kind < 3; ++kind) {
    EXPECT_EQ(c.getSpctmChnl(false, kind), nullptr);
    CSpctmChnlqv* s = c.getSpctmChnl(true, kind);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(c.spectra[kind], s);
    EXPECT_EQ(c.getSpctmChnl(false, kind), s);
    void* f = c.getFreqChnl(true, kind);
    EXPECT_EQ(f, c.freqData[kind]);
    EXPECT_NE(f, nullptr);
    CChnlWaveAnalyzedResultqv* r = c.getWaveAnalyzeResult(1, kind);
    EXPECT_EQ(r, c.waveResults[kind]);
    EXPECT_NE(r, nullptr);
  }
  // Existing objects are enough: no planes were allocated, and three spectra still give 1, so the
  // result is a yes or no and not a count.
  EXPECT_EQ(c.hasSpctmData(), 1);
  EXPECT_EQ(c.getSpctmChnlR(false), c.spectra[2]);
  EXPECT_EQ(c.getFreqDataX(0), c.freqData[2]);
  EXPECT_EQ(c.getWaveAnalyzeResultX(0), c.waveResults[2]);
  for (int kind : {-1, 3}) {
    EXPECT_EQ(c.getSpctmChnl(true, kind), nullptr);
    EXPECT_EQ(c.getFreqChnl(true, kind), nullptr);
    EXPECT_EQ(c.getWaveAnalyzeResult(1, kind), nullptr);
  }
}

TEST(CMDChannel1Spctm, AverageOfActiveAndControl) {
  CMDChannel7ProcessX c;
  // A holds 0 to 5 and C holds 10 to 15, so the mean runs from (0 + 10) / 2 = 5 to (5 + 15) / 2 =
  // 10. The magnitudes are 0 and 20, mean 10. A plane that one input lacks is left out of the
  // result.
  setSpectrum(c.getSpctmChnlA(true), 0, true, true);
  setSpectrum(c.getSpctmChnlC(true), 10, false, true);
  ASSERT_EQ(c.spctmAC2X_average(1, 1, 1), 1);
  CSpctmChnlqv* r = c.spectra[2];
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(planeOf(r, 0), (std::vector<double>{5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(r->m_pSpctm[1], nullptr);  // C has no imaginary plane
  EXPECT_EQ(planeOf(r, 2), (std::vector<double>{10, 10, 10, 10, 10, 10}));
  ASSERT_NE(r->m_pBkSpctm[0], nullptr);
  EXPECT_EQ(r->m_pBkSpctm[0][5], 10);
  // Without overwrite the mean is added; without create only the first plane.
  ASSERT_EQ(c.spctmAC2X_average(0, 0, 0), 1);
  // Old mean plus new mean: 5 + 5 = 10 up to 10 + 10 = 20. Plane 2 would read 20 if it had been
  // accumulated as well.
  EXPECT_EQ(planeOf(r, 0), (std::vector<double>{10, 12, 14, 16, 18, 20}));
  EXPECT_EQ(planeOf(r, 2), (std::vector<double>{10, 10, 10, 10, 10, 10}));
}

TEST(CMDChannel1Spctm, AverageRefusals) {
  {
    CMDChannel7ProcessX c;
    setSpectrum(c.getSpctmChnlA(true), 0, false, false);
    setSpectrum(c.getSpctmChnlC(true), 1, false, false);
    EXPECT_EQ(c.spctmAC2X_average(0, 1, 0), 0);  // no R and no create
    EXPECT_EQ(c.spectra[2], nullptr);
  }
  {
    CMDChannel7ProcessX c;
    setSpectrum(c.getSpctmChnlA(true), 0, false, false);
    EXPECT_EQ(c.spctmAC2X_average(1, 1, 0), 0);  // no C
    // 3 x 2 and 2 x 3 both have six cells, so comparing cell counts alone would let this pair
    // through; the dimensions themselves have to agree.
    ASSERT_EQ(c.getSpctmChnlC(true)->initSpctmSpace(3, 2, 1, 0, 0), 1);
    EXPECT_EQ(c.spctmAC2X_average(1, 1, 0), 0);  // 3 x 2 against 2 x 3
    EXPECT_EQ(c.spectra[2], nullptr);
  }
  {
    CMDChannel7ProcessX c;
    setSpectrum(c.getSpctmChnlA(true), 0, false, false);
    setSpectrum(c.getSpctmChnlC(true), 1, false, false);
    ASSERT_EQ(c.getSpctmChnlR(true)->initSpctmSpace(2, 2, 1, 0, 0), 1);
    EXPECT_EQ(c.spctmAC2X_average(0, 1, 0), 0);  // R of another size
  }
}

TEST(CMDChannel3Show, RefusesScalesAndShortChannels) {
  struct Case {
    INT64 n;
    double scale;
  };
  // 0.3 gives no whole number of samples per column, yet 0.25 gives exactly 4 and is refused too,
  // so a whole quotient is not sufficient. 99 samples are too few for 0.1, and at 1 / 600 only one
  // full column fits into 1003 samples. NaN fails every ordered comparison, so a test for scale <=
  // 0 does not catch it; the reciprocal of 1e-300 exceeds any 64-bit integer.
  for (const Case& k : std::vector<Case>{{1003, 0.3}, {99, 0.1}, {1003, 0.25}, {1003, 0.0}, {1003, -0.1},
                                         {1003, std::nan("")}, {1003, 1e-300}, {1003, 1.0 / 600.0}}) {
    SCOPED_TRACE(k.scale);
    CMDChannel7ProcessX c;
    fill(c, std::vector<double>(static_cast<size_t>(k.n), 1.0));
    EXPECT_EQ(c.checkInitBuf4FastDraw(k.scale, 1), 0);
    EXPECT_EQ(c.isReady4FastBufDraw(k.scale), 0);
  }
  CMDChannel7ProcessX empty;
  EXPECT_EQ(empty.checkInitBuf4FastDraw(0.1, 0), 0);
  EXPECT_EQ(empty.initSetBuf4FastDraw(1), 0);
}

TEST(CMDChannel3Show, SummaryColumns) {
  CMDChannel7ProcessX c;
  std::vector<double> v(1003);
  for (size_t i = 0; i < v.size(); ++i) v[i] = std::sin(0.37 * static_cast<double>(i)) * 10 + static_cast<double>(i % 7);
  v[997] = 1000;  // inside column 199
  v[1001] = 5000;  // after the last column
  v[5] = -300;    // the first sample of column 1
  fill(c, v);
  // At 0.2 a column spans 1 / 0.2 = 5 samples, and 1003 samples hold 200 whole columns over
  // indices 0 to 999. The last three samples belong to no column, so the spike at 1001 must not
  // show up in any maximum.
  ASSERT_EQ(c.checkInitBuf4FastDraw(0.2, 0), 1);
  const SHOW_SHRINK_DATAF* s = c.showShrink;
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->binSize, 5);
  EXPECT_EQ(s->binCount, 200);
  EXPECT_EQ(s->dirty, 0);
  EXPECT_EQ(s->ratioUsed, 0.2);
  EXPECT_EQ(s->ratio, 0.2);
  EXPECT_EQ(s->source, c.samples);
  EXPECT_EQ(s->sourceCount, 1003);
  for (INT64 j = 0; j < 200; ++j) {
    // Seeded from the column's first sample and compared after narrowing to float, because the
    // summary keeps floats while the samples are doubles.
    double lo = v[static_cast<size_t>(j * 5)], hi = lo;
    for (INT64 k = 1; k < 5; ++k) {
      lo = std::min(lo, v[static_cast<size_t>(j * 5 + k)]);
      hi = std::max(hi, v[static_cast<size_t>(j * 5 + k)]);
    }
    ASSERT_EQ(s->binMin[j], static_cast<float>(lo)) << j;
    ASSERT_EQ(s->binMax[j], static_cast<float>(hi)) << j;
  }
  EXPECT_EQ(s->binMax[199], 1000.0f);
  EXPECT_EQ(s->binMin[1], -300.0f);
  EXPECT_EQ(c.isReady4FastBufDraw(0.2), 1);
  EXPECT_EQ(c.isReady4FastBufDraw(0.1), 0);
  // The same length at another address is not what the summary was built from.
  std::vector<double> other(v);
  // The argument is evaluated before the call, while the old buffer still exists, so the new block
  // cannot get the same address. Length and values match, which leaves the address as the only
  // difference. The test does not delete the array; the channel holds it from here on.
  c.setSizeData(1003, [&] {
    double* p = new double[1003];
    std::copy(other.begin(), other.end(), p);
    return p;
  }());
  EXPECT_EQ(c.isReady4FastBufDraw(0.2), 0);
  // ratio is the scale asked for, ratioUsed the one last built with. Rebuilding for 0.1 gives 10
  // samples per column and 100 columns, and records the new buffer as the source.
  c.showShrink->ratio = 0.1;
  ASSERT_EQ(c.initSetBuf4FastDraw(0), 1);
  EXPECT_EQ(c.showShrink->binCount, 100);
  EXPECT_EQ(c.showShrink->binSize, 10);
  EXPECT_EQ(c.isReady4FastBufDraw(0.1), 1);
}

TEST(CMDChannel3Show, ShrinkDataOnDemandAndWorkEvent) {
  CMDChannel7ProcessX c;
  EXPECT_EQ(c.getShowShrinkData(0), nullptr);
  SHOW_SHRINK_DATAF* s = c.getShowShrinkData(1);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->dirty, 1);
  EXPECT_EQ(s->binCount, 0);
  EXPECT_EQ(s->binMax, nullptr);
  EXPECT_EQ(c.getShowShrinkData(1), s);

  EXPECT_EQ(c.event4WorkEnd(), 0);
  EXPECT_EQ(c.event4WorkBegin(0), 1);
  EXPECT_EQ(c.workEvent, nullptr);
  ASSERT_EQ(c.event4WorkBegin(1), 1);
  ASSERT_NE(c.workEvent, nullptr);
  EXPECT_FALSE(c.workEvent->isSignalled());
  EXPECT_EQ(c.event4WorkEnd(), 1);
  EXPECT_TRUE(c.workEvent->isSignalled());
  CEvent* first = c.workEvent;
  // A second Begin resets the existing event in place. The pointer has to stay the same, because
  // another thread may be waiting on it.
  EXPECT_EQ(c.event4WorkBegin(1), 1);
  EXPECT_EQ(c.workEvent, first);
  EXPECT_FALSE(c.workEvent->isSignalled());
  c.event4WorkEnd();
  EXPECT_TRUE(c.workEvent->Lock(0));
  EXPECT_FALSE(c.workEvent->isSignalled());  // automatic reset
}

TEST(CMDChannel3Show, WorkersBuildSummariesWhileTheDisplayWaits) {
  // One worker per channel rebuilds its summary at the requested scale and signals; the display
  // thread waits on each event in turn (300 ms a wait). The events exist from an earlier
  // drawing, so the display never reads a pointer a worker is writing.
  const int kChannels = 8;
  std::vector<std::unique_ptr<CMDChannel7ProcessX>> channels;
  for (int i = 0; i < kChannels; ++i) {
    auto c = std::make_unique<CMDChannel7ProcessX>();
    std::vector<double> v(20000);
    for (size_t k = 0; k < v.size(); ++k) v[k] = static_cast<double>((k * (i + 3)) % 101);
    fill(*c, v);
    // 1 / 0.05 = 20 samples per column, thus 20000 / 20 = 1000 columns. The event is created here
    // in the unsignalled state, so a wait that starts before its worker has run blocks instead of
    // succeeding early.
    c->getShowShrinkData(1)->ratio = 0.05;
    ASSERT_EQ(c->event4WorkBegin(1), 1);
    channels.push_back(std::move(c));
  }
  std::vector<std::thread> workers;
  for (auto& c : channels) {
    CMDChannel7ProcessX* ch = c.get();
    workers.emplace_back([ch] {
      if (!ch->getShowShrinkData(0)) return;
      // Reset, build, signal: the signal must come last, since a waiting display takes it as leave
      // to read the columns.
      ch->event4WorkBegin(1);
      ch->initSetBuf4FastDraw(1);
      ch->event4WorkEnd();
    });
  }
  std::vector<bool> done(kChannels, false);
  int signalled = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (signalled < kChannels && std::chrono::steady_clock::now() < deadline) {
    for (int i = 0; i < kChannels; ++i) {
      CEvent* e = channels[static_cast<size_t>(i)]->workEvent;
      // A counted channel is skipped, because the successful Lock used up its signal and another
      // wait would cost the full 300 ms in each round.
      if (done[static_cast<size_t>(i)] || !e) continue;
      if (e->Lock(300)) {
        done[static_cast<size_t>(i)] = true;
        ++signalled;
      }
    }
    if (signalled < kChannels) std::this_thread::yield();
  }
  // Joining first keeps the reads below from racing with the workers. No ASSERT may stand between
  // starting and joining, because destroying a joinable std::thread terminates the process.
  for (auto& w : workers) w.join();
  EXPECT_EQ(signalled, kChannels);
  for (auto& c : channels) {
    EXPECT_EQ(c->isReady4FastBufDraw(0.05), 1);
    EXPECT_EQ(c->showShrink->binCount, 1000);
  }
}

TEST(CMDChannel7ProcessX, RangeBitValueAndOffset) {
  CMDChannel7ProcessX c;
  EXPECT_EQ(c.computeDataRange(), 0);
  EXPECT_EQ(c.getBitValue(), 0.0);
  EXPECT_EQ(c.getOffset(), 0.0);
  fill(c, {3, -6, 1, 2});
  ASSERT_EQ(c.computeDataRange(), 1);
  EXPECT_EQ(c.dataMin, -6);
  EXPECT_EQ(c.dataMax, 3);
  EXPECT_EQ(c.maxAbsValue, 6);
  EXPECT_EQ(c.dataMean, 0);
  c.physicalMin = -18;
  c.physicalMax = 9;
  // Physical span over sample span: (9 + 18) / (3 + 6) = 3. With physicalMax 18 it becomes 36 / 9
  // = 4, and the offset 18 / 4 - 3 = 1.5.
  EXPECT_EQ(c.getBitValue(), 3.0);
  EXPECT_EQ(c.getOffset(), 0.0);  // 9 / 3 - 3
  c.physicalMax = 18;
  EXPECT_DOUBLE_EQ(c.getBitValue(), 4.0);
  EXPECT_DOUBLE_EQ(c.getOffset(), 1.5);
  EXPECT_EQ(c.getCoilBaseLine(), 0.0);
  EXPECT_EQ(c.hasSyntheticGradiometer(), 0);
  EXPECT_EQ(c.isAxialGrad(), 0);
  c.channelType = 100;
  c._replaceGeomHw(CMDChannel::geomMEGSensor);
  EXPECT_EQ(c.hasSyntheticGradiometer(), 0);
  c.channelType = 302;  // the sensor is asked only for MEG channels
  EXPECT_EQ(c.getCoilBaseLine(), 0.0);
}

TEST(CMDChannel7ProcessX, ScalingAndDc) {
  CMDChannel7ProcessX c;
  EXPECT_EQ(c.scaleWaveData(2, 0), 0);
  fill(c, {1, 2, 6});
  ASSERT_EQ(c.scaleWaveData(2, 1), 1);
  EXPECT_EQ(samplesOf(c), (std::vector<double>{2, 4, 12}));
  EXPECT_EQ(backupOf(c), (std::vector<double>{2, 4, 12}));
  ASSERT_EQ(c.initDataBk(2, 0, false), 1);
  c.samples[0] = 1;
  c.samples[1] = 3;
  // A result of 0 does not mean that nothing changed: 1 and 3 have become 3 and 9, so a caller
  // that tries again would scale twice.
  EXPECT_EQ(c.scaleWaveData(3, 1), 0);  // no backup: samples are scaled all the same
  EXPECT_EQ(samplesOf(c), (std::vector<double>{3, 9}));

  CMDChannel7ProcessX d;
  fill(d, {1, 2, 6});
  // Changing only the backup gives the buffers different means: 9 / 3 = 3 for the samples and (10
  // + 2 + 6) / 3 = 6 for the backup.
  d.getBkData()[0] = 10;
  ASSERT_EQ(d.stimTrgChnl_Dc(1), 1);
  EXPECT_EQ(samplesOf(d), (std::vector<double>{-2, -1, 3}));
  EXPECT_EQ(d.dataMean, 3);  // the range from before the subtraction
  EXPECT_EQ(d.dataMax, 6);
  EXPECT_EQ(backupOf(d), (std::vector<double>{4, -4, 0}));  // its own mean 6
}

TEST(CMDChannel7ProcessX, TriggerChannelAbsoluteValues) {
  CMDChannel7ProcessX c;
  fill(c, {-2, 1, 4});
  c.channelType = 100;
  EXPECT_EQ(c.stimTrigChnl_AbsDc(1, 1), 0);
  EXPECT_EQ(samplesOf(c), (std::vector<double>{-2, 1, 4}));
  c.channelType = 600;
  // The magnitudes 2, 1, 4 have the mean 7 / 3; subtracting it leaves -1/3, -4/3 and 5/3, and
  // negative results become 0. The backup stays as it was, and the range is taken after the
  // change, unlike in stimTrgChnl_Dc.
  ASSERT_EQ(c.stimTrigChnl_AbsDcM(1, 0), 1);
  ASSERT_EQ(c.sampleCount, 3);
  EXPECT_EQ(c.samples[0], 0);
  EXPECT_EQ(c.samples[1], 0);
  EXPECT_NEAR(c.samples[2], 4 - 7.0 / 3, 1e-12);
  EXPECT_EQ(backupOf(c), (std::vector<double>{-2, 1, 4}));
  EXPECT_NEAR(c.dataMax, 5.0 / 3, 1e-12);

  CMDChannel7ProcessX d;
  fill(d, {-2, 1, 4});
  d.channelType = 600;
  // Samples: magnitudes 2, 1, 4 less their minimum 1. Backup: -2, -3, 4 turns into 2, 3, 4, less
  // its minimum 2.
  d.getBkData()[1] = -3;
  ASSERT_EQ(d.stimTrigChnl_AbsDc(1, 1), 1);
  EXPECT_EQ(samplesOf(d), (std::vector<double>{1, 0, 3}));
  EXPECT_EQ(backupOf(d), (std::vector<double>{0, 1, 2}));  // its own minimum 2
  EXPECT_EQ(d.maxAbsValue, 3);
  CMDChannel7ProcessX e;
  fill(e, {-2, 5});
  e.channelType = 600;
  // With 0 as the first argument only the magnitudes are taken; subtracting the minimum 2 would
  // give 0 and 3.
  ASSERT_EQ(e.stimTrigChnl_AbsDc(0, 0), 1);
  EXPECT_EQ(samplesOf(e), (std::vector<double>{2, 5}));
}

TEST(CMDChannel7ProcessX, TypeConversions) {
  const int codes[] = {300, 301, 302, 303, 310, 320, 330, 340, 350};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(CMDChannel7ProcessX::chnlType2eegType(codes[i]), i);
    EXPECT_EQ(CMDChannel7ProcessX::eegType2ChnlType(i), codes[i]);
  }
  // Outside the table the two directions do not mirror each other: 9 turns into 354, but 354 turns
  // into 10. The round trip holds for 0 to 8.
  EXPECT_EQ(CMDChannel7ProcessX::chnlType2eegType(354), 10);
  EXPECT_EQ(CMDChannel7ProcessX::chnlType2eegType(100), 10);
  EXPECT_EQ(CMDChannel7ProcessX::eegType2ChnlType(9), 354);
  EXPECT_EQ(CMDChannel7ProcessX::eegType2ChnlType(-1), 354);
}

TEST(CMDChannel7ProcessX, ExpandDataPoints) {
  const int source[2] = {10, 20};
  int target[4] = {0, 0, 0, 0};
  ASSERT_EQ(CMDChannel7ProcessX::expandDataPoints(2, source, 4, target), 1);
  EXPECT_EQ(std::vector<int>(target, target + 4), (std::vector<int>{10, 15, 20, 20}));
  const int s3[3] = {0, -10, 5};
  int t5[5];
  // Source positions advance by 3 / 5 = 0.6. Index 1 gives 0.6 x -10 = -6, index 2 gives -10 + 0.2
  // x 15 = -7, and index 4 lies past the last point and holds 5. Index 3 would be 2 in exact
  // arithmetic; the floating-point result falls just short and is cut to 1.
  ASSERT_EQ(CMDChannel7ProcessX::expandDataPoints(3, s3, 5, t5), 1);
  EXPECT_EQ(std::vector<int>(t5, t5 + 5), (std::vector<int>{0, -6, -7, 1, 5}));  // toward zero
  EXPECT_EQ(CMDChannel7ProcessX::expandDataPoints(2, source, 2, target), 0);
  EXPECT_EQ(CMDChannel7ProcessX::expandDataPoints(0, source, 4, target), 0);
  EXPECT_EQ(CMDChannel7ProcessX::expandDataPoints(2, nullptr, 4, target), 0);
  EXPECT_EQ(CMDChannel7ProcessX::expandDataPoints(2, source, 4, nullptr), 0);
}
