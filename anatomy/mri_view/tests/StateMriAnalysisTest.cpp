// The image view: its pixels against the window map, and the mouse tools driven without a
// screen.
#include "anatomy/mri_view/StateMriAnalysis.h"

#include "afxui/Cursor.h"
#include "afxui/DC.h"
#include "afxui/MouseInput.h"
#include "afxui/Ui.h"
#include "anatomy/analysis_data_analyze/AnaDatAnalyzeqv.h"
#include "anatomy/analysis_data_analyze/DlgMedImagAnalyze.h"
#include "anatomy/mri_view/DlgDavaredar2DViewer.h"
#include "anatomy/mri_view/MriViewResources.h"
#include "anatomy/mri_view/tests/MriViewFixture.h"

#include "records/medimage_note/DavaredarNoteFace.h"
#include "records/medimage_note/DlgDavaredarNoteEditor.h"
#include "records/medimage_note/DlgDavaredarNoteNew.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using namespace mriviewtest;
using namespace mriview;

namespace {

// A view bound to the scene's volume, renderer and processor, for a client rectangle.
struct ViewScene : Scene {
  explicit ViewScene(int plane = 10, CRect client = CRect(0, 0, 120, 100)) {
    view.renderer = &renderer;
    view.processor = &processor;
    view.plane = plane;
    view.backRect = client;
    renderer.attachAnaData(volume());
    view.setAnaData(volume());
  }
  CStateMriAnalysisqv view;
};

unsigned rgbAt(CDC* dc, int x, int y) {
  const COLORREF c = dc->GetPixel(x, y);
  return (unsigned(GetRValue(c)) << 16) | (unsigned(GetGValue(c)) << 8) | GetBValue(c);
}

void drag(CStateMriAnalysis& view, CPoint from, CPoint to) {
  view.handleLButtonDown(MK_LBUTTON, from);
  view.handleMouseMove(MK_LBUTTON, to);
  view.handleLButtonUp(0, to);
}

}  // namespace

TEST(StateMriAnalysis, PaintedSliceEqualsTheWindowMapAtIntegerZooms) {
  // The renderer writes its text overlay over the image; those pixels are found by painting the
  // same view of a volume of one mid grey (level 128), and left out.
  for (const golden::ViewCase& c : golden::kViewCases) {
    const CRect client(0, 0, 120, 100);
    auto paint = [&](bool white, std::vector<unsigned>& out, int& x0, int& y0) {
      ViewScene s(c.plane, client);
      CAnaDataqv* v = s.volume();
      if (white)
        for (INT64 i = 0; i < v->dimX * v->dimY * v->dimZ; ++i) v->voxels[i] = 1690;
      (c.plane == 10 ? v->planeZ : c.plane == 11 ? v->planeX : v->planeY) = c.slice;
      s.view.tool = kToolMove;  // no pointer readout over the image
      s.renderer.highQualityScaling = 0;  // voxels as zoom x zoom blocks
      s.view.backgroundColour = RGB(0, 0, 80);
      s.renderer.setViewPlaneZoom(static_cast<float>(c.zoom), c.plane);
      s.renderer.getDefaultLocationPlane(client, true, false, c.plane);
      s.renderer.prepare2Display(-1, c.plane);
      ASSERT_EQ(s.view.render(nullptr, client), 1);
      int x1, y1;
      float zoom;
      s.renderer.getPlaneViewPm(x0, y0, x1, y1, zoom, c.plane);
      ASSERT_EQ(x1 - x0, c.cols) << c.plane << " zoom " << c.zoom;
      ASSERT_EQ(y1 - y0, c.rows) << c.plane << " zoom " << c.zoom;
      CDC* dc = s.view.backBuffer();
      ASSERT_NE(dc, nullptr);
      for (int r = 0; r < c.rows; ++r)
        for (int col = 0; col < c.cols; ++col) out.push_back(rgbAt(dc, x0 + col, y0 + r));
      EXPECT_EQ(rgbAt(dc, client.right - 1, client.bottom - 1), 0x000050u) << "the background";
    };
    std::vector<unsigned> shown, mask;
    int x0 = 0, y0 = 0, mx = 0, my = 0;
    paint(false, shown, x0, y0);
    paint(true, mask, mx, my);
    ASSERT_EQ(shown.size(), static_cast<size_t>(c.cols * c.rows));
    ASSERT_EQ(mask.size(), shown.size());
    ASSERT_EQ(x0, mx);
    size_t compared = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
      if (mask[i] != 0x808080u) continue;
      ++compared;
      ASSERT_EQ(shown[i], c.pixels[i]) << "plane " << c.plane << " zoom " << c.zoom << " pixel " << i % c.cols << ","
                                       << i / c.cols;
    }
    EXPECT_GT(compared, c.zoom == 1 ? size_t(40) : shown.size() / 4) << "plane " << c.plane << " zoom " << c.zoom;
  }
}

