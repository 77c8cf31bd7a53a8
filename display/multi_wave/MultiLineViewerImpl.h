// The members of the shared viewer and display templates; included by the two viewers' sources,
// each of which instantiates them for its own display control.
#pragma once

#include "display/multi_wave/MultiLineViewer.h"

#include "afx/MessageBox.h"
#include "afxui/Cursor.h"
#include "afxui/MouseInput.h"
#include "display/multi_wave/MultiLineDrawing.h"
#include "display/multi_wave/WaveDataChnl.h"
#include "ui/DlgPenSetup.h"

#include <algorithm>
#include <cmath>

// ---- Display control ----

template <class Drawer>
int CMultiLineDisplay<Drawer>::drawMultiWaves(CDC* paintDC, CRect client) {
  // The picture must exist before anything is drawn, as the lines below draw through memDC without
  // a check. A picture kept from an earlier paint is reused, which is why a change of size has to
  // call releaseMemoryDC first.
  multi_line_drawing::ensureMemoryPicture(memDC, memBitmap, paintDC, client);
  memDC->FillSolidRect(&client, static_cast<COLORREF>(drawer.bkColor));
  // The background is already filled here, so without entries the caller still has a clean picture
  // to copy.
  if (!hasEntries()) return 0;
  // The order of the calls is the stacking order: the wave comes first, and the lines, bars and
  // notes are painted over it.
  drawer.drawWave(memDC.get(), client);
  if (showBaseline) drawBaseline(memDC.get(), client);
  if (showAxis) drawAxis(memDC.get(), client);
  if (showScaleBar) drawer.drawScaleBars(memDC.get(), client);
  if (showSelect) drawer.drawSelectLine(memDC.get(), client);
  if (showLineNote) drawer.drawLineNote(memDC.get(), client);
  return 1;
}

// With a lead the whole picture is composed off screen and copied in one BitBlt, so the half-drawn
// stages never show. Without one the note goes straight to the window and the memory picture is
// left untouched.
template <class Drawer>
void CMultiLineDisplay<Drawer>::paintDisplay(bool hasLead) {
  // Constructed on both paths, because CPaintDC validates the update region; without it Windows
  // would keep sending WM_PAINT.
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  if (hasLead) {
    drawMultiWaves(&dc, client);
    if (memDC) dc.BitBlt(0, 0, client.Width(), client.Height(), memDC.get(), 0, 0, SRCCOPY);
    return;
  }
  dc.FillSolidRect(&client, static_cast<COLORREF>(drawer.bkColor));
  dc.TextOut(10, 10, CString("No waveform data"));
}

// ---- Viewer ----

template <class Display>
const afxui::MessageMap* CMultiLineViewer<Display>::GetMessageMap() const {
  return GetThisMessageMap();
}

