// The workspace's source-image commands and time-slice playback.
#include "render3d/meg_source_scan/DlgMEGSourceScan.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Menu.h"
#include "afxui/MessageMap.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "display/slice_renderer/AtmDta2DRnd.h"
#include "render3d/msi_3d_viewer/SourceMriConstraint.h"
#include "source/meg_volumetric_localize/MEGVolumetricLocalizeFace.h"
#include "source/meg_volumetric_localize_source_wave/MEGVolumetricLocalizeSrcWaveFace.h"
#include "source/meg_volumetric_localize_spectrum/MEGVolumetricLocalizeSpctmFace.h"
#include "source/volume_source_coherence_process/FaceVolumSourceCoherenProcess.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "source/volume_source_image_process/FaceVlmSrcImgPrcs.h"

#include <algorithm>
#include <string_view>
#include <vector>

using namespace megsrcscn;

namespace {

// Carries out the source-image commands of the workspace window and plays the image's time slices.
// Handlers that work on the image set first call bindSourceImage() and use m_pSrcFace only after
// it succeeds. Stepping, applying and playing a slice all end in showTimeSlice(), which hands the
// index to the image, reads back the one the image settled on and redraws. Playback is a window
// timer; m_timerId and m_iPlaying change together in OnPlay() and stopPlayback(). The menu
// functions list the items whose ids the message map answers, and initMenuSource() greys or checks
// them.
enum : UINT {
  ID_SRC_SHOW = IDC_SHOW_SRC,  // menu item and check box "SRC"
  ID_SRC_SHOW_FIDUCIAL = 2204,
  ID_SRC_SHOW_CURRENT = 2175,
  ID_SRC_IN_LATENCY = 2168,
  ID_SRC_MANAGER = 2169,
  ID_SRC_SETTING = 2170,
  ID_SRC_ANALYSIS = 2173,
  ID_SRC_PEAK_COMPUTE = 2355,
  ID_SRC_PEAK_ANALYZE = 2171,
  ID_SRC_TRANSFORM = 2172,
  ID_SRC_SETUP_SELECTOR = 2174,
  ID_SRC_POST_PROCESS = 2228,
  ID_SRC_COLOR_BAR = 2255,
  ID_SRC_COLOR_BAR_MULTIPLE = 2405,
  ID_SRC_SHOW_SELECTOR = 2236,
  ID_SRC_CHECK = 2403,
  ID_SRC_SHOW_MULTIPLE = 2404,
  ID_SRC_PROCESS = 2414,
  ID_SRC_CONSTRAIN = 2230,
  // The source-imaging front ends, at the end of the "Source" menu.
  ID_SRC_IMAGING_BASIC = 2165,
  ID_SRC_IMAGING_STANDARD = 2166,
  ID_SRC_IMAGING_PROFESSIONAL = 2233,
};

// Must differ from any other timer id used on this window, since SetTimer() with an id already in
// use replaces that timer.
constexpr UINT kTimerPlayback = 100;

// Indexed by a condition: false picks entry 0, true entry 1. Switches are compared with 0 first,
// because a raw value such as 2 would read past the end.
constexpr UINT kCheck[2] = {MF_BYCOMMAND | MF_UNCHECKED, MF_BYCOMMAND | MF_CHECKED};
constexpr UINT kEnable[2] = {MF_BYCOMMAND | MF_GRAYED, MF_BYCOMMAND | MF_ENABLED};

// Turns a switch over and gives its copy the new value.
void flipSwitch(INT32& value, INT32& copy) {
  // Any nonzero value turns to 0. The copy takes the result whatever it held before, so a pair
  // that had drifted apart agrees again: value 1 and copy 0 both end at 0.
  value = value ? 0 : 1;
  copy = value;
}

}  // namespace

