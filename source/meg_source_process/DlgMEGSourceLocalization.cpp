// The MEG source localisation window: shared state, hand-over to the views, menu commands and
// the mouse rules of the view modes.
#include "source/meg_source_process/DlgMEGSourceLocalization.h"

#include "afxui/Cursor.h"
#include "afxui/DataExchange.h"
#include "afxui/Menu.h"
#include "afxui/MouseInput.h"
#include "core/geometry/Fiducial.h"
#include "dataset/megdata/MEGDataqv.h"
#include "outside/meg_dipole_fit/MegFimaFaceqv.h"
#include "source/dipole/DipoleFace.h"

#include <initializer_list>

using namespace megsrclct;

namespace {
// The constructor sets this and the destructor clears it. It exists so that redrawViewsCallback, a
// plain function without a window argument, can find the window to repaint.
CDlgMEGSourceLocalization00* g_currentWindow = nullptr;
// Kept apart from g_currentWindow because it is set only when the derived constructor body runs
// and is cleared before the base destructor. isWindowOpenCallback therefore answers false while
// only the base part exists.
CDlgMEGSourceLocalizationqv* g_currentCompleteWindow = nullptr;

bool isOneOf(int mode, std::initializer_list<int> codes) {
  for (int c : codes)
    if (c == mode) return true;
  return false;
}
// Both ends belong to the range: inRange(mode, 201, 204) holds for 201 and for 204.
bool inRange(int mode, int first, int last) { return mode >= first && mode <= last; }

// The current trial, loaded; null without dataset or trial.
CMDTrialqv* currentTrial(CMEGDataqv* data) { return data ? data->getTrialqv(-1) : nullptr; }

// Inverts a display switch of the dataset.
void invertDisplaySwitch(CMEGDataqv& data, int& (*flag)(CDatasetDisplay&)) {
  // The flag function works on this local copy, so the change reaches the dataset only through
  // setDisplaySettings below. The whole record goes back, which keeps the other settings as they
  // were read.
  CDatasetDisplay display = data.getDisplaySettings();
  int& value = flag(display);
  // Any nonzero value counts as on, so 2 becomes 0 and the next call makes it 1.
  value = value ? 0 : 1;
  data.setDisplaySettings(display);
}
// These selectors return a reference into the record they are given, not a value, so that
// invertDisplaySwitch can write through it.
int& showSensors(CDatasetDisplay& d) { return d.sensors.showSensors; }
int& showActiveSensors(CDatasetDisplay& d) { return d.sensors.showActiveSensors; }
// The show-sensor-orientation switch is the second switch the archive keeps after the sensor
// switches; the 3D view draws the coil normals while it is set.
int& showSensorOrientation(CDatasetDisplay& d) { return d.kept.afterSensorSwitches[1]; }
}  // namespace

IMPLEMENT_DYNAMIC(CDlgMEGSourceLocalization00, CDialog)

CDlgMEGSourceLocalization00::CDlgMEGSourceLocalization00(CWnd* parent) : CDialog(IDD, parent) {
  // The views get the addresses of the window's flags, not their values. A command that flips a
  // flag therefore needs only a repaint for the views to see it. The addresses hold because the
  // views are members of the same window, which cannot be copied.
  for (CStaticMEGSrcLct* view : views()) {
    view->m_pbShowSphere = &m_bShowSphere;
    view->m_piShowSourceVolume = &m_iShowSourceVolume;
    view->m_piShowCurrentSourceVolume = &m_iShowCurrentSourceVolume;
    view->m_pbSrcHideAll = &m_bHideAllSources;
    view->m_pbSrcOnSlices = &m_bSourcesOnSlices;
    view->m_pbSrcInLatency = &m_bSourcesInLatency;
    view->m_pbSrcShowSeed = &m_bShowSeedSources;
    view->m_pbSrcShowLocalised = &m_bShowLocalizedSources;
    view->m_pbSrcShowImported = &m_bShowImportedSources;
    // This pointer follows the sensors-active flag, which OnSensorActive reads back from the
    // dataset.
    view->m_pbEllipse = &m_bSensorsActive;
  }
  for (CStaticMEGSrcLct2D* view : sliceViews()) view->m_pbSpare = &m_bSpareView;
  g_currentWindow = this;
  m_cbfRedrawViews = redrawViewsCallback;
}