template <class Display>
const afxui::MessageMap* CMultiLineViewer<Display>::GetThisMessageMap() {
  using V = CMultiLineViewer<Display>;
  using ThisClass [[maybe_unused]] = V;
  // Built once per display type, on the first call, and chained to the CDialogEx map, which takes
  // the messages not listed here. The five check boxes share one handler because it rereads all
  // the switches. OnSelectPen is pure virtual, so its entry reaches the override of the concrete
  // viewer. The mouse messages use ON_MESSAGE since their handlers need the raw parameters to pass
  // them on to DefWindowProc.
  static const afxui::MessageMap messageMap(CDialogEx::GetThisMessageMap(),
                                            {
                                                ON_BN_CLICKED(V::IDC_REFRESH, &V::OnRefresh)
                                                ON_BN_CLICKED(V::IDC_AUTOFIT, &V::OnAutofit)
                                                ON_BN_CLICKED(V::IDC_SELECT_PEN, &V::OnSelectPen)
                                                ON_CBN_SELCHANGE(V::IDC_WAVE_LIST, &V::OnWaveListChange)
                                                ON_BN_CLICKED(V::IDC_SHOW_SELECT, &V::OnShowSwitch)
                                                ON_BN_CLICKED(V::IDC_SHOW_SCALE_BAR, &V::OnShowSwitch)
                                                ON_BN_CLICKED(V::IDC_SHOW_BASELINE, &V::OnShowSwitch)
                                                ON_BN_CLICKED(V::IDC_SHOW_AXIS, &V::OnShowSwitch)
                                                ON_BN_CLICKED(V::IDC_SHOW_LINE_NOTE, &V::OnShowSwitch)
                                                ON_BN_CLICKED(V::IDC_DELETE, &V::OnDelete)
                                                ON_BN_CLICKED(V::IDC_VIEW, &V::OnViewMode)
                                                ON_BN_CLICKED(V::IDC_MOVE_DRAW, &V::OnMoveMode)
                                                ON_BN_CLICKED(V::IDC_FORWARD, &V::OnForward)
                                                ON_BN_CLICKED(V::IDC_BACKWARD, &V::OnBackward)
                                                ON_COMMAND(V::ID_FILE_OPEN, &V::OnOpen)
                                                ON_COMMAND(V::ID_FILE_SAVE, &V::OnSave)
                                                ON_COMMAND(V::ID_FILE_EXIT, &V::OnNothing)
                                                ON_COMMAND(V::ID_VIEW_MODE, &V::OnNothing)
                                                ON_COMMAND(V::ID_MOVE_MODE, &V::OnNothing)
                                                ON_NOTIFY(UDN_DELTAPOS, V::IDC_BGN_SPIN, &V::OnBgnSpin)
                                                ON_NOTIFY(UDN_DELTAPOS, V::IDC_TIME_SPIN, &V::OnTimeSpin)
                                                ON_NOTIFY(UDN_DELTAPOS, V::IDC_AMP_SPIN, &V::OnAmpSpin)
                                                ON_WM_TIMER()
                                                ON_WM_SIZE()
                                                ON_WM_SETCURSOR()
                                                ON_MESSAGE(WM_LBUTTONDOWN, &V::OnLButtonDown)
                                                ON_MESSAGE(WM_MOUSEMOVE, &V::OnMouseMove)
                                                ON_MESSAGE(WM_LBUTTONUP, &V::OnLButtonUp)
                                            });
  return &messageMap;
}

template <class Display>
CMultiLineViewer<Display>::CMultiLineViewer(UINT id, const char* initialCaption, UINT bigIcon, CWnd* parent)
    : CDialogEx(id, parent), caption(initialCaption), m_bigIcon(bigIcon) {}

template <class Display>
CMultiLineViewer<Display>::~CMultiLineViewer() = default;

// The hit test is not looked at, so in move mode the four arrows show over the whole dialog and
// not just over the display.
template <class Display>
BOOL CMultiLineViewer<Display>::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  if (mouseMode != 1) return CDialogEx::OnSetCursor(window, hitTest, message);
  ::SetCursor(LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(kMoveCursor)));
  // TRUE ends the processing; otherwise the default handling could set another cursor over this
  // one.
  return TRUE;
}

// Runs in both directions: UpdateData(TRUE) reads the controls into the members, UpdateData(FALSE)
// writes the members out. The first run, from the base OnInitDialog, also attaches the three
// control objects, which have no window until then; hence the GetSafeHwnd checks elsewhere.
template <class Display>
void CMultiLineViewer<Display>::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_DISPLAY, waveDisplay);
  DDX_Control(pDX, IDC_WAVE_LIST, waveList);
  DDX_Control(pDX, IDC_FORWARD, forwardButton);
  DDX_Text(pDX, IDC_WAVE_X, waveX);
  DDX_Text(pDX, IDC_WAVE_Y, waveY);
  DDX_Text(pDX, IDC_AXIS_Y, axisY);
  DDX_Text(pDX, IDC_NOTE_X, noteX);
  DDX_Text(pDX, IDC_LINE_SIZE, lineSize);
  DDX_Text(pDX, IDC_BGN_ID, bgnID);
  DDX_Text(pDX, IDC_WAVE_WIDTH, waveWidth);
  DDX_Text(pDX, IDC_TIME_SCALE, timeScale);
  DDX_Text(pDX, IDC_AMP_SCALE, ampScale);
  DDX_Check(pDX, IDC_SHOW_SELECT, showSelect);
  DDX_Check(pDX, IDC_SHOW_SCALE_BAR, showScaleBar);
  DDX_Check(pDX, IDC_SHOW_BASELINE, showBaseline);
  DDX_Check(pDX, IDC_SHOW_AXIS, showAxis);
  DDX_Check(pDX, IDC_SHOW_LINE_NOTE, showLineNote);
}

