// The multi-filter analysis and its band dialog: the ranges, the bank builders, stepping with
// its wrap, the best-contrast search and the standard band lists.
#include "analysis/data_process/MultiFilterAnalyses.h"

#include "analysis/data_process/DlgMultiFreqBandSettings.h"
#include "analysis/data_process/tests/ProcessFixtures.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using namespace proctest;
using testsupport::clickButton;
using testsupport::MessageBoxRecorder;

std::string u8(const CString& s) { return s.toUtf8(); }

// Each channel is its index plus unit sines of 6 Hz and 120 Hz at 1000 samples a second, so a 1-40
// Hz band pass keeps the first sine and drops the offset and the second. The divisor is fixed: in
// the dialog test's 2000 Hz dataset the same formula gives 12 Hz and 240 Hz.
double wave(int, int c, INT64 i) { return c + sine(1, 6, 1000, i) + sine(1, 120, 1000, i); }

struct Fixture {
  Fixture() : data(makeDataset(1, {kMeg, kMeg, kTrig}, 1000, 1000, 100, wave)) {
    // The dataset is set before initFilter, because the default ranges checked below come from its
    // recording, such as 500 Hz from a rate of 1000.
    analysis.dataset = data.get();
    analysis.initFilter();
  }
  // The bank as (high-pass edge, low-pass edge) pairs in filter order; checkMutltiFilter serves as
  // the number of filters, so an empty bank gives an empty list.
  std::vector<std::pair<double, double>> edges() {
    std::vector<std::pair<double, double>> e;
    for (INT64 i = 0; i < analysis.checkMutltiFilter(); ++i)
      e.emplace_back(analysis.filterAt(i)->settings.highPassHz, analysis.filterAt(i)->settings.lowPassHz);
    return e;
  }
  // Declared before analysis, so it is destroyed after it: analysis.dataset is a plain pointer to
  // this object.
  std::unique_ptr<CMEGDataqv> data;
  CMultiFilterAnalysesqv analysis;
};

TEST(MultiFilterAnalyses, RangesAfterInitialisation) {
  Fixture f;
  EXPECT_EQ(f.analysis.totalBands, 100);
  EXPECT_DOUBLE_EQ(f.analysis.lowPassMaxHz, 500);
  EXPECT_DOUBLE_EQ(f.analysis.lowPassMinHz, 5);
  EXPECT_DOUBLE_EQ(f.analysis.highPassMinHz, 0.1);
  EXPECT_DOUBLE_EQ(f.analysis.highPassMaxHz, 10);
}

TEST(MultiFilterAnalyses, BankBuilders) {
  MessageBoxRecorder boxes(IDYES);
  Fixture f;
  f.analysis.totalBands = 4;
  f.analysis.highPassMinHz = 1;
  f.analysis.highPassMaxHz = 5;
  f.analysis.lowPassMinHz = 20;
  f.analysis.lowPassMaxHz = 40;
  // Bank A steps both edges together. With 4 bands the steps are (5 - 1) / 4 = 1 and (40 - 20) / 4
  // = 5, so filter k runs from 1 + k to 20 + 5k Hz. The upper ends of the ranges are not reached:
  // the last filter is 4-35, not 5-40.
  ASSERT_EQ(f.analysis.addMultiFiltBankA(), 1);
  EXPECT_EQ(u8(boxes.texts()[0]), "Would you like to clean the exist filter bank?");
  using E = std::vector<std::pair<double, double>>;
  EXPECT_EQ(f.edges(), (E{{1, 20}, {2, 25}, {3, 30}, {4, 35}}));

  f.analysis.totalBands = 2;
  f.analysis.highPassMinHz = 1.5;
  f.analysis.highPassMaxHz = 4.5;
  f.analysis.lowPassMinHz = 20.7;
  f.analysis.lowPassMaxHz = 30.7;
  // Bank B crosses the edges, with the high pass running fastest: 2 bands give 2 x 2 = 4 filters.
  // The edges come out as whole numbers although the ranges have fractions, 1 and 2 from 1.5 to
  // 4.5, 20 and 25 from 20.7 to 30.7.
  ASSERT_EQ(f.analysis.addMultiFiltBankB(), 1);
  EXPECT_EQ(f.edges(), (E{{1, 20}, {2, 20}, {1, 25}, {2, 25}}));
  // Every filter is designed for its own band.
  EXPECT_EQ(f.analysis.filterAt(3)->butterworth.getFilterCoeffPt()[0].freqHigh, 25);

  // A bank B of 100 x 100 bands is refused before a filter is made.
  boxes.clear();
  f.analysis.totalBands = 100;
  // The question is answered before the size is tested, so a refused build still loses the four
  // filters made above.
  EXPECT_EQ(f.analysis.addMultiFiltBankB(), 0);
  EXPECT_EQ(u8(boxes.last()), "The filter bank would hold 10000 filters, more than 1024: please use fewer bands!");
  EXPECT_EQ(f.analysis.checkMutltiFilter(), 0) << "the bank was cleaned on Yes and nothing was added";
}

