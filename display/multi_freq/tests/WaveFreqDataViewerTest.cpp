// The frequency-data viewer and the facade's three windows: one window per kind, reused with
// its settings; the lists; the scale spins; what is painted without data; the movie's stop.
#include "display/multi_freq/DlgWaveFreqDataViewer.h"
#include "display/multi_freq/FaceMultiFreqDataShow.h"

#include "afxui/Cursor.h"
#include "afxui/MouseInput.h"
#include "afxui/ScrollBar.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "dsp/math/frequency_data/FreqDataChnl.h"
#include "dsp/math/frequency_data/FreqDataTrial.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// One trial of three channels. With frequency data, the channels hold 64 points of constant value
// 1 from a transform of 128 samples at 1000 Hz, so neighbouring points lie 1000 / 128 = 7.8125 Hz
// apart. Without it the channels exist but get no spectrum, the state in which the viewer has to
// say that nothing was analysed.
struct Doc {
  explicit Doc(bool withFreqData) {
    data = new CMEGDataqv();
    EXPECT_EQ(data->initMEGData(1, 3, 1), 1);
    CMDTrialqv* t = data->getMDTrial(0);
    for (int c = 0; c < 3; ++c) {
      CMDChannelqv* ch = t->getChannel(c);
      ch->setChannelType(100);
      if (!withFreqData) continue;
      auto* f = static_cast<CFreqDataChnlqv*>(ch->getFreqChnl(true, 0));
      std::vector<double> re(64, 1.0), im(64, 0.0);
      f->setRealImag(re.data(), im.data(), 64, 0, 0);
    }
    data->checkInitChnlParam(t);
    if (withFreqData) {
      auto* h = static_cast<CFreqDataTrialqv*>(t->getFreqDataTrial(0, true));
      h->m_size = 128;
      h->m_halfSize = 64;
      h->m_sampleRate = 1000.0;
    }
    list.addNewData(data);
    list.setCurrentSession(0);
  }
  CArrayMEDataSetqv list;
  // Handed to the list in the constructor and not deleted here; the tests use it to reach the
  // trial and its channels directly.
  CMEGDataqv* data = nullptr;
};

}  // namespace

