// The multi-wave viewer and its facade: the title and list from the epoch, the spin steps,
// the movie, the mouse selection and move, the paint order into the memory picture, and the
// facade's archive against its layout.
#include "display/multi_wave/DlgMultiWaveViewer.h"
#include "display/multi_wave/DlgShowDataEditor.h"
#include "display/multi_wave/MEGDataShowMultiWave2DFace.h"
#include "display/multi_wave/WaveDataChnl.h"

#include "afxui/Cursor.h"
#include "dataset/channel/MDChannelqv.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using testsupport::Bytes;
using testsupport::loadWith;
using testsupport::MessageBoxRecorder;
using testsupport::storeWith;

namespace {

// Checks the multi-wave viewer by working its controls, spins, mouse and timers and then reading
// the epoch, the drawer and the painted pixels. waveOf makes a wave with a known length, colour
// and time base, and the Viewer fixture binds an epoch to a dialog and clears it at the end. Waves
// put into an epoch belong to it until cleanWaveShowData deletes them. The facade test compares
// stored bytes with a layout built by hand and loads them into a second facade.
CWaveDataChnlqv* waveOf(std::vector<double> v, const char* name, COLORREF colour = RGB(0, 0, 0)) {
  auto* w = new CWaveDataChnlqv;
  w->channel = new CMDChannelqv;
  w->channel->addData(static_cast<INT64>(v.size()), v.data());
  w->name = name;
  w->sampleRate = 1000.0;
  w->preTrigPts = 100;
  // The wave's constructor has already created a black pen, which must be released before the
  // coloured one is made.
  w->pen.DeleteObject();
  w->pen.CreatePen(PS_SOLID, 1, colour);
  return w;
}

struct Viewer {
  Viewer() {
    EXPECT_TRUE(dlg.Create(CDlgMultiWaveViewer::IDD, nullptr));
    dlg.bindEpoch(&epoch);
  }
  // The epoch does not delete its waves by itself, so this has to. The dialog is declared after
  // the epoch and so is destroyed before it.
  ~Viewer() {
    epoch.cleanWaveShowData();
    dlg.bindEpoch(nullptr);
  }
  CWaveDataEpochqv epoch;
  CDlgMultiWaveViewer dlg;
};

}  // namespace

TEST(MultiWaveViewer, TitleAndListFollowTheEpoch) {
  Viewer v;
  v.dlg.updateControls();
  EXPECT_EQ(v.dlg.caption, CString("Multi-wave Viewer (No data)"));
  EXPECT_FALSE(v.dlg.waveList.IsWindowEnabled());
  v.epoch.waves = {waveOf(std::vector<double>(50), "a"), waveOf(std::vector<double>(70), "b")};
  // The last wave becomes the lead, so the caption shows 70 samples and the list selects entry 1.
  v.epoch.setLeadWaveID2Front();
  v.dlg.updateControls();
  EXPECT_EQ(v.dlg.caption, CString("Multi-wave Viewer (Sample:70 Pre-trigger:100 SR:1000.000"));
  EXPECT_EQ(testsupport::itemsOf(v.dlg, CDlgMultiWaveViewer::IDC_WAVE_LIST), (std::vector<CString>{"a", "b"}));
  EXPECT_EQ(testsupport::selectionOf(v.dlg, CDlgMultiWaveViewer::IDC_WAVE_LIST), 1);
  testsupport::chooseItem(v.dlg, CDlgMultiWaveViewer::IDC_WAVE_LIST, 0);
  EXPECT_EQ(v.epoch.leadWaveID, 0);
  // Delete acts on the lead, which the pick above moved to "a", so "b" is left.
  testsupport::clickButton(v.dlg, CDlgMultiWaveViewer::IDC_DELETE);
  ASSERT_EQ(v.epoch.getWaveCount(), 1);
  EXPECT_EQ(v.epoch.waves[0]->name, CString("b"));
}

