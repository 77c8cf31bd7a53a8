// The analyser's data preparation on a small dataset: the current dataset and trial, the
// chosen channels by kind and visibility, the range of absolute values and the normalisation.
#include "analysis/ai_analysis/AiaMexOneWave.h"

#include "analysis/ai_analysis/AiaCriteriaChain.h"
#include "analysis/ai_analysis/tests/AiaCompare.h"
#include "analysis/ai_disease_manager/KbMeWaveCriteria.h"
#include "analysis/data_process/MEGFilterqv.h"
#include "analysis/pattern_detect/tests/PatternFixture.h"
#include "core/settings/FilterDcLtSetting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "analysis/ai_analysis/tests/data/AiHfoGoldens.inc"

namespace {

// Channels 0 and 1 MEG, channel 2 EEG; channel 1 hidden in the display.
struct Prepared {
  // The absolute values run from 1 to 5 in channel 0, 0.5 to 9 in channel 1 and 0.25 to 6 in
  // channel 2; the expected ranges below follow from these.
  Recording rec{{{{-5, 1, 2}, {0.5, -9, 3}, {4, -0.25, 6}}}};
  CAiaMexOneWaveqv a;
  Prepared() {
    rec.data()->getTrialqv(0)->getChannel(2)->setChannelType(302);
    const int good[3] = {1, 1, 1}, shown[3] = {1, 0, 1};
    // EXPECT and not ASSERT, because a fatal assertion returns a void expression, which a
    // constructor does not allow.
    EXPECT_EQ(rec.data()->setChannelFlags(3, good, shown, good, nullptr), 1);
    a.datasets = rec.list();
    EXPECT_EQ(a.updateMEGData(), 1);
  }
};

TEST(AiaPrepareData, CurrentDatasetAndTrial) {
  Prepared p;
  EXPECT_EQ(p.a.dataset, p.rec.data());
  EXPECT_EQ(p.a.trial, p.rec.data()->getTrialqv(0));
  CAiaMexOneWaveqv empty;
  // Without a dataset list there is nothing to choose, so the update returns 0 and the trial stays
  // null.
  EXPECT_EQ(empty.updateMEGData(), 0);
  EXPECT_EQ(empty.trial, nullptr);
}

TEST(AiaPrepareData, RangeOfAbsoluteValuesOverTheChosenChannels) {
  struct Case {
    int chnlType, visibleOnly;
    double lo, hi;
  } cases[] = {
      {0, 0, 0.25, 9}, {1, 0, 0.5, 9}, {2, 0, 0.25, 6}, {1, 1, 1, 5}, {0, 1, 0.25, 6}, {7, 1, 0.25, 6},
  };
  // One fixture serves the whole table, since finding the range reads the samples and does not
  // change them.
  Prepared p;
  for (const Case& c : cases) {
    p.a.visibleOnly = c.visibleOnly;
    DATA_PARAMX out;
    // Filled with a nonzero value so that the check for 0 below proves the function clears the
    // slot.
    out.values[4] = 3;
    ASSERT_EQ(p.a.findDataParameters(p.a.trial, &out, c.chnlType), 1);
    EXPECT_EQ(out.flag, 1);
    // For kind 1 with visible channels only, channel 0 alone remains and gives 1 to 5. For kind 0
    // channels 0 and 2 remain, giving 0.25 to 6; the unknown kind 7 selects the same channels as
    // 0.
    EXPECT_EQ(out.values[0], c.lo) << c.chnlType << " " << c.visibleOnly;
    EXPECT_EQ(out.values[2], c.hi) << c.chnlType << " " << c.visibleOnly;
    // The middle of the range, not the mean of the samples: 0.25 and 6 give 3.125.
    EXPECT_EQ(out.values[1], (c.lo + c.hi) / 2);
    EXPECT_EQ(out.values[3], 0);
    EXPECT_EQ(out.values[4], 0);
  }
  DATA_PARAMX out;
  // A missing trial or a missing result block is refused with 0.
  EXPECT_EQ(p.a.findDataParameters(nullptr, &out, 0), 0);
  EXPECT_EQ(p.a.findDataParameters(p.a.trial, nullptr, 0), 0);
}

TEST(AiaPrepareData, NormalisationOfTheChosenChannelsOnly) {
  Prepared p;
  p.a.visibleOnly = 0;
  CMDTrialqv* t = p.a.trial;
  // Refused, and the samples stay as they were: 0 would be the divisor in the mapping checked
  // below.
  EXPECT_EQ(p.a.poissonNormalizeTrial(t, 0, 0), 0);
  EXPECT_EQ(t->getChannel(0)->getDataWave()[0], -5);
  ASSERT_EQ(p.a.poissonNormalizeTrial(t, 2, 2), 1);
  // Signed samples are mapped as (x - 2) / 2, so 4, -0.25 and 6 become 1, -1.125 and 2. Channel 0
  // is MEG, not the chosen kind, and keeps its values.
  const double eeg[3] = {1, -1.125, 2}, meg[3] = {-5, 1, 2};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(t->getChannel(2)->getDataWave()[i], eeg[i]);
    EXPECT_EQ(t->getChannel(0)->getDataWave()[i], meg[i]);
  }
  // The trial is still passed in, but the normalisation also needs the analyser's current dataset
  // and must not write without it.
  p.a.dataset = nullptr;
  EXPECT_EQ(p.a.poissonNormalizeTrial(t, 2, 0), 0);
  EXPECT_EQ(t->getChannel(0)->getDataWave()[0], -5);
}

