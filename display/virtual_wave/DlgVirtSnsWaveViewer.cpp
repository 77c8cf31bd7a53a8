// The wave viewer's handlers: scales, scroll bar, paging, mouse tools, animation, the boxes,
// resizing, the buttons and the menu commands on the bound wave set.
#include "display/virtual_wave/DlgVirtSnsWaveView.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Cursor.h"
#include "afxui/DC.h"
#include "afxui/Menu.h"
#include "afxui/MouseInput.h"
#include "core/geometry/CoordinateProcess.h"
#include "dataset/megdata/MEGDataqv.h"
#include "display/virtual_wave/DlgVcShowSettings.h"
#include "display/virtual_wave/DrawVirtSnsWave.h"
#include "ui/DlgPenSetup.h"
#include "ui/RichInfo.h"
#include "virtual_sensors/virtual_sensor_analysis/FaceVirtualSensorAnalysis.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/VirtChnlWave.h"

#include <algorithm>
#include <new>

using namespace vswave;

// Turns the viewer's controls, mouse, timers and menu commands into changes of the bound wave set
// or of its drawer, then redraws. Handlers that touch the waves first call updateData, which
// renews the pointers and reports whether a wave set is bound, and those that process them also
// stop while data is busy. The drawer holds the view (first sample, horizontal scale, baseline)
// and the wave set holds amplitude, selection and montage settings. waveWindow.toolMode links the
// tool buttons to the mouse and cursor handlers, and m_captured ties a button press to the moves
// and the release that follow.
IMPLEMENT_DYNAMIC(CDlgVirtSnsWaveViewerqv, CDlgVirtSnsWaveView)

BEGIN_MESSAGE_MAP(CDlgVirtSnsWaveViewerqv, CDlgVirtSnsWaveView)
  ON_MESSAGE(kVirtSnsWavePainted, &CDlgVirtSnsWaveViewerqv::OnWavePainted)
  ON_NOTIFY(UDN_DELTAPOS, IDC_AMPLITUDE_SPIN, &CDlgVirtSnsWaveViewerqv::OnAmplitudeSpin)
  ON_NOTIFY(UDN_DELTAPOS, IDC_HORIZONTAL_SPIN, &CDlgVirtSnsWaveViewerqv::OnHorizontalSpin)
  ON_BN_CLICKED(IDC_REFRESH, &CDlgVirtSnsWaveViewerqv::OnRefresh)
  ON_WM_HSCROLL()
  ON_COMMAND_RANGE(IDC_FIRST_PAGE, IDC_NEXT_PAGE, &CDlgVirtSnsWaveViewerqv::OnPaging)
  ON_COMMAND_RANGE(IDC_MOVE_BASELINE, IDC_MOVE_BASELINE, &CDlgVirtSnsWaveViewerqv::OnTool)
  ON_COMMAND_RANGE(IDC_MOVE_TIME, IDC_NORMAL, &CDlgVirtSnsWaveViewerqv::OnTool)
  ON_COMMAND_RANGE(IDC_MEASURE, IDC_MEASURE, &CDlgVirtSnsWaveViewerqv::OnTool)
  ON_BN_CLICKED(IDC_FORWARD, &CDlgVirtSnsWaveViewerqv::OnForward)
  ON_BN_CLICKED(IDC_BACKWARD, &CDlgVirtSnsWaveViewerqv::OnBackward)
  ON_BN_CLICKED(IDC_STOP, &CDlgVirtSnsWaveViewerqv::OnStop)
  ON_WM_TIMER()
  ON_CBN_SELCHANGE(IDC_TRIALS, &CDlgVirtSnsWaveViewerqv::OnSelchangeTrial)
  ON_CBN_SELCHANGE(IDC_MODE, &CDlgVirtSnsWaveViewerqv::OnSelchangeMode)
  ON_CBN_SELCHANGE(IDC_COLUMNS, &CDlgVirtSnsWaveViewerqv::OnSelchangeColumns)
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_CONTEXTMENU()
  ON_WM_INITMENUPOPUP()
  ON_WM_SETCURSOR()
  ON_BN_CLICKED(IDC_CURRENT_OFF, &CDlgVirtSnsWaveViewerqv::OnCurrentEffectOff)
  ON_BN_CLICKED(IDC_MANAGER, &CDlgVirtSnsWaveViewerqv::OnManager)
  ON_BN_CLICKED(IDC_SET_PEN, &CDlgVirtSnsWaveViewerqv::OnSetPen)
  ON_BN_CLICKED(IDC_SELECT, &CDlgVirtSnsWaveViewerqv::OnSelectChannels)
  ON_COMMAND_RANGE(ID_EXPORT_ALL, ID_EXPORT_SELECT, &CDlgVirtSnsWaveViewerqv::OnExport)
  ON_COMMAND_RANGE(ID_TRANSFER_EEG, ID_TRANSFER_IEEG, &CDlgVirtSnsWaveViewerqv::OnTransfer)
  ON_COMMAND_RANGE(ID_DC_OFFSET_ALL, ID_LOAD_RAW, &CDlgVirtSnsWaveViewerqv::OnProcess)
  ON_COMMAND_RANGE(ID_REMOVE_AVERAGE, ID_MONTAGE_PICK, &CDlgVirtSnsWaveViewerqv::OnProcess)
  ON_COMMAND_RANGE(ID_MONTAGE_FIRST_LAST, ID_MONTAGE_FIRST_LAST, &CDlgVirtSnsWaveViewerqv::OnProcess)
  ON_COMMAND_RANGE(ID_FOCAL_AMPLIFY, ID_FOCAL_AMPLIFY, &CDlgVirtSnsWaveViewerqv::OnProcess)
  ON_COMMAND_RANGE(ID_SPATIAL_MIRROR, ID_FOCAL_MIRROR, &CDlgVirtSnsWaveViewerqv::OnProcess)
  ON_COMMAND_RANGE(ID_FOCAL_PRIMARY, ID_TEMPORAL_NORMALIZE, &CDlgVirtSnsWaveViewerqv::OnProcess)
  ON_COMMAND(ID_SETUP_PARAMETERS, &CDlgVirtSnsWaveViewerqv::OnMontageSettings)
  ON_COMMAND(ID_MONTAGE_PAIR, &CDlgVirtSnsWaveViewerqv::OnMontageSettings)
  ON_COMMAND_RANGE(ID_MONTAGE_VISIBLE, ID_MONTAGE_EXCLUDE_AVERAGE, &CDlgVirtSnsWaveViewerqv::OnMontageFlags)
  ON_COMMAND_RANGE(ID_WEIGHT_UP, ID_WEIGHT_DOWN, &CDlgVirtSnsWaveViewerqv::OnMontageWeight)
  ON_COMMAND_RANGE(ID_SHOW_ALL, ID_SHOW_SECONDARY, &CDlgVirtSnsWaveViewerqv::OnShowHide)
  ON_COMMAND_RANGE(ID_HIDE_SEEG, ID_HIDE_SURROUND, &CDlgVirtSnsWaveViewerqv::OnShowHide)
  ON_COMMAND_RANGE(ID_HIGHLIGHT, ID_SHARE_PEN, &CDlgVirtSnsWaveViewerqv::OnDrawerToggle)
  ON_COMMAND(ID_STATISTICS, &CDlgVirtSnsWaveViewerqv::OnStatistics)
  ON_COMMAND(ID_BRAIN_LABELS, &CDlgVirtSnsWaveViewerqv::OnBrainLabels)
