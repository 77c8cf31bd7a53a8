// The source-scan workspace window: template, menu bar, bindings, the shared redraw steps,
// layout and the frame commands.
#include "render3d/meg_source_scan/DlgMEGSourceScan.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DataExchange.h"
#include "afxui/DialogTemplate.h"
#include "afxui/Keyboard.h"
#include "afxui/Cursor.h"
#include "afxui/Menu.h"
#include "afxui/MessageMap.h"
#include "afxui/MouseInput.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/slice_renderer/AtmDta2DRnd.h"
#include "render3d/volume_source_coherence_show_3d_d3d/VICS3Drender.h"
#include "source/volume_source_coherence_process/FaceVolumSourceCoherenProcess.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <new>
#include <utility>

using namespace megsrcscn;

namespace {

// Builds the workspace window that shows one volume, dataset and source image in three slice views
// and a 3D view. The dialog and menu templates are registered during static initialisation, and
// the constructor ties the views to the window's switches, mouse mode and redraw callback. The
// bind methods pass the document's objects to the views; updateWorkspace fetches the current ones
// again and then fills scroll bars, lists and check boxes. CDlgMEGSourceScan01 holds this shared
// state, and CDlgMEGSourceScanqv maps messages and menu commands onto it. Redrawing goes through
// refreshViews, or through invalidateViews when a repaint is enough.
const afxui::DialogTemplateRegistration kTemplate({
    .id = IDD_WORKSPACE,
    .caption = "Pelmira",
    .cx = 448,
    .cy = 424,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME,
    .controls =
        {
            {IDC_SHOW_MRI, afxui::Control::CheckBox, "MRI", 2, 3, 28, 10},
            {IDC_MRI_LIST, afxui::Control::DropDownList, "", 32, 2, 70, 80, WS_VSCROLL},
            {IDC_SHOW_SRC, afxui::Control::CheckBox, "SRC", 106, 3, 28, 10},
            {IDC_SRC_LIST, afxui::Control::DropDownList, "", 136, 2, 70, 80, WS_VSCROLL},
            {IDC_PREV_SLICE, afxui::Control::PushButton, "<<<", 210, 2, 18, 13},
            {IDC_SLICE_COUNT, afxui::Control::Edit, "", 230, 2, 24, 13, ES_READONLY},
            {IDC_SLICE_INDEX, afxui::Control::Edit, "", 256, 2, 24, 13},
            {IDC_NEXT_SLICE, afxui::Control::PushButton, ">>>", 282, 2, 18, 13},
            {IDC_PLAY, afxui::Control::PushButton, "Play", 302, 2, 22, 13},
            {IDC_APPLY, afxui::Control::PushButton, "Apply", 326, 2, 22, 13},
            {IDC_SHOW_MEG, afxui::Control::CheckBox, "MEG", 350, 3, 24, 10},
            {IDC_SHOW_EEG, afxui::Control::CheckBox, "EEG", 376, 3, 24, 10},
            {IDC_REFRESH, afxui::Control::PushButton, "Refresh", 402, 2, 22, 13},
            {IDC_MEASURE, afxui::Control::PushButton, "Measure", 426, 2, 22, 13},
            {IDC_VIEW_CORONAL, afxui::Control::Text, "", 0, 19, 223, 193, SS_NOTIFY},
            {IDC_VIEW_SAGITTAL, afxui::Control::Text, "", 224, 19, 223, 193, SS_NOTIFY},
            {IDC_VIEW_AXIAL, afxui::Control::Text, "", 0, 226, 223, 181, SS_NOTIFY},
            {IDC_VIEW_3D, afxui::Control::Text, "", 224, 227, 223, 195, SS_NOTIFY},
            {IDC_LABEL_ANTERIOR, afxui::Control::Text, "Anterior", 0, 213, 30, 10},
            {IDC_SCROLL_CORONAL, afxui::Control::ScrollBar, "", 30, 213, 165, 10},
            {IDC_LABEL_POSTERIOR, afxui::Control::Text, "Posterior", 195, 213, 28, 10},
            {IDC_LABEL_RIGHT, afxui::Control::Text, "Right", 224, 213, 22, 10},
            {IDC_SCROLL_SAGITTAL, afxui::Control::ScrollBar, "", 246, 213, 181, 10},
            {IDC_LABEL_LEFT, afxui::Control::Text, "Left", 427, 213, 20, 10},
            {IDC_LABEL_INFERIOR, afxui::Control::Text, "Inferior", 0, 410, 28, 10},
            {IDC_SCROLL_AXIAL, afxui::Control::ScrollBar, "", 28, 410, 165, 10},
            {IDC_LABEL_SUPERIOR, afxui::Control::Text, "Superior", 193, 410, 30, 10},
        },
    .menu = kMenuWorkspace,
});

// The frame's items, then those of the command layers, popup by popup.
afxui::MenuItem popupOf(const char* title, std::vector<afxui::MenuItem> frameFirst, std::vector<afxui::MenuItem> frameLast = {}) {
  // The title is also what each layer is asked with, and all it has to choose its items by, so a
  // caption changed here must be matched in the layers. The order within a popup is fixed:
  // frameFirst, sensor, source, network, file, frameLast. Exit therefore ends the File popup
  // whatever the layers add.
  afxui::MenuItem popup{0, title, std::move(frameFirst)};
  for (auto* layer : {&sensorLayerMenu, &sourceLayerMenu, &networkLayerMenu, &fileLayerMenu})
    for (auto& item : (*layer)(title)) popup.items.push_back(std::move(item));
  for (auto& item : frameLast) popup.items.push_back(std::move(item));
  return popup;
}

// Registered under the id that the dialog template names as its menu. An entry with id 0 is a
// submenu, such as Set Zoom, and sends no command of its own.
const afxui::MenuTemplateRegistration kMenu({
    .id = kMenuWorkspace,
    .items = {popupOf("File", {}, {{ID_WS_EXIT, "Exit", {}}}),
              popupOf("View",
                      {{ID_WS_REFRESH, "Refresh", {}},
                       {ID_WS_AUTOFIT_COLOUR, "Autofit Color", {}},
                       {ID_WS_AUTOFIT_PLACE, "Autofit Place", {}},
                       {ID_WS_AUTOFIT_SIZE, "Autofit Size", {}},
                       {ID_WS_SET_CENTER, "Set Center", {}},
                       {0, "Set Zoom", {{ID_WS_ZOOM1, "Zoom 1", {}}, {ID_WS_ZOOM2, "Zoom 2", {}}, {ID_WS_ZOOM3, "Zoom 3", {}}}},
                       {kCmd3DReset, "Reset 3D", {}},
                       {ID_WS_BACKGROUND, "Background Color", {}},
                       {ID_WS_SHOW_TOOLTIPS, "Show Tool Tips", {}}}),
              popupOf("Electrode", {}), popupOf("Sensor", {}), popupOf("Source", {}), popupOf("Structure", {}),
              popupOf("Neuronet", {}),
              popupOf("Integration", {}, {{ID_WS_MERGED_SOURCES, "Show Merged Source Images", {}}})},
});

// Indexed by a condition, false giving 0 and true 1, so a state that is not already a bool has to
// be compared with 0 first: a raw 2 would read past the end.
constexpr UINT kCheck[2] = {MF_BYCOMMAND | MF_UNCHECKED, MF_BYCOMMAND | MF_CHECKED};
constexpr UINT kEnable[2] = {MF_BYCOMMAND | MF_GRAYED, MF_BYCOMMAND | MF_ENABLED};

// The most recently constructed workspace, for the plain redraw callback.
CDlgMEGSourceScan01* g_latest = nullptr;

// The slice views' plain redraw callbacks: one function per slot, each naming the living window
// that took it, so that a dialog holding one redraws that window and never another.
constexpr int kSlots = 8;
// A plain function pointer cannot carry a window, so each slot has its own function and this table
// says which window that function serves. An empty entry is a free slot.
std::array<CDlgMEGSourceScan01*, kSlots> g_slotWindows{};

// The window is looked up at the time of the call. The destructor empties its entry, so a callback
// kept beyond the window's life finds null and returns 0.
template <int N>
int redrawSlot(bool erase) {
  CDlgMEGSourceScan01* w = g_slotWindows[N];
  return w ? w->refreshViews(erase) : 0;
}
// Expands into the addresses of redrawSlot<0> to redrawSlot<7>, so kSlots alone sets how many
// functions exist.
template <int... N>
constexpr std::array<int (*)(bool), kSlots> redrawSlots(std::integer_sequence<int, N...>) {
  return {&redrawSlot<N>...};
}
constexpr std::array<int (*)(bool), kSlots> kRedrawSlots = redrawSlots(std::make_integer_sequence<int, kSlots>());

// Places a label with its own size at (x, top), or right-aligned to x; its rectangle.
CRect placeLabel(CWnd& label, int x, int top, bool rightAligned) {
  // A label without a window gives an empty rectangle at the given point, and the scroll bar then
  // takes the space the label would have used.
  if (!label.GetSafeHwnd()) return CRect(x, top, x, top);
  CRect r;
  label.GetWindowRect(&r);
  const int w = r.Width(), h = r.Height();
  // A label 30 wide placed at x = 200 covers 170 to 200 when right-aligned and 200 to 230
  // otherwise.
  const CRect placed = rightAligned ? CRect(x - w, top, x, top + h) : CRect(x, top, x + w, top + h);
  label.MoveWindow(&placed);
  return placed;
}

void placeBetween(CWnd& bar, int left, int right, const CRect& labels) {
  // The bar takes its top and height from the label's rectangle. In a narrow window the labels can
  // overlap, which would make the width negative, so it stops at 0.
  if (bar.GetSafeHwnd()) bar.MoveWindow(left, labels.top, std::max(0, right - left), labels.Height());
}

}  // namespace

