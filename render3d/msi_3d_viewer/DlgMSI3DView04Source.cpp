// The MSI 3D viewer window's source-image, network and integration commands.
#include "render3d/msi_3d_viewer/DlgMSI3DViewqv.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/MessageMap.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "anatomy/analysis_data_process/AnaDatProcess.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/msi_3d_viewer/SourceMriConstraint.h"
#include "render3d/multi_modal_integration/MultiModalUtility.h"
#include "render3d/source_coherence_show_3d_d3d/SrcNet3Drender.h"
#include "render3d/volume_source_coherence_show_3d_d3d/VICS3Drender.h"
#include "source/source_coherence/SrcCohFace.h"
#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"
#include "source/volume_source_coherence_process/FaceVolumSourceCoherenProcess.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

namespace {

// Turns a 0/1 switch over.
void toggle(int& value) { value = value ? 0 : 1; }

// A command's member of a renderer, from a table of command ids and member pointers.
template <class Owner, class Member>
struct CommandMember {
  // The command id that memberFor compares with the one it is given.
  UINT id;
  // A pointer to member names a field without needing an object, so the tables can be constant and
  // serve whichever renderer is current.
  Member Owner::*member;
};
// Finds the row for a command and returns the address of that field inside the object passed in,
// or null when the id has no row. The result points into the object, so it is good for as long as
// the object lives. Object is a separate parameter from Owner so that a table written for a base
// class also works on a derived renderer, as kNetSwitches does for CVICS3Drenderqv.
template <class Owner, class Member, size_t N, class Object>
Member* memberFor(const CommandMember<Owner, Member> (&table)[N], UINT id, Object& object) {
  for (const auto& row : table)
    if (row.id == id) return &(object.*row.member);
  return nullptr;
}

}  // namespace

// Buttons and boxes such as IDC_SRC_VIEW can share ON_COMMAND with the menu items because a button
// click arrives as WM_COMMAND with notification code 0, like a menu choice. The source list needs
// its own macro, since a selection change carries a different code.
BEGIN_MESSAGE_MAP(CDlgMSI3DView04SrcImg, CDlgMSI3DView03MRI)
  ON_COMMAND(CDlgMSI3DView04SrcImg::ID_SOURCE_SETTING, &CDlgMSI3DView04SrcImg::OnSourceSetting)
  ON_COMMAND(CDlgMSI3DView01Basic::IDC_SRC_VIEW, &CDlgMSI3DView04SrcImg::OnSourceSetting)
  ON_COMMAND(CDlgMSI3DView04SrcImg::ID_SOURCE_MANAGER, &CDlgMSI3DView04SrcImg::OnSourceManager)
  ON_COMMAND(CDlgMSI3DView01Basic::IDC_SRC_DATA, &CDlgMSI3DView04SrcImg::OnSourceManager)
  ON_COMMAND(CDlgMSI3DView04SrcImg::ID_SETUP_SOURCE_RENDER, &CDlgMSI3DView04SrcImg::OnSetupSourceRender)
  ON_COMMAND(CDlgMSI3DView04SrcImg::ID_SHOW_SOURCE, &CDlgMSI3DView04SrcImg::OnShowSource)
  ON_COMMAND(CDlgMSI3DView01Basic::IDC_SHOW_SRC, &CDlgMSI3DView04SrcImg::OnShowSrcBox)
  ON_COMMAND(CDlgMSI3DView04SrcImg::ID_SHOW_SOURCE_FIDUCIAL, &CDlgMSI3DView04SrcImg::OnShowSourceFiducial)
  ON_COMMAND(CDlgMSI3DView04SrcImg::ID_SHOW_MULTIPLE_ITEMS, &CDlgMSI3DView04SrcImg::OnShowMultipleItems)
  ON_COMMAND(CDlgMSI3DView04SrcImg::ID_SHOW_SOURCE_CURRENT, &CDlgMSI3DView04SrcImg::OnShowSourceCurrent)
  ON_CBN_SELCHANGE(CDlgMSI3DView01Basic::IDC_SOURCES, &CDlgMSI3DView04SrcImg::OnSourceListChange)
  ON_COMMAND(CDlgMSI3DView04SrcImg::ID_SOURCE_PROCESS, &CDlgMSI3DView04SrcImg::OnSourceProcess)
  ON_COMMAND(CDlgMSI3DView04SrcImg::ID_SETUP_SOURCE_SELECTOR, &CDlgMSI3DView04SrcImg::OnSetupSourceSelector)
  ON_COMMAND(CDlgMSI3DView04SrcImg::ID_SOURCE_SELECTOR_MATERIAL, &CDlgMSI3DView04SrcImg::OnSourceSelectorMaterial)
  ON_COMMAND(CDlgMSI3DView04SrcImg::ID_SHOW_SOURCE_SELECTOR, &CDlgMSI3DView04SrcImg::OnShowSourceSelector)
  ON_COMMAND(CDlgMSI3DView04SrcImg::ID_MOVE_SOURCE_SELECTOR, &CDlgMSI3DView04SrcImg::OnMoveSourceSelector)
  ON_COMMAND(CDlgMSI3DView04SrcImg::ID_ZOOM_SOURCE_SELECTOR, &CDlgMSI3DView04SrcImg::OnZoomSourceSelector)
  ON_COMMAND(CDlgMSI3DView04SrcImg::ID_SOURCE_ANALYSIS, &CDlgMSI3DView04SrcImg::OnSourceAnalysis)
  ON_COMMAND(CDlgMSI3DView04SrcImg::ID_SOURCE_TRANSFORM, &CDlgMSI3DView04SrcImg::OnSourceTransform)
  ON_COMMAND(CDlgMSI3DView04SrcImg::ID_SOURCE_PEAK_ANALYZE, &CDlgMSI3DView04SrcImg::OnSourcePeakAnalyze)
  ON_COMMAND(CDlgMSI3DView04SrcImg::ID_SOURCE_PEAK_COMPUTE, &CDlgMSI3DView04SrcImg::OnSourcePeakCompute)
  ON_COMMAND(CDlgMSI3DView04SrcImg::ID_SOURCE_COLOR_BAR, &CDlgMSI3DView04SrcImg::OnSourceColorBar)