CDlgMEGSourceLocalization00::~CDlgMEGSourceLocalization00() {
  // A window built later has taken over the pointer, so destroying the earlier one must leave that
  // registration alone.
  if (g_currentWindow == this) g_currentWindow = nullptr;
}

CDlgMEGSourceLocalization00* CDlgMEGSourceLocalization00::current() { return g_currentWindow; }

std::array<CStaticMEGSrcLct*, 4> CDlgMEGSourceLocalization00::views() {
  return {&m_viewPlaneC, &m_viewPlaneA, &m_viewPlaneB, &m_view3D};
}
std::array<CStaticMEGSrcLct2D*, 3> CDlgMEGSourceLocalization00::sliceViews() {
  return {&m_viewPlaneC, &m_viewPlaneA, &m_viewPlaneB};
}

// Ties each control of the template to its member. Before this the views and scroll bars have no
// window handle, which is why invalidateViews and childAt test for one.
void CDlgMEGSourceLocalization00::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kScrollPlaneC, m_scrollPlaneC);
  DDX_Control(pDX, kScrollPlaneA, m_scrollPlaneA);
  DDX_Control(pDX, kScrollPlaneB, m_scrollPlaneB);
  DDX_Control(pDX, kViewPlaneB, m_viewPlaneB);
  DDX_Control(pDX, kViewPlaneA, m_viewPlaneA);
  DDX_Control(pDX, kViewPlaneC, m_viewPlaneC);
  DDX_Control(pDX, kView3D, m_view3D);
}

int CDlgMEGSourceLocalization00::refreshData(MEGDataGetter getter) {
  // Without a getter the dataset already held is handed out again. A getter that returns null
  // clears the dataset in the window and passes null to the views.
  if (getter) m_pData = getter(nullptr);
  m_view3D.setData(m_pData);
  m_viewPlaneB.setData(m_pData);
  m_viewPlaneA.setData(m_pData);
  m_viewPlaneC.setData(m_pData);
  return 1;
}

int CDlgMEGSourceLocalization00::setSurfaceMaker(C3DSurfaceMakerqv*) { return 0; }

int CDlgMEGSourceLocalization00::setParentWnd(CWnd* parent) {
  // A null leaves the earlier parent in place and still reports 1, whereas set3DSelect stores a
  // null.
  if (!parent) return 1;
  m_pParentWnd = parent;
  for (CStaticMEGSrcLct* view : views()) view->m_pParentWnd = parent;
  return 1;
}

int CDlgMEGSourceLocalization00::set3DSelect(C3DSelectqv* selector) {
  for (CStaticMEGSrcLct* view : views()) view->m_p3DSelect = selector;
  m_p3DSelect = selector;
  return 1;
}

int CDlgMEGSourceLocalization00::updateViewSettings() {
  // This flag is copied, not shared by address like those set in the constructor, so a change to
  // it reaches the 3D view only when this method runs again.
  m_view3D.m_bHighlightChannel = m_bHighlightChannel;
  updateSensorScale();
  return 1;
}

// The sensor value scale stays off: nothing enables it.
int CDlgMEGSourceLocalization00::updateSensorScale() { return 0; }

int CDlgMEGSourceLocalization00::refreshControls() {
  // The result is dropped on purpose: the call is made for its effect of loading the trial.
  currentTrial(m_pData);
  UpdateData(FALSE);
  return 1;
}