// Commands without an entry here go on to the map of CDlgMEGSourceScan03MRI.
BEGIN_MESSAGE_MAP(CDlgMEGSourceScan04Src, CDlgMEGSourceScan03MRI)
  ON_COMMAND(ID_SRC_SHOW, &CDlgMEGSourceScan04Src::OnShowSource)
  ON_COMMAND(ID_SRC_SHOW_FIDUCIAL, &CDlgMEGSourceScan04Src::OnShowSourceFiducial)
  ON_COMMAND(ID_SRC_SHOW_CURRENT, &CDlgMEGSourceScan04Src::OnShowSourceCurrent)
  ON_COMMAND(ID_SRC_IN_LATENCY, &CDlgMEGSourceScan04Src::OnShowSourceInLatency)
  ON_COMMAND(ID_SRC_MANAGER, &CDlgMEGSourceScan04Src::OnSourceManager)
  ON_COMMAND(ID_SRC_SETTING, &CDlgMEGSourceScan04Src::OnSourceSetting)
  ON_COMMAND(ID_SRC_ANALYSIS, &CDlgMEGSourceScan04Src::OnSourceAnalysis)
  ON_COMMAND(ID_SRC_PEAK_COMPUTE, &CDlgMEGSourceScan04Src::OnSourcePeakCompute)
  ON_COMMAND(ID_SRC_PEAK_ANALYZE, &CDlgMEGSourceScan04Src::OnSourcePeakAnalyze)
  ON_COMMAND(ID_SRC_TRANSFORM, &CDlgMEGSourceScan04Src::OnSourceTransform)
  ON_COMMAND(ID_SRC_SETUP_SELECTOR, &CDlgMEGSourceScan04Src::OnSetupSource3DSelector)
  ON_COMMAND(ID_SRC_POST_PROCESS, &CDlgMEGSourceScan04Src::OnPostImagingProcess)
  ON_COMMAND(ID_SRC_COLOR_BAR, &CDlgMEGSourceScan04Src::OnSourceColorBar)
  ON_COMMAND(ID_SRC_COLOR_BAR_MULTIPLE, &CDlgMEGSourceScan04Src::OnSourceColorBarMultiple)
  ON_COMMAND(ID_SRC_SHOW_SELECTOR, &CDlgMEGSourceScan04Src::OnShowSource3DSelector)
  ON_COMMAND(ID_SRC_CHECK, &CDlgMEGSourceScan04Src::OnCheckSources)
  ON_COMMAND(ID_SRC_SHOW_MULTIPLE, &CDlgMEGSourceScan04Src::OnShowMultipleItems)
  ON_COMMAND(ID_SRC_PROCESS, &CDlgMEGSourceScan04Src::OnSourceProcess)
  ON_COMMAND(ID_SRC_CONSTRAIN, &CDlgMEGSourceScan04Src::OnConstrainSources)
  ON_COMMAND(ID_SRC_IMAGING_BASIC, &CDlgMEGSourceScan04Src::OnBasicSourceImaging)
  ON_COMMAND(ID_SRC_IMAGING_STANDARD, &CDlgMEGSourceScan04Src::OnStandardSourceImaging)
  ON_COMMAND(ID_SRC_IMAGING_PROFESSIONAL, &CDlgMEGSourceScan04Src::OnProfessionalSourceImaging)
  ON_BN_CLICKED(IDC_MEASURE, &CDlgMEGSourceScan04Src::OnMeasure)
  ON_BN_CLICKED(IDC_REFRESH, &CDlgMEGSourceScan04Src::OnRefreshSources)
  ON_BN_CLICKED(IDC_PREV_SLICE, &CDlgMEGSourceScan04Src::OnPreviousSlice)
  ON_BN_CLICKED(IDC_NEXT_SLICE, &CDlgMEGSourceScan04Src::OnNextSlice)
  ON_BN_CLICKED(IDC_APPLY, &CDlgMEGSourceScan04Src::OnApplySlice)
  ON_BN_CLICKED(IDC_PLAY, &CDlgMEGSourceScan04Src::OnPlay)
  ON_CBN_SELCHANGE(IDC_SRC_LIST, &CDlgMEGSourceScan04Src::sourceSelectionChanged)
END_MESSAGE_MAP()