END_MESSAGE_MAP()

CFaceVolumSourceImageqv* CDlgMSI3DView04SrcImg::currentSourceFace() {
  // Refreshes the facade first, so callers work with the present one and not with a remembered
  // pointer.
  CFaceVolumSourceImageqv* face = refreshSourceFace();
  // The pointer and its life notice are stored together, because lastSourceFace judges the one by
  // the other. When no facade is found, the earlier pair is left in place for OnSourcePeakCompute
  // to fall back on.
  if (face) {
    m_pLastFace = face;
    m_lastFaceLife = face->lifeNotice();
  }
  return face;
}

// The raw pointer can't show whether its facade still exists, so the life notice is asked first.
// Returns null once the notice has expired.
CFaceVolumSourceImageqv* CDlgMSI3DView04SrcImg::lastSourceFace() const {
  return m_lastFaceLife.expired() ? nullptr : m_pLastFace;
}

// Needs both a current dataset and a trial, and asks the trial for its facade directly. The facade
// remembered by currentSourceFace is not touched on this route.
void CDlgMSI3DView04SrcImg::OnSourceSetting() {
  if (!m_view.checkGetNewMEGData() || !m_view.m_pTrial) return;
  if (CFaceVolumSourceImageqv* face = m_view.m_pTrial->getVolumeSrcFaceqv(false))
    face->showSamSettingDlg(this, m_view.m_cbfRefresh);
}

void CDlgMSI3DView04SrcImg::OnSourceManager() {
  if (!m_view.checkGetNewMEGData() || !m_view.m_pTrial) return;
  if (CFaceVolumSourceImageqv* face = m_view.m_pTrial->getVolumeSrcFaceqv(false))
    face->showSamManagerDlg(nullptr, nullptr, m_view.m_cbfRefresh, nullptr);
}

void CDlgMSI3DView04SrcImg::OnSetupSourceRender() { m_view.m_faceSrcImg3D.showDlgSrcImg3Dsetup(this); }

