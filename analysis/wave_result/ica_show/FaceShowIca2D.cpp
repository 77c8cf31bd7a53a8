// The ICA component viewer, its view, the selection dialog and the facade.
#include "analysis/wave_result/ica_show/FaceShowIca2D.h"

#include "analysis/wave_result/ica_show/DrawIcaWave.h"
#include "analysis/wave_result/show/ResultViewFit.h"
#include "analysis/wave_result/show/ResultViewerParts.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "outside/me_ica_data/FaceIca.h"
#include "outside/me_ica_data/TrialIcaData.h"
#include "ui/DlgPenSetup.h"

#include "afx/MessageBox.h"
#include "afxui/DC.h"
#include "afxui/Menu.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

using afxui::Control;

// The viewer's menu: the selection and show commands that no button carries.
const afxui::MenuTemplateRegistration registerViewerMenu(
    {.id = CDlgIcaWaveViewer::IDR_MENU,
     .items = {{0, "File", {}},
               {0, "Edit", {{CDlgIcaWaveViewer::ID_REMOVE_SELECT, "Remove Select", {}}}},
               {0, "View",
                {{CDlgIcaWaveViewer::ID_VIEW_SHOW_ALL, "Show All", {}},
                 {CDlgIcaWaveViewer::ID_HIDE_SELECT, "Hide Select ICA", {}}}}}});

// The namespace-scope object registers the template during static initialization, before
// showDlgIcaWave can call Create with this IDD. SS_NOTIFY on the view matters: a static control
// without it is transparent to the mouse, so the view would get no button or move messages. The
// view's 576 by 299 dialog units are a starting size, since OnSize places the view and the scroll
// bar anew.
const afxui::DialogTemplateRegistration registerViewer({
    .id = CDlgIcaWaveViewer::IDD,
    .caption = "ICA Waveform Viewer",
    .cx = 590,
    .cy = 350,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    .controls = {
        {CDlgIcaWaveViewer::IDC_DATASETS, Control::DropDownList, "", 7, 7, 90, 80},
        {CDlgIcaWaveViewer::IDC_TRIALS, Control::DropDownList, "", 100, 7, 60, 80},
        {CDlgIcaWaveViewer::IDC_MODE, Control::DropDownList, "", 163, 7, 60, 80},
        {CDlgIcaWaveViewer::IDC_COLUMNS, Control::DropDownList, "", 226, 7, 60, 80},
        {CDlgIcaWaveViewer::IDC_ZOOM, Control::Edit, "", 290, 7, 40, 14, ES_AUTOHSCROLL},
        {2076, Control::Spin, "", 330, 7, 10, 14},
        {CDlgIcaWaveViewer::IDC_SCALE, Control::Edit, "", 343, 7, 40, 14, ES_AUTOHSCROLL},
        {2074, Control::Spin, "", 383, 7, 10, 14},
        {CDlgIcaWaveViewer::IDC_SET_PEN, Control::PushButton, "Set Pen", 397, 7, 40, 14},
        {CDlgIcaWaveViewer::IDC_REFRESH, Control::PushButton, "Refresh", 440, 7, 40, 14},
        {CDlgIcaWaveViewer::IDC_SELECT, Control::PushButton, "Select...", 483, 7, 40, 14},
        {2025, Control::PushButton, "Normal", 7, 21, 40, 12},
        {2024, Control::PushButton, "<-->", 50, 21, 40, 12},
        {2021, Control::PushButton, "v--^", 93, 21, 40, 12},
        {2026, Control::PushButton, "Measure...", 136, 21, 44, 12},
        {2027, Control::PushButton, "Forward...", 183, 21, 44, 12},
        {2028, Control::PushButton, "Backward...", 230, 21, 44, 12},
        {2030, Control::PushButton, "Reset", 277, 21, 40, 12},
        {CDlgIcaWaveViewer::IDC_MANAGER, Control::PushButton, "Manager", 320, 21, 40, 12},
        {CDlgIcaWaveViewer::IDC_SHOW_ALL, Control::PushButton, "Show All", 363, 21, 40, 12},
        {CDlgIcaWaveViewer::IDC_VIEW, Control::Text, "", 7, 36, 576, 299, SS_NOTIFY},
        {1000, Control::ScrollBar, "", 7, 337, 576, 10},
    },
    .menu = CDlgIcaWaveViewer::IDR_MENU});

