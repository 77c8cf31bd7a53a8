// The MSI 3D view's state, ownership, device handling, callbacks and sensor layer.
#include "render3d/msi_3d_viewer/StaticMSI3DView.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "anatomy/segmentation/3DSurfaceMaker.h"
#include "dataset/megdata/MEGDataqv.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_pick/D3DPick.h"
#include "source/volume_source_coherence_process/FaceVolumSourceCoherenProcess.h"

#include <array>
#include <utility>

namespace {

// The plain callbacks: one pair of functions per slot, each slot naming the living view that
// took it. A freed slot is handed out again only after every other one, so that a dialog still
// holding an old view's pointer is unlikely to reach a newer view.
constexpr int kSlots = 16;
// Entry N is the view that refreshSlot<N> and segmentModeSlot<N> act on, null while the slot is
// free. The constructor fills it through takeSlot and the destructor clears it.
std::array<CStaticMSI3DView01Basic*, kSlots> g_slotViews{};
int g_nextSlot = 0;

// A plain function pointer cannot carry a view, so the slot number is compiled into the function:
// each N gives a function with its own address. The view is looked up at call time, so a pointer
// kept after the view's end finds null and answers 0.
template <int N>
int refreshSlot(bool rebuild) {
  CStaticMSI3DView01Basic* view = g_slotViews[N];
  return view ? view->refreshView(rebuild) : 0;
}

template <int N>
int segmentModeSlot(bool segment) {
  CStaticMSI3DView01Basic* view = g_slotViews[N];
  return view ? view->setSegmentMode(segment) : 0;
}

template <int... N>
constexpr std::array<MSI3DViewCallback, kSlots> refreshSlots(std::integer_sequence<int, N...>) {
  // The pack expands to one address per slot in order, so entry 3 is refreshSlot<3> and the slot
  // number indexes the table directly.
  return {&refreshSlot<N>...};
}

template <int... N>
constexpr std::array<MSI3DViewCallback, kSlots> segmentModeSlots(std::integer_sequence<int, N...>) {
  return {&segmentModeSlot<N>...};
}

constexpr std::array<MSI3DViewCallback, kSlots> kRefreshSlots = refreshSlots(std::make_integer_sequence<int, kSlots>());
constexpr std::array<MSI3DViewCallback, kSlots> kSegmentModeSlots =
    segmentModeSlots(std::make_integer_sequence<int, kSlots>());

// Searches from g_nextSlot and wraps round, so a slot just freed is reached last. With g_nextSlot
// 5 and slot 4 just freed, slots 5 to 15 and 0 to 3 are tried before 4. Taking slot 15 sets
// g_nextSlot back to 0. With all 16 taken it gives -1 and the view's two plain callbacks stay
// null.
int takeSlot(CStaticMSI3DView01Basic* view) {
  for (int k = 0; k < kSlots; ++k) {
    const int slot = (g_nextSlot + k) % kSlots;
    if (!g_slotViews[slot]) {
      g_slotViews[slot] = view;
      g_nextSlot = (slot + 1) % kSlots;
      return slot;
    }
  }
  return -1;
}

}  // namespace

// Commands without an entry here go on to the map of CStatD3DMqv.
BEGIN_MESSAGE_MAP(CStaticMSI3DView01Basic, CStatD3DMqv)
  ON_COMMAND(CStaticMSI3DView01Basic::ID_VIEW_AUTOFIT, &CStaticMSI3DView01Basic::OnViewAutofit)
END_MESSAGE_MAP()

CStaticMSI3DView01Basic::CStaticMSI3DView01Basic() : m_self(std::make_shared<CStaticMSI3DView01Basic*>(this)) {
  m_iMouseMode = 301;
  m_iCallbackSlot = takeSlot(this);
  if (m_iCallbackSlot >= 0) {
    m_cbfRefresh = kRefreshSlots[size_t(m_iCallbackSlot)];
    m_cbfSegmentMode = kSegmentModeSlots[size_t(m_iCallbackSlot)];
  }
}