TEST(MultiFilterAnalyses, SteppingWrapsAndClamps) {
  Fixture f;
  // The three filters are 1-40, 2-50 and 3-60 Hz, so each index can be told from its edges.
  for (int i = 0; i < 3; ++i) f.analysis.addBandPass(1, 1, 1 + i, 40 + 10 * i);
  // An index outside 0 to 2 selects nothing, and the current index reads -1 afterwards.
  EXPECT_EQ(f.analysis.setFilter(5), -1);
  EXPECT_EQ(f.analysis.currentIndex, -1);
  // Stepping on from the last filter wraps to 0, whereas filterCurrent below clamps: an index of 7
  // becomes 2, the last filter.
  f.analysis.currentIndex = 2;
  ASSERT_EQ(f.analysis.filterNext(), 1);
  EXPECT_EQ(f.analysis.currentIndex, 0);
  EXPECT_EQ(f.analysis.lastFilter, f.analysis.filterAt(0));
  f.analysis.currentIndex = 7;
  ASSERT_EQ(f.analysis.filterCurrent(), 1);
  EXPECT_EQ(f.analysis.currentIndex, 2);
  // The step starts from the raw samples: the 120 Hz component goes, whatever came before.
  EXPECT_LT(amplitudeAt(samplesOf(*f.data, 0, 0), 120, 1000, 200, 800), 0.02);
  // The 3-60 Hz filter must leave the 6 Hz sine at its amplitude of 1. Only samples 200 to 799 are
  // measured, away from the filter's transients at both ends of the trial. They hold 3.6 cycles,
  // which the least-squares fit of amplitudeAt copes with, as it needs no whole cycles.
  EXPECT_NEAR(amplitudeAt(samplesOf(*f.data, 0, 0), 6, 1000, 200, 800), 1, 0.02);
  // For -1 the centre is that of filter 2, here both the current and the last used one: (3 + 60) /
  // 2 = 31.5 Hz.
  EXPECT_EQ(f.analysis.getCntFreq4Filter(-1), (3 + 60) * 0.5);
}

TEST(MultiFilterAnalyses, NormalisationAfterAStepTakesTheTrialJustFiltered) {
  Fixture f;
  f.analysis.addBandPass(1, 1, 1, 40);
  f.analysis.normalizeOn = 1;
  f.analysis.activeStart = 0;
  // The window ends are inclusive, so 0 to 999 covers the whole trial of 1000 samples.
  f.analysis.activeEnd = 999;
  ASSERT_EQ(f.analysis.filterCurrent(), 1);
  // The good shown channels have unit mean square over the window; the trigger is divided too.
  double sum = 0;
  for (int c = 0; c < 3; ++c)
    for (double v : samplesOf(*f.data, 0, c)) sum += v * v;
  // One divisor is shared by the three channels, so it is the mean over all 3 x 1000 squares that
  // is 1; a single channel may lie above or below it. A divisor taken from the samples before the
  // filter would miss 1, because the offset and the 120 Hz sine would still count in it.
  EXPECT_NEAR(sum / 3000, 1, 1e-9);
}