// Both lists need LBS_EXTENDEDSEL, because GetSelItems and SetSel work on multiple-selection lists
// alone. Neither has LBS_SORT, so AddString appends: a freshly filled list is in component order,
// and moved items go to its end.
const afxui::DialogTemplateRegistration registerSelect({
    .id = CDlgIcaSelect::IDD,
    .caption = "ICA Wave Selection",
    .cx = 260,
    .cy = 200,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_SHELLFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_STATIC, Control::Text, "Excluded Channels", 7, 7, 100, 8},
        {CDlgIcaSelect::IDC_EXCLUDED, Control::ListBox, "", 7, 18, 100, 150, LBS_EXTENDEDSEL | LBS_NOTIFY | WS_VSCROLL},
        {CDlgIcaSelect::IDC_ADD, Control::PushButton, "Add", 112, 80, 36, 14},
        {IDC_STATIC, Control::Text, "Included Channels", 153, 7, 100, 8},
        {CDlgIcaSelect::IDC_INCLUDED, Control::ListBox, "", 153, 18, 100, 150, LBS_EXTENDEDSEL | LBS_NOTIFY | WS_VSCROLL},
        {IDC_STATIC, Control::Text, "Current Group", 112, 20, 40, 8},
        {CDlgIcaSelect::IDC_GROUP, Control::DropDownList, "", 112, 30, 36, 60},
        {IDOK, Control::DefPushButton, "Ok", 7, 178, 40, 14},
        {IDCANCEL, Control::PushButton, "Cancel", 52, 178, 40, 14},
        {CDlgIcaSelect::IDC_APPLY, Control::PushButton, "Apply ", 97, 178, 40, 14},
        {CDlgIcaSelect::IDC_APPLY_ALL, Control::PushButton, "Apply All", 142, 178, 44, 14},
        {CDlgIcaSelect::IDC_UPDATE, Control::PushButton, "Update", 191, 178, 40, 14},
    }});

}  // namespace

// The handlers call this first instead of relying on pointers from an earlier message, because the
// current dataset or trial may have changed in between. Each step needs the one before it, so a
// break in the chain leaves the later pointers null. On false, curData and curTrial may still be
// set.
bool CStatIcaWave::refresh() {
  curData = dataSetList ? dataSetList->getSessionData(-1) : nullptr;
  curTrial = curData ? curData->getTrialqv(-1) : nullptr;
  curIca = curTrial ? static_cast<CFaceIcaqv*>(curTrial->getFaceIca(0)) : nullptr;
  return curIca != nullptr;
}

BEGIN_MESSAGE_MAP(CStatIcaWaveqv, CStatic)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_SETCURSOR()
END_MESSAGE_MAP()

BOOL CStatIcaWaveqv::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  // A nonzero result from setModeCursor ends the handling here; going on to CStatic would let the
  // default handling set its own cursor over it.
  return setModeCursor() || CStatic::OnSetCursor(window, hitTest, message);
}

// Callers must have checked drawer. No device context is passed, since a mouse message brings
// none.
INT64 CStatIcaWaveqv::hitTest(CPoint point, int& hit) {
  CRect client;
  GetClientRect(&client);
  // The drawer leaves hit as it was on a miss, so it has to start at 0 here.
  hit = 0;
  return drawer->getSampleID4Mouse(nullptr, point, client, hit);
}

// Modes 2 and 3 drag the picture and take the capture at once, wherever the press lands. The other
// modes look at what is under the point: a trace starts a selection, a name picks a component.
void CStatIcaWaveqv::OnLButtonDown(UINT, CPoint point) {
  if (!refresh() || !drawer) return;
  dragStart = point;
  if (mouseMode == 2 || mouseMode == 3) {
    SetCapture();
    return;
  }
  int hit = 0;
  const INT64 s = hitTest(point, hit);
  if (hit == 1) {
    // The capture keeps the moves coming when the pointer leaves the control, and OnMouseMove
    // takes it as the sign that a drag is under way. The selection starts as the single sample s
    // and grows with the moves.
    SetCapture();
    curIca->setSelect(s, s);
    Invalidate(FALSE);
  } else if (hit == 2 && mouseMode == 0) {
    // The hit test itself has already made the component current, so a repaint is all that
    // remains. No capture is taken, so a press on a name starts no drag.
    Invalidate(FALSE);
  }
}