// The base call has to come first, as it attaches the controls that updateFields fills.
template <class Display>
BOOL CMultiLineViewer<Display>::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetIcon(afxui::loadIcon(m_bigIcon), TRUE);
  updateFields();
  return TRUE;
}

// Hides the window instead of ending the dialog, so the drawer, the fields and a running movie's
// timer survive until it is shown again. The base handler is not called because it would close the
// dialog.
template <class Display>
void CMultiLineViewer<Display>::OnOK() {
  ShowWindow(SW_HIDE);
}

// Escape and the close box arrive here too and hide the window in the same way.
template <class Display>
void CMultiLineViewer<Display>::OnCancel() {
  ShowWindow(SW_HIDE);
}

// Copies from the display and its drawer into the members and on into the controls, so text typed
// but not yet applied is overwritten. It also works before the window exists; then only the
// members and the caption are set.
template <class Display>
int CMultiLineViewer<Display>::updateFields() {
  auto& d = waveDisplay.drawer;
  showSelect = waveDisplay.showSelect;
  showScaleBar = waveDisplay.showScaleBar;
  showBaseline = waveDisplay.showBaseline;
  showAxis = waveDisplay.showAxis;
  showLineNote = waveDisplay.showLineNote;
  waveY = d.waveY;
  axisY = d.axisY;
  waveX = d.waveX;
  noteX = d.noteX;
  lineSize = d.lineSize;
  waveWidth = d.waveWidth;
  bgnID = d.bgnID;
  timeScale = xScale();
  ampScale = d.ampScale;
  // The list is refilled before the lead is selected, because the index from describeLead counts
  // in the new entries.
  if (GetSafeHwnd()) {
    waveList.ResetContent();
    listEntries();
  }
  // Called with or without a window, since it also sets the caption that SetWindowText uses below.
  INT64 lead = 0;
  const bool hasLead = describeLead(lead);
  if (GetSafeHwnd()) {
    waveList.EnableWindow(hasLead ? TRUE : FALSE);
    waveList.SetCurSel(hasLead ? static_cast<int>(lead) : 0);
    SetWindowText(caption);
    UpdateData(FALSE);
  }
  return 1;
}

// The reverse of updateFields. The members keep the values as typed even where the drawer gets a
// limited one, so a caller that wants to show what was really taken calls updateFields afterwards.
template <class Display>
int CMultiLineViewer<Display>::applyFields() {
  // A field that does not read as a number has been reported; nothing is taken then.
  if (GetSafeHwnd() && !UpdateData(TRUE)) return 0;
  auto& d = waveDisplay.drawer;
  d.waveX = waveX;
  d.waveY = waveY;
  d.axisY = axisY;
  d.noteX = noteX;
  d.lineSize = lineSize;
  // Limited while still 64 bits wide: 5000000000 becomes 1000000, where a bare cast to int would
  // give an unrelated number.
  d.waveWidth = static_cast<int>(std::clamp<INT64>(waveWidth, 0, 1000000));
  // A negative start becomes 0. The upper limit leaves ample room in 64 bits for adding a step
  // later.
  d.bgnID = std::clamp<INT64>(bgnID, 0, INT64{1} << 53);
  // Scales outside 1e-6 .. 1e6 (or not finite) are not taken.
  if (std::isfinite(timeScale) && timeScale >= 1e-6 && timeScale <= 1e6) xScale() = timeScale;
  // A refused scale, such as 0, leaves the drawer's old one in force.
  if (std::isfinite(ampScale) && ampScale >= 1e-6 && ampScale <= 1e6) d.ampScale = ampScale;
  waveDisplay.showSelect = showSelect;
  waveDisplay.showScaleBar = showScaleBar;
  waveDisplay.showBaseline = showBaseline;
  waveDisplay.showAxis = showAxis;
  waveDisplay.showLineNote = showLineNote;
  return 1;
}