int workspaceRedrawCallback(bool erase) { return g_latest ? g_latest->refreshViews(erase) : 0; }

// ---- CDlgMEGSourceScan01

CDlgMEGSourceScan01::CDlgMEGSourceScan01() : CDialog(IDD_WORKSPACE) {
  // Owned by the window and deleted in the destructor.
  m_pSrcCohProcess = new CFaceVolumSourceCoherenProcessqv;
  m_view3D.m_faceMsiRnd.setDefaultSfcRndStep(4);
  // The 3D view gets copies of the switches, whereas the slice views below get a pointer to them.
  // A later change to m_switches reaches the slice views by itself but has to be passed on to the
  // 3D view.
  m_view3D.m_iShowSources = m_switches.showSources;
  m_view3D.m_iShowSourceFiducials = m_switches.showSourceFiducials;
  m_view3D.m_iShowAllSources = m_switches.showAllSources;
  m_view3D.m_iShowInLatency = m_switches.showSourceInLatency;
  m_view3D.m_pWorkspace = this;
  m_view3D.m_pWndOwner = this;

  g_latest = this;
  // Takes the first free slot. With eight windows alive none is left, and m_pfnRedraw keeps the
  // value it had.
  for (int k = 0; k < kSlots; ++k)
    if (!g_slotWindows[size_t(k)]) {
      g_slotWindows[size_t(k)] = this;
      m_pfnRedraw = kRedrawSlots[size_t(k)];
      break;
    }
  const int planes[3] = {msi2d::kPlaneCoronal, msi2d::kPlaneSagittal, msi2d::kPlaneAxial};
  CStaticMEGSrcScn2Dqv* views[3] = {&m_viewCoronal, &m_viewSagittal, &m_viewAxial};
  for (int k = 0; k < 3; ++k) {
    views[k]->m_iPlane = planes[k];
    views[k]->m_pSwitches = &m_switches;
    views[k]->m_piMouseMode = &m_iMouseMode;
    views[k]->m_pOwner = this;
    // Must come after the slot search, since the pointer is copied here and a later change would
    // not reach the view.
    views[k]->m_pfnRedraw = m_pfnRedraw;
    // Capturing this is sound because the views are members of the window and end with it.
    views[k]->m_redrawAll = [this] { invalidateViews(FALSE); };
  }
}

