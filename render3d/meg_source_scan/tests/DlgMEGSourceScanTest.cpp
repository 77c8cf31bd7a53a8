// The workspace window headless on a small dataset and a 64^3 volume: the four views laid out,
// the bindings of datasets, volumes and source images, refreshes reaching every view and only
// their own window, the lists, the frame commands, the 3D view's context menu, and a document
// without a volume that stays without one.
#include "render3d/meg_source_scan/DlgMEGSourceScan.h"

#include "afxui/Menu.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/DlgAnaData3DSelect.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/slice_renderer/AtmDta2DRnd.h"
#include "render3d/meg_sensor_source_3d_d3d/tests/SensorDataset.h"
#include "render3d/meg_source_scan/MEGSourceScanFace.h"
#include "source/volume_source_image/DlgSrcImagAnalysis.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "testsupport/MenuAnswer.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace {

using namespace megsrcscn;
using testsupport::MenuAnswer;

constexpr int kN = 64;

CAnaDataqv* makeVolume(const char* name) {
  auto* v = new CAnaDataqv;
  WORD* block = new WORD[size_t(kN) * kN * kN]();
  v->setVoxels(block, kN, kN, kN);
  v->spaceX = v->spaceY = v->spaceZ = 1;
  v->planeX = 20, v->planeY = 30, v->planeZ = 40;
  v->name = name;
  return v;
}

CVolumSourcImagqv* makeSource(const char* name) {
  auto* s = new CVolumSourcImagqv;
  double* data = new double[8 * 2]();
  EXPECT_EQ(s->setSamTimVxlData(2, 2, 2, 2, 1, data), 1);
  s->setSamName(name);
  return s;
}

CRect rectIn(CWnd& parent, CWnd& child) {
  CRect r;
  child.GetWindowRect(&r);
  parent.ScreenToClient(&r);
  return r;
}

class Workspace : public ::testing::Test {
 protected:
  void SetUp() override {
    volumes.addAnaData(-1, makeVolume("Phantom64"));
    open(w);
  }
  void open(CDlgMEGSourceScanqv& window) {
    window.m_pRnd = &renderer;
    window.bindDatasetList(&data.list);
    window.bindAnaData(&volumes);
    ASSERT_TRUE(window.Create(IDD_WORKSPACE));
    window.ShowWindow(SW_SHOW);
  }
  testsupport::MessageBoxRecorder boxes;
  sensortest::DatasetList data;
  CFaceAnaDataqv volumes;
  CAtmDta2DRndqv renderer;
  CDlgMEGSourceScanqv w;
};

