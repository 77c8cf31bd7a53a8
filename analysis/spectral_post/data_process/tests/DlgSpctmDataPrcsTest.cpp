// Tests of the Spectral Processor through the facade: block cuts with their clamping and the
// layer/part switches, value cuts, invalid values, 16-bit rescaling, summed spectra kept current,
// the refusal while processing and the disabled reverse normalisation.
#include "analysis/spectral_post/data_process/DlgSpctmDataPrcs.h"

#include "afxui/Menu.h"
#include "analysis/spectral_post/data_process/MEGSpctmPrcsFace.h"
#include "analysis/spectral_post/data_process/tests/SpctmDatasetFixture.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <string>

namespace {

using namespace spctmprcs;
using testsupport::clickButton;
using testsupport::setChecked;
using testsupport::typeInto;
using D = CDlgSpctmDataPrcs;
// A plane has 18 elements stored row by row: element i is time i / 3 and frequency i % 3. Channel
// 0 therefore runs from 1 to 53 and channel 1 from 101 to 153, and the expected numbers below rest
// on these ranges.
constexpr INT64 kRows = 6, kCols = 3;

// The current trial's spectra of every channel and layer 0..2 on a 6 x 3 grid, all four parts
// holding 1 + 10 t + f, channel c adding 100 c.
void setGrid(Dataset& d) {
  CMDTrialqv* trial = d.data->getTrialqv(0);
  for (int c = 0; c < 2; ++c)
    for (int layer = 0; layer < 3; ++layer) {
      CSpctmChnlqv* s = trial->getChannel(c)->getSpctmChnl(true, layer);
      // ASSERT_EQ returns from the enclosing function without a value, so this helper has to
      // return void.
      ASSERT_EQ(s->initSpctmSpace(kRows, kCols, 1, 1, 1), 1);
      for (int p = 0; p < 4; ++p)
        for (INT64 k = 0; k < kRows * kCols; ++k) s->getSpctmDataPtr(p)[k] = 1 + 10 * (k / kCols) + k % kCols + 100 * c;
      // The trial's spectrum carries its own point counts, which must agree with the 6 x 3 grid
      // just given to the channels.
      CSpctmTrialqv* h = trial->getSpctmTrial(true, layer);
      h->m_timePt = kRows;
      h->m_freqPt = kCols;
    }
}

// Copies one plane of the current trial, so a result taken before a command serves as a snapshot.
// The layer and part must exist and hold the full grid, since neither pointer is checked.
Values planeOf(Dataset& d, int layer, int part, int channel = 0) {
  CSpctmChnlqv* s = d.data->getCurrentTrialPt()->getChannel(channel)->getSpctmChnl(false, layer);
  const double* p = s->getSpctmDataPtr(part);
  return Values(p, p + kRows * kCols);
}

// The grid is filled before the dialog is shown, because showing reads the value range and sizes
// from it. The dataset is declared ahead of the facade, so it is destroyed after the facade and
// its dialog.
struct Opened {
  Dataset d;
  CMEGSpctmPrcsFaceqv face;
  D* dlg = nullptr;
  Opened() {
    setGrid(d);
    face.showDlgSpctmDataPrcs(&d.list);
    dlg = face.m_pDlgDataPrcs;
  }
};

CString num(INT64 v) {
  CString s;
  s.Format("%lld", static_cast<long long>(v));
  return s;
}

TEST(DlgSpctmDataPrcs, TimeBlockCutClampsItsRows) {
  struct Case {
    INT64 first, last;
    // Both ends are inclusive and limited to rows 0..5: -5..3 cuts 0..3, and 8..9 ends up as 5..5,
    // so the last row is cut. A reversed 3..1 cuts nothing; its ends are not swapped.
    INT64 from, to;  // rows cut; from > to: none
  } cases[] = {{-5, 3, 0, 3}, {8, 9, 5, 5}, {3, 1, 1, 0}, {2, 2, 2, 2}};
  for (const Case& k : cases) {
    Opened o;
    typeInto(*o.dlg, D::IDC_TIME_FIRST, num(k.first));
    typeInto(*o.dlg, D::IDC_TIME_LAST, num(k.last));
    typeInto(*o.dlg, D::IDC_FILL, "-7");
    clickButton(*o.dlg, D::IDC_CUT_TIME);
    const Values v = planeOf(o.d, 0, 0);
    for (INT64 i = 0; i < kRows * kCols; ++i) {
      const INT64 t = i / kCols;
      const double want = (t >= k.from && t <= k.to) ? -7 : 1 + 10 * t + i % kCols;
      EXPECT_EQ(v[i], want) << k.first << ".." << k.last << " element " << i;
    }
  }
}

TEST(DlgSpctmDataPrcs, AllClassAndAllTypesCutEveryLayerAndPartButThePhase) {
  Opened o;
  setChecked(*o.dlg, D::IDC_ALL_CLASS, 1);
  setChecked(*o.dlg, D::IDC_ALL_TYPES, 1);
  typeInto(*o.dlg, D::IDC_FREQ_FIRST, "1");
  // Column 99 is beyond the grid and is limited to 2, so columns 1 and 2 are cut and column 0
  // stays.
  typeInto(*o.dlg, D::IDC_FREQ_LAST, "99");
  typeInto(*o.dlg, D::IDC_FILL, "0");
  clickButton(*o.dlg, D::IDC_CUT_FREQ);
  for (int layer = 0; layer < 3; ++layer) {
    for (int part = 0; part < 4; ++part) {
      // Reading channel 1 shows that the cut is not confined to the first channel; its values
      // start at 101.
      const Values v = planeOf(o.d, layer, part, 1);
      for (INT64 i = 0; i < kRows * kCols; ++i) {
        // Part 3 is the phase and keeps its values even with all types ticked.
        const bool cut = part < 3 && i % kCols >= 1;
        EXPECT_EQ(v[i], cut ? 0 : 101 + 10 * (i / kCols) + i % kCols) << layer << "/" << part << " " << i;
      }
    }
  }
}

TEST(DlgSpctmDataPrcs, ValueCutIgnoresTheSwitchesAndSummedSpectraFollow) {
  Opened o;
  setChecked(*o.dlg, D::IDC_ALL_CLASS, 1);
  setChecked(*o.dlg, D::IDC_ALL_TYPES, 1);
  typeInto(*o.dlg, D::IDC_MINIMUM, "5");
  typeInto(*o.dlg, D::IDC_MAXIMUM, "40");
  typeInto(*o.dlg, D::IDC_FILL, "0");
  clickButton(*o.dlg, D::IDC_CUT_EXTRA);
  const Values v = planeOf(o.d, 0, 0);
  for (INT64 i = 0; i < kRows * kCols; ++i) {
    const double orig = 1 + 10 * (i / kCols) + i % kCols;
    // Of channel 0 only 11..13, 21..23 and 31..33 survive; 1..3 fall below the minimum, and 41..43
    // and 51..53 lie above the maximum.
    EXPECT_EQ(v[i], orig < 5 || orig > 40 ? 0 : orig) << i;
  }
  // The grid gives all four parts the same values, so part 3 serves as the reference for part 0 of
  // this layer.
  EXPECT_EQ(planeOf(o.d, 1, 0), planeOf(o.d, 1, 3)) << "other layers untouched";
  EXPECT_EQ(planeOf(o.d, 0, 2)[0], 1) << "other parts untouched";
  // The mean over channels of element 0 is now (0 + 0) / 2: channel 1's 101 is above 40 too.
  const double* mean = o.d.data->getCurrentTrialPt()->getSpctmTrialA(false)->getSumChnlSpctmData(0)->m_pPlane[CSumChnlSpctmData::kMean];
  ASSERT_NE(mean, nullptr);
  EXPECT_EQ(mean[0], 0);
  // Element 4 is time 1, frequency 1: channel 0 keeps 12 and channel 1's 112 was cut to 0, giving
  // 6.
  EXPECT_EQ(mean[4], (12 + 0) / 2.0);
}

TEST(DlgSpctmDataPrcs, CorrectErrorDataAndGetLimits) {
  Opened o;
  CSpctmChnlqv* s = o.d.data->getCurrentTrialPt()->getChannel(0)->getSpctmChnlA(false);
  // A NaN compares unequal even to itself, so the checks for 0 after the click can pass only if it
  // was really replaced.
  s->getSpctmDataPtr(0)[1] = std::numeric_limits<double>::quiet_NaN();
  s->getSpctmDataPtr(0)[2] = std::numeric_limits<double>::infinity();
  clickButton(*o.dlg, D::IDC_CORRECT);
  EXPECT_EQ(planeOf(o.d, 0, 0)[1], 0);
  EXPECT_EQ(planeOf(o.d, 0, 0)[2], 0);

  // Channel values now span 0 .. 153: v -> (v - 76.5) * 65532 / 153.
  clickButton(*o.dlg, D::IDC_GET_LIMITS);
  const Values v = planeOf(o.d, 0, 0, 1);
  // The range is taken over both channels together: 101 lies 24.5 above the middle 76.5 and
  // becomes about 10493.7.
  EXPECT_NEAR(v[0], (101 - 76.5) * 65532 / 153, 1e-9);
  EXPECT_NEAR(planeOf(o.d, 0, 0, 1).back(), 32766, 1e-9);
  // Element 1 of channel 0 is the corrected 0, the lowest value, and so lands on the lower end of
  // the new range.
  EXPECT_NEAR(planeOf(o.d, 0, 0, 0)[1], -32766, 1e-9);
}

TEST(DlgSpctmDataPrcs, RefusedWhileProcessingAndReverseNormalisationDisabled) {
  testsupport::MessageBoxRecorder boxes;
  Opened o;
  CMenu* menu = o.dlg->GetMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_NE(menu->GetMenuState(D::IDM_REVERSE_NORMALIZE, MF_BYCOMMAND) & MF_GRAYED, 0u);
  const Values before = planeOf(o.d, 0, 0);
  o.d.data->setProcessing(1);
  typeInto(*o.dlg, D::IDC_TIME_FIRST, "0");
  // Rows 0..5 span the whole grid, so a cut that slipped through would reach every row.
  typeInto(*o.dlg, D::IDC_TIME_LAST, "5");
  clickButton(*o.dlg, D::IDC_CUT_TIME);
  EXPECT_EQ(planeOf(o.d, 0, 0), before);
  EXPECT_EQ(boxes.texts().size(), 1u);
  // Ticking a check box is no command: nothing is refused.
  setChecked(*o.dlg, D::IDC_ALL_TYPES, 1);
  setChecked(*o.dlg, D::IDC_ALL_CLASS, 1);
  EXPECT_EQ(boxes.texts().size(), 1u);
}

TEST(DlgSpctmDataPrcs, ShowFillsTheRangeAndBlocks) {
  Opened o;
  EXPECT_EQ(o.dlg->m_minimum, 1);
  // The range covers all channels: 1 is the lowest value of channel 0 and 153 the highest of
  // channel 1.
  EXPECT_EQ(o.dlg->m_maximum, 153);
  EXPECT_EQ(o.dlg->m_timeFirst, kRows - 1);
  // This is one past the last row index, 5; the time cut limits its rows to the grid, as the
  // clamping test shows.
  EXPECT_EQ(o.dlg->m_timeLast, kRows);
  EXPECT_EQ(o.dlg->m_freqLast, kCols - 1);
  EXPECT_EQ(afxui::iconResourceId(o.dlg->GetIcon(TRUE)), 3000u);
  // The second show is the same window.
  o.face.showDlgSpctmDataPrcs(&o.d.list);
  EXPECT_EQ(o.face.m_pDlgDataPrcs, o.dlg);
}

}  // namespace