// Only the low- and high-pass switches and cut-offs of a set-up AI filter go over.
TEST(AiaPrepareData, UserFilterBandIntoSettings) {
  CAiaMexOneWaveqv a;
  CFilterDcLtSettingqv s;
  // Starting values differ from those of the AI filter below, so any field that is copied shows.
  s.lowPassOn = 0;
  s.lowPassHz = 1;
  s.highPassOn = 0;
  s.highPassHz = 2;
  s.notchOn = 0;
  // No AI filter exists yet, so there is nothing to take over.
  EXPECT_EQ(a.addModify2Filter(&s), 0);
  a.aiFilter = new CMEGFilterqv;
  CFilterDcLtSettingqv* own = a.aiFilter->getFilterDcLtSettingqv();
  own->lowPassOn = 1;
  own->lowPassHz = 250;
  own->highPassOn = 1;
  own->highPassHz = 80;
  // Set in the source but 0 in the target: it must still be 0 after the copy, as the notch is not
  // part of the band.
  own->notchOn = 1;
  EXPECT_EQ(a.addModify2Filter(&s), 0);  // not set up by the user
  // The refused call must not have copied part of the settings before it gave up.
  EXPECT_EQ(s.lowPassHz, 1);
  // The flag, not the mere presence of a filter object, lets the band go over.
  a.filterModified = 1;
  EXPECT_EQ(a.addModify2Filter(nullptr), 0);
  ASSERT_EQ(a.addModify2Filter(&s), 1);
  EXPECT_EQ(s.lowPassOn, 1);
  EXPECT_EQ(s.lowPassHz, 250);
  EXPECT_EQ(s.highPassOn, 1);
  EXPECT_EQ(s.highPassHz, 80);
  EXPECT_EQ(s.notchOn, 0);
}

}  // namespace