CDlgMEGSourceScan01::~CDlgMEGSourceScan01() {
  // The redraw entries are cleared before anything is torn down, so a callback arriving during
  // destruction no longer reaches this window. When the latest window goes, g_latest becomes null
  // and does not fall back to an older one.
  if (g_latest == this) g_latest = nullptr;
  for (CDlgMEGSourceScan01*& w : g_slotWindows)
    if (w == this) w = nullptr;
  if (GetSafeHwnd() && m_timerId) KillTimer(m_timerId);
  if (m_comboMri.GetSafeHwnd()) m_comboMri.DestroyWindow();
  if (m_comboSrc.GetSafeHwnd()) m_comboSrc.DestroyWindow();
  if (m_btnPlay.GetSafeHwnd()) m_btnPlay.DestroyWindow();
  delete m_pSrcCohProcess;
  m_pSrcCohProcess = nullptr;
  for (CWnd* w : std::initializer_list<CWnd*>{&m_lblAnterior, &m_lblPosterior, &m_lblRight, &m_lblLeft, &m_lblInferior,
                                               &m_lblSuperior, &m_scrollCoronal, &m_scrollSagittal, &m_scrollAxial,
                                               &m_view3D, &m_viewCoronal, &m_viewSagittal, &m_viewAxial})
    if (w->GetSafeHwnd()) w->DestroyWindow();
  // The renderer is the facade's: it must not keep showing the placeholder that goes with us.
  if (m_pRnd && m_placeholder && m_pRnd->anaData == m_placeholder.get()) m_pRnd->anaData = nullptr;
}

void CDlgMEGSourceScan01::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // The first exchange, made while the dialog initialises, attaches these members to the
  // template's controls. Before that they have no window, which is why so many methods here test
  // GetSafeHwnd.
  DDX_Control(pDX, IDC_VIEW_CORONAL, m_viewCoronal);
  DDX_Control(pDX, IDC_VIEW_SAGITTAL, m_viewSagittal);
  DDX_Control(pDX, IDC_VIEW_AXIAL, m_viewAxial);
  DDX_Control(pDX, IDC_VIEW_3D, m_view3D);
  DDX_Control(pDX, IDC_SCROLL_CORONAL, m_scrollCoronal);
  DDX_Control(pDX, IDC_SCROLL_SAGITTAL, m_scrollSagittal);
  DDX_Control(pDX, IDC_SCROLL_AXIAL, m_scrollAxial);
  DDX_Control(pDX, IDC_LABEL_ANTERIOR, m_lblAnterior);
  DDX_Control(pDX, IDC_LABEL_POSTERIOR, m_lblPosterior);
  DDX_Control(pDX, IDC_LABEL_RIGHT, m_lblRight);
  DDX_Control(pDX, IDC_LABEL_LEFT, m_lblLeft);
  DDX_Control(pDX, IDC_LABEL_INFERIOR, m_lblInferior);
  DDX_Control(pDX, IDC_LABEL_SUPERIOR, m_lblSuperior);
  DDX_Control(pDX, IDC_PLAY, m_btnPlay);
  DDX_Control(pDX, IDC_MRI_LIST, m_comboMri);
  DDX_Control(pDX, IDC_SRC_LIST, m_comboSrc);
  if (m_pMEGData) {
    // The settings are exchanged through a copy, which is stored back only when saving; filling
    // the controls leaves the dataset's settings untouched.
    CDatasetDisplay d = m_pMEGData->getDisplaySettings();
    DDX_Check(pDX, IDC_SHOW_MEG, d.sensors.showSensors);
    DDX_Check(pDX, IDC_SHOW_EEG, d.electrodes.showElectrodes);
    if (pDX->m_bSaveAndValidate) m_pMEGData->setDisplaySettings(d);
  }
  if (m_view3D.m_pAnaData) {
    int shown = m_view3D.m_pAnaData->show3DWord;
    DDX_Check(pDX, IDC_SHOW_MRI, shown);
    m_view3D.m_pAnaData->show3DWord = shown;
  }
  int sources = m_switches.showSources;
  DDX_Check(pDX, IDC_SHOW_SRC, sources);
  m_switches.showSources = sources;
  long long index = m_llTimeSlice, count = m_llTimeSlices;
  DDX_Text(pDX, IDC_SLICE_INDEX, index);
  DDX_Text(pDX, IDC_SLICE_COUNT, count);
  m_llTimeSlice = index;
  m_llTimeSlices = count;
}

void CDlgMEGSourceScan01::invalidateViews(BOOL erase) {
  // Views without a window are skipped, so this can be called before the dialog is created.
  for (CWnd* w : std::initializer_list<CWnd*>{&m_viewAxial, &m_viewCoronal, &m_viewSagittal, &m_view3D})
    if (w->GetSafeHwnd()) w->Invalidate(erase);
}