std::vector<afxui::MenuItem> megsrcscn::sourceLayerMenu(std::string_view popup) {
  // The popup name is compared exactly, including case.
  if (popup == "Source")
    return {{ID_SRC_SHOW, "Show Source...", {}},
            {ID_SRC_SHOW_FIDUCIAL, "Show Source Fiducial...", {}},
            {ID_SRC_SHOW_CURRENT, "Show Source Current...", {}},
            {ID_SRC_IN_LATENCY, "Show source in latency...", {}},
            {ID_SRC_MANAGER, "Source Manager...", {}},
            {ID_SRC_SETTING, "Source Setting....", {}},
            {ID_SRC_ANALYSIS, "Source Analysis...", {}},
            {ID_SRC_PEAK_COMPUTE, "Source Peak Compute...", {}},
            {ID_SRC_PEAK_ANALYZE, "Source Peak Analyze...", {}},
            {ID_SRC_TRANSFORM, "Source Transform...", {}},
            {ID_SRC_SETUP_SELECTOR, "Setup Source 3D Selector", {}},
            {ID_SRC_POST_PROCESS, "Post-imaging Process", {}},
            {ID_SRC_COLOR_BAR, "Source Color Bar", {}},
            {ID_SRC_COLOR_BAR_MULTIPLE, "Source Color Bar Multiple Items", {}},
            {ID_SRC_SHOW_SELECTOR, "Show Source 3D Selector (Red)", {}},
            {ID_SRC_CHECK, "Check Sources", {}},
            {ID_SRC_SHOW_MULTIPLE, "Show Multiple Items", {}},
            {ID_SRC_PROCESS, "Source Process", {}},
            {0, "", {}},
            {ID_SRC_IMAGING_BASIC, "Basic Source Imaging...", {}},
            {ID_SRC_IMAGING_STANDARD, "Standard Source Imaging...", {}},
            {ID_SRC_IMAGING_PROFESSIONAL, "Professional Source Imaging...", {}}};
  if (popup == "Integration") return {{ID_SRC_CONSTRAIN, "MRI/CT Constrain MEG/EEG", {}}};
  // A popup with no items from this layer gets an empty list, not an error.
  return {};
}

// ---- Menu states and the source list

void CDlgMEGSourceScan04Src::initMenuSource(CMenu* menu) {
  if (!menu) return;
  // Each front end is offered while the window holds it.
  menu->EnableMenuItem(ID_SRC_IMAGING_BASIC, kEnable[m_pLocalize != nullptr]);
  menu->EnableMenuItem(ID_SRC_IMAGING_STANDARD, kEnable[m_pLocalizeSpctm != nullptr]);
  menu->EnableMenuItem(ID_SRC_IMAGING_PROFESSIONAL, kEnable[m_pLocalizeSrcWave != nullptr]);
  // These ids are enabled or greyed as a group. The peak compute, colour bar and process items are
  // not among them; their handlers do nothing when no image set can be bound.
  const UINT tools[] = {ID_SRC_MANAGER, ID_SRC_SETTING, ID_SRC_ANALYSIS, ID_SRC_PEAK_ANALYZE, ID_SRC_TRANSFORM,
                        ID_SRC_SETUP_SELECTOR};
  if (bindSourceImage()) {
    menu->EnableMenuItem(ID_SRC_SHOW, kEnable[1]);
    menu->CheckMenuItem(ID_SRC_SHOW, kCheck[m_switches.showSources != 0]);
    menu->EnableMenuItem(ID_SRC_SHOW_FIDUCIAL, kEnable[1]);
    menu->CheckMenuItem(ID_SRC_SHOW_FIDUCIAL, kCheck[m_switches.showSourceFiducials != 0]);
    menu->EnableMenuItem(ID_SRC_SHOW_CURRENT, kEnable[1]);
    // The test is inverted: the mark stands for "current source only", which is the state where
    // showAllSources is 0.
    menu->CheckMenuItem(ID_SRC_SHOW_CURRENT, kCheck[m_switches.showAllSources == 0]);
    menu->EnableMenuItem(ID_SRC_IN_LATENCY, kEnable[1]);
    menu->CheckMenuItem(ID_SRC_IN_LATENCY, kCheck[m_switches.showSourceInLatency != 0]);
    for (UINT id : tools) menu->EnableMenuItem(id, kEnable[1]);
    // Greyed while the trial had no images, so enabled again once it has some.
    menu->EnableMenuItem(ID_SRC_POST_PROCESS, kEnable[1]);
    return;
  }
  // Show Source and Show Source Fiducial are not greyed here, because their handlers only turn
  // switches and need no image set.
  for (UINT id : tools) menu->EnableMenuItem(id, kEnable[0]);
  for (UINT id : {ID_SRC_SHOW_CURRENT, ID_SRC_IN_LATENCY, ID_SRC_POST_PROCESS}) menu->EnableMenuItem(id, kEnable[0]);
}

