// The template and native viewer and its facade: the window and its views without data, the
// open commands (a pair made when missing), fitting and the zoom commands, the slice scroll
// bars with their range and the native following the template by mm, and the layout.
#include "display/temp_native/DlgTempNatvRegist.h"

#include "afxui/DC.h"
#include "anatomy/analysis_temp_native_data/FaceAnaTempNatvData.h"
#include "anatomy/analysis_temp_native_data/tests/TempNativeFixture.h"
#include "display/temp_native/AnaTempNatv2D.h"
#include "display/temp_native/FaceAnaTempNativeShow2D.h"

#include <gtest/gtest.h>

using namespace tempnative;
using testsupport::FileDialogScript;
using testsupport::MessageBoxRecorder;

namespace {

// A viewer shown for a pair facade, with a template (1 mm, 6 x 5 x 4) and a native (0.5 mm,
// 10 x 8 x 6) on disk to open.
struct Viewer {
  Viewer() {
    templPath = tmp.path() + "/template.m3d";
    nativePath = tmp.path() + "/native.m3d";
    tntest::writeM3d(templPath, "template", 6, 5, 4, 1.0);
    tntest::writeM3d(nativePath, "native", 10, 8, 6, 0.5);
    EXPECT_EQ(face.showDlgTempNative(&pairs), 1);
    dlg = face.dialog;
  }
  void command(UINT id) { dlg->SendMessage(WM_COMMAND, id, 0); }
  void openBoth() {
    dialogs.choose(CString(templPath.c_str()));
    command(ID_OPEN_TEMPLATE);
    dialogs.choose(CString(nativePath.c_str()));
    command(ID_OPEN_NATIVE);
  }
  CAnaTempNativeDataqv* pair() { return pairs.getAnaTempNativeData(-1); }
  CAnaDataqv* templ() { return pair()->templ->getAnaData(-1); }
  CAnaDataqv* native() { return pair()->native->getAnaData(-1); }
  CRect rectOf(CWnd& w) {
    CRect r;
    w.GetWindowRect(&r);
    dlg->ScreenToClient(&r);
    return r;
  }

  testsupport::TempDir tmp;
  std::string templPath, nativePath;
  FileDialogScript dialogs;
  MessageBoxRecorder boxes;
  CFaceAnaTempNatvDataqv pairs;
  CFaceAnaTempNativeShow2Dqv face;
  CDlgTempNatvRegistqv* dlg = nullptr;
};

int countNot(CDC& dc, const CRect& r, COLORREF colour) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += dc.GetPixel(x, y) != colour;
  return n;
}

}  // namespace

TEST(DlgTempNatvRegist, FirstShowWithoutDataShowsThreeViewsWithTheNoDataText) {
  Viewer v;
  ASSERT_NE(v.dlg, nullptr);
  ASSERT_TRUE(v.dlg->GetSafeHwnd());
  EXPECT_TRUE(v.dlg->IsWindowVisible());
  EXPECT_EQ(v.dlg->created, 1);
  CString caption;
  v.dlg->GetWindowText(caption);
  EXPECT_EQ(caption, CString("Template and Native Images"));
  EXPECT_EQ(testsupport::textOf(*v.dlg, IDC_ANTERIOR), CString("Anterior"));
  EXPECT_EQ(testsupport::textOf(*v.dlg, IDC_LEFT), CString("Left"));
  const std::pair<CStaticAtnqv*, int> views[] = {
      {&v.dlg->coronalView, 10}, {&v.dlg->axialView, 12}, {&v.dlg->sagittalView, 11}};
  for (const auto& [view, plane] : views) {
    EXPECT_EQ(view->plane, plane);
    EXPECT_EQ(view->renderer, v.face.renderer);
    EXPECT_EQ(view->pairs, &v.pairs);
    EXPECT_EQ(view->pair, nullptr);
    ASSERT_NE(view->render(), nullptr);
    // White text near (10, 10) on black; nothing else.
    EXPECT_GT(countNot(*view->memoryDC, CRect(10, 10, 200, 30), 0), 20);
    EXPECT_EQ(countNot(*view->memoryDC, CRect(0, 40, 100, 100), 0), 0);
  }
  EXPECT_EQ(v.pairs.pairs.GetSize(), 0);  // showing makes no pair

  // Closing hides the window; showing again brings the same one back.
  testsupport::clickButton(*v.dlg, IDOK);
  EXPECT_FALSE(v.dlg->IsWindowVisible());
  EXPECT_EQ(v.face.showDlgTempNative(&v.pairs), 1);
  EXPECT_EQ(v.face.dialog, v.dlg);
  EXPECT_TRUE(v.dlg->IsWindowVisible());
}