// The menu form of the source switch: the controls are read before the flip and written after it,
// in the same order as OnShowImage.
void CDlgMSI3DView04SrcImg::OnShowSource() {
  readControls();
  toggle(m_view.m_iShowSources);
  showValues();
  redraw(TRUE);
}

// The check box form: the switch comes from the controls and is not flipped here. Turning it on
// also looks for a source image and reports when there is none.
void CDlgMSI3DView04SrcImg::OnShowSrcBox() {
  readControls();
  if (m_view.m_iShowSources) {
    CFaceVolumSourceImageqv* face = currentSourceFace();
    // One test covers both a missing facade and a facade without a current image.
    if (CVolumSourcImagqv* image = face ? face->getCurrentSam3Dqv() : nullptr) {
      // The total is taken from the image before showValues, so that the controls are written with
      // the new slice count.
      m_nTimeSliceTotal = image->getTimeSliceTotal();
      showValues();
    } else {
      AfxMessageBox("No source image data?!");
    }
  }
  // Runs with the switch on or off, so clearing the box also takes the sources off the view.
  redraw(TRUE);
}

void CDlgMSI3DView04SrcImg::OnShowSourceFiducial() {
  readControls();
  toggle(m_view.m_iShowSourceFiducials);
  redraw(TRUE);
}

// Flips the same switch as OnShowSourceCurrent, but without applying the slice or updating the
// sources and volumes together.
void CDlgMSI3DView04SrcImg::OnShowMultipleItems() {
  toggle(m_view.m_iShowAllSources);
  redraw(TRUE);
}

// Applies the window's slice to the current image before the switch is flipped and the view
// repainted. The combined update at the end runs when the object is the full viewer window.
void CDlgMSI3DView04SrcImg::OnShowSourceCurrent() {
  applySlice();
  toggle(m_view.m_iShowAllSources);
  redrawView(TRUE);
  if (auto* window = dynamic_cast<CDlgMSI3DViewqv*>(this)) window->updateSourceAndMri();
}

void CDlgMSI3DView04SrcImg::OnSourceListChange() {
  const int selection = listSelection(IDC_SOURCES);
  if (listTexts(IDC_SOURCES).empty() || selection < 0) return;
  if (CFaceVolumSourceImageqv* face = currentSourceFace()) {
    // The list position serves as the file number, so the entries must follow the facade's file
    // order. The choice is made before the manager and the settings dialog are told, so that both
    // pick up the new file.
    face->setCurrentSamFile(selection);
    face->updateSameFileManager();
    face->dlgImgSettingSendMsg(kMsgSourceSetting, nullptr);
  }
  // Stored even when there is no facade, so the view's item keeps step with the list.
  m_view.m_iCurrentSourceItem = selection;
}

void CDlgMSI3DView04SrcImg::OnSourceProcess() {
  // The processor works on the trial's facade as it is now, never on one remembered from an
  // earlier trial.
  CFaceVolumSourceImageqv* face = currentSourceFace();
  // Made on first use and kept by the view, so later commands reuse the same processor. The facade
  // is passed on each call instead of being stored here, and may be null.
  if (!m_view.m_pSrcCohProcess) m_view.m_pSrcCohProcess = new CFaceVolumSourceCoherenProcessqv;
  m_view.m_pSrcCohProcess->showDlgSrcVtxProcess(face, m_view.m_cbfRefresh);
}

void CDlgMSI3DView04SrcImg::OnSetupSourceSelector() {
  if (CFaceVolumSourceImageqv* face = currentSourceFace()) face->show6DSelectorDlg(this, nullptr);
}

void CDlgMSI3DView04SrcImg::OnSourceSelectorMaterial() { m_view.m_drawSourceSelector.material.setUpMaterial(&m_view); }

// The shown flag lives in the facade's selection box, so another facade has its own state. Without
// a facade nothing is flipped or redrawn.
void CDlgMSI3DView04SrcImg::OnShowSourceSelector() {
  CFaceVolumSourceImageqv* face = currentSourceFace();
  if (!face) return;
  face->set3DSelect(nullptr);
  face->selectBox.m_bShown = face->selectBox.m_bShown ? 0 : 1;
  redraw(TRUE);
}