END_MESSAGE_MAP()

namespace {

// While a worker or another command holds the dataset or the wave set, nothing may change the
// waves; the user is told so.
bool refusedWhileBusy(CMEGDataqv* dataSet, CFaceVirtChnlWaveqv* waveSet) {
  // A null pointer counts as not busy, so callers may pass a wave set without a dataset. Call it
  // after updateData, so that the flags read belong to the current binding.
  if ((dataSet && dataSet->getProcessing()) || (waveSet && waveSet->busy)) {
    AfxMessageBox("Data processing in progress!!");
    return true;
  }
  return false;
}

}  // namespace

BOOL CDlgVirtSnsWaveViewerqv::OnInitDialog() {
  CDlgVirtSnsWaveView::OnInitDialog();
  SetIcon(afxui::loadIcon(IDI_VIEWER), TRUE);
  afxui::routeMouseMessages(this, false);
  waveWindow.optimisedDrawing = 1;
  return TRUE;
}

// Runs when the wave window reports a paint, so handlers that move the view need only redraw; the
// navigation fields and the scroll bar follow from here.
LRESULT CDlgVirtSnsWaveViewerqv::OnWavePainted(WPARAM, LPARAM) {
  refreshNavigation();
  return 0;
}

// Common end of both spins and of OnRefresh: the dialog's members are the source, and the wave
// set, the drawer and the edit fields are brought into line with them. Either target may be
// missing, and the members then still keep the new scale.
void CDlgVirtSnsWaveViewerqv::applyScales() {
  updateData();
  if (waveSet) waveSet->amplitudeScale = amplitudeScale;
  if (CDrawVirtSnsWaveqv* d = drawer()) d->pixelsPerSample = horizontalScale;
  // Edit controls send EN_CHANGE while UpdateData is still running, so raising the flag around
  // this one call covers every notification it causes.
  m_writing = true;
  UpdateData(FALSE);
  m_writing = false;
  redrawAll();
}