TEST(MultiWaveViewer, SpinsAndFieldsKeepUsableValues) {
  Viewer v;
  v.epoch.waves = {waveOf(std::vector<double>(500), "a")};
  v.dlg.updateControls();
  // A step of -1 doubles the scale: 1, 2, then 4.
  v.dlg.stepTimeScale(-1);
  v.dlg.stepTimeScale(-1);
  EXPECT_EQ(v.dlg.waveDisplay.drawer.timeScale, 4.0);
  EXPECT_EQ(testsupport::textOf(v.dlg, CDlgMultiWaveViewer::IDC_TIME_SCALE).toUtf8().substr(0, 1), "4");
  v.dlg.waveDisplay.drawer.bgnID = 5;
  v.dlg.updateControls();
  v.dlg.stepFirstSample(-1);
  // One step back from sample 5 would pass the start of the data, so the view stops at 0.
  EXPECT_EQ(v.dlg.waveDisplay.drawer.bgnID, 0);
  // Typed scales outside 1e-6..1e6 or not numbers finite are not taken.
  for (const char* typed : {"0", "-2", "1e9", "inf", "nan"}) {
    testsupport::typeInto(v.dlg, CDlgMultiWaveViewer::IDC_AMP_SCALE, typed);
    v.dlg.applyControls();
    EXPECT_EQ(v.dlg.waveDisplay.drawer.ampScale, 1.0) << typed;
  }
  testsupport::typeInto(v.dlg, CDlgMultiWaveViewer::IDC_AMP_SCALE, "0.25");
  v.dlg.applyControls();
  EXPECT_EQ(v.dlg.waveDisplay.drawer.ampScale, 0.25);
  // Halving stops at the lower bound.
  testsupport::typeInto(v.dlg, CDlgMultiWaveViewer::IDC_AMP_SCALE, "1e-6");
  // Half of 1e-6 would be below the accepted range, so the step leaves the scale at the bound.
  v.dlg.stepAmpScale(1);
  EXPECT_EQ(v.dlg.waveDisplay.drawer.ampScale, 1e-6);
  // A typed scale is the one the spin steps: 3.0 then a step of -1 gives 6.0 in the field and
  // the drawer; +1 halves what was typed.
  struct Step {
    int id;
    const char* typed;
    int delta;
    double want;
  } steps[] = {{CDlgMultiWaveViewer::IDC_TIME_SCALE, "3.0", -1, 6.0},
               {CDlgMultiWaveViewer::IDC_TIME_SCALE, "3.0", 1, 1.5},
               {CDlgMultiWaveViewer::IDC_AMP_SCALE, "3.0", -1, 6.0},
               {CDlgMultiWaveViewer::IDC_AMP_SCALE, "0.5", 1, 0.25}};
  for (const Step& k : steps) {
    SCOPED_TRACE(testing::Message() << k.id << " " << k.typed << " " << k.delta);
    testsupport::typeInto(v.dlg, k.id, k.typed);
    const bool time = k.id == CDlgMultiWaveViewer::IDC_TIME_SCALE;
    if (time)
      v.dlg.stepTimeScale(k.delta);
    else
      v.dlg.stepAmpScale(k.delta);
    EXPECT_EQ(time ? v.dlg.waveDisplay.drawer.timeScale : v.dlg.waveDisplay.drawer.ampScale, k.want);
    // The dialog keeps its own copy of the scale for the field; it must agree with the drawer's.
    EXPECT_EQ(time ? v.dlg.timeScale : v.dlg.ampScale, k.want);
  }
}

// "Move Forward" in the menu starts the forward movie, also while one runs; the "Forward"
// button is the one that stops a running movie.
TEST(MultiWaveViewer, TheMoveForwardCommandStartsTheMovieWhateverRuns) {
  Viewer v;
  v.epoch.waves = {waveOf(std::vector<double>(500), "a")};
  v.dlg.ShowWindow(SW_SHOW);
  // A backward movie runs first, so the command has to change direction and not merely start from
  // rest.
  v.dlg.onMoveBackward();
  ASSERT_EQ(v.dlg.waveDisplay.moving, 1);
  ASSERT_TRUE(afxui::input::chooseMenuCommand(v.dlg, CDlgMultiWaveViewer::ID_MOVE_FORWARD));
  EXPECT_EQ(v.dlg.waveDisplay.moving, 1);
  // moving is 1 in both directions; the timer id is what tells forward from backward.
  EXPECT_EQ(v.dlg.waveDisplay.movieTimer, static_cast<INT64>(CDlgMultiWaveViewer::kForwardTimer));
  ASSERT_TRUE(afxui::input::chooseMenuCommand(v.dlg, CDlgMultiWaveViewer::ID_MOVE_FORWARD));
  // Choosing the command a second time must not work as a toggle.
  EXPECT_EQ(v.dlg.waveDisplay.moving, 1);
  ASSERT_TRUE(afxui::input::chooseMenuCommand(v.dlg, CDlgMultiWaveViewer::ID_STOP_MOVING));
  EXPECT_EQ(v.dlg.waveDisplay.moving, 0);
}