// Sets the pointer mode directly, since this command has a map entry of its own and does not pass
// through OnViewMode. Nothing is redrawn, because only the meaning of later mouse input changes.
void CDlgMSI3DView04SrcImg::OnMoveSourceSelector() { m_view.m_iMouseMode = 612; }
void CDlgMSI3DView04SrcImg::OnZoomSourceSelector() { m_view.m_iMouseMode = 613; }

// The trial is refreshed before the facade is asked for, so the dialog opens on the present trial.
// The transform and peak analysis commands below follow the same order.
void CDlgMSI3DView04SrcImg::OnSourceAnalysis() {
  if (!refreshTrial()) return;
  if (CFaceVolumSourceImageqv* face = currentSourceFace()) face->showSamAnalyzeDlg(nullptr);
}

void CDlgMSI3DView04SrcImg::OnSourceTransform() {
  if (!refreshTrial()) return;
  if (CFaceVolumSourceImageqv* face = currentSourceFace()) face->showSamTransformDlg(this);
}

void CDlgMSI3DView04SrcImg::OnSourcePeakAnalyze() {
  if (!refreshTrial()) return;
  if (CFaceVolumSourceImageqv* face = currentSourceFace())
    face->showPeakAnalyzeDlg(this, nullptr, m_view.m_cbfRefresh, nullptr);
}

void CDlgMSI3DView04SrcImg::OnSourcePeakCompute() {
  // Without a trial the last facade seen, while it still exists.
  CFaceVolumSourceImageqv* face = refreshTrial() ? currentSourceFace() : lastSourceFace();
  // Null here means either a refreshed trial without a facade, where the remembered one is not
  // used, or a failed refresh whose remembered facade no longer exists. Nothing opens in those
  // cases.
  if (face) face->showPeakComputeDlg(this, nullptr, m_view.m_cbfRefresh, nullptr);
}

void CDlgMSI3DView04SrcImg::OnSourceColorBar() {
  if (CFaceVolumSourceImageqv* face = currentSourceFace()) face->showSrcImagColorBarDlg();
}

namespace {

using D6 = CDlgMSI3DView06Neuronet;
// Maps the network menu's switch commands to the renderer's fields. The coded color and coded size
// commands share connectWeighted, so choosing one and then the other brings the field back to
// where it was.
const CommandMember<CVICS3DrenderFields, int> kNetSwitches[] = {
    {D6::ID_NET_LINKS, &CVICS3DrenderFields::showConnect},
    {D6::ID_NET_SOURCES, &CVICS3DrenderFields::showSources},
    {D6::ID_NET_FIDUCIALS, &CVICS3DrenderFields::showFiducials},
    {D6::ID_NET_AXES, &CVICS3DrenderFields::showAxes},
    {D6::ID_NET_CODED_COLOR, &CVICS3DrenderFields::connectWeighted},
    {D6::ID_NET_CODED_SIZE, &CVICS3DrenderFields::connectWeighted},
    {D6::ID_NET_DIRECTION, &CVICS3DrenderFields::connectDirection},
};
// The commands that edit a material are kept apart from the switches because their field type
// differs, and a table holds members of one type.
const CommandMember<CVICS3DrenderFields, CMMaterialqv> kNetMaterials[] = {
    {D6::ID_NET_MATERIAL_BASIC, &CVICS3DrenderFields::connectMaterial},
    {D6::ID_NET_MATERIAL_POSITIVE, &CVICS3DrenderFields::connectMaterialPositive},
    {D6::ID_NET_MATERIAL_NEGATIVE, &CVICS3DrenderFields::connectMaterialNegative},
};

}  // namespace

