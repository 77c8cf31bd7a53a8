// Tests of the multi-trial dialog through the facade: averages of all trials and of a trigger
// class into the storing trial on the worker, with the storing trial cleared first, contributors
// counted, the phase taken from the averaged parts, and the refusal while processing.
#include "analysis/spectral_post/data_process/DlgSpctmMultiTrlPrcs.h"

#include "afxui/Document.h"
#include "analysis/spectral_post/data_process/MEGSpctmPrcsFace.h"
#include "core/markers/MarkerData.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/megdata/tests/HeldTrial.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>

namespace {

using testsupport::clickButton;
using testsupport::setChecked;
using D = CDlgSpctmMultiTrlPrcs;
constexpr INT64 kT = 2, kF = 2;
constexpr int kStoring = 3;

// Recorded trials 0..2 and the virtual storing trial 3, one channel each. Trial t < 2 holds an
// active spectrum with real t + 1, imaginary 2 (t + 1), magnitude 10 (t + 1) and phase 9; trial 1
// is bad; trial 2 has no spectra; the storing trial holds a stale spectrum of 100.
struct Dataset {
  testsupport::TempDir dir;
  CDocument doc;
  CArrayMEDataSetqv list;
  CMEGDataqv* data = new CMEGDataqv();
  explicit Dataset(bool storingVirtual = true) {
    doc.SetPathName(dir.file("Run1.meg"), false);
    list.addNewData(data);
    list.setCurrentSession(0);
    EXPECT_EQ(data->setDocument(&doc, true), 1);
    data->getMEGRecordInfoqv()->sampleRate = 1000;
    data->getMEGRecordInfoqv()->orgSampleRate = 1000;
    data->getMEGRecordInfoqv()->samplesPerTrial = 8;
    for (int t = 0; t < 4; ++t) {
      auto* added = new CMDTrialqv();
      EXPECT_EQ(added->allocateChannels(1), 1);
      EXPECT_EQ(added->getChannel(0)->initData(8, true), 1);
      EXPECT_EQ(data->addTrial(added, t == kStoring && storingVirtual ? 1 : 0), 1);
      CMDTrialqv* trial = data->getTrialqv(t);
      if (!trial) {
        ADD_FAILURE() << "trial " << t;
        return;
      }
      if (t == 2) continue;
      CSpctmChnlqv* s = trial->getChannel(0)->getSpctmChnlA(true);
      EXPECT_EQ(s->initSpctmSpace(kT, kF, 1, 1, 1), 1);
      const double v = t == kStoring ? 100 : t + 1;
      const double parts[4] = {v, 2 * v, 10 * v, 9};
      for (int p = 0; p < 4; ++p)
        for (int k = 0; k < 4; ++k) s->getSpctmDataPtr(p)[k] = parts[p];
      CSpctmTrialqv* h = trial->getSpctmTrialA(true);
      h->m_timePt = kT;
      h->m_freqPt = kF;
      h->m_freqLow = 7;
    }
    data->getTrialqv(1)->setTrialGood(false);
    data->getTrialqv(0);
  }
  double value(int part) {
    CSpctmChnlqv* s = data->getTrialqv(kStoring)->getChannel(0)->getSpctmChnlA(false);
    return s && s->getSpctmDataPtr(part) ? s->getSpctmDataPtr(part)[3] : std::nan("");
  }
};

void run(D& dlg) {
  clickButton(dlg, D::IDC_ACCUMULATE);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !dlg.isRunning() && dlg.GetDlgItem(D::IDC_ACCUMULATE)->IsWindowEnabled(); }));
}