TEST(DlgTempNatvRegist, OpenTemplateWithoutAPairMakesOneAndAsksForTheFile) {
  Viewer v;
  v.dialogs.cancel();
  v.command(ID_OPEN_TEMPLATE);
  ASSERT_EQ(v.pairs.pairs.GetSize(), 1);
  ASSERT_EQ(v.dialogs.requests().size(), 1u);
  EXPECT_EQ(v.face.renderer->pair, v.pair());
  EXPECT_EQ(v.dlg->coronalView.pair, v.pair());
  ASSERT_NE(v.pair()->templ, nullptr);  // the cancelled choice leaves an empty list
  EXPECT_EQ(v.pair()->templ->getTotalVolumeItem(), 0);

  // "Delete the existing template data?" answered OK, not Yes: the empty list stays.
  v.command(ID_OPEN_TEMPLATE);
  EXPECT_EQ(v.boxes.last(), CString("Delete the existing template data?"));
  EXPECT_EQ(v.dialogs.requests().size(), 1u);
  EXPECT_EQ(v.pair()->templ->getTotalVolumeItem(), 0);
  v.dialogs.choose(CString(v.nativePath.c_str()));
  v.command(ID_OPEN_NATIVE);
  ASSERT_NE(v.pair()->native, nullptr);
  EXPECT_EQ(v.native()->name, CString("native"));
  EXPECT_EQ(v.pairs.pairs.GetSize(), 1);
}

TEST(DlgTempNatvRegist, ViewsFitOnceAndTheZoomCommandsHold) {
  Viewer v;
  v.openBoth();
  CStaticAtnqv& coronal = v.dlg->coronalView;
  coronal.MoveWindow(0, 0, 120, 100);
  v.templ()->planeZ = 2;  // mm 0, where the native has its slice 3
  CDC* dc = coronal.render();
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(coronal.fitted, 1);
  CAnaTempNatv2D09File& r = *v.face.renderer;
  // The 6 x 5 mm template fits 120 x 100 at 20 pixels per mm, mm 0 in the middle.
  EXPECT_DOUBLE_EQ(r.planeZoom(10), 20.0);
  EXPECT_EQ(r.originX[0], 60);
  EXPECT_EQ(r.originY[0], 50);
  // The template fills the view; the native (5 x 4 mm, red) is drawn over its middle.
  const COLORREF middle = dc->GetPixel(60, 50);
  EXPECT_EQ(GetGValue(middle), 0);
  EXPECT_EQ(GetBValue(middle), 0);
  EXPECT_NE(dc->GetPixel(2, 2), COLORREF(0));
  EXPECT_EQ(GetRValue(dc->GetPixel(2, 2)), GetGValue(dc->GetPixel(2, 2)));  // grey

  v.command(ID_ZOOM_3);
  EXPECT_EQ(r.autoZoom, 0);
  for (int plane : {10, 11, 12}) EXPECT_DOUBLE_EQ(r.planeZoom(plane), 3.0);
  coronal.render();
  EXPECT_DOUBLE_EQ(r.planeZoom(10), 3.0);
  // Opening again refits the views with the zoom that fills them: the 6 x 4 mm axial plane
  // at 5 pixels per mm in 30 x 20, and fitting is on again.
  v.boxes.answer(IDYES);
  v.dialogs.choose(CString(v.templPath.c_str()));
  v.command(ID_OPEN_TEMPLATE);
  EXPECT_EQ(coronal.fitted, 0);
  v.dlg->axialView.MoveWindow(0, 0, 30, 20);
  v.dlg->axialView.render();
  EXPECT_DOUBLE_EQ(r.planeZoom(12), 5.0);
  EXPECT_EQ(r.autoZoom, 1);
  EXPECT_EQ(r.originX[2], 15);
  v.command(ID_ZOOM_1);
  EXPECT_DOUBLE_EQ(r.planeZoom(11), 1.0);
}

