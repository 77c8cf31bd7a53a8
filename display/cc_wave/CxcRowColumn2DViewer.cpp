// The row-column waveform viewer: its template, lists, scales, spinners, mouse selection and
// the paint through the facade's drawer.
#include "display/cc_wave/CxcRowColumn2DViewer.h"

#include "afxui/DC.h"
#include "afxui/DialogTemplate.h"
#include "afxui/MouseInput.h"
#include "analysis/channel_coherence/SnsCohFace.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/cc_wave/CxcMapWindow.h"
#include "display/cc_wave/MEGDrawCCData.h"

#include <algorithm>

namespace {

using D = CDlgCxcRowColumn2DViewer;
using afxui::Control;

// The class list starts disabled because it only displays the class, which is set through
// control.dataClass. The waveform area spans 512 by 298 dialog units from (4, 38), leaving 4 units
// free at the right and bottom of the 520 by 340 dialog.
const afxui::DialogTemplateRegistration registerRowColumnViewer({
    .id = D::IDD,
    .caption = "CxC Row Column 2D Viewer",
    .cx = 520,
    .cy = 340,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
    .controls = {
        {D::IDC_CLASS, Control::DropDownList, "", 4, 4, 50, 60, WS_DISABLED},
        {D::IDC_TRIAL, Control::DropDownList, "", 58, 4, 70, 120},
        {D::IDC_ROW, Control::DropDownList, "", 132, 4, 60, 160},
        {D::IDC_COLUMN, Control::DropDownList, "", 196, 4, 60, 160},
        {D::IDC_MODE, Control::DropDownList, "", 260, 4, 50, 60},
        {D::IDC_LAYOUT, Control::DropDownList, "", 314, 4, 56, 100},
        {D::IDC_TYPE, Control::DropDownList, "", 374, 4, 60, 60},
        {IDC_STATIC, Control::Text, "Start ID", 4, 22, 28, 8},
        {D::IDC_START_ID, Control::Edit, "", 34, 20, 40, 12, ES_AUTOHSCROLL},
        {D::IDC_TIME_SCALE, Control::Edit, "", 80, 20, 40, 12, ES_AUTOHSCROLL},
        {D::IDC_TIME_SPIN, Control::Spin, "", 121, 20, 10, 12},
        {D::IDC_AMP_SCALE, Control::Edit, "", 136, 20, 40, 12, ES_AUTOHSCROLL},
        {D::IDC_AMP_SPIN, Control::Spin, "", 177, 20, 10, 12},
        {D::IDC_REFRESH, Control::PushButton, "Refresh", 192, 19, 40, 14},
        {D::IDC_WAVES, Control::Text, "", 4, 38, 512, 298},
    }});

// Takes real class numbers 0 .. 2 only; -1 is not read as the current class here and gives null.
// It doesn't look at the processing state, so callers check that first.
CSnsCohDataqv* classDataOf(CMDTrialqv* trial, int cls) {
  CSnsCohFaceqv* face = trial ? trial->getCoherenceFaceqvTime(false) : nullptr;
  return face && cls >= 0 && cls <= 2 ? face->cohData[cls] : nullptr;
}

}  // namespace

IMPLEMENT_DYNAMIC(CStatCxcRowColumn2DView, CStatic)
IMPLEMENT_DYNAMIC(CStatCxcRowColumn2DViewqv, CStatCxcRowColumn2DView)
IMPLEMENT_DYNAMIC(CDlgCxcRowColumn2DViewer, CDialogEx)

CStatCxcRowColumn2DView::~CStatCxcRowColumn2DView() { releaseMemory(); }

// Called on resize and on destruction; the next drawBuffer then makes a picture of the new size.
void CStatCxcRowColumn2DView::releaseMemory() {
  cxcmapwnd::releaseMemoryPicture(memBitmap, memDC);
}