int CDlgMEGSourceScan01::updateDatasetAndTrial() {
  // Index -1 asks for the current session. Without a list the dataset bound earlier is kept and
  // only its trial is looked up again.
  if (m_pArrMEGData) m_pMEGData = m_pArrMEGData->getSessionData(-1);
  m_pTrial = m_pMEGData ? m_pMEGData->getTrialqv(-1) : nullptr;
  return m_pTrial ? 1 : 0;
}

int CDlgMEGSourceScan01::refreshViews(bool erase) {
  // Without erase the views are merely asked to repaint. With it the 3D scene is made anew or
  // marked for that, and its colours are refitted to the data, so it is the call to use after a
  // change that a repaint alone would not show.
  if (erase) {
    if (m_pRnd) m_pRnd->_clean3BMhdr();
    // The scene is made again at once when it exists; otherwise the first paint makes it.
    if (m_view3D.m_pM3D) {
      m_view3D.refreshView(true);
    } else {
      m_view3D.releaseM3D();
      m_view3D.autofitColor2MeasureData(nullptr);
      m_view3D.m_iSourceRefresh = 1;
    }
  }
  invalidateViews(erase ? TRUE : FALSE);
  return 1;
}

int CDlgMEGSourceScan01::autofitSensorColor() {
  if (!updateDatasetAndTrial()) return 0;
  INT64 first = 0, last = 0;
  m_pMEGData->getSelect(first, last);
  // Both extremes start at 0, so hi never falls below 0 and lo never rises above it. If all values
  // are positive, lo stays 0 and the negative side keeps its defaults.
  double lo = 0, hi = 0;
  const int channels = m_pTrial->getTotalChannel();
  for (int c = 0; c < channels; ++c) {
    CMDChannelqv* channel = m_pTrial->getChannel(c);
    const double* samples = m_pTrial->getChannMEGData(c);
    // Only the first selected sample of each channel is read. Channels without data, or too short
    // to reach that sample, are left out, which keeps the index below in range.
    if (!channel || !samples || first < 0 || first >= m_pTrial->getTotalSample(c)) continue;
    if (!channel->isMEGMeasureChannel()) continue;
    lo = std::min(lo, samples[first]);
    hi = std::max(hi, samples[first]);
  }
  // A side without values keeps step 1 and threshold 0; the tests for 0 below also prevent a
  // division by zero.
  double up = 1, down = 1;
  if (channels > 0 && hi != 0) {
    // The threshold becomes 70% of the peak and the step spreads 512 over the remaining 30%. For
    // hi = 1000 the step is 512 / 300, about 1.71, and the threshold 700. The step must be
    // computed first, because the next line lowers hi.
    up = std::fabs(512 / (0.3 * hi));
    hi -= 0.3 * hi;
  }
  if (lo != 0) {
    // The same for the negative side, where fabs keeps the step positive: lo = -500 gives 512 /
    // 150, about 3.41, and a threshold of -350.
    down = std::fabs(512 / (0.3 * lo));
    lo -= 0.3 * lo;
  }
  CDatasetDisplay d = m_pMEGData->getDisplaySettings();
  d.sensors.colours2D.thresholdPositive = hi;
  d.sensors.colours2D.thresholdNegative = lo;
  d.sensors.colours2D.stepPositive = up;
  d.sensors.colours2D.stepNegative = down;
  m_pMEGData->setDisplaySettings(d);
  return 1;
}

int CDlgMEGSourceScan01::autofit2DViews() {
  m_viewCoronal.autoFit2DShow();
  m_viewSagittal.autoFit2DShow();
  m_viewAxial.autoFit2DShow();
  invalidateViews(FALSE);
  return 1;
}

int CDlgMEGSourceScan01::bindDatasetList(CArrayMEDataSetqv* list) {
  m_pArrMEGData = list;
  m_view3D.setCbfGetMEGData(list);
  for (CStaticMEGSrcScn2Dqv* v : {&m_viewCoronal, &m_viewSagittal, &m_viewAxial}) v->m_pArrMEGData = list;
  if (!list) return 1;
  m_pMEGData = list->getSessionData(-1);
  m_view3D.m_pMEGData = m_pMEGData;
  for (CStaticMEGSrcScn2Dqv* v : {&m_viewCoronal, &m_viewSagittal, &m_viewAxial}) v->setMegData(m_pMEGData);
  return 1;
}

int CDlgMEGSourceScan01::bindAnaData(CFaceAnaDataqv* list) {
  m_pFaceAnaData = list;
  if (!list) {
    for (CStaticMEGSrcScn2Dqv* v : {&m_viewCoronal, &m_viewSagittal, &m_viewAxial}) v->m_pFaceAnaData = nullptr;
    m_view3D.setFaceAna(nullptr);
    return 0;
  }
  CAnaDataqv* volume = list->getAnaData(-1);
  // The list handed to the views, kept apart from list because it becomes null while the
  // placeholder is shown.
  CFaceAnaDataqv* viewList = list;
  if (!volume) {
    // The document has no volume: the views show a placeholder of the window's own, which
    // never enters the document (the views are not bound to the list meanwhile, since they
    // would read its missing current volume).
    if (!m_placeholder) {
      // The nothrow form returns null when memory runs out, so the message below is reached
      // instead of an exception leaving the method.
      m_placeholder.reset(new (std::nothrow) CAnaDataqv);
      if (!m_placeholder) {
        AfxMessageBox("Initialize structure image error!");
        return 0;
      }
      if (m_pRnd) m_pRnd->anaData = m_placeholder.get();
      updateDatasetAndTrial();
      // The placeholder is first sized from the dataset. With no trial, no renderer or a refusal
      // by that call, the empty standard volume is used instead. The renderer was pointed at the
      // placeholder just before, so the call works on it and not on an earlier volume.
      if (!m_pTrial || !m_pRnd || !m_pRnd->setMEG2AnaWHDFids(m_pMEGData)) m_placeholder->initEmptyStandard();
    }
    volume = m_placeholder.get();
    viewList = nullptr;
  }
  for (CStaticMEGSrcScn2Dqv* v : {&m_viewCoronal, &m_viewSagittal, &m_viewAxial}) v->m_pFaceAnaData = viewList;
  m_view3D.setFaceAna(viewList);
  m_pAnaData = volume;
  // The renderer, the slice views and the 3D view must all hold the same volume, so a new user of
  // m_pAnaData has to be added to this group of assignments.
  if (m_pRnd) m_pRnd->anaData = volume;
  for (CStaticMEGSrcScn2Dqv* v : {&m_viewCoronal, &m_viewSagittal, &m_viewAxial}) {
    v->m_pAnaData = volume;
    v->m_pRnd = m_pRnd;
  }
  m_view3D.m_pAnaData = volume;
  // Freed last, once the renderer and the views point to the real volume. Resetting it earlier
  // would leave them holding a deleted object for a while.
  if (volume != m_placeholder.get()) m_placeholder.reset();
  return 1;
}