// updateFields comes last so that the fields show the limited values. It runs even when
// applyFields took nothing, and then a bad entry gives way to the drawer's value.
template <class Display>
void CMultiLineViewer<Display>::OnRefresh() {
  applyFields();
  redraw(TRUE);
  updateFields();
}

// Without a display window the drawer is given an empty rectangle. The fields are refreshed
// because the fit works on the drawer, not on them.
template <class Display>
void CMultiLineViewer<Display>::OnAutofit() {
  CRect r(0, 0, 0, 0);
  if (waveDisplay.GetSafeHwnd()) waveDisplay.GetClientRect(&r);
  waveDisplay.drawer.autofit(r);
  updateFields();
  redraw(TRUE);
}

// GetCurSel gives -1 when nothing is selected, so selectLead has to cope with a negative index.
template <class Display>
void CMultiLineViewer<Display>::OnWaveListChange() {
  if (!selectLead(waveList.GetCurSel())) return;
  updateFields();
  redraw(TRUE);
}

// UpdateData reads all the fields, yet only the switches go to the display; typed numbers wait in
// the members. If a number cannot be read, the switches are not taken either.
template <class Display>
void CMultiLineViewer<Display>::OnShowSwitch() {
  if (!UpdateData(TRUE)) return;
  waveDisplay.showSelect = showSelect;
  waveDisplay.showScaleBar = showScaleBar;
  waveDisplay.showBaseline = showBaseline;
  waveDisplay.showAxis = showAxis;
  waveDisplay.showLineNote = showLineNote;
  redraw(TRUE);
}

// Typed values are applied before the lead goes, as updateFields would otherwise overwrite them.
template <class Display>
void CMultiLineViewer<Display>::OnDelete() {
  applyFields();
  deleteLead();
  updateFields();
  redraw(TRUE);
}

template <class Display>
void CMultiLineViewer<Display>::OnViewMode() {
  mouseMode = 0;
}

// Mode 1 makes a drag shift the picture; mode 0 makes it select samples. The point a drag is
// measured from is set by the next press.
template <class Display>
void CMultiLineViewer<Display>::OnMoveMode() {
  mouseMode = 1;
}

// The dialog works on the lead's own pen, so its settings are copied beforehand and put back when
// setupPen reports a cancel.
template <class Display>
void CMultiLineViewer<Display>::choosePen(CPen* pen) {
  if (!pen) {
    AfxMessageBox("No data");
    return;
  }
  const LOGPEN saved = pen->logPen();
  CPenSetupqv setup;
  if (!setup.setupPen(pen, &waveDisplay)) CWaveDataChnl09File::applyPen(*pen, saved);
  redraw(TRUE);
}

template <class Display>
void CMultiLineViewer<Display>::OnOpen() {
  openDrawing();
  updateFields();
  redraw(TRUE);
}

template <class Display>
void CMultiLineViewer<Display>::OnSave() {
  saveDrawing();
}

template <class Display>
void CMultiLineViewer<Display>::OnNothing() {}

// The old timer is killed before the new one starts, so that a change of direction replaces the
// movie instead of running both. The id SetTimer returns is kept in movieTimer for the next
// KillTimer.
template <class Display>
int CMultiLineViewer<Display>::onMoveForward() {
  if (GetSafeHwnd()) UpdateData(TRUE);
  KillTimer(static_cast<UINT_PTR>(waveDisplay.movieTimer));
  waveDisplay.movieTimer = static_cast<INT64>(SetTimer(kForwardTimer, static_cast<UINT>(waveDisplay.moviePeriod)));
  waveDisplay.moving = 1;
  if (GetSafeHwnd()) UpdateData(FALSE);
  return 1;
}

