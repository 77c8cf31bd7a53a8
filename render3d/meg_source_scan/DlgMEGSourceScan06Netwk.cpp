// The workspace's network, integration and viewer commands.
#include "render3d/meg_source_scan/DlgMEGSourceScan.h"

#include "afx/MessageBox.h"
#include "afxui/MessageMap.h"
#include "anatomy/analysis_data_process/AnaDatProcess.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "outside/msi_2d_viewer/FaceMsi2DViewer.h"
#include "render3d/msi_3d_viewer/MSI3DViewFace.h"
#include "render3d/multi_modal_integration/MultiModalUtility.h"
#include "render3d/source_coherence_show_3d_d3d/SrcNet3Drender.h"
#include "render3d/volume_source_coherence_show_3d_d3d/VICS3Drender.h"
#include "source/source_coherence/SrcCohFace.h"
#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"

using namespace megsrcscn;

namespace {
// Carries out the network, integration and viewer commands of the workspace, spread over a chain
// of dialog classes in which each message map passes unanswered commands to the one below it.
// Network commands get their renderer from networkRenderer() or srcWaveRenderer(), which
// synchronise the 3D view's data first and return null when there is none. Display switches are
// turned between 0 and 1 on the window, a view or a renderer, and the views concerned are then
// invalidated. Integration and viewer commands check the tools they need and hand them the
// window's data. networkLayerMenu() lists the items whose ids these maps answer.
constexpr const char* kNoNetwork = "No neural network data?!";
constexpr const char* kNoSrcWaveNet = "No source wave network data?!";
}  // namespace

// ---- Volumetric networks

BEGIN_MESSAGE_MAP(CDlgMEGSourceScan06Netwk, CDlgMEGSourceScan04Src)
  ON_COMMAND(ID_NET_SHOW, &CDlgMEGSourceScan06Netwk::OnShowNeuronet)
  ON_COMMAND(ID_NET_SHOW_FIDUCIALS, &CDlgMEGSourceScan06Netwk::OnShowNeuronetFiducials)
  ON_COMMAND(ID_NET_SHOW_LINKS, &CDlgMEGSourceScan06Netwk::OnShowNeuronetLinks)
  ON_COMMAND(ID_NET_SHOW_SOURCES, &CDlgMEGSourceScan06Netwk::OnShowNeuronetSources)
  ON_COMMAND(ID_NET_SHOW_AXES, &CDlgMEGSourceScan06Netwk::OnShowNeuronetAxes)
  ON_COMMAND(ID_NET_MANAGER, &CDlgMEGSourceScan06Netwk::OnNeuronetManager)
  ON_COMMAND(ID_NET_3D_SETTINGS, &CDlgMEGSourceScan06Netwk::OnNeuronet3DSettings)
  ON_COMMAND(ID_NET_MATERIAL_BASIC, &CDlgMEGSourceScan06Netwk::OnMaterialBasicLink)
  ON_COMMAND(ID_NET_MATERIAL_POSITIVE, &CDlgMEGSourceScan06Netwk::OnMaterialPositiveLink)
  ON_COMMAND(ID_NET_MATERIAL_NEGATIVE, &CDlgMEGSourceScan06Netwk::OnMaterialNegativeLink)
  ON_COMMAND(ID_NET_2D_SETTINGS, &CDlgMEGSourceScan06Netwk::OnNeuronet2DSettings)
END_MESSAGE_MAP()

CDlgMEGSourceScan06Netwk::~CDlgMEGSourceScan06Netwk() { leaveNet2DViewers(); }

// Takes the slice views off the network set they were added to. The destructor calls it too, while
// the views, which belong to a base class, still exist.
void CDlgMEGSourceScan06Netwk::leaveNet2DViewers() {
  if (!m_pNet2DViewersOf) return;
  // The set is the trial's; it may have gone with its trial, so it is reached only through the
  // current trial, never through the kept pointer alone.
  updateDatasetAndTrial();
  // The kept pointer is only compared until it proves to be the current trial's set, and is used
  // after that. If the trial now has another set, the old one is forgotten without being touched.
  if (m_pTrial && m_pTrial->getFaceVolumSourceCoherenceImageqv(0) == m_pNet2DViewersOf)
    for (CWnd* v : std::initializer_list<CWnd*>{&m_viewCoronal, &m_viewSagittal, &m_viewAxial})
      m_pNet2DViewersOf->viewerAnalyz2DRemove(v, false);
  m_pNet2DViewersOf = nullptr;
}