int CDlgMEGSourceScan01::updateCurrentVolume() {
  // Rebinds only when the document's current volume differs from the one shown. If there is none
  // but a placeholder exists, the placeholder stays; with neither, the pointer is dropped and 0 is
  // returned.
  if (m_pFaceAnaData) {
    CAnaDataqv* current = m_pFaceAnaData->getAnaData(-1);
    if (current && current != m_pAnaData)
      bindAnaData(m_pFaceAnaData);  // the document's volume replaces the placeholder
    else if (!current && !m_placeholder)
      m_pAnaData = nullptr;
  } else if (m_view3D.m_pFaceAnaData) {
    // With no list of its own the window takes over the one held by the 3D view and binds it
    // everywhere.
    bindAnaData(m_view3D.m_pFaceAnaData);
  }
  return m_pAnaData ? 1 : 0;
}

int CDlgMEGSourceScan01::bindSourceImage() {
  updateDatasetAndTrial();
  m_pSrcFace = m_pTrial ? m_pTrial->getVolumeSrcFaceqv(false) : nullptr;
  // Passed on even when null, so the views do not keep the source face of a previous trial. The 0
  // returned below thus means there are no images to show, not that nothing changed.
  for (CStaticMEGSrcScn2Dqv* v : {&m_viewCoronal, &m_viewSagittal, &m_viewAxial}) v->m_pSrcFace = m_pSrcFace;
  m_view3D.m_pFaceSam = m_pSrcFace;
  if (!m_pSrcFace || m_pSrcFace->getTotalSamFiles() <= 0) return 0;
  m_pSrcFace->dlgImgSettingAdd(this);
  return 1;
}

int CDlgMEGSourceScan01::fillSourceList(CFaceVolumSourceImageqv* images) {
  if (!m_comboSrc.GetSafeHwnd()) return 0;
  // Emptied first, since the list is filled again on each update and would otherwise collect
  // duplicates.
  m_comboSrc.ResetContent();
  const int count = images ? images->getTotalSamFiles() : 0;
  if (count <= 0) {
    // A text row keeps the box from being blank, but the result is still 0, so the row is not to
    // be taken for an image.
    m_comboSrc.AddString("No Source");
    m_comboSrc.SetCurSel(0);
    return 0;
  }
  if (count < 2) {
    CVolumSourcImagqv* image = images->getCurrentSam3Dqv();
    m_comboSrc.AddString(image ? image->samName : CString("Empty"));
    m_comboSrc.SetCurSel(0);
    return 1;
  }
  // A missing image still gets a row, which keeps row numbers equal to file indices; the selection
  // below relies on that.
  for (int i = 0; i < count; ++i) {
    CVolumSourcImagqv* image = images->getSam3Dqv(i);
    m_comboSrc.AddString(image ? image->samName : CString("No SrcData"));
  }
  m_comboSrc.SetCurSel(images->getCurrentSamFileID());
  return 1;
}