TEST_F(Workspace, LaysOutTheFourViewsInAGridUnderTheToolRow) {
  const CSize sizes[] = {{902, 880}, {641, 517}};
  for (const CSize& size : sizes) {
    SCOPED_TRACE(testing::Message() << size.cx << " x " << size.cy);
    const int before = w.m_iAutofitPlace;
    testsupport::resizeClient(w, size.cx, size.cy);
    CRect client;
    w.GetClientRect(&client);
    const int W = (client.Width() - 2) / 2, H = (client.Height() - 32) / 2;
    const CRect coronal = rectIn(w, w.m_viewCoronal), sagittal = rectIn(w, w.m_viewSagittal);
    EXPECT_EQ(coronal.left, 0);
    EXPECT_EQ(coronal.right, W);
    EXPECT_EQ(coronal.bottom, H);
    EXPECT_EQ(sagittal, CRect(W + 2, coronal.top, 2 * W + 2, H));
    EXPECT_EQ(rectIn(w, w.m_viewAxial), CRect(0, H + 16, W, 2 * H + 16));
    EXPECT_EQ(rectIn(w, w.m_view3D), CRect(W + 2, H + 16, 2 * W + 2, 2 * H + 16));
    // The labels under each slice view, its scroll bar between them.
    const CRect anterior = rectIn(w, w.m_lblAnterior), posterior = rectIn(w, w.m_lblPosterior);
    EXPECT_EQ(anterior.top, H + 1);
    EXPECT_EQ(anterior.left, 0);
    EXPECT_EQ(posterior.right, W);
    EXPECT_EQ(rectIn(w, w.m_scrollCoronal), CRect(anterior.Width(), anterior.top, posterior.left, anterior.bottom));
    const CRect right = rectIn(w, w.m_lblRight), left = rectIn(w, w.m_lblLeft);
    EXPECT_EQ(right.left, W + 2);
    EXPECT_EQ(left.right, 2 * W + 2);
    EXPECT_EQ(rectIn(w, w.m_scrollSagittal), CRect(right.right, right.top, left.left, right.bottom));
    const CRect inferior = rectIn(w, w.m_lblInferior), superior = rectIn(w, w.m_lblSuperior);
    EXPECT_EQ(inferior.top, 2 * H + 17);
    EXPECT_EQ(superior.right, W);
    EXPECT_EQ(rectIn(w, w.m_scrollAxial), CRect(inferior.Width(), inferior.top, superior.left, inferior.bottom));
    // A resize of the visible window runs "Autofit Place", which flips the option.
    EXPECT_NE(w.m_iAutofitPlace, before);
    for (auto* v : {&w.m_viewCoronal, &w.m_viewSagittal, &w.m_viewAxial}) EXPECT_EQ(v->m_iAutofitPlace, w.m_iAutofitPlace);
  }
  EXPECT_EQ(w.viewAt(CPoint(5, rectIn(w, w.m_viewCoronal).top + 5)), &w.m_viewCoronal);
  const CRect v3 = rectIn(w, w.m_view3D);
  EXPECT_EQ(w.viewAt(v3.CenterPoint()), &w.m_view3D);
  EXPECT_EQ(w.viewAt(CPoint(v3.right + 5, v3.bottom + 5)), nullptr);

  // A right click shows the menu of the view under the pointer, with the point in its frame.
  struct Case {
    CWnd* view;
    UINT item;  // an item only that view's menu has
  };
  const Case cases[] = {{&w.m_view3D, kCmd3DRotation}, {&w.m_viewAxial, megsrcscn::kCmdDefaultView}};
  for (const Case& c : cases) {
    CPoint screen = rectIn(w, *c.view).TopLeft() + CPoint(7, 9);
    w.ClientToScreen(&screen);
    MenuAnswer menu(0);
    EXPECT_EQ(w.contextMenuAt(screen), 1);
    ASSERT_EQ(menu.shown.size(), 1u);
    EXPECT_NE(menu.entry(c.item), nullptr);
    EXPECT_EQ(w.m_pViewUnder, c.view);
  }
  EXPECT_EQ(w.m_view3D.m_ptAnchor, CPoint(7, 9));
  EXPECT_EQ(w.m_viewAxial.m_ptLast, CPoint(7, 9));
}

TEST_F(Workspace, BindsTheDocumentIntoEveryView) {
  CAnaDataqv* volume = volumes.getAnaData(-1);
  EXPECT_EQ(w.m_pMEGData, data.data);
  EXPECT_EQ(w.m_pAnaData, volume);
  const int planes[3] = {10, 11, 12};
  CStaticMEGSrcScn2Dqv* views[3] = {&w.m_viewCoronal, &w.m_viewSagittal, &w.m_viewAxial};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(planes[k]);
    EXPECT_EQ(views[k]->m_iPlane, planes[k]);
    EXPECT_EQ(views[k]->m_pArrMEGData, &data.list);
    EXPECT_EQ(views[k]->m_pMEGData, data.data);
    EXPECT_EQ(views[k]->m_pFaceAnaData, &volumes);
    EXPECT_EQ(views[k]->m_pAnaData, volume);
    EXPECT_EQ(views[k]->m_pRnd, &renderer);
    EXPECT_EQ(views[k]->m_pSwitches, &w.m_switches);
    EXPECT_EQ(views[k]->m_piMouseMode, &w.m_iMouseMode);
    EXPECT_EQ(views[k]->m_pOwner, &w);
  }
  EXPECT_EQ(renderer.anaData, volume);
  EXPECT_EQ(w.m_view3D.m_pArrayMEData, &data.list);
  EXPECT_EQ(w.m_view3D.m_pMEGData, data.data);
  EXPECT_EQ(w.m_view3D.m_pFaceAnaData, &volumes);
  EXPECT_EQ(w.m_view3D.m_pAnaData, volume);
  EXPECT_EQ(w.m_view3D.m_pWorkspace, &w);
  EXPECT_EQ(w.m_iMouseMode, 200);
  // The scroll bars span the volume across their planes at the current slices.
  const std::pair<CScrollBar*, int> bars[] = {{&w.m_scrollCoronal, 40}, {&w.m_scrollSagittal, 20}, {&w.m_scrollAxial, 30}};
  for (const auto& [bar, pos] : bars) {
    int lo = -1, hi = -1;
    bar->GetScrollRange(&lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, kN - 1);
    EXPECT_EQ(bar->GetScrollPos(), pos);
  }
  // The tool row shows the dataset's switches and the lists.
  EXPECT_EQ(testsupport::checkOf(w, IDC_SHOW_MEG), 1);
  EXPECT_EQ(testsupport::checkOf(w, IDC_SHOW_SRC), 1);
  EXPECT_EQ(testsupport::itemsOf(w, IDC_MRI_LIST), std::vector<CString>{CString("Phantom64")});
  EXPECT_EQ(testsupport::itemsOf(w, IDC_SRC_LIST), std::vector<CString>{CString("No Source")});
}