// Shows the three kinds, changes a scale behind the first window's back and shows it again: the
// same window must come back with the changed scale in its field. The lists, the amplitude spin
// and the movie timer are then exercised on that window, so the later steps depend on the state
// the earlier ones leave.
TEST(WaveFreqDataFacade, OneWindowPerKindReusedWithItsSettings) {
  Doc doc(true);
  CFaceMultiFreqDataShowqv face;
  ASSERT_EQ(face.showDlgFreqDataAct(&doc.list, nullptr), 1);
  ASSERT_EQ(face.showDlgFreqDataCtl(&doc.list, nullptr), 1);
  ASSERT_EQ(face.showDlgFreqDataXac(&doc.list, nullptr), 1);
  EXPECT_EQ(face.activeViewer->display.drawer.kind, 0);
  EXPECT_EQ(face.controlViewer->display.drawer.kind, 1);
  EXPECT_EQ(face.differenceViewer->display.drawer.kind, 2);
  CDlgWaveFreqDataViewer* first = face.activeViewer;
  // Set on the drawer alone, so the field can read 8 below only if showing the window again copies
  // the drawer's scale into it.
  first->display.drawer.ampScale = 8.0;
  ASSERT_EQ(face.showDlgFreqDataAct(&doc.list, nullptr), 1);
  EXPECT_EQ(face.activeViewer, first);
  EXPECT_EQ(first->ampField, 8.0);
  EXPECT_EQ(testsupport::itemsOf(*first, CDlgWaveFreqDataViewer::IDC_PART).size(), 4u);
  EXPECT_EQ(testsupport::selectionOf(*first, CDlgWaveFreqDataViewer::IDC_PART), 2);
  EXPECT_EQ(testsupport::itemsOf(*first, CDlgWaveFreqDataViewer::IDC_COLUMNS).size(), 7u);  // column mode
  EXPECT_EQ(testsupport::itemsOf(*first, CDlgWaveFreqDataViewer::IDC_COLUMNS)[0], CString("1 Column"));

  // The list index counts from 0 and the columns from 1, so entry 2 means three columns.
  testsupport::chooseItem(*first, CDlgWaveFreqDataViewer::IDC_COLUMNS, 2);
  EXPECT_EQ(first->display.drawer.displayColumns, 3);
  testsupport::chooseItem(*first, CDlgWaveFreqDataViewer::IDC_MODE, 0);
  EXPECT_EQ(first->display.drawer.displayMode, 0u);
  // The overlay has no columns to choose, so its list shrinks to one entry. The number of columns
  // has to survive this: back in column mode, entry 2 is selected again.
  EXPECT_EQ(testsupport::itemsOf(*first, CDlgWaveFreqDataViewer::IDC_COLUMNS), (std::vector<CString>{"All"}));
  testsupport::chooseItem(*first, CDlgWaveFreqDataViewer::IDC_MODE, 1);
  EXPECT_EQ(testsupport::selectionOf(*first, CDlgWaveFreqDataViewer::IDC_COLUMNS), 2);

  // The step works from the amplitude field, so the field is given a known start and written to
  // its control first. A step of -1 doubles the scale, 1 to 2; the two steps of +1 halve it twice,
  // 2 to 1 to 0.5.
  first->ampField = 1.0;
  first->UpdateData(FALSE);
  first->stepAmp(-1);
  EXPECT_EQ(first->display.drawer.ampScale, 2.0);
  first->stepAmp(1);
  first->stepAmp(1);
  EXPECT_EQ(first->display.drawer.ampScale, 0.5);

  CDC screen;
  screen.CreateCompatibleDC(nullptr);
  // An empty text means that the curves were painted; otherwise the returned text gives the reason
  // why not.
  EXPECT_EQ(first->display.paintInto(&screen, CRect(0, 0, 300, 200)), CString());
  // The movie: started twice, one timer; "Stop" ends it.
  testsupport::clickButton(*first, CDlgWaveFreqDataViewer::IDC_FORWARD);
  testsupport::clickButton(*first, CDlgWaveFreqDataViewer::IDC_FORWARD);
  EXPECT_EQ(first->timerId, CDlgWaveFreqDataViewer::kForwardTimer);
  testsupport::clickButton(*first, CDlgWaveFreqDataViewer::IDC_STOP);
  // A timer id of 0 stands for no movie running.
  EXPECT_EQ(first->timerId, 0u);
}

// Two reasons are told apart: no dataset list at all, and a list whose trial has channels but no
// spectra.
TEST(WaveFreqDataViewer, PaintsWhyNothingIsDrawn) {
  CDC screen;
  screen.CreateCompatibleDC(nullptr);
  CStaticWaveFreqDataqv none;
  EXPECT_EQ(none.paintInto(&screen, CRect(0, 0, 100, 100)), CString("No MEG data"));
  Doc empty(false);
  CStaticWaveFreqDataqv control;
  // The list is given to the control and not to its drawer, so painting has to find the data
  // through the control's own pointer.
  control.datasets = &empty.list;
  EXPECT_EQ(control.paintInto(&screen, CRect(0, 0, 100, 100)), CString("No data! Please analyze data first!"));
}

TEST(WaveFreqDataViewer, MouseSelectsAndMovesTheCurves) {
  Doc doc(true);
  CDlgWaveFreqDataViewer v;
  ASSERT_TRUE(v.Create(CDlgWaveFreqDataViewer::IDD, nullptr));
  // The window is created here without the facade, so the test sets both pointers itself: the
  // window and its display keep one each.
  v.datasets = &doc.list;
  v.display.datasets = &doc.list;
  CWaveFreqDataDrawqv& d = v.display.drawer;
  d.setDisplayMode(0);
  d.pointSpacing = 2.0;
  // The curves start 40 px from the left, after the name bar, and a point takes 2 px: the press 20
  // px into them is point 20 / 2 = 10, the release at 60 px is point 30.
  v.mouseDown(CPoint(40 + 20, 50));
  v.mouseMove(CPoint(40 + 60, 50));
  v.mouseUp(CPoint(40 + 60, 50));
  EXPECT_EQ(d.selectFirst, 10);
  EXPECT_EQ(d.selectLast, 30);
  // Mode 3, the one the vertical move button sets, makes the same gestures shift the baseline
  // instead of selecting.
  v.display.mouseMode = 3;
  const INT64 base = d.baseline;
  v.mouseDown(CPoint(100, 100));
  v.mouseMove(CPoint(100, 105));  // half of a step: nothing
  EXPECT_EQ(d.baseline, base);
  // Thirty pixels below the press are three steps of 10 px, and the baseline moves by 3. The small
  // move before must not shift the drag's starting point: counted from 105, the remaining 25 px
  // would give two steps.
  v.mouseMove(CPoint(100, 130));
  v.mouseUp(CPoint(100, 130));
  EXPECT_EQ(d.baseline, base + 3);
}