void CDlgVirtSnsWaveViewerqv::OnAmplitudeSpin(NMHDR* header, LRESULT* result) {
  const auto* updown = reinterpret_cast<const NMUPDOWN*>(header);
  // A negative delta doubles and a positive one halves: from 1.0 one step gives 2.0 or 0.5.
  // Factors of two are exact in binary floating point, so a step and its reverse restore the same
  // scale. The zero result lets the control move its own position.
  if (updown->iDelta < 0) amplitudeScale *= 2.0;
  else if (updown->iDelta > 0) amplitudeScale *= 0.5;
  applyScales();
  *result = 0;
}

void CDlgVirtSnsWaveViewerqv::OnHorizontalSpin(NMHDR* header, LRESULT* result) {
  const auto* updown = reinterpret_cast<const NMUPDOWN*>(header);
  if (updown->iDelta < 0) horizontalScale *= 2.0;
  else if (updown->iDelta > 0) horizontalScale *= 0.5;
  applyScales();
  *result = 0;
}

void CDlgVirtSnsWaveViewerqv::OnRefresh() {
  // The fields must be read before applyScales, which writes the members back and would overwrite
  // what was typed. When the exchange rejects an entry, nothing is changed or redrawn.
  if (!UpdateData(TRUE)) return;
  waveWindow.releaseBuffers();
  applyScales();
}

// Only the release of the thumb moves the view; arrow clicks, page clicks and tracking messages
// end at the first test.
void CDlgVirtSnsWaveViewerqv::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  CDrawVirtSnsWaveqv* d = drawer();
  if (!d || !bar || bar->GetDlgCtrlID() != IDC_SCROLL || code != SB_THUMBPOSITION || !updateData()) return;
  // Written as a negated comparison so that NaN is refused along with zero and negative scales;
  // the scale is a divisor below.
  if (!(d->pixelsPerSample > 0)) return;  // a scale read from an old file may be unusable
  // The range is at most 32000, so the 16-bit thumb position is the whole one.
  const int position = static_cast<int>(pos);
  scrollBar.SetScrollPos(position);
  const INT64 longest = longestChannel();
  // Scroll units are pixels: position 1000 at 0.5 pixels per sample is sample 2000. When the whole
  // wave is wider than 31999 pixels the bar is compressed, and scrollScale undoes that: with a
  // scrollScale of 0.5 the same position means sample 4000.
  double first = static_cast<double>(position) / d->pixelsPerSample;
  if (static_cast<INT64>(d->pixelsPerSample * static_cast<double>(longest)) > 31999) first /= scrollScale;
  // The lower bound is applied last, so with no samples (longest 0, upper limit -1) the result is
  // still 0.
  const INT64 sample = std::max<INT64>(0, std::min(static_cast<INT64>(first), longest - 1));
  // Dropping the thumb on the sample already shown first costs no redraw.
  if (sample != d->drawBeginSample) {
    d->drawBeginSample = sample;
    redrawAll();
  }
}

// Moves the scroll bar and the drawer separately, one in scroll units and the other in samples, so
// each case must do both. The command range 1009 to 1013 takes in all five buttons because the
// last page is 1012 and the next page 1013.
void CDlgVirtSnsWaveViewerqv::OnPaging(UINT id) {
  CDrawVirtSnsWaveqv* d = drawer();
  if (!d || !updateData()) return;
  int low = 0, high = 0;
  scrollBar.GetScrollRange(&low, &high);
  // Width of one view in scroll units, the reverse of the conversion in OnHScroll: 2000 visible
  // samples at 0.5 pixels and scrollScale 1.0 make a page of 1000.
  const int page = static_cast<int>(static_cast<double>(d->viewSampleCount) * d->pixelsPerSample * scrollScale);
  switch (id) {
    case IDC_FIRST_PAGE:
      scrollBar.SetScrollPos(low);
      d->setDrawBeginSampleIDX(0);
      break;
    case IDC_PREVIOUS_PAGE:
      // Near either end the target may lie outside the range; the scroll bar itself limits it to
      // its ends.
      scrollBar.SetScrollPos(scrollBar.GetScrollPos() - page);
      d->setDrawPreviousPage(1);
      break;
    case IDC_NEXT_PAGE:
      scrollBar.SetScrollPos(scrollBar.GetScrollPos() + page);
      d->setDrawNextPage(1);
      break;
    case IDC_CENTRE:
      scrollBar.SetScrollPos((low + high) / 2);
      d->setDrawDataCnt2ViewCnt(1);
      break;
    case IDC_LAST_PAGE:
      scrollBar.SetScrollPos(high);
      // Samples count from 0, so the last one of the longest channel is its length less one.
      d->setDrawBeginSampleIDX(longestChannel() - 1);
      break;
    default:
      return;
  }
  if (waveWindow.GetSafeHwnd() && waveWindow.IsWindowVisible()) redrawAll();
}