TEST(DlgSpctmMultiTrlPrcs, AllTrialsAverageIntoTheVirtualTrial) {
  struct Case {
    const char* name;
    int goodOnly;
    double re;  // averaged real part; imaginary 2 re, magnitude 10 re
  } cases[] = {
      // Trials 0 and 1 hold spectra; trial 2 adds nothing and does not count; the stale 100 is gone.
      {"all", 0, 1.5},
      {"good only", 1, 1.0},
  };
  for (const Case& k : cases) {
    Dataset d;
    CMEGSpctmPrcsFaceqv face;
    face.showDlgSpctmMultiTrlPrcs(&d.list);
    D& dlg = *face.m_pDlgMultiTrl;
    dlg.m_storingTrial = kStoring;
    setChecked(dlg, D::IDC_GOOD, k.goodOnly);
    run(dlg);
    EXPECT_TRUE(heldtrial::isCurrentTrial(*d.data, dlg.m_pTrial, kStoring)) << k.name << ": the storing trial, returned";
    EXPECT_DOUBLE_EQ(d.value(0), k.re) << k.name;
    EXPECT_DOUBLE_EQ(d.value(1), 2 * k.re) << k.name;
    EXPECT_DOUBLE_EQ(d.value(2), 10 * k.re) << k.name;
    EXPECT_DOUBLE_EQ(d.value(3), std::atan2(2 * k.re, k.re)) << k.name << ": phase of the averaged parts";
    EXPECT_EQ(d.data->getProcessing(), 0) << k.name;
    EXPECT_EQ(d.data->getTrialqv(kStoring)->getSpctmTrialA(false)->m_freqLow, 7) << k.name;
    CString caption;
    dlg.GetWindowText(caption);
    EXPECT_EQ(caption, CString("Completed averaging all trials to virtual...:: 4 of 4 ...")) << k.name;
  }
}

TEST(DlgSpctmMultiTrlPrcs, TriggerAverageMergesConsecutiveMarksOfOneTrial) {
  for (int onePerTrigger : {0, 1}) {
    testsupport::MessageBoxRecorder boxes(IDNO);
    Dataset d;
    CMarkerDataqv* marker = new CMarkerDataqv();
    for (int t : {0, 0, 1, 0, kStoring, 9}) marker->addClassifyTrial(t, 0, 0, 1, 1000, 0);
    ASSERT_GE(d.data->getTrigManager()->addMarker(marker), 0);
    CMEGSpctmPrcsFaceqv face;
    face.showDlgSpctmMultiTrlPrcs(&d.list);
    D& dlg = *face.m_pDlgMultiTrl;
    testsupport::chooseItem(dlg, D::IDC_TRIGGER, 1);
    EXPECT_TRUE(heldtrial::isCurrentTrial(*d.data, dlg.m_pTrial, 0)) << "the search leaves the trial current before it";
    dlg.m_storingTrial = kStoring;
    setChecked(dlg, D::IDC_ONE_PER_TRIGGER, onePerTrigger);
    run(dlg);
    EXPECT_TRUE(heldtrial::isCurrentTrial(*d.data, dlg.m_pTrial, kStoring)) << "the storing trial, returned";
    // Marks 0, 0, 1, 0: trials 0, 1, 0 with merging, 0, 0, 1, 0 without; the storing trial and
    // the mark outside the trials are left out.
    const double re = onePerTrigger ? (1 + 2 + 1) / 3.0 : (1 + 1 + 2 + 1) / 4.0;
    EXPECT_DOUBLE_EQ(d.value(0), re) << onePerTrigger;
  }
}

TEST(DlgSpctmMultiTrlPrcs, RefusedWhileTheDatasetIsProcessing) {
  testsupport::MessageBoxRecorder boxes;
  Dataset d;
  CMEGSpctmPrcsFaceqv face;
  face.showDlgSpctmMultiTrlPrcs(&d.list);
  D& dlg = *face.m_pDlgMultiTrl;
  dlg.m_storingTrial = kStoring;
  d.data->setProcessing(1);
  clickButton(dlg, D::IDC_ACCUMULATE);
  EXPECT_FALSE(dlg.isRunning());
  EXPECT_EQ(boxes.texts().size(), 1u);
  d.data->setProcessing(0);
  EXPECT_DOUBLE_EQ(d.value(0), 100);
}

}  // namespace

namespace {

TEST(DlgSpctmMultiTrlPrcs, CheckReportsSizesAndCleanEmptiesTheSelectedTrials) {
  testsupport::MessageBoxRecorder boxes;
  Dataset d;
  CMEGSpctmPrcsFaceqv face;
  face.showDlgSpctmMultiTrlPrcs(&d.list);
  D& dlg = *face.m_pDlgMultiTrl;
  dlg.m_storingTrial = kStoring;
  clickButton(dlg, D::IDC_MULTI_CHECK);
  // Trials 0 and 1 hold a 2 x 2 active trial spectrum; the storing trial is not looked at.
  ASSERT_EQ(boxes.texts().size(), 1u);
  EXPECT_EQ(boxes.texts()[0], CString("Act:2(time::2 2, freq2 2Ctl:0(time::0 0, freq0 0Result:0(time::0 0, freq0 0"));
  EXPECT_TRUE(heldtrial::isCurrentTrial(*d.data, dlg.m_pTrial, 0));
  clickButton(dlg, D::IDC_MULTI_CLEAN);
  EXPECT_TRUE(heldtrial::isCurrentTrial(*d.data, dlg.m_pTrial, 0));
  // The storing trial's check and clean open it: it is current afterwards, and held.
  clickButton(dlg, D::IDC_RESULT_CHECK);
  EXPECT_TRUE(heldtrial::isCurrentTrial(*d.data, dlg.m_pTrial, kStoring));
  ASSERT_NE(d.data->getTrialqv(0), nullptr);
  clickButton(dlg, D::IDC_RESULT_CLEAN);
  EXPECT_TRUE(heldtrial::isCurrentTrial(*d.data, dlg.m_pTrial, kStoring));
  EXPECT_EQ(d.data->getTrialqv(0)->getChannel(0)->getSpctmChnlA(false), nullptr);
  EXPECT_EQ(d.data->getTrialqv(1)->getSpctmTrialA(false), nullptr);
  EXPECT_EQ(d.data->getProcessing(), 0);
}

}  // namespace