int CDlgMEGSourceScan01::updateWorkspace() {
  // The order of the steps matters: dataset and trial first, then the source face taken from the
  // trial, then the volume, and the controls last, since they show what the earlier steps found.
  if (updateDatasetAndTrial()) m_switches.sensorActivity = m_pMEGData->getDisplaySettings().sensors.showActiveSensors;
  if (bindSourceImage()) {
    CVolumSourcImagqv* image = m_pSrcFace->getCurrentSam3Dqv();
    m_llTimeSlices = image ? image->getTimeSliceTotal() : 0;
    m_pSrcFace->dlgImgSettingAdd(this);
  }
  for (CStaticMEGSrcScn2Dqv* v : {&m_viewCoronal, &m_viewSagittal, &m_viewAxial}) v->setMegData(m_pMEGData);
  m_view3D.m_pMEGData = m_pMEGData;

  // updateCurrentVolume returns 1 only with m_pAnaData set, which the dereference below depends
  // on.
  if (m_pFaceAnaData && updateCurrentVolume()) {
    CAnaDataqv& v = *m_pAnaData;
    if (m_pRnd) {
      m_pRnd->setShowSubjectInfo(0);
      // Coronal slices are numbered along z, sagittal along x and axial along y. The scroll bar
      // table below follows the same pairing, so the two have to be changed together.
      m_pRnd->prepare2Display(int(v.planeZ), msi2d::kPlaneCoronal);
      m_pRnd->prepare2Display(int(v.planeX), msi2d::kPlaneSagittal);
      m_pRnd->prepare2Display(int(v.planeY), msi2d::kPlaneAxial);
    }
    const std::pair<CScrollBar*, std::pair<INT64, INT64>> bars[] = {
        {&m_scrollCoronal, {v.dimZ, v.planeZ}}, {&m_scrollSagittal, {v.dimX, v.planeX}}, {&m_scrollAxial, {v.dimY, v.planeY}}};
    for (const auto& [bar, extent] : bars) {
      if (!bar->GetSafeHwnd()) continue;
      // Positions count from 0: 256 slices give the range 0 to 255, and an empty dimension gives 0
      // to 0 instead of a negative end. The range is set before the position, because a scroll bar
      // limits its position to the current range.
      bar->SetScrollRange(0, int(std::max<INT64>(0, extent.first - 1)), FALSE);
      bar->SetScrollPos(int(extent.second));
    }
  }

  if (CVICS3Drenderqv* network = m_view3D.getVICS3Drenderqv(0)) {
    m_view3D.m_iShowNeuronet = m_switches.showNetwork;
    network->showFiducials = m_switches.showNetworkFiducials;
  }

  fillSourceList(m_pSrcFace);

  if (m_comboMri.GetSafeHwnd()) {
    m_comboMri.ResetContent();
    const int count = m_pFaceAnaData ? m_pFaceAnaData->getTotalVolumeItem() : 0;
    if (!m_pFaceAnaData) {
      m_comboMri.AddString("No MRI/CT");
      m_comboMri.SetCurSel(0);
    } else if (count < 2) {
      CAnaDataqv* current = m_pFaceAnaData->getAnaData(-1);
      m_comboMri.AddString(current ? current->name : CString("Empty"));
      m_comboMri.SetCurSel(0);
    } else {
      // As in the source list, a missing volume still takes a row, so that m_iSelectedMri can
      // serve as the row number.
      for (int i = 0; i < count; ++i) {
        CAnaDataqv* item = m_pFaceAnaData->getAnaData(i);
        m_comboMri.AddString(item ? item->name : CString("No MRI/CT"));
      }
      m_comboMri.SetCurSel(m_iSelectedMri);
    }
  }
  // Comes last so that the boxes and slice numbers show the values set above. It needs the
  // dialog's window, which may not exist yet.
  if (GetSafeHwnd()) UpdateData(FALSE);
  return 1;
}

void CDlgMEGSourceScan01::layoutViews(int cx, int cy) {
  // Two columns 2 pixels apart, with 32 pixels of height kept for the two label rows. For a client
  // area of 802 by 632, w is 400 and h is 300: the upper views end at y = 300, their labels start
  // at 301, the lower views run from 316 to 616, and the last labels start at 617.
  const int w = (cx - 2) / 2, h = (cy - 32) / 2;
  auto place = [](CWnd& view, int left, int top, int right, int bottom) {
    if (view.GetSafeHwnd()) view.MoveWindow(left, top, std::max(0, right - left), std::max(0, bottom - top));
  };
  // The upper views keep their present top edge, which lies below the row of buttons; only their
  // other edges follow the window size. GetWindowRect gives screen coordinates, so they are
  // converted for MoveWindow.
  auto topOf = [this](CWnd& view) {
    if (!view.GetSafeHwnd()) return 0;
    CRect r;
    view.GetWindowRect(&r);
    ScreenToClient(&r);
    return int(r.top);
  };
  place(m_viewCoronal, 0, topOf(m_viewCoronal), w, h);
  CRect a = placeLabel(m_lblAnterior, 0, h + 1, false);
  CRect p = placeLabel(m_lblPosterior, w, h + 1, true);
  placeBetween(m_scrollCoronal, a.Width(), p.left, a);

  place(m_viewSagittal, w + 2, topOf(m_viewSagittal), 2 * w + 2, h);
  CRect r = placeLabel(m_lblRight, w + 2, h + 1, false);
  CRect l = placeLabel(m_lblLeft, 2 * w + 2, h + 1, true);
  // The left end is r.right here but a.Width() in the left column, where the label starts at x = 0
  // and the two are equal.
  placeBetween(m_scrollSagittal, r.right, l.left, r);

  place(m_viewAxial, 0, h + 16, w, 2 * h + 16);
  CRect i = placeLabel(m_lblInferior, 0, 2 * h + 17, false);
  CRect s = placeLabel(m_lblSuperior, w, 2 * h + 17, true);
  placeBetween(m_scrollAxial, i.Width(), s.left, i);

  place(m_view3D, w + 2, h + 16, 2 * w + 2, 2 * h + 16);
}

CWnd* CDlgMEGSourceScan01::viewAt(CPoint point) {
  // The point is in the dialog's client coordinates. PtInRect leaves out the right and bottom
  // edges, so a point there, or in the gap between views, yields null unless another view covers
  // it.
  for (CWnd* v : std::initializer_list<CWnd*>{&m_viewCoronal, &m_viewSagittal, &m_viewAxial, &m_view3D}) {
    if (!v->GetSafeHwnd()) continue;
    CRect r;
    v->GetWindowRect(&r);
    ScreenToClient(&r);
    if (r.PtInRect(point)) return v;
  }
  return nullptr;
}

int CDlgMEGSourceScan01::contextMenuAt(CPoint screenPoint) {
  // ScreenToClient changes its argument in place, hence separate copies: one relative to the
  // dialog for the hit test, one relative to the view for its menu, and the untouched screen point
  // for placing that menu.
  CPoint inWindow = screenPoint;
  ScreenToClient(&inWindow);
  CWnd* view = viewAt(inWindow);
  if (!view) return 0;
  CPoint inView = screenPoint;
  view->ScreenToClient(&inView);
  // Stored before the menu opens, so a command chosen from it can find the point and the view it
  // was called on.
  m_ptLast = inWindow;
  m_pViewUnder = view;
  if (view == &m_view3D) return m_view3D.showContextMenu(screenPoint, inView);
  // The cast holds because viewAt returns only the four views and the 3D one was handled above. A
  // view of another type added there would need its own branch here.
  static_cast<CStaticMEGSrcScn2Dqv*>(view)->showContextMenu(screenPoint, inView);
  return 1;
}