TEST(StateMriAnalysis, WithoutVolumeItPaintsTheWaitingTextAndClicksOnlyStoreThePoint) {
  CStateMriAnalysisqv view;
  const CRect client(0, 0, 200, 80);
  view.backgroundColour = RGB(10, 20, 30);
  ASSERT_EQ(view.render(nullptr, client), 1);
  CDC* dc = view.backBuffer();
  int white = 0;
  for (int y = 40; y < 60; ++y)
    for (int x = 100; x < 200; ++x) white += rgbAt(dc, x, y) == 0xFFFFFFu;
  EXPECT_GT(white, 10);  // the text starts at the centre
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 100; ++x) ASSERT_EQ(rgbAt(dc, x, y), 0x0A141Eu);
  view.tool = kToolView;
  EXPECT_EQ(view.handleLButtonDown(MK_LBUTTON, CPoint(7, 9)), 0);
  EXPECT_EQ(view.toolStart, CPoint(7, 9));
}

TEST(StateMriAnalysis, SliceStepsEveryTenPixelsAndStaysInsideThePlane) {
  ViewScene s(10);
  CAnaDataqv* v = s.volume();
  v->planeZ = 1;
  s.view.tool = kToolView;
  s.view.handleLButtonDown(MK_LBUTTON, CPoint(50, 20));
  s.view.handleMouseMove(MK_LBUTTON, CPoint(50, 29));  // 9 pixels: nothing yet
  EXPECT_EQ(v->planeZ, 1);
  EXPECT_EQ(s.view.toolStart, CPoint(50, 20));
  s.view.handleMouseMove(MK_LBUTTON, CPoint(50, 30));  // 10 pixels: one slice down the stack
  EXPECT_EQ(v->planeZ, 2);
  EXPECT_EQ(s.view.toolStart, CPoint(50, 30));
  // A long drag past the last slice stops at it, and upward past the first at 0.
  s.view.handleMouseMove(MK_LBUTTON, CPoint(50, 230));
  EXPECT_EQ(v->planeZ, golden::kDimZ - 1);
  s.view.handleMouseMove(MK_LBUTTON, CPoint(50, -400));
  EXPECT_EQ(v->planeZ, 0);
  s.view.handleLButtonUp(0, CPoint(50, -400));
  // Without the button held nothing moves.
  s.view.handleMouseMove(0, CPoint(50, 400));
  EXPECT_EQ(v->planeZ, 0);
}

TEST(StateMriAnalysis, ZoomDragStepsByAnEighthPastTwentyPixelsAndNeverBelowAnEighth) {
  ViewScene s(12);
  s.view.tool = kToolZoom;
  s.renderer.setViewPlaneZoom(1.0f, 12);
  s.view.handleLButtonDown(MK_LBUTTON, CPoint(40, 60));
  s.view.handleMouseMove(MK_LBUTTON, CPoint(40, 41));  // 19 pixels up
  EXPECT_FLOAT_EQ(s.renderer.getViewPlaneZoom(12), 1.0f);
  s.view.handleMouseMove(MK_LBUTTON, CPoint(40, 40));  // 20 pixels up
  EXPECT_FLOAT_EQ(s.renderer.getViewPlaneZoom(12), 1.125f);
  s.view.handleLButtonUp(0, CPoint(40, 40));
  s.renderer.setViewPlaneZoom(0.125f, 12);
  s.view.handleLButtonDown(MK_LBUTTON, CPoint(40, 10));
  s.view.handleMouseMove(MK_LBUTTON, CPoint(40, 90));  // down: smaller, but not below 1/8
  EXPECT_FLOAT_EQ(s.renderer.getViewPlaneZoom(12), 0.125f);
}