TEST(WaveFreqDataViewer, ClicksSelectNothingWhileTheTrialHoldsWaveAnalysisResults) {
  Doc doc(true);
  CDlgWaveFreqDataViewer v;
  ASSERT_TRUE(v.Create(CDlgWaveFreqDataViewer::IDD, nullptr));
  v.datasets = &doc.list;
  v.display.datasets = &doc.list;
  CWaveFreqDataDrawqv& d = v.display.drawer;
  d.setDisplayMode(0);
  d.pointSpacing = 2.0;
  // A nonzero value here marks the trial as holding wave analysis results, and the viewer then
  // ignores presses for selecting.
  doc.data->getMDTrial(0)->getTrialWaveResults()->trialValue1 = 2;
  v.mouseDown(CPoint(40 + 20, 50));
  v.mouseMove(CPoint(40 + 60, 50));
  v.mouseUp(CPoint(40 + 60, 50));
  EXPECT_EQ(d.selectFirst, 0);
  EXPECT_EQ(d.selectLast, 0);
  // An ignored press must not capture the mouse either, or the window would go on receiving mouse
  // messages for a drag that never began.
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
  // The same gestures select points 10 to 30 once the value is 0 again, which shows that the
  // results blocked them before and not the positions.
  doc.data->getMDTrial(0)->getTrialWaveResults()->trialValue1 = 0;
  v.mouseDown(CPoint(40 + 20, 50));
  v.mouseMove(CPoint(40 + 60, 50));
  v.mouseUp(CPoint(40 + 60, 50));
  EXPECT_EQ(d.selectFirst, 10);
  EXPECT_EQ(d.selectLast, 30);
}

TEST(WaveFreqDataViewer, ResizeFitsTheNameBarToTheLongestName) {
  Doc doc(true);
  doc.data->getMDTrial(0)->getChannel(1)->setChannelName(CString("MLC11-2805-WIDE"), false);
  CDlgWaveFreqDataViewer v;
  ASSERT_TRUE(v.Create(CDlgWaveFreqDataViewer::IDD, nullptr));
  v.datasets = &doc.list;
  v.display.datasets = &doc.list;
  CWaveFreqDataDrawqv& d = v.display.drawer;
  // Still the default width after creation, so a different width below can come only from the
  // resize.
  ASSERT_EQ(d.nameWidth, 40);
  v.MoveWindow(0, 0, 900, 500);
  CRect client;
  v.display.GetClientRect(&client);
  ASSERT_GT(client.Width(), 0);
  CDC memory;
  memory.CreateCompatibleDC(nullptr);
  // Measured with the drawer's own font, since the expected width depends on it; the old font goes
  // back before the device context is destroyed.
  CFont* old = memory.SelectObject(&d.font);
  const CSize text = memory.GetTextExtent(CString("MLC11-2805-WIDE"));
  memory.SelectObject(old);
  // The bar is as wide as the longest name, but at most a quarter of the display and at least 6
  // px. In a display 800 px wide, a name of 120 px gets 120 and one of 250 px gets 200.
  EXPECT_EQ(d.nameWidth, std::max<INT64>(std::min<INT64>(client.Width() / 4, text.cx), 6));
  EXPECT_EQ(d.nameHeight, text.cy);
}