int CStatCxcRowColumn2DView::drawBuffer(CDC* dc, CRect rect) {
  if (!dc) return 0;
  // An existing picture is reused whatever the size of rect, which is why OnSize has to release
  // it.
  if ((!memBitmap || !memDC) && !cxcmapwnd::makeMemoryPicture(dc, rect, memBitmap, memDC)) return 0;
  if (!drawer) return 0;
  // The drawer gets the present rectangle on each paint, before it draws. It is used by pointer
  // and not deleted by this class.
  drawer->drawRect = rect;
  memDC->FillSolidRect(&rect, drawer->backgroundColour);
  drawer->drawWaveCCData02(memDC, rect, dataClass);
  return 1;
}

BEGIN_MESSAGE_MAP(CStatCxcRowColumn2DViewqv, CStatCxcRowColumn2DView)
  ON_WM_PAINT()
END_MESSAGE_MAP()

void CStatCxcRowColumn2DViewqv::OnPaint() {
  // Constructed before the early returns, as it validates the update region even when just a hint
  // is written.
  CPaintDC dc(this);
  if (!drawer) {
    dc.TextOut(2, 2, CString("MEG Wave-CC data drawer has not been initialized!"));
    return;
  }
  // Runs before the tests below, which read megData and trial from the drawer rather than from the
  // dialog.
  drawer->updateMEGData();
  // Has to come before classDataOf, which would hand out data that is still being rebuilt.
  if (drawer->megData && drawer->megData->getProcessing()) {
    dc.TextOut(2, 2, CString("MEG data processing in progress..."));
    return;
  }
  CSnsCohFaceqv* face = drawer->trial ? drawer->trial->getCoherenceFaceqvTime(false) : nullptr;
  CSnsCohDataqv* data = classDataOf(drawer->trial, dataClass);
  // The next line uses face without a test of its own. That relies on hintMissingData returning
  // false for null data: classDataOf gives data only when the trial has a face.
  if (!cxcmapwnd::hintMissingData(dc, data)) return;
  face->viewerAdd(this);
  CRect r;
  GetClientRect(&r);
  // The picture is finished in memory and copied in one step, which avoids flicker. Nothing is
  // copied when drawBuffer fails.
  if (drawBuffer(&dc, r) && memDC) dc.BitBlt(0, 0, r.Width(), r.Height(), memDC, 0, 0, SRCCOPY);
}

BEGIN_MESSAGE_MAP(CDlgCxcRowColumn2DViewer, CDialogEx)
  ON_CBN_SELCHANGE(CDlgCxcRowColumn2DViewer::IDC_TRIAL, &CDlgCxcRowColumn2DViewer::OnTrial)
  ON_CBN_SELCHANGE(CDlgCxcRowColumn2DViewer::IDC_ROW, &CDlgCxcRowColumn2DViewer::OnRow)
  ON_CBN_SELCHANGE(CDlgCxcRowColumn2DViewer::IDC_COLUMN, &CDlgCxcRowColumn2DViewer::OnColumn)
  ON_CBN_SELCHANGE(CDlgCxcRowColumn2DViewer::IDC_MODE, &CDlgCxcRowColumn2DViewer::OnMode)
  ON_CBN_SELCHANGE(CDlgCxcRowColumn2DViewer::IDC_LAYOUT, &CDlgCxcRowColumn2DViewer::OnLayout)
  ON_NOTIFY(UDN_DELTAPOS, CDlgCxcRowColumn2DViewer::IDC_TIME_SPIN, &CDlgCxcRowColumn2DViewer::OnTimeSpin)
  ON_NOTIFY(UDN_DELTAPOS, CDlgCxcRowColumn2DViewer::IDC_AMP_SPIN, &CDlgCxcRowColumn2DViewer::OnAmpSpin)
  ON_EN_CHANGE(CDlgCxcRowColumn2DViewer::IDC_START_ID, &CDlgCxcRowColumn2DViewer::OnEditChange)
  ON_EN_CHANGE(CDlgCxcRowColumn2DViewer::IDC_TIME_SCALE, &CDlgCxcRowColumn2DViewer::OnEditChange)
  ON_EN_CHANGE(CDlgCxcRowColumn2DViewer::IDC_AMP_SCALE, &CDlgCxcRowColumn2DViewer::OnEditChange)
  ON_BN_CLICKED(CDlgCxcRowColumn2DViewer::IDC_REFRESH, &CDlgCxcRowColumn2DViewer::OnRefresh)
  ON_MESSAGE(WM_LBUTTONDOWN, &CDlgCxcRowColumn2DViewer::OnLButtonDown)
  ON_MESSAGE(WM_MOUSEMOVE, &CDlgCxcRowColumn2DViewer::OnMouseMove)
  ON_MESSAGE(WM_LBUTTONUP, &CDlgCxcRowColumn2DViewer::OnLButtonUp)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgCxcRowColumn2DViewer::~CDlgCxcRowColumn2DViewer() {
  // Done here, while the boxes and the waveform control are still alive as members.
  if (GetSafeHwnd()) DestroyWindow();
}