void CStatIcaWaveqv::OnMouseMove(UINT, CPoint point) {
  // Without the capture no drag was started here, so plain hovering changes nothing.
  if (GetCapture() != this || !refresh() || !drawer) return;
  if (mouseMode == 0 || mouseMode == 11) {
    int hit = 0;
    const INT64 s = hitTest(point, hit);
    if (hit == 1) {
      int64_t first = 0, last = 0;
      // The start of the selection is read back and kept while its end follows the mouse: a press
      // at sample 100 and a move to sample 140 give setSelect(100, 140).
      curIca->getSelect(first, last);
      curIca->setSelect(first, s);
      dragStart = point;
      Invalidate(FALSE);
    } else if (hit == 2 && mouseMode == 0) {
      Invalidate(FALSE);
    }
  } else if (mouseMode == 2) {
    // Ten pixels of travel make one step, and a drag to the left gives a positive one: 25 pixels
    // left give d = 2. The division truncates, so shorter moves give 0 and leave dragStart alone;
    // three moves of 4 pixels thus add up to 12 and one step.
    const int d = (dragStart.x - point.x) / 10;
    if (d != 0 && drawer->addDrawBeginSampleIDXTime(d) != 0) {
      dragStart = point;
      Invalidate(FALSE);
    }
  } else if (mouseMode == 3) {
    // The same ten-pixel step applied vertically, with down as positive, because y grows downwards
    // in the window: 30 pixels down add 3 to the baseline.
    const int d = (point.y - dragStart.y) / 10;
    if (d != 0 && drawer->addBaseLineY(d) != 0) {
      dragStart = point;
      Invalidate(FALSE);
    }
  }
}

void CStatIcaWaveqv::OnLButtonUp(UINT, CPoint point) {
  // Read before anything else, because the capture is given up at the end and tells whether the
  // press began in this view.
  const bool captured = GetCapture() == this;
  if (mouseMode == 2 || mouseMode == 3) dragStart = point;
  // In mode 11 the end of the drag is what triggers the measurement. The refresh here also
  // supplies the curIca and curData that writeMeasurement uses unchecked.
  if (captured && mouseMode == 11 && refresh()) {
    Invalidate(FALSE);
    writeMeasurement();
  }
  if (captured) ReleaseCapture();
}

// Call it after a successful refresh, as OnLButtonUp does. Without a results window it does
// nothing; without ICA data the line still goes out, with offset and latency 0.
void CStatIcaWaveqv::writeMeasurement() {
  if (!results) return;
  results->showRichInfo03();
  double mn = 0, mean = 0, mx = 0, rms = 0;
  curIca->getMeasurementResults(mn, mean, mx, rms, 1);
  CTrialIcaDataqv* data = curIca->getIcaData(-1);
  double t = 0;
  INT64 offset = 0;
  if (data) {
    int64_t first = 0, last = 0;
    data->getSelect(first, last);
    offset = data->sampleOffset;
    // The latency is that of the selection's last sample, shifted by the data's offset: with
    // sampleOffset 1000 and last 50 it is the latency of sample 1050.
    t = curData->getLatency4ptSecond(offset + last);
  }
  CString line;
  // Latencies under one second are written in milliseconds and the label says so: 0.25 gives 250
  // under "Lms", while 1.5 stays 1.5 under "Lsec". A negative latency takes the millisecond form
  // too.
  if (t < 1)
    line.Format("Name,ID,Lms, Min,Mean,Max,RMS:%s   %I64d   %f   %f   %f   %f   %f   \n", curIca->name, offset, t * 1000,
                mn, mean, mx, rms);
  else
    line.Format("Name,ID,Lsec, Min,Mean,Max,RMS:%s   %I64d   %f   %f   %f   %f   %f   \n", curIca->name, offset, t, mn,
                mean, mx, rms);
  results->addResult(line, 1);
}

// Returns 0 when there is nothing to paint with or from.
int CStatIcaWaveqv::paintView(CDC* dc) {
  if (!dc || !refresh() || !drawer) return 0;
  // While the dataset is being processed its data is not drawn; a text goes straight to dc and the
  // back buffer stays unused.
  if (curData->getProcessing()) {
    dc->TextOut(2, 2, CString("Data processing in progress!!"));
    return 1;
  }
  return paintBuffered(dc, [this](CDC* buffer, const CRect& client) { drawer->draw(buffer, client, dataSetList); });
}

void CStatIcaWaveqv::OnPaint() {
  CPaintDC dc(this);
  paintView(&dc);
}

