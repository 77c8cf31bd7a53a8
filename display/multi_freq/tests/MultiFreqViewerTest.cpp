// The multi-frequency viewer and its facade: title and list from the drawer, the value kinds,
// the spin and movie steps, the paint into the memory picture, and the facade's single window.
#include "display/multi_freq/DlgMultiFreqDataViewer.h"
#include "display/multi_freq/FaceMultiFreqDataShow.h"
#include "display/multi_wave/DlgMultiWaveViewer.h"

#include "afxui/Cursor.h"
#include "afxui/MouseInput.h"
#include "afxui/UserInput.h"
#include "dsp/math/frequency_data/FreqDataChnl.h"
#include "ui/DlgPenSetup.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <utility>

#include <functional>

namespace {

// With an imaginary part of zero, a positive value is also the magnitude of each sample. The axis
// runs from 0 to 500 over n bands, which is where the LF, HF and Band numbers in the caption come
// from.
CFreqShowData* entryOf(INT64 n, double value, const char* name, COLORREF colour = RGB(0, 0, 255)) {
  auto* e = new CFreqShowData;
  e->name = name;
  e->pen.DeleteObject();
  e->pen.CreatePen(PS_SOLID, 1, colour);
  e->freqData = new CFreqDataChnlqv;
  std::vector<double> re(static_cast<size_t>(n), value), im(static_cast<size_t>(n), 0.0);
  e->freqData->setRealImag(re.data(), im.data(), n, 0, 0);
  e->freqData->m_freqMin = 0;
  e->freqData->m_freqMax = 500;
  e->freqData->m_halfPts = n;
  return e;
}

}  // namespace

TEST(MultiFreqViewer, TitleListKindsAndSteps) {
  CDlgMultiFreqDataViewer v;
  ASSERT_TRUE(v.Create(CDlgMultiFreqDataViewer::IDD, nullptr));
  v.updateViewer();
  EXPECT_EQ(v.caption, CString("Multi-Frequency Viewer (No data)"));
  EXPECT_FALSE(v.waveList.IsWindowEnabled());
  CDrawFreqMC& d = v.waveDisplay.drawer;
  d.entries = {entryOf(30, 1.0, "a"), nullptr, entryOf(40, 2.0, "b")};
  // The index counts slots, including the empty one, so 2 means "b" although it is the second row
  // of the list. The caption's Band:40 shows that this entry was used.
  d.currentIndex = 2;
  v.updateViewer();
  EXPECT_EQ(v.caption, CString("Multi-FrequencyViewer (Band:40 LF:0.000 HF:500.000"));
  EXPECT_EQ(testsupport::itemsOf(v, CDlgMultiFreqDataViewer::IDC_WAVE_LIST), (std::vector<CString>{"a", "b"}));

  struct Kind {
    int kind, power, baseline;
  };
  // Kind 2 alone switches to power style and hides the baseline; the order of kinds checks that
  // going on to 3 brings both back.
  for (const Kind& k : {Kind{0, 0, 1}, Kind{1, 0, 1}, Kind{2, 1, 0}, Kind{3, 0, 1}}) {
    v.setValueKind(k.kind);
    EXPECT_EQ(d.valueKind, k.kind);
    EXPECT_EQ(d.powerStyle, k.power) << k.kind;
    EXPECT_EQ(v.waveDisplay.showBaseline, k.baseline) << k.kind;
  }
  // A step of -1 doubles the scale, so two steps take the fresh 1.0 to 2.0 and then 4.0.
  v.stepTimeScale(-1);
  v.stepTimeScale(-1);
  EXPECT_EQ(d.freqScale, 4.0);
  d.bgnID = 5;
  v.updateViewer();
  v.stepFirstSample(-1);
  EXPECT_EQ(d.bgnID, 0);

  v.ShowWindow(SW_SHOW);
  v.waveDisplay.movieStep = 15;
  // A movie runs on at the end of the data until "Stop Moving".
  for (INT64 expected : {15, 30, 39, 39}) {
    v.movieTick(CDlgMultiFreqDataViewer::kForwardTimer);
    EXPECT_EQ(d.bgnID, expected);
    EXPECT_EQ(v.waveDisplay.moving, 1);
  }
  EXPECT_EQ(testsupport::textOf(v, CDlgMultiFreqDataViewer::IDC_FORWARD), CString("Stop Movie"));
  // Going back mirrors this: 39 - 15 = 24, then 9, then -6 is held at 0. Reaching the start does
  // not end the movie either, so moving stays 1 until it is stopped.
  for (INT64 expected : {24, 9, 0, 0}) {
    v.movieTick(CDlgMultiFreqDataViewer::kBackwardTimer);
    EXPECT_EQ(d.bgnID, expected);
    EXPECT_EQ(v.waveDisplay.moving, 1);
  }
  v.onStopMoving();
  EXPECT_EQ(v.waveDisplay.moving, 0);

  // Entries read from a file have no data: listed, not drawn, and the picture is still made.
  d.cleanFreqShowData();
  // This entry has a null freqData, as after loading a file, so painting and the caption must both
  // cope without it; the caption then shows zeros.
  d.entries = {new CFreqShowData};
  d.entries[0]->name = "from file";
  CDC screen;
  screen.CreateCompatibleDC(nullptr);
  EXPECT_EQ(v.waveDisplay.paintMemDC(&screen, CRect(0, 0, 200, 100)), 1);
  v.updateViewer();
  EXPECT_EQ(v.caption, CString("Multi-FrequencyViewer (Band:0 LF:0.000 HF:0.000"));
}