// The numbers stored here are compared as plain values in OnLButtonDown, OnMouseMove, OnLButtonUp
// and OnSetCursor; a new tool needs its number in each of them.
void CDlgVirtSnsWaveViewerqv::OnTool(UINT id) {
  switch (id) {
    case IDC_NORMAL: waveWindow.toolMode = 0; break;
    case IDC_MOVE_TIME: waveWindow.toolMode = 2; break;
    case IDC_MOVE_BASELINE: waveWindow.toolMode = 3; break;
    case IDC_MEASURE:
      waveWindow.toolMode = 11;
      // The result window has to be open before a measurement, since OnLButtonUp writes no line
      // without it.
      measureResults().showRichInfo03();
      break;
    default: return;
  }
  redrawAll();
}

void CDlgVirtSnsWaveViewerqv::OnForward() {
  // Both directions share timerId. Stopping the running timer first keeps the forward and backward
  // timers from ticking together and working against each other.
  if (timerId) KillTimer(static_cast<UINT_PTR>(timerId));
  timerId = static_cast<INT64>(SetTimer(kTimerForward, static_cast<UINT>(timerInterval)));
}

void CDlgVirtSnsWaveViewerqv::OnBackward() {
  if (timerId) KillTimer(static_cast<UINT_PTR>(timerId));
  timerId = static_cast<INT64>(SetTimer(kTimerBackward, static_cast<UINT>(timerInterval)));
}

void CDlgVirtSnsWaveViewerqv::OnStop() {
  if (timerId) KillTimer(static_cast<UINT_PTR>(timerId));
  // Zero marks that no timer runs, so a second stop or the next start does not kill an old id.
  timerId = 0;
}

void CDlgVirtSnsWaveViewerqv::OnTimer(UINT_PTR id) {
  CDrawVirtSnsWaveqv* d = drawer();
  // The timer goes on while the dialog is hidden, but its ticks are dropped, so the animation
  // resumes from the same sample when the viewer is shown again.
  if ((id != kTimerForward && id != kTimerBackward) || !d || !IsWindowVisible()) return;
  d->addDrawBeginSampleIDXTime(id == kTimerForward ? -animateStep : animateStep);
  redrawAll();
}

void CDlgVirtSnsWaveViewerqv::OnSelchangeTrial() {
  updateData();
  const int index = trialCombo.GetCurSel();
  if (!dataSet || index < 0) return;
  if (refusedWhileBusy(dataSet, waveSet)) {
    // The box already shows the user's choice, so a refusal must put the open trial back.
    // SetCurSel sends no CBN_SELCHANGE, so this does not re-enter the handler.
    trialCombo.SetCurSel(dataSet->getCurrentTrialIndx());
    return;
  }
  dataSet->openTrial(index);
  // Opening a trial can change what the viewer is bound to, so the pointers are renewed before the
  // redraw uses them.
  updateData();
  redrawAll();
}

void CDlgVirtSnsWaveViewerqv::OnSelchangeMode() {
  CDrawVirtSnsWaveqv* d = drawer();
  if (!d) return;
  // Entry 0 gives the overlay mode 0; any other value, including -1 for no selection, gives the
  // column mode 1.
  d->setDisplayMode(modeCombo.GetCurSel() == 0 ? 0u : 1u);
  // The column box means something else in each mode and must be refilled whenever the mode
  // changes.
  fillColumnCombo();
  redrawAll();
}

void CDlgVirtSnsWaveViewerqv::OnSelchangeColumns() {
  CDrawVirtSnsWaveqv* d = drawer();
  const int index = columnCombo.GetCurSel();
  if (!d || index < 0) return;
  // In overlay mode the index is the overlay type itself, at most 2. In column mode it is one less
  // than the number of columns: index 0 gives 1 column, index 6 gives 7.
  if (d->displayMode == 0) d->setOverlayType(std::min(index, 2));
  else d->setDisplayColumn(std::min(index + 1, 7));
  redrawAll();
}