// The position in the combo box is used directly as the index into the image set, so the list has
// to be kept in the order of the set.
void CDlgMEGSourceScan04Src::sourceSelectionChanged() {
  // A missing control and an empty selection both give a negative index, and the next line leaves
  // the current image as it is.
  const int selected = m_comboSrc.GetSafeHwnd() ? m_comboSrc.GetCurSel() : CB_ERR;
  if (selected < 0 || !bindSourceImage()) return;
  m_pSrcFace->setCurrentSamFile(selected);
  m_pSrcFace->updateSameFileManager();
  m_pSrcFace->dlgImgSettingSendMsg(kMsgSourcesChanged, this);
  // The slice edits show the newly chosen image's slices.
  if (CVolumSourcImagqv* image = m_pSrcFace->getCurrentSam3Dqv()) {
    m_llTimeSlices = image->getTimeSliceTotal();
    m_llTimeSlice = image->getTimeSliceID();
  }
  refreshViews(true);
  // UpdateData() needs a live window, and this function can then also be called while there is
  // none.
  if (GetSafeHwnd()) UpdateData(FALSE);
}

// ---- Switches

void CDlgMEGSourceScan04Src::OnShowSource() {
  // The window's switch leads and the 3D view's field is the copy.
  flipSwitch(m_switches.showSources, m_view3D.m_iShowSources);
  // The menu item and the check box share one id, so the box is written from the switch here and
  // follows even when the command came from the menu.
  if (GetSafeHwnd()) UpdateData(FALSE);
  refreshViews(true);
}

void CDlgMEGSourceScan04Src::OnShowSourceFiducial() {
  m_switches.showSourceFiducials = m_switches.showSourceFiducials ? 0 : 1;
}

void CDlgMEGSourceScan04Src::OnShowSourceCurrent() {
  // Not a toggle: each call leaves the switch at 0, which initMenuSource() shows as checked.
  m_switches.showAllSources = 0;
  AfxMessageBox("Pelmira can only show current source! MSI 3D viewer can show all visible sources!");
}

void CDlgMEGSourceScan04Src::OnShowSourceInLatency() {
  m_switches.showSourceInLatency = m_switches.showSourceInLatency ? 0 : 1;
  refreshViews(true);
}

void CDlgMEGSourceScan04Src::OnShowSource3DSelector() { m_view3D.OnShowSourceSelectorMS(); }

void CDlgMEGSourceScan04Src::OnCheckSources() {
  // All the views run updateSrcFace() before the refresh, so the redraw works with what they hold
  // afterwards.
  for (CStaticMEGSrcScn2Dqv* v : {&m_viewCoronal, &m_viewSagittal, &m_viewAxial}) v->updateSrcFace();
  m_view3D.updateSrcFace();
  refreshViews(true);
}

void CDlgMEGSourceScan04Src::OnShowMultipleItems() {
  // The 3D view's switch; the slice renderer's multiple-items option follows it.
  flipSwitch(m_view3D.m_iShowAllSources, m_switches.multipleItems);
  refreshViews(true);
}

// ---- The source tools of the image set

void CDlgMEGSourceScan04Src::OnSourceManager() {
  // The bind comes first because m_pSrcFace is used only after it has succeeded. With nothing to
  // bind, the command ends without a message. The redraw callback goes along to the dialog.
  if (bindSourceImage()) m_pSrcFace->showSamManagerDlg(nullptr, nullptr, m_pfnRedraw, nullptr);
}