// The ranges take in the end ids and whatever lies between them, so they depend on the numeric
// order of the ids. A command inside a switch range but without a row in kNetSwitches would reach
// OnNetSwitch and change nothing.
BEGIN_MESSAGE_MAP(CDlgMSI3DView06Neuronet, CDlgMSI3DView04SrcImg)
  ON_COMMAND(CDlgMSI3DView01Basic::IDC_SHOW_NET, &CDlgMSI3DView06Neuronet::OnShowNetBox)
  ON_COMMAND(CDlgMSI3DView01Basic::IDC_NEURONET, &CDlgMSI3DView06Neuronet::OnNeuronetButton)
  ON_COMMAND(CDlgMSI3DView06Neuronet::ID_NET_SETTINGS, &CDlgMSI3DView06Neuronet::OnNetSettings)
  ON_COMMAND(CDlgMSI3DView06Neuronet::ID_NET_MANAGER, &CDlgMSI3DView06Neuronet::OnNetManager)
  ON_COMMAND(CDlgMSI3DView06Neuronet::ID_SHOW_NET, &CDlgMSI3DView06Neuronet::OnShowNet)
  ON_COMMAND_RANGE(CDlgMSI3DView06Neuronet::ID_NET_CODED_COLOR, CDlgMSI3DView06Neuronet::ID_NET_DIRECTION,
                   &CDlgMSI3DView06Neuronet::OnNetSwitch)
  ON_COMMAND_RANGE(CDlgMSI3DView06Neuronet::ID_NET_FIDUCIALS, CDlgMSI3DView06Neuronet::ID_NET_AXES,
                   &CDlgMSI3DView06Neuronet::OnNetSwitch)
  ON_COMMAND_RANGE(CDlgMSI3DView06Neuronet::ID_NET_LINKS, CDlgMSI3DView06Neuronet::ID_NET_SOURCES,
                   &CDlgMSI3DView06Neuronet::OnNetSwitch)
  ON_COMMAND_RANGE(CDlgMSI3DView06Neuronet::ID_NET_MATERIAL_BASIC, CDlgMSI3DView06Neuronet::ID_NET_MATERIAL_NEGATIVE,
                   &CDlgMSI3DView06Neuronet::OnNetMaterial)
  ON_COMMAND(CDlgMSI3DView06Neuronet::ID_NET_LINK_COLOR, &CDlgMSI3DView06Neuronet::OnNoAction)
END_MESSAGE_MAP()

bool CDlgMSI3DView06Neuronet::syncNeuronet(bool report) {
  // Callers pass true for report to have the failure shown here. Those passing false either stay
  // silent or, like OnNetManager, show a message of their own.
  if (m_view.synchNeuronetData()) return true;
  if (report) AfxMessageBox("No neural network data?!");
  return false;
}

// Redraws whether or not the data could be synchronized. The box's state is not looked at before
// the synchronization, so the message can appear when the box is cleared as well.
void CDlgMSI3DView06Neuronet::OnShowNetBox() {
  readControls();
  syncNeuronet(true);
  redrawView(TRUE);
}

// Reads the controls and then shares the menu command's path, so the settings dialog opens with
// the window's current values already in.
void CDlgMSI3DView06Neuronet::OnNeuronetButton() {
  readControls();
  OnNetSettings();
}

// The synchronization comes before the renderer is fetched, so the dialog works on a renderer that
// matches the present data.
void CDlgMSI3DView06Neuronet::OnNetSettings() {
  if (!syncNeuronet(true)) return;
  if (CVICS3Drenderqv* r = m_view.getVICS3Drenderqv(0)) r->showDlgVlmSrcCohShow3DDx(m_view.m_pArrayMEData, &m_view);
}

void CDlgMSI3DView06Neuronet::OnNetManager() {
  // Three failures end in the one message below: no synchronized data, no renderer, or a renderer
  // without a facade. The synchronization is asked not to report, so the user does not get two
  // messages.
  CVICS3Drenderqv* r = syncNeuronet(false) ? m_view.getVICS3Drenderqv(0) : nullptr;
  CFaceVolumSourceCoherenceImageqv* face = r ? r->getFaceVolumSourceCoherenceImage() : nullptr;
  if (!face) {
    AfxMessageBox("No data available!");
    return;
  }
  face->showSamManagerDlg(&m_view, nullptr, nullptr, nullptr);
}

// Flips the view's own switch, so it works without network data and needs no synchronization.
void CDlgMSI3DView06Neuronet::OnShowNet() {
  toggle(m_view.m_iShowNeuronet);
  redraw(FALSE);
}