TEST_F(Workspace, ListsFollowTheVolumesAndSourceImages) {
  struct Case {
    int volumes, sources, storedSelection;
    std::vector<CString> mri, src;
    int mriSelected, srcSelected;
    INT64 slices;
  };
  const Case cases[] = {
      {1, 1, 1, {"Phantom64"}, {"Src0"}, 0, 0, 2},
      {2, 2, 1, {"Phantom64", "Second"}, {"Src0", "Src1"}, 1, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volumes);
    if (c.volumes == 2 && volumes.getTotalVolumeItem() < 2) {
      volumes.addAnaData(-1, makeVolume("Second"));
      volumes.setCurrentVolumeItem(0);
    }
    CMDTrialqv* trial = data.data->getTrialqv(-1);
    CFaceVolumSourceImageqv* face = trial->getVolumeSrcFaceqv(false);
    while ((face ? face->getTotalSamFiles() : 0) < c.sources) {
      ASSERT_EQ(trial->addVolumeSrc(makeSource(face && face->getTotalSamFiles() ? "Src1" : "Src0"), false), 1);
      face = trial->getVolumeSrcFaceqv(false);
    }
    w.m_iSelectedMri = c.storedSelection;
    EXPECT_EQ(w.updateWorkspace(), 1);
    EXPECT_EQ(testsupport::itemsOf(w, IDC_MRI_LIST), c.mri);
    EXPECT_EQ(testsupport::selectionOf(w, IDC_MRI_LIST), c.mriSelected);
    EXPECT_EQ(testsupport::itemsOf(w, IDC_SRC_LIST), c.src);
    EXPECT_EQ(testsupport::selectionOf(w, IDC_SRC_LIST), c.srcSelected);
    EXPECT_EQ(w.m_llTimeSlices, c.slices);
    EXPECT_EQ(testsupport::textOf(w, IDC_SLICE_COUNT), CString("2"));
    EXPECT_EQ(w.m_pSrcFace, face);
    EXPECT_EQ(w.m_view3D.m_pFaceSam, face);
  }
  // A source change reported by another dialog refills the list.
  CFaceVolumSourceImageqv* face = data.data->getTrialqv(-1)->getVolumeSrcFaceqv(false);
  face->getSam3Dqv(0)->setSamName("Renamed");
  w.SendMessage(kMsgSourcesChanged, 0, 0);
  EXPECT_EQ(testsupport::itemsOf(w, IDC_SRC_LIST)[0], CString("Renamed"));
}

TEST_F(Workspace, RefreshReachesEveryViewOfItsOwnWindowOnly) {
  CStaticMEGSrcScn2Dqv* views[3] = {&w.m_viewCoronal, &w.m_viewSagittal, &w.m_viewAxial};
  testsupport::pumpUntil([&] { return views[0]->m_pMemoBitmap && views[1]->m_pMemoBitmap && views[2]->m_pMemoBitmap; });
  CDlgMEGSourceScanqv other;
  open(other);
  for (auto* v : views) v->_cleanMemoDraw();
  w.m_view3D.m_iSourceRefresh = 0;
  other.m_view3D.m_iSourceRefresh = 0;
  // The callback the slice views hand on belongs to this window, not to the later one.
  ASSERT_NE(w.m_viewCoronal.m_pfnRedraw, nullptr);
  ASSERT_NE(w.m_viewCoronal.m_pfnRedraw, other.m_viewCoronal.m_pfnRedraw);
  EXPECT_EQ(w.m_viewCoronal.m_pfnRedraw(true), 1);
  EXPECT_EQ(w.m_view3D.m_iSourceRefresh, 1);
  EXPECT_EQ(other.m_view3D.m_iSourceRefresh, 0);
  EXPECT_TRUE(testsupport::pumpUntil(
      [&] { return views[0]->m_pMemoBitmap && views[1]->m_pMemoBitmap && views[2]->m_pMemoBitmap; }));
  // The process-wide callback names the latest workspace until it goes.
  EXPECT_EQ(workspaceRedrawCallback(true), 1);
  EXPECT_EQ(other.m_view3D.m_iSourceRefresh, 1);
  int (*callback)(bool) = other.m_viewCoronal.m_pfnRedraw;
  other.DestroyWindow();
  {
    CDlgMEGSourceScanqv* gone = new CDlgMEGSourceScanqv;
    int (*goneCallback)(bool) = gone->m_viewCoronal.m_pfnRedraw;
    delete gone;
    EXPECT_EQ(workspaceRedrawCallback(true), 0);
    EXPECT_EQ(goneCallback(true), 0);
  }
  EXPECT_EQ(callback(false), 1);  // the other window still lives
}