TEST(MultiWaveViewer, MovieStepsWithinTheData) {
  Viewer v;
  v.epoch.waves = {waveOf(std::vector<double>(25), "a")};
  v.dlg.ShowWindow(SW_SHOW);
  v.dlg.waveDisplay.movieStep = 10;
  v.dlg.onMoveForward();
  EXPECT_EQ(v.dlg.waveDisplay.moving, 1);
  // With 25 samples and a step of 10 the third tick would reach 30, so it stops at 24, the last
  // index.
  for (INT64 expected : {10, 20, 24}) {
    // The ticks are called directly, so the result does not depend on when the real timer fires.
    v.dlg.movieTick(CDlgMultiWaveViewer::kForwardTimer);
    EXPECT_EQ(v.dlg.waveDisplay.drawer.bgnID, expected);
  }
  EXPECT_EQ(v.dlg.waveDisplay.moving, 0);  // stopped at the end
  EXPECT_EQ(testsupport::textOf(v.dlg, CDlgMultiWaveViewer::IDC_FORWARD), CString("Forward"));
  // Backward from 24 gives 14 and 4; the next step would be -6 and is held at 0.
  for (INT64 expected : {14, 4, 0}) {
    v.dlg.movieTick(CDlgMultiWaveViewer::kBackwardTimer);
    EXPECT_EQ(v.dlg.waveDisplay.drawer.bgnID, expected);
  }
}

TEST(MultiWaveViewer, MouseSelectsAndMoves) {
  Viewer v;
  v.epoch.waves = {waveOf(std::vector<double>(500), "a")};
  CDrawWaveMCqv& d = v.dlg.waveDisplay.drawer;
  d.waveX = 10;
  d.waveWidth = 300;
  d.timeScale = 2.0;
  d.bgnID = 0;
  v.dlg.mouseDown(CPoint(30, 20));
  v.dlg.mouseMove(CPoint(50, 20));
  v.dlg.mouseUp(CPoint(70, 20));
  // A pixel becomes a sample by (x - waveX) / timeScale: (30 - 10) / 2 = 10 at the press and (70 -
  // 10) / 2 = 30 at the release.
  EXPECT_EQ(d.selectBgn, 10);
  EXPECT_EQ(d.selectEnd, 30);
  // Mode 1 makes the same drag move the drawing instead of selecting samples.
  v.dlg.mouseMode = 1;
  const int x0 = d.waveX, y0 = d.waveY, n0 = d.noteX, a0 = d.axisY;
  v.dlg.mouseDown(CPoint(100, 50));
  v.dlg.mouseMove(CPoint(101, 50));  // half a pixel: nothing moves
  EXPECT_EQ(d.waveX, x0);
  v.dlg.mouseMove(CPoint(105, 54));
  v.dlg.mouseUp(CPoint(105, 54));
  // The drawing moves half as far as the pointer, in whole pixels: the drag from (100, 50) to
  // (105, 54) shifts it by 2 both ways. The note follows sideways and the axis follows up and
  // down.
  EXPECT_EQ(d.waveX, x0 + 2);
  EXPECT_EQ(d.noteX, n0 + 2);
  EXPECT_EQ(d.waveY, y0 + 2);
  EXPECT_EQ(d.axisY, a0 + 2);
}