TEST(StateMriAnalysis, PanMovesTheImageOriginByTheDrag) {
  ViewScene s(10);
  s.view.tool = kToolMove;
  const CRect client(0, 0, 120, 100);
  s.renderer.getDefaultLocationPlane(client, true, false, 10);
  int x0, y0, x1, y1;
  float zoom;
  s.renderer.getPlaneViewPm(x0, y0, x1, y1, zoom, 10);
  drag(s.view, CPoint(30, 30), CPoint(41, 23));
  int a0, b0, a1, b1;
  s.renderer.getPlaneViewPm(a0, b0, a1, b1, zoom, 10);
  EXPECT_EQ(a0 - x0, 11);
  EXPECT_EQ(b0 - y0, -7);
}

TEST(StateMriAnalysis, DisplayWindowToolsChangeTheVolumesWindow) {
  struct Case {
    int tool;
    CPoint to;  // from (60, 60)
  };
  const Case cases[] = {{kToolPointer, CPoint(60, 30)}, {kToolRange, CPoint(90, 60)},
                        {kToolBrightness, CPoint(60, 30)}, {kToolContrast, CPoint(90, 60)},
                        {kToolContrastBrightness, CPoint(90, 30)}};
  for (const Case& c : cases) {
    ViewScene s(10);
    CAnaDataqv* v = s.volume();
    v->showMin2D = 1000, v->showMax2D = 2000;
    v->grayMin = 0, v->grayMax = 4094;
    s.view.tool = c.tool;
    const INT64 min0 = v->showMin2D, max0 = v->showMax2D, bright0 = v->brightness2D;
    const double contrast0 = v->contrast2D;
    drag(s.view, CPoint(60, 60), c.to);
    const bool changed = v->showMin2D != min0 || v->showMax2D != max0 || v->brightness2D != bright0 ||
                         v->contrast2D != contrast0;
    EXPECT_TRUE(changed) << c.tool;
    if (c.tool == kToolBrightness) EXPECT_EQ(v->brightness2D - bright0, 10) << "(60 - 30) / 3";
    if (c.tool == kToolPointer) {
      EXPECT_EQ(v->showMax2D - v->showMin2D, max0 - min0) << "the width stays";
      EXPECT_GT(v->showMin2D, min0);
    }
  }
}

TEST(StateMriAnalysis, DistanceIsMeasuredInMillimetres) {
  ViewScene s(10);
  CAnaDataqv* v = s.volume();
  v->spaceX = 1.5, v->spaceY = 0.5;
  s.renderer.setViewPlaneZoom(2.0f, 10);
  s.renderer.getDefaultLocationPlane(CRect(0, 0, 120, 100), true, false, 10);
  s.view.tool = kToolDistance;
  CAnaDatAnalyzeqv& analyzer = sharedAnalyzer();
  analyzer.showAnalyzeResult(nullptr);
  // 30 pixels across and 40 down at zoom 2: 22.5 mm and 10 mm, 24.6221 mm apart.
  drag(s.view, CPoint(10, 10), CPoint(40, 50));
  ASSERT_NE(analyzer.resultWindow(), nullptr);
  EXPECT_NE(analyzer.resultWindow()->m_szResult.Find(CString(" 24.6221 ")), -1)
      << analyzer.resultWindow()->m_szResult.toUtf8();
  EXPECT_EQ(analyzer.anaData, v);
  // A click without a drag measures from its own point, not to where the last drag ended
  // (30 by 20 pixels from there: 23.0489 mm).
  s.view.handleLButtonDown(MK_LBUTTON, CPoint(70, 70));
  s.view.handleLButtonUp(0, CPoint(70, 70));
  const CString last = analyzer.resultWindow()->m_szResult;
  EXPECT_EQ(last.Find(CString("23.0489")), -1) << last.toUtf8();
  EXPECT_NE(last.Find(CString(" 0.0000 ")), -1) << last.toUtf8();
}