TEST_F(Workspace, FrameCommandsAndMenuStates) {
  // "Autofit Color": the dataset's 2D colour range from the MEG values at the selected sample.
  CMDTrialqv* trial = data.data->getMDTrial(0);
  const double values[sensortest::kChannelCount] = {10, -100, 30, 5, 7, 20};  // 1 (reference) and 3, 4 (EEG) skipped
  for (int c = 0; c < sensortest::kChannelCount; ++c) trial->getChannMEGData(c)[0] = values[c];
  data.data->setSelect(0, 0);
  w.OnAutofitColor();
  CColourScale s = data.data->getDisplaySettings().sensors.colours2D;
  EXPECT_DOUBLE_EQ(s.thresholdPositive, 30 - 0.3 * 30);
  EXPECT_DOUBLE_EQ(s.stepPositive, 512 / (0.3 * 30));
  EXPECT_DOUBLE_EQ(s.thresholdNegative, 0);  // every MEG value positive
  EXPECT_DOUBLE_EQ(s.stepNegative, 1);
  trial->getChannMEGData(2)[0] = -40;
  w.OnAutofitColor();
  s = data.data->getDisplaySettings().sensors.colours2D;
  EXPECT_DOUBLE_EQ(s.thresholdPositive, 20 - 0.3 * 20);
  EXPECT_DOUBLE_EQ(s.thresholdNegative, -40 + 0.3 * 40);
  EXPECT_DOUBLE_EQ(s.stepNegative, 512 / (0.3 * 40));

  // The check box "MEG" flips the dataset's sensors and shows it.
  testsupport::clickButton(w, IDC_SHOW_MEG);
  EXPECT_EQ(data.data->getDisplaySettings().sensors.showSensors, 0);
  EXPECT_EQ(testsupport::checkOf(w, IDC_SHOW_MEG), 0);

  // "Zoom 3" turns the renderer's autofit-size off and zooms every plane by 2; fitting the views
  // then keeps that zoom. "Autofit Size" turns the option on and the next fit sizes the planes
  // to their views.
  w.OnZoom3();
  EXPECT_EQ(renderer.autoZoom, 0);
  w.autofit2DViews();
  for (int plane : {10, 11, 12}) EXPECT_FLOAT_EQ(renderer.getViewPlaneZoom(plane), 2.0f) << plane;
  CMenu* menu = w.GetMenu();
  ASSERT_NE(menu, nullptr);
  w.initMenuState(menu);
  EXPECT_EQ(menu->GetMenuState(ID_WS_AUTOFIT_SIZE, MF_BYCOMMAND) & MF_CHECKED, 0u);
  w.OnAutofitSize();
  EXPECT_EQ(renderer.autoZoom, 1);
  w.autofit2DViews();
  CRect client;
  w.m_viewCoronal.GetClientRect(&client);
  const CAnaDataqv& v = *w.m_pAnaData;
  const double fitted = std::max(1.0, std::min(double(client.Width()) / double(v.dimX), double(client.Height()) / double(v.dimY)));
  EXPECT_NE(fitted, 2.0);
  EXPECT_FLOAT_EQ(renderer.getViewPlaneZoom(10), float(fitted));
  // "Show Merged Source Images" flips the renderer's own option, which the slice views' merged
  // drawing reads, and its check follows it.
  renderer.mergeMriSam = 1;
  for (int want : {0, 1}) {
    w.OnMergedSources();
    EXPECT_EQ(renderer.mergeMriSam, want);
    w.initMenuState(menu);
    EXPECT_EQ(menu->GetMenuState(ID_WS_MERGED_SOURCES, MF_BYCOMMAND) & MF_CHECKED, want ? UINT(MF_CHECKED) : 0u);
  }
  EXPECT_EQ(menu->GetMenuState(ID_WS_AUTOFIT_SIZE, MF_BYCOMMAND) & MF_CHECKED, UINT(MF_CHECKED));
  EXPECT_EQ(menu->GetMenuState(ID_WS_SHOW_TOOLTIPS, MF_BYCOMMAND) & MF_CHECKED, 0u);
  EXPECT_EQ(menu->GetMenuState(ID_WS_REFRESH, MF_BYCOMMAND) & MF_GRAYED, 0u);

  // "Background Color": the slice views take the chosen colour; a cancelled dialog changes nothing.
  {
    testsupport::ColorDialogScript colours;
    colours.choose(RGB(1, 2, 3));
    colours.cancel();
    w.OnBackgroundColor();
    w.OnBackgroundColor();
    for (auto* v : {&w.m_viewCoronal, &w.m_viewSagittal, &w.m_viewAxial}) EXPECT_EQ(v->m_clrBackground, RGB(1, 2, 3));
  }
  // "Refresh" marks the 3D scene for rebuilding and runs "Autofit Place".
  w.m_view3D.m_iSourceRefresh = 0;
  const int placeBefore = w.m_iAutofitPlace;
  w.SendMessage(WM_COMMAND, ID_WS_REFRESH, 0);
  EXPECT_EQ(w.m_view3D.m_iSourceRefresh, 1);
  EXPECT_NE(w.m_iAutofitPlace, placeBefore);

  // "Exit" and cancel only hide; the state stays.
  w.OnExit();
  EXPECT_FALSE(w.IsWindowVisible());
  const int place = w.m_iAutofitPlace;
  w.OnAutofitPlace();  // hidden: nothing happens
  EXPECT_EQ(w.m_iAutofitPlace, place);
  EXPECT_NE(w.GetSafeHwnd(), nullptr);
  EXPECT_EQ(w.m_pAnaData, volumes.getAnaData(-1));
}