CStaticMSI3DView01Basic::~CStaticMSI3DView01Basic() {
  *m_self = nullptr;
  // The slot is cleared before anything is released, so a plain callback can no longer reach a
  // view that is being taken apart.
  if (m_iCallbackSlot >= 0) g_slotViews[size_t(m_iCallbackSlot)] = nullptr;
  releaseM3D();
  msi3DClean();
  if (m_iSegmentFaceOwned) delete m_pSegmentFace;
  m_pSegmentFace = nullptr;
  deleteNetworkRenderers();
}

// The pointers are set to null after the delete, so the call can be repeated, as happens when the
// destructor runs after an earlier clean.
int CStaticMSI3DView01Basic::msi3DClean() {
  delete m_pSrcCohProcess;
  m_pSrcCohProcess = nullptr;
  delete m_pMsiPick;
  m_pMsiPick = nullptr;
  return 1;
}

void CStaticMSI3DView01Basic::releaseDeviceObjects() {
  releaseSnsCoilD3DAll();
  m_faceSrcImg3D.releaseMvb(-1, true);
  m_faceMsiRnd.releaseMvb(-1, true);
}

int CStaticMSI3DView01Basic::releaseM3D() {
  // The selector drawers are released only here; a device reset or resize stops at
  // releaseDeviceObjects and leaves them alone.
  releaseDeviceObjects();
  m_drawImageSelector.releaseAll();
  m_drawSourceSelector.releaseAll();
  return 1;
}

C3DSurfaceMakerqv* CStaticMSI3DView01Basic::getSegmentFace(bool create) {
  if (!m_pSegmentFace && create) {
    m_pSegmentFace = new C3DSurfaceMakerqv;
    m_iSegmentFaceOwned = 1;
  }
  return m_pSegmentFace;
}

int CStaticMSI3DView01Basic::set3DSurfaceMakerqv(C3DSurfaceMakerqv* tool) {
  // The view's own tool handed back stays the view's: deleting it would leave the view holding
  // a freed tool, and clearing the switch would leak it.
  if (tool && tool == m_pSegmentFace) return 1;
  if (m_iSegmentFaceOwned) delete m_pSegmentFace;
  m_pSegmentFace = tool;
  // From here the tool belongs to the caller, and neither the destructor nor a later call deletes
  // it. Null is accepted too: getSegmentFace(true) then builds an owned tool again.
  m_iSegmentFaceOwned = 0;
  return 1;
}

int CStaticMSI3DView01Basic::_04InvalidD3DDeviceMSI() {
  releaseDeviceObjects();
  return 1;
}

// Counterpart of _04InvalidD3DDeviceMSI. A negative result from the camera step ends it before the
// render state is set.
int CStaticMSI3DView01Basic::_06restoreD3DDeviceMSI() {
  if (!m_pM3D) return 0;
  if (m_pM3D->_03InitCamera4MEG(this) < 0) return 0;
  if (m_pM3D->setMRenderState() < 0) return 0;
  return 1;
}

void CStaticMSI3DView01Basic::OnViewAutofit() {
  CWaitCursor wait;
  if (!m_pM3D || !m_pM3D->m_pd3dDevice) return;
  releaseDeviceObjects();
  CRect client;
  GetClientRect(&client);
  // Only this result stops the command, with the device objects already released and the camera
  // not set again; other results go on to the camera.
  if (m_pM3D->resizeSwapChain2BkBufRndTgtDpthStncBufTgt(client.Width(), client.Height()) == kInvalidCall) {
    AfxMessageBox("Call to Reset() failed with D3DERR_INVALIDCALL! ");
    return;
  }
  if (m_pM3D->_03InitCamera4MEG(this) >= 0) m_pM3D->setMRenderState();
}

// Without rebuild the Direct3D objects are kept and only the sources are marked. With rebuild they
// are released first and the sensors initialised again, which needs a window; the colour fit runs
// with or without one.
int CStaticMSI3DView01Basic::refreshView(bool rebuild) {
  if (rebuild) {
    releaseM3D();
    if (GetSafeHwnd()) snsSrc3Dinit(this);
    autofitColor2MeasureData(nullptr);
  }
  m_iSourceRefresh = 1;
  redraw(rebuild ? TRUE : FALSE);
  return 1;
}

int CStaticMSI3DView01Basic::setSegmentMode(bool segment) {
  // Only the mode changes; unlike refreshView, nothing is repainted.
  m_iMouseMode = segment ? 800 : 405;
  return 1;
}