BEGIN_MESSAGE_MAP(CDlgIcaSelect, CDialog)
  ON_BN_CLICKED(CDlgIcaSelect::IDC_ADD, &CDlgIcaSelect::OnAdd)
  ON_BN_CLICKED(CDlgIcaSelect::IDC_APPLY, &CDlgIcaSelect::OnApply)
  ON_BN_CLICKED(CDlgIcaSelect::IDC_APPLY_ALL, &CDlgIcaSelect::OnApply)
  ON_BN_CLICKED(CDlgIcaSelect::IDC_UPDATE, &CDlgIcaSelect::OnUpdate)
  ON_LBN_DBLCLK(CDlgIcaSelect::IDC_EXCLUDED, &CDlgIcaSelect::OnExcludedDoubleClick)
  ON_LBN_DBLCLK(CDlgIcaSelect::IDC_INCLUDED, &CDlgIcaSelect::OnIncludedDoubleClick)
  ON_LBN_SETFOCUS(CDlgIcaSelect::IDC_EXCLUDED, &CDlgIcaSelect::OnExcludedFocus)
  ON_LBN_SETFOCUS(CDlgIcaSelect::IDC_INCLUDED, &CDlgIcaSelect::OnIncludedFocus)
END_MESSAGE_MAP()

CDlgIcaSelect::CDlgIcaSelect(CWnd* parent) : CDialog(IDD, parent) {}

// May run before the dialog has a window, as in OnSelect: it stores the pointers and looks up the
// data but touches no control. A null view is accepted, and applySelection then skips the repaint.
void CDlgIcaSelect::bind(CArrayMEDataSetqv* list, CWnd* view) {
  dataSetList = list;
  viewToRedraw = view;
  refresh();
}

// The same lookup as the view's, made again before filling or applying, so that both act on the
// trial current at that moment.
bool CDlgIcaSelect::refresh() {
  curData = dataSetList ? dataSetList->getSessionData(-1) : nullptr;
  curTrial = curData ? curData->getTrialqv(-1) : nullptr;
  curIca = curTrial ? static_cast<CFaceIcaqv*>(curTrial->getFaceIca(0)) : nullptr;
  return curIca != nullptr;
}

void CDlgIcaSelect::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_ADD, addButton);
  DDX_Control(pDX, IDC_EXCLUDED, excluded);
  DDX_Control(pDX, IDC_INCLUDED, included);
  DDX_Control(pDX, IDC_GROUP, group);
}

BOOL CDlgIcaSelect::OnInitDialog() {
  // The base call comes first because it runs DoDataExchange, which attaches the list members to
  // their windows; fillComponentLists needs them attached.
  CDialog::OnInitDialog();
  SetIcon(afxui::loadIcon(IDI_SELECT), TRUE);
  fillComponentLists();
  return TRUE;
}

// Builds both lists from the components' showFlag, so moves not yet applied are lost, which is
// what "Update" does on purpose. Without ICA data the lists stay empty and the result is 0.
int CDlgIcaSelect::fillComponentLists() {
  group.ResetContent();
  group.AddString("All");
  group.SetCurSel(0);
  excluded.ResetContent();
  included.ResetContent();
  CTrialIcaDataqv* data = refresh() ? curIca->getIcaData(-1) : nullptr;
  if (!data) return 0;
  for (int i = 0; i < data->getTotalComponent(); ++i) {
    const CChnlIcaData* c = data->getComponent(i);
    CListBox& list = c->showFlag ? included : excluded;
    const int at = list.AddString(c->name);
    // The component's index travels with its text. It is set at the position AddString returns,
    // and moveItem and OnAdd carry it over to the other list.
    list.SetItemData(at, static_cast<DWORD_PTR>(i));
  }
  return 1;
}

void CDlgIcaSelect::moveItem(CListBox& from, CListBox& to, int index) {
  CString text;
  from.GetText(index, text);
  // Text and item data are both read before the deletion, after which index would stand for the
  // following row.
  const DWORD_PTR data = from.GetItemData(index);
  from.DeleteString(static_cast<UINT>(index));
  to.SetItemData(to.AddString(text), data);
}

void CDlgIcaSelect::OnExcludedDoubleClick() {
  // In a multiple-selection list GetCurSel gives the row with the focus, so a double click moves
  // that one row even if several are highlighted. A negative index means there is none.
  const int i = excluded.GetCurSel();
  if (i >= 0) moveItem(excluded, included, i);
}

void CDlgIcaSelect::OnIncludedDoubleClick() {
  const int i = included.GetCurSel();
  if (i >= 0) moveItem(included, excluded, i);
}