TEST_F(Workspace, ThreeDViewMenuShowsTheBindings) {
  struct Case {
    const char* what;
    bool dataset, sources, selector, showImage;
  };
  const Case cases[] = {
      {"everything bound", true, true, true, true},
      {"no dataset, no sources, image hidden", false, false, false, false},
  };
  CStaticMEGSrcScn3DMSqv& v = w.m_view3D;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.sources) data.data->getTrialqv(-1)->addVolumeSrc(makeSource("Src0"), false);
    v.setCbfGetMEGData(c.dataset ? &data.list : nullptr);
    if (!c.dataset) v.m_pMEGData = nullptr;
    volumes.selector.m_bShown = c.selector ? 1 : 0;
    v.m_iShowStructural = c.showImage ? 1 : 0;
    v.m_iShowAllCoils = 1;
    MenuAnswer menu(0);
    EXPECT_EQ(v.showContextMenu(CPoint(400, 300), CPoint(12, 34)), 1);
    ASSERT_EQ(menu.shown.size(), 1u);
    EXPECT_EQ(menu.shown[0].point, CPoint(400, 300));
    EXPECT_EQ(v.m_ptAnchor, CPoint(12, 34));
    auto state = [&](UINT id) {
      const afxui::PopupMenuEntry* e = menu.entry(id);
      EXPECT_NE(e, nullptr) << id;
      return e ? std::pair<bool, bool>{e->enabled, e->checked} : std::pair<bool, bool>{};
    };
    for (UINT id : {kCmd3DShowSensors, kCmd3DSensorSize, kCmd3DSensorFiducialSize, kCmd3DAllCoils, kCmd3DReferenceSensors})
      EXPECT_EQ(state(id).first, c.dataset) << id;
    if (c.dataset) {
      EXPECT_TRUE(state(kCmd3DShowSensors).second);
      EXPECT_TRUE(state(kCmd3DAllCoils).second);
      EXPECT_FALSE(state(kCmd3DReferenceSensors).second);
    }
    EXPECT_EQ(state(kCmd3DShowSources), (std::pair<bool, bool>{c.sources, c.sources}));
    EXPECT_EQ(state(kCmd3DSourceFiducialSize).first, c.sources);
    EXPECT_EQ(state(kCmd3DShowImageSelector).second, c.selector);
    EXPECT_EQ(state(kCmd3DMoveImageSelector).first, c.selector);
    EXPECT_EQ(state(kCmd3DShowImage).second, c.showImage);
    for (UINT id : {kCmd3DSelectAll, kCmd3DSelectOut, kCmd3DImageRange, kCmd3DImageContrast})
      EXPECT_EQ(state(id).first, c.showImage) << id;
  }
}