TEST(MultiWaveViewer, PaintsTheSwitchedElementsInOrder) {
  Viewer v;
  // A wave of zeros lies exactly on the zero line, so one pixel there shows whether the wave or
  // the baseline was painted last.
  v.epoch.waves = {waveOf(std::vector<double>(100, 0.0), "a", RGB(0, 0, 255))};
  CStatMultiWaveqv& c = v.dlg.waveDisplay;
  c.drawer.autofit(CRect(0, 0, 400, 300));
  CDC screen;
  screen.CreateCompatibleDC(nullptr);
  struct Case {
    int baseline;
    COLORREF onZeroLine;  // the baseline pen is drawn over the wave
  };
  for (const Case& k : {Case{1, RGB(0, 0, 0)}, Case{0, RGB(0, 0, 255)}}) {
    c.showBaseline = k.baseline;
    // The selection is switched off so that it cannot colour the pixels tested below.
    c.showSelect = 0;
    // Dropping the memory picture makes sure the second case is not measured on the first one's
    // pixels.
    c.releaseMemoryDC();
    ASSERT_EQ(c.drawMultiWaves(&screen, CRect(0, 0, 400, 300)), 1);
    EXPECT_EQ(c.memoryDC()->GetPixel(150, c.drawer.waveY), k.onZeroLine) << k.baseline;
    // Thirty pixels below the line nothing is drawn, so the background must still be white.
    EXPECT_EQ(c.memoryDC()->GetPixel(150, c.drawer.waveY + 30), RGB(255, 255, 255));
  }
  v.epoch.cleanWaveShowData();
  // With no waves there is nothing to draw, and the result is 0.
  EXPECT_EQ(c.drawMultiWaves(&screen, CRect(0, 0, 400, 300)), 0);
}

TEST(MultiWaveFacade, ShowsBindsAndStoresTheViewer) {
  {
    CMEGDataShowMultiWave2DFaceqv face;
    EXPECT_EQ(face.getWaveDataEpoch(), nullptr);
    // Without a viewer the archive holds the tag, the version and a 0.
    const Bytes bare = Bytes().str("MEDATAMULTIWAVE2DFACE").i32(20221202).i32(0);
    EXPECT_EQ(storeWith([&](CArchive& ar) { return face.serialize(ar); }), bare.b);
    EXPECT_EQ(loadWith(bare.b, [&](CArchive& ar) { return face.serialize(ar); }), 1);
    // Loading a record without a viewer must not create one.
    EXPECT_EQ(face.viewer, nullptr);
  }
  CMEGDataShowMultiWave2DFaceqv face;
  ASSERT_EQ(face.showDlgMultiWaves(nullptr), 1);
  ASSERT_NE(face.viewer, nullptr);
  CWaveDataEpochqv* own = face.getWaveDataEpoch();
  ASSERT_NE(own, nullptr);
  // The facade connects its own epoch to the viewer's drawer, which is the one recentre moves when
  // a wave is added.
  EXPECT_EQ(own->drawer, &face.viewer->waveDisplay.drawer);
  // The flag is cleared by the first show, so later shows do not run the autofit again; the value
  // 77 set below checks this.
  EXPECT_EQ(face.firstShow, 0);
  // The first show ran the viewer's "Autofit": the drawing laid out for the control.
  EXPECT_EQ(face.viewer->waveDisplay.drawer.waveX, 100);
  EXPECT_EQ(face.viewer->waveX, 100);
  EXPECT_EQ(afxui::iconResourceId(face.viewer->GetIcon(TRUE)), 21004u);
  own->waves = {waveOf({1, 2, 3}, "a")};
  face.viewer->waveDisplay.drawer.waveX = 77;  // the user's layout stays on the next show
  face.showDlgMultiWaves(nullptr);
  EXPECT_EQ(face.viewer->waveDisplay.drawer.waveX, 77);

  Bytes expected;
  // After the tag and version comes a 1 where the bare record had 0, then a second 1 and the
  // drawer's own record. Nothing else follows, so the waves travel inside the drawer's part.
  expected.str("MEDATAMULTIWAVE2DFACE").i32(20221202).i32(1).i32(1);
  expected.append(storeWith([&](CArchive& ar) { return face.viewer->waveDisplay.drawer.serialize(ar); }));
  const std::vector<BYTE> bytes = storeWith([&](CArchive& ar) { return face.serialize(ar); });
  EXPECT_EQ(bytes, expected.b);

  CMEGDataShowMultiWave2DFaceqv other;
  ASSERT_EQ(loadWith(bytes, [&](CArchive& ar) { return other.serialize(ar); }), 1);
  // This facade was not shown before; loading alone has to create its viewer.
  ASSERT_NE(other.viewer, nullptr);
  ASSERT_EQ(other.getWaveDataEpoch()->getWaveCount(), 1);
  EXPECT_EQ(other.viewer->waveDisplay.drawer.waveX, 77);

  MessageBoxRecorder boxes;
  // A foreign tag must be refused with a single message.
  EXPECT_EQ(loadWith(Bytes().str("OTHERFACE").i32(1).b, [&](CArchive& ar) { return other.serialize(ar); }), 0);
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("This is not QORDA document file!"));
  // A caller's epoch is shown and stays the caller's.
  CWaveDataEpochqv mine;
  mine.waves = {waveOf({4}, "mine")};
  ASSERT_EQ(face.showDlgMultiWavesPro(&mine), 1);
  EXPECT_EQ(face.viewer->waveDisplay.epoch, &mine);
  // Showing without an epoch goes back to the facade's own one. This also frees the viewer from
  // mine, which is destroyed before face.
  face.showDlgMultiWaves(nullptr);
  EXPECT_EQ(face.viewer->waveDisplay.epoch, own);
  EXPECT_EQ(mine.getWaveCount(), 1);
  // The facade does not take over a caller's epoch, so its waves have to be deleted here.
  mine.cleanWaveShowData();
}