// The "Add" button's arrow shows the way the selected items go.
void CDlgIcaSelect::OnExcludedFocus() {
  addButton.SetIcon(afxui::loadIcon(IDI_TO_INCLUDED));
  // Clearing the other list leaves highlighted rows on one side at a time, matching the direction
  // in which "Add" will move them.
  for (int i = 0; i < included.GetCount(); ++i) included.SetSel(i, FALSE);
  addToIncluded = 1;
}

void CDlgIcaSelect::OnIncludedFocus() {
  addButton.SetIcon(afxui::loadIcon(IDI_TO_EXCLUDED));
  for (int i = 0; i < excluded.GetCount(); ++i) excluded.SetSel(i, FALSE);
  addToIncluded = 0;
}

// Moves rows between the lists without touching any showFlag; the components change when
// applySelection runs.
void CDlgIcaSelect::OnAdd() {
  refresh();
  const int n = excluded.GetCount() + included.GetCount();
  if (n <= 0) return;
  CListBox& from = addToIncluded ? excluded : included;
  CListBox& to = addToIncluded ? included : excluded;
  // Room for the rows of both lists together is enough for either one, and a move does not alter
  // that sum. With 5 excluded and 3 included rows the buffer holds 8 indexes, whichever way they
  // go. It grows but never shrinks.
  if (selCapacity < n) {
    selIndex.assign(static_cast<size_t>(n), 0);
    selCapacity = n;
  }
  // GetSelItems reports an error as a negative number, which becomes 0 so that both loops below do
  // nothing.
  selCount = std::max(0, from.GetSelItems(selCapacity, selIndex.data()));
  // All rows are copied first while their indexes still hold, and in ascending order, so they keep
  // their relative order in the other list.
  for (int k = 0; k < selCount; ++k) {
    CString text;
    from.GetText(selIndex[k], text);
    to.SetItemData(to.AddString(text), from.GetItemData(selIndex[k]));
  }
  // Deletion runs from the highest row down. With rows 1 and 3 selected, deleting row 1 first
  // would turn row 3 into row 2, and the second deletion would hit the wrong row.
  for (int k = selCount - 1; k >= 0; --k) from.DeleteString(static_cast<UINT>(selIndex[k]));
}

// Makes the included list the full set of shown components. With no ICA data it returns 0 and
// changes nothing.
int CDlgIcaSelect::applySelection() {
  CTrialIcaDataqv* data = refresh() ? curIca->getIcaData(-1) : nullptr;
  if (!data) return 0;
  // All flags are cleared and then set again by name: for components A, B and C with just B
  // included, the flags end as 0, 1, 0. An empty included list hides every component. Components
  // are matched by name, not by the index in the item data.
  for (CChnlIcaData& c : data->components) c.showFlag = 0;
  for (int k = 0; k < included.GetCount(); ++k) {
    CString text;
    included.GetText(k, text);
    for (CChnlIcaData& c : data->components)
      if (c.name == text) c.showFlag = 1;
  }
  // Invalidating the view shows the result at once, even while this modal dialog stays open.
  if (viewToRedraw && viewToRedraw->IsWindowVisible()) viewToRedraw->Invalidate(FALSE);
  return 1;
}

// Serves both "Apply" and "Apply All", the group box offering no choice but "All". The dialog
// stays open, and a later Cancel does not take back what was applied.
void CDlgIcaSelect::OnApply() { applySelection(); }
void CDlgIcaSelect::OnUpdate() { fillComponentLists(); }
void CDlgIcaSelect::OnOK() {
  applySelection();
  CDialog::OnOK();
}

// Naming CWaveViewerDialog as the base map passes on to it whatever has no entry here. "Show All"
// has two entries because both the button and the menu command lead to the same handler.
BEGIN_MESSAGE_MAP(CDlgIcaWaveViewer, CWaveViewerDialog)
  ON_BN_CLICKED(CDlgIcaWaveViewer::IDC_REFRESH, &CDlgIcaWaveViewer::OnRefresh)
  ON_BN_CLICKED(CDlgIcaWaveViewer::IDC_SET_PEN, &CDlgIcaWaveViewer::OnSetPen)
  ON_BN_CLICKED(CDlgIcaWaveViewer::IDC_SELECT, &CDlgIcaWaveViewer::OnSelect)
  ON_BN_CLICKED(CDlgIcaWaveViewer::IDC_MANAGER, &CDlgIcaWaveViewer::OnManager)
  ON_BN_CLICKED(CDlgIcaWaveViewer::IDC_SHOW_ALL, &CDlgIcaWaveViewer::OnShowAll)
  ON_COMMAND(CDlgIcaWaveViewer::ID_VIEW_SHOW_ALL, &CDlgIcaWaveViewer::OnShowAll)
  ON_COMMAND(CDlgIcaWaveViewer::ID_REMOVE_SELECT, &CDlgIcaWaveViewer::OnRemoveSelect)
  ON_COMMAND(CDlgIcaWaveViewer::ID_HIDE_SELECT, &CDlgIcaWaveViewer::OnHideSelect)
  ON_CBN_SELCHANGE(CDlgIcaWaveViewer::IDC_TRIALS, &CDlgIcaWaveViewer::OnTrialChange)
  ON_WM_HSCROLL()
  ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgIcaWaveViewer::CDlgIcaWaveViewer() : CWaveViewerDialog(IDD, IDI_ICA) {}