TEST_F(Workspace, ThreeDViewCommandsReachTheWorkspace) {
  CStaticMEGSrcScn3DMSqv& v = w.m_view3D;
  const std::pair<UINT, int> modes[] = {{kCmd3DRotation, 301}, {kCmd3DZoom, 302}, {kCmd3DSensorSize, 407},
                                        {kCmd3DSensorFiducialSize, 406}, {kCmd3DImageFiducialSize, 719},
                                        {kCmd3DImageRange, 710}, {kCmd3DImageContrast, 711},
                                        {kCmd3DZoomImageSelector, 718}, {kCmd3DMoveSourceSelector, 612},
                                        {kCmd3DZoomSourceSelector, 613}};
  for (const auto& [id, mode] : modes) {
    MenuAnswer menu(id);
    v.showContextMenu(CPoint(0, 0), CPoint(0, 0));
    EXPECT_EQ(v.m_iMouseMode, mode) << id;
  }
  // The commands no menu of the workspace carries.
  const std::pair<UINT, int> hidden[] = {{kCmd3DDewarMove, 404}, {kCmd3DDewarRotation, 405}, {kCmd3DRenderStep, 712}};
  for (const auto& [id, mode] : hidden) {
    v.SendMessage(WM_COMMAND, id, 0);
    EXPECT_EQ(v.m_iMouseMode, mode) << id;
  }
  // The select view modes of the current volume.
  const std::pair<UINT, int> selects[] = {{kCmd3DSelectOut, 2}, {kCmd3DSelectIn, 1}, {kCmd3DSelectAll, 0}};
  for (const auto& [id, mode] : selects) {
    MenuAnswer menu(id);
    v.showContextMenu(CPoint(0, 0), CPoint(0, 0));
    EXPECT_EQ(volumes.getAnaData(-1)->selectorViewMode, mode) << id;
  }
  ASSERT_EQ(data.data->getTrialqv(-1)->addVolumeSrc(makeSource("Src0"), false), 1);
  {
    MenuAnswer menu(kCmd3DSourceFiducialSize);
    v.showContextMenu(CPoint(0, 0), CPoint(0, 0));
    EXPECT_EQ(v.m_iMouseMode, 619);
  }
  // "Show Sources" turns the workspace's switch and its check box too.
  ASSERT_EQ(w.m_switches.showSources, 1);
  {
    MenuAnswer menu(kCmd3DShowSources);
    v.showContextMenu(CPoint(0, 0), CPoint(0, 0));
  }
  EXPECT_EQ(v.m_iShowSources, 0);
  EXPECT_EQ(w.m_switches.showSources, 0);
  EXPECT_EQ(testsupport::checkOf(w, IDC_SHOW_SRC), 0);
  // "Show  Image" turns the view's and the volume's switch, and the check box "MRI".
  {
    MenuAnswer menu(kCmd3DShowImage);
    v.showContextMenu(CPoint(0, 0), CPoint(0, 0));
  }
  EXPECT_EQ(v.m_iShowStructural, 0);
  EXPECT_EQ(volumes.getAnaData(-1)->show3DWord, 0);
  EXPECT_EQ(testsupport::checkOf(w, IDC_SHOW_MRI), 0);
  // The image selector of the volume list.
  {
    MenuAnswer menu(kCmd3DShowImageSelector);
    const int before = volumes.selector.m_bShown;
    v.showContextMenu(CPoint(0, 0), CPoint(0, 0));
    EXPECT_NE(volumes.selector.m_bShown, before);
  }
}

// The 3D view's switch, selector and measuring items, chosen from its menu as the user does.
TEST_F(Workspace, ThreeDViewSwitchSelectorAndMeasureItems) {
  CStaticMEGSrcScn3DMSqv& v = w.m_view3D;
  auto choose = [&v](UINT id) {
    MenuAnswer menu(id);
    v.showContextMenu(CPoint(0, 0), CPoint(0, 0));
  };
  // Two turns of each view switch restore it.
  const std::pair<UINT, INT32 CStaticMSI3DViewqv::*> switches[] = {{kCmd3DAllCoils, &CStaticMSI3DViewqv::m_iShowAllCoils},
                                                                   {kCmd3DReferenceSensors, &CStaticMSI3DViewqv::m_iAllMegChnl}};
  for (const auto& [id, field] : switches) {
    const INT32 before = v.*field;
    choose(id);
    EXPECT_EQ(v.*field, before ? 0 : 1) << id;
    choose(id);
    EXPECT_EQ(v.*field, before) << id;
  }
  // "Move Image 3D Selector" is enabled only while the selector is shown.
  volumes.selector.m_bShown = 1;
  choose(kCmd3DMoveImageSelector);
  EXPECT_EQ(v.m_iMouseMode, 717);
  choose(kCmd3DSetupImageSelector);
  ASSERT_NE(volumes.dlg3DSelect, nullptr);
  EXPECT_TRUE(volumes.dlg3DSelect->IsWindowVisible());

  // The red selector and the region measure act on the trial's images only while they are shown.
  ASSERT_EQ(data.data->getTrialqv(-1)->addVolumeSrc(makeSource("Src0"), false), 1);
  CFaceVolumSourceImageqv* images = data.data->getTrialqv(-1)->getVolumeSrcFaceqv(false);
  ASSERT_NE(images, nullptr);
  v.m_iShowSources = 0;
  const int shown = images->selectBox.m_bShown;
  choose(kCmd3DShowSourceSelector);
  EXPECT_EQ(images->selectBox.m_bShown, shown);
  v.m_iShowSources = 1;
  choose(kCmd3DShowSourceSelector);
  EXPECT_NE(images->selectBox.m_bShown, shown);
  choose(kCmd3DSourceRegionMeasure);
  CDlgSrcImagAnalysis* results = CFaceVolumSourceImageqv::m_pDlgSamAnalyzeqv;
  ASSERT_NE(results, nullptr);
  EXPECT_EQ(results->facade, images);
  EXPECT_EQ(results->image, images->getCurrentSam3Dqv());
  double b[6] = {};
  images->selectBox.getSelect8Pts4Draw(b[0], b[1], b[2], b[3], b[4], b[5]);
  EXPECT_NE(results->result.Find(images->getCurrentSam3Dqv()->getRegionItemMMMR(b[0], b[1], b[2], b[3], b[4], b[5])), -1);
}