TEST(StateMriAnalysis, ThreePointAngleNeedsPointsMoreThanSixtyPixelsApart) {
  ViewScene s(10);
  s.view.tool = kToolAngle;
  s.view.handleLButtonDown(MK_LBUTTON, CPoint(10, 10));
  EXPECT_EQ(s.view.angle.step, 1);
  s.view.handleLButtonUp(0, CPoint(50, 50));  // 56 pixels away: still step 1
  EXPECT_EQ(s.view.angle.step, 1);
  s.view.handleLButtonDown(MK_LBUTTON, CPoint(80, 10));
  s.view.handleLButtonUp(0, CPoint(80, 10));  // 70 pixels: the vertex
  EXPECT_EQ(s.view.angle.step, 2);
  EXPECT_EQ(s.view.angle.second, CPoint(80, 10));
  s.view.handleLButtonDown(MK_LBUTTON, CPoint(80, 90));
  s.view.handleLButtonUp(0, CPoint(80, 90));
  EXPECT_EQ(s.view.angle.step, 0);
  EXPECT_EQ(s.view.angle.third, CPoint(80, 90));
}

TEST(StateMriAnalysis, NoteRectangleIsStoredTopLeftFirst) {
  ViewScene s(10);
  s.view.tool = kToolNoteRect;
  // The note's text is asked for when the drag ends; a cancelled prompt adds nothing.
  testsupport::DialogScript prompt;
  prompt.then([](CDialog& d) {
    testsupport::typeInto(d, IDC_RICHEDIT_NOTE_NEW, CString("cyst"));
    testsupport::clickButton(d, IDOK);
  });
  prompt.then([](CDialog& d) { testsupport::clickButton(d, IDCANCEL); });
  drag(s.view, CPoint(90, 80), CPoint(20, 30));
  ASSERT_NE(s.view.noteFace, nullptr);
  ASSERT_EQ(s.view.noteFace->noteCount(), 1);
  const CDavaredarNoteItemqv* note = s.view.noteFace->noteAt(0);
  EXPECT_EQ(note->m_nNoteType, kToolNoteRect);
  EXPECT_EQ(note->m_strNote, CString("cyst"));
  ASSERT_EQ(note->m_arPoints.GetSize(), 2);
  const CPoint p0 = *static_cast<CPoint*>(note->m_arPoints[0]), p1 = *static_cast<CPoint*>(note->m_arPoints[1]);
  EXPECT_LE(p0.x, p1.x);
  EXPECT_LE(p0.y, p1.y);
  drag(s.view, CPoint(10, 10), CPoint(40, 40));
  EXPECT_EQ(prompt.runs(), 2);
  EXPECT_EQ(s.view.noteFace->noteCount(), 1);
}

TEST(StateMriAnalysis, NoteGoesToTheListOfTheViewsPlaneWhicheverPlaneWasPaintedLast) {
  ViewScene s(12);
  CAnaDataqv* v = s.volume();
  testsupport::DialogScript prompt;
  prompt.then([](CDialog& d) {
    testsupport::typeInto(d, IDC_RICHEDIT_NOTE_NEW, CString("axial"));
    testsupport::clickButton(d, IDOK);
  });
  // Another window of the shared renderer, the coronal one, painted last.
  s.renderer.setCurrentViewPlane(10);
  s.view.tool = kToolNoteLine;
  drag(s.view, CPoint(10, 10), CPoint(40, 30));
  ASSERT_EQ(prompt.runs(), 1);
  ASSERT_NE(s.view.noteFace, nullptr);
  EXPECT_EQ(s.view.noteFace, s.renderer.axialNotes[static_cast<WORD>(v->planeY)].get());
  EXPECT_EQ(s.view.noteFace->noteCount(), 1);
  EXPECT_TRUE(s.renderer.coronalNotes.empty());
}