// Differs from the forward start in the timer id alone, from which movieTick tells the direction.
template <class Display>
int CMultiLineViewer<Display>::onMoveBackward() {
  if (GetSafeHwnd()) UpdateData(TRUE);
  KillTimer(static_cast<UINT_PTR>(waveDisplay.movieTimer));
  waveDisplay.movieTimer = static_cast<INT64>(SetTimer(kBackwardTimer, static_cast<UINT>(waveDisplay.moviePeriod)));
  waveDisplay.moving = 1;
  if (GetSafeHwnd()) UpdateData(FALSE);
  return 1;
}

// Puts back the button text that movieTick changes, and leaves the picture at the sample reached.
template <class Display>
void CMultiLineViewer<Display>::onStopMoving() {
  if (GetSafeHwnd()) UpdateData(TRUE);
  KillTimer(static_cast<UINT_PTR>(waveDisplay.movieTimer));
  waveDisplay.moving = 0;
  if (forwardButton.GetSafeHwnd()) forwardButton.SetWindowText(CString("Forward"));
  if (GetSafeHwnd()) UpdateData(FALSE);
}

// Unless a movie runs until stopped, the forward button stops a running movie (its caption then
// reads "Stop Movie").
template <class Display>
void CMultiLineViewer<Display>::OnForward() {
  // Both directions set `moving`, so this click stops a backward movie as well.
  if (waveDisplay.moving && !m_movieUntilStopped) {
    onStopMoving();
    return;
  }
  onMoveForward();
}

template <class Display>
void CMultiLineViewer<Display>::OnMoveForwardCommand() {
  onMoveForward();
}

template <class Display>
void CMultiLineViewer<Display>::OnBackward() {
  onMoveBackward();
}

template <class Display>
void CMultiLineViewer<Display>::OnStop() {
  onStopMoving();
}

// Works without a window too, moving just the drawer's start. While the window exists but is
// hidden, the ticks do nothing and the movie resumes where it was.
template <class Display>
void CMultiLineViewer<Display>::movieTick(UINT_PTR id) {
  if (waveDisplay.GetSafeHwnd() && !waveDisplay.IsWindowVisible()) return;
  const INT64 end = movieEnd();
  auto& d = waveDisplay.drawer;
  // At least 1, so that a zero or negative movieStep still makes progress and the movie can reach
  // its end.
  const INT64 step = std::max<INT64>(waveDisplay.movieStep, 1);
  // The step is cut to the distance left. With end 1000 and step 10, forward from 995 adds min(10,
  // 5) and lands on 1000; backward from 4 subtracts 4 and lands on 0. A start of 1200, past the
  // end, has a distance of -200 and comes back to 1000.
  INT64 next = id == kBackwardTimer ? d.bgnID - std::min(step, d.bgnID) : d.bgnID + std::min(step, end - d.bgnID);
  // Catches a backward step from past the end: 1200 - 10 = 1190 becomes 1000. movieEnd must not be
  // negative, since std::clamp needs ordered bounds.
  next = std::clamp<INT64>(next, 0, end);
  d.bgnID = next;
  bgnID = next;
  waveDisplay.moving = 1;
  if (forwardButton.GetSafeHwnd()) forwardButton.SetWindowText(CString("Stop Movie"));
  redraw(FALSE);
  // At either end of the data the movie has nothing more to show.
  if (m_movieUntilStopped) return;
  if ((id == kBackwardTimer && next == 0) || (id != kBackwardTimer && next >= end)) onStopMoving();
}

// Timers other than the two movie ones belong to the base class.
template <class Display>
void CMultiLineViewer<Display>::OnTimer(UINT_PTR id) {
  if (id != kForwardTimer && id != kBackwardTimer) {
    CDialogEx::OnTimer(id);
    return;
  }
  movieTick(id);
}