int CDlgMEGSourceLocalization00::invalidateViews(bool erase) {
  // The object can exist before its dialog window does; a redraw request is then ignored and still
  // reports 1.
  if (!GetSafeHwnd()) return 1;
  for (CStaticMEGSrcLct* view : views())
    if (view->GetSafeHwnd()) view->Invalidate(erase);
  return 1;
}

int CDlgMEGSourceLocalization00::fetchSeedDipoles() {
  // Called from both OnInitDialog and setFitFace, because the facade may be attached before or
  // after the window is created. Whichever call comes too early ends here with 0 and changes
  // nothing.
  if (!m_pFitFace) return 0;
  m_pSeedDipoles = m_pFitFace->getDipoleFaceqvSeed(true);
  for (CStaticMEGSrcLct* view : views()) view->m_pSeedDipoles = m_pSeedDipoles;
  return 1;
}

void CDlgMEGSourceLocalization00::setFitFace(CMegFimaFaceqv* fit) {
  m_pFitFace = fit;
  for (CStaticMEGSrcLct* view : views()) view->m_pFitFace = fit;
  // The seed set comes with the fit facade, which arrives after the window was made.
  fetchSeedDipoles();
}

void CDlgMEGSourceLocalization00::setVolumetricFace(CMEGVolumetricLocalizeFaceqv* volumetric) {
  m_pVolumetricFace = volumetric;
  for (CStaticMEGSrcLct* view : views()) view->m_pVolumetricFace = volumetric;
}

int redrawViewsCallback(bool erase) {
  CDlgMEGSourceLocalization00* window = CDlgMEGSourceLocalization00::current();
  // A late callback, after the window object is gone, gets 0 instead of reaching a destroyed
  // window.
  return window ? window->invalidateViews(erase) : 0;
}

bool isWindowOpenCallback() { return CDlgMEGSourceLocalizationqv::current() != nullptr; }

// ---- The complete window ----

IMPLEMENT_DYNAMIC(CDlgMEGSourceLocalizationqv, CDlgMEGSourceLocalization00)

BEGIN_MESSAGE_MAP(CDlgMEGSourceLocalizationqv, CDlgMEGSourceLocalization00)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ::afxui::mm::mouse<ThisClass>(WM_LBUTTONDBLCLK, &ThisClass::OnLButtonDblClk),
  ON_WM_CONTEXTMENU()
  ON_WM_SETCURSOR()
  ON_COMMAND(kCmdLeadingField, &ThisClass::OnLeadingField)
  ON_COMMAND(kCmdRefresh, &ThisClass::OnRefresh)
  ON_COMMAND(kCmdAutofitPlace, &ThisClass::OnAutofitPlace)
  ON_COMMAND(kCmdShowInformation, &ThisClass::OnShowInformation)
  ON_COMMAND(kCmdShowSphere, &ThisClass::OnShowSphere)
  ON_COMMAND(kCmdShowSphereSpare, &ThisClass::OnShowSphere)
  ON_COMMAND(kCmdShowImage, &ThisClass::OnNoEffect)
  ON_COMMAND(kCmdShowImageFiducial, &ThisClass::OnNoEffect)
  ON_COMMAND(kCmd2DViewSettings, &ThisClass::OnNoEffect)
  ON_COMMAND(kCmdSourceScanTime, &ThisClass::OnSourceScanTime)
  ON_COMMAND(kCmdSourceScanSpectrum, &ThisClass::OnSourceScanSpectrum)
  ON_COMMAND(kCmdHideAllSources, &ThisClass::OnHideAllSources)
  ON_COMMAND(kCmdSourceOnSlices, &ThisClass::OnSourceOnSlices)
  ON_COMMAND(kCmdSourceInLatency, &ThisClass::OnSourceInLatency)
  ON_COMMAND(kCmdShowSourceSeed, &ThisClass::OnShowSourceSeed)
  ON_COMMAND(kCmdShowLocalizedSources, &ThisClass::OnShowLocalizedSources)
  ON_COMMAND(kCmdShowImportedSource, &ThisClass::OnShowImportedSource)
  ON_COMMAND(kCmdShowSensors, &ThisClass::OnShowSensors)
  ON_COMMAND(kCmdSensorActive, &ThisClass::OnSensorActive)
  ON_COMMAND(kCmdVirtualSensorOnly, &ThisClass::OnNoEffect)
  ON_COMMAND(kCmdShowSensorOrientation, &ThisClass::OnShowSensorOrientation)
  ON_COMMAND(kCmdOrientationLength, &ThisClass::OnOrientationLength)
  ON_COMMAND(kCmdOrientationSize, &ThisClass::OnOrientationSize)
  ON_COMMAND(kCmdSensorFiducial, &ThisClass::OnSensorFiducial)