TEST(MultiFilterAnalyses, BestContrastSearch) {
  // A burst at 40 Hz in samples 500 ... 599 on a 5 Hz background.
  auto data = makeDataset(1, {kMeg, kMeg}, 1000, 1000, 100, [](int, int c, INT64 i) {
    // The channel index is passed as the phase in radians, so the two backgrounds differ while the
    // burst is the same in both channels.
    return sine(1, 5, 1000, i, c) + (i >= 500 && i < 600 ? sine(2, 40, 1000, i) : 0.0);
  });
  CMultiFilterAnalysesqv a;
  a.dataset = data.get();
  a.initFilter();
  // The bands hold the 5 Hz background, the 40 Hz burst and neither of them, in that order.
  a.addBandPass(1, 1, 2, 8);
  a.addBandPass(1, 1, 30, 50);
  a.addBandPass(1, 1, 100, 200);
  EXPECT_EQ(a.findFilter4BestSNR(), -1) << "the default windows are unusable";
  // The same window as active and control: no contrast anywhere.
  a.activeStart = a.controlStart = 500;
  a.activeEnd = a.controlEnd = 599;
  // Equal windows give equal power, hence a contrast of 0, and a contrast of 0 does not make a
  // filter the best one.
  EXPECT_EQ(a.findFilter4BestSNR(), -1);
  EXPECT_EQ(a.bestValue, 0);
  // The control window now lies before the burst and is as long as the active one, 100 samples.
  a.controlStart = 100;
  a.controlEnd = 199;
  const INT64 best = a.findFilter4BestSNR();
  // Which filter wins is left open; the result must be an index into the bank of three, with a
  // positive contrast.
  EXPECT_GE(best, 0);
  EXPECT_LT(best, 3);
  EXPECT_GT(a.bestValue, 0);
  // One line a filter with usable channels.
  const std::string lines = u8(a.resultText);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 3);
  // Windows reaching past the trial are taken inside it.
  a.activeEnd = 5000;
  a.controlStart = -50;
  EXPECT_GE(a.findFilter4BestSNR(), 0);
  // An active window that starts and ends on the same sample is unusable, and the search reports
  // -1 as it does for the default windows.
  a.activeStart = a.activeEnd = 10;
  EXPECT_EQ(a.findFilter4BestSNR(), -1);
}