// Null until showDlgIcaWave has set view.drawer. The body stands here because turning the drawer
// into its base pointer needs the full class, which the header merely declares.
CWaveResultDrawBase* CDlgIcaWaveViewer::layout() { return view.drawer; }

void CDlgIcaWaveViewer::DoDataExchange(CDataExchange* pDX) {
  CWaveViewerDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_DATASETS, datasets);
}

BOOL CDlgIcaWaveViewer::OnInitDialog() {
  CWaveViewerDialog::OnInitDialog();
  // The view borrows the dialog's results window for its measurement lines; writeMeasurement
  // writes nothing until this is set.
  view.results = &results;
  return TRUE;
}

void CDlgIcaWaveViewer::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  if (!view.drawer || !view.refresh()) return;
  INT64 sample = 0;
  // A false result means the scroll request leaves the position as it is, so no repaint follows. A
  // scroll message without a control falls back to the dialog's own bar.
  if (!waveview::scrollSamples(bar ? *bar : scrollBar, code, pos, view.curIca->getMaxSample(), view.drawer->beginSample,
                               scrollScale, scrollWidth, sample))
    return;
  view.drawer->beginSample = sample;
  view.Invalidate(FALSE);
}

void CDlgIcaWaveViewer::OnSize(UINT type, int cx, int cy) {
  CWaveViewerDialog::OnSize(type, cx, cy);
  // WM_SIZE can arrive while the dialog is still being created, before the bar and the view have
  // windows.
  if (!scrollBar.GetSafeHwnd() || !view.GetSafeHwnd()) return;
  waveview::placeViewAndBar(*this, scrollBar, view, cx, cy);
  // The back buffer was made for the old client size, so it is dropped here and the next paint
  // makes a new one.
  view.releaseBuffer();
  if (view.drawer && view.refresh()) {
    CRect client;
    view.GetClientRect(&client);
    view.drawer->setDrawMEGData(dataSetList);
    if (view.drawer->displayMode != 0 || view.curIca->getMaxSample() > 0) {
      // The baseline returns to the middle of the resized view, so a vertical shift made by
      // dragging is not kept: a client height of 300 puts it at 150.
      view.drawer->baseLineY = client.Height() / 2;
      if (view.drawer->displayMode == 0) view.drawer->firstFit = 0;
    }
    CClientDC dc(&view);
    // The name offset is measured before refitView, since the names take their room from the width
    // left for the traces.
    view.drawer->setChannelNameOffSet(&dc, client);
    refitView();
    // The column count may follow the view.
    waveview::fillColumnCombo(columnCombo, view.drawer->displayMode, view.drawer->displayColumn);
  }
  redrawView();
}

void CDlgIcaWaveViewer::fillCombos() {
  CDrawIcaWaveqv* d = view.drawer;
  // The result is ignored on purpose: a trial without an ICA facade still leaves curData set, so
  // the trial box can be filled and another trial chosen.
  view.refresh();
  waveview::fillTrialCombo(trialCombo, view.curData);
  waveview::fillModeCombo(modeCombo, d ? d->displayMode : 1);
  waveview::fillColumnCombo(columnCombo, d ? d->displayMode : 0, d ? d->displayColumn : 1);
}