TEST(MultiWaveViewer, MoveModeShowsTheMoveCursor) {
  Viewer v;
  // Each button is paired with the cursor id expected after it: 2067 in move mode and 0 after
  // going back to viewing.
  for (const auto& [button, cursor] : {std::pair<UINT, UINT>{CDlgMultiWaveViewer::IDC_MOVE_DRAW, 2067},
                                      std::pair<UINT, UINT>{CDlgMultiWaveViewer::IDC_VIEW, 0}}) {
    SCOPED_TRACE(button);
    testsupport::clickButton(v.dlg, static_cast<int>(button));
    // The cursor belongs to the mode and not to one control, so it is checked over the display and
    // over a button.
    for (UINT id : {CDlgMultiWaveViewer::IDC_DISPLAY, CDlgMultiWaveViewer::IDC_REFRESH}) {
      ASSERT_TRUE(afxui::input::pointAt(v.dlg, static_cast<int>(id)));
      EXPECT_EQ(afxui::cursorResourceId(afxui::input::cursorOver(v.dlg, static_cast<int>(id))), cursor) << id;
    }
  }
}

// The editor's "Apply" redraws the display after it rewrote the wave, or when it has no wave; a
// wave whose channel has no samples is left as it is, name included, and nothing is redrawn.
TEST(MultiWaveViewer, EditorApplyRedrawsOnlyWhatItChanged) {
  Viewer v;
  v.epoch.waves = {waveOf({1, 2, 3, 4, 5}, "a")};
  v.dlg.updateControls();
  v.dlg.ShowWindow(SW_SHOW);
  CStatMultiWaveqv& c = v.dlg.waveDisplay;
  // The memory picture does not exist until the display has painted once, and the mark below is
  // written into it.
  ASSERT_TRUE(testsupport::pumpUntil([&] { return c.memoryDC() != nullptr; }));
  const COLORREF mark = RGB(1, 2, 3);
  // This wave stays outside the epoch and deletes its channel itself. The channel has no samples,
  // which is the case the editor must refuse.
  CWaveDataChnlqv empty;
  empty.channel = new CMDChannelqv;
  empty.name = "kept";
  struct Case {
    CWaveDataChnlqv* wave;
    bool redrawn;
  } cases[] = {{v.epoch.waves[0], true}, {nullptr, true}, {&empty, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.redrawn);
    // The condition is never met, so this handles messages for its full time. Paints still pending
    // are done before the mark is set and cannot wipe it later.
    testsupport::pumpUntil([] { return false; }, 30);
    // A repaint covers this pixel, so a mark that survives means nothing was redrawn.
    c.memoryDC()->SetPixel(0, 0, mark);
    CDlgShowDataEditor editor;
    editor.wave = k.wave;
    editor.waveName = "renamed";
    editor.redrawControl = &c;
    editor.apply();
    // An expected redraw may take up to 5000 ms and ends the wait at once. Where none is expected,
    // the mark has to survive the whole 300 ms.
    EXPECT_EQ(testsupport::pumpUntil([&] { return c.memoryDC()->GetPixel(0, 0) != mark; }, k.redrawn ? 5000 : 300),
              k.redrawn);
  }
  EXPECT_EQ(empty.name, CString("kept"));
  EXPECT_EQ(v.epoch.waves[0]->name, CString("renamed"));
}