void CDlgVirtSnsWaveViewerqv::OnSize(UINT type, int cx, int cy) {
  CDlgVirtSnsWaveView::OnSize(type, cx, cy);
  // WM_SIZE can arrive while the dialog is being created, before the controls are attached, and
  // minimizing sends a size of 0 by 0; neither may lay out the controls.
  if (!waveWindow.GetSafeHwnd() || cx <= 0 || cy <= 0) return;
  // GetWindowRect answers in screen coordinates while MoveWindow takes the dialog's client
  // coordinates, hence the conversion.
  auto rectOf = [this](int id) {
    CRect r;
    GetDlgItem(id)->GetWindowRect(&r);
    ScreenToClient(&r);
    return r;
  };
  // The bottom row keeps its height 10 pixels above the bottom; the scroll bar stretches to
  // 10 pixels from the right edge; the wave window fills the rest down to the row.
  const int bottomIds[] = {IDC_FIRST_PAGE, IDC_PREVIOUS_PAGE, IDC_CENTRE, IDC_NEXT_PAGE, IDC_LAST_PAGE, IDC_SET,
                           IDC_NAV_SAMPLE, IDC_NAV_LATENCY, IDC_NAV_PAGE, IDC_NAV_PAGES};
  for (int id : bottomIds) {
    const CRect r = rectOf(id);
    // Only the top changes: in a client area 600 high, a control 24 high goes to 566.
    GetDlgItem(id)->MoveWindow(r.left, cy - 10 - r.Height(), r.Width(), r.Height());
  }
  const CRect bar = rectOf(IDC_SCROLL);
  scrollBar.MoveWindow(bar.left, cy - 10 - bar.Height(), std::max(1, cx - 10 - bar.left), bar.Height());
  // Read after the loop, so its top is already the new one and bounds the wave window: a set
  // button at 566 and a wave window starting at 40 give a height of 516. The lower limit of 1
  // keeps a very small dialog from asking for a negative size.
  const CRect set = rectOf(IDC_SET);
  const CRect wave = rectOf(IDC_WAVE_WINDOW);
  waveWindow.MoveWindow(wave.left, wave.top, std::max(1, cx - 10 - wave.left), std::max(1, set.top - 10 - wave.top));
  waveWindow.releaseBuffers();
  CDrawVirtSnsWaveqv* d = drawer();
  if (!d) return;
  d->setDrawMEGData(dataSetList);
  updateData();
  const CRect client = waveRect();
  if (d->displayMode == 0 && waveSet && waveSet->getMaxSample(0) > 0 && d->centreBaseLineOnce)
    d->centreBaseLineOnce = 0;
  // Each resize puts the baseline back at half the new height, replacing any earlier offset; a
  // client height of 500 gives 250.
  d->baseLineY = client.Height() / 2;
  CClientDC dc(&waveWindow);
  d->setChannelNameOffSet(&dc, client);
  redrawAll();
}

CRect CDlgVirtSnsWaveViewerqv::waveRect() {
  CRect r;
  if (waveWindow.GetSafeHwnd()) waveWindow.GetClientRect(&r);
  return r;
}

// Success also means that updateData found a wave set, which is why OnLButtonDown and OnMouseMove
// use waveSet without another test.
bool CDlgVirtSnsWaveViewerqv::toWaveWindow(CPoint dialogPoint, CPoint& windowPoint) {
  if (!waveWindow.GetSafeHwnd() || !updateData()) return false;
  CRect r;
  waveWindow.GetWindowRect(&r);
  ScreenToClient(&r);
  if (!r.PtInRect(dialogPoint)) return false;
  // With the wave window's corner at (10, 40), the dialog point (110, 90) becomes (100, 50).
  windowPoint = CPoint(dialogPoint.x - r.left, dialogPoint.y - r.top);
  return true;
}

void CDlgVirtSnsWaveViewerqv::OnLButtonDown(UINT, CPoint point) {
  CDrawVirtSnsWaveqv* d = drawer();
  CPoint p;
  if (!d || !toWaveWindow(point, p)) return;
  // Kept in dialog coordinates, the same as the point OnMouseMove receives, so the two can be
  // subtracted directly.
  lastMousePoint = point;
  const int tool = waveWindow.toolMode;
  if (tool == 2 || tool == 3) {
    // Capture keeps the moves and the release coming to the dialog when the pointer leaves it
    // during a drag.
    SetCapture();
    m_captured = true;
    return;
  }
  if (tool != 0 && tool != 11) return;
  CClientDC dc(&waveWindow);
  int kind = 0;
  const INT64 hit = d->getSampleID4Mouse(&dc, p, waveRect(), kind);
  if (kind == 1) {
    SetCapture();
    m_captured = true;
    // A press on a sample starts a selection of that single sample; OnMouseMove then moves its
    // end.
    waveSet->setSelect(hit, hit);
    if (tool == 11) redrawAll();
    else waveWindow.redrawSelection();
  } else if (kind == 2 && tool == 0) {
    waveWindow.redrawSelection();
  }
}

void CDlgVirtSnsWaveViewerqv::OnMouseMove(UINT, CPoint point) {
  CDrawVirtSnsWaveqv* d = drawer();
  CPoint p;
  if (!m_captured || !d || !toWaveWindow(point, p)) return;
  const int tool = waveWindow.toolMode;
  if (tool == 2) {
    // Ten pixels make one step, and integer division drops the rest: 34 pixels give 3, 9 pixels
    // give 0. While the step is 0, or the drawer reports no change, lastMousePoint stays, so slow
    // movement adds up until it counts.
    const INT64 dx = (lastMousePoint.x - point.x) / 10;
    if (dx != 0 && d->addDrawBeginSampleIDXTime(dx) != 0) {
      lastMousePoint = point;
      redrawAll();
    }
  } else if (tool == 3) {
    const INT64 dy = (point.y - lastMousePoint.y) / 10;
    if (dy != 0 && d->addBaseLineY(dy) != 0) {
      lastMousePoint = point;
      redrawAll();
    }
  } else if (tool == 0 || tool == 11) {
    CClientDC dc(&waveWindow);
    int kind = 1;
    const INT64 hit = d->getSampleID4Mouse(&dc, p, waveRect(), kind);
    if (kind != 1) return;
    INT64 start = 0, end = 0;
    waveSet->getSelect(start, end);
    // Most moves stay on the same sample; only a changed end is stored and drawn, with the start
    // passed on as it was.
    if (hit == waveSet->selectEnd) return;
    waveSet->setSelect(waveSet->selectStart, hit);
    waveWindow.redrawSelection();
  }
}