END_MESSAGE_MAP()

CDlgMEGSourceLocalizationqv::CDlgMEGSourceLocalizationqv(CWnd* parent) : CDlgMEGSourceLocalization00(parent) {
  g_currentCompleteWindow = this;
  m_cbfIsWindowOpen = isWindowOpenCallback;
}

CDlgMEGSourceLocalizationqv::~CDlgMEGSourceLocalizationqv() {
  if (g_currentCompleteWindow == this) g_currentCompleteWindow = nullptr;
}

CDlgMEGSourceLocalizationqv* CDlgMEGSourceLocalizationqv::current() { return g_currentCompleteWindow; }

void CDlgMEGSourceLocalizationqv::DoDataExchange(CDataExchange* pDX) {
  CDlgMEGSourceLocalization00::DoDataExchange(pDX);
}

BOOL CDlgMEGSourceLocalizationqv::OnInitDialog() {
  // The base call runs the data exchange that ties the controls to their members, so it has to
  // come before the steps that rely on the views having windows.
  CDialog::OnInitDialog();
  fetchSeedDipoles();
  m_viewPlaneB.m_iPlane = kPlaneB;
  m_viewPlaneA.m_iPlane = kPlaneA;
  m_viewPlaneC.m_iPlane = kPlaneC;
  // All three slices point at one mode variable and the 3D view at another, so a slice mode change
  // applies to the three together and leaves the 3D view alone.
  for (CStaticMEGSrcLct2D* view : sliceViews()) view->m_piMode = &m_iSliceMode;
  m_view3D.m_piMode = &m_i3DMode;
  for (CStaticMEGSrcLct* view : views()) view->m_pOwner = this;
  // Presses on the views (static controls) come to the window, which decides what they do.
  afxui::routeMouseMessages(this, false);
  return TRUE;
}

CWnd* CDlgMEGSourceLocalizationqv::childAt(CPoint point, bool viewsOnly) {
  CWnd* children[] = {&m_viewPlaneA, &m_viewPlaneB, &m_viewPlaneC, &m_view3D,
                      &m_scrollPlaneA, &m_scrollPlaneB, &m_scrollPlaneC};
  for (CWnd* child : children) {
    // The scroll bars are in the list only for callers that pass false, such as the double-click
    // handler.
    if (viewsOnly && !dynamic_cast<CStaticMEGSrcLct*>(child)) continue;
    if (!child->GetSafeHwnd()) continue;
    CRect rect;
    child->GetWindowRect(&rect);
    // GetWindowRect answers in screen coordinates while the point is in client coordinates, so the
    // rectangle is converted before the test.
    ScreenToClient(&rect);
    // The right and bottom edges lie outside: a rectangle from 0 to 216 holds 215 but not 216.
    if (rect.PtInRect(point)) return child;
  }
  return nullptr;
}

CPoint CDlgMEGSourceLocalizationqv::toView(CWnd& view, CPoint windowPoint) const {
  CPoint p = windowPoint;
  // Goes through screen coordinates, the system both windows share. With the window's client
  // origin at screen (100, 80) and the view's at (320, 300), window point (230, 230) becomes
  // screen (330, 310) and then view (10, 10).
  ClientToScreen(&p);
  view.ScreenToClient(&p);
  return p;
}