namespace {

// The criteria filters from the item's band: the question when a pass is off, the refusal of a
// reversed band, the user's power-noise and offset choices taken over, the one-sided copies.
TEST(AiaCriteriaFilters, SetUpFromTheItemsBand) {
  struct Case {
    const char* name;
    int hpOn, lpOn;
    double hp, lp;
    int answer;  // to the question, when it is asked
    int result, asked, hpAfter, lpAfter;
  } cases[] = {
      {"both on", 1, 1, 80, 250, IDYES, 1, 0, 1, 1},
      {"high pass off, switched on", 0, 1, 80, 250, IDYES, 1, 1, 1, 1},
      {"low pass off, left off", 1, 0, 80, 250, IDNO, 1, 1, 1, 0},
      {"reversed band", 1, 1, 300, 250, IDYES, 0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    CKbMeWaveCriteriaqv item;
    // Refers to the item's own settings, because a Yes to the question is written back into the
    // item and not just into the filter copies.
    CFilterDcLtSettingqv& fs = *item.filterSetting;
    fs.highPassOn = c.hpOn;
    fs.lowPassOn = c.lpOn;
    fs.highPassHz = c.hp;
    fs.lowPassHz = c.lp;
    CAiaMexOneWaveqv a;
    testsupport::MessageBoxRecorder boxes(IDOK);
    boxes.answer(c.answer);
    EXPECT_EQ(a.setupCriteriaFilters(&item), c.result) << c.name;
    // Counts this text alone, since the reversed band shows a box of its own.
    const size_t questions = std::count(boxes.texts().begin(), boxes.texts().end(),
                                        CString("High- and Low-Pass filters must be on!, Turn On ?"));
    EXPECT_EQ(questions, static_cast<size_t>(c.asked)) << c.name;
    EXPECT_EQ(fs.highPassOn, c.hpAfter) << c.name;
    EXPECT_EQ(fs.lowPassOn, c.lpAfter) << c.name;
    if (!c.result) {
      EXPECT_EQ(boxes.last(), CString("High-pass (low-cut) must be smaller than Low-pass (high-cut) for filtering!"));
      // After a refusal the filter objects are not examined; the reversed band of 300 to 250 Hz
      // ends here.
      continue;
    }
    ASSERT_TRUE(a.aiFilter && a.lowPassFilter && a.highPassFilter) << c.name;
    EXPECT_EQ(a.aiFilter->getFilterDcLtSettingqv()->highPassOn, c.hpAfter);
    // With the low pass left off by a No, the setup still succeeds and the band filter runs
    // without it.
    EXPECT_EQ(a.aiFilter->getFilterDcLtSettingqv()->lowPassOn, c.lpAfter);
    // The low-pass copy has its high pass off and the high-pass copy its low pass off; each
    // follows the item for the side it keeps.
    EXPECT_EQ(a.lowPassFilter->getFilterDcLtSettingqv()->highPassOn, 0);
    EXPECT_EQ(a.lowPassFilter->getFilterDcLtSettingqv()->lowPassOn, c.lpAfter);
    EXPECT_EQ(a.highPassFilter->getFilterDcLtSettingqv()->lowPassOn, 0);
    EXPECT_EQ(a.highPassFilter->getFilterDcLtSettingqv()->highPassHz, c.hp);
  }

  // the user's AI filter: its power-noise and offset choices, not its band
  CKbMeWaveCriteriaqv item;
  CAiaMexOneWaveqv a;
  a.aiFilter = new CMEGFilterqv;
  CFilterDcLtSettingqv* own = a.aiFilter->getFilterDcLtSettingqv();
  own->powerNoiseOn = 1;
  own->powerLineChoice = 1;
  own->powerHarmonics = 3;
  own->powerLineWidthHz = 2.5;
  own->dcOffsetAfter = 1;
  own->offsetBaseRange = 2;
  own->rangeStartSample = 10;
  own->rangeEndSample = 90;
  // Differs from the item's 250 Hz, so a band wrongly taken from the user's filter would be
  // noticed.
  own->lowPassHz = 40;
  // Marks the filter as set up by the user; its power-noise and offset choices are meant to be
  // taken over in this state.
  a.filterModified = 1;
  testsupport::MessageBoxRecorder boxes(IDOK);
  ASSERT_EQ(a.setupCriteriaFilters(&item), 1);
  const CFilterDcLtSettingqv& fs = *item.filterSetting;
  EXPECT_EQ(fs.powerNoiseOn, 1);
  EXPECT_EQ(fs.powerLineChoice, 1);
  EXPECT_EQ(fs.powerHarmonics, 3);
  EXPECT_EQ(fs.powerLineWidthHz, 2.5);
  EXPECT_EQ(fs.dcOffsetAfter, 1);
  EXPECT_EQ(fs.offsetBaseRange, 2);
  EXPECT_EQ(fs.rangeStartSample, 10);
  EXPECT_EQ(fs.rangeEndSample, 90);
  EXPECT_EQ(fs.lowPassHz, 250);
  // The transfer runs both ways: the noise and offset choices go into the item, and the item's
  // band replaces the filter's 40 Hz. It is read through a.aiFilter, so the check holds even if
  // the setup exchanged the object.
  EXPECT_EQ(a.aiFilter->getFilterDcLtSettingqv()->lowPassHz, 250);
  // A new item has both passes on and a valid band, so no question is due.
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(a.setupCriteriaFilters(nullptr), 0);
}

// The detection runs the three filter objects on the item's settings: SciPy's forward-backward
// passes of the band (low pass, then high pass) and, with the user's power-line removal taken
// over, its band stops after them; the low pass alone and the high pass alone.
TEST(AiaCriteriaFilters, TheDetectionRunsTheFilterObjectsOnTheItemsSettings) {
  struct Case {
    const char* name;
    int lineRemoval;
    const double* bandPassed;
  } cases[] = {
      {"band", 0, kHfoObjBandPassed},
      {"band and 50 Hz removal", 1, kHfoObjBandPassedLine},
  };
  const std::vector<double> raw(kHfoRaw, kHfoRaw + kHfoCount);
  for (const Case& c : cases) {
    // Adds the case's name to failures, including those reported from inside expectSeriesNear.
    SCOPED_TRACE(c.name);
    CKbMeWaveCriteriaqv item;  // 80 to 250 Hz
    CAiaMexOneWaveqv a;
    AiaCriteriaFilters f;
    // The filter objects come from setupCriteriaFilters, so preparing before that call returns 0.
    EXPECT_EQ(a.prepareCriteriaFilters(kHfoRate, kHfoCount, f), 0) << "no filter objects yet";
    a.aiFilter = new CMEGFilterqv;
    CFilterDcLtSettingqv* own = a.aiFilter->getFilterDcLtSettingqv();
    // Also set when 0: the filter counts as set up by the user in both cases, and this switch
    // alone decides about the band stops.
    own->powerNoiseOn = c.lineRemoval;
    own->powerLineChoice = 1;
    own->powerLineWidthHz = kHfoLineWidth;
    own->powerHarmonics = kHfoLineHarmonics;
    a.filterModified = 1;
    testsupport::MessageBoxRecorder boxes(IDOK);
    // Order matters: the setup moves the line-removal choices into the item and builds the three
    // filters, then the preparation fits them to the sampling rate and length.
    ASSERT_EQ(a.setupCriteriaFilters(&item), 1);
    ASSERT_EQ(a.prepareCriteriaFilters(kHfoRate, kHfoCount, f), 1);
    std::vector<double> out(kHfoCount);
    ASSERT_TRUE(f.bandPass(raw.data(), out.data(), kHfoCount));
    expectSeriesNear(out.data(), c.bandPassed, kHfoCount, 1e-12, "band passed");
    // The band pass writes to its own output array; the later passes read raw again, so it must be
    // intact.
    EXPECT_EQ(raw, std::vector<double>(kHfoRaw, kHfoRaw + kHfoCount));
    if (!c.lineRemoval) {
      ASSERT_TRUE(f.lowPass(raw.data(), out.data(), kHfoCount));
      expectSeriesNear(out.data(), kHfoLowPassed, kHfoCount, 1e-12, "low passed");
      std::vector<double> turn(kHfoCount);
      // Starts from the reference band signal and not from the output above, so a deviation in the
      // band pass cannot spread into the high-pass check.
      aiaTurnCount(kHfoBandPassed, turn.data(), kHfoCount);
      ASSERT_TRUE(f.highPass(turn.data(), out.data(), kHfoCount));
      // The tolerance is ten times wider than for the other series.
      expectSeriesNear(out.data(), kHfoBandDiff, kHfoCount, 1e-11, "high passed turn count");
    }
    EXPECT_EQ(boxes.count(), 0u);
  }
}

}  // namespace