void CDlgVirtSnsWaveViewerqv::OnLButtonUp(UINT, CPoint) {
  if (!m_captured) return;
  m_captured = false;
  ReleaseCapture();
  // A line is written only for the measuring tool, with a wave set bound and the result window
  // open; other drags end with the capture.
  if (waveWindow.toolMode != 11 || !updateData() || !measureResults().window()) return;
  double minimum = 0, mean = 0, maximum = 0, fourth = 0;
  waveSet->getMeasurementResults(minimum, mean, maximum, fourth, true, 0, 0);
  const CVirtChnlWaveqv* current = waveSet->getVirtChnlWaveqv(-1);
  // The selection counts from the channel's own first sample, and the offset turns it into a
  // sample of the dataset: selection end 480 with offset 20 asks for the latency of sample 500.
  const INT64 offset = current ? current->sampleOffset : 0;
  double t = dataSet ? dataSet->getLatency4ptSecond(waveSet->selectEnd + offset) : 0.0;
  CString line;
  // Latencies below one second are written in milliseconds under the Lms label, so 0.25 becomes
  // 250, while 1.5 stays in seconds under Lsec.
  if (t < 1) {
    t *= 1000.0;
    line.Format("Name,ID,Lms, Min,Mean,Max,RMS:%s   %I64d   %f   %f   %f   %f   %f   \n", waveSet->setName,
                waveSet->selectStart, t, minimum, mean, maximum, fourth);
  } else {
    line.Format("Name,ID,Lsec, Min,Mean,Max,RMS:%s   %I64d   %f   %f   %f   %f   %f   \n", waveSet->setName,
                waveSet->selectStart, t, minimum, mean, maximum, fourth);
  }
  measureResults().addResult(line, 1);
}

void CDlgVirtSnsWaveViewerqv::OnContextMenu(CWnd*, CPoint point) {
  CMenu menu;
  if (!menu.LoadMenu(IDM_VIEWER_CONTEXT)) return;
  // WM_CONTEXTMENU delivers screen coordinates and TrackPopupMenu expects them, so the point needs
  // no conversion. The popup belongs to the loaded menu and goes with it.
  if (CMenu* popup = menu.GetSubMenu(0)) popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
  menu.DestroyMenu();
}

BOOL CDlgVirtSnsWaveViewerqv::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  UINT cursor = 0;
  switch (waveWindow.toolMode) {
    case 2: cursor = IDR_CURSOR_MOVE_TIME; break;
    case 3: cursor = IDR_CURSOR_MOVE_BASELINE; break;
    case 11: cursor = IDR_CURSOR_MEASURE; break;
    default: break;
  }
  if (cursor) {
    ::SetCursor(LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(cursor)));
    // TRUE ends the handling of the message; passing it on would let the default processing
    // replace the tool cursor.
    return TRUE;
  }
  return CDlgVirtSnsWaveView::OnSetCursor(window, hitTest, message);
}

void CDlgVirtSnsWaveViewerqv::OnCurrentEffectOff() {
  if (!updateData() || refusedWhileBusy(dataSet, waveSet)) return;
  waveSet->removeCurrentEffect();
  redrawAll();
}

void CDlgVirtSnsWaveViewerqv::OnManager() {
  if (!updateData()) return;
  waveSet->showDlgVirtWaveManager(&waveWindow);
}

void CDlgVirtSnsWaveViewerqv::OnSetPen() {
  if (!updateData()) return;
  CVirtChnlWaveqv* current = waveSet->getVirtChnlWaveqv(-1);
  if (!current) return;
  // The setup dialog works directly on the channel's pen, so its values are copied first and the
  // pen is rebuilt from them when the dialog is not confirmed.
  const LOGPEN before = current->pen.logPen();
  CPenSetupqv setup;
  if (!setup.setupPen(&current->pen, this)) {
    // The old GDI pen has to be released before CreatePen attaches a new handle to the same
    // object.
    current->pen.DeleteObject();
    current->pen.CreatePen(static_cast<int>(before.lopnStyle), before.lopnWidth.x, before.lopnColor);
  }
  redrawAll();
}