// Ties the boxes to their windows and moves the three edits in either direction. The members for
// rows, columns, mode and layout are not exchanged here; their handlers read the boxes directly.
void CDlgCxcRowColumn2DViewer::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_WAVES, control);
  DDX_Control(pDX, IDC_CLASS, classBox);
  DDX_Control(pDX, IDC_TRIAL, trialBox);
  DDX_Control(pDX, IDC_ROW, rowBox);
  DDX_Control(pDX, IDC_COLUMN, columnBox);
  DDX_Control(pDX, IDC_MODE, modeBox);
  DDX_Control(pDX, IDC_LAYOUT, layoutBox);
  DDX_Control(pDX, IDC_TYPE, typeBox);
  DDX_Text(pDX, IDC_START_ID, firstSample);
  DDX_Text(pDX, IDC_TIME_SCALE, pixelsPerSample);
  DDX_Text(pDX, IDC_AMP_SCALE, ampScale);
}

BOOL CDlgCxcRowColumn2DViewer::OnInitDialog() {
  CDialogEx::OnInitDialog();
  // The order matters: control.dataClass serves both as the list position and as the index into
  // cohData.
  for (const char* name : {"Active", "Control", "Act-Ctl"}) classBox.AddString(CString(name));
  classBox.SetCurSel(control.dataClass);
  // Set last, so that edit notifications sent while the dialog is being set up don't reach
  // applyControls.
  m_ready = true;
  return TRUE;
}

// Looks up the current session and trial again, so the cached pointers follow a change made
// elsewhere. Returns 1 only when there is a trial.
int CDlgCxcRowColumn2DViewer::checkCurrentTrial() {
  megData = dataSets ? dataSets->getSessionData(-1) : nullptr;
  trial = megData ? megData->getTrialqv(-1) : nullptr;
  return trial ? 1 : 0;
}

// Works on the cached trial, so checkCurrentTrial should have run shortly before.
CSnsCohDataqv* CDlgCxcRowColumn2DViewer::classData() {
  // Data a worker is rebuilding is not read.
  if (megData && megData->getProcessing()) return nullptr;
  return classDataOf(trial, control.dataClass);
}

int CDlgCxcRowColumn2DViewer::updateControls() {
  checkCurrentTrial();
  // The drawer holds the settings in force. They are copied before fillLists, which picks the
  // layout entries by displayMode.
  if (drawer) {
    displayMode = static_cast<int>(drawer->displayMode);
    overlayType = drawer->overlayType;
    displayColumns = drawer->displayColumns;
    spareDisplay = drawer->reserved3;
    firstSample = drawer->beginSample;
    pixelsPerSample = drawer->timeScale;
    ampScale = drawer->ampScale;
  }
  fillLists();
  classBox.EnableWindow(TRUE);
  classBox.SetCurSel(control.dataClass);
  // Disabled again after the selection is set, so the list shows the class without letting the
  // user change it.
  classBox.EnableWindow(FALSE);
  UpdateData(FALSE);
  return 1;
}