void CDlgIcaWaveViewer::fitNewData() {
  CDrawIcaWaveqv* d = view.drawer;
  if (!d || !view.GetSafeHwnd() || !view.refresh()) return;
  CTrialIcaDataqv* data = view.curIca->getIcaData(-1);
  // The length is part of the comparison because data computed anew may sit at the same address.
  // Data at the same address and of the same length counts as already shown and keeps its window.
  const INT64 samples = data ? data->getTotalSample() : -1;
  CRect client;
  view.GetClientRect(&client);
  // An empty client area, such as that of a minimized window, gives nothing to fit to; the data
  // then still counts as new and is fitted on a later call.
  if (data && (data != fittedData || samples != fittedSamples) && client.Width() > 0 && client.Height() > 0) {
    d->setDrawMEGData(dataSetList);
    CClientDC dc(&view);
    d->setChannelNameOffSet(&dc, client);
    // The data is remembered after a successful fit alone, so a failed fit is tried again next
    // time.
    if (d->fitView(&dc, client)) {
      data->zeroSelection();
      fittedData = data;
      fittedSamples = samples;
    }
  }
  // The members follow the facade and the drawer even when no fit took place, as a trial already
  // shown has its own amplitude factor. The caller must still run UpdateData(FALSE) to put them
  // into the fields.
  zoomValue = view.curIca->amplitudeFactor;
  scaleValue = d->pixelsPerSample;
}

// Unlike fitNewData it writes the fields itself, and when the drawer refuses the refit they keep
// their contents.
void CDlgIcaWaveViewer::refitView() {
  if (!view.drawer || !view.GetSafeHwnd() || !view.refresh()) return;
  CRect client;
  view.GetClientRect(&client);
  if (!view.drawer->refitView(client)) return;
  zoomValue = view.curIca->amplitudeFactor;
  scaleValue = view.drawer->pixelsPerSample;
  UpdateData(FALSE);
}

void CDlgIcaWaveViewer::OnTrialChange() {
  if (!view.refresh()) return;
  const int index = trialCombo.GetCurSel();
  if (index < 0) return;
  // The order matters: openTrial makes the chosen trial current, and the lookup of curTrial and
  // the refresh inside fitNewData then both find it.
  view.curData->openTrial(index);
  curTrial = view.curData->getTrialqv(-1);
  fitNewData();
  UpdateData(FALSE);
  view.releaseBuffer();
  redrawView();
}

int CDlgIcaWaveViewer::apply() {
  // A field that does not convert to its value makes UpdateData fail, and nothing is applied or
  // redrawn.
  if (!UpdateData(TRUE)) return 0;
  if (view.refresh()) view.curIca->amplitudeFactor = zoomValue;
  // The scale is corrected before the drawer gets it, and the UpdateData(FALSE) below shows the
  // user the value in use. It is applied even without an ICA facade, whereas the amplitude factor
  // needs one.
  scaleValue = waveview::validScale(scaleValue);
  if (view.drawer) view.drawer->pixelsPerSample = scaleValue;
  UpdateData(FALSE);
  redrawView();
  return 1;
}

void CDlgIcaWaveViewer::OnRefresh() { apply(); }

void CDlgIcaWaveViewer::OnSetPen() {
  if (!view.drawer || !view.refresh() || !view.curIca->getIcaData(-1)) return;
  CPen& pen = view.drawer->tracePen;
  LOGPEN before{};
  // The pen's description is copied by value here, as the dialog works on the drawer's own pen.
  pen.GetLogPen(&before);
  // The dialog changes the pen as the user edits it; a cancelled edit puts the old pen back.
  CPenSetupqv setup;
  if (setup.setupPen(&pen, &view) == 0) {
    // The edited pen's handle is deleted first, because CreatePenIndirect attaches a new handle to
    // the same object.
    pen.DeleteObject();
    pen.CreatePenIndirect(&before);
  }
}

void CDlgIcaWaveViewer::OnSelect() {
  CDlgIcaSelect select(this);
  select.bind(dataSetList, &view);
  select.DoModal();
}

void CDlgIcaWaveViewer::OnManager() {
  if (!view.refresh()) return;
  // The manager is bound on every opening, since the current trial, and with it the facade, may
  // differ from last time. It has to happen before the window shows, so that its busy test and
  // "Show in Viewer" are in place.
  if (bindManager) bindManager(view.curIca);
  view.curIca->showDlgIcaManager(&view);
}

// Sets the flags in the data itself, so the selection dialog lists all components as included the
// next time it is filled.
void CDlgIcaWaveViewer::OnShowAll() {
  CTrialIcaDataqv* data = view.refresh() ? view.curIca->getIcaData(-1) : nullptr;
  if (!data) return;
  for (CChnlIcaData& c : data->components) c.showFlag = 1;
  redrawView();
}