// Without a volume the views show a placeholder of the window's own; the document keeps no
// volume, and a volume the document gets later replaces the placeholder.
TEST(WorkspaceWithoutVolume, NeverAddsAVolumeToTheDocument) {
  testsupport::MessageBoxRecorder boxes;
  sensortest::DatasetList data;
  CFaceAnaDataqv volumes;
  CAtmDta2DRndqv renderer;
  {
    CDlgMEGSourceScanqv w;
    w.m_pRnd = &renderer;
    w.bindDatasetList(&data.list);
    EXPECT_EQ(w.bindAnaData(&volumes), 1);
    ASSERT_TRUE(w.Create(IDD_WORKSPACE));
    EXPECT_EQ(volumes.getTotalVolumeItem(), 0);
    EXPECT_EQ(volumes.getAnaData(-1), nullptr);
    ASSERT_NE(w.placeholderVolume(), nullptr);
    EXPECT_EQ(w.m_pAnaData, w.placeholderVolume());
    EXPECT_EQ(renderer.anaData, w.placeholderVolume());
    for (auto* v : {&w.m_viewCoronal, &w.m_viewSagittal, &w.m_viewAxial}) EXPECT_EQ(v->m_pAnaData, w.placeholderVolume());
    EXPECT_EQ(testsupport::itemsOf(w, IDC_MRI_LIST), std::vector<CString>{CString("Empty")});
    w.refreshViews(true);
    w.updateWorkspace();
    EXPECT_EQ(volumes.getTotalVolumeItem(), 0);

    volumes.addAnaData(-1, makeVolume("Later"));
    EXPECT_EQ(w.updateCurrentVolume(), 1);
    EXPECT_EQ(w.m_pAnaData, volumes.getAnaData(-1));
    EXPECT_EQ(w.placeholderVolume(), nullptr);
    EXPECT_EQ(w.m_viewAxial.m_pFaceAnaData, &volumes);
    EXPECT_EQ(renderer.anaData, volumes.getAnaData(-1));
  }
  // Without a volume list the list shows "No MRI/CT".
  CDlgMEGSourceScanqv w;
  w.bindDatasetList(nullptr);
  EXPECT_EQ(w.bindAnaData(nullptr), 0);
  ASSERT_TRUE(w.Create(IDD_WORKSPACE));
  EXPECT_EQ(testsupport::itemsOf(w, IDC_MRI_LIST), std::vector<CString>{CString("No MRI/CT")});
  EXPECT_EQ(testsupport::itemsOf(w, IDC_SRC_LIST), std::vector<CString>{CString("No Source")});
  EXPECT_EQ(w.m_pAnaData, nullptr);
}

// The program's facade opens the one window bound to the document and keeps it.
TEST(WorkspaceFacade, OpensTheWindowOnce) {
  testsupport::MessageBoxRecorder boxes;
  sensortest::DatasetList data;
  CFaceAnaDataqv volumes;
  volumes.addAnaData(-1, makeVolume("Phantom64"));
  CMEGSourceScanFaceqv face;
  CDialog* first = face.showDlgSrcScan(&data.list, &volumes, nullptr, nullptr);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsWindowVisible());
  EXPECT_NE(face.renderer, nullptr);
  EXPECT_EQ(face.window->m_pRnd, face.renderer);
  EXPECT_EQ(face.window->m_pAnaData, volumes.getAnaData(-1));
  CString caption;
  first->GetWindowText(caption);
  EXPECT_EQ(caption, CString("Pelmira"));
  first->ShowWindow(SW_HIDE);
  EXPECT_EQ(face.showDlgSrcScan(&data.list, &volumes, nullptr, nullptr), first);
  EXPECT_TRUE(first->IsWindowVisible());
  EXPECT_EQ(face.updateDlgSrcScan(&data.list, &volumes, nullptr, nullptr), 1);
}