std::function<int(bool)> CStaticMSI3DView01Basic::refreshCallback() const {
  // The weak pointer does not keep the view alive. There are two ways to 0: lock fails once m_self
  // is gone, and while the destructor is still running the shared pointer may lock but the view
  // pointer inside it is already null.
  std::weak_ptr<CStaticMSI3DView01Basic*> self = m_self;
  return [self](bool rebuild) {
    const std::shared_ptr<CStaticMSI3DView01Basic*> view = self.lock();
    return view && *view ? (*view)->refreshView(rebuild) : 0;
  };
}

std::function<int(bool)> CStaticMSI3DView01Basic::segmentModeCallback() const {
  std::weak_ptr<CStaticMSI3DView01Basic*> self = m_self;
  return [self](bool segment) {
    const std::shared_ptr<CStaticMSI3DView01Basic*> view = self.lock();
    return view && *view ? (*view)->setSegmentMode(segment) : 0;
  };
}

void CStaticMSI3DView01Basic::redraw(BOOL erase) {
  // Callbacks and setters may run before the window is created, so a missing handle is skipped.
  if (GetSafeHwnd()) Invalidate(erase);
}

int CStaticMSI3DView02Process::setMultiModalUtilit(CMultiModalUtilityqv* utility) {
  m_pMultiModalUtility = utility;
  return 1;
}

// The parent named is CStaticMSI3DView01Basic because the two classes between declare no message
// map of their own.
BEGIN_MESSAGE_MAP(CStaticMSI3DView03MEG, CStaticMSI3DView01Basic)
  ON_COMMAND(CStaticMSI3DView01Basic::ID_VIEW_SHOWSENSORS, &CStaticMSI3DView03MEG::OnViewShowsensors)
  ON_COMMAND(CStaticMSI3DView01Basic::ID_ZQW3D_SENSORSIZE, &CStaticMSI3DView03MEG::OnZqw3dSensorsize)
  ON_COMMAND(CStaticMSI3DView01Basic::ID_ZQW3D_SENSORFIDUCIALSIZE, &CStaticMSI3DView03MEG::OnZqw3dSensorFiducialsize)
  ON_COMMAND(CStaticMSI3DView01Basic::ID_SENSOR_ALLMEGCOILS, &CStaticMSI3DView03MEG::OnSensorAllmegcoils)
  ON_COMMAND(CStaticMSI3DView01Basic::ID_SENSOR_ALLMEGSENSOR, &CStaticMSI3DView03MEG::OnSensorAllmegsensor)
END_MESSAGE_MAP()

int CStaticMSI3DView03MEG::rendSensor3D() {
  // The check comes first because m_pMEGData is drawn without a further test.
  if (!checkGetNewMEGData()) return 0;
  drawDewarSns(m_pMEGData);
  return 1;
}

void CStaticMSI3DView03MEG::OnViewShowsensors() {
  const bool owner = m_pWndOwner && m_pWndOwner->GetSafeHwnd();
  // TRUE copies the owner's controls into its members before the dataset is fetched again, and
  // FALSE writes the members back afterwards. A missing dataset gives the message but does not
  // stop the write-back or the repaint.
  if (owner) m_pWndOwner->UpdateData(TRUE);
  updateMEGData();
  if (!m_pMEGData) AfxMessageBox("No MEG data!?");
  if (owner) m_pWndOwner->UpdateData(FALSE);
  redraw(TRUE);
}

void CStaticMSI3DView03MEG::OnZqw3dSensorsize() {
  m_iMouseMode = 407;
  redraw(TRUE);
}

void CStaticMSI3DView03MEG::OnZqw3dSensorFiducialsize() {
  m_iMouseMode = 406;
  redraw(TRUE);
}

void CStaticMSI3DView03MEG::OnSensorAllmegcoils() {
  m_iShowAllCoils = m_iShowAllCoils ? 0 : 1;
  redraw(TRUE);
}

void CStaticMSI3DView03MEG::OnSensorAllmegsensor() {
  // A toggle: any non-zero value becomes 0, and 0 becomes 1.
  m_iAllMegChnl = m_iAllMegChnl ? 0 : 1;
  redraw(TRUE);
}