void CDlgMEGSourceLocalizationqv::activate(CStaticMEGSrcLct& view) {
  // All views are switched off first, so exactly one is active afterwards, whichever was active
  // before.
  for (CStaticMEGSrcLct* v : views()) v->setActive(false);
  view.setActive(true);
}

void CDlgMEGSourceLocalizationqv::releaseCapture() {
  // ReleaseCapture would also end a capture held by another window of this thread, so ownership is
  // checked first.
  if (CWnd::GetCapture() == this) ReleaseCapture();
}

void CDlgMEGSourceLocalizationqv::OnLButtonDown(UINT flags, CPoint point) {
  // Stored even when the press misses every view, since OnContextMenu later looks up the view
  // under this point.
  m_ptLast = point;
  CWnd* child = childAt(point, true);
  if (child == &m_view3D) {
    activate(m_view3D);
    // The click point and the button flag are set before the views are invalidated, so the repaint
    // already works with them.
    m_view3D.setClickPoint(toView(m_view3D, point));
    m_view3D.m_iButtonDown = 1;
    const int mode = m_i3DMode;
    if (isOneOf(mode, {kOrientationLength, kOrientationSize, k3DMoveSelector, k3DRenderSize}) ||
        inRange(mode, k3DNormal, k3DRenderStep)) {
      invalidateViews(false);
      SetCapture();
    }
  } else if (auto* slice = dynamic_cast<CStaticMEGSrcLct2D*>(child)) {
    // The cast of a null child is null too, so a press outside the views skips this branch and
    // only reaches the base class.
    activate(*slice);
    slice->setClickPoint(toView(*slice, point));
    m_pLastClicked = slice;
    const int mode = m_iSliceMode;
    // Modes that drag take the capture, so that moves keep coming to this window when the pointer
    // leaves the view. The normal slice mode below only repaints, and the remaining modes do
    // neither.
    if (isOneOf(mode, {kOrientationLength, kOrientationSize}) || inRange(mode, 201, 204) ||
        inRange(mode, kSliceSeedSize, kSliceImageVisibility)) {
      SetCapture();
      invalidateViews(false);
    } else if (mode == kSliceNormal) {
      invalidateViews(false);
    }
  }
  CDialog::OnLButtonDown(flags, point);
}

void CDlgMEGSourceLocalizationqv::OnLButtonUp(UINT flags, CPoint point) {
  m_ptLast = point;
  CWnd* child = childAt(point, true);
  if (child == &m_view3D) {
    const CPoint inView = toView(m_view3D, point);
    m_view3D.setClickPoint(inView);
    const int mode = m_i3DMode;
    if (mode == k3DPickSensor) {
      // A sensor is picked on release, not on press, at the release point in view coordinates.
      m_view3D.pickSensor(inView);
      releaseCapture();
    } else if (isOneOf(mode, {kOrientationLength, kOrientationSize, k3DNormal}) ||
               (inRange(mode, k3DRotate, 316) && !isOneOf(mode, {313, 315}))) {
      releaseCapture();
    }
    // Cleared last, so pickSensor still runs with the flag the press set.
    m_view3D.m_iButtonDown = 0;
  } else if (dynamic_cast<CStaticMEGSrcLct2D*>(child)) {
    const int mode = m_iSliceMode;
    if (isOneOf(mode, {kOrientationLength, kOrientationSize, kSliceFiducialSize, kSliceSensorSize}) ||
        inRange(mode, kSliceSeedSize, kSliceImageVisibility)) {
      releaseCapture();
    } else if (inRange(mode, kSliceNormal, 202) && CWnd::GetCapture() == this) {
      // Reached only when a drag holds the capture. A press in the normal slice mode takes none,
      // so a plain click is not repainted a second time on release.
      ReleaseCapture();
      invalidateViews(false);
    }
  }
  CDialog::OnLButtonUp(flags, point);
}