// "Forward" and "Move Forward" start the forward movie, also while one runs; "Stop Moving"
// stops it.
TEST(MultiFreqViewer, ForwardStartsTheMovieWhateverRunsAndStopMovingStopsIt) {
  CDlgMultiFreqDataViewer v;
  ASSERT_TRUE(v.Create(CDlgMultiFreqDataViewer::IDD, nullptr));
  v.waveDisplay.drawer.entries = {entryOf(30, 1.0, "a")};
  v.updateViewer();
  struct Start {
    const char* how;
    std::function<void()> start;
  } starts[] = {
      {"button", [&] { testsupport::clickButton(v, CDlgMultiFreqDataViewer::IDC_FORWARD); }},
      {"menu", [&] { ASSERT_TRUE(afxui::input::chooseMenuCommand(v, CDlgMultiFreqDataViewer::ID_MOVE_FORWARD)); }},
  };
  for (const Start& s : starts) {
    SCOPED_TRACE(s.how);
    // Each round begins with a backward movie under way, so the start has to take over from it and
    // not merely begin from rest.
    v.onMoveBackward();
    v.movieTick(CDlgMultiFreqDataViewer::kBackwardTimer);
    ASSERT_EQ(v.waveDisplay.moving, 1);
    s.start();
    EXPECT_EQ(v.waveDisplay.moving, 1);
    // The one kept timer is the forward one now.
    EXPECT_EQ(v.waveDisplay.movieTimer, static_cast<INT64>(CDlgMultiFreqDataViewer::kForwardTimer));
    // A second start while the forward movie runs must leave it running; if the command worked as
    // a toggle, moving would become 0 here.
    s.start();
    EXPECT_EQ(v.waveDisplay.moving, 1);
    ASSERT_TRUE(afxui::input::chooseMenuCommand(v, CDlgMultiFreqDataViewer::ID_STOP_MOVING));
    EXPECT_EQ(v.waveDisplay.moving, 0);
  }
}

TEST(MultiFreqFacade, OneViewerLaidOutOnce) {
  CFaceMultiFreqDataShowqv face;
  ASSERT_EQ(face.showDlgMultiFreqView(nullptr), 1);
  CDlgMultiFreqDataViewer* first = face.multiFreqViewer;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(face.autofitPending, 0);
  // The first show ran the viewer's "Autofit": the drawing laid out for the control.
  EXPECT_EQ(first->waveDisplay.drawer.waveX, 100);
  EXPECT_EQ(first->waveX, 100);
  EXPECT_EQ(afxui::iconResourceId(first->GetIcon(TRUE)), 11000u);
  // 77 is a mark that differs from the 100 set by the autofit: if the second show laid the drawing
  // out again, the mark would be lost.
  first->waveDisplay.drawer.waveX = 77;
  ASSERT_EQ(face.showDlgMultiFreqView(nullptr), 1);
  EXPECT_EQ(face.multiFreqViewer, first);
  EXPECT_EQ(first->waveDisplay.drawer.waveX, 77);
  EXPECT_TRUE(first->IsWindowVisible());
}

// The frequency-scale spin steps the typed scale: 3.0 then -1 gives 6.0, +1 halves it.
TEST(MultiFreqViewer, TheScaleSpinStepsTheTypedScale) {
  CDlgMultiFreqDataViewer v;
  ASSERT_TRUE(v.Create(CDlgMultiFreqDataViewer::IDD, nullptr));
  v.waveDisplay.drawer.entries = {entryOf(30, 1.0, "a")};
  v.updateViewer();
  for (const auto& [delta, want] : {std::pair{-1, 6.0}, std::pair{1, 1.5}}) {
    // The scale is typed anew each round. The drawer still holds 6.0 when the second round starts,
    // so stepping from the drawer's value would give 3.0; 1.5 shows that the typed 3.0 was halved.
    testsupport::typeInto(v, CDlgMultiFreqDataViewer::IDC_TIME_SCALE, CString("3.0"));
    v.stepTimeScale(delta);
    EXPECT_EQ(v.waveDisplay.drawer.freqScale, want) << delta;
    EXPECT_EQ(v.timeScale, want) << delta;
  }
}

