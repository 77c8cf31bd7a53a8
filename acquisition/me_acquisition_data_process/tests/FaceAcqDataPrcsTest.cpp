#include "acquisition/me_acquisition_data_process/FaceAcqDataPrcs.h"

#include "acquisition/me_acquisition_data_process/tests/PrcsFakes.h"
#include "afxui/Wnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace {

using prcstest::FakeData;
using prcstest::FakeTrial;

// A Butterworth band of 1 to 40 Hz at 1 kHz with the DC blocker, as a dialog would apply it.
void butterworthBand(AcqFilterApply& a, FakeData& d, CWnd* dialog) {
  prcstest::setLiveBand(a.settings, 1000.0);
  a.engineKind = 1;
  a.data = &d;
  a.progressWnd = dialog;
}

void fill(FakeTrial& t, INT64 from, INT64 to) {
  for (size_t c = 0; c < t.data.size(); ++c) {
    for (INT64 s = from; s < to; ++s) t.data[c][size_t(s)] = std::sin(0.05 * double(s) * double(c + 1)) + 2.0;
  }
}

TEST(CFaceAcqDataPrcsqv, FilterExistsFromTheFirstDialogUntilCleaned) {
  FakeData d;
  FakeTrial t(2, 100);
  d.trials[0] = &t;
  CFaceAcqDataPrcsqv face;
  EXPECT_EQ(face.acqFilterOffset(&d), 0);
  EXPECT_EQ(face.acqFilter, nullptr);
  EXPECT_EQ(face.cleanFilter(), 1);

  CWnd parent;
  EXPECT_EQ(face.showDlgFltButterworth(&d, &t, &parent), 1);
  ASSERT_NE(face.acqFilter, nullptr);
  CAcqFilterqv* f = face.acqFilter;
  EXPECT_EQ(f->engineKind, 1);
  EXPECT_EQ(f->getCurrentFilterName(), CString("Butterworth"));
  EXPECT_EQ(f->parentWnd, &parent);
  EXPECT_EQ(f->acqTrial, &t);
  // Another dialog reuses the filter and switches its engine before anything is applied.
  f->resync = 0;
  EXPECT_EQ(face.showDlgFltBiquad(&d, &t, nullptr), 1);
  EXPECT_EQ(face.acqFilter, f);
  EXPECT_EQ(f->engineKind, 0);
  EXPECT_EQ(f->getCurrentFilterName(), CString("Biquad"));
  EXPECT_EQ(f->resync, 1);
  EXPECT_EQ(face.showDlgFltMvAv(&d, &t, nullptr), 1);
  EXPECT_EQ(f->engineKind, 2);
  EXPECT_EQ(f->getCurrentFilterName(), CString("MoveAvarage"));
  // Null data set: 0 and nothing filtered.
  EXPECT_EQ(face.acqFilterOffset(nullptr), 0);

  EXPECT_EQ(face.cleanFilter(), 1);
  EXPECT_EQ(face.acqFilter, nullptr);
  EXPECT_EQ(face.cleanFilter(), 1);
}

// Applied settings are rebuilt by the filtering call, never while a block runs, and filter the
// same as settings applied on the filter directly.
TEST(CFaceAcqDataPrcsqv, AppliedSettingsAreTakenOverBetweenBlocks) {
  CWnd dialog;
  FakeData d;
  FakeTrial t(3, 400);
  d.trials[0] = &t;
  CFaceAcqDataPrcsqv face;
  ASSERT_EQ(face.showDlgFltButterworth(&d, &t, nullptr), 1);
  CAcqFilterqv* f = face.acqFilter;
  const double highPassBefore = f->filterSettings.highPassHz;
  AcqFilterApply request;
  butterworthBand(request, d, &dialog);
  ASSERT_EQ(f->requestApply(request), 1);
  EXPECT_EQ(f->filterSettings.highPassHz, highPassBefore);
  EXPECT_EQ(f->chnlFilterCount, 0);

  // The same settings applied on a second filter by hand, on a copy of the trial.
  FakeData d2;
  FakeTrial t2(3, 400);
  d2.trials[0] = &t2;
  CAcqFilterqv direct;
  AcqFilterApply a;
  butterworthBand(a, d2, &dialog);
  direct.filterSettings = a.settings;
  direct.engineKind = 1;
  direct.progressWnd = &dialog;
  ASSERT_GT(direct.setCheckFilterCoeff(), 0);
  ASSERT_EQ(direct.computeCoefButterworth(), 1);
  direct.setDcTrnSettings();
  direct.acqTrial = &t2;
  ASSERT_EQ(direct.checkInitFilterCoef4Chnls(1), 1);
  direct.setAcqParam2Filter(&d2);
  direct.resync = 0;

  EXPECT_EQ(face.acqFilterOffset(&d), 1);
  EXPECT_EQ(f->chnlFilterCount, 3);
  EXPECT_DOUBLE_EQ(f->filterSettings.highPassHz, 1.0);
  for (INT64 end : {INT64(57), INT64(190), INT64(400)}) {
    const INT64 from = d.position.samples;
    fill(t, from, end);
    fill(t2, from, end);
    d.position.samples = d2.position.samples = end;
    EXPECT_EQ(face.acqFilterOffset(&d), 1);
    EXPECT_EQ(direct.acqFilterOffset(&d2), 1);
  }
  EXPECT_EQ(t.data, t2.data);
  EXPECT_NE(t.data[0][399], std::sin(0.05 * 399) + 2.0);
  // A request without a data set is refused.
  AcqFilterApply none;
  EXPECT_EQ(f->requestApply(none), 0);
  EXPECT_EQ(f->takePendingApply(), 0);
}