// Starts from the number in the field, typed or not. With step 10, a delta of -1 takes 4 to -6 and
// then to 0. Limiting both the start and the step beforehand keeps the sum from overflowing.
template <class Display>
void CMultiLineViewer<Display>::stepFirstSample(int delta) {
  if (GetSafeHwnd() && !UpdateData(TRUE)) return;
  const INT64 step = std::clamp<INT64>(waveDisplay.movieStep, 0, INT64{1} << 40);
  bgnID = std::clamp<INT64>(bgnID, 0, INT64{1} << 53);
  if (delta == -1) bgnID = std::max<INT64>(bgnID - step, 0);
  if (delta == 1) bgnID += step;
  bgnID = std::clamp<INT64>(bgnID, 0, INT64{1} << 53);
  waveDisplay.drawer.bgnID = bgnID;
  if (GetSafeHwnd()) UpdateData(FALSE);
  redraw(FALSE);
}

// A delta of -1 doubles the scale and +1 halves it: 1.0 goes to 2.0 or 0.5. Doubling stops at 1e6,
// so 800000 becomes 1000000.
template <class Display>
void CMultiLineViewer<Display>::stepTimeScale(int delta) {
  if (GetSafeHwnd() && !UpdateData(TRUE)) return;
  // The field's value (typed or not) is the one stepped; one that is no usable scale steps
  // from the scale the drawer shows.
  double s = std::isfinite(timeScale) && timeScale > 0.0 ? timeScale : shownXScale();
  if (delta == -1) s = std::min(s * 2.0, 1e6);
  if (delta == 1) s = std::max(s / 2.0, 1e-6);
  // xScale returns a reference, so this sets the viewer's own scale and the field together.
  timeScale = xScale() = s;
  if (GetSafeHwnd()) UpdateData(FALSE);
  redraw(FALSE);
}

// Steps as stepTimeScale does, but on the drawer's ampScale, with the scale shown as the fallback
// for an unusable field.
template <class Display>
void CMultiLineViewer<Display>::stepAmpScale(int delta) {
  if (GetSafeHwnd() && !UpdateData(TRUE)) return;
  double s = std::isfinite(ampScale) && ampScale > 0.0 ? ampScale : waveDisplay.drawer.shownAmpScale();
  if (delta == -1) s = std::min(s * 2.0, 1e6);
  if (delta == 1) s = std::max(s / 2.0, 1e-6);
  ampScale = waveDisplay.drawer.ampScale = s;
  if (GetSafeHwnd()) UpdateData(FALSE);
  redraw(FALSE);
}

// Only the direction in the notification is used; the spin control's own position plays no part.
template <class Display>
void CMultiLineViewer<Display>::OnBgnSpin(NMHDR* header, LRESULT* result) {
  stepFirstSample(reinterpret_cast<NMUPDOWN*>(header)->iDelta);
  *result = 0;
}

template <class Display>
void CMultiLineViewer<Display>::OnTimeSpin(NMHDR* header, LRESULT* result) {
  stepTimeScale(reinterpret_cast<NMUPDOWN*>(header)->iDelta);
  *result = 0;
}

template <class Display>
void CMultiLineViewer<Display>::OnAmpSpin(NMHDR* header, LRESULT* result) {
  stepAmpScale(reinterpret_cast<NMUPDOWN*>(header)->iDelta);
  *result = 0;
}

template <class Display>
void CMultiLineViewer<Display>::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  // WM_SIZE can arrive while the dialog is being created, before the display control is attached.
  if (!waveDisplay.GetSafeHwnd()) return;
  CRect r;
  waveDisplay.GetWindowRect(&r);
  // GetWindowRect gives screen coordinates, while MoveWindow wants those of the dialog.
  ScreenToClient(&r);
  // The top left corner stays and 10 pixels are left free at the right and bottom: with cx 800 and
  // left 11 the width is 779. A very small or minimized window gives 0 rather than a negative
  // size.
  waveDisplay.MoveWindow(r.left, r.top, std::max(0, cx - 10 - static_cast<int>(r.left)),
                         std::max(0, cy - 10 - static_cast<int>(r.top)));
  // The old picture has the old size, and the next paint would reuse it.
  waveDisplay.releaseMemoryDC();
  waveDisplay.drawer.autofitPending = 1;
  redraw(FALSE);
  updateFields();
}