// Repaints only the axial and the 3D view; switches that concern all the views use
// invalidateViews() instead. FALSE leaves the background unerased, and a view without a window is
// passed over.
void CDlgMEGSourceScan06Netwk::redrawNetworkViews() {
  for (CWnd* w : std::initializer_list<CWnd*>{&m_viewAxial, &m_view3D})
    if (w->GetSafeHwnd()) w->Invalidate(FALSE);
}

// The synchronisation has to come first, since its result decides whether there is a renderer to
// ask for. Callers must expect null.
CVICS3Drenderqv* CDlgMEGSourceScan06Netwk::networkRenderer() {
  return m_view3D.synchNeuronetData() ? m_view3D.getVICS3Drenderqv(0) : nullptr;
}

void CDlgMEGSourceScan06Netwk::OnShowNeuronet() {
  if (GetSafeHwnd()) UpdateData(TRUE);
  // The switch turns even when there is no network. The 3D view then keeps its old value and a
  // message appears; the next call that finds data assigns the switch again, so the two agree from
  // then on.
  m_switches.showNetwork = m_switches.showNetwork ? 0 : 1;
  if (m_view3D.synchNeuronetData())
    m_view3D.m_iShowNeuronet = m_switches.showNetwork;
  else
    AfxMessageBox(kNoNetwork);
  // The switch is the slice views' too: all four are drawn again.
  invalidateViews(FALSE);
}

void CDlgMEGSourceScan06Netwk::OnShowNeuronetFiducials() {
  m_switches.showNetworkFiducials = m_switches.showNetworkFiducials ? 0 : 1;
  // The window's switch leads and the renderer receives its value. With no renderer the switch
  // keeps the new value all the same.
  if (CVICS3Drenderqv* r = networkRenderer()) r->showFiducials = m_switches.showNetworkFiducials;
  invalidateViews(FALSE);
}

void CDlgMEGSourceScan06Netwk::OnShowNeuronetLinks() {
  // The state lives in the renderer alone, unlike the two switches above, so without a renderer
  // nothing turns. The sources and axes commands work the same way.
  if (CVICS3Drenderqv* r = networkRenderer()) r->showConnect = r->showConnect ? 0 : 1;
  redrawNetworkViews();
}

void CDlgMEGSourceScan06Netwk::OnShowNeuronetSources() {
  if (CVICS3Drenderqv* r = networkRenderer()) r->showSources = r->showSources ? 0 : 1;
  redrawNetworkViews();
}

void CDlgMEGSourceScan06Netwk::OnShowNeuronetAxes() {
  if (CVICS3Drenderqv* r = networkRenderer()) r->showAxes = r->showAxes ? 0 : 1;
  redrawNetworkViews();
}

void CDlgMEGSourceScan06Netwk::OnNeuronetManager() {
  CVICS3Drenderqv* r = networkRenderer();
  // A missing renderer and a renderer without a set lead to the same message.
  CFaceVolumSourceCoherenceImageqv* images = r ? r->getFaceVolumSourceCoherenceImage() : nullptr;
  if (!images) {
    AfxMessageBox("No data available!");
    return;
  }
  images->showSamManagerDlg(&m_view3D, nullptr, nullptr, nullptr);
}

void CDlgMEGSourceScan06Netwk::OnNeuronet3DSettings() {
  CVICS3Drenderqv* r = networkRenderer();
  if (!r) {
    AfxMessageBox(kNoNetwork);
    return;
  }
  // The dialog receives the data array held by the 3D view, not this window's own m_pArrMEGData,
  // so it works on what that view is drawing.
  r->showDlgVlmSrcCohShow3DDx(m_view3D.m_pArrayMEData, &m_view3D);
}

void CDlgMEGSourceScan06Netwk::OnMaterialBasicLink() {
  // Basic, positive and negative links each have a material of their own in the renderer, so
  // editing one leaves the other two as they are.
  if (CVICS3Drenderqv* r = networkRenderer()) r->connectMaterial.setUpMaterial(&m_view3D);
}