TEST(WaveFreqDataViewer, TheMouseModesChooseTheCursor) {
  Doc doc(true);
  CDlgWaveFreqDataViewer v;
  ASSERT_TRUE(v.Create(CDlgWaveFreqDataViewer::IDD, nullptr));
  using F = CDlgWaveFreqDataViewer;
  // The button to click, the mode it must set and the cursor that must follow. The normal mode
  // comes last, so it also shows that the default cursor returns after a special one.
  struct Case {
    UINT button;
    int mode;
    UINT cursor;  // 0: the default one
  } cases[] = {{F::IDC_HMOVE, 2, 2049}, {F::IDC_VMOVE, 3, 1114}, {F::IDC_NORMAL, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    testsupport::clickButton(v, static_cast<int>(c.button));
    EXPECT_EQ(v.display.mouseMode, c.mode);
    // Checked over the drawing and over a button, because the mode's cursor holds for both.
    for (UINT id : {F::IDC_DISPLAY, F::IDC_REFRESH}) {
      ASSERT_TRUE(afxui::input::pointAt(v, static_cast<int>(id)));
      EXPECT_EQ(afxui::cursorResourceId(afxui::input::cursorOver(v, static_cast<int>(id))), c.cursor) << id;
    }
  }
  // The measure mode (its button also opens the result window).
  v.display.mouseMode = 11;
  // Here the mode was set directly, without a click, so the cursor has to follow from the mode
  // itself and not from a button's handler.
  ASSERT_TRUE(afxui::input::pointAt(v, static_cast<int>(F::IDC_DISPLAY)));
  EXPECT_EQ(afxui::cursorResourceId(afxui::input::cursorOver(v, static_cast<int>(F::IDC_DISPLAY))), 1226u);
}

namespace {

// One trial of `channels` named channels, each with a spectrum of 2048 points (value c + 1) of a
// transform of 2048 samples at 1200 Hz.
struct ManyChannels {
  explicit ManyChannels(int channels) {
    data = new CMEGDataqv();
    EXPECT_EQ(data->initMEGData(1, channels, 1), 1);
    CMDTrialqv* t = data->getMDTrial(0);
    for (int c = 0; c < channels; ++c) {
      CMDChannelqv* ch = t->getChannel(c);
      ch->setChannelType(100);
      CString name;
      name.Format("MEG%03d", c);
      ch->setChannelName(name, false);
      auto* f = static_cast<CFreqDataChnlqv*>(ch->getFreqChnl(true, 0));
      std::vector<double> re(2048, c + 1.0), im(2048, 0.0);
      f->setRealImag(re.data(), im.data(), 2048, 0, 0);
    }
    data->checkInitChnlParam(t);
    auto* h = static_cast<CFreqDataTrialqv*>(t->getFreqDataTrial(0, true));
    // Point 1024 lies at 1024 * 1200 / 2048 = 600 Hz, half the sampling rate, although the
    // channels hold 2048 points.
    h->m_size = 2048;
    h->m_halfSize = 1024;
    h->m_sampleRate = 1200.0;
    list.addNewData(data);
    list.setCurrentSession(0);
  }
  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;
};

}  // namespace

// Shown the first time, the viewer fits its scales to the data (the fields show them), and a
// trial of more channels than the window holds a line apart gets the rows bar: its page is the
// rows shown, it and the wheel move the rows; three channels need no bar.
TEST(WaveFreqDataFacade, FirstShowFitsTheDataAndManyChannelsScroll) {
  ManyChannels doc(273);
  CFaceMultiFreqDataShowqv face;
  ASSERT_EQ(face.showDlgFreqDataAct(&doc.list, nullptr), 1);
  CDlgWaveFreqDataViewer& v = *face.activeViewer;
  CWaveFreqDataDrawqv& d = v.display.drawer;
  EXPECT_NE(d.ampScale, 1.0);
  EXPECT_EQ(v.ampField, d.ampScale);
  EXPECT_EQ(v.spacingField, d.pointSpacing);
  EXPECT_EQ(d.firstPoint, 0);
  CRect client;
  v.display.GetClientRect(&client);
  // Laid out anew for the display's present size, so that visibleRows is current before the bar is
  // compared with it.
  ASSERT_EQ(d.columnLayout(client), 1);
  ASSERT_LT(d.visibleRows, 273);
  ASSERT_TRUE(v.rowsBar.IsWindowVisible());
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  ASSERT_TRUE(v.rowsBar.GetScrollInfo(&info, SIF_ALL));
  EXPECT_EQ(info.nMin, 0);
  // The range is inclusive, so 273 rows end at 272. With a page of visibleRows, a Windows scroll
  // bar stops at 272 - visibleRows + 1, which is the drawer's last first row, 273 - visibleRows.
  EXPECT_EQ(info.nMax, 272);
  EXPECT_EQ(static_cast<int>(info.nPage), d.visibleRows);
  // The display makes room for the bar beside it.
  CRect bar, display;
  v.rowsBar.GetWindowRect(&bar);
  v.display.GetWindowRect(&display);
  EXPECT_LE(display.right, bar.left);

  testsupport::scrollBar(v, CDlgWaveFreqDataViewer::IDC_ROWS, SB_PAGEDOWN);
  EXPECT_EQ(d.firstRow, d.visibleRows);
  testsupport::scrollBar(v, CDlgWaveFreqDataViewer::IDC_ROWS, SB_BOTTOM);
  EXPECT_EQ(d.firstRow, 273 - d.visibleRows);
  // A line further down at the end changes nothing: the first row stays where the last channel is
  // the last row shown.
  testsupport::scrollBar(v, CDlgWaveFreqDataViewer::IDC_ROWS, SB_LINEDOWN);
  EXPECT_EQ(d.firstRow, 273 - d.visibleRows);
  // One notch of the wheel, rolled forward, goes three rows back up.
  ASSERT_TRUE(afxui::input::mouseWheel(v, CPoint(200, 200), WHEEL_DELTA));
  EXPECT_EQ(d.firstRow, 273 - d.visibleRows - 3);
  testsupport::scrollBar(v, CDlgWaveFreqDataViewer::IDC_ROWS, SB_TOP);
  EXPECT_EQ(d.firstRow, 0);

  // The user's scale stays when the window is shown again for the same data.
  d.ampScale = 8.0;
  // Fitting again here would overwrite the 8 just set, so the fit has to be skipped for data
  // already shown.
  ASSERT_EQ(face.showDlgFreqDataAct(&doc.list, nullptr), 1);
  EXPECT_EQ(v.ampField, 8.0);

  ManyChannels three(3);
  CFaceMultiFreqDataShowqv other;
  ASSERT_EQ(other.showDlgFreqDataAct(&three.list, nullptr), 1);
  EXPECT_FALSE(other.activeViewer->rowsBar.IsWindowVisible());
  EXPECT_EQ(other.activeViewer->display.drawer.lastFirstRow(), 0);
}

// The window's icon and its View menu as its resource lays them out; a selection drag counts only
// while the pointer is over the window.
TEST(WaveFreqDataViewer, IconMenuAndDragsLeavingTheWindow) {
  Doc doc(true);
  CDlgWaveFreqDataViewer v;
  ASSERT_TRUE(v.Create(CDlgWaveFreqDataViewer::IDD, nullptr));
  EXPECT_EQ(afxui::iconResourceId(v.GetIcon(TRUE)), 2105u);
  CMenu* menu = v.GetMenu();
  ASSERT_NE(menu, nullptr);
  // Submenus count from 0, so this is the third one on the menu bar.
  CMenu* view = menu->GetSubMenu(2);
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->GetMenuItemCount(), 3);
  EXPECT_EQ(view->GetMenuItemID(0), static_cast<UINT>(CDlgWaveFreqDataViewer::ID_HIGHLIGHT));
  // An id of 0 is how a separator answers; it counts as one of the three items.
  EXPECT_EQ(view->GetMenuItemID(1), 0u);
  EXPECT_EQ(view->GetMenuItemID(2), static_cast<UINT>(CDlgWaveFreqDataViewer::ID_CHANNEL_VIEWER));

  v.datasets = &doc.list;
  v.display.datasets = &doc.list;
  CWaveFreqDataDrawqv& d = v.display.drawer;
  d.setDisplayMode(0);
  d.pointSpacing = 2.0;
  v.mouseDown(CPoint(40 + 20, 50));
  v.mouseMove(CPoint(40 + 6000, 50));  // far right of the window
  // The far move would be point 6000 / 2 = 3000, well past the 64 points. It is ignored and not
  // clamped to the last point, so the selection stays at the pressed point.
  EXPECT_EQ(d.selectFirst, 10);
  EXPECT_EQ(d.selectLast, 10);
  // Leaving the window did not end the drag: back inside, it extends the selection to point 60 / 2
  // = 30.
  v.mouseMove(CPoint(40 + 60, 50));
  v.mouseUp(CPoint(40 + 60, 50));
  EXPECT_EQ(d.selectLast, 30);
}