// Mouse messages carry the dialog's client coordinates; the way to the display's leads through the
// screen's.
template <class Display>
CPoint CMultiLineViewer<Display>::toDisplay(CPoint dialogPoint) const {
  CPoint p = dialogPoint;
  ClientToScreen(&p);
  waveDisplay.ScreenToClient(&p);
  return p;
}

// PtInRect leaves out the right and bottom edges: in a display 100 wide, x = 99 is inside and 100
// is not.
template <class Display>
bool CMultiLineViewer<Display>::overDisplay(CPoint p) const {
  if (!waveDisplay.GetSafeHwnd()) return false;
  CRect r;
  waveDisplay.GetClientRect(&r);
  return r.PtInRect(p) != FALSE;
}

// A press outside the display starts nothing. In select mode both ends begin at the same sample,
// and the drag then passes just the second one.
template <class Display>
void CMultiLineViewer<Display>::mouseDown(CPoint p) {
  if (!overDisplay(p)) return;
  if (mouseMode == 0) {
    const INT64 s = sampleAt(p);
    waveDisplay.drawer.setCorrectSelectPts(s, s);
    redraw(FALSE);
    waveDisplay.SetFocus();
  } else {
    lastMousePt = p;
  }
  captured = true;
  // With the capture, the moves and the release still reach the dialog when the mouse leaves it.
  SetCapture();
}

template <class Display>
void CMultiLineViewer<Display>::mouseMove(CPoint p) {
  // Outside the display a move is skipped but the drag stays alive, so it goes on when the mouse
  // returns.
  if (!captured || !overDisplay(p)) return;
  if (mouseMode == 0) {
    waveDisplay.drawer.setCorrectSelectPts(-1, sampleAt(p));
    redraw(FALSE);
    return;
  }
  // The picture moves half as far as the mouse, cut towards zero: 5 pixels give 2, and 1 gives 0.
  const int dx = static_cast<int>((p.x - lastMousePt.x) * 0.5);
  const int dy = static_cast<int>((p.y - lastMousePt.y) * 0.5);
  // lastMousePt is left alone here, so slow moves add up: after a second pixel the distance is 2
  // and the shift is 1.
  if (std::abs(dx) < 1 && std::abs(dy) < 1) return;
  auto& d = waveDisplay.drawer;
  // The wave and the axis move together vertically, the wave and the notes horizontally, which
  // keeps them aligned.
  d.waveY += dy;
  d.axisY += dy;
  d.waveX += dx;
  d.noteX += dx;
  lastMousePt = p;
  redraw(FALSE);
  updateFields();
}

template <class Display>
void CMultiLineViewer<Display>::mouseUp(CPoint p) {
  if (captured && overDisplay(p)) {
    if (mouseMode == 0) {
      waveDisplay.drawer.setCorrectSelectPts(-1, sampleAt(p));
      redraw(FALSE);
    } else {
      lastMousePt = p;
      updateFields();
    }
  }
  // Done even when the release falls outside the display; otherwise the drag would go on with no
  // button held.
  captured = false;
  // Released only while this window holds it, so that another window's capture is not taken away.
  if (GetCapture() == this) ReleaseCapture();
}

// The point is converted for mouseDown alone; DefWindowProc gets the parameters as they came.
template <class Display>
LRESULT CMultiLineViewer<Display>::OnLButtonDown(WPARAM flags, LPARAM lParam) {
  mouseDown(toDisplay(pointFromLParam(lParam)));
  return DefWindowProc(WM_LBUTTONDOWN, flags, lParam);
}

template <class Display>
LRESULT CMultiLineViewer<Display>::OnMouseMove(WPARAM flags, LPARAM lParam) {
  mouseMove(toDisplay(pointFromLParam(lParam)));
  return DefWindowProc(WM_MOUSEMOVE, flags, lParam);
}

template <class Display>
LRESULT CMultiLineViewer<Display>::OnLButtonUp(WPARAM flags, LPARAM lParam) {
  mouseUp(toDisplay(pointFromLParam(lParam)));
  return DefWindowProc(WM_LBUTTONUP, flags, lParam);
}