// Flips one field of the renderer, chosen by the command id. With ID_NET_AXES, the table gives
// showAxes, a 0 there becomes 1, and the view is redrawn without being erased. Missing data or a
// missing renderer ends the command quietly.
void CDlgMSI3DView06Neuronet::OnNetSwitch(UINT id) {
  if (!syncNeuronet(false)) return;
  CVICS3Drenderqv* r = m_view.getVICS3Drenderqv(0);
  if (!r) return;
  // The pointer leads into the renderer itself, so toggling through it needs no store back. An id
  // without a row gives null and causes no redraw.
  if (int* value = memberFor(kNetSwitches, id, *r)) {
    toggle(*value);
    // The weighted and direction switches change the links' shapes: the view is erased.
    redrawView(id == ID_NET_CODED_COLOR || id == ID_NET_CODED_SIZE || id == ID_NET_DIRECTION);
  }
}

// Looks up the material in the same way as OnNetSwitch finds its switch, and hands it to its own
// setup with the view as the parameter. No redraw is asked for here, unlike in OnWaveMaterial.
void CDlgMSI3DView06Neuronet::OnNetMaterial(UINT id) {
  if (!syncNeuronet(false)) return;
  if (CVICS3Drenderqv* r = m_view.getVICS3Drenderqv(0))
    if (CMMaterialqv* material = memberFor(kNetMaterials, id, *r)) material->setUpMaterial(&m_view);
}

namespace {

using D7 = CDlgMSI3DView06VirtWavNet;
// The rows name four different fields, so these switches are independent of one another, unlike
// the two weighted rows of kNetSwitches.
const CommandMember<CSrcNet3Drender, int> kWaveSwitches[] = {
    {D7::ID_WAVE_LINKS, &CSrcNet3Drender::showLinks},
    {D7::ID_WAVE_LINK_COLOR, &CSrcNet3Drender::colorLinks},
    {D7::ID_WAVE_CODED_COLOR, &CSrcNet3Drender::gradedColor},
    {D7::ID_WAVE_CODED_SIZE, &CSrcNet3Drender::sizeLinks},
};
// The wave network's counterpart of kNetMaterials. It needs a table of its own because the
// materials belong to another renderer class.
const CommandMember<CSrcNet3Drender, CMMaterialqv> kWaveMaterials[] = {
    {D7::ID_WAVE_MATERIAL_BASIC, &CSrcNet3Drender::linkMaterial},
    {D7::ID_WAVE_MATERIAL_POSITIVE, &CSrcNet3Drender::linkMaterialPositive},
    {D7::ID_WAVE_MATERIAL_NEGATIVE, &CSrcNet3Drender::linkMaterialNegative},
};

}  // namespace

// The last range runs from the links command to the coded size command and relies on those ids
// being consecutive and in that order.
BEGIN_MESSAGE_MAP(CDlgMSI3DView06VirtWavNet, CDlgMSI3DView06Neuronet)
  ON_COMMAND(CDlgMSI3DView06VirtWavNet::ID_SHOW_WAVE_NET, &CDlgMSI3DView06VirtWavNet::OnShowWaveNet)
  ON_COMMAND(CDlgMSI3DView06VirtWavNet::ID_WAVE_NET_MANAGER, &CDlgMSI3DView06VirtWavNet::OnWaveNetManager)
  ON_COMMAND(CDlgMSI3DView06VirtWavNet::ID_WAVE_NET_SETTINGS, &CDlgMSI3DView06VirtWavNet::OnWaveNetSettings)
  ON_COMMAND_RANGE(CDlgMSI3DView06VirtWavNet::ID_WAVE_MATERIAL_BASIC,
                   CDlgMSI3DView06VirtWavNet::ID_WAVE_MATERIAL_NEGATIVE, &CDlgMSI3DView06VirtWavNet::OnWaveMaterial)
  ON_COMMAND_RANGE(CDlgMSI3DView06VirtWavNet::ID_WAVE_LINKS, CDlgMSI3DView06VirtWavNet::ID_WAVE_CODED_SIZE,
                   &CDlgMSI3DView06VirtWavNet::OnWaveSwitch)