TEST(DlgTempNatvRegist, ScrollBarsMoveTheTemplateAndTheNativeFollowsByMillimetres) {
  Viewer v;
  v.openBoth();
  int lo = -1, hi = -1;
  v.dlg->coronalBar.GetScrollRange(&lo, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 3);
  v.dlg->sagittalBar.GetScrollRange(&lo, &hi);
  EXPECT_EQ(hi, 5);
  v.dlg->axialBar.GetScrollRange(&lo, &hi);
  EXPECT_EQ(hi, 4);

  CAnaTempNatv2D09File& r = *v.face.renderer;
  struct Step {
    UINT code;
    int pos;
    INT64 slice, native;  // template slice and the native's slice shown (-1: none)
  };
  // The template's origin is z = -2 mm, the native's -1.5 mm at 0.5 mm per slice.
  v.templ()->planeZ = 0;
  const Step steps[] = {
      {SB_LINERIGHT, 0, 1, 1}, {SB_PAGERIGHT, 0, 3, 5}, {SB_PAGERIGHT, 0, 3, 5}, {SB_LINELEFT, 0, 2, 3},
      {SB_THUMBTRACK, 0, 0, -1}, {SB_THUMBTRACK, 9, 3, 5}, {SB_PAGELEFT, 0, 0, -1},
  };
  for (const Step& s : steps) {
    testsupport::scrollBar(*v.dlg, IDC_CORONAL_BAR, s.code, s.pos);
    EXPECT_EQ(v.templ()->planeZ, s.slice) << s.code;
    EXPECT_EQ(v.dlg->coronalBar.GetScrollPos(), s.slice) << s.code;
    EXPECT_EQ(r.shownSlice(v.native(), 10), s.native) << s.code;
  }
  EXPECT_EQ(r.getCurrentViewPlane(), 10);

  testsupport::scrollBar(*v.dlg, IDC_SAGITTAL_BAR, SB_PAGERIGHT);
  EXPECT_EQ(v.templ()->planeX, 5);
  EXPECT_EQ(r.getCurrentViewPlane(), 11);
  const INT64 axial = v.templ()->planeY;
  testsupport::scrollBar(*v.dlg, IDC_AXIAL_BAR, SB_LINERIGHT);
  EXPECT_EQ(v.templ()->planeY, axial + 1);
  EXPECT_EQ(r.getCurrentViewPlane(), 12);
}

TEST(DlgTempNatvRegist, WithoutATemplateTheScrollBarsMoveNothing) {
  Viewer v;
  v.dialogs.choose(CString(v.nativePath.c_str()));
  v.command(ID_OPEN_NATIVE);
  ASSERT_NE(v.pair()->native, nullptr);
  ASSERT_NE(v.native(), nullptr);
  v.native()->planeZ = 2, v.native()->planeX = 4;
  testsupport::scrollBar(*v.dlg, IDC_CORONAL_BAR, SB_LINERIGHT);
  testsupport::scrollBar(*v.dlg, IDC_SAGITTAL_BAR, SB_PAGELEFT);
  EXPECT_EQ(v.native()->planeZ, 2);
  EXPECT_EQ(v.native()->planeX, 4);
}

TEST(DlgTempNatvRegist, ResizingLaysOutTheThreeViewsInQuarters) {
  Viewer v;
  testsupport::resizeClient(*v.dlg, 802, 432);
  EXPECT_EQ(v.rectOf(v.dlg->coronalView), CRect(0, 0, 400, 200));
  EXPECT_EQ(v.rectOf(v.dlg->sagittalView), CRect(402, 0, 802, 200));
  EXPECT_EQ(v.rectOf(v.dlg->axialView), CRect(0, 216, 400, 416));
  const CRect anterior = v.rectOf(v.dlg->anteriorLabel), posterior = v.rectOf(v.dlg->posteriorLabel);
  const CRect bar = v.rectOf(v.dlg->coronalBar);
  EXPECT_EQ(anterior.left, 0);
  EXPECT_EQ(anterior.top, 201);
  EXPECT_EQ(posterior.right, 400);
  EXPECT_EQ(bar.left, anterior.right);
  EXPECT_EQ(bar.right, posterior.left);
  EXPECT_EQ(v.rectOf(v.dlg->inferiorLabel).top, 417);
  EXPECT_EQ(v.rectOf(v.dlg->leftLabel).right, 802);
}
