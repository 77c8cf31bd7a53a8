// The wave-result viewer: opened once per facade for a kind with that kind's zoom, spins and
// fields kept in range, the layout and column choices, drags, the timed scroll, the scroll bar,
// and the notices without results or while the dataset is busy.
#include "analysis/wave_result/show/FaceShowCommonWaveAnalyzeResult.h"

#include "analysis/wave_result/FaceWaveAnalyzedResult.h"
#include "analysis/wave_result/show/DrawCommonWaveAnalyzeResult.h"
#include "analysis/wave_result/show/tests/WaveResultShowFixture.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/wave2d/WaveFit.h"
#include "testsupport/TestSupport.h"

#include "afxui/DC.h"

#include <gtest/gtest.h>

#include <vector>

using namespace testsupport;
using waveshow::ResultFixture;

namespace {

using V = CDlgWaveAnalyzResultViewer;

TEST(FaceShowCommonWaveAnalyzeResult, OpensOnceForAKindWithThatKindsZoom) {
  ResultFixture f;
  f.data->getWaveResults()->setZoom(2, 4.0);
  f.data->getWaveResults()->setZoom(0, 7.0);
  CFaceShowCommonWaveAnalyzeResultqv show;
  ASSERT_EQ(show.showDlgWaveAnalyzResultView(&f.list, nullptr, nullptr, 2), 1);
  V* v = show.getViewer();
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->IsWindowVisible());
  EXPECT_EQ(afxui::iconResourceId(v->GetIcon(TRUE)), 1002u);
  EXPECT_EQ(show.getDrawer()->resultKind, 2);
  EXPECT_EQ(v->view.resultKindArg, 2);
  // New results are fitted: the field shows the kind's fitted zoom. Shown again, the same
  // results keep the zoom the kind has.
  EXPECT_NE(v->zoomValue, 4.0);
  EXPECT_EQ(v->zoomValue, f.data->getWaveResults()->getZoom(2));
  f.data->getWaveResults()->setZoom(2, 4.0);
  ASSERT_EQ(show.showDlgWaveAnalyzResultView(&f.list, nullptr, nullptr, 2), 1);
  EXPECT_EQ(v->zoomValue, 4.0);
  // The up arrow doubles the shown kind's zoom, the down arrow halves it; other kinds keep theirs.
  pressSpin(*v, V::IDC_ZOOM_SPIN, true);
  EXPECT_EQ(f.data->getWaveResults()->getZoom(2), 8.0);
  pressSpin(*v, V::IDC_ZOOM_SPIN, false);
  pressSpin(*v, V::IDC_ZOOM_SPIN, false);
  EXPECT_EQ(f.data->getWaveResults()->getZoom(2), 2.0);
  EXPECT_EQ(f.data->getWaveResults()->getZoom(0), 7.0);
  typeInto(*v, V::IDC_SCALE, CString("1"));
  clickButton(*v, V::IDC_REFRESH);
  pressSpin(*v, V::IDC_SCALE_SPIN, false);
  EXPECT_EQ(show.getDrawer()->pixelsPerSample, 0.5);

  // A second call shows the same window for another kind.
  ASSERT_EQ(show.showDlgWaveAnalyzResultView(&f.list, nullptr, nullptr, 0), 1);
  EXPECT_EQ(show.getViewer(), v);
  EXPECT_EQ(show.getDrawer()->resultKind, 0);
  EXPECT_EQ(v->zoomValue, 7.0);
  EXPECT_EQ(itemsOf(*v, V::IDC_TRIALS).size(), 1u);
  // Frequency results are drawn as amplitude spectra; the other kinds by their first series.
  EXPECT_EQ(show.getDrawer()->resultSeries, 2);
  ASSERT_EQ(show.showDlgWaveAnalyzResultView(&f.list, nullptr, nullptr, 3), 1);
  EXPECT_EQ(show.getDrawer()->resultSeries, 0);
}