void CDlgMEGSourceLocalizationqv::OnLButtonDblClk(UINT, CPoint point) {
  // A double-click leaves the current mode, including the orientation modes the menu sets for both
  // kinds of view; each kind then needs its own double-click. The 3D view goes to 300, not to the
  // k3DRotate mode it starts in. Scroll bars are searched as well, so m_pLastClicked can become
  // one of them, or null.
  CWnd* child = childAt(point, false);
  if (child == &m_view3D)
    m_i3DMode = k3DNormal;
  else if (dynamic_cast<CStaticMEGSrcLct2D*>(child))
    m_iSliceMode = kSliceNormal;
  m_pLastClicked = child;
}

void CDlgMEGSourceLocalizationqv::OnContextMenu(CWnd*, CPoint point) {
  // The view under the last press or release, not under the right click.
  CWnd* child = childAt(m_ptLast, true);
  // The view gets two points: the last press in its own coordinates, and the message's point,
  // which is in screen coordinates. Before any press m_ptLast is (0, 0), the corner where the
  // template puts the plane A view.
  if (child == &m_view3D)
    m_view3D.showContextMenu(toView(m_view3D, m_ptLast), point);
  else if (auto* slice = dynamic_cast<CStaticMEGSrcLct2D*>(child))
    slice->showContextMenu(toView(*slice, m_ptLast), point);
}

BOOL CDlgMEGSourceLocalizationqv::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  UINT cursor = 0;
  // Only the slice mode decides the cursor, and it applies wherever the window gets this message,
  // the 3D view included. Modes without a case fall back to the base class and its usual cursor.
  switch (m_iSliceMode) {
    case 201: cursor = kCursorHand; break;
    case 202: cursor = kCursorHandThumb; break;
    case 209: cursor = kCursorPointUp; break;
    case kSliceSphereSize: cursor = kCursorPointRing; break;
    default: return CDialog::OnSetCursor(window, hitTest, message);
  }
  ::SetCursor(LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(cursor)));
  // TRUE ends the processing of the message; otherwise default handling could replace the cursor
  // just set.
  return TRUE;
}

// ---- Menu commands ----

void CDlgMEGSourceLocalizationqv::OnLeadingField() {
  if (m_pFitFace) m_pFitFace->showDipoleLeadfieldDlg(m_pData, true);
}

// The one command that also erases the background; the others repaint without erasing.
void CDlgMEGSourceLocalizationqv::OnRefresh() { invalidateViews(true); }

void CDlgMEGSourceLocalizationqv::OnAutofitPlace() {
  // The new value is derived from the 3D view alone and written to all four, so the views agree
  // afterwards even if one differed before.
  const bool autofit = !m_view3D.m_bAutofit;
  for (CStaticMEGSrcLct* view : views()) view->m_bAutofit = autofit;
  invalidateViews(false);
}

void CDlgMEGSourceLocalizationqv::OnShowInformation() {
  const int info = m_view3D.m_iShowInfo ? 0 : 1;
  for (CStaticMEGSrcLct* view : views()) view->m_iShowInfo = info;
  invalidateViews(false);
}

void CDlgMEGSourceLocalizationqv::OnShowSphere() {
  m_bShowSphere = !m_bShowSphere;
  invalidateViews(false);
}

void CDlgMEGSourceLocalizationqv::OnSourceScanTime() {
  // Passes the getter, whereas OnLeadingField passes the dataset itself.
  if (m_pFitFace) m_pFitFace->showFIMAtimeDlg(m_pDataGetter);
}

void CDlgMEGSourceLocalizationqv::OnSourceScanSpectrum() {
  if (m_pFitFace) m_pFitFace->showFIMAfrequencyDlg(m_pDataGetter);
}

void CDlgMEGSourceLocalizationqv::OnHideAllSources() {
  // The separate show flags for seed, localized and imported sources stay as they are, so the same
  // choice is back when hiding ends.
  m_bHideAllSources = !m_bHideAllSources;
  invalidateViews(false);
}