TEST(CFaceAcqDataPrcsqv, ChangedChannelCountRebuildsInsteadOfFiltering) {
  for (int engine : {1, 2}) {
    SCOPED_TRACE(engine);
    CWnd dialog, parent;
    FakeData d;
    FakeTrial t(3, 200), wider(4, 200);
    d.trials[0] = &t;
    CFaceAcqDataPrcsqv face;
    if (engine == 1) {
      ASSERT_EQ(face.showDlgFltButterworth(&d, &t, &parent), 1);
    } else {
      ASSERT_EQ(face.showDlgFltMvAv(&d, &t, &parent), 1);
    }
    AcqFilterApply a;
    butterworthBand(a, d, &dialog);
    a.engineKind = engine;
    a.settings.filterAlgorithm = engine == 1 ? 1 : 0;
    ASSERT_EQ(face.acqFilter->requestApply(a), 1);
    ASSERT_EQ(face.acqFilterOffset(&d), 1);
    // A channel was added to the live trial.
    d.trials[0] = &wider;
    fill(wider, 0, 50);
    const auto before = wider.data;
    d.position.samples = 50;
    EXPECT_EQ(face.acqFilterOffset(&d), 0);
    EXPECT_EQ(wider.data, before);
    EXPECT_EQ(face.acqFilter->chnlFilterCount, 4);
    EXPECT_EQ(face.acqFilter->acqTrial, &wider);
    EXPECT_EQ(face.acqFilter->engineKind, engine);
    EXPECT_EQ(face.acqFilter->stopFilterOffset.load(), 0);
    // The layout is the filter's again: the next block is filtered.
    fill(wider, 50, 120);
    d.position.samples = 120;
    EXPECT_EQ(face.acqFilterOffset(&d), 1);
  }
  {
    // A stopped filter is rebuilt and stays stopped.
    FakeData d;
    FakeTrial t(3, 200), wider(4, 200);
    d.trials[0] = &t;
    CFaceAcqDataPrcsqv face;
    ASSERT_EQ(face.showDlgFltButterworth(&d, &t, nullptr), 1);
    face.acqFilter->stopFilterOffset.store(1);
    d.trials[0] = &wider;
    EXPECT_EQ(face.acqFilterOffset(&d), 0);
    EXPECT_EQ(face.acqFilter->chnlFilterCount, 4);
    EXPECT_EQ(face.acqFilter->stopFilterOffset.load(), 1);
  }
}

// The dialogs' thread applies while the facade's thread filters: each rebuild happens between
// two blocks on the filtering thread, and the last applied settings are the ones in force.
TEST(CFaceAcqDataPrcsqv, ApplyWhileBlocksAreFiltered) {
  CWnd dialog;
  FakeData d;
  FakeTrial t(4, 200000);
  d.trials[0] = &t;
  fill(t, 0, 200000);
  CFaceAcqDataPrcsqv face;
  ASSERT_EQ(face.showDlgFltButterworth(&d, &t, nullptr), 1);
  CAcqFilterqv* f = face.acqFilter;
  // The channel sets exist before the thread starts, so that no call re-opens a dialog there.
  AcqFilterApply first;
  butterworthBand(first, d, &dialog);
  ASSERT_EQ(f->requestApply(first), 1);
  ASSERT_EQ(face.acqFilterOffset(&d), 1);
  std::atomic<INT64> acquired{0};
  std::atomic<bool> done{false};
  std::thread filtering([&] {
    while (!done.load()) {
      // The data set's counter moves on by a block at a time.
      const INT64 next = std::min<INT64>(acquired.load() + 97, 200000);
      acquired.store(next);
      d.position.samples = next;
      face.acqFilterOffset(&d);
    }
    face.acqFilterOffset(&d);
  });
  for (int k = 0; k < 200; ++k) {
    AcqFilterApply a;
    butterworthBand(a, d, &dialog);
    a.settings.lowPassHz = 30.0 + k % 7;
    ASSERT_EQ(f->requestApply(a), 1);
    std::this_thread::yield();
  }
  done.store(true);
  filtering.join();
  EXPECT_DOUBLE_EQ(f->filterSettings.lowPassHz, 30.0 + 199 % 7);
  EXPECT_EQ(f->takePendingApply(), 0);
  EXPECT_EQ(f->chnlFilterCount, 4);
}