TEST(FaceShowCommonWaveAnalyzeResult, FieldsThatCannotBeDrawnAreKeptInRange) {
  struct Case {
    const char* zoom;
    const char* scale;
    double zoomKept, scaleKept;
  } cases[] = {{"2.5", "0", 2.5, 1e-4}, {"-3", "-1", 1.0, 1e-4}, {"0", "5000", 1.0, 1e3}, {"1e300", "0.25", 1e12, 0.25}};
  for (const Case& c : cases) {
    ResultFixture f;
    CFaceShowCommonWaveAnalyzeResultqv show;
    ASSERT_EQ(show.showDlgWaveAnalyzResultView(&f.list, nullptr, nullptr, 2), 1);
    V& v = *show.getViewer();
    typeInto(v, V::IDC_ZOOM, CString(c.zoom));
    typeInto(v, V::IDC_SCALE, CString(c.scale));
    clickButton(v, V::IDC_REFRESH);
    EXPECT_EQ(f.data->getWaveResults()->getZoom(2), c.zoomKept) << c.zoom;
    EXPECT_EQ(show.getDrawer()->pixelsPerSample, c.scaleKept) << c.scale;
  }
}

TEST(FaceShowCommonWaveAnalyzeResult, LayoutAndColumnChoices) {
  ResultFixture f;
  CFaceShowCommonWaveAnalyzeResultqv show;
  ASSERT_EQ(show.showDlgWaveAnalyzResultView(&f.list, nullptr, nullptr, 2), 1);
  V& v = *show.getViewer();
  CDrawCommonWaveAnalyzeResultqv& d = *show.getDrawer();
  EXPECT_EQ(itemsOf(v, V::IDC_MODE), (std::vector<CString>{CString("Overlay"), CString("Column")}));
  EXPECT_EQ(selectionOf(v, V::IDC_MODE), 1);
  const std::vector<CString> columns = itemsOf(v, V::IDC_COLUMNS);
  ASSERT_EQ(columns.size(), 7u);
  EXPECT_EQ(columns[0], CString("1 Column"));
  EXPECT_EQ(columns[6], CString("7 Columns"));
  chooseItem(v, V::IDC_COLUMNS, 2);
  EXPECT_EQ(d.displayColumn, 3);
  chooseItem(v, V::IDC_MODE, 0);
  EXPECT_EQ(d.displayMode, 0);
  EXPECT_EQ(itemsOf(v, V::IDC_COLUMNS), std::vector<CString>{CString("All")});
  chooseItem(v, V::IDC_COLUMNS, 0);
  EXPECT_EQ(d.overlayType, 0);
  EXPECT_EQ(d.displayColumn, 3);
  chooseItem(v, V::IDC_MODE, 1);
  EXPECT_EQ(selectionOf(v, V::IDC_COLUMNS), 2);
}