END_MESSAGE_MAP()

void CDlgMSI3DView06VirtWavNet::OnShowWaveNet() {
  toggle(m_view.m_iShowSrcWaveNet);
  redraw(FALSE);
}

void CDlgMSI3DView06VirtWavNet::OnWaveNetManager() {
  // A failed sync leaves no facade to show: the one of an earlier trial may be gone.
  CSrcNet3Drenderqv* r = m_view.synchSrcWaveNetData() ? m_view.getSwNet3Drender(0) : nullptr;
  // The renderer is asked for the facade of m_pTrial, so the synchronization has to come first.
  // The result is kept in the view and replaced on each use of this command, by null when a step
  // fails.
  m_view.m_pSrcCohFace = r ? r->getSrcCohFace(m_view.m_pTrial) : nullptr;
  if (!m_view.m_pSrcCohFace) {
    AfxMessageBox("No virtual wave network available!");
    return;
  }
  m_view.m_pSrcCohFace->showDlgSrcCoherenceManager(&m_view, nullptr);
}

// Reports missing data, but if the data is there and the renderer is not, the command ends without
// a message.
void CDlgMSI3DView06VirtWavNet::OnWaveNetSettings() {
  if (!m_view.synchSrcWaveNetData()) {
    AfxMessageBox("No virtual wave network data?!");
    return;
  }
  if (CSrcNet3Drenderqv* r = m_view.getSwNet3Drender(0)) r->showDlgSettingSrcNet(m_view.m_pArrayMEData, &m_view);
}

void CDlgMSI3DView06VirtWavNet::OnWaveMaterial(UINT id) {
  if (!m_view.synchSrcWaveNetData()) return;
  if (CSrcNet3Drenderqv* r = m_view.getSwNet3Drender(0))
    if (CMMaterialqv* material = memberFor(kWaveMaterials, id, *r)) material->setUpMaterial(&m_view);
  // Comes after the material setup and also runs when no renderer was found. A failed
  // synchronization has already returned by then.
  redrawView(TRUE);
}

// Works like OnNetSwitch on the wave network's renderer, but redraws with erasing for each of its
// commands, even if the id has no row.
void CDlgMSI3DView06VirtWavNet::OnWaveSwitch(UINT id) {
  if (!m_view.synchSrcWaveNetData()) return;
  CSrcNet3Drenderqv* r = m_view.getSwNet3Drender(0);
  if (!r) return;
  if (int* value = memberFor(kWaveSwitches, id, *r)) toggle(*value);
  redrawView(TRUE);
}

BEGIN_MESSAGE_MAP(CDlgMSI3DView07Integration, CDlgMSI3DView06VirtWavNet)
  ON_COMMAND(CDlgMSI3DView07Integration::ID_MRI_COORDINATES, &CDlgMSI3DView07Integration::OnMriCoordinates)
  ON_COMMAND(CDlgMSI3DView07Integration::ID_MEG_COORDINATES, &CDlgMSI3DView07Integration::OnMegCoordinates)
  ON_COMMAND(CDlgMSI3DView07Integration::ID_SOURCE_COORDINATES, &CDlgMSI3DView07Integration::OnSourceCoordinates)
  ON_COMMAND(CDlgMSI3DView07Integration::ID_NET_COORDINATES, &CDlgMSI3DView07Integration::OnNetCoordinates)
  ON_COMMAND(CDlgMSI3DView07Integration::ID_MRI_CONSTRAIN, &CDlgMSI3DView07Integration::OnMriConstrain)
  ON_COMMAND(CDlgMSI3DView07Integration::ID_MULTI_VOLUME_OPERATOR, &CDlgMSI3DView07Integration::OnMultiVolumeOperator)
  ON_COMMAND(CDlgMSI3DView07Integration::ID_CHECK_FIDUCIALS, &CDlgMSI3DView07Integration::OnNoAction)
END_MESSAGE_MAP()