void CDlgMEGSourceScan06Netwk::OnMaterialPositiveLink() {
  if (CVICS3Drenderqv* r = networkRenderer()) r->connectMaterialPositive.setUpMaterial(&m_view3D);
}

void CDlgMEGSourceScan06Netwk::OnMaterialNegativeLink() {
  if (CVICS3Drenderqv* r = networkRenderer()) r->connectMaterialNegative.setUpMaterial(&m_view3D);
}

void CDlgMEGSourceScan06Netwk::OnNeuronet2DSettings() {
  // The views look up their network first, because the next line tests the pointer the axial view
  // holds afterwards.
  for (CStaticMEGSrcScn2Dqv* v : {&m_viewCoronal, &m_viewSagittal, &m_viewAxial}) v->updateNetwkFace();
  // m_pTrial is used only after updateDatasetAndTrial() has succeeded. Without a network or a
  // trial the command ends silently.
  if (!m_viewAxial.m_pNetImg || !updateDatasetAndTrial()) return;
  CFaceVolumSourceCoherenceImageqv* images = m_pTrial->getFaceVolumSourceCoherenceImageqv(0);
  if (!images) return;
  // The views are added only when the set differs from the one they were last added to, so opening
  // the settings again for the same set does not add them twice.
  if (images != m_pNet2DViewersOf) {
    // Must come before the new set is recorded, as it clears m_pNet2DViewersOf.
    leaveNet2DViewers();
    images->viewerAnalyz2DAdd(&m_viewCoronal);
    images->viewerAnalyz2DAdd(&m_viewSagittal);
    m_pNet2DViewersOf = images;
  }
  // The axial view is not added above; it goes to the dialog as an argument. leaveNet2DViewers()
  // still removes it along with the other two.
  images->showNetDrawSettingDlg(&m_viewAxial, nullptr);
}

// ---- Source-wave networks

BEGIN_MESSAGE_MAP(CDlgMEGSourceScan06Swnt, CDlgMEGSourceScan06Netwk)
  ON_COMMAND(ID_SWNT_SHOW, &CDlgMEGSourceScan06Swnt::OnShowSrcWaveNet)
  ON_COMMAND(ID_SWNT_LINK_DIRECTION, &CDlgMEGSourceScan06Swnt::OnSrcWaveLinkDirection)
  ON_COMMAND(ID_SWNT_LINK_SIZE, &CDlgMEGSourceScan06Swnt::OnSrcWaveLinkSize)
  ON_COMMAND(ID_SWNT_MANAGER, &CDlgMEGSourceScan06Swnt::OnSrcWaveNetManager)
  ON_COMMAND(ID_SWNT_3D_SETTINGS, &CDlgMEGSourceScan06Swnt::OnSrcWaveNet3DSettings)
END_MESSAGE_MAP()

CSrcNet3Drenderqv* CDlgMEGSourceScan06Swnt::srcWaveRenderer() {
  // The source-wave counterpart of networkRenderer(): synchronise first, and return null when that
  // fails.
  return m_view3D.synchSrcWaveNetData() ? m_view3D.getSwNet3Drender(0) : nullptr;
}

void CDlgMEGSourceScan06Swnt::OnSrcWaveNetManager() {
  CSrcNet3Drenderqv* r = srcWaveRenderer();
  // One renderer can be asked for the set of a given trial; the trial here is the 3D view's, so
  // the manager shows the network that belongs to that view.
  CSrcCohFaceqv* set = r ? r->getSrcCohFace(m_view3D.m_pTrial) : nullptr;
  if (!set) {
    AfxMessageBox(kNoSrcWaveNet);
    return;
  }
  set->showDlgSrcCoherenceManager(this, nullptr);
}

void CDlgMEGSourceScan06Swnt::OnSrcWaveNet3DSettings() {
  if (CSrcNet3Drenderqv* r = srcWaveRenderer())
    r->showDlgSettingSrcNet(nullptr, &m_view3D);
  else
    AfxMessageBox(kNoSrcWaveNet);
  // Runs after the message as well, so the views are repainted whether or not the dialog could be
  // opened.
  redrawNetworkViews();
}