TEST(StateMriAnalysis, NotePolygonTakesEveryPointAndIsShownInTheNoteList) {
  ViewScene s(10);
  s.view.tool = kToolNotePolygon;
  testsupport::DialogScript prompt;
  prompt.then([](CDialog& d) {
    testsupport::typeInto(d, IDC_RICHEDIT_NOTE_NEW, CString("outline"));
    testsupport::clickButton(d, IDOK);
  });
  s.view.handleLButtonDown(MK_LBUTTON, CPoint(10, 10));
  s.view.handleMouseMove(MK_LBUTTON, CPoint(40, 10));
  s.view.handleMouseMove(MK_LBUTTON, CPoint(25, 40));
  s.view.handleLButtonUp(0, CPoint(25, 40));
  ASSERT_NE(s.view.noteFace, nullptr);
  ASSERT_EQ(s.view.noteFace->noteCount(), 1);
  const CDavaredarNoteItemqv* note = s.view.noteFace->noteAt(0);
  EXPECT_EQ(note->m_nNoteType, kToolNotePolygon);
  EXPECT_EQ(note->m_strNote, CString("outline"));
  EXPECT_GE(note->m_arPoints.GetSize(), 2);
  // With the note editor open, the new note is listed, selected and its text shown.
  UINT kind = 0;
  ASSERT_EQ(s.view.noteFace->showNoteEditDialog(&kind, nullptr), 1);
  prompt.then([](CDialog& d) {
    testsupport::typeInto(d, IDC_RICHEDIT_NOTE_NEW, CString("second"));
    testsupport::clickButton(d, IDOK);
  });
  s.view.tool = kToolNoteLine;
  drag(s.view, CPoint(5, 5), CPoint(30, 20));
  auto* editor = dynamic_cast<CDlgDavaredarNoteEditor*>(CDavaredarNoteFaceqv::getNoteEditDlg());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->m_listNotes.GetCount(), 2);
  EXPECT_EQ(editor->m_listNotes.GetCurSel(), 1);
  EXPECT_EQ(testsupport::textOf(*editor, IDC_RICHEDIT_NOTE_TEXT), CString("second"));
  editor->m_pnNoteType = nullptr;
}

TEST(StateMriAnalysis, MoveSliceInTheMontageRelocatesOnlyBetweenDifferentSlices) {
  ViewScene s(10);
  CAnaDataqv* v = s.volume();
  const CRect client(0, 0, 400, 200);
  s.view.backRect = client;
  s.renderer.setFSColumnRow(4, 1, 10, 0);
  s.renderer.fullScreenOn = 1;
  s.renderer.prepare2DisplayFS(10);
  s.renderer.getDefaultLocationFS(client, true, true, 10);
  s.view.tool = kToolMoveSlice;
  int ox = 0, oy = 0;
  s.renderer.getDrawOriginFullScreen(10, ox, oy);
  // Cells of dimX x dimY pixels at the montage zoom, the border between them.
  const int w = static_cast<int>(golden::kDimX * s.renderer.getFullScreenZoom());
  const int h = static_cast<int>(golden::kDimY * s.renderer.getFullScreenZoom());
  const CPoint first(ox + w / 2, oy + h / 2), last(ox + 3 * (w + s.renderer.imageBorder) + w / 2, oy + h / 2);
  auto word = [&](int x, int y, int z) { return v->voxels[(x * v->dimY + y) * v->dimZ + z]; };
  const WORD z0 = word(2, 2, 0), z3 = word(2, 2, 3);
  // The same slice at both ends: nothing moves.
  drag(s.view, first, first);
  EXPECT_EQ(word(2, 2, 0), z0);
  drag(s.view, first, last);
  EXPECT_EQ(s.view.startSlice, 0);
  EXPECT_EQ(s.view.endSlice, 3);
  EXPECT_EQ(word(2, 2, 3), z0);
  EXPECT_NE(word(2, 2, 0), z0);
  (void)z3;
}

TEST(StateMriAnalysis, AttachingAVolumeTakesTheRenderersToolAndBackground) {
  ViewScene s;
  s.renderer.viewerMouseTool = kToolPointer;
  s.renderer.viewerBackground = RGB(10, 20, 30);
  s.view.tool = kToolMove;
  EXPECT_EQ(s.view.setAnaData(nullptr), 0);  // no volume: nothing taken over
  EXPECT_EQ(s.view.tool, kToolMove);
  EXPECT_EQ(s.view.setAnaData(s.volume()), 1);
  EXPECT_EQ(s.view.tool, kToolPointer);
  EXPECT_EQ(s.view.backgroundColour, RGB(10, 20, 30));
}

namespace {

// The view as the viewer window holds it (its control 10143), so that messages reach it.
struct WindowedView : Scene {
  WindowedView() {
    EXPECT_TRUE(window.Create(CDlgDavaredar2DViewerqv::IDD, nullptr));
    window.ShowWindow(SW_SHOW);
    view().renderer = &renderer;
    view().processor = &processor;
    view().volumeList = list.get();
    view().setAnaData(volume());
  }
  CStateMriAnalysisqv& view() { return window.view; }
  void command(UINT id) { view().SendMessage(WM_COMMAND, id, 0); }
  CDlgDavaredar2DViewerqv window;
};

}  // namespace

