// The workspace's pointer handling on a created window with a 64^3 volume: presses reaching the
// window through the views, each slice-view mouse mode while dragging, the hand-over to the 3D
// view, the wheel and the slice scroll bars, double clicks opening the viewers, the cursors of
// the sphere modes, and the facade showing and updating the window.
#include "render3d/meg_source_scan/DlgMEGSourceScan.h"

#include "afxui/Cursor.h"
#include "afxui/MouseInput.h"
#include "afxui/ScrollBar.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "core/geometry/Fiducial.h"
#include "core/geometry/Sphere.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/slice_renderer/AtmDta2DRnd.h"
#include "outside/msi_2d_viewer/FaceMsi2DViewer.h"
#include "render3d/meg_sensor_source_3d_d3d/tests/SensorDataset.h"
#include "render3d/meg_source_scan/MEGSourceScanFace.h"
#include "render3d/msi_3d_viewer/DlgMSI3DViewqv.h"
#include "render3d/msi_3d_viewer/MSI3DViewFace.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

#include "render3d/meg_source_scan/tests/data/WorkspaceArchiveFixtures.inc"

namespace {

using namespace megsrcscn;

// Edge of the cubic test volume; slice indexes run from 0 to 63, the stops that the stepping tests
// check.
constexpr int kN = 64;

// The three planes start at different indexes so that a test can tell which slice moved: the
// sagittal view steps planeX, the axial view planeY and the coronal view planeZ. The voxels are
// zero-filled by the trailing parentheses, and the display window 200 to 400 leaves room on both
// sides within the gray range.
CAnaDataqv* makeVolume() {
  auto* v = new CAnaDataqv;
  WORD* block = new WORD[size_t(kN) * kN * kN]();
  v->setVoxels(block, kN, kN, kN);
  v->spaceX = v->spaceY = v->spaceZ = 1;
  v->planeX = 20, v->planeY = 30, v->planeZ = 40;
  v->grayMin = 0, v->grayMax = 1000;
  v->showMin2D = 200, v->showMax2D = 400;
  v->name = "Phantom64";
  return v;
}

// Gives the child's rectangle in the parent's client coordinates. Passing the same window twice
// gives the rectangle in that window's own coordinates, which the tests use for events sent
// straight to a view.
CRect rectIn(CWnd& parent, CWnd& child) {
  CRect r;
  child.GetWindowRect(&r);
  parent.ScreenToClient(&r);
  return r;
}

// Packs a client point as mouse messages carry it, x in the low word and y in the high word.
LPARAM at(CPoint p) { return MAKELPARAM(p.x, p.y); }

// Opens the workspace at a fixed size on a dataset and one volume, then drives it with mouse
// messages in the window's client coordinates. SendMessage returns only after the handler has run,
// so a test can check the volume, the renderer and the views straight after each step. The window
// is declared after the data, volumes and renderer it points to, and is therefore destroyed before
// them.
class Pointer : public ::testing::Test {
 protected:
  void SetUp() override {
    volumes.addAnaData(-1, makeVolume());
    w.m_pRnd = &renderer;
    w.bindDatasetList(&data.list);
    w.bindAnaData(&volumes);
    ASSERT_TRUE(w.Create(IDD_WORKSPACE));
    w.ShowWindow(SW_SHOW);
    // The layout is fixed before the views are refreshed and fitted, since the tests compute their
    // points from the view rectangles and the fitted image.
    w.MoveWindow(0, 0, 900, 860);
    w.updateWorkspace();
    w.autofit2DViews();
    volume = volumes.getAnaData(-1);
  }
  CPoint centreOf(CWnd& view) { return rectIn(w, view).CenterPoint(); }
  void press(CPoint p) { w.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at(p)); }
  // With button false the message carries no button flag, which makes it a hover rather than a
  // drag.
  void move(CPoint p, bool button = true) { w.SendMessage(WM_MOUSEMOVE, button ? MK_LBUTTON : 0, at(p)); }
  void release(CPoint p) { w.SendMessage(WM_LBUTTONUP, 0, at(p)); }
  // A press at the axial view's centre, a move by (dx, dy), a release there.
  void dragAxial(int dx, int dy) {
    const CPoint p = centreOf(w.m_viewAxial);
    press(p);
    move(CPoint(p.x + dx, p.y + dy));
    release(CPoint(p.x + dx, p.y + dy));
  }