namespace {

// Adds a trigger class named "Tone" made from source "Tone" with marks in the given trials.
CMarkerDataqv* addTone(Dataset& d, std::initializer_list<int> trials) {
  CMarkerDataqv* marker = new CMarkerDataqv();
  marker->m_strName = "Tone";
  marker->m_strSourceName = "Tone";
  for (int t : trials) marker->addClassifyTrial(t, 0, 0, 1, 1000, 0);
  EXPECT_GE(d.data->getTrigManager()->addMarker(marker), 0);
  return marker;
}

// Choosing a trigger class proposes the storing trial: the last virtual trial made from the
// class's trigger, else (when the user agrees) the last trial of any kind made from it, else the
// last trial. Without a virtual trial among several recorded ones the choice is refused.
TEST(DlgSpctmMultiTrlPrcs, ChoosingATriggerClassProposesTheStoringTrial) {
  struct Case {
    const char* name;
    int madeFrom;     // trial whose trigger source is "Tone" (-1 none)
    int answer;       // to the question of searching all trials (0: no question expected)
    int storing;      // proposed storing trial
  } cases[] = {
      {"the virtual trial made from it", kStoring, 0, kStoring},
      {"a recorded trial made from it, searched for", 1, IDYES, 1},
      {"not searched for: the last trial", 1, IDNO, kStoring},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    testsupport::MessageBoxRecorder boxes(IDNO);
    if (k.answer) boxes.answer(k.answer);
    Dataset d;
    addTone(d, {0, 1});
    CTrialTrigMark mark = d.data->getTrialqv(k.madeFrom)->getTrigMark();
    mark.sourceName = "Tone";
    d.data->getTrialqv(k.madeFrom)->setTrigMark(mark);
    for (int t = 0; t < 4; ++t)
      if (t != k.madeFrom) {
        CTrialTrigMark other = d.data->getTrialqv(t)->getTrigMark();
        other.sourceName = "Click";
        d.data->getTrialqv(t)->setTrigMark(other);
      }
    d.data->getTrialqv(0);
    CMEGSpctmPrcsFaceqv face;
    face.showDlgSpctmMultiTrlPrcs(&d.list);
    D& dlg = *face.m_pDlgMultiTrl;
    testsupport::chooseItem(dlg, D::IDC_TRIGGER, 1);
    EXPECT_EQ(dlg.m_storingTrial, k.storing);
    EXPECT_EQ(dlg.m_markCount, 2);
    EXPECT_EQ(boxes.count(), k.answer ? 1u : 0u);
    if (k.answer)
      EXPECT_EQ(boxes.last(), CString("Would you like to search all trials for a trial with same trigger for storing result?"));
  }
  // Only recorded trials: refused, the storing trial kept.
  testsupport::MessageBoxRecorder boxes;
  Dataset d(false);
  addTone(d, {0});
  CMEGSpctmPrcsFaceqv face;
  face.showDlgSpctmMultiTrlPrcs(&d.list);
  D& dlg = *face.m_pDlgMultiTrl;
  dlg.m_storingTrial = 2;
  testsupport::chooseItem(dlg, D::IDC_TRIGGER, 1);
  EXPECT_EQ(boxes.last(), CString("At least one virtual trial (e.g. averaged trial) is reqired for this process"));
  EXPECT_EQ(dlg.m_storingTrial, 2);
}

// The caption tells how a trigger average went, and the cleaning pass shows its progress.
TEST(DlgSpctmMultiTrlPrcs, CaptionsTellTheTriggerAverageAndTheCleaning) {
  struct Case {
    std::initializer_list<int> marks;
    const char* caption;
  } cases[] = {
      {{0, 1}, "Accumulating trigger (Tone) trial spectrograms sucessful(2 2):: 2 of 2 ..."},
      {{9, 0}, "Failed in accumulating trigger (Tone) trial spectrogram(0 2) :: 0 of 2 ..."},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.caption);
    testsupport::MessageBoxRecorder boxes(IDNO);
    Dataset d;
    addTone(d, k.marks);
    CMEGSpctmPrcsFaceqv face;
    face.showDlgSpctmMultiTrlPrcs(&d.list);
    D& dlg = *face.m_pDlgMultiTrl;
    testsupport::chooseItem(dlg, D::IDC_TRIGGER, 1);
    dlg.m_storingTrial = kStoring;
    run(dlg);
    CString caption;
    dlg.GetWindowText(caption);
    EXPECT_EQ(caption, CString(k.caption));
  }
  Dataset d;
  CMEGSpctmPrcsFaceqv face;
  face.showDlgSpctmMultiTrlPrcs(&d.list);
  D& dlg = *face.m_pDlgMultiTrl;
  clickButton(dlg, D::IDC_MULTI_CLEAN);
  CString caption;
  dlg.GetWindowText(caption);
  EXPECT_EQ(caption, CString("Clean all trial spectral data...:: 3 of 4 ..."));
  // A trigger class's cleaning counts the cleaned trials and names the mark (the first one, in
  // no trial, is passed over).
  testsupport::MessageBoxRecorder boxes(IDNO);
  Dataset marked;
  addTone(marked, {9, 0});
  CMEGSpctmPrcsFaceqv other;
  other.showDlgSpctmMultiTrlPrcs(&marked.list);
  D& byClass = *other.m_pDlgMultiTrl;
  testsupport::chooseItem(byClass, D::IDC_TRIGGER, 1);
  clickButton(byClass, D::IDC_MULTI_CLEAN);
  byClass.GetWindowText(caption);
  EXPECT_EQ(caption, CString("Clean trial spectrum(1:: 1 of 2 ..."));
}