void CDlgMEGSourceScan04Src::OnSourceSetting() {
  if (!bindSourceImage()) return;
  // The slice views and the 3D view are added to the set before its settings dialog opens, so they
  // are already registered when the dialog starts.
  for (CStaticMEGSrcScn2Dqv* v : {&m_viewAxial, &m_viewCoronal, &m_viewSagittal}) m_pSrcFace->viewerAnalyz2DAdd(v);
  m_pSrcFace->viewer3DAdd(&m_view3D);
  m_pSrcFace->showSamSettingDlg(nullptr, nullptr);
}

void CDlgMEGSourceScan04Src::OnSourceAnalysis() {
  if (bindSourceImage()) m_pSrcFace->showSamAnalyzeDlg(nullptr);
}

void CDlgMEGSourceScan04Src::OnSourcePeakCompute() {
  if (bindSourceImage()) m_pSrcFace->showPeakComputeDlg(nullptr, nullptr, m_pfnRedraw, nullptr);
}

void CDlgMEGSourceScan04Src::OnSourcePeakAnalyze() {
  if (bindSourceImage()) m_pSrcFace->showPeakAnalyzeDlg(nullptr, nullptr, m_pfnRedraw, nullptr);
}

void CDlgMEGSourceScan04Src::OnSourceTransform() {
  if (bindSourceImage()) m_pSrcFace->showSamTransformDlg(nullptr);
}

void CDlgMEGSourceScan04Src::OnSetupSource3DSelector() {
  if (bindSourceImage()) m_pSrcFace->show6DSelectorDlg(nullptr, nullptr);
}

void CDlgMEGSourceScan04Src::OnPostImagingProcess() {
  // The bind is the left operand, so m_pSrcFace has been brought up to date before it is passed
  // on.
  if (bindSourceImage() && m_pSrcCohProcess) m_pSrcCohProcess->showDlgSrcVtxProcess(m_pSrcFace, m_pfnRedraw);
}

void CDlgMEGSourceScan04Src::OnSourceColorBar() {
  if (bindSourceImage()) m_pSrcFace->showSrcImagColorBarDlg();
}

void CDlgMEGSourceScan04Src::OnSourceColorBarMultiple() {
  if (bindSourceImage()) m_pSrcFace->showSrcImagColorBarMltVlmDlg();
}

void CDlgMEGSourceScan04Src::OnSourceProcess() {
  // The processor is tested first, so without one no bind is attempted.
  if (!m_pSrcImgPrcs || !bindSourceImage()) return;
  m_pSrcImgPrcs->showDlgVlmSrcImgPrcs(m_pSrcFace, &m_view3D);
  // The 3D view goes in with the call that opens the dialog; the slice views are handed over one
  // by one after it.
  for (CStaticMEGSrcScn2Dqv* v : {&m_viewAxial, &m_viewCoronal, &m_viewSagittal}) m_pSrcImgPrcs->setviewer(v);
}

void CDlgMEGSourceScan04Src::OnMeasure() {
  // The set comes from the axial view, not from m_pSrcFace, and nothing is bound here: the results
  // are those of the image this view holds.
  CFaceVolumSourceImageqv* images = m_viewAxial.m_pSrcFace;
  CVolumSourcImagqv* image = images ? images->getCurrentSam3Dqv() : nullptr;
  if (!image) return;
  // A static function of the set's class, which is why the set itself is passed as an argument.
  CFaceVolumSourceImageqv::sendAnalyzeResults(image->getAllItemMMMR(), images, image);
}

void CDlgMEGSourceScan04Src::OnBasicSourceImaging() {
  // The menu greys this item while the pointer is null; the test also covers a command that
  // arrives another way. The two commands below do the same with their own front ends.
  if (m_pLocalize) m_pLocalize->showVolumLocalizeTimeDlg(m_pArrMEGData, m_pDataProc, m_pFaceAnaData, nullptr);
}