TEST(FaceShowCommonWaveAnalyzeResult, MouseModesShowTheirCursorsOverTheView) {
  ResultFixture f;
  CFaceShowCommonWaveAnalyzeResultqv show;
  ASSERT_EQ(show.showDlgWaveAnalyzResultView(&f.list, nullptr, nullptr, 2), 1);
  V& v = *show.getViewer();
  const struct {
    int button;
    UINT cursor;  // 0: the view's own
  } cases[] = {{V::IDC_DRAG, 110}, {V::IDC_BASELINE, 114}, {V::IDC_MEASURE, 226}, {V::IDC_NORMAL, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    clickButton(v, c.button);
    ASSERT_TRUE(afxui::input::pointAt(v, V::IDC_VIEW));
    const HCURSOR shown = afxui::input::cursorOver(v, V::IDC_VIEW);
    EXPECT_EQ(shown ? afxui::cursorResourceId(shown) : 0u, c.cursor);
  }
}

TEST(FaceShowCommonWaveAnalyzeResult, DragsSelectionTimerAndScrollBar) {
  ResultFixture f;
  CFaceShowCommonWaveAnalyzeResultqv show;
  ASSERT_EQ(show.showDlgWaveAnalyzResultView(&f.list, nullptr, nullptr, 2), 1);
  V& v = *show.getViewer();
  CDrawCommonWaveAnalyzeResultqv& d = *show.getDrawer();
  // One pixel a sample, as typed by the user.
  typeInto(v, V::IDC_SCALE, CString("1"));
  clickButton(v, V::IDC_REFRESH);
  d.displayMode = 0;
  v.view.Invalidate(FALSE);
  pumpUntil([] { return false; }, 20);

  // Normal: a press and a drag over the trace select from the press to the release.
  const int x0 = static_cast<int>(d.nameWidth);
  ASSERT_TRUE(afxui::input::mouseDown(v.view, CPoint(x0 + 10, 50)));
  ASSERT_TRUE(afxui::input::mouseMove(v.view, CPoint(x0 + 30, 50)));
  ASSERT_TRUE(afxui::input::mouseUp(v.view, CPoint(x0 + 30, 50)));
  long long first = 0, last = 0;
  f.data->getWaveResults()->getSelect(first, last);
  EXPECT_EQ(first, 10);
  EXPECT_EQ(last, 30);

  // "<-->": 25 pixels to the left moves the begin by the samples of 2 pixels.
  d.setDrawBeginSampleIDX(50);
  clickButton(v, V::IDC_DRAG);
  EXPECT_EQ(v.view.mouseMode, 2);
  ASSERT_TRUE(afxui::input::mouseDown(v.view, CPoint(200, 60)));
  ASSERT_TRUE(afxui::input::mouseMove(v.view, CPoint(175, 60)));
  ASSERT_TRUE(afxui::input::mouseUp(v.view, CPoint(175, 60)));
  EXPECT_EQ(d.beginSample, 52);
  // "v--^": 30 pixels down moves the baseline by 3.
  clickButton(v, V::IDC_BASELINE);
  const INT64 base = d.baseLineY;
  ASSERT_TRUE(afxui::input::mouseDown(v.view, CPoint(200, 60)));
  ASSERT_TRUE(afxui::input::mouseMove(v.view, CPoint(200, 90)));
  ASSERT_TRUE(afxui::input::mouseUp(v.view, CPoint(200, 90)));
  EXPECT_EQ(d.baseLineY, base + 3);
  clickButton(v, V::IDC_NORMAL);
  EXPECT_EQ(v.view.mouseMode, 0);

  // "Forward..." steps 10 pixels towards earlier samples; a hidden window does not move.
  clickButton(v, V::IDC_FORWARD);
  EXPECT_EQ(v.timerId, V::kTimerForward);
  d.setDrawBeginSampleIDX(40);
  v.timerStepOnce(V::kTimerForward);
  EXPECT_EQ(d.beginSample, 30);
  v.timerStepOnce(V::kTimerBackward);
  EXPECT_EQ(d.beginSample, 40);
  ASSERT_TRUE(pumpUntil([&] { return d.beginSample < 40; }, 2000));
  clickButton(v, V::IDC_STOP);
  EXPECT_EQ(v.timerId, 0u);
  v.ShowWindow(SW_HIDE);
  const INT64 held = d.beginSample;
  v.timerStepOnce(V::kTimerForward);
  EXPECT_EQ(d.beginSample, held);
  v.ShowWindow(SW_SHOW);

  // The scroll bar maps its range onto the longest result (200 samples).
  scrollBar(v, V::IDC_SCROLL, SB_LEFT);
  EXPECT_EQ(d.beginSample, 0);
  scrollBar(v, V::IDC_SCROLL, SB_THUMBPOSITION, v.scrollWidth / 2);
  EXPECT_EQ(d.beginSample, 100);
}

TEST(FaceShowCommonWaveAnalyzeResult, NoticesInsteadOfAPicture) {
  // Dark pixels in the notice's place, and the drawer not asked to draw.
  auto paint = [](CStaticWaveAnalyzResultqv& view, CDrawCommonWaveAnalyzeResultqv& d) {
    CDC dc;
    CBitmap bitmap;
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, 300, 40);
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 300, 40, RGB(255, 255, 255));
    d.lastRect = CRect(0, 0, 1, 1);
    view.paintView(&dc);
    int dark = 0;
    for (int y = 2; y < 16; ++y)
      for (int x = 2; x < 200; ++x) dark += GetRValue(dc.GetPixel(x, y)) < 100;
    return dark;
  };
  {
    ResultFixture f;
    CFaceShowCommonWaveAnalyzeResultqv show;
    ASSERT_EQ(show.showDlgWaveAnalyzResultView(&f.list, nullptr, nullptr, 2), 1);
    V& v = *show.getViewer();
    f.data->setProcessing(1);
    EXPECT_GT(paint(v.view, *show.getDrawer()), 20);
    EXPECT_EQ(show.getDrawer()->lastRect, CRect(0, 0, 1, 1));
    f.data->setProcessing(0);
    paint(v.view, *show.getDrawer());
    EXPECT_NE(show.getDrawer()->lastRect, CRect(0, 0, 1, 1));
  }
  {
    // No channel holds a result.
    ResultFixture f(3, 2, [](int, long long) { return 0.0; });
    for (int c = 0; c < 3; ++c) f.data->getTrialqv(0)->getChannel(c)->_cleanWaveAnlzRsltChnl();
    CFaceShowCommonWaveAnalyzeResultqv show;
    ASSERT_EQ(show.showDlgWaveAnalyzResultView(&f.list, nullptr, nullptr, 2), 1);
    EXPECT_GT(paint(show.getViewer()->view, *show.getDrawer()), 20);
    EXPECT_EQ(show.getDrawer()->lastRect, CRect(0, 0, 1, 1));
  }
}

}  // namespace