void CDlgVirtSnsWaveViewerqv::OnSelectChannels() {
  CDrawVirtSnsWaveqv* d = drawer();
  // Busy data refuses the dialog only when a wave set is bound; without one the dialog still opens
  // with the list and index it is given.
  if (!d || (updateData() && refusedWhileBusy(dataSet, waveSet))) return;
  CDlgVirtSnsSelect select(this);
  select.bindData(dataSetList, d->waveSetIndex);
  select.waveWindow = &waveWindow;
  select.DoModal();
}

void CDlgVirtSnsWaveViewerqv::OnExport(UINT id) {
  if (!updateData()) return;
  waveSet->exportVirtualData2TxtFile(id == ID_EXPORT_ALL ? 0 : 1, 0);
}

void CDlgVirtSnsWaveViewerqv::OnTransfer(UINT id) {
  if (!updateData()) return;
  // The transfer call takes no argument and so the kind must be set beforehand: 0 for SEEG, 1 for
  // IEEG and 2 for EEG.
  waveWindow.transferKind = id == ID_TRANSFER_SEEG ? 0 : id == ID_TRANSFER_IEEG ? 1 : 2;
  waveWindow.transferVirtSns2Dataset();
}

void CDlgVirtSnsWaveViewerqv::OnProcess(UINT id) {
  // Past this line waveSet is valid, which the reference below relies on. Every command that
  // completes ends in the menu update and the redraw; an unknown id or a declined question skips
  // both.
  if (!updateData() || refusedWhileBusy(dataSet, waveSet)) return;
  CFaceVirtChnlWaveqv& w = *waveSet;
  switch (id) {
    case ID_DC_OFFSET_ALL: w.dcOffset(0); break;
    case ID_DC_OFFSET_SELECT: w.dcOffset(1); break;
    case ID_REMOVE_AVERAGE: w.removeChnlAverage(0); break;
    case ID_TEMPORAL_NORMALIZE: w.temporalNormalize(); break;
    case ID_LOAD_RAW: w.reloadRawData(); break;
    case ID_FOCAL_AMPLIFY: w.amplifyChnlAverage(-1, 0, -1); break;
    case ID_FOCAL_PRIMARY: w.amplifyChnlPrimaryAverage(-1, 1, 1, -1); break;
    case ID_FOCAL_MIRROR: w.amplifierMirrorVsc(-1); break;
    case ID_FOCAL_SURROUND: w.amplifierSurroundVsc(-1); break;
    // Flips a setting without a processing call here; the check mark set by updateMenuStates shows
    // its state.
    case ID_FOCAL_PEAK: w.focalPeak = w.focalPeak ? 0 : 1; break;
    case ID_MONTAGE_1_N_1: w.montage1_N_1(-1, -1, -1); break;
    case ID_MONTAGE_N_1: w.montage_N_1(-1, -1); break;
    case ID_MONTAGE_PICK: {
      CString question;
      question.Format("%s channel %d will be used for reference, Continue?", w.getChannelName(-1),
                      static_cast<int>(w.current));
      // The question names the current channel as reference, and any answer but Yes leaves the
      // waves as they are.
      if (AfxMessageBox(question, MB_YESNO) != IDYES) return;
      w.montage_1_2_N_x(-1, -1, -1);
      break;
    }
    case ID_MONTAGE_FIRST_LAST: w.montage_First_Last_Reference(-1, -1); break;
    case ID_SPATIAL_MIRROR: w.spatialMontageMirror1(); break;
    case ID_SPATIAL_SURROUND4: w.spatialMontageSurround4(); break;
    case ID_SPATIAL_NEIGHBOR2: w.spatialMontage2neighbor(); break;
    case ID_SPATIAL_NEIGHBOR4: w.spatialMontage4neighbor(); break;
    default: return;
  }
  updateMenuStates();
  redrawAll();
}

void CDlgVirtSnsWaveViewerqv::OnMontageSettings() {
  if (!updateData() || refusedWhileBusy(dataSet, waveSet)) return;
  CDlgVsMontageSet settings(this);
  settings.waveSet = waveSet;
  settings.waveWindow = &waveWindow;
  // The weight is taken over only on OK, but the redraw follows either way because the dialog
  // holds the wave set and the window while it is open.
  if (settings.DoModal() == IDOK) waveSet->montageWeight = settings.weight;
  redrawAll();
}

void CDlgVirtSnsWaveViewerqv::OnMontageFlags(UINT id) {
  if (!updateData() || refusedWhileBusy(dataSet, waveSet)) return;
  // The command range holds just these two ids, so anything but the first means the second. The
  // reference lets one toggle serve both flags.
  int& flag = id == ID_MONTAGE_VISIBLE ? waveSet->montageVisibleOnly : waveSet->montageExcludeAverage;
  flag = flag ? 0 : 1;
  updateMenuStates();
}