int CDlgCxcRowColumn2DViewer::applyControls() {
  // When an edit can't be read, for instance while it is half typed, the drawer keeps its former
  // settings.
  if (!UpdateData(TRUE)) return 0;
  // A scale that is not finite or outside 1e-6 .. 1e6 is held there before it reaches the drawer.
  pixelsPerSample = CMEGDrawCCData03Base::heldScale(pixelsPerSample, 1.0);
  ampScale = CMEGDrawCCData03Base::heldScale(ampScale, 0.005);
  if (drawer) {
    // A negative mode is raised to 0 first, because the cast to unsigned would turn -1 into a huge
    // number.
    drawer->setDisplayMode(static_cast<unsigned>(std::max(0, displayMode)));
    drawer->overlayType = overlayType;
    // The same 1 .. 7 that fillLayoutBox offers.
    drawer->displayColumns = std::clamp(displayColumns, 1, 7);
    drawer->reserved3 = spareDisplay;
    drawer->timeScale = pixelsPerSample;
    drawer->ampScale = ampScale;
    // Without data the setter gives 0, and so does the first sample; the clamped sample itself
    // is read back whole, as the setter's int would cut one past 2^31.
    firstSample = drawer->setDrawBeginSampleIDX(firstSample) ? drawer->beginSample : 0;
  }
  checkCurrentTrial();
  return 1;
}

// One box serves two settings: the overlay type in mode 0, the number of columns in other modes.
// It has to be refilled whenever displayMode changes.
void CDlgCxcRowColumn2DViewer::fillLayoutBox() {
  layoutBox.ResetContent();
  if (displayMode == 0) {
    for (const char* name : {"All", "Two Sides", "Four Regions"}) layoutBox.AddString(CString(name));
    layoutBox.SetCurSel(std::clamp(overlayType, 0, 2));
  } else {
    for (int n = 1; n <= 7; ++n) {
      CString text;
      text.Format(n == 1 ? "%d Column" : "%d Columns", n);
      layoutBox.AddString(text);
    }
    // Columns count from 1 and list positions from 0, so 3 columns select entry 2; OnLayout adds
    // the 1 back.
    layoutBox.SetCurSel(std::clamp(displayColumns, 1, 7) - 1);
  }
}

int CDlgCxcRowColumn2DViewer::fillLists() {
  trialBox.ResetContent();
  // Without a trial only the trial list has been emptied; the other boxes keep their contents.
  if (!checkCurrentTrial()) return 0;
  // Entries are added in trial order, so a list position is the trial index that OnTrial passes to
  // openTrial.
  for (int i = 0; i < megData->getTotalTrial(); ++i) trialBox.AddString(megData->getTrialFileName(i));
  trialBox.SetCurSel(megData->getCurrentTrialIndx());
  rowBox.ResetContent();
  columnBox.ResetContent();
  CSnsCohDataqv* data = classData();
  if (data && data->matrices && data->rowTotal > 0) {
    // rowIndex may be -1 from an empty choice or too large after a change to a smaller matrix, and
    // it is used as an array index just below. With 5 rows, 9 becomes 4 and -1 becomes 0.
    rowIndex = static_cast<int>(std::clamp<INT64>(rowIndex, 0, data->rowTotal - 1));
    for (INT64 i = 0; i < data->columnTotal; ++i) {
      const INT64 ch = data->matrices[rowIndex][i].colChannel;
      // A channel that doesn't fit an int adds an empty name instead of being skipped, so later
      // list positions still match the matrix index.
      const CString name = ch >= 0 && ch <= 0x7FFFFFFF ? megData->getChnlName_PhycVirt(static_cast<int>(ch), false) : CString();
      rowBox.AddString(name);
      columnBox.AddString(name);
    }
    rowBox.SetCurSel(rowIndex);
    columnBox.SetCurSel(columnIndex);
  }
  modeBox.ResetContent();
  modeBox.AddString(CString("Overlay"));
  modeBox.AddString(CString("Columns"));
  modeBox.SetCurSel(std::clamp(displayMode, 0, 1));
  fillLayoutBox();
  typeBox.ResetContent();
  // The type list holds the one type of the data and is disabled when there is none.
  typeBox.EnableWindow(data != nullptr);
  if (data) {
    typeBox.AddString(data->getChnlTypeIDname());
    typeBox.SetCurSel(0);
  }
  return 1;
}