void CDlgMEGSourceScan06Swnt::OnShowSrcWaveNet() {
  if (GetSafeHwnd()) UpdateData(TRUE);
  // Turned before the renderer is looked up, so the view's switch changes even when there is no
  // network and only the message follows.
  m_view3D.m_iShowSrcWaveNet = m_view3D.m_iShowSrcWaveNet ? 0 : 1;
  CSrcNet3Drenderqv* r = srcWaveRenderer();
  // The set's own show switch is the field its record keeps as the option flag.
  if (CSrcCohFaceqv* set = r ? r->getSrcCohFace(m_view3D.m_pTrial) : nullptr)
    set->optionFlag = m_view3D.m_iShowSrcWaveNet;
  else
    AfxMessageBox(kNoSrcWaveNet);
  redrawNetworkViews();
}

void CDlgMEGSourceScan06Swnt::OnSrcWaveLinkDirection() {
  if (CSrcNet3Drenderqv* r = srcWaveRenderer()) {
    // The renderer's value leads. The axial view's network, if it has one, takes the result and
    // not a flip of its own, so 2D arrows and 3D directions agree: directLinks 1 becomes 0, and
    // showArrows2D is set to 0 whatever it was.
    r->directLinks = r->directLinks ? 0 : 1;
    if (m_viewAxial.m_pSrcWaveNet) m_viewAxial.m_pSrcWaveNet->showArrows2D = r->directLinks;
  }
  redrawNetworkViews();
}

void CDlgMEGSourceScan06Swnt::OnSrcWaveLinkSize() {
  if (CSrcNet3Drenderqv* r = srcWaveRenderer()) {
    // The same scheme as for the link direction: the renderer turns its switch and the 2D network
    // copies it.
    r->sizeLinks = r->sizeLinks ? 0 : 1;
    if (m_viewAxial.m_pSrcWaveNet) m_viewAxial.m_pSrcWaveNet->linkSizeByValue2D = r->sizeLinks;
  }
  redrawNetworkViews();
}

// ---- Integration

BEGIN_MESSAGE_MAP(CDlgMEGSourceScan07Integrat, CDlgMEGSourceScan06Swnt)
  ON_COMMAND(ID_INT_NETWORK_COORDINATES, &CDlgMEGSourceScan07Integrat::OnNetworkCoordinates)
  ON_COMMAND(ID_INT_MULTI_VOLUME, &CDlgMEGSourceScan07Integrat::OnMultiVolumeOperation)
END_MESSAGE_MAP()

void CDlgMEGSourceScan07Integrat::OnNetworkCoordinates() {
  // Brings m_pMEGData up to date before it is tested below.
  m_view3D.updateMEGData();
  m_view3D.setMultiModalUtilit(m_pMultiModal);
  // Any missing piece ends the command without a message. The trial is tested before it is asked
  // for its network set.
  if (!m_view3D.m_pMEGData || !m_pMultiModal || !m_view3D.m_pTrial) return;
  CFaceVolumSourceCoherenceImageqv* images = m_view3D.m_pTrial->getFaceVolumSourceCoherenceImageqv(0);
  if (!images) return;
  // The callback is this window's 3D view's own, so the dialog redraws this view only.
  m_pMultiModal->showDlgRotateTranslateNet(images, nullptr, m_view3D.m_cbfRefresh);
}

void CDlgMEGSourceScan07Integrat::OnMultiVolumeOperation() {
  // Each missing part has its own message, and structural data is checked first, so with both
  // missing only that message appears.
  if (!m_pFaceAnaData) {
    AfxMessageBox("No structural data!?");
    return;
  }
  if (!m_pAnaDatProcess) {
    AfxMessageBox("Anatomical data processor is NULL");
    return;
  }
  // The same structural set is passed for both data arguments.
  m_pAnaDatProcess->showMultiVolumeOperator(m_pFaceAnaData, m_pFaceAnaData, &m_view3D);
}

// ---- Viewers and overlays

