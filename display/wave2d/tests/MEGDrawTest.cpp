// Tests of the drawer's state and binding, and of the fast-draw buffers built on workers.
#include "display/wave2d/MEGDraw.h"

#include "afx/Event.h"
#include "dataset/megdata/tests/MEGDataTestState.h"
#include "display/wave2d/MEGDraw9File.h"
#include "display/wave2d/tests/DrawFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using drawtest::SmallData;

namespace {

// Checks the state of a drawer straight from its constructor. The pens are found through the index
// constants of CMEGDraw, so the table pins down both which slot holds which pen and how that pen
// looks. Reordering the slots or changing a default colour fails the row concerned.
TEST(MEGDraw, DefaultsAndPens) {
  CMEGDrawqv d;
  EXPECT_EQ(d.displayMode, 1u);
  EXPECT_EQ(d.displayColumns, 3);
  EXPECT_EQ(d.timeScale, 1.0);
  EXPECT_EQ(d.nameBarWidth, 40);
  EXPECT_EQ(d.baseLineY, 300);
  struct PenCase {
    int index;
    UINT style;
    int width;
    COLORREF colour;
  };
  const PenCase pens[] = {
      {CMEGDraw::currentWavePen, PS_SOLID, 2, RGB(255, 65, 0)}, {CMEGDraw::wavePen, PS_SOLID, 1, RGB(0, 0, 0)},
      {CMEGDraw::badWavePen, PS_SOLID, 1, RGB(199, 21, 133)},   {CMEGDraw::baseLinePen, PS_SOLID, 1, RGB(255, 125, 44)},
      {CMEGDraw::gridMinorPen, PS_DOT, 1, RGB(80, 116, 248)},   {CMEGDraw::gridMajorPen, PS_SOLID, 1, RGB(40, 116, 248)},
      {CMEGDraw::sparePen, PS_SOLID, 1, RGB(255, 0, 0)},        {CMEGDraw::axisPen, PS_SOLID, 1, RGB(255, 20, 20)},
  };
  for (const PenCase& c : pens) {
    SCOPED_TRACE(c.index);
    const LOGPEN& lp = d.pens[c.index].logPen();
    EXPECT_EQ(lp.lopnStyle, c.style);
    // LOGPEN stores its width as a POINT, of which GDI uses only x.
    EXPECT_EQ(lp.lopnWidth.x, c.width);
    EXPECT_EQ(lp.lopnColor, c.colour);
  }
  EXPECT_EQ(d.scalePen.logPen().lopnWidth.x, 2);
  EXPECT_EQ(CString(d.font.logFont().lfFaceName), CString("Arial"));
}

// Each row is a request and the value that must come back. Columns are held to 1..7 and overlay
// types to 0..2, so 9 columns give 7 and overlay type -1 gives 0. The setter returns the value it
// stored, not the one asked for, and the getter must agree with it.
TEST(MEGDraw, ClampedSettings) {
  CMEGDrawqv d;
  const int columns[][2] = {{0, 1}, {-3, 1}, {1, 1}, {4, 4}, {7, 7}, {9, 7}};
  for (const auto& c : columns) {
    EXPECT_EQ(d.setDisplayColumn(c[0]), c[1]);
    EXPECT_EQ(d.getDisplayColumn(), c[1]);
  }
  const int types[][2] = {{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {5, 2}};
  for (const auto& c : types) {
    EXPECT_EQ(d.setOverlayType(c[0]), c[1]);
    EXPECT_EQ(d.getOverlayType(), c[1]);
  }
}

TEST(MEGDraw, DisplayModeRefusesUnknownModes) {
  testsupport::MessageBoxRecorder boxes;
  CMEGDrawqv d;
  EXPECT_EQ(d.setDisplayMode(0), 1);
  EXPECT_EQ(d.setDisplayMode(2), 1);
  EXPECT_EQ(boxes.count(), 0u);
  // A refusal has three effects: the call returns 0, the mode stays at the 2 set just before, and
  // exactly one message box appears.
  EXPECT_EQ(d.setDisplayMode(3), 0);
  EXPECT_EQ(d.displayMode, 2u);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Set wrong display mode!"));
}

TEST(MEGDraw, BindingFollowsTheCurrentDatasetAndTrial) {
  CMEGDrawqv d;
  // Nothing is bound yet, so the update reports 0.
  EXPECT_EQ(d.updateMEGData(), 0);
  SmallData a(2, 2, 100);
  EXPECT_EQ(d.setDrawMEGData(&a.list), 1);
  EXPECT_EQ(d.megData, a.data);
  EXPECT_EQ(d.trial, a.trial(0));
  // The current trial is state of the dataset. The drawer's own trial pointer is checked only
  // after updateMEGData has been called to follow the change.
  a.data->setCurrentTrialIndx(1);
  EXPECT_EQ(d.updateMEGData(), 1);
  EXPECT_EQ(d.trial, a.trial(1));

  // A second dataset made current in the list is followed on the next call.
  auto* second = new CMEGDataqv();
  ASSERT_EQ(second->initMEGData(1, 1, 10), 1);
  a.list.addNewData(second);
  // Sessions count from 0: the fixture's dataset is 0 and the one just added is 1.
  a.list.setCurrentSession(1);
  EXPECT_EQ(d.updateMEGData(), 1);
  EXPECT_EQ(d.megData, second);
}

TEST(MEGDraw, FirstDrawnSampleStaysInsideTheTrial) {
  SmallData a(1, 1, 1000);
  CMEGDrawqv d;
  // Without data nothing moves.
  d.beginSample = 5;
  EXPECT_EQ(d.setDrawBeginSampleIDX(100), 0);
  EXPECT_EQ(d.addDrawBeginSampleIDXTime(10), 0);
  EXPECT_EQ(d.beginSample, 5);

  // The list is assigned without a bind call, so the setters below have to find the trial's length
  // from dataSets by themselves.
  d.dataSets = &a.list;
  // Requested and stored sample. With 1000 samples the last legal start is 999, so 1000 is already
  // one too far.
  const INT64 set[][2] = {{-10, 0}, {0, 0}, {400, 400}, {999, 999}, {1000, 999}, {50000, 999}};
  for (const auto& c : set) {
    EXPECT_EQ(d.setDrawBeginSampleIDX(c[0]), c[1]);
    EXPECT_EQ(d.getDrawBeginSampleIDX(), c[1]);
  }
  struct Add {
    INT64 from, delta, to;
  };
  // Both ends are tried from each side: 900 + 99 lands exactly on 999, 900 + 100 would be 1000 and
  // is held at 999, and 100 - 150 would be -50 and becomes 0.
  const Add adds[] = {{100, 50, 150}, {100, -150, 0}, {900, 99, 999}, {900, 100, 999}, {900, 5000, 999}, {0, -1, 0}};
  for (const Add& c : adds) {
    // Written directly so that a row starts from its own position and not from the result of the
    // row before.
    d.beginSample = c.from;
    EXPECT_EQ(d.addDrawBeginSampleIDXTime(c.delta), c.to) << c.from << " + " << c.delta;
    EXPECT_EQ(d.beginSample, c.to);
  }
  EXPECT_EQ(d.addBaseLineY(-50), 250);
}

TEST(MEGDraw, ShowChannelTakesOnlyShownGoodChannels) {
  SmallData a(1, 4, 10);
  CMEGDrawqv d;
  d.setDrawMEGData(&a.list);
  // C0 is hidden and C1 is marked bad, which leaves C2 and C3 both shown and good.
  a.data->setShowChnl4Alltrials(0, 0);
  a.data->setGoodChnl4Alltrials(1, 0);
  // Four channels less the hidden one give 3: the bad C1 still counts here, unlike in
  // currentShownChannel below.
  EXPECT_EQ(d.getCurrentDrawChannelNo(), 3);

  // Two numberings are involved. The trial's current channel is the index among all channels, 3
  // for C3, while currentShownChannel is the position among the shown good ones, 1.
  EXPECT_EQ(d.showChannel(CString("C3")), 1);
  EXPECT_EQ(a.trial()->getCurntChnlIndx(), 3);
  EXPECT_EQ(d.currentShownChannel, 1);  // C2 and C3 are the shown good ones

  // A hidden or bad channel is not taken, and the call still succeeds.
  EXPECT_EQ(d.showChannel(CString("C0")), 1);
  EXPECT_EQ(d.showChannel(CString("C1")), 1);
  // An unknown name returns 1 as well, so the return value cannot tell whether a channel was
  // taken. Only the unchanged indices below show that.
  EXPECT_EQ(d.showChannel(CString("nothing")), 1);
  EXPECT_EQ(a.trial()->getCurntChnlIndx(), 3);
  EXPECT_EQ(d.currentShownChannel, 1);
  // Asking for the hidden C0 must not switch it on as a side effect.
  EXPECT_FALSE(a.data->isShowChnl4Alltrials(0));
}

TEST(MEGDraw, ContrastingColours) {
  // The rows follow one rule: red is used whole, green and blue are halved first; then a value up
  // to 64 becomes 255 minus itself, and a larger one loses 65. For a grey of 200, red gives 200 -
  // 65 = 135, and green and blue give 100 - 65 = 35.
  const COLORREF cases[][2] = {
      {RGB(0, 0, 0), RGB(255, 255, 255)},
      {RGB(200, 200, 200), RGB(135, 35, 35)},
      {RGB(64, 128, 130), RGB(191, 191, 0)},  // 64 turns over, a halved 65 does not
      {RGB(65, 255, 255), RGB(0, 62, 62)},
  };
  for (const auto& c : cases) EXPECT_EQ(CMEGDraw::colorHalfS(c[0]), c[1]) << std::hex << c[0];
  // Plain halving of all three parts, rounded down: 255 gives 127, 101 gives 50 and 3 gives 1.
  EXPECT_EQ(CMEGDraw::colorHalf(RGB(255, 101, 3)), RGB(127, 50, 1));

  CPen source(PS_DOT, 3, RGB(200, 200, 200));
  CPen target;
  // The target takes over style and width, and its colour goes through the colorHalfS rule, so
  // grey 200 ends as in the table above.
  EXPECT_EQ(CMEGDraw::halfPenColor(source, target), 1);
  EXPECT_EQ(target.logPen().lopnStyle, static_cast<UINT>(PS_DOT));
  EXPECT_EQ(target.logPen().lopnWidth.x, 3);
  EXPECT_EQ(target.logPen().lopnColor, RGB(135, 35, 35));
}

TEST(MEGDraw, TheFontChooserStartsFromTheFontAndTakesTheChoice) {
  CMEGDrawqv d;
  d.textColour = RGB(1, 2, 3);
  LOGFONT chosen;
  // The choice starts as a copy of the current font, so that only height and italic differ from
  // it.
  d.font.GetLogFont(&chosen);
  chosen.lfHeight = -20;
  chosen.lfItalic = 1;
  testsupport::FontDialogScript fonts;
  // The answers are queued in order: the first setupFont gets the choice, the second the cancel.
  fonts.choose(chosen, RGB(0, 128, 0));
  fonts.cancel();
  EXPECT_EQ(d.setupFont(), 1);
  ASSERT_EQ(fonts.initialFonts().size(), 1u);
  EXPECT_EQ(CString(fonts.initialFonts()[0].lfFaceName), CString("Arial"));
  EXPECT_EQ(fonts.initialColors()[0], RGB(1, 2, 3));
  EXPECT_EQ(d.font.logFont().lfHeight, -20);
  EXPECT_EQ(d.font.logFont().lfItalic, 1);
  EXPECT_EQ(d.textColour, RGB(0, 128, 0));
  // Cancel keeps both.
  EXPECT_EQ(d.setupFont(), 0);
  EXPECT_EQ(d.font.logFont().lfHeight, -20);
  EXPECT_EQ(d.textColour, RGB(0, 128, 0));
}

// The second argument decides what happens to the slots when the count is unchanged: 0 keeps their
// contents, 1 clears them. A count of zero or less returns 0 and leaves no slots.
TEST(MEGDrawProcess, SlotsFollowTheChannelCount) {
  CMEGDrawqv d;
  EXPECT_EQ(d.checkInitMultiThreadBufE(0, 0), 0);
  EXPECT_EQ(d.checkInitMultiThreadBufE(3, 0), 1);
  ASSERT_EQ(d.workChannelCount, 3);
  CMDChannelqv** kept = d.workChannels;
  // A non-null marker that is only compared with null, never followed as a channel.
  d.workChannels[1] = reinterpret_cast<CMDChannelqv*>(kept);
  EXPECT_EQ(d.checkInitMultiThreadBufE(3, 0), 1);
  EXPECT_EQ(d.workChannels, kept);
  EXPECT_NE(d.workChannels[1], nullptr);
  EXPECT_EQ(d.checkInitMultiThreadBufE(3, 1), 1);
  EXPECT_EQ(d.workChannels[1], nullptr);
  EXPECT_EQ(d.checkInitMultiThreadBufE(5, 0), 1);
  EXPECT_EQ(d.workChannelCount, 5);
  EXPECT_EQ(d.checkInitMultiThreadBufE(-1, 0), 0);
  EXPECT_EQ(d.workChannelCount, 0);
  EXPECT_EQ(d.workChannels, nullptr);
}

// Samples with a different shape on every channel, so that a bin from the wrong place shows.
double wave(int, int c, INT64 k) { return std::sin(0.013 * static_cast<double>(k) * (c + 1)) * 100.0 + c * 7.0 + (k % 7); }

// The column minima and maxima of a channel for `perColumn` samples a column, computed here.
void expectColumns(CMDChannelqv* ch, INT64 perColumn) {
  // The ASSERT macros need a void function and leave only this helper, so a caller's loop goes on
  // to its next channel after a failure.
  SHOW_SHRINK_DATAF* s = ch->getShowShrinkData(0);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->binSize, perColumn);
  // Whole columns only: 2000 samples make 200 columns at 10 samples each and 80 at 25.
  const INT64 n = ch->getTotalSample() / perColumn;
  ASSERT_EQ(s->binCount, n);
  const double* v = ch->getDataWave();
  for (INT64 j = 0; j < n; ++j) {
    const double* col = v + j * perColumn;
    const auto [lo, hi] = std::minmax_element(col, col + perColumn);
    // The bins are floats and the samples doubles. Casting the expected value the same way allows
    // an exact comparison.
    ASSERT_EQ(s->binMin[j], static_cast<float>(*lo)) << "column " << j;
    ASSERT_EQ(s->binMax[j], static_cast<float>(*hi)) << "column " << j;
  }
}

TEST(MEGDrawProcess, WorkersBuildTheColumnsOfEveryShownChannel) {
  SmallData a(1, 4, 2000, wave);
  CMEGDrawqv d;
  d.dataSets = &a.list;
  d.timeScale = 0.1;  // ten samples a pixel column
  EXPECT_EQ(d.checkInitBuf4FastDrawE(0), 1);
  for (int c = 0; c < 4; ++c) {
    SCOPED_TRACE(c);
    expectColumns(a.channel(c), 10);
    EXPECT_EQ(a.channel(c)->getShowShrinkData(0)->ratio, 0.1);
    EXPECT_TRUE(a.channel(c)->isReady4FastBufDraw(0.1));
    // Each worker's signal was consumed by the wait.
    ASSERT_NE(a.channel(c)->workEvent, nullptr);
    EXPECT_FALSE(a.channel(c)->workEvent->isSignalled());
  }

  // A new time scale makes every buffer stale; they are built again for it.
  d.timeScale = 0.04;
  // One pixel now covers 1 / 0.04 = 25 samples. The argument is 0, so the rebuild comes from the
  // changed scale alone, not from a request.
  EXPECT_EQ(d.checkInitBuf4FastDrawE(0), 1);
  for (int c = 0; c < 4; ++c) expectColumns(a.channel(c), 25);
}

TEST(MEGDrawProcess, ReadyBuffersAreRebuiltOnlyWhenAskedFor) {
  SmallData a(1, 2, 1000, wave);
  CMEGDrawqv d;
  d.dataSets = &a.list;
  d.timeScale = 0.2;
  ASSERT_EQ(d.checkInitBuf4FastDrawE(0), 1);
  // A mark in a built column shows whether a worker ran again.
  const float mark = -12345.0f;
  // The wave never falls below -100, so no worker could compute this value; if it is still there,
  // the column was not rebuilt.
  a.channel(0)->getShowShrinkData(0)->binMax[3] = mark;
  a.channel(1)->getShowShrinkData(0)->binMax[3] = mark;
  EXPECT_EQ(d.checkInitBuf4FastDrawE(0), 1);
  EXPECT_EQ(a.channel(0)->getShowShrinkData(0)->binMax[3], mark);
  EXPECT_EQ(a.channel(1)->getShowShrinkData(0)->binMax[3], mark);
  // With 1 the buffers are rebuilt although they are ready. A surviving mark would fail the
  // comparison at column 3.
  EXPECT_EQ(d.checkInitBuf4FastDrawE(1), 1);
  expectColumns(a.channel(0), 5);
  expectColumns(a.channel(1), 5);
}

TEST(MEGDrawProcess, HiddenAndExcludedBadChannelsGetNoBuffer) {
  SmallData a(1, 4, 1000, wave);
  CMEGDrawqv d;
  d.dataSets = &a.list;
  d.timeScale = 0.1;
  a.data->setShowChnl4Alltrials(1, 0);
  a.data->setGoodChnl4Alltrials(2, 0);
  // Bad channels are built while the dataset draws bad channels too.
  EXPECT_EQ(d.checkInitBuf4FastDrawE(0), 1);
  EXPECT_EQ(a.channel(1)->getShowShrinkData(0), nullptr);
  expectColumns(a.channel(2), 10);
  // Dropped here so that a null buffer after the next build means it was not built, rather than
  // that an old one was left.
  a.channel(2)->_cleanShowShrinkData();

  datasettest::changeDisplay(*a.data, [](CDatasetDisplay& s) { s.waves.goodChannelsOnly = 1; });
  // Forced, so channels 0 and 3 are built again while the two between them are skipped.
  EXPECT_EQ(d.checkInitBuf4FastDrawE(1), 1);
  EXPECT_EQ(a.channel(1)->getShowShrinkData(0), nullptr);
  EXPECT_EQ(a.channel(2)->getShowShrinkData(0), nullptr);
  expectColumns(a.channel(0), 10);
  expectColumns(a.channel(3), 10);
}

// Neither a missing list nor a list without datasets can be built from, even when a rebuild is
// asked for.
TEST(MEGDrawProcess, NoDataNoBuild) {
  CMEGDrawqv d;
  EXPECT_EQ(d.checkInitBuf4FastDrawE(1), 0);
  CArrayMEDataSetqv empty;
  d.dataSets = &empty;
  EXPECT_EQ(d.checkInitBuf4FastDrawE(1), 0);
}

}  // namespace