void CDlgCxcRowColumn2DViewer::OnTrial() {
  if (megData) megData->openTrial(trialBox.GetCurSel());
  // Opening a trial changes the session's current one, so the cached pointer is looked up again
  // before anything reads it.
  checkCurrentTrial();
  control.Invalidate(TRUE);
}

void CDlgCxcRowColumn2DViewer::OnRow() {
  rowIndex = rowBox.GetCurSel();
  // GetCurSel gives -1 when nothing is chosen, which becomes row 0. The inner max keeps the upper
  // bound from falling to -1 for an empty matrix, as std::clamp needs low <= high.
  if (CSnsCohDataqv* data = classData()) data->currentRow = std::clamp<INT64>(rowIndex, 0, std::max<INT64>(0, data->rowTotal - 1));
  control.Invalidate(FALSE);
}

// The same path as OnRow for the column: the choice is held within the matrix and stored in the
// data itself.
void CDlgCxcRowColumn2DViewer::OnColumn() {
  columnIndex = columnBox.GetCurSel();
  if (CSnsCohDataqv* data = classData())
    data->currentColumn = std::clamp<INT64>(columnIndex, 0, std::max<INT64>(0, data->columnTotal - 1));
  control.Invalidate(FALSE);
}

void CDlgCxcRowColumn2DViewer::OnMode() {
  displayMode = std::max(0, modeBox.GetCurSel());
  if (drawer) {
    drawer->setDisplayMode(static_cast<unsigned>(displayMode));
    // The values are read back from the drawer, so that the layout box filled next shows what the
    // drawer really uses.
    overlayType = drawer->getOverlayType();
    displayColumns = drawer->getDisplayColumn();
  }
  fillLayoutBox();
  control.Invalidate(FALSE);
}

void CDlgCxcRowColumn2DViewer::OnLayout() {
  const int selection = std::max(0, layoutBox.GetCurSel());
  if (drawer) {
    // The drawer's own mode decides how the entry is read, because the same position means
    // different things: entry 2 is the third overlay type in mode 0, but 3 columns otherwise.
    if (drawer->displayMode == 0) {
      drawer->setOverlayType(selection);
      overlayType = drawer->getOverlayType();
    } else {
      drawer->setDisplayColumn(selection + 1);
      displayColumns = drawer->getDisplayColumn();
      CRect r;
      control.GetClientRect(&r);
      // Runs after the new column count is stored, with the client area of the waveform control
      // and not that of the dialog.
      drawer->_calculateColumnBlockH(r);
    }
  }
  checkCurrentTrial();
  control.Invalidate(FALSE);
}

void CDlgCxcRowColumn2DViewer::OnTimeSpin(NMHDR* header, LRESULT* result) {
  const int delta = reinterpret_cast<NMUPDOWN*>(header)->iDelta;
  // Only the sign of the delta counts: a negative one doubles the scale, a positive one halves it.
  // From 1 two steps up give 4, and two steps down lead back to exactly 1.
  if (delta < 0) pixelsPerSample *= 2.0;
  if (delta > 0) pixelsPerSample /= 2.0;
  pixelsPerSample = CMEGDrawCCData03Base::heldScale(pixelsPerSample, 1.0);
  // The edits must show the new scale before applyControls reads them, or the old text would undo
  // the step.
  UpdateData(FALSE);
  applyControls();
  control.Invalidate(FALSE);
  *result = 0;
}

void CDlgCxcRowColumn2DViewer::OnAmpSpin(NMHDR* header, LRESULT* result) {
  const int delta = reinterpret_cast<NMUPDOWN*>(header)->iDelta;
  // Doubles or halves like the time scale, so 0.005 goes to 0.01 or 0.0025.
  if (delta < 0) ampScale *= 2.0;
  if (delta > 0) ampScale /= 2.0;
  ampScale = CMEGDrawCCData03Base::heldScale(ampScale, 0.005);
  UpdateData(FALSE);
  applyControls();
  control.Invalidate(FALSE);
  *result = 0;
}