// ---- CDlgMEGSourceScanqv

BEGIN_MESSAGE_MAP(CDlgMEGSourceScanqv, CDlgMEGSourceScan09File)
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSEWHEEL()
  ON_WM_SETCURSOR()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_TIMER()
  ON_WM_INITMENUPOPUP()
  ON_WM_CONTEXTMENU()
  ON_MESSAGE(kMsgSourcesChanged, &CDlgMEGSourceScanqv::OnSourcesChanged)
  ON_BN_CLICKED(IDC_SHOW_MEG, &CDlgMEGSourceScanqv::OnShowMeg)
  ON_COMMAND(ID_WS_REFRESH, &CDlgMEGSourceScanqv::OnRefresh)
  ON_COMMAND(ID_WS_AUTOFIT_PLACE, &CDlgMEGSourceScanqv::OnAutofitPlace)
  ON_COMMAND(ID_WS_BACKGROUND, &CDlgMEGSourceScanqv::OnBackgroundColor)
  ON_COMMAND(ID_WS_AUTOFIT_COLOUR, &CDlgMEGSourceScanqv::OnAutofitColor)
  ON_COMMAND(ID_WS_EXIT, &CDlgMEGSourceScanqv::OnExit)
  ON_COMMAND(ID_WS_AUTOFIT_SIZE, &CDlgMEGSourceScanqv::OnAutofitSize)
  ON_COMMAND(ID_WS_ZOOM1, &CDlgMEGSourceScanqv::OnZoom1)
  ON_COMMAND(ID_WS_ZOOM2, &CDlgMEGSourceScanqv::OnZoom2)
  ON_COMMAND(ID_WS_ZOOM3, &CDlgMEGSourceScanqv::OnZoom3)
  ON_COMMAND(ID_WS_SET_CENTER, &CDlgMEGSourceScanqv::OnSetCenter)
  ON_COMMAND(ID_WS_MERGED_SOURCES, &CDlgMEGSourceScanqv::OnMergedSources)
END_MESSAGE_MAP()

BOOL CDlgMEGSourceScanqv::OnInitDialog() {
  // Must run first: it creates the data exchange that attaches the controls, which the tool tips
  // and updateWorkspace then use.
  CDialog::OnInitDialog();
  SetIcon(LoadIcon(nullptr, MAKEINTRESOURCE(kIconWorkspace)), TRUE);
  if (m_toolTip.Create(this)) {
    if (!m_toolTip.AddTool(this, "Pelmira: a combinaton of  structural images and functional images"))
      std::fputs("Unable to add Dialog to the tooltip\n", stderr);
    const std::pair<int, const char*> tips[] = {
        {IDC_SHOW_MRI, "Show structural images(MRI,CT)"},
        {IDC_SHOW_SRC, "Show functional images(MEG/EEG sources)"},
        {IDC_SHOW_MEG, "Show MEG sensors or EEG electrodes"},
        {IDC_PLAY, "Play or flip multiple source images to show dynamic changes of source imaging or functional "
                   "activation/activity"},
        {IDC_MEASURE, "Measure the source pixels pointed by mouse, one pixel may have multiple-values in source imaging"},
    };
    // An id without a control in the dialog is skipped, so a removed button needs no change here.
    for (const auto& [id, text] : tips)
      if (CWnd* control = GetDlgItem(id)) m_toolTip.AddTool(control, text);
    m_toolTip.Activate(TRUE);
  }
  routePointer();
  m_iCreated = 1;
  updateWorkspace();
  return TRUE;
}

BOOL CDlgMEGSourceScanqv::PreTranslateMessage(MSG* message) {
  // Key presses go to the 3D view first, wherever the focus is. A key it claims reaches neither
  // the tool tips nor the dialog's own handling, in which Escape would cancel.
  if (message->message == WM_KEYDOWN && m_view3D.GetSafeHwnd() && m_view3D.PreTranslateMessage(message)) return TRUE;
  // The tip control sees mouse movement over the dialog's children only through these relayed
  // messages.
  if (m_iShowToolTips && m_toolTip.GetSafeHwnd()) m_toolTip.RelayEvent(message);
  return CDialog::PreTranslateMessage(message);
}

// Hides the window without ending the dialog, so its bindings and settings are still there when it
// is shown again.
void CDlgMEGSourceScanqv::OnCancel() { ShowWindow(SW_HIDE); }

void CDlgMEGSourceScanqv::OnSize(UINT, int cx, int cy) {
  // Size messages can arrive before the controls are attached; the layout helpers then skip the
  // views, labels and bars that have no window.
  layoutViews(cx, cy);
  OnAutofitPlace();
}

// The whole menu bar is updated, not just the popup being opened, because the commands are spread
// over several popups and MF_BYCOMMAND finds an id in submenus too.
void CDlgMEGSourceScanqv::OnInitMenuPopup(CMenu*, UINT, BOOL) { initMenuState(GetMenu()); }

void CDlgMEGSourceScanqv::OnContextMenu(CWnd*, CPoint point) { contextMenuAt(point); }