TEST(StateMriAnalysis, ItsOwnCommandsSentToTheViewWindowSelectTheirTools) {
  struct Case {
    UINT id;
    int tool;
  };
  // "Angle" and "Line" both select the line angle here, unlike the viewer window's menus.
  const Case cases[] = {{ID_ANGLE, kToolLineAngle},     {ID_LINE, kToolLineAngle},      {ID_ELLIPSE, kToolEllipseArea},
                        {ID_POLYGON, kToolPolygonArea}, {ID_RECTANGLE, kToolRectArea},  {ID_POPUP_ZOOM, kToolPopupZoom},
                        {ID_CENTER_IMAGE, kToolView}};
  WindowedView s;
  for (const Case& c : cases) {
    s.view().tool = kToolMove;
    s.command(c.id);
    EXPECT_EQ(s.view().tool, c.tool) << "command " << c.id;
  }
  // The measurement commands show the shared analyzer's result window.
  ASSERT_NE(sharedAnalyzer().resultWindow(), nullptr);
  EXPECT_TRUE(sharedAnalyzer().resultWindow()->IsWindowVisible());
  // Without a volume the measurement commands leave the tool alone.
  s.view().volume = nullptr;
  s.view().tool = kToolMove;
  s.command(ID_ELLIPSE);
  EXPECT_EQ(s.view().tool, kToolMove);
}

TEST(StateMriAnalysis, ItsOwnCommandsChangeTheRendererAndTheVolume) {
  WindowedView s;
  CAtmDta2DRndqv& r = s.renderer;
  const int plane = s.view().plane;
  s.command(ID_IMAGE_INFO);
  EXPECT_EQ(r.showSubjectInfo, 1u);
  s.command(ID_IMAGE_DIRECTION);
  EXPECT_TRUE(r.showOrientation);
  r.setViewPlaneZoom(3.0f, plane);
  s.command(ID_ZOOM_1_1);
  EXPECT_EQ(r.getViewPlaneZoom(plane), 1.0f);
  r.setShowFocusScale(2);
  s.command(ID_AUTOFOCUS);
  EXPECT_EQ(r.getShowFocusScale(), 0u);
  // "Clean Marks" keeps a copy first, and "Undo" brings it back.
  CAnaDataqv* v = s.volume();
  v->voxels[3] = 0x2000 | 123;
  s.command(ID_CLEAN_MARKS);
  EXPECT_EQ(s.volume()->voxels[3], 123);
  s.command(ID_CONTEXT_UNDO);
  EXPECT_EQ(s.volume()->voxels[3], 0x2000 | 123);
  // "Exit" hides the viewer window that holds the view.
  s.command(ID_EXIT);
  EXPECT_FALSE(s.window.IsWindowVisible());
}

TEST(StateMriAnalysis, EachToolShowsItsCursorOverTheView) {
  struct Case {
    int tool;
    UINT cursor;  // 0: the window's own cursor
  };
  const Case cases[] = {
      {kToolView, 0},           {kToolPointer, 10034},         {kToolRange, 10035},       {kToolBrightness, 10030},
      {kToolContrast, 10031},   {kToolMove, 32646},            {kToolAnimation, 10032},   {kToolContrastBrightness, 10031},
      {kTool20, 10033},         {kToolPopupZoom, 10036},       {kToolZoom, 10036},        {kToolCleanSlice, 0},
      {kToolCleanSliceRenderer, 0}, {kToolMoveSlice, 10021},   {kToolExchangeSlices, 10020}, {kToolDistance, 10029},
      {kToolLineAngle, 10022},  {kToolAngle, 10023},           {kToolRectArea, 10028},    {kToolEllipseArea, 10026},
      {kToolPolygonArea, 10027}, {kToolNoteLine, 10044},       {kToolNoteRect, 10047},    {kToolNoteEllipse, 10045},
      {kToolNotePolygon, 10046}, {999, 0},
  };
  WindowedView s;
  for (const Case& c : cases) {
    s.view().tool = c.tool;
    ASSERT_TRUE(afxui::input::pointAt(s.window, IDC_IMAGE_VIEW));
    EXPECT_EQ(afxui::cursorId(afxui::input::cursorOver(s.window, IDC_IMAGE_VIEW)), c.cursor) << "tool " << c.tool;
  }
  // The three-point angle shows its step; the popup zoom its own cursor while it holds the mouse.
  s.view().tool = kToolAngle;
  s.view().angle.step = 2;
  ASSERT_TRUE(afxui::input::pointAt(s.window, IDC_IMAGE_VIEW));
  EXPECT_EQ(afxui::cursorId(afxui::input::cursorOver(s.window, IDC_IMAGE_VIEW)), 10025u);
  s.view().tool = kToolPopupZoom;
  s.view().handleLButtonDown(MK_LBUTTON, CPoint(20, 20));
  ASSERT_TRUE(afxui::input::pointAt(s.window, IDC_IMAGE_VIEW));
  EXPECT_EQ(afxui::cursorId(afxui::input::cursorOver(s.window, IDC_IMAGE_VIEW)), 10043u);
  s.view().handleLButtonUp(0, CPoint(20, 20));
}