BEGIN_MESSAGE_MAP(CDlgMEGSourceScan08Show, CDlgMEGSourceScan07Integrat)
  ON_COMMAND(ID_SHOW_MSI2D_AXIAL, &CDlgMEGSourceScan08Show::OnMsi2DAxialViewer)
  ON_COMMAND(ID_SHOW_MSI2D_CORONAL, &CDlgMEGSourceScan08Show::OnMsi2DCoronalViewer)
  ON_COMMAND(ID_SHOW_MSI2D_SAGITTAL, &CDlgMEGSourceScan08Show::OnMsi2DSagittalViewer)
  ON_COMMAND(ID_SHOW_MSI3D_VIEWER, &CDlgMEGSourceScan08Show::OnMsi3DViewer)
  ON_COMMAND(ID_WS_SHOW_TOOLTIPS, &CDlgMEGSourceScan08Show::OnShowToolTips)
  ON_COMMAND(ID_SHOW_2D_SELECT_LINES, &CDlgMEGSourceScan08Show::OnShow2DSelectLines)
  ON_COMMAND(ID_SHOW_2D_SELECT_INFO, &CDlgMEGSourceScan08Show::OnShow2DSelectInfo)
  ON_COMMAND(ID_SHOW_3D_INFORMATION, &CDlgMEGSourceScan08Show::OnShow3DInformation)
END_MESSAGE_MAP()

void CDlgMEGSourceScan08Show::openMsi2DViewer(
    CStaticMEGSrcScn2Dqv& view,
    CDialog* (CFaceMsi2DViewer::*open)(CArrayMEDataSetqv*, CFaceAnaDataqv*, CAnaDatProcessqv*, CMultiModalUtilityqv*)) {
  // Each slice view carries its own viewer object, so one plane's viewer may be available while
  // another's is not.
  CFaceMsi2DViewerqv* viewers = view.m_pMsi2DFace;
  if (!viewers) {
    AfxMessageBox("MSI 2D Viewer has not been initialized");
    return;
  }
  // Set before the viewer opens, so the tools are in place when the dialog is created. The member
  // pointer passed by the caller then picks which plane's dialog that is.
  viewers->setSegmentTools(m_pSegTools);
  (viewers->*open)(m_pArrMEGData, m_pFaceAnaData, m_pAnaDatProcess, m_pMultiModal);
}

void CDlgMEGSourceScan08Show::OnMsi2DAxialViewer() {
  // Here and in the two commands below, the view and the function have to name the same plane; the
  // compiler would accept a mixed pair.
  openMsi2DViewer(m_viewAxial, &CFaceMsi2DViewer::showDlgMsi2dViewAxial);
}
void CDlgMEGSourceScan08Show::OnMsi2DCoronalViewer() {
  openMsi2DViewer(m_viewCoronal, &CFaceMsi2DViewer::showDlgMsi2dViewCoronal);
}
void CDlgMEGSourceScan08Show::OnMsi2DSagittalViewer() {
  openMsi2DViewer(m_viewSagittal, &CFaceMsi2DViewer::showDlgMsi2dViewSagittal);
}

void CDlgMEGSourceScan08Show::OnMsi3DViewer() {
  // Unlike the 2D viewers, which hang on the single slice views, this one belongs to the window.
  if (!m_pMsi3DFace) {
    AfxMessageBox("MSI 3D Viewer has not been initialized");
    return;
  }
  m_pMsi3DFace->setSegmentTools(m_pSegTools);
  m_pMsi3DFace->showDlgMSI3DView(m_pArrMEGData, m_pFaceAnaData, m_pAnaDatProcess, m_pMultiModal);
}

void CDlgMEGSourceScan08Show::OnShowToolTips() { m_iShowToolTips = m_iShowToolTips ? 0 : 1; }

// The option is chosen by a pointer to member, so one routine serves any int switch of the slice
// views.
void CDlgMEGSourceScan08Show::flipSliceOption(int CStaticMSI2DView::*option) {
  // Only one view is read: the axial one if it is active, else the coronal one if it has a window,
  // else the sagittal one.
  const CStaticMEGSrcScn2Dqv& from = m_viewAxial.m_bActive      ? m_viewAxial
                                     : m_viewCoronal.GetSafeHwnd() ? m_viewCoronal
                                                                   : m_viewSagittal;
  // The new value is worked out once and written to all the views, so they end up equal even if
  // they differed. With 1 in the view that is read and 0 in another, both become 0; flipping each
  // by itself would keep them apart.
  const int value = from.*option ? 0 : 1;
  for (CStaticMEGSrcScn2Dqv* v : {&m_viewCoronal, &m_viewSagittal, &m_viewAxial}) v->*option = value;
  invalidateViews(FALSE);
}