TEST(DlgMultiFreqBandSettings, StandardBandListsAndTheBankList) {
  auto data = makeDataset(1, {kMeg}, 2000, 2000, 100, wave);
  CArrayMEDataSetqv list;
  // release() hands the dataset over to the list, so the test must not delete it.
  list.addNewData(data.release());
  list.setCurrentSession(0);
  CMultiFilterAnalysesqv a;
  ASSERT_EQ(a.showDlgMultiFilterSettings(nullptr, &list, nullptr), 1);
  CDlgMultiFreqBandSettings& dlg = *a.dlgMultiFreqBandSettings;
  EXPECT_EQ(testsupport::selectionOf(dlg, CDlgMultiFreqBandSettings::IDC_ALGORITHM), 1);
  EXPECT_EQ(testsupport::textOf(dlg, CDlgMultiFreqBandSettings::IDC_TOTAL_BANDS), CString("100"));

  MessageBoxRecorder boxes;
  // No keeps the bank as it is, yet the band box is still filled with the chosen list: the answer
  // decides about the filters only.
  boxes.answer(IDNO);
  testsupport::chooseItem(dlg, CDlgMultiFreqBandSettings::IDC_LIST_KIND, 2);
  EXPECT_EQ(a.checkMutltiFilter(), 0);
  EXPECT_EQ(testsupport::itemsOf(dlg, CDlgMultiFreqBandSettings::IDC_BAND)[6], CString("Low GammaP50 30-45 Hz"));
  boxes.answer(IDYES);
  testsupport::chooseItem(dlg, CDlgMultiFreqBandSettings::IDC_LIST_KIND, 2);
  ASSERT_EQ(a.checkMutltiFilter(), 13);
  EXPECT_EQ(a.filterAt(0)->settings.highPassOn, 0) << "infra-slow is a low pass only";
  EXPECT_EQ(a.filterAt(12)->settings.lowPassOn, 0) << "very high frequencies are a high pass only";
  EXPECT_EQ(testsupport::rowsOf(dlg, CDlgMultiFreqBandSettings::IDC_BANK_LIST), 13);
  EXPECT_EQ(testsupport::cellOf(dlg, CDlgMultiFreqBandSettings::IDC_BANK_LIST, 0, 0), CString("Butterworth:0"));
  EXPECT_EQ(testsupport::cellOf(dlg, CDlgMultiFreqBandSettings::IDC_BANK_LIST, 4, 2), CString("8.000000"));
  // A sub-item that cannot be written ends its own row only: with the last column gone every
  // filter still gets its row.
  ASSERT_TRUE(dlg.bankList.DeleteColumn(4));
  // A refill replaces the old rows, so the count stays 13 and does not grow to 26. The row number
  // is stored in the filter as well, even when the row's last cell could not be written.
  ASSERT_EQ(dlg.refillBankList(), 1);
  EXPECT_EQ(testsupport::rowsOf(dlg, CDlgMultiFreqBandSettings::IDC_BANK_LIST), 13);
  EXPECT_EQ(testsupport::cellOf(dlg, CDlgMultiFreqBandSettings::IDC_BANK_LIST, 12, 0), CString("Butterworth:12"));
  EXPECT_EQ(testsupport::cellOf(dlg, CDlgMultiFreqBandSettings::IDC_BANK_LIST, 12, 3), CString("No"));
  EXPECT_EQ(a.filterAt(12)->listRow, 12);

  // "Previous" from no filter takes the first.
  clickButton(dlg, CDlgMultiFreqBandSettings::IDC_PREVIOUS);
  EXPECT_EQ(testsupport::textOf(dlg, CDlgMultiFreqBandSettings::IDC_CURRENT_ID), CString("Current ID:0"));
  clickButton(dlg, CDlgMultiFreqBandSettings::IDC_BEST_SNR);
  // The active and control windows are still at their defaults, which the search cannot use, so
  // the dialog shows -1.
  EXPECT_EQ(testsupport::textOf(dlg, CDlgMultiFreqBandSettings::IDC_BEST_INDEX), CString("-1"));
}

TEST(DlgMultiFreqBandSettings, TheBankListTakesTheClientSizeLessTenAndKeepsItsCorner) {
  CMultiFilterAnalysesqv a;
  CDlgMultiFreqBandSettings dlg;
  dlg.analysis = &a;
  ASSERT_TRUE(dlg.Create(CDlgMultiFreqBandSettings::IDD, nullptr));
  CWnd* list = dlg.GetDlgItem(CDlgMultiFreqBandSettings::IDC_BANK_LIST);
  ASSERT_NE(list, nullptr);
  CRect before;
  list->GetWindowRect(&before);
  // GetWindowRect gives screen coordinates; both rectangles are turned into client ones, so that
  // the corners can be compared within the dialog.
  dlg.ScreenToClient(&before);
  // The message is sent by hand and the dialog itself keeps its size: the handler has to work from
  // the 900 x 500 in the message, giving 900 - 10 = 890 and 500 - 10 = 490.
  dlg.SendMessage(WM_SIZE, 0, MAKELPARAM(900, 500));
  CRect after;
  list->GetWindowRect(&after);
  dlg.ScreenToClient(&after);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);
  EXPECT_EQ(after.Width(), 890);
  EXPECT_EQ(after.Height(), 490);
}

}  // namespace