TEST(StateMriAnalysis, ADoubleClickOnTheViewReachesItsViewerWindow) {
  // The view's own widget takes the double click; the viewer window acts on it.
  WindowedView s;
  ASSERT_FALSE(s.window.IsZoomed());
  ASSERT_TRUE(afxui::input::mouseDoubleClick(s.view(), CPoint(5, 5)));
  EXPECT_TRUE(s.window.IsZoomed());
  ASSERT_TRUE(afxui::input::mouseDoubleClick(s.view(), CPoint(5, 5)));
  EXPECT_FALSE(s.window.IsZoomed());
}

TEST(StateMriAnalysis, TheThreePointAngleRepaintsOnlyAroundItsMovingSegment) {
  // The background colour is changed behind the view's back before the move: what the window
  // shows afterwards tells the repainted area (new colour) from the rest (old picture).
  struct Case {
    const char* what;
    int step;
    CPoint first, second, third, to;
    CRect repainted;  // the fixed end, the old and the new moving end, 4 pixels around
  };
  const Case cases[] = {
      {"step 1: the second point moves", 1, {10, 10}, {30, 20}, {0, 0}, {40, 30}, {6, 6, 44, 34}},
      {"step 2: the third point moves, the first segment stays", 2, {10, 10}, {80, 10}, {90, 40}, {70, 50},
       {66, 6, 94, 54}},
  };
  const COLORREF before = RGB(0, 0, 80), after = RGB(0, 160, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WindowedView s;
    CStateMriAnalysisqv& view = s.view();
    // No volume: the view paints its background alone.
    view.volumeList = nullptr;
    view.volume = nullptr;
    view.tool = kToolAngle;
    view.backgroundColour = before;
    CRect client;
    view.GetClientRect(&client);
    ASSERT_GE(client.Width(), 120);
    ASSERT_GE(client.Height(), 80);
    view.Invalidate(FALSE);
    afxui::processEvents();
    view.angle.step = c.step;
    view.angle.first = c.first;
    view.angle.second = c.second;
    view.angle.third = c.third;
    view.backgroundColour = after;
    view.handleMouseMove(0, c.to);
    EXPECT_EQ(c.step == 1 ? view.angle.second : view.angle.third, c.to);
    afxui::processEvents();
    CClientDC dc(&view);
    const CRect& r = c.repainted;
    const CPoint inside[] = {{r.left, r.top}, {r.right - 1, r.top}, {r.left, r.bottom - 1}, {r.right - 1, r.bottom - 1}};
    for (CPoint p : inside) EXPECT_EQ(dc.GetPixel(p.x, p.y), after) << p.x << "," << p.y;
    const int mx = r.CenterPoint().x, my = r.CenterPoint().y;
    const CPoint outside[] = {{r.left - 1, my},  {r.right, my},          {mx, r.top - 1},
                              {mx, r.bottom},    {c.first.x, c.first.y}, {client.right - 1, client.bottom - 1}};
    for (CPoint p : outside) {
      if (r.PtInRect(p)) continue;  // the first point lies inside the step-1 rectangle
      EXPECT_EQ(dc.GetPixel(p.x, p.y), before) << p.x << "," << p.y;
    }
  }
}