void CDlgMEGSourceScan04Src::OnStandardSourceImaging() {
  if (m_pLocalizeSpctm)
    m_pLocalizeSpctm->showDlgSpctmVlmSrcScan(m_pArrMEGData, m_pTimeFreq, m_pDataProc, m_pSpctmProc, nullptr);
}

void CDlgMEGSourceScan04Src::OnProfessionalSourceImaging() {
  if (m_pLocalizeSrcWave)
    m_pLocalizeSrcWave->showDlgSrcWaveBeamform(m_pArrMEGData, m_pTimeFreq, m_pDataProc, m_pSpctmProc, nullptr);
}

// ---- Refresh

void CDlgMEGSourceScan04Src::OnRefreshSources() {
  CWaitCursor wait;
  // Reads the edits into the members. If a value does not validate, the function leaves before the
  // image or any view has been touched.
  if (!UpdateData(TRUE)) return;
  if (CVolumSourcImagqv* image = currentSourceImage()) {
    image->setTimeSliceData(m_llTimeSlice);
    // m_pSrcFace can be used without a test of its own: currentSourceImage() returns an image only
    // after a successful bind.
    m_pSrcFace->dlgImgSettingAdd(this);
  }
  m_iMouseMode = msi2d::kModeDefault;
  if (m_pRnd)
    for (CStaticMEGSrcScn2Dqv* v : {&m_viewCoronal, &m_viewSagittal, &m_viewAxial}) m_pRnd->_cleanPlaneColor(v->m_iPlane);
  // The axial view's autofit flag decides for all the slice views.
  if (m_viewAxial.m_iAutofitPlace) autofit2DViews();
  // The 3D sensor and source scene made again with its colours refitted, the views redrawn.
  refreshViews(true);
  updateWorkspace();
}

// ---- Time slices and playback

CVolumSourcImagqv* CDlgMEGSourceScan04Src::currentSourceImage() {
  // Null has two causes: no set could be bound, or the set has no current image. Callers need only
  // one test.
  return bindSourceImage() ? m_pSrcFace->getCurrentSam3Dqv() : nullptr;
}

// Returns 1 when there was an image to take the index and 0 otherwise. Stepping and playback pass
// markChanged as true and refresh as false; OnApplySlice() passes the opposite.
int CDlgMEGSourceScan04Src::showTimeSlice(INT64 index, bool markChanged, bool refresh) {
  CVolumSourcImagqv* image = currentSourceImage();
  if (!image) return 0;
  if (markChanged) image->changeShowDataID(-1);
  image->setTimeSliceData(index);
  // The image may settle on another index than the one asked for, so the member is read back and
  // not set from the argument. With 20 slices, a request for 20 is brought to 19, and the edit
  // then shows 19.
  m_llTimeSlice = image->getTimeSliceID();
  // A full refresh makes the 3D scene again and refits its colours. Stepping and playback only
  // repaint, which spares that work on every slice.
  if (refresh)
    refreshViews(true);
  else
    invalidateViews(FALSE);
  if (GetSafeHwnd()) UpdateData(FALSE);
  return 1;
}

void CDlgMEGSourceScan04Src::stepTimeSlice(int step) {
  // Read first so that the step starts from the number in the edit: with 7 typed there, Next goes
  // to 8.
  if (!UpdateData(TRUE)) return;
  CVolumSourcImagqv* image = currentSourceImage();
  if (!image) return;
  // The count is the image's own: the edit may still show that of the image shown before.
  m_llTimeSlices = image->getTimeSliceTotal();
  // With 20 slices, Next from 19 gives 20 and wraps to 0, while Previous from 0 gives -1 and
  // becomes 20, which the image turns into 19.
  INT64 index = m_llTimeSlice + step;
  if (index < 0) index = m_llTimeSlices;  // brought to the last slice by the image
  // The test on step keeps the backward wrap intact. Without it, the 20 just assigned for Previous
  // from slice 0 would count as past the end and become 0, so the first slice would stay on show.
  if (step > 0 && index >= m_llTimeSlices) index = 0;
  showTimeSlice(index, true, false);
}