// A document of images alone: the workspace opens on its volume, without a dataset.
TEST(WorkspaceFacade, OpensOnImagesAlone) {
  testsupport::MessageBoxRecorder boxes;
  CFaceAnaDataqv volumes;
  volumes.addAnaData(-1, makeVolume("Phantom64"));
  CMEGSourceScanFaceqv face;
  CDialog* shown = face.showDlgSrcScan(nullptr, &volumes, nullptr, nullptr);
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->IsWindowVisible());
  CDlgMEGSourceScanqv& w = *face.window;
  EXPECT_EQ(w.m_pArrMEGData, nullptr);
  EXPECT_EQ(w.m_pMEGData, nullptr);
  EXPECT_EQ(w.m_pAnaData, volumes.getAnaData(-1));
  EXPECT_EQ(testsupport::itemsOf(w, IDC_MRI_LIST), std::vector<CString>{CString("Phantom64")});
  EXPECT_EQ(testsupport::itemsOf(w, IDC_SRC_LIST), std::vector<CString>{CString("No Source")});
  // The views draw what they have; the refresh and the updates run without a dataset.
  w.refreshViews(true);
  w.updateWorkspace();
  EXPECT_EQ(face.updateDlgSrcScan(nullptr, &volumes, nullptr, nullptr), 1);
  EXPECT_TRUE(boxes.texts().empty()) << boxes.last().toUtf8();
  // Without any data the window opens too, on the window's own empty volume.
  CMEGSourceScanFaceqv bare;
  ASSERT_NE(bare.showDlgSrcScan(nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(testsupport::itemsOf(*bare.window, IDC_MRI_LIST), std::vector<CString>{CString("No MRI/CT")});
}

}  // namespace

// Every command of the menu bar sits in its popup of the menu the window shows (nested popups
// such as "Set Zoom" and "Set Fiducial Points" included).
TEST_F(Workspace, EveryMenuBarCommandSitsInItsPopup) {
  CMenu* bar = w.GetMenu();
  ASSERT_NE(bar, nullptr);
  std::function<void(CMenu*, std::set<UINT>&)> collect = [&](CMenu* m, std::set<UINT>& ids) {
    for (int i = 0; m && i < m->GetMenuItemCount(); ++i) {
      const UINT id = m->GetMenuItemID(i);
      if (id == UINT(-1)) collect(m->GetSubMenu(i), ids);
      else if (id) ids.insert(id);
    }
  };
  auto range = [](UINT a, UINT b) {
    std::vector<UINT> v;
    for (UINT i = a; i <= b; ++i) v.push_back(i);
    return v;
  };
  auto join = [](std::initializer_list<std::vector<UINT>> parts) {
    std::vector<UINT> v;
    for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
    return v;
  };
  const struct {
    const char* popup;
    std::vector<UINT> ids;
  } popups[] = {
      {"File", {2397, 2399, 2400, 2401, 2398, 2409, 2222}},
      {"View", join({{2120, 2251, 2125, 2253, 2214, 2131, 2223, 2227}, range(2224, 2226),
                     {2121, 2246, 2248, 2249, 2245, 2201, 2241}})},
      {"Electrode", join({range(2385, 2388), range(2390, 2392), {2394, 2395}, range(2406, 2408), range(2411, 2413)})},
      {"Sensor", join({{2123, 2124, 2126, 2154, 2159, 2199, 2200}, range(2206, 2208), range(2215, 2218)})},
      {"Source", join({range(2167, 2175), {2204, 2228, 2236, 2255, 2355}, range(2403, 2405), {2414}})},
      {"Structure", join({range(2136, 2139), range(2141, 2145), {2147, 2148}, range(2150, 2152),
                          {2197, 2210, 2219, 2220, 2231, 2232}, range(2237, 2239), {2244, 2247, 2254, 2396, 2402}})},
      {"Neuronet", join({range(2368, 2378), range(2380, 2384)})},  // no command 2379
      {"Integration", {2203, 2205, 2209, 2367, 2229, 2230, 2410}},
  };
  ASSERT_EQ(bar->GetMenuItemCount(), int(std::size(popups)));
  for (int p = 0; p < bar->GetMenuItemCount(); ++p) {
    CString title;
    bar->GetMenuString(UINT(p), title, MF_BYPOSITION);
    EXPECT_EQ(title, CString(popups[p].popup));
    std::set<UINT> ids;
    collect(bar->GetSubMenu(p), ids);
    for (UINT id : popups[p].ids) EXPECT_TRUE(ids.count(id)) << popups[p].popup << " lacks " << id;
  }
}