  testsupport::MessageBoxRecorder boxes;
  sensortest::DatasetList data;
  CFaceAnaDataqv volumes;
  CAtmDta2DRndqv renderer;
  CDlgMEGSourceScanqv w;
  CAnaDataqv* volume = nullptr;
};

TEST_F(Pointer, PressesOverTheViewsReachTheWindow) {
  // Real pointer events on the view controls, as the screen gives them.
  const CPoint inAxial = rectIn(w.m_viewAxial, w.m_viewAxial).CenterPoint();
  ASSERT_TRUE(afxui::input::mouseDown(w.m_viewAxial, inAxial));
  EXPECT_TRUE(w.m_viewAxial.m_bActive);
  // The same press is kept in two coordinate systems: the window's for the workspace, the view's
  // own for the view.
  EXPECT_EQ(w.m_ptLast, centreOf(w.m_viewAxial));
  EXPECT_EQ(w.m_viewAxial.m_ptLast, inAxial);
  // The workspace takes the capture, not the view that was pressed, so it keeps receiving moves
  // that leave that view.
  EXPECT_EQ(CWnd::GetCapture(), &w);
  afxui::input::mouseUp(w.m_viewAxial, inAxial);
  EXPECT_EQ(CWnd::GetCapture(), nullptr);

  const CPoint in3D = rectIn(w.m_view3D, w.m_view3D).CenterPoint();
  ASSERT_TRUE(afxui::input::mouseDown(w.m_view3D, in3D));
  EXPECT_EQ(w.m_i3DActive, 1);
  // Activity moves to the 3D view, so the slice view pressed earlier must have lost it.
  EXPECT_FALSE(w.m_viewAxial.m_bActive);
  EXPECT_EQ(w.m_view3D.m_ptAnchor, in3D);
  afxui::input::mouseUp(w.m_view3D, in3D);
  EXPECT_EQ(w.m_i3DDragging, 0);
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST_F(Pointer, ThePressInTheDefaultModeSynchronisesTheThreeViews) {
  w.m_iMouseMode = msi2d::kModeDefault;
  const CPoint p = centreOf(w.m_viewAxial);
  // The renderer works in view coordinates, so the view's top left corner is taken off the window
  // point.
  const CPoint inView(p.x - rectIn(w, w.m_viewAxial).left, p.y - rectIn(w, w.m_viewAxial).top);
  INT64 i = 0, j = 0, k = 0;
  // The voxel is looked up before the press, because the press itself moves the planes.
  ASSERT_EQ(renderer.mousePt2ImgVxlFidCnt(inView, msi2d::kPlaneAxial, i, j, k), 1);
  // Guards the test: if the point already lay on the current sagittal slice, the check after the
  // press would pass without any synchronising.
  ASSERT_NE(i, volume->planeX);
  press(p);
  EXPECT_EQ(volume->planeX, i);
  EXPECT_EQ(volume->planeZ, k);
  EXPECT_EQ(volume->planeY, 30);  // the axial view's own slice stays
  release(p);
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

// Each row sets a start size, drags vertically in one mode and reads the size back. A move changes
// the size by one step whatever its length: 5 pixels up takes 1 to 2, 7 pixels down takes 3 to 2.
TEST_F(Pointer, EachSliceModeWhileDragging) {
  CMEGDataqv& dataset = *data.data;
  CFiducialqv* megFids = dataset.getFidWorkMeg();
  ASSERT_NE(megFids, nullptr);
  // The source fiducials exist only with a source image in the trial, and the window picks up its
  // source facade in the refresh that follows.
  ASSERT_EQ(data.data->getTrialqv(-1)->addVolumeSrc(new CVolumSourcImagqv, false), 1);
  w.updateWorkspace();
  ASSERT_NE(w.m_pSrcFace, nullptr);
  CFiducialqv* sourceFids = w.m_pSrcFace->getCurrentSam3Dqv()->getFiducialSamWk();
  auto sensorSize = [&] { return dataset.getDisplaySettings().sensors.size2D; };
  auto setSensorSize = [&](int size) {
    // The settings are changed on a copy and written back as a whole, which keeps the other
    // display options as they were.
    CDatasetDisplay d = dataset.getDisplaySettings();
    d.sensors.size2D = size;
    dataset.setDisplaySettings(d);
  };
  struct Case {
    const char* what;
    int mode;
    int start;
    // Vertical distance in pixels; negative is up.
    int dy;
    int expected;
    std::function<void(int)> set;
    std::function<int()> get;
  };
  const Case cases[] = {
      {"sensor size up from 1", 204, 1, -5, 2, setSensorSize, sensorSize},
      {"sensor size down from 1 stays 1", 204, 1, 5, 1, setSensorSize, sensorSize},
      {"sensor size down", 204, 6, 3, 5, setSensorSize, sensorSize},
      {"sensor fiducial size up", 203, 4, -2, 5, [&](int s) { megFids->setAllFiducialSize2D(s); },
       [&] { return megFids->size2D; }},
      {"image fiducial size down", 211, 3, 7, 2,
       [&](int s) {
         // The voxel set is kept 10 above the millimetre set so that a step reaching only one of
         // them shows. The getter folds both into one number: start 3 reads as 303, and one step
         // down gives sizes 2 and 12, read as 202.
         volume->getFiducialPtsMm()->setAllFiducialSize2D(s);
         volume->getFiducialPtsVoxel()->setAllFiducialSize2D(s + 10);
       },
       [&] { return volume->getFiducialPtsMm()->size2D * 100 + volume->getFiducialPtsVoxel()->size2D - 10; }},
      {"source fiducial size up", 214, 2, -1, 3, [&](int s) { sourceFids->setAllFiducialSize2D(s); },
       [&] { return sourceFids->size2D; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.set(c.start);
    w.m_iMouseMode = c.mode;
    dragAxial(0, c.dy);
    // Brings the expected size into the folded form of the image fiducial getter, 2 becoming 202;
    // the other modes compare the plain size.
    const int expected = c.mode == 211 ? c.expected * 100 + c.expected : c.expected;
    EXPECT_EQ(c.get(), expected);
    // These modes outlast the drag: the release frees the capture but leaves the mode set.
    EXPECT_EQ(w.m_iMouseMode, c.mode);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
  }
  // Without the button held nothing changes.
  setSensorSize(3);
  w.m_iMouseMode = 204;
  const CPoint p = centreOf(w.m_viewAxial);
  // Two hovering moves 9 pixels apart would count as a step up if the button flag were ignored.
  move(p, false);
  move(CPoint(p.x, p.y - 9), false);
  EXPECT_EQ(sensorSize(), 3);
}

TEST_F(Pointer, ZoomFlipAndDisplayWindowWhileDragging) {
  w.m_iMouseMode = 207;
  renderer.set3PlaneZoom(1.0f);
  // One upward move adds 0.25 to the zoom of the axial plane alone.
  dragAxial(0, -4);
  EXPECT_FLOAT_EQ(renderer.getViewPlaneZoom(msi2d::kPlaneAxial), 1.25f);
  EXPECT_FLOAT_EQ(renderer.getViewPlaneZoom(msi2d::kPlaneCoronal), 1.0f);
  renderer.setViewPlaneZoom(0.25f, msi2d::kPlaneAxial);
  // The first drag would take 0.25 to zero and is held at 0.125; the second must leave it there.
  dragAxial(0, 4);
  dragAxial(0, 4);
  EXPECT_FLOAT_EQ(renderer.getViewPlaneZoom(msi2d::kPlaneAxial), 0.125f);  // never below
  w.m_iZoomAllPlanes = 1;
  // All planes take the axial result, 0.125 + 0.25 = 0.375. The coronal plane stood at 1.0, so
  // stepping each plane from its own zoom would have given 1.25 there.
  dragAxial(0, -4);
  for (int plane : {msi2d::kPlaneAxial, msi2d::kPlaneCoronal, msi2d::kPlaneSagittal})
    EXPECT_FLOAT_EQ(renderer.getViewPlaneZoom(plane), 0.375f) << plane;

  // Slice flip: up is the next slice, down the previous, stopping at the ends.
  w.m_iMouseMode = msi2d::kModeImageSliceFlip;
  // Kept to show at the end that flipping axial slices left the other two planes alone.
  const INT64 sagittal = volume->planeX, coronal = volume->planeZ;
  dragAxial(0, -3);
  EXPECT_EQ(volume->planeY, 31);
  // The scroll bar and the caption must follow the slice, as they show the same index.
  EXPECT_EQ(w.m_scrollAxial.GetScrollPos(), 31);
  EXPECT_EQ(w.m_viewAxial.m_strCaption, CString("31"));
  dragAxial(0, 2);
  EXPECT_EQ(volume->planeY, 30);
  dragAxial(5, 0);  // no vertical move: no step
  EXPECT_EQ(volume->planeY, 30);
  // Puts the volume on its last slice directly, so that the next upward drag has nowhere to go.
  volume->planeY = kN - 1;
  dragAxial(0, -3);
  EXPECT_EQ(volume->planeY, kN - 1);
  EXPECT_EQ(volume->planeX, sagittal);
  EXPECT_EQ(volume->planeZ, coronal);

  // Display window: up raises the level, right widens the range.
  w.m_iMouseMode = msi2d::kModeImageVisibility;
  // The 10 pixels up shift both limits by 10, and the 6 pixels right are split into 3 for each
  // side: 200 to 400 becomes 207 to 413.
  dragAxial(6, -10);
  int low = 0, high = 0;
  ASSERT_EQ(renderer.getShowGrayLimits(low, high), 1);
  EXPECT_EQ(low, 200 + 10 - 3);
  EXPECT_EQ(high, 400 + 10 + 3);
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST_F(Pointer, ADragStaysWithTheViewItBeganIn) {
  w.m_iMouseMode = msi2d::kModeImageSliceFlip;
  const CPoint p = centreOf(w.m_viewAxial);
  press(p);
  // Up by 5 and over the coronal view: the axial slice steps, the coronal one does not.
  const CRect coronal = rectIn(w, w.m_viewCoronal);
  const CPoint over(coronal.CenterPoint().x, p.y - 5);
  // Makes sure the drag really ends over the coronal view; otherwise its unchanged slice would
  // prove nothing.
  ASSERT_EQ(w.viewAt(CPoint(over.x, coronal.CenterPoint().y)), &w.m_viewCoronal);
  move(CPoint(p.x, p.y - 5));
  EXPECT_EQ(volume->planeY, 31);
  move(CPoint(coronal.CenterPoint().x, coronal.CenterPoint().y));
  // Only the coronal slice is checked here: the move still belongs to the axial view and may step
  // that one again.
  EXPECT_EQ(volume->planeZ, 40);
  release(coronal.CenterPoint());
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST_F(Pointer, TheSphereModes) {
  CSphereqv sphere;
  renderer.megSphere = &sphere;
  const CRect axial = rectIn(w, w.m_viewAxial);
  // The sphere is placed by working backwards from the middle of the axial view: view point to
  // voxel, voxel to millimetres in the fiducial frame. Its centre then lies under a known pointer
  // position.
  const CPoint centreInView(axial.Width() / 2, axial.Height() / 2);
  INT64 i = 0, j = 0, k = 0;
  ASSERT_EQ(renderer.mousePt2ImgVxlFidCnt(centreInView, msi2d::kPlaneAxial, i, j, k), 1);
  double x = 0, y = 0, z = 0;
  renderer.imgVoxel2fidCntPtMm(i, j, k, x, y, z);
  sphere.centreX = x, sphere.centreY = y, sphere.centreZ = z;
  sphere.radius = 20;

  // Sends the message a window gets when the pointer is over its client area, then reads the id of
  // the cursor that the handler has set.
  auto cursorShown = [&] {
    w.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(w.GetSafeHwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return afxui::cursorId(::GetCursor());
  };
  // Waiting for the centre, then grabbing it.
  w.m_iMouseMode = msi2d::kModeMoveSphere;
  // Near the view's corner the pointer is off the centre, so the waiting mode must hold.
  move(CPoint(axial.left + 5, axial.top + 5), false);
  EXPECT_EQ(w.m_iMouseMode, msi2d::kModeMoveSphere);
  const CPoint centre(axial.left + centreInView.x, axial.top + centreInView.y);
  move(centre, false);
  // Merely hovering over the centre changes the waiting mode into 209, the mode in which a drag
  // moves the sphere.
  EXPECT_EQ(w.m_iMouseMode, 209);
  EXPECT_EQ(cursorShown(), 2108u);
  press(centre);
  move(CPoint(centre.x + 12, centre.y));
  EXPECT_NE(sphere.centreX, x);
  EXPECT_EQ(w.m_iMouseMode, 209);
  release(CPoint(centre.x + 12, centre.y));
  // Without the button, leaving the centre ends the mode.
  move(CPoint(axial.left + 5, axial.top + 5), false);
  EXPECT_EQ(w.m_iMouseMode, msi2d::kModeDefault);

  w.m_iMouseMode = msi2d::kModeSphereSize;
  // The cursor is read before the move, because that move ends the mode. Unlike the move mode, the
  // size mode does not wait: a hover off the border drops straight back to the default.
  EXPECT_EQ(cursorShown(), 2111u);
  move(CPoint(axial.left + 5, axial.top + 5), false);  // off the border
  EXPECT_EQ(w.m_iMouseMode, msi2d::kModeDefault);
}

TEST_F(Pointer, TheThreeDViewTakesItsOwnDrags) {
  const CRect r = rectIn(w, w.m_view3D);
  const CPoint p = r.CenterPoint();
  w.m_view3D.m_iMouseMode = 407;  // sensor size: a drag the view handles itself
  press(p);
  // Two separate states: active lasts until another view is pressed, dragging ends with the
  // release.
  EXPECT_EQ(w.m_i3DActive, 1);
  EXPECT_EQ(w.m_i3DDragging, 1);
  // The 3D view gets its points in its own coordinates, so the expected values take off the view's
  // left and top.
  EXPECT_EQ(w.m_view3D.m_ptAnchor, CPoint(p.x - r.left, p.y - r.top));
  EXPECT_EQ(CWnd::GetCapture(), &w);
  move(CPoint(p.x, p.y - 6));
  EXPECT_EQ(w.m_view3D.m_ptMouseLast, CPoint(p.x - r.left, p.y - 6 - r.top));
  // The workspace's own mode plays no part over the 3D view.
  w.m_iMouseMode = msi2d::kModeImageSliceFlip;
  move(CPoint(p.x, p.y - 12));
  // The slice flip mode is set and the pointer went up, which over the axial view would have
  // stepped slice 30.
  EXPECT_EQ(volume->planeY, 30);
  release(CPoint(p.x, p.y - 12));
  EXPECT_EQ(w.m_i3DDragging, 0);
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
  // A press on a slice view hands the activity back.
  press(centreOf(w.m_viewCoronal));
  EXPECT_EQ(w.m_i3DActive, 0);
  EXPECT_TRUE(w.m_viewCoronal.m_bActive);
  release(centreOf(w.m_viewCoronal));
}

TEST_F(Pointer, TheWheelStepsTheSliceUnderThePointer) {
  const CPoint p = centreOf(w.m_viewSagittal);
  // A delta of 120 is one wheel notch and moves one slice. No press is needed first: the wheel
  // itself activates the view under the pointer.
  ASSERT_TRUE(afxui::input::mouseWheel(w, p, 120));
  EXPECT_EQ(volume->planeX, 21);
  EXPECT_TRUE(w.m_viewSagittal.m_bActive);
  EXPECT_EQ(w.m_scrollSagittal.GetScrollPos(), 21);
  // Two notches back from 21 give 19.
  afxui::input::mouseWheel(w, p, -120);
  afxui::input::mouseWheel(w, p, -120);
  EXPECT_EQ(volume->planeX, 19);
  // On the first slice a further notch back must not go below zero.
  volume->planeX = 0;
  afxui::input::mouseWheel(w, p, -120);
  EXPECT_EQ(volume->planeX, 0);

  // No volume bound: nothing moves.
  CDlgMEGSourceScanqv empty;
  empty.m_pRnd = &renderer;
  ASSERT_TRUE(empty.Create(IDD_WORKSPACE));
  empty.ShowWindow(SW_SHOW);
  // This window was given neither datasets nor volumes; the check makes sure the wheel really
  // meets the null volume.
  ASSERT_EQ(empty.m_pAnaData, nullptr);
  afxui::input::mouseWheel(empty, rectIn(empty, empty.m_viewAxial).CenterPoint(), 120);
  EXPECT_FALSE(empty.m_viewAxial.m_bActive);
}

TEST_F(Pointer, TheScrollBarsMoveTheirSlices) {
  struct Case {
    const char* what;
    CScrollBar* bar;
    UINT code;
    UINT position;
    INT64 start;
    INT64 expected;
    // Points into the bound volume, so a row can set the start slice and read the result without
    // going through the window.
    INT64* slice;
  };
  // A line moves one slice and a page ten, held within the volume: 58 + 10 stops at 63 and 4 - 10
  // stops at 0. A thumb track takes the position carried by the message.
  const Case cases[] = {
      {"coronal line right", &w.m_scrollCoronal, SB_LINERIGHT, 0, 40, 41, &volume->planeZ},
      {"coronal line left", &w.m_scrollCoronal, SB_LINELEFT, 0, 40, 39, &volume->planeZ},
      {"sagittal page right", &w.m_scrollSagittal, SB_PAGERIGHT, 0, 20, 30, &volume->planeX},
      {"sagittal page right stops at the last", &w.m_scrollSagittal, SB_PAGERIGHT, 0, 58, 63, &volume->planeX},
      {"axial page left stops at the first", &w.m_scrollAxial, SB_PAGELEFT, 0, 4, 0, &volume->planeY},
      {"axial thumb track", &w.m_scrollAxial, SB_THUMBTRACK, 17, 30, 17, &volume->planeY},
      {"axial end scroll changes nothing", &w.m_scrollAxial, SB_ENDSCROLL, 0, 30, 30, &volume->planeY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    *c.slice = c.start;
    // The code travels in the low word and the position in the high word; the handle tells the
    // window which of its three bars was moved.
    w.SendMessage(WM_HSCROLL, MAKEWPARAM(c.code, c.position), reinterpret_cast<LPARAM>(c.bar->GetSafeHwnd()));
    EXPECT_EQ(*c.slice, c.expected);
    // The start was written straight into the volume, so the bar and the caption are brought up to
    // date only by a step. Rows that change nothing cannot be checked for them.
    if (c.expected != c.start) {
      EXPECT_EQ(c.bar->GetScrollPos(), int(c.expected));
      CStaticMEGSrcScn2Dqv& view = c.bar == &w.m_scrollCoronal    ? w.m_viewCoronal
                                   : c.bar == &w.m_scrollSagittal ? w.m_viewSagittal
                                                                  : w.m_viewAxial;
      CString caption;
      caption.Format("%d", int(c.expected));
      EXPECT_EQ(view.m_strCaption, caption);
    }
  }
}

TEST_F(Pointer, DoubleClicksOpenTheViewers) {
  // Without the viewers' facades only the 3D view's operation changes.
  w.m_view3D.m_iMouseMode = 302;
  w.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, at(centreOf(w.m_view3D)));
  EXPECT_EQ(w.m_view3D.m_iMouseMode, 301);
  // With no viewer facade set, a double click on a slice view must simply pass.
  w.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, at(centreOf(w.m_viewAxial)));

  CMSI3DViewFaceqv viewer3D;
  CFaceMsi2DViewerqv viewer2D;
  // The 3D viewer's facade is set on the window, while each slice view holds its own pointer to
  // the 2D viewer's facade.
  w.m_pMsi3DFace = &viewer3D;
  for (CStaticMEGSrcScn2Dqv* v : {&w.m_viewCoronal, &w.m_viewSagittal, &w.m_viewAxial}) v->m_pMsi2DFace = &viewer2D;
  w.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, at(centreOf(w.m_view3D)));
  ASSERT_NE(viewer3D.getDlgMSI3DView(), nullptr);
  EXPECT_TRUE(viewer3D.getDlgMSI3DView()->IsWindowVisible());
  EXPECT_EQ(w.m_pViewUnder, &w.m_view3D);
  // Calling the handler directly gives access to its result: 1 over a view, 0 where there is none.
  EXPECT_EQ(w.mouseDoubleClickWorkspace(centreOf(w.m_viewAxial)), 1);
  EXPECT_EQ(w.mouseDoubleClickWorkspace(centreOf(w.m_viewCoronal)), 1);
  EXPECT_EQ(w.mouseDoubleClickWorkspace(centreOf(w.m_viewSagittal)), 1);
  EXPECT_EQ(w.mouseDoubleClickWorkspace(CPoint(1, 1)), 0);  // the tool row
  viewer3D.releaseViewer();
}

// The facade shows a window whose settings came from a record and follows the selection only
// while the window is shown.
TEST(WorkspaceFacadePointer, AShownRecordKeepsItsSettingsAndAHiddenWindowIsNotUpdated) {
  testsupport::MessageBoxRecorder boxes;
  sensortest::DatasetList data;
  CFaceAnaDataqv volumes;
  volumes.addAnaData(-1, makeVolume());
  CMEGSourceScanFaceqv face;
  const std::vector<BYTE> record(workspacefixtures::kFull.begin(), workspacefixtures::kFull.end());
  // Loading the record creates the window object, before any dataset or volume is bound to it.
  ASSERT_EQ(testsupport::loadWith(record, [&](CArchive& ar) { return face.serialize(ar); }), 1);
  ASSERT_NE(face.window, nullptr);
  // The loaded option has not reached the 3D view yet; showing the window passes it on.
  EXPECT_EQ(face.window->m_view3D.m_iShowMegSelMark, 0);
  ASSERT_NE(face.showDlgSrcScan(&data.list, &volumes, nullptr, nullptr), nullptr);
  EXPECT_EQ(face.window->m_iMouseMode, 213);
  // The option reaches the switch the 3D view draws the current channel's cross by.
  EXPECT_EQ(face.window->m_view3D.m_iShowMegSelMark, 1);
  EXPECT_EQ(face.window->m_iCreated, 1);

  // The shown window's record reads back into a new facade and is written again unchanged.
  face.window->m_iMouseMode = msi2d::kModeImageSliceFlip;
  const std::vector<BYTE> stored = testsupport::storeWith([&](CArchive& ar) { return face.serialize(ar); });
  CMEGSourceScanFaceqv reread;
  ASSERT_EQ(testsupport::loadWith(stored, [&](CArchive& ar) { return reread.serialize(ar); }), 1);
  ASSERT_NE(reread.window, nullptr);
  EXPECT_EQ(reread.window->m_iMouseMode, msi2d::kModeImageSliceFlip);
  // Comparing the whole byte stream also covers the stored settings that are not checked one by
  // one.
  EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return reread.serialize(ar); }), stored);

  face.window->ShowWindow(SW_HIDE);
  // A different list from the bound one, so that a hidden window taking it over would show in the
  // pointers below.
  CArrayMEDataSetqv other;
  EXPECT_EQ(face.updateDlgSrcScan(&other, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(face.window->m_pArrMEGData, &data.list);
  EXPECT_EQ(face.window->m_pFaceAnaData, &volumes);
}

}  // namespace