TEST(MultiFreqViewer, ItsMenuBarIsItsOwn) {
  // Both viewers' menus had one number; each window shows its own: the data types here only.
  CDlgMultiWaveViewer waves;
  ASSERT_TRUE(waves.Create(CDlgMultiWaveViewer::IDD, nullptr));
  EXPECT_FALSE(afxui::input::chooseMenuCommand(waves, CDlgMultiFreqDataViewer::ID_POWER_STYLE));
  // A command that the wave viewer does have is accepted, so the refusal above comes from the
  // missing item and not from a window without a menu.
  EXPECT_TRUE(afxui::input::chooseMenuCommand(waves, CDlgMultiWaveViewer::ID_MOVE_MODE));
  CDlgMultiFreqDataViewer v;
  ASSERT_TRUE(v.Create(CDlgMultiFreqDataViewer::IDD, nullptr));
  ASSERT_TRUE(afxui::input::chooseMenuCommand(v, CDlgMultiFreqDataViewer::ID_PHASE_DATA));
  EXPECT_EQ(v.waveDisplay.drawer.valueKind, 3);
  ASSERT_TRUE(afxui::input::chooseMenuCommand(v, CDlgMultiFreqDataViewer::ID_POWER_DATA));
  EXPECT_EQ(v.waveDisplay.drawer.valueKind, 2);
  EXPECT_TRUE(afxui::input::chooseMenuCommand(v, CDlgMultiFreqDataViewer::ID_POWER_STYLE));
}

TEST(MultiFreqViewer, MoveModeShowsTheMoveCursor) {
  CDlgMultiFreqDataViewer v;
  ASSERT_TRUE(v.Create(CDlgMultiFreqDataViewer::IDD, nullptr));
  // The view button comes second on purpose of order: it has to take the move cursor away again,
  // leaving no cursor resource, shown as 0.
  for (const auto& [button, cursor] : {std::pair<UINT, UINT>{CDlgMultiFreqDataViewer::IDC_MOVE_DRAW, 2067},
                                      std::pair<UINT, UINT>{CDlgMultiFreqDataViewer::IDC_VIEW, 0}}) {
    SCOPED_TRACE(button);
    testsupport::clickButton(v, static_cast<int>(button));
    ASSERT_TRUE(afxui::input::pointAt(v, static_cast<int>(CDlgMultiFreqDataViewer::IDC_DISPLAY)));
    EXPECT_EQ(afxui::cursorResourceId(afxui::input::cursorOver(v, CDlgMultiFreqDataViewer::IDC_DISPLAY)), cursor);
  }
}

TEST(MultiFreqViewer, ACancelledPenIsDrawnAgainAsItWas) {
  CDlgMultiFreqDataViewer v;
  ASSERT_TRUE(v.Create(CDlgMultiFreqDataViewer::IDD, nullptr));
  v.waveDisplay.drawer.entries = {entryOf(40, 1.0, "a", RGB(0, 0, 255))};
  v.updateViewer();
  v.ShowWindow(SW_SHOW);
  testsupport::clickButton(v, CDlgMultiFreqDataViewer::IDC_AUTOFIT);
  CStatMultiFreqqv& c = v.waveDisplay;
  // Searches the viewer's memory picture pixel by pixel for one exact colour. It uses memoryDC
  // without a check, so the first caller tests that pointer before calling it.
  const auto shows = [&](COLORREF colour) {
    CRect r;
    c.GetClientRect(&r);
    for (int y = 0; y < r.Height(); ++y)
      for (int x = 0; x < r.Width(); ++x)
        if (c.memoryDC()->GetPixel(x, y) == colour) return true;
    return false;
  };
  // Painting happens while messages are handled, so the test pumps until the blue wave is in the
  // picture. Green must be absent at first, or finding it later would prove nothing.
  ASSERT_TRUE(testsupport::pumpUntil([&] { return c.memoryDC() && shows(RGB(0, 0, 255)) && !shows(RGB(0, 160, 0)); }));
  testsupport::ColorDialogScript colours;
  // The colour answer and the dialog script are both prepared before the pen button is clicked,
  // because that click does not return until the pen dialog has closed.
  colours.choose(RGB(0, 160, 0));
  testsupport::DialogScript script;
  script.then([&](CDialog& d) {
    testsupport::clickButton(d, IDC_PEN_COLOR);
    // The new colour must reach the picture while the pen dialog is still open; this makes the
    // return to blue after Escape a real change.
    EXPECT_TRUE(testsupport::pumpUntil([&] { return shows(RGB(0, 160, 0)); }));
    testsupport::pressKey(d, 0, VK_ESCAPE);
  });
  testsupport::clickButton(v, CDlgMultiFreqDataViewer::IDC_SELECT_PEN);
  // Without this count the last check could pass with no dialog opened at all, since the wave
  // would simply have stayed blue.
  EXPECT_EQ(script.runs(), 1);
  EXPECT_TRUE(testsupport::pumpUntil([&] { return shows(RGB(0, 0, 255)) && !shows(RGB(0, 160, 0)); }, 1000));
  v.waveDisplay.drawer.cleanFreqShowData();
}