void CDlgIcaWaveViewer::OnRemoveSelect() {
  if (CTrialIcaDataqv* data = view.refresh() ? view.curIca->getIcaData(-1) : nullptr) data->zeroSelection();
  redrawView();
}

void CDlgIcaWaveViewer::OnHideSelect() {
  if (CTrialIcaDataqv* data = view.refresh() ? view.curIca->getIcaData(-1) : nullptr) data->hideSelectIca();
  redrawView();
}

// Defaulted here rather than in the header, because destroying the unique_ptr needs the full
// drawer class, which the header only declares.
CFaceShowIca2D::CFaceShowIca2D() = default;
CFaceShowIca2D::~CFaceShowIca2D() = default;

// The viewer goes first: its view holds a plain pointer to the drawer, which the base class owns
// and destroys later.
CFaceShowIca2Dqv::~CFaceShowIca2Dqv() { viewer.reset(); }

int CFaceShowIca2Dqv::showDlgIcaWave(CArrayMEDataSetqv* list) {
  if (!drawer) drawer.reset(new (std::nothrow) CDrawIcaWaveqv);
  if (!viewer) {
    viewer.reset(new (std::nothrow) CDlgIcaWaveViewer);
    if (!viewer || !drawer) return 1;
    // The window is created once; later calls reuse it and renew its pointers, fields and boxes
    // below.
    viewer->Create(CDlgIcaWaveViewer::IDD, nullptr);
  }
  CDlgIcaWaveViewer& v = *viewer;
  // Set again on each call because it captures list, which may be another one this time.
  v.bindManager = [this, list](CFaceIcaqv* face) { bindIcaManager(face, list); };
  v.dataSetList = list;
  v.view.dataSetList = list;
  v.view.drawer = drawer.get();
  drawer->setDrawMEGData(list);
  v.curData = list ? list->getSessionData(-1) : nullptr;
  v.curTrial = v.curData ? v.curData->getTrialqv(-1) : nullptr;
  if (v.curTrial) v.icaAtShow = static_cast<CFaceIcaqv*>(v.curTrial->getFaceIca(1));
  v.fitNewData();
  // Repeated here for the case where fitNewData returned early, as it does for a trial without an
  // ICA facade.
  v.scaleValue = drawer->pixelsPerSample;
  v.datasets.ResetContent();
  if (!list || list->getTotalDataset() == 0) {
    v.datasets.AddString("No Data");
    v.datasets.SetCurSel(0);
    v.datasets.EnableWindow(FALSE);
  } else {
    for (int i = 0; i < list->getTotalDataset(); ++i)
      if (CMEGDataqv* d = list->getSessionData(i)) v.datasets.AddString(d->getSessionName());
    // A negative current ID becomes 0, so the first entry is selected.
    v.datasets.SetCurSel(std::max(0, list->getCurrentID()));
    v.datasets.EnableWindow(TRUE);
  }
  // Filled after fitNewData, because the fit may have changed the column count the box has to
  // show.
  v.fillCombos();
  v.UpdateData(FALSE);
  v.ShowWindow(SW_SHOW);
  v.redrawView();
  v.SetForegroundWindow();
  return 1;
}

void CFaceShowIca2Dqv::bindIcaManager(CFaceIcaqv* face, CArrayMEDataSetqv* list) {
  if (!face) return;
  // The callbacks are stored in face, which can outlive this facade. They hold a weak pointer, so
  // they neither keep alive in existence nor use this or list after the facade is gone.
  const std::weak_ptr<int> life = alive;
  face->managerHost.isBusy = [list, life] {
    if (life.expired()) return false;
    for (int i = 0; list && i < list->getTotalDataset(); ++i)
      if (CMEGDataqv* d = list->getSessionData(i); d && d->getProcessing()) return true;
    return false;
  };
  face->managerHost.showEntry = [this, list, life](CFaceIcaqv& f, int) {
    if (life.expired()) {
      AfxMessageBox("The document of these ICA data is closed.");
      return 0;
    }
    CMEGDataqv* d = list ? list->getSessionData(-1) : nullptr;
    CMDTrialqv* t = d ? d->getTrialqv(-1) : nullptr;
    // showDlgIcaWave shows whichever trial is current, so face must belong to that trial;
    // otherwise the viewer would open on other data than the manager window's.
    if (!t || t->getFaceIca(0) != static_cast<void*>(&f)) {
      AfxMessageBox("The trial of these ICA data is not the current trial: please make it current first.");
      return 0;
    }
    return showDlgIcaWave(list);
  };
}