void CDlgVirtSnsWaveViewerqv::OnMontageWeight(UINT id) {
  if (!updateData() || refusedWhileBusy(dataSet, waveSet)) return;
  // Steps of 0.25 with a floor of 0 and no upper limit: 1.0 goes to 1.25 or 0.75, and 0.1 lowered
  // gives 0, not -0.15.
  waveSet->montageWeight = std::max(0.0, waveSet->montageWeight + (id == ID_WEIGHT_UP ? 0.25 : -0.25));
}

void CDlgVirtSnsWaveViewerqv::OnShowHide(UINT id) {
  if (!updateData() || refusedWhileBusy(dataSet, waveSet)) return;
  CFaceVirtChnlWaveqv& w = *waveSet;
  switch (id) {
    case ID_SHOW_ALL: w.showAllChannels(1); break;
    case ID_HIDE_ALL: w.showAllChannels(0); break;
    case ID_SHOW_PRIMARY: w.showAllPrimaryChannels(); break;
    case ID_SHOW_SECONDARY: w.showAllSecondaryChannels(); break;
    case ID_HIDE_SEEG: w.HideSeegExtendChannels(); break;
    case ID_HIDE_MIRROR: w.HideMirrorChannels(); break;
    case ID_HIDE_SURROUND: w.HideSurroundChannels(); break;
    default: return;
  }
  redrawAll();
}

void CDlgVirtSnsWaveViewerqv::OnDrawerToggle(UINT id) {
  CDrawVirtSnsWaveqv* d = drawer();
  if (!d) return;
  // Both flags belong to the drawer, so this works without a wave set and needs no busy test.
  INT32& flag = id == ID_SHARE_PEN ? d->sharePen : d->highlightCurrent;
  flag = flag ? 0 : 1;
  if (waveWindow.GetSafeHwnd() && waveWindow.IsWindowVisible()) redrawAll();
}

// Runs whenever a menu opens and after commands that flip a flag. Without a wave set the marks are
// cleared and the two montage options greyed, so no state of an earlier binding remains.
void CDlgVirtSnsWaveViewerqv::updateMenuStates() {
  CMenu* menu = GetMenu();
  if (!menu) return;
  updateData();
  const bool set = waveSet != nullptr;
  menu->CheckMenuItem(ID_FOCAL_PEAK, set && waveSet->focalPeak ? MF_CHECKED : MF_UNCHECKED);
  menu->EnableMenuItem(ID_MONTAGE_VISIBLE, set ? MF_ENABLED : MF_GRAYED);
  menu->EnableMenuItem(ID_MONTAGE_EXCLUDE_AVERAGE, set ? MF_ENABLED : MF_GRAYED);
  menu->CheckMenuItem(ID_MONTAGE_VISIBLE, set && waveSet->montageVisibleOnly ? MF_CHECKED : MF_UNCHECKED);
  menu->CheckMenuItem(ID_MONTAGE_EXCLUDE_AVERAGE, set && waveSet->montageExcludeAverage ? MF_CHECKED : MF_UNCHECKED);
}

void CDlgVirtSnsWaveViewerqv::OnInitMenuPopup(CMenu*, UINT, BOOL) { updateMenuStates(); }

bool CDlgVirtSnsWaveViewerqv::ensureCoordinateProcess() {
  // Created on first need and kept in the wave window, so the statistics and the brain labels
  // share one object. The nothrow form returns null on failed allocation, which lets the message
  // below be reached.
  if (!waveWindow.coordinateProcess) waveWindow.coordinateProcess = new (std::nothrow) CCoordinateProcessqv;
  if (waveWindow.coordinateProcess) return true;
  AfxMessageBox("Initialize coordinate processing error!");
  return false;
}

int CDlgVirtSnsWaveViewerqv::openStatistics() {
  // A missing analysis face ends silently, while the other two failures show a message first. The
  // object must exist before the call because its pointer is handed to the statistics dialog.
  if (!analysisFace || !ensureCoordinateProcess()) return 0;
  CDrawVirtSnsWaveqv* d = drawer();
  if (!d) {
    AfxMessageBox("Virtual wave drawer is not initialized?!");
    return 0;
  }
  return analysisFace->showDlgVsaStatist(d->waveSetIndex, dataSetList, waveWindow.coordinateProcess, &waveWindow);
}

void CDlgVirtSnsWaveViewerqv::OnStatistics() { openStatistics(); }

void CDlgVirtSnsWaveViewerqv::OnBrainLabels() {
  if (!ensureCoordinateProcess()) return;
  double *x = nullptr, *y = nullptr, *z = nullptr;
  // The static call fills the three pointers by reference, so labels need neither a wave set nor a
  // dataset bound to the viewer.
  CMEGDataqv::getMsiSelect3DPtrs(x, y, z);
  waveWindow.coordinateProcess->labelMe.showDlgBrainAreaPointManager(&waveWindow, x, y, z);
}