// The storing trial's trial spectra take the parameters of every added trial in the all-trials
// average (the last one stays), of the first added one in the trigger average.
TEST(DlgSpctmMultiTrlPrcs, TheStoringTrialTakesTheAddedTrialsParameters) {
  for (int trigger : {0, 1}) {
    SCOPED_TRACE(trigger ? "trigger" : "all trials");
    testsupport::MessageBoxRecorder boxes(IDNO);
    Dataset d;
    d.data->getTrialqv(1)->getSpctmTrialA(false)->m_freqLow = 8;
    d.data->getTrialqv(0);
    if (trigger) addTone(d, {0, 1});
    CMEGSpctmPrcsFaceqv face;
    face.showDlgSpctmMultiTrlPrcs(&d.list);
    D& dlg = *face.m_pDlgMultiTrl;
    if (trigger) testsupport::chooseItem(dlg, D::IDC_TRIGGER, 1);
    dlg.m_storingTrial = kStoring;
    run(dlg);
    EXPECT_DOUBLE_EQ(d.value(0), 1.5);
    EXPECT_EQ(d.data->getTrialqv(kStoring)->getSpctmTrialA(false)->m_freqLow, trigger ? 7 : 8);
  }
}

// A trigger average into a dataset without samples is refused: the storing trial keeps its
// spectra and the refusal stops without a caption of its own.
TEST(DlgSpctmMultiTrlPrcs, TriggerAverageRefusedWithoutSamples) {
  testsupport::MessageBoxRecorder boxes(IDNO);
  Dataset d;
  addTone(d, {0, 1});
  CMEGSpctmPrcsFaceqv face;
  face.showDlgSpctmMultiTrlPrcs(&d.list);
  D& dlg = *face.m_pDlgMultiTrl;
  testsupport::chooseItem(dlg, D::IDC_TRIGGER, 1);
  dlg.m_storingTrial = kStoring;
  d.data->getMEGRecordInfoqv()->samplesPerTrial = 0;
  CString before;
  dlg.GetWindowText(before);
  boxes.clear();
  run(dlg);
  EXPECT_DOUBLE_EQ(d.value(0), 100);
  CString caption;
  dlg.GetWindowText(caption);
  EXPECT_EQ(caption, before);
  EXPECT_EQ(boxes.count(), 0u);
}

}  // namespace