namespace {

// Frequency results open readable: rows a text line apart in the columns that hold them, all
// bins across the traces from the first, and the zoom field showing the zoom fitted from the
// spectra; made larger, the window keeps all bins across its wider traces; a column count the
// user chooses stays, the bins still across.
TEST(FaceShowCommonWaveAnalyzeResult, SpectraOpenReadableAndKeepTheFit) {
  constexpr int kBins = 1025;
  waveshow::Spectra f(151, kBins, 30);
  CFaceShowCommonWaveAnalyzeResultqv show;
  ASSERT_EQ(show.showDlgWaveAnalyzResultView(&f.list, nullptr, nullptr, 0), 1);
  V& v = *show.getViewer();
  CDrawCommonWaveAnalyzeResultqv& d = *show.getDrawer();
  CClientDC dc(&v.view);
  EXPECT_GE(d.rowHeight, wave2d::textLineHeight(&dc, d.font));
  EXPECT_EQ(d.beginSample, 0);
  EXPECT_EQ(d.autoColumns, 1);
  EXPECT_EQ(selectionOf(v, V::IDC_COLUMNS), d.displayColumn - 1);
  EXPECT_NE(f.data->getWaveResults()->getZoom(0), 1.0);
  EXPECT_EQ(v.zoomValue, f.data->getWaveResults()->getZoom(0));
  EXPECT_EQ(v.scaleValue, d.pixelsPerSample);
  // Where the last bin lies on the trace (it is drawn while it lies on it).
  const auto across = [&] { return (kBins - 1) * d.pixelsPerSample / (d.columnWidth - d.valueWidth); };
  EXPECT_LE(across(), 1.0);
  EXPECT_GE(across(), 0.98);
  const double scale = d.pixelsPerSample;

  v.MoveWindow(0, 0, 1400, 900);
  pumpUntil([] { return false; }, 50);
  EXPECT_GT(d.pixelsPerSample, scale);
  EXPECT_LE(across(), 1.0);
  EXPECT_GE(across(), 0.97);
  EXPECT_EQ(v.scaleValue, d.pixelsPerSample);
  // All 151 spectra have rows now.
  EXPECT_GE(d.rowsPerColumn * d.displayColumn, 151);

  chooseItem(v, V::IDC_COLUMNS, 5);
  EXPECT_EQ(d.displayColumn, 6);
  EXPECT_EQ(d.autoColumns, 0);
  EXPECT_LE(across(), 1.0);
  EXPECT_GE(across(), 0.97);
  v.MoveWindow(0, 0, 1000, 700);
  pumpUntil([] { return false; }, 50);
  EXPECT_EQ(d.displayColumn, 6);
  EXPECT_GE(across(), 0.97);

  // The same results shown again keep what the user set; the zoom and the scale stay.
  typeInto(v, V::IDC_SCALE, CString("2"));
  clickButton(v, V::IDC_REFRESH);
  ASSERT_EQ(show.showDlgWaveAnalyzResultView(&f.list, nullptr, nullptr, 0), 1);
  EXPECT_EQ(d.pixelsPerSample, 2.0);
}

}  // namespace