// Each change in one of the three edits goes straight to the drawer but asks for no repaint;
// Refresh does that.
void CDlgCxcRowColumn2DViewer::OnEditChange() {
  if (m_ready) applyControls();
}

void CDlgCxcRowColumn2DViewer::OnRefresh() {
  applyControls();
  control.Invalidate(TRUE);
}

// Mouse messages reach the dialog in its own client coordinates, while the drawer expects those of
// the control. The way through the screen subtracts the control's position: with its client area
// at (6, 60), the point (50, 100) becomes (44, 40).
CPoint CDlgCxcRowColumn2DViewer::toControl(CPoint dialogPoint) const {
  CPoint p = dialogPoint;
  ClientToScreen(&p);
  control.ScreenToClient(&p);
  return p;
}

// Shared by press and drag. The callers have to make sure that drawer is not null and set its
// dataClass first, as neither is checked here.
void CDlgCxcRowColumn2DViewer::mouseAt(LPARAM point, bool drag) {
  CSnsCohDataqv* data = classData();
  if (!data) return;
  CRect r;
  control.GetClientRect(&r);
  int kind = 1;
  // kind goes in as 1 and may be changed by the call; the selection is touched only if it is still
  // 1 afterwards.
  const INT64 s = drawer->getSampleID4Mouse(nullptr, toControl(pointFromLParam(point)), r, kind);
  if (kind == 1) {
    // A press sets both ends to the sample, and a drag keeps the begin stored in the data.
    // Pressing at 40 gives 40 .. 40, and moving on to 55 gives 40 .. 55.
    data->setSelect(drag ? data->selectStart : s, s);
    if (!drag) {
      // With the capture, moves outside the dialog still arrive. It is taken only when the press
      // hit a sample, so other presses start no drag.
      SetCapture();
      m_captured = true;
    }
  }
  control.Invalidate(FALSE);
}

LRESULT CDlgCxcRowColumn2DViewer::OnLButtonDown(WPARAM flags, LPARAM point) {
  // The check comes first because it refreshes the trial that mouseAt reads through classData.
  if (checkCurrentTrial() && drawer) {
    drawer->dataClass = control.dataClass;
    mouseAt(point, false);
  }
  return DefWindowProc(WM_LBUTTONDOWN, flags, point);
}

LRESULT CDlgCxcRowColumn2DViewer::OnMouseMove(WPARAM flags, LPARAM point) {
  // Both tests are needed: the flag shows that this dialog began a drag, and GetCapture shows that
  // no other window has taken the mouse since.
  if (checkCurrentTrial() && drawer && m_captured && GetCapture() == this) {
    drawer->dataClass = control.dataClass;
    mouseAt(point, true);
  }
  return DefWindowProc(WM_MOUSEMOVE, flags, point);
}

LRESULT CDlgCxcRowColumn2DViewer::OnLButtonUp(WPARAM flags, LPARAM point) {
  if (m_captured) {
    // The flag is cleared even if the capture has already gone elsewhere, and ReleaseCapture is
    // called only while it is still ours.
    m_captured = false;
    if (GetCapture() == this) ReleaseCapture();
  }
  return DefWindowProc(WM_LBUTTONUP, flags, point);
}

void CDlgCxcRowColumn2DViewer::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  // Size messages can come before the data exchange has attached the control.
  if (!control.GetSafeHwnd()) return;
  CRect r;
  // GetWindowRect gives screen coordinates, but MoveWindow places a child in its parent's client
  // coordinates, hence the conversion.
  control.GetWindowRect(&r);
  ScreenToClient(&r);
  control.MoveWindow(r.left, r.top, std::max(1, cx - 10 - r.left), std::max(1, cy - 10 - r.top));
  // Without this the next paint would draw into a picture of the old size.
  control.releaseMemory();
  control.Invalidate(TRUE);
}