void CDlgMEGSourceScanqv::initMenuState(CMenu* menu) {
  if (!menu) return;
  for (UINT id : {UINT(ID_WS_REFRESH), UINT(ID_WS_AUTOFIT_COLOUR), UINT(ID_WS_AUTOFIT_PLACE)})
    menu->EnableMenuItem(id, kEnable[1]);
  menu->CheckMenuItem(ID_WS_SHOW_TOOLTIPS, kCheck[m_iShowToolTips != 0]);
  menu->CheckMenuItem(ID_WS_AUTOFIT_PLACE, kCheck[m_iAutofitPlace != 0]);
  // Without a renderer the condition is false, so this item and the next are shown unchecked.
  menu->CheckMenuItem(ID_WS_AUTOFIT_SIZE, kCheck[m_pRnd && m_pRnd->autoZoom != 0]);
  menu->CheckMenuItem(ID_WS_MERGED_SOURCES, kCheck[m_pRnd && m_pRnd->mergeMriSam != 0]);
  initMenuSensor(menu);
  initMenuSource(menu);
  initMenuStructure(menu);
}

void CDlgMEGSourceScanqv::OnTimer(UINT_PTR id) {
  // Only timer 100 drives the playback; other ids are ignored.
  if (id == 100) playbackTick();
}

LRESULT CDlgMEGSourceScanqv::OnSourcesChanged(WPARAM, LPARAM) {
  // Only the list is refilled, from the face already bound. The message parameters are not read.
  fillSourceList(m_pSrcFace);
  return 1;
}

void CDlgMEGSourceScanqv::OnShowMeg() {
  m_view3D.updateMEGData();
  if (CMEGDataqv* data = m_view3D.m_pMEGData) {
    CDatasetDisplay d = data->getDisplaySettings();
    // The stored setting is flipped without reading the check box. UpdateData below then sets the
    // box from the stored value, so the dataset decides what is shown.
    d.sensors.showSensors = d.sensors.showSensors ? 0 : 1;
    data->setDisplaySettings(d);
  }
  UpdateData(FALSE);
  invalidateViews(TRUE);
}

void CDlgMEGSourceScanqv::OnRefresh() {
  BeginWaitCursor();
  if (m_viewAxial.m_iAutofitPlace) autofit2DViews();
  m_view3D.releaseM3D();
  if (m_view3D.GetSafeHwnd() && m_view3D.m_pM3D) m_view3D.snsSrc3Dinit(&m_view3D);
  m_view3D.autofitColor2MeasureData(nullptr);
  m_view3D.m_iSourceRefresh = 1;
  EndWaitCursor();
  OnAutofitPlace();
}

void CDlgMEGSourceScanqv::OnAutofitPlace() {
  // A hidden window returns before the setting is flipped, so size messages that come before the
  // window is first shown leave it as it was.
  if (!IsWindowVisible()) return;
  m_iAutofitPlace = m_iAutofitPlace ? 0 : 1;
  for (CStaticMEGSrcScn2Dqv* v : {&m_viewCoronal, &m_viewSagittal, &m_viewAxial}) v->m_iAutofitPlace = m_iAutofitPlace;
  if (m_iAutofitPlace) autofit2DViews();
  invalidateViews(TRUE);
}

void CDlgMEGSourceScanqv::OnBackgroundColor() {
  // The dialog opens with the coronal view's colour, which can stand for the others because all
  // three are set together below. Cancelling changes nothing.
  CColorDialog dialog(m_viewCoronal.m_clrBackground, 0, this);
  if (dialog.DoModal() != IDOK) return;
  for (CStaticMEGSrcScn2Dqv* v : {&m_viewCoronal, &m_viewSagittal, &m_viewAxial}) v->m_clrBackground = dialog.GetColor();
  refreshViews(true);
}

void CDlgMEGSourceScanqv::OnAutofitColor() {
  // The 3D colour refit of the refresh writes the dataset's colour steps too: the 2D fit comes
  // after it, so that the range this command fits is the one kept.
  refreshViews(true);
  autofitSensorColor();
  invalidateViews(TRUE);
}

void CDlgMEGSourceScanqv::OnExit() { ShowWindow(SW_HIDE); }

void CDlgMEGSourceScanqv::OnAutofitSize() {
  // Flips the renderer's own flag, which initMenuState reads for the check mark, so no copy of it
  // has to be kept in step.
  if (m_pRnd) m_pRnd->autoZoom = m_pRnd->autoZoom ? 0 : 1;
  invalidateViews(TRUE);
}

void CDlgMEGSourceScanqv::setZoom(float zoom) {
  if (m_pRnd) {
    // A chosen zoom switches automatic sizing off, so Autofit Size appears unchecked when the menu
    // is next opened. The three zoom commands use factors 0.5, 1 and 2.
    m_pRnd->autoZoom = 0;
    m_pRnd->set3PlaneZoom(zoom);
  }
  invalidateViews(TRUE);
}

void CDlgMEGSourceScanqv::OnZoom1() { setZoom(0.5f); }
void CDlgMEGSourceScanqv::OnZoom2() { setZoom(1.0f); }
void CDlgMEGSourceScanqv::OnZoom3() { setZoom(2.0f); }

void CDlgMEGSourceScanqv::OnSetCenter() {
  // The same fit as autofit2DViews, but followed by a refresh with erase, which also renews the 3D
  // scene and refits its colours.
  m_viewSagittal.autoFit2DShow();
  m_viewCoronal.autoFit2DShow();
  m_viewAxial.autoFit2DShow();
  refreshViews(true);
}

void CDlgMEGSourceScanqv::OnMergedSources() {
  // The option is the renderer's: its merged drawing of the slice views reads it.
  if (m_pRnd) m_pRnd->setMergeMriSam(m_pRnd->mergeMriSam ? 0 : 1);
  // Run even without a renderer, in which case the option stays unchanged and the views are just
  // refreshed.
  refreshViews(true);
}