void CDlgMSI3DView07Integration::OnMriCoordinates() {
  // The result is not used: the volume pointer is tested below instead, together with the utility
  // that owns the dialog.
  m_view.updateAnaData();
  CMultiModalUtilityqv* utility = m_view.m_pMultiModalUtility;
  if (m_view.m_pAnaData && utility) utility->showDlgRotateTranslateAI(m_view.m_pAnaData, nullptr, m_view.m_cbfRefresh);
}

// Wants a structural volume as well as a dataset, although just the dataset is passed to the
// dialog. Both are updated before their pointers are tested.
void CDlgMSI3DView07Integration::OnMegCoordinates() {
  m_view.updateAnaData();
  m_view.updateMEGData();
  CMultiModalUtilityqv* utility = m_view.m_pMultiModalUtility;
  if (m_view.m_pAnaData && m_view.m_pMEGData && utility)
    utility->showDlgRotateTranslateFI(m_view.m_pMEGData, nullptr, m_view.m_cbfRefresh);
}

// The refresh is tested first, so the dataset pointer is looked at in its updated state. The
// dialog is then given the facade of the present trial.
void CDlgMSI3DView07Integration::OnSourceCoordinates() {
  CMultiModalUtilityqv* utility = m_view.m_pMultiModalUtility;
  if (!refreshTrial() || !m_view.m_pMEGData || !utility) return;
  if (CFaceVolumSourceImageqv* face = currentSourceFace())
    utility->showDlgRotateTranslateSI(face, nullptr, m_view.m_cbfRefresh);
}

// Takes the network facade from m_pTrial directly and relies on the successful refresh above for
// that pointer to be set.
void CDlgMSI3DView07Integration::OnNetCoordinates() {
  CMultiModalUtilityqv* utility = m_view.m_pMultiModalUtility;
  if (!refreshTrial() || !m_view.m_pMEGData || !utility) return;
  if (CFaceVolumSourceCoherenceImageqv* face = m_view.m_pTrial->getFaceVolumSourceCoherenceImageqv(0))
    utility->showDlgRotateTranslateNet(face, nullptr, m_view.m_cbfRefresh);
}

// Returns the number of source images added, with 0 also standing for a missing volume, a volume
// without data and a missing source facade. Callers can't tell these cases apart from a run that
// added nothing.
int CDlgMSI3DView07Integration::constrainSourcesToMri() {
  m_view.updateAnaData();
  const CAnaDataqv* volume = m_view.m_pAnaData;
  if (!volume || !volume->hasAnaData()) return 0;
  CFaceVolumSourceImageqv* face = currentSourceFace();
  if (!face) return 0;
  // Declared after the early returns so that the wait cursor appears just for the real work. Its
  // destructor puts the normal cursor back on leaving the function.
  CWaitCursor wait;
  // Both arguments are passed by dereferencing, which the null tests above make valid. The volume
  // is const here, so the new images go to the source facade.
  const int added = msi3dview::constrainSourceImages(*face, *volume);
  if (added > 0) {
    // The lists and the open dialogs show the new images.
    face->updateSameFileManager();
    face->dlgImgSettingSendMsg(kMsgSourceSetting, nullptr);
    // Filled after the facade has updated its own file list, so the window's list is built from
    // the new set of images.
    fillSourceList();
    // Set before the redraw, so that the flag is already up when the view is painted.
    m_view.m_iSourceRefresh = 1;
    redraw(TRUE);
  }
  return added;
}

// Drops the count, so the user gets no message when nothing was added.
void CDlgMSI3DView07Integration::OnMriConstrain() { constrainSourcesToMri(); }

void CDlgMSI3DView07Integration::OnMultiVolumeOperator() {
  CFaceAnaDataqv* list = m_view.m_pFaceAnaData;
  if (!list) {
    AfxMessageBox("No structural data!?");
    return;
  }
  // The processor is expected to exist already. It is not created on demand as the source
  // processor is in OnSourceProcess, so its absence is reported.
  if (!m_view.m_pAnaDatProcess) {
    AfxMessageBox("Anatomical data processor is NULL");
    return;
  }
  // The same volume list is passed for both list arguments, so the operator works within this one
  // list.
  m_view.m_pAnaDatProcess->showMultiVolumeOperator(list, list, this);
}