void CDlgMEGSourceScan08Show::OnShow2DSelectLines() { flipSliceOption(&CStaticMSI2DView::m_iSelectLines); }
void CDlgMEGSourceScan08Show::OnShow2DSelectInfo() { flipSliceOption(&CStaticMSI2DView::m_iSelectInfo); }

void CDlgMEGSourceScan08Show::OnShow3DInformation() {
  m_view3D.m_iShowInfo = m_view3D.m_iShowInfo ? 0 : 1;
  // The window keeps a copy of the 3D view's switch, taken after the flip so that the two agree.
  m_iShow3DInfo = m_view3D.m_iShowInfo;
  redrawNetworkViews();
}

// ---- Menu items

std::vector<afxui::MenuItem> megsrcscn::networkLayerMenu(std::string_view popup) {
  using N = CDlgMEGSourceScan06Netwk;
  using S = CDlgMEGSourceScan06Swnt;
  using I = CDlgMEGSourceScan07Integrat;
  using V = CDlgMEGSourceScan08Show;
  // This popup mixes items of two classes. Source-wave ids are answered in
  // CDlgMEGSourceScan06Swnt, the others in its base class, which the message map chain reaches.
  if (popup == "Neuronet")
    return {
        {N::ID_NET_SHOW, "Show Neural Network", {}},
        {N::ID_NET_SHOW_FIDUCIALS, "Show Neural Network Fiducial Points", {}},
        {N::ID_NET_SHOW_LINKS, "Show Neural Network Links", {}},
        {N::ID_NET_SHOW_SOURCES, "Show Neural Network Sources", {}},
        {N::ID_NET_SHOW_AXES, "Show Neural Network 3D Axes", {}},
        {N::ID_NET_MANAGER, "Neural Network Manager", {}},
        {N::ID_NET_3D_SETTINGS, "Neural Network 3D Settings", {}},
        {N::ID_NET_MATERIAL_BASIC, "Setup Material for Basic Link...", {}},
        {N::ID_NET_MATERIAL_POSITIVE, "Setup Material for Positive Link...", {}},
        {N::ID_NET_MATERIAL_NEGATIVE, "Setup Material for Negative Link...", {}},
        {N::ID_NET_2D_SETTINGS, "Neural Network 2D Settings", {}},
        {S::ID_SWNT_SHOW, "Show Source Wave Network (Virtual Sensor)", {}},
        {S::ID_SWNT_LINK_DIRECTION, "Show Source Wave Link Direction (Virtual Sensor)", {}},
        {S::ID_SWNT_LINK_SIZE, "Show Source Wave Link Size (Weighted Virtual Sensor)", {}},
        {S::ID_SWNT_MANAGER, "Show Source Wave Network Manager (Virtual Sensor)", {}},
        {S::ID_SWNT_3D_SETTINGS, "Show Source Wave Netowrk 3D Settings (Virtual Sensor)", {}},
    };
  // sourceLayerMenu() also has an item for this popup name, so neither list alone is the whole
  // menu.
  if (popup == "Integration")
    return {{I::ID_INT_NETWORK_COORDINATES, "Network Coordinates...", {}},
            {I::ID_INT_MULTI_VOLUME, "Mutiple Structural Data Operation", {}}};
  if (popup == "View")
    return {
        {V::ID_SHOW_2D_SELECT_LINES, "Show 2D Select Lines", {}},
        {V::ID_SHOW_2D_SELECT_INFO, "Show 2D Select Information", {}},
        {V::ID_SHOW_3D_INFORMATION, "Show 3D Information", {}},
        {V::ID_SHOW_MSI3D_VIEWER, "MSI 3D Viewer", {}},
        {V::ID_SHOW_MSI2D_AXIAL, "MSI 2D Axial Viewer", {}},
        {V::ID_SHOW_MSI2D_CORONAL, "MSI 2D Coronal Viewer", {}},
        {V::ID_SHOW_MSI2D_SAGITTAL, "MSI 2D Sagittal Viewer", {}},
    };
  // An unknown popup name gives an empty list, as in sourceLayerMenu().
  return {};
}