void CDlgMEGSourceScan04Src::OnPreviousSlice() { stepTimeSlice(-1); }
void CDlgMEGSourceScan04Src::OnNextSlice() { stepTimeSlice(1); }

void CDlgMEGSourceScan04Src::OnApplySlice() {
  if (!UpdateData(TRUE)) return;
  // The typed index is passed on unchecked; the image settles it, and showTimeSlice() writes the
  // result back to the edit.
  showTimeSlice(m_llTimeSlice, false, true);
}

void CDlgMEGSourceScan04Src::labelPlayButton() {
  if (m_btnPlay.GetSafeHwnd()) m_btnPlay.SetWindowText(m_iPlaying ? "Stop" : "Start");
}

void CDlgMEGSourceScan04Src::stopPlayback() {
  // The timer is killed only if one is recorded and the window still exists. The fields below are
  // cleared in any case, so a second call does no harm.
  if (m_timerId && GetSafeHwnd()) KillTimer(m_timerId);
  m_timerId = 0;
  m_iPlaying = 0;
  // Comes after m_iPlaying is cleared, because the button's text is chosen from that field.
  labelPlayButton();
}

void CDlgMEGSourceScan04Src::OnPlay() {
  if (!UpdateData(TRUE)) return;
  if (m_iPlaying) {
    stopPlayback();
  } else {
    // The interval is in milliseconds and is kept at 1 or more. Without the lower bound, -5 cast
    // to UINT would be 4294967291, a wait of weeks. A new interval takes effect when playback is
    // next started here.
    m_timerId = SetTimer(kTimerPlayback, UINT(std::max(1, m_iPlayIntervalMs)));
    // SetTimer() returns 0 on failure; playback then counts as stopped and the button keeps
    // "Start".
    m_iPlaying = m_timerId ? 1 : 0;
    labelPlayButton();
  }
  UpdateData(FALSE);
}

void CDlgMEGSourceScan04Src::playbackTick() {
  // While the window is hidden the tick is skipped but the timer runs on, so playback continues
  // from the same slice once the window shows again.
  if (!IsWindowVisible()) return;
  if (!bindSourceImage()) {
    stopPlayback();
    return;
  }
  CVolumSourcImagqv* image = m_pSrcFace->getCurrentSam3Dqv();
  // A set without a current image does not end playback; the next tick tries again.
  if (!image) return;
  m_llTimeSlices = image->getTimeSliceTotal();
  // With one slice or none there is nothing to play. The slice count is still written to the
  // dialog.
  if (m_llTimeSlices <= 1) {
    stopPlayback();
    UpdateData(FALSE);
    return;
  }
  // Continues from the member without reading the edits again. With 20 slices, 19 is followed by
  // 0; a negative result also starts over at 0.
  INT64 index = m_llTimeSlice + 1;
  if (index >= m_llTimeSlices || index < 0) index = 0;
  showTimeSlice(index, true, false);
  labelPlayButton();
}

// ---- The MRI/CT constraint

int CDlgMEGSourceScan04Src::constrainSourcesToStructure() {
  // The document's current volume, else the axial view's; never the window's own placeholder,
  // which holds no anatomy.
  CAnaDataqv* volume = m_pFaceAnaData ? m_pFaceAnaData->getAnaData(-1) : nullptr;
  if (!volume) volume = m_viewAxial.m_pAnaData;
  // Each reason for not constraining returns 0, the same value as when no image could be added.
  if (!volume || volume == placeholderVolume() || !volume->hasAnaData()) return 0;
  if (!bindSourceImage()) return 0;
  CFaceVolumSourceImageqv& images = *m_pSrcFace;
  const int added = msi3dview::constrainSourceImages(images, *volume);
  // Nothing was added, so no window is told and nothing is redrawn.
  if (!added) return 0;
  // The new images are the set's: the lists of every window that shows the set follow.
  images.dlgImgSettingSendMsg(kMsgSourcesChanged, this);
  updateWorkspace();
  refreshViews(true);
  return added;
}