// The windows open dialogs (choosing the engine and binding the data set), stop and restart the
// filter, switch the offset and trend steps and apply while the facade's thread filters: each
// value reaches the filtering thread whole (the test runs under ThreadSanitizer, scripts/tsan.sh)
// and the last choices are the ones in force.
TEST(CFaceAcqDataPrcsqv, WindowChoicesWhileBlocksAreFiltered) {
  CWnd dialog;
  FakeData d;
  // Blocks long enough that the windows change the settings many times while one is filtered.
  constexpr INT64 kLength = 100000;
  FakeTrial t(32, kLength);
  d.trials[0] = &t;
  fill(t, 0, kLength);
  CFaceAcqDataPrcsqv face;
  // The dialogs exist before the thread starts (a dialog's first showing sets up its engine's
  // range objects).
  ASSERT_EQ(face.showDlgFltBiquad(&d, &t, nullptr), 1);
  ASSERT_EQ(face.showDlgFltButterworth(&d, &t, nullptr), 1);
  CAcqFilterqv* f = face.acqFilter;
  AcqFilterApply first;
  butterworthBand(first, d, &dialog);
  ASSERT_EQ(f->requestApply(first), 1);
  ASSERT_EQ(face.acqFilterOffset(&d), 1);
  std::atomic<bool> done{false};
  std::thread filtering([&] {
    INT64 acquired = 0;
    while (!done.load()) {
      acquired = std::min<INT64>(acquired + 500, kLength);
      d.position.samples = acquired;
      face.acqFilterOffset(&d);
    }
    face.acqFilterOffset(&d);
  });
  // Engine choices and the stop switch, with no settings waiting to be rebuilt.
  for (int k = 0; k < 60; ++k) {
    if (k % 2) ASSERT_EQ(face.showDlgFltBiquad(&d, &t, nullptr), 1);
    else ASSERT_EQ(face.showDlgFltButterworth(&d, &t, nullptr), 1);
    if (k % 5 == 0) {
      f->switchStopFilterOffset();
      f->switchStopFilterOffset();
    }
    std::this_thread::yield();
  }
  ASSERT_EQ(face.showDlgFltButterworth(&d, &t, nullptr), 1);
  // The offset and trend switches, and applies that the filtering thread takes over.
  for (int k = 0; k < 200; ++k) {
    f->setOffsetSwitch(false, k % 2);
    f->setOffsetSwitch(true, (k / 2) % 2);
    if (k % 4 == 0) {
      AcqFilterApply a;
      butterworthBand(a, d, &dialog);
      ASSERT_EQ(f->requestApply(a), 1);
    }
    std::this_thread::yield();
  }
  AcqFilterApply last;
  butterworthBand(last, d, &dialog);
  last.settings.dcOffsetOn = 0;
  last.settings.trendOffOn = 1;
  ASSERT_EQ(f->requestApply(last), 1);
  done.store(true);
  filtering.join();
  EXPECT_EQ(f->takePendingApply(), 0);
  EXPECT_EQ(f->engineKind, 1);
  EXPECT_EQ(f->getStopFilterDcOffset(), 0);
  EXPECT_EQ(f->getCurrentFilterName(), CString("Butterworth"));
  CFilterDcLtSetAcqqv st;
  f->copySettings(st);
  EXPECT_EQ(st.dcOffsetOn, 0);
  EXPECT_EQ(st.trendOffOn, 1);
  EXPECT_EQ(f->offsetRemover.offsetOn, 0);
  EXPECT_EQ(f->offsetRemover.trendOn, 1);
  EXPECT_EQ(f->chnlFilterCount, 32);
}

}  // namespace