void CDlgMEGSourceLocalizationqv::OnSourceOnSlices() {
  m_bSourcesOnSlices = !m_bSourcesOnSlices;
  // The views read the flag through their pointer, but the dipole sets have to be told by a call.
  // Sets not attached are skipped.
  for (CDipoleFaceqv* set : {m_pLocalizedDipoles, m_pSeedDipoles, m_pImportedDipoles})
    if (set) set->setShowDipole2DOverlap(m_bSourcesOnSlices);
  invalidateViews(false);
}

void CDlgMEGSourceLocalizationqv::OnSourceInLatency() {
  m_bSourcesInLatency = !m_bSourcesInLatency;
  // The same two paths as for the slices switch: the views share the flag, and the attached sets
  // receive it by call.
  for (CDipoleFaceqv* set : {m_pLocalizedDipoles, m_pSeedDipoles, m_pImportedDipoles})
    if (set) set->setShowDipoleLatencySelected(m_bSourcesInLatency);
  invalidateViews(false);
}

void CDlgMEGSourceLocalizationqv::toggleDipoleSet(bool& flag, CDipoleFaceqv* set) {
  // The reference is to the window member the views point at. It flips even without a set, so the
  // menu choice is remembered.
  flag = !flag;
  if (set) set->setShowDipoleArray(flag);
  invalidateViews(false);
}

void CDlgMEGSourceLocalizationqv::OnShowSourceSeed() { toggleDipoleSet(m_bShowSeedSources, m_pSeedDipoles); }
void CDlgMEGSourceLocalizationqv::OnShowLocalizedSources() {
  toggleDipoleSet(m_bShowLocalizedSources, m_pLocalizedDipoles);
}
void CDlgMEGSourceLocalizationqv::OnShowImportedSource() {
  toggleDipoleSet(m_bShowImportedSources, m_pImportedDipoles);
}

void CDlgMEGSourceLocalizationqv::OnShowSensors() {
  UpdateData(TRUE);
  // A null dataset also gives a null trial, so this one test covers the dereference of m_pData
  // below.
  if (!currentTrial(m_pData)) return;
  invertDisplaySwitch(*m_pData, showSensors);
  invalidateViews(false);
}

void CDlgMEGSourceLocalizationqv::OnSensorActive() {
  if (!currentTrial(m_pData)) return;
  invertDisplaySwitch(*m_pData, showActiveSensors);
  // Read back from the dataset, not flipped here, so the flag the views share follows what the
  // dataset reports after the switch.
  m_bSensorsActive = m_pData->getShowMEGSensorActive() != 0;
  invalidateViews(false);
}

void CDlgMEGSourceLocalizationqv::OnShowSensorOrientation() {
  if (!m_pData) return;
  // Without a current trial the switch stays as it is, but the views are still repainted, unlike
  // in the two sensor commands above.
  if (currentTrial(m_pData)) invertDisplaySwitch(*m_pData, showSensorOrientation);
  invalidateViews(false);
}

void CDlgMEGSourceLocalizationqv::OnOrientationLength() {
  // Both mode variables are set, because the mouse handlers accept this code on the slices and on
  // the 3D view. Nothing is repainted until the next press.
  m_iSliceMode = kOrientationLength;
  m_i3DMode = kOrientationLength;
}

void CDlgMEGSourceLocalizationqv::OnOrientationSize() {
  m_iSliceMode = kOrientationSize;
  m_i3DMode = kOrientationSize;
}

void CDlgMEGSourceLocalizationqv::OnSensorFiducial() {
  if (m_pData) {
    CFiducialqv* fiducials = m_pData->getFidWorkMeg();
    // Changed in place through the pointer, with no record to write back as there is for the
    // display switches.
    if (fiducials) fiducials->showFids = fiducials->showFids ? 0 : 1;
  }
  invalidateViews(false);
}
