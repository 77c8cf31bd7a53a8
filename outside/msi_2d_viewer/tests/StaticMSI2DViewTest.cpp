// The slice view's archive and the viewer facade's windows and record: bytes, round trips,
// truncations and refusals, one window per plane, and the window's view drawing the volume.
#include "outside/msi_2d_viewer/DlgMsi2DView.h"
#include "outside/msi_2d_viewer/FaceMsi2DViewer.h"

#include "afxui/DC.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "display/slice_renderer/AtmDta2DRnd.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using testsupport::Bytes;
using testsupport::loadWith;
using testsupport::storeWith;

namespace {

Bytes viewRecord(int plane, COLORREF background, int autofit, int lines, int info, const char* caption) {
  return Bytes().str("STATICMSI2DVIEW").i32(1).i32(plane).u32(background).i32(autofit).i32(lines).i32(info).str(caption);
}

void expectSettings(const CStaticMSI2DView& v, int plane, COLORREF background, int autofit, int lines, int info,
                    const char* caption) {
  EXPECT_EQ(v.m_iPlane, plane);
  EXPECT_EQ(v.m_clrBackground, background);
  EXPECT_EQ(v.m_iAutofitPlace, autofit);
  EXPECT_EQ(v.m_iSelectLines, lines);
  EXPECT_EQ(v.m_iSelectInfo, info);
  EXPECT_EQ(v.m_strCaption, CString(caption));
}

TEST(StaticMSI2DViewArchive, BytesRoundTripTruncationsAndRefusals) {
  CStaticMSI2DView09File view;
  view.m_iPlane = 11;
  view.m_clrBackground = RGB(10, 20, 30);
  view.m_iAutofitPlace = 0;
  view.m_iSelectLines = 1;
  view.m_iSelectInfo = 0;
  view.m_strCaption = "Sagittal";
  const Bytes record = viewRecord(11, RGB(10, 20, 30), 0, 1, 0, "Sagittal");
  EXPECT_EQ(storeWith([&](CArchive& ar) { return view.serializeStaticMsi2Dview(ar); }), record.b);

  CStaticMSI2DView09File back;
  ULONGLONG left = 1;
  EXPECT_EQ(loadWith(Bytes(record).i32(7).b, [&](CArchive& ar) { return back.serializeStaticMsi2Dview(ar); }, &left), 1);
  EXPECT_EQ(left, 4u);
  expectSettings(back, 11, RGB(10, 20, 30), 0, 1, 0, "Sagittal");

  // Every shorter record throws to the caller, and it and every refused mutation leave the view
  // as it was.
  CStaticMSI2DView09File untouched;
  for (size_t n = 0; n < record.b.size(); ++n)
    EXPECT_THROW(loadWith(record.cut(n).b, [&](CArchive& ar) { return untouched.serializeStaticMsi2Dview(ar); }),
                 CArchiveException)
        << n;
  const Bytes refused[] = {
      Bytes().str("STATICMSI2DVIEX").i32(1).i32(11).u32(0).i32(1).i32(1).i32(1).str(""),
      Bytes().str("STATICMSI2DVIEW").i32(2).i32(11).u32(0).i32(1).i32(1).i32(1).str(""),
      viewRecord(9, 0, 1, 1, 1, ""),
      viewRecord(13, 0, 1, 1, 1, ""),
  };
  for (const Bytes& b : refused)
    EXPECT_EQ(loadWith(b.b, [&](CArchive& ar) { return untouched.serializeStaticMsi2Dview(ar); }), 0);
  expectSettings(untouched, 10, RGB(0, 0, 0), 1, 1, 1, "");
}

// One window per plane, made on first need, shown again on later calls and hidden on close.
TEST(FaceMsi2DViewerWindows, OneWindowPerPlane) {
  CFaceMsi2DViewerqv face;
  const struct {
    CDialog* (CFaceMsi2DViewer::*open)(CArrayMEDataSetqv*, CFaceAnaDataqv*, CAnaDatProcessqv*, CMultiModalUtilityqv*);
    int slot, plane;
    const char* caption;
  } planes[] = {{&CFaceMsi2DViewer::showDlgMsi2dViewAxial, 0, 12, "Axial View"},
                {&CFaceMsi2DViewer::showDlgMsi2dViewCoronal, 1, 10, "Coronal View"},
                {&CFaceMsi2DViewer::showDlgMsi2dViewSagittal, 2, 11, "Sagittal View"}};
  auto* tools = reinterpret_cast<C3DSurfaceMakerqv*>(0x10);
  EXPECT_EQ(face.setSegmentTools(tools), 1);
  for (const auto& p : planes) {
    CDialog* w = (face.*p.open)(nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(w, nullptr) << p.caption;
    EXPECT_EQ(w, face.viewer(p.slot));
    EXPECT_TRUE(w->IsWindowVisible());
    CString caption;
    w->GetWindowText(caption);
    EXPECT_EQ(caption, CString(p.caption));
    EXPECT_EQ(face.viewer(p.slot)->m_view.m_iPlane, p.plane);
    EXPECT_EQ(face.viewer(p.slot)->m_view.m_pSegTools, tools);
    w->SendMessage(WM_CLOSE, 0, 0);
    EXPECT_FALSE(w->IsWindowVisible());
    EXPECT_EQ((face.*p.open)(nullptr, nullptr, nullptr, nullptr), w);
    EXPECT_TRUE(w->IsWindowVisible());
  }
}

// The window's view shows the current volume of the list it is bound to.
TEST(FaceMsi2DViewerWindows, ViewDrawsTheBoundVolume) {
  CFaceAnaDataqv anatomy;
  auto* v = new CAnaDataqv;
  constexpr int n = 16;
  WORD* block = new WORD[n * n * n];
  for (int i = 0; i < n * n * n; ++i) block[i] = 90;
  v->setVoxels(block, n, n, n);
  v->spaceX = v->spaceY = v->spaceZ = 1;
  v->lftPstBtmMm.centreX = v->lftPstBtmMm.centreY = v->lftPstBtmMm.centreZ = -8;
  v->showMin2D = 0, v->showMax2D = 256, v->brightness2D = 0, v->contrast2D = 1.0;
  v->planeX = v->planeY = v->planeZ = 8;
  ASSERT_EQ(anatomy.addAnaData(-1, v), 1);
  CFaceMsi2DViewerqv face;
  ASSERT_NE(face.showDlgMsi2dViewCoronal(nullptr, &anatomy, nullptr, nullptr), nullptr);
  CDlgMsi2DViewqv& w = *face.viewer(1);
  EXPECT_EQ(w.m_view.m_pAnaData, v);
  w.m_renderer->highQualityScaling = 0;
  w.m_view.m_iSelectLines = w.m_view.m_iSelectInfo = 0;
  testsupport::resizeClient(w, 100, 40);  // the view fills it: zoom 2.5, 40 pixels wide, centred
  CRect client;
  w.m_view.GetClientRect(&client);
  ASSERT_EQ(client, CRect(0, 0, 100, 40));
  CBitmap seen;
  ASSERT_TRUE(afxui::renderWindow(&w.m_view, seen));
  EXPECT_EQ(seen.pixel(50, 20), RGB(90, 90, 90));
  EXPECT_EQ(seen.pixel(31, 20), RGB(90, 90, 90));
  EXPECT_EQ(seen.pixel(28, 20), RGB(0, 0, 0)) << "left of the image: the background";
  EXPECT_EQ(seen.pixel(72, 20), RGB(0, 0, 0)) << "right of the image";
  // The window no longer names the volume list after it is bound to none.
  w.bind(nullptr, nullptr);
  EXPECT_EQ(w.m_view.m_pAnaData, nullptr);
}

// A window opened on a list without volumes shows a volume read into the list afterwards as
// soon as the document redraws, without a click or a second command.
TEST(FaceMsi2DViewerWindows, AVolumeReadLaterShowsAtTheNextRedraw) {
  CFaceAnaDataqv anatomy;
  CFaceMsi2DViewerqv face;
  ASSERT_NE(face.showDlgMsi2dViewCoronal(nullptr, &anatomy, nullptr, nullptr), nullptr);
  CDlgMsi2DViewqv& w = *face.viewer(1);
  w.m_renderer->highQualityScaling = 0;
  w.m_view.m_iSelectLines = w.m_view.m_iSelectInfo = 0;
  testsupport::resizeClient(w, 100, 40);
  EXPECT_EQ(w.m_view.m_pAnaData, nullptr);
  auto* v = new CAnaDataqv;
  constexpr int n = 16;
  WORD* block = new WORD[n * n * n];
  for (int i = 0; i < n * n * n; ++i) block[i] = 90;
  v->setVoxels(block, n, n, n);
  v->spaceX = v->spaceY = v->spaceZ = 1;
  v->lftPstBtmMm.centreX = v->lftPstBtmMm.centreY = v->lftPstBtmMm.centreZ = -8;
  v->showMin2D = 0, v->showMax2D = 256, v->brightness2D = 0, v->contrast2D = 1.0;
  v->planeX = v->planeY = v->planeZ = 8;
  ASSERT_EQ(anatomy.addAnaData(-1, v), 1);
  EXPECT_EQ(face.redrawViewers(), 1);
  EXPECT_EQ(w.m_view.m_pAnaData, v);
  CBitmap seen;
  ASSERT_TRUE(afxui::renderWindow(&w.m_view, seen));
  EXPECT_EQ(seen.pixel(50, 20), RGB(90, 90, 90)) << "the new volume, fitted to the window";
  // Hidden windows are left alone.
  w.ShowWindow(SW_HIDE);
  EXPECT_EQ(face.redrawViewers(), 0);
}

// The record holds each existing viewer's view; loading builds the missing viewers and refuses
// a damaged record whole.
TEST(FaceMsi2DViewerRecord, ViewersRoundTripAndRefusals) {
  CFaceMsi2DViewerqv face;
  ASSERT_NE(face.showDlgMsi2dViewCoronal(nullptr, nullptr, nullptr, nullptr), nullptr);
  CStaticMSI2DView& coronal = face.viewer(1)->m_view;
  coronal.m_clrBackground = RGB(1, 2, 3);
  coronal.m_iSelectInfo = 0;
  const Bytes header = Bytes().str("FACEMSI2DVIEWER").i32(20240601).i32(3);
  const Bytes record =
      Bytes(header).i32(0).i32(1).append(viewRecord(10, RGB(1, 2, 3), 1, 1, 0, "Coronal View")).i32(0);
  EXPECT_EQ(storeWith([&](CArchive& ar) { return face.serialize(ar); }), record.b);

  CFaceMsi2DViewerqv back;
  ASSERT_EQ(loadWith(record.b, [&](CArchive& ar) { return back.serialize(ar); }), 1);
  EXPECT_EQ(back.viewer(0), nullptr);
  EXPECT_EQ(back.viewer(2), nullptr);
  ASSERT_NE(back.viewer(1), nullptr);
  expectSettings(back.viewer(1)->m_view, 10, RGB(1, 2, 3), 1, 1, 0, "Coronal View");

  CFaceMsi2DViewerqv fresh;
  for (size_t n = 0; n < record.b.size(); ++n) {
    EXPECT_EQ(loadWith(record.cut(n).b, [&](CArchive& ar) { return fresh.serialize(ar); }), 0) << n;
    EXPECT_EQ(fresh.viewer(1), nullptr) << n;
  }
  const Bytes refused[] = {
      Bytes(header).i32(0).i32(1).append(viewRecord(12, 0, 1, 1, 1, "")).i32(0),  // another plane
      Bytes(header).i32(0).i32(2),                                                 // a flag of 2
      Bytes(header).i32(1).append(viewRecord(12, 0, 1, 1, 1, "")).i32(1).append(viewRecord(10, 0, 1, 1, 1, "")).i32(1),
  };
  for (const Bytes& b : refused) {
    EXPECT_EQ(loadWith(b.b, [&](CArchive& ar) { return fresh.serialize(ar); }), 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(fresh.viewer(i), nullptr);
  }
}

}  // namespace
